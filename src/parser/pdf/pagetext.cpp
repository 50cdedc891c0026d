// SPDX-License-Identifier: MIT
#include "pagetext.h"

#include "pdflibrary.h"

namespace vellora::parser::pdf {

std::optional<std::vector<std::string>> pageTexts(std::string_view pdf)
{
    // Poppler is in the PDF module; without it no page can be read.
    const detail::PdfModule *module = std::get_if<detail::PdfModule>(&detail::pdfModule());
    return module ? module->library->pageTexts(pdf) : std::nullopt;
}

} // namespace vellora::parser::pdf
