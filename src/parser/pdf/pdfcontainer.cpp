// SPDX-License-Identifier: MIT
#include "pdfcontainer.h"

#include "parser/cii/ciireader.h"
#include "parser/xmldocument.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFLogger.hh>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <variant>
#include <vector>

namespace vellora::parser::pdf {

namespace {

// The names a Factur-X, XRechnung or ZUGFeRD 2.x PDF gives its invoice, in order of choice.
constexpr std::array<std::string_view, 4> invoiceNames = {
    "factur-x.xml", "xrechnung.xml", "zugferd-invoice.xml", "ZUGFeRD-invoice.xml"};

// Collects a stream's decoded bytes up to a limit. Crossing it stops the decoding (qpdf's
// filters call write() as they go) and marks the stream as too large.
class CappedBuffer final : public Pipeline
{
public:
    struct Overflow final : std::exception
    {
        const char *what() const noexcept override { return "embedded file too large"; }
    };

    explicit CappedBuffer(std::size_t limit) : Pipeline("capped buffer", nullptr), m_limit(limit)
    {}

    void write(unsigned char const *data, size_t length) override
    {
        if (m_overflow || length > m_limit - m_bytes.size()) {
            m_overflow = true;
            throw Overflow();
        }
        m_bytes.append(reinterpret_cast<const char *>(data), length);
    }
    void finish() override {}

    bool overflowed() const { return m_overflow; }
    std::string take() { return std::move(m_bytes); }

private:
    std::size_t m_limit;
    std::string m_bytes;
    bool m_overflow = false;
};

struct Candidate
{
    std::string name;
    std::shared_ptr<QPDFFileSpecObjectHelper> spec;
};

bool endsWithXml(std::string_view name)
{
    constexpr std::string_view suffix = ".xml";
    if (name.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                      [](char wanted, char actual) {
                          return wanted == (actual >= 'A' && actual <= 'Z' ? actual - 'A' + 'a'
                                                                           : actual);
                      });
}

// Whether the XML's root element is a CII CrossIndustryInvoice, or an Invoice or CreditNote
// (the UBL reader's own test of a root, in whatever namespace).
bool hasInvoiceRoot(std::string_view xml)
{
    std::variant<XmlDocument, std::string> parsed = XmlDocument::parse(xml);
    const XmlDocument *tree = std::get_if<XmlDocument>(&parsed);
    if (!tree) {
        return false;
    }
    if (cii::rootKind(*tree) == cii::RootKind::crossIndustryInvoice) {
        return true;
    }
    const XmlNode top = tree->node();
    return !top.children("Invoice").empty() || !top.children("CreditNote").empty();
}

// The decoded bytes of the file a file specification embeds; nullopt when it embeds none,
// its stream cannot be decoded, or it is larger than the limit.
std::optional<std::string> embeddedBytes(QPDFFileSpecObjectHelper &spec)
{
    QPDFObjectHandle stream = spec.getEmbeddedFileStream();
    if (!stream.isStream()) {
        return std::nullopt;
    }
    CappedBuffer buffer(maxEmbeddedFileSize);
    bool succeeded = false;
    try {
        succeeded = stream.pipeStreamData(&buffer, nullptr, 0, qpdf_dl_generalized,
                                          /*suppress_warnings=*/true, /*will_retry=*/false);
    } catch (const CappedBuffer::Overflow &) {
        return std::nullopt;
    }
    if (buffer.overflowed() || !succeeded) {
        return std::nullopt;
    }
    return buffer.take();
}

} // namespace

bool isPdf(std::string_view bytes)
{
    return bytes.starts_with("%PDF-");
}

std::optional<EmbeddedInvoice> findEmbeddedInvoice(std::string_view pdf)
{
    try {
        QPDF document;
        // Warnings about a damaged file go nowhere: the file is repaired as far as qpdf can,
        // and what cannot be read is simply not found.
        auto quiet = QPDFLogger::create();
        quiet->setInfo(quiet->discard());
        quiet->setWarn(quiet->discard());
        quiet->setError(quiet->discard());
        document.setLogger(quiet);
        document.setSuppressWarnings(true);
        document.processMemoryFile("embedded invoice", pdf.data(), pdf.size());

        QPDFEmbeddedFileDocumentHelper embedded(document);
        std::vector<Candidate> files;
        for (auto &[key, spec] : embedded.getEmbeddedFiles()) {
            std::string name = spec->getFilename();
            files.push_back({name.empty() ? key : std::move(name), spec});
        }

        // The known names first, in their own order; then every other file named *.xml, in
        // key order, when its root is an invoice.
        std::vector<const Candidate *> order;
        for (std::string_view wanted : invoiceNames) {
            for (const Candidate &file : files) {
                if (file.name == wanted) {
                    order.push_back(&file);
                }
            }
        }
        const std::size_t namedCount = order.size();
        for (const Candidate &file : files) {
            if (std::find(order.begin(), order.begin() + namedCount, &file) ==
                    order.begin() + namedCount &&
                endsWithXml(file.name)) {
                order.push_back(&file);
            }
        }

        for (std::size_t i = 0; i < order.size(); ++i) {
            std::optional<std::string> bytes = embeddedBytes(*order[i]->spec);
            if (!bytes) {
                continue;
            }
            if (i < namedCount || hasInvoiceRoot(*bytes)) {
                return EmbeddedInvoice{order[i]->name, std::move(*bytes)};
            }
        }
    } catch (const std::exception &) {
        // A PDF qpdf cannot open holds no invoice we could read.
    }
    return std::nullopt;
}

} // namespace vellora::parser::pdf
