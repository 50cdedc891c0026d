// SPDX-License-Identifier: MIT
#include "velloradocument.h"

#include "cii/ciireader.h"
#include "pdf/pdfcontainer.h"
#include "treearena.h"

#include "terms/bindings.h"

#include "model/text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vellora::parser {

VelloraDocument::VelloraDocument() : m_text(newDocumentText) {}

namespace {

DocumentReadError tooLarge()
{
    return DocumentReadError{DocumentReadError::Kind::tooLarge,
                             "too large: files of more than " +
                                 std::to_string(VelloraDocument::maxFileSize >> 20) +
                                 " MiB are not read"};
}

} // namespace

VelloraDocument::ReadResult VelloraDocument::fromBytes(std::string bytes, TermReading termReading)
{
    return fromBytes(std::move(bytes), TextCheck(), termReading);
}

VelloraDocument::ReadResult VelloraDocument::fromBytes(std::string bytes, const TextCheck &check,
                                                       TermReading termReading)
{
    if (bytes.size() > maxFileSize) {
        return tooLarge();
    }
    if (pdf::isPdf(bytes)) {
        return fromPdf(std::move(bytes), termReading);
    }
    return fromText(std::move(bytes), check, termReading);
}

VelloraDocument::ReadResult VelloraDocument::fromPdf(std::string pdf, TermReading termReading)
{
    std::optional<pdf::EmbeddedInvoice> invoice = pdf::findEmbeddedInvoice(pdf);
    if (!invoice) {
        VelloraDocument document;
        document.m_text.clear();
        document.m_pdfBytes = std::move(pdf);
        document.m_container = DocumentContainer{ContainerFormat::pdf, std::nullopt};
        document.m_validationResult = model::UBLValidationResult::invalid(
            model::UBLValidationResult::Invalid::Kind::noEmbeddedInvoice,
            std::string(noEmbeddedInvoiceMessage));
        return document;
    }
    // The embedded XML is held to the rules of an XML file, UTF-8 first.
    ReadResult read = fromText(std::move(invoice->bytes), TextCheck(), termReading);
    if (auto *document = std::get_if<VelloraDocument>(&read)) {
        document->m_pdfBytes = std::move(pdf);
        document->m_container = DocumentContainer{ContainerFormat::pdf, std::move(invoice->name)};
    }
    return read;
}

VelloraDocument::ReadResult VelloraDocument::fromText(std::string bytes, const TextCheck &seen,
                                                      TermReading termReading)
{
    const TextCheck check = seen.complete() ? seen : TextCheck::of(bytes);
    // Only UTF-8 is read, whatever the XML declaration names.
    if (const std::optional<std::size_t> offset = check.invalidUtf8At()) {
        if (const std::optional<std::string> encoding = model::guessForeignEncoding(bytes)) {
            return DocumentReadError{DocumentReadError::Kind::notUtf8,
                                     "not UTF-8: " + *encoding + " detected"};
        }
        return DocumentReadError{DocumentReadError::Kind::notUtf8,
                                 "not UTF-8: invalid byte sequence at byte " +
                                     std::to_string(*offset)};
    }
    // UTF-16 holding only ASCII and no byte-order mark is valid UTF-8 byte for byte, with a
    // NUL beside every character; it is not the text it looks like, so it fails as UTF-16.
    if (const std::optional<std::string> encoding = model::guessForeignEncoding(bytes)) {
        return DocumentReadError{DocumentReadError::Kind::notUtf8,
                                 "not UTF-8: " + *encoding + " detected"};
    }

    VelloraDocument document;
    document.m_text = std::move(bytes);

    // Pre-check: a text that is not XML, or holds no Invoice or CreditNote element, opens
    // as text with its outcome and is not counted.
    CheckedParse checked = XmlDocument::parseChecked(document.m_text, check);
    document.m_damage = std::move(checked.damage);
    std::variant<XmlDocument, std::string> &parsed = checked.result;
    XmlDocument *tree = std::get_if<XmlDocument>(&parsed);
    using Kind = model::UBLValidationResult::Invalid::Kind;
    // The root element tells a CII document; only then are UBL elements looked for.
    const cii::RootKind root = tree ? cii::rootKind(*tree) : cii::RootKind::other;
    if (root == cii::RootKind::crossIndustryInvoice) {
        document.m_validationResult =
            model::UBLValidationResult::valid(cii::readDocumentInfo(*tree));
        if (termReading == TermReading::read) {
            terms::TermTree termTree =
                terms::readCii(tree->node().children("CrossIndustryInvoice").front());
            // The typed model is made once the XML tree is gone, in the memory it leaves.
            parsed = std::string();
            document.m_terms = terms::invoiceTerms(std::move(termTree));
        }
        document.m_reachedParser = true;
        document.m_syntax = DocumentSyntax::cii;
        return document;
    }
    if (root == cii::RootKind::zugferd1) {
        document.m_validationResult = model::UBLValidationResult::invalid(
            Kind::unsupportedFormat, std::string(cii::zugferd1Message));
        return document;
    }
    if (!tree || !document.m_parser.detectDocumentType(*tree)) {
        document.m_validationResult = model::UBLValidationResult::invalid(
            tree ? Kind::noInvoiceOrCreditNote : Kind::notXml, std::string(notUblMessage));
        return document;
    }

    // The terms first: the parser's read moves the attachments' texts out of the tree.
    std::optional<terms::TermTree> termTree =
        termReading == TermReading::read ? terms::readUblTerms(*tree) : std::nullopt;
    // The parser's outcome for the text; the tree of the pre-check is the one its parse
    // would build, so it is read directly instead of parsing the text a second time.
    document.m_validationResult = document.m_parser.read(std::move(*tree));
    parsed = std::string();
    document.m_reachedParser = true;
    if (document.m_validationResult->isValid()) {
        document.m_syntax = DocumentSyntax::ubl;
        if (termTree) {
            document.m_terms = terms::invoiceTerms(std::move(*termTree));
        }
    }
    return document;
}

