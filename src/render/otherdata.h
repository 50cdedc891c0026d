// SPDX-License-Identifier: MIT
// The values of an invoice XML that no business term holds: extension elements and whatever
// else the standard does not name, so that the rendering hides nothing.
#pragma once

#include "render/invoicelayout.h"

#include "terms/termtree.h"

#include <string_view>
#include <vector>

namespace vellora::render {

// A field for every element of `xml` that has text and no child elements and whose text no
// term of `tree` holds, in document order: labelled with the element's local name, its path
// of local names ("/Invoice/UBLExtensions/UBLExtension/ExtensionContent/Note") beside it. An
// element is taken to hold a term when the term was read from its line with the same text
// (a date as the term gives it: YYYYMMDD as YYYY-MM-DD, a zone after the day dropped); where
// the line is not known, the same text among the terms of unknown line counts. A date
// written with a time or zone after the day is listed too: its term holds the day only. The Base64
// content of an embedded document is not a value here (its file name is a term); nor is the
// content of an XML text that cannot be read (the fields read up to the error are given), nor
// what follows a reference to an entity the text declares itself (no invoice declares one).
// The same value at the same path is listed once, its path followed by how often it occurs
// ("… · 3 times").
std::vector<Field> otherData(const terms::TermTree &tree, std::string_view xml);

} // namespace vellora::render
