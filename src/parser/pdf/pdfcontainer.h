// SPDX-License-Identifier: MIT
// The files a PDF embeds, and among them the invoice XML a Factur-X / ZUGFeRD / XRechnung PDF
// carries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::pdf {

// Whether the bytes are a PDF: they start with "%PDF-".
bool isPdf(std::string_view bytes);

// The largest embedded file decoded: 50 MB. A file whose decoded stream is larger is passed
// over, and decoding stops as soon as the limit is crossed, so a small compressed stream
// cannot make the reader inflate gigabytes.
inline constexpr std::size_t maxEmbeddedFileSize = std::size_t{50} * 1024 * 1024;

// The most decoded from all the embedded files of one PDF together: 200 MB. Files past it are
// listed without their content.
inline constexpr std::size_t maxEmbeddedFilesTotal = 4 * maxEmbeddedFileSize;

// One file a PDF embeds (an entry of its EmbeddedFiles name tree).
struct EmbeddedFile
{
    std::string name; // its /UF or /F, else its name-tree key; as written, not made safe
    std::optional<std::string> mimeType;    // the stream's /Subtype, e.g. "text/csv"
    std::optional<std::string> description; // the /Desc of its entry
    // The decoded content, unchanged; nullopt when the entry holds no stream, the stream
    // cannot be decoded, or it is over maxEmbeddedFileSize or the total budget.
    std::optional<std::string> bytes;

    bool operator==(const EmbeddedFile &) const = default;
};

// What a PDF holds besides its pages.
struct PdfContents
{
    std::vector<EmbeddedFile> files;    // in name-tree key order
    std::optional<std::size_t> invoice; // the index in `files` of the invoice XML, if any
    // The first thing found broken while reading the PDF's structure ("message (at byte N)");
    // nullopt for a sound file. The files of a damaged PDF are those that could be recovered.
    std::optional<std::string> damage;

    bool operator==(const PdfContents &) const = default;
};

// Reads every embedded file of `pdf`, and picks the invoice XML among them by the rule of
// findEmbeddedInvoice. A PDF qpdf cannot open gives no files and its damage. Never throws.
PdfContents readPdf(std::string_view pdf);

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
