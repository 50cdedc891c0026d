// SPDX-License-Identifier: MIT
#include "pdffixtures.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

namespace vellora::testsupport {

namespace {

// One A4 page with a line of Helvetica, so that a viewer has something to render.
void addTextPage(QPDF &pdf, std::string_view pageText)
{
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> >>");
    resources.getKey("/Font").replaceKey("/F1", font);
    // A text of several lines is set smaller, one line under the other.
    std::string text = "BT /F1 36 Tf 72 720 Td (" + std::string(pageText) + ") Tj ET\n";
    if (pageText.find('\n') != std::string_view::npos) {
        text = "BT /F1 10 Tf 12 TL 40 800 Td\n";
        std::size_t start = 0;
        while (start <= pageText.size()) {
            const std::size_t end = std::min(pageText.find('\n', start), pageText.size());
            text += "(" + std::string(pageText.substr(start, end - start)) + ") Tj T*\n";
            start = end + 1;
        }
        text += "ET\n";
    }
    QPDFObjectHandle contents = pdf.newStream(text);
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
    page.replaceKey("/Contents", contents);
    page.replaceKey("/Resources", resources);
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
}

// The document's bytes, the same on every run; with `objectStreams` its objects go into
// object streams and its cross-reference into a stream, as PDF 1.5 writers do.
std::string written(QPDF &pdf, bool objectStreams = false)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    writer.setStaticID(true); // the same bytes on every run
    if (objectStreams) {
        writer.setObjectStreamMode(qpdf_o_generate);
    }
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

} // namespace

std::string pdfWithEmbeddedFiles(const std::vector<PdfEmbeddedFile> &files,
                                 std::string_view pageText)
{
    QPDF pdf;
    pdf.emptyPDF();

    addTextPage(pdf, pageText);

    QPDFEmbeddedFileDocumentHelper embedded(pdf);
    for (const PdfEmbeddedFile &file : files) {
        QPDFEFStreamObjectHelper stream = QPDFEFStreamObjectHelper::createEFStream(pdf, file.bytes);
        if (!file.mimeType.empty()) {
            stream.setSubtype(file.mimeType);
        }
        QPDFFileSpecObjectHelper spec = QPDFFileSpecObjectHelper::createFileSpec(
            pdf, file.name.empty() ? "x" : file.name, stream);
        if (file.name.empty()) {
            spec.getObjectHandle().removeKey("/UF");
            spec.getObjectHandle().removeKey("/F");
        }
        if (!file.description.empty()) {
            spec.setDescription(file.description);
        }
        embedded.replaceEmbeddedFile(file.key.empty() ? file.name : file.key, spec);
    }

    return written(pdf);
}

std::string pdfWithOutputIntent(std::string_view pageText, bool objectStreams)
{
    QPDF pdf;
    pdf.emptyPDF();
    addTextPage(pdf, pageText);
    // Not a working ICC profile: only its place in the catalog matters here.
    QPDFObjectHandle profile = pdf.newStream("not an ICC profile");
    profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    QPDFObjectHandle intent = QPDFObjectHandle::parse(
        "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) >>");
    intent.replaceKey("/DestOutputProfile", profile);
    QPDFObjectHandle intents = QPDFObjectHandle::newArray();
    intents.appendItem(pdf.makeIndirectObject(intent));
    pdf.getRoot().replaceKey("/OutputIntents", intents);
    pdf.getRoot().replaceKey("/Lang", QPDFObjectHandle::newString("de-DE"));
    return written(pdf, objectStreams);
}

} // namespace vellora::testsupport
