// SPDX-License-Identifier: MIT
#include "pagetext.h"

#include "qpdffiles.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>

namespace vellora::parser::pdf {

namespace {

// Poppler writes its complaints about broken files to standard error unless told otherwise;
// a damaged PDF is an outcome here, not a message.
void quiet(const std::string &, void *) {}

} // namespace

std::optional<std::vector<std::string>> pageTexts(std::string_view pdf)
{
    static const bool silenced = [] {
        poppler::set_debug_error_function(quiet, nullptr);
        return true;
    }();
    (void)silenced;
    // A PDF/A's output intent costs a colour transform per page and changes no text: the
    // pages are read from a copy whose catalog leaves it out. Poppler reads from the bytes
    // without copying them; they outlive the document, which ends with this call.
    const std::optional<std::string> lighter = detail::withoutOutputIntents(pdf);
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

} // namespace vellora::parser::pdf
