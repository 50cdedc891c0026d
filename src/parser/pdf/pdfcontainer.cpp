// SPDX-License-Identifier: MIT
#include "pdfcontainer.h"

#include "model/ascii.h"
#include "parser/cii/ciireader.h"
#include "parser/xmldocument.h"

#include "qpdffiles.h"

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

bool endsWithXml(std::string_view name)
{
    constexpr std::string_view suffix = ".xml";
    if (name.size() < suffix.size()) {
        return false;
    }
    return std::equal(
        suffix.begin(), suffix.end(), name.end() - suffix.size(),
        [](char wanted, char actual) { return wanted == model::ascii::toLower(actual); });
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

} // namespace

bool isPdf(std::string_view bytes)
{
    return bytes.starts_with("%PDF-");
}

PdfContents readPdf(std::string_view pdf)
{
    const std::unique_ptr<detail::EmbeddedFiles> embedded = detail::EmbeddedFiles::open(pdf);
    const std::vector<std::string> &names = embedded->names();

    PdfContents contents;
    contents.damage = embedded->damage();
    std::size_t budget = maxEmbeddedFilesTotal;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EmbeddedFile file{names[i], embedded->mimeType(i), embedded->description(i),
                          embedded->decode(i, std::min(maxEmbeddedFileSize, budget))};
        if (file.bytes) {
            budget -= file.bytes->size();
        }
        contents.files.push_back(std::move(file));
    }

    // The known names first, in their own order; then every other file named *.xml, in
    // key order, when its root is an invoice.
    std::vector<std::size_t> order;
    for (std::string_view wanted : invoiceNames) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == wanted) {
                order.push_back(i);
            }
        }
    }
    const std::size_t namedCount = order.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::find(order.begin(), order.end(), i) == order.end() && endsWithXml(names[i])) {
            order.push_back(i);
        }
    }
    for (std::size_t position = 0; position < order.size(); ++position) {
        const std::optional<std::string> &bytes = contents.files[order[position]].bytes;
        if (bytes && (position < namedCount || hasInvoiceRoot(*bytes))) {
            contents.invoice = order[position];
            break;
        }
    }
    return contents;
}

std::optional<EmbeddedInvoice> findEmbeddedInvoice(std::string_view pdf)
{
    PdfContents contents = readPdf(pdf);
    if (!contents.invoice) {
        return std::nullopt;
    }
    EmbeddedFile &file = contents.files[*contents.invoice];
    return EmbeddedInvoice{std::move(file.name), std::move(*file.bytes)};
}

} // namespace vellora::parser::pdf
