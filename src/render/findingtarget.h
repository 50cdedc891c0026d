// SPDX-License-Identifier: MIT
// Where a finding of the EN 16931 check shows in the rendering: the value it is about.
#pragma once

#include "terms/termtree.h"

#include <cstdint>
#include <optional>

namespace vellora::render {

struct FindingTarget
{
    enum class Kind
    {
        value, // the value read from `line` of the XML
        title, // the document as a whole: the title
        top,   // nothing better: the first page's top
    };
    Kind kind = Kind::top;
    std::uint32_t line = 0; // for a value: the line its term was read from

    bool operator==(const FindingTarget &) const = default;
};

// The place in the rendering of a finding on line `line` of the invoice XML that `tree` was
// read from:
// - the title for the invoice's own element (a finding on the document as a whole);
// - the value read from that very line;
// - for the start of a group's element, the group's main value: the net amount (BT-131) of
//   an invoice line, the first value of any other group;
// - for an element no term holds, the value read from the next line: in a file written one
//   element to a line, its first child (the VAT identifier in its tax scheme element);
// - else the nearest value read before that line (a finding on a leaf no term holds shows
//   the value just above it);
// - the first page's top without a line, or for a line before the first value.
FindingTarget findingTarget(const terms::TermTree &tree, std::optional<long> line);

} // namespace vellora::render
