// SPDX-License-Identifier: MIT
// The invoice XML a Factur-X / ZUGFeRD / XRechnung PDF carries among its embedded files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellora::parser::pdf {

// Whether the bytes are a PDF: they start with "%PDF-".
bool isPdf(std::string_view bytes);

// The largest embedded file decoded: 50 MB. A file whose decoded stream is larger is passed
// over, and decoding stops as soon as the limit is crossed, so a small compressed stream
// cannot make the reader inflate gigabytes.
inline constexpr std::size_t maxEmbeddedFileSize = std::size_t{50} * 1024 * 1024;

struct EmbeddedInvoice
{
    std::string name;  // the embedded file's name (its /UF or /F, else its name-tree key)
    std::string bytes; // its decoded content, unchanged

    bool operator==(const EmbeddedInvoice &) const = default;
};

// The invoice XML embedded in `pdf`: the first of factur-x.xml, xrechnung.xml,
// zugferd-invoice.xml and ZUGFeRD-invoice.xml (exact names, in this order) that is there,
// else the first file, in name-tree key order, whose name ends in ".xml" (any case) and whose
// root element is a CII CrossIndustryInvoice or a UBL Invoice or CreditNote. Files over
// maxEmbeddedFileSize are passed over. nullopt when the PDF cannot be opened or holds no such
// file. Never throws; the PDF is untrusted and nothing in it is taken on its word.
std::optional<EmbeddedInvoice> findEmbeddedInvoice(std::string_view pdf);

} // namespace vellora::parser::pdf
