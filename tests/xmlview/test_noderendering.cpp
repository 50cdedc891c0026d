// SPDX-License-Identifier: MIT
#include "xmlview/noderendering.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vx = vellora::xmlview;
using enum vx::SegmentColor;
using vx::SegmentFont;

namespace {

// Builds a node of the given type for the rendering tests. The first constructor argument is left
// default-constructed. `children` only sets how many child nodes there are.
vx::XMLNode node(vx::XMLNodeType type, std::string name,
                 std::map<std::string, std::string> attributes = {},
                 std::optional<std::string> text = std::nullopt, std::size_t children = 0)
{
    // The children are default-constructed placeholders. Only their count matters here: one child
    // is enough to make an element close with ">" instead of " />", as in
    // element_with_children_opens.
    std::vector<vx::XMLNode> kids(children);
    return vx::XMLNode({}, std::move(name), std::move(attributes), std::move(text), type,
                       std::move(kids));
}

// One line per row line: segments as colour:"text", fonts other than body marked.
std::string render(const vx::RowContent &content)
{
    // A colour is printed by indexing this array with its numeric value. The names must therefore
    // follow the declaration order of SegmentColor's enumerators, or every expectation shifts to
    // the wrong colour.
    static const char *colors[] = {"blue",  "purple", "brown",   "red",
                                   "green", "orange", "primary", "secondary"};
    std::string out;
    for (const auto &line : content) {
        // Each row line starts with its spacing before and its spacing between segments. For
        // example, the first attribute line of an element prints "[+2 gap2]" and each further one
        // "[+1 gap2]".
        out += "[+" + std::to_string(line.spacingBefore) + " gap" +
               std::to_string(line.segmentSpacing) + "]";
        for (const auto &segment : line.segments) {
            out += std::string(" ") + colors[static_cast<int>(segment.color)];
            // Only the two non-body fonts get a suffix, so a segment without one is in the body
            // font.
            if (segment.font == SegmentFont::bodyMedium) {
                out += "/medium";
            } else if (segment.font == SegmentFont::captionItalic) {
                out += "/caption-italic";
            }
            // The segment text is copied in without escaping, so a quote inside it shows as a bare
            // quote, as value_with_quote_unescaped expects.
            out += ":\"" + segment.text + "\"";
        }
        out += "\n";
    }
    return out;
}

// `name` becomes the parameter suffix of the gtest instance, so it must be unique and made only of
// letters, digits and underscores.
struct RowCase
{
    const char *name;
    vx::XMLNode node;
    std::string expected;
};

// Exactly 200 characters are shown whole. text201 is one character more, so it shows its first
// 200, then "..." and a caption line giving the total of 201.
const std::string text200(200, 'x');
const std::string text201 = std::string(200, 'x') + "y";

// Attributes come out in byte order, so "Zeta" precedes "alpha". The first attribute line has
// spacing 2, the later ones 1, and the closing mark trails the last line. Element lines use
// segment spacing 2; text, comment and instruction head lines use 0. Instruction attributes take
// an orange "=" and spacing 1.
const RowCase rowCases[] = {
    {"empty_element_self_closes", node(vx::XMLNodeType::element, "cbc:Note"),
     "[+0 gap2] blue:\"<\" purple/medium:\"cbc:Note\" blue:\" />\"\n"},
    {"element_with_children_opens", node(vx::XMLNodeType::element, "cac:Party", {}, {}, 1),
     "[+0 gap2] blue:\"<\" purple/medium:\"cac:Party\" blue:\">\"\n"},
    {"attributes_sorted_last_closes",
     node(vx::XMLNodeType::element, "cac:Party", {{"b", "2"}, {"a", "1"}}, {}, 1),
     "[+0 gap2] blue:\"<\" purple/medium:\"cac:Party\"\n"
     "[+2 gap2] primary:\"  \" brown:\"a\" primary:\"=\" red:\"\"1\"\"\n"
     "[+1 gap2] primary:\"  \" brown:\"b\" primary:\"=\" red:\"\"2\"\" blue:\">\"\n"},
    {"one_attribute_no_children",
     node(vx::XMLNodeType::element, "cbc:Amount", {{"currencyID", "EUR"}}),
     "[+0 gap2] blue:\"<\" purple/medium:\"cbc:Amount\"\n"
     "[+2 gap2] primary:\"  \" brown:\"currencyID\" primary:\"=\" red:\"\"EUR\"\" blue:\" />\"\n"},
    {"upper_case_keys_first", node(vx::XMLNodeType::element, "e", {{"alpha", "1"}, {"Zeta", "2"}}),
     "[+0 gap2] blue:\"<\" purple/medium:\"e\"\n"
     "[+2 gap2] primary:\"  \" brown:\"Zeta\" primary:\"=\" red:\"\"2\"\"\n"
     "[+1 gap2] primary:\"  \" brown:\"alpha\" primary:\"=\" red:\"\"1\"\" blue:\" />\"\n"},
    {"value_with_quote_unescaped", node(vx::XMLNodeType::element, "e", {{"k", "a\"b"}}),
     "[+0 gap2] blue:\"<\" purple/medium:\"e\"\n"
     "[+2 gap2] primary:\"  \" brown:\"k\" primary:\"=\" red:\"\"a\"b\"\" blue:\" />\"\n"},
    {"text_trimmed", node(vx::XMLNodeType::text, "text", {}, std::string("  42 \n")),
     "[+0 gap0] primary:\"42\"\n"},
    {"text_of_200_whole", node(vx::XMLNodeType::text, "text", {}, text200),
     "[+0 gap0] primary:\"" + text200 + "\"\n"},
    {"text_of_201_cut_with_note", node(vx::XMLNodeType::text, "text", {}, text201),
     "[+0 gap0] primary:\"" + text200 + "...\"\n" +
         "[+2 gap0] secondary/caption-italic:\"[201 characters total]\"\n"},
    // 201 characters of which the last two are e + combining accent: still 200 characters.
    {"text_counts_graphemes",
     node(vx::XMLNodeType::text, "text", {}, std::string(199, 'x') + "e\xcc\x81"),
     "[+0 gap0] primary:\"" + std::string(199, 'x') + "e\xcc\x81\"\n"},
    {"text_cut_between_graphemes",
     node(vx::XMLNodeType::text, "text", {}, std::string(199, 'x') + "e\xcc\x81" + "z"),
     "[+0 gap0] primary:\"" + std::string(199, 'x') + "e\xcc\x81...\"\n" +
         "[+2 gap0] secondary/caption-italic:\"[201 characters total]\"\n"},
    {"comment", node(vx::XMLNodeType::comment, "comment", {}, std::string(" note ")),
     "[+0 gap0] green:\"<!-- \" green:\"note\" green:\" -->\"\n"},
    {"blank_comment", node(vx::XMLNodeType::comment, "comment", {}, std::string("   ")),
     "[+0 gap0] green:\"<!-- \" green:\"\" green:\" -->\"\n"},
    {"long_comment_not_cut", node(vx::XMLNodeType::comment, "comment", {}, text201),
     "[+0 gap0] green:\"<!-- \" green:\"" + text201 + "\" green:\" -->\"\n"},
    {"pi_without_data", node(vx::XMLNodeType::processingInstruction, "go"),
     "[+0 gap0] orange:\"<?\" orange/medium:\"go\" orange:\"?>\"\n"},
    {"pi_with_pseudo_attributes",
     node(vx::XMLNodeType::processingInstruction, "xml-stylesheet",
          {{"type", "text/xsl"}, {"href", "s.xsl"}}),
     "[+0 gap0] orange:\"<?\" orange/medium:\"xml-stylesheet\"\n"
     "[+1 gap2] primary:\"  \" brown:\"href\" orange:\"=\" red:\"\"s.xsl\"\"\n"
     "[+1 gap2] primary:\"  \" brown:\"type\" orange:\"=\" red:\"\"text/xsl\"\" orange:\"?>\"\n"},
    {"declaration_like_pi", node(vx::XMLNodeType::declaration, "xml", {{"version", "1.0"}}),
     "[+0 gap0] orange:\"<?\" orange/medium:\"xml\"\n"
     "[+1 gap2] primary:\"  \" brown:\"version\" orange:\"=\" red:\"\"1.0\"\" orange:\"?>\"\n"},
};

// This fixture takes the bare name RowContent, which is why the file always writes the library
// type as vx::RowContent.
class RowContent : public testing::TestWithParam<RowCase>
{};

TEST_P(RowContent, HasTheExpectedSegments)
{
    // The whole rendered string is compared, so a single wrong spacing, colour, font or character
    // fails the case and shows both texts.
    EXPECT_EQ(render(vx::rowContent(GetParam().node)), GetParam().expected);
}

// Each instance is named after RowCase::name, so a failure names the case, such as text_trimmed.
INSTANTIATE_TEST_SUITE_P(Nodes, RowContent, testing::ValuesIn(rowCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Pairs a node with the two answers expected from hasContent and isExpandable.
struct ContentCase
{
    const char *name;
    vx::XMLNode node;
    bool expected;   // hasContent: an element closes with ">", not " />"
    bool expandable; // the row has a disclosure control
};

// Only an element with a child is expandable. Attributes alone give neither content nor a control.
// A text or comment has content unless it is blank, and instructions and declarations have
// neither.
const ContentCase contentCases[] = {
    {"element_with_child", node(vx::XMLNodeType::element, "a", {}, {}, 1), true, true},
    {"empty_element", node(vx::XMLNodeType::element, "a"), false, false},
    {"element_with_attributes_only", node(vx::XMLNodeType::element, "a", {{"k", "v"}}), false,
     false},
    // A text or a comment shows all it holds on its row: nothing to unfold.
    {"text", node(vx::XMLNodeType::text, "text", {}, std::string("x")), true, false},
    {"blank_text", node(vx::XMLNodeType::text, "text", {}, std::string(" \n ")), false, false},
    {"comment", node(vx::XMLNodeType::comment, "comment", {}, std::string("c")), true, false},
    {"blank_comment", node(vx::XMLNodeType::comment, "comment", {}, std::string("  ")), false,
     false},
    {"processing_instruction", node(vx::XMLNodeType::processingInstruction, "p", {{"a", "1"}}),
     false, false},
    {"declaration", node(vx::XMLNodeType::declaration, "xml"), false, false},
};

// Empty parameterised fixture; the cases come from contentCases.
class HasContent : public testing::TestWithParam<ContentCase>
{};

TEST_P(HasContent, DecidesTheClosingMarkAndTheDisclosureControl)
{
    // Both predicates are checked on the same node, so a case fails if either answer differs.
    EXPECT_EQ(vx::hasContent(GetParam().node), GetParam().expected);
    EXPECT_EQ(vx::isExpandable(GetParam().node), GetParam().expandable);
}

// Names each instance after ContentCase::name.
INSTANTIATE_TEST_SUITE_P(Nodes, HasContent, testing::ValuesIn(contentCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
