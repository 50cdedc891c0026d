// SPDX-License-Identifier: MIT
// libvellora-pdf.so (see pdflibrary.h): the PDF reading that needs libqpdf and Poppler.
#include "pdflibrary.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstdio>

namespace vellora::parser::pdf::detail {

namespace {

// Poppler writes its complaints about broken files to standard error unless told otherwise;
// a damaged PDF is an outcome here, not a message.
void quiet(const std::string &, void *) {}

// A PDF of no pages, its cross-reference table and all.
std::string emptyPdf()
{
    std::string pdf = "%PDF-1.4\n";
    const std::size_t catalog = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const std::size_t pages = pdf.size();
    pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const std::size_t table = pdf.size();
    char entries[64];
    std::snprintf(entries, sizeof entries, "%010zu 00000 n \n%010zu 00000 n \n", catalog, pages);
    pdf += "xref\n0 3\n0000000000 65535 f \n";
    pdf += entries;
    pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

// Poppler sets up its global parameters (built-in encodings, Unicode maps: some 3.4 M
// instructions) while a document is open and drops them with the last one; a batch of PDFs
// would set them up once per file. One empty document, opened with the first PDF and kept
// until the process ends, keeps them.
void keepPopplerReady()
{
    static const std::string bytes = emptyPdf();
    static const std::unique_ptr<poppler::document> kept(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
}

std::optional<std::vector<std::string>> popplerPageTexts(std::string_view pdf)
{
    static const bool silenced = [] {
        poppler::set_debug_error_function(quiet, nullptr);
        return true;
    }();
    (void)silenced;
    keepPopplerReady();
    // A PDF/A's output intent costs a colour transform per page and changes no text: the
    // pages are read from a copy whose catalog leaves it out. Poppler reads from the bytes
    // without copying them; they outlive the document, which ends with this call.
    const std::optional<std::string> lighter = withoutOutputIntentsByQpdf(pdf);
    const std::string_view read = lighter ? std::string_view(*lighter) : pdf;
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(read.data(), static_cast<int>(read.size())));
    if (!document || document->is_locked()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    const int count = document->pages();
    texts.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) {
            texts.emplace_back();
            continue;
        }
        const poppler::byte_array utf8 = page->text().to_utf8();
        texts.emplace_back(utf8.begin(), utf8.end());
    }
    return texts;
}

constexpr PdfLibrary library{pdfLibraryInterface, openWithQpdf, withoutOutputIntentsByQpdf,
                             popplerPageTexts};

} // namespace

} // namespace vellora::parser::pdf::detail

// The module's one exported name; everything else in it is hidden.
extern "C" __attribute__((visibility("default"))) const vellora::parser::pdf::detail::PdfLibrary *
vellora_pdf_library()
{
    return &vellora::parser::pdf::detail::library;
}
