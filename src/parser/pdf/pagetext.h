// SPDX-License-Identifier: MIT
// The text a PDF's pages show, as a text extractor reads it off the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::pdf {

// The text of each page of `pdf`, in page order, UTF-8, in the reading order the extractor
// finds. nullopt when the PDF cannot be opened (or is locked), or when the PDF module
// (pdflibrary.h) cannot be loaded. A scanned page gives an empty or blank text. Never
// throws; the PDF is untrusted.
std::optional<std::vector<std::string>> pageTexts(std::string_view pdf);

} // namespace vellora::parser::pdf