VelloraDocument::ReadResult VelloraDocument::fromFile(const std::filesystem::path &path,
                                                      TermReading termReading)
{
    // The text is checked piece by piece as it is read, while each piece is at hand.
    TextCheck check;
    std::variant<std::string, DocumentReadError> bytes = readFileBytes(path, &check);
    if (auto *error = std::get_if<DocumentReadError>(&bytes)) {
        return std::move(*error);
    }
    return fromBytes(std::move(std::get<std::string>(bytes)), check, termReading);
}

std::variant<std::string, DocumentReadError> readFileBytes(const std::filesystem::path &path,
                                                           TextCheck *check)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        if (status.type() == std::filesystem::file_type::not_found ||
            error == std::errc::no_such_file_or_directory) {
            return DocumentReadError{DocumentReadError::Kind::notFound, "no such file"};
        }
        return DocumentReadError{DocumentReadError::Kind::unreadable, error.message()};
    }
    if (std::filesystem::is_directory(status)) {
        return DocumentReadError{DocumentReadError::Kind::notRegularFile, "is a folder"};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return DocumentReadError{DocumentReadError::Kind::notRegularFile, "not a regular file"};
    }

    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return DocumentReadError{DocumentReadError::Kind::unreadable,
                                 errno != 0 ? std::strerror(errno) : "cannot be read"};
    }
    // Checked before reading, so that a huge file costs nothing: not its memory, nor the
    // time to read it.
    if (const auto size = std::filesystem::file_size(path, error);
        !error && size > VelloraDocument::maxFileSize) {
        return tooLarge();
    }
    std::string bytes;
    // Room for the whole file at once: growing the text piece by piece would need up to
    // twice its size.
    if (const auto size = std::filesystem::file_size(path, error); !error) {
        bytes.reserve(static_cast<std::size_t>(size));
        // The whole room is written: readied at once.
        prepareForWriting(bytes.data(), bytes.capacity());
    }
    char buffer[1 << 16];
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
        if (check) {
            check->advance(bytes, false);
        }
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > VelloraDocument::maxFileSize) {
            return tooLarge();
        }
    }
    if (stream.bad()) {
        return DocumentReadError{DocumentReadError::Kind::unreadable, "read error"};
    }
    if (check) {
        check->advance(bytes, true);
    }
    return bytes;
}

} // namespace vellora::parser
