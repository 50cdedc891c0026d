// SPDX-License-Identifier: MIT
#include "noderendering.h"

#include "model/text.h"

#include <utility>

namespace vellora::xmlview {

namespace {

using enum SegmentColor;

// Text segments use the body font unless another font is given.
Segment segment(std::string text, SegmentColor color, SegmentFont font = SegmentFont::body)
{
    return Segment{std::move(text), color, font};
}

std::string quoted(const std::string &value)
{
    // A quote character inside the value appears as it is, so the quotes shown around it can look
    // unbalanced.
    return "\"" + value + "\""; // shown as stored: nothing is escaped
}

// An element's start tag, or a processing instruction's: the name line, then one line per
// attribute; the closing mark ends the name line when there are no attributes, else the last
// attribute line.
RowContent tagLines(const XMLNode &node, Segment opening, Segment name, const Segment &closing,
                    SegmentColor equalsColor, int nameSegmentSpacing, int attributeSpacing,
                    int attributeSegmentSpacing)
{
    RowContent lines;
    // The name line holds the opening mark and the name, separated by nameSegmentSpacing, with no
    // space before it.
    RowLine first{{std::move(opening), std::move(name)}, nameSegmentSpacing, 0};
    if (node.attributes.empty()) {
        first.segments.push_back(closing);
    }
    lines.push_back(std::move(first));
    // std::map orders its keys by plain byte comparison: "Zeta" before "alpha".
    std::size_t index = 0;
    for (const auto &[key, value] : node.attributes) {
        // Each attribute gets its own line, indented by two spaces: the key in brown, "=" in
        // equalsColor, the quoted value in red. The first attribute sits 2 points below the name,
        // and later ones attributeSpacing apart.
        RowLine line{{segment("  ", primary), segment(key, brown), segment("=", equalsColor),
                      segment(quoted(value), red)},
                     attributeSegmentSpacing,
                     index == 0 ? 2 : attributeSpacing};
        // The closing mark goes on the last attribute line, so a start tag with a and b shows as
        // "<name", "a="1"" and "b="2">".
        if (++index == node.attributes.size()) {
            line.segments.push_back(closing);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

RowContent elementContent(const XMLNode &node)
{
    // The close is ">" when the element has children or non-blank text and " />" otherwise.
    return tagLines(node, segment("<", blue), segment(node.name, purple, SegmentFont::bodyMedium),
                    segment(hasContent(node) ? ">" : " />", blue), primary, 2, 1, 2);
}

RowContent instructionContent(const XMLNode &node)
{
    // Declarations and processing instructions are drawn entirely in orange, and the spacing of 0
    // puts "<?" right against the name.
    RowContent lines =
        tagLines(node, segment("<?", orange), segment(node.name, orange, SegmentFont::bodyMedium),
                 segment("?>", orange), orange, 0, 1, 2);
    // Lines of a processing instruction are all 1 point apart.
    if (lines.size() > 1) {
        // This replaces the 2 points tagLines puts before the first attribute line.
        lines[1].spacingBefore = 1;
    }
    return lines;
}

RowContent textContent(const XMLNode &node)
{
    // Missing text counts as empty; leading and trailing whitespace is trimmed before measuring.
    const std::string_view text =
        node.textContent ? model::trimmed(*node.textContent) : std::string_view();
    const std::size_t length = model::characterCount(text);
    // Length is what model::characterCount reports. Longer text shows only its first
    // maximumShownTextLength characters followed by "...", then a caption line with the total, for
    // example "[500 characters total]".
    if (length <= maximumShownTextLength) {
        return {RowLine{{segment(std::string(text), primary)}, 0, 0}};
    }
    return {
        RowLine{
            {segment(std::string(model::leadingCharacters(text, maximumShownTextLength)) + "...",
                     primary)},
            0,
            0},
        RowLine{{segment("[" + std::to_string(length) + " characters total]", secondary,
                         SegmentFont::captionItalic)},
                0,
                2},
    };
}

RowContent commentContent(const XMLNode &node)
{
    const std::string_view text =
        node.textContent ? model::trimmed(*node.textContent) : std::string_view();
    // A comment always fits on one green line with its trimmed text in full; unlike text nodes, it
    // is never shortened.
    return {RowLine{
        {segment("<!-- ", green), segment(std::string(text), green), segment(" -->", green)},
        0,
        0}};
}

} // namespace

bool hasContent(const XMLNode &node)
{
    // Whitespace-only text counts as no content, so an element holding only spaces is drawn with "
    // />".
    return !node.children.empty() ||
           (node.textContent && !model::trimmed(*node.textContent).empty());
}

bool isExpandable(const XMLNode &node)
{
    // Only child nodes make a row expandable; text alone never does.
    return !node.children.empty();
}

RowContent rowContent(const XMLNode &node)
{
    switch (node.nodeType) {
    case XMLNodeType::element:
        return elementContent(node);
    case XMLNodeType::text:
        return textContent(node);
    case XMLNodeType::comment:
        return commentContent(node);
    case XMLNodeType::processingInstruction:
    // Declarations are drawn like processing instructions, between "<?" and "?>".
    case XMLNodeType::declaration:
        return instructionContent(node);
    }
    // A node type outside the listed cases gets no lines.
    return {};
}

} // namespace vellora::xmlview
