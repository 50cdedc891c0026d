// SPDX-License-Identifier: MIT
// Finding text in the XML tree: what each kind of node is found by, letter case, the parts a
// row cuts off or a fold hides, and stopping a search that a newer one replaced.
#include "xmlview/treefind.h"
#include "xmlview/xmltreeparser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace vx = vellora::xmlview;

namespace {

// Parses the text and takes the tree out of the result. std::get throws if the parser returned its
// other alternative, so a case document that fails to parse errors out instead of searching an
// empty tree.
vx::XMLNode treeOf(const std::string &text)
{
    vx::XMLTreeParser parser;
    auto result = parser.parse(text);
    return std::get<vx::XMLNode>(std::move(result));
}

// Each node found as its name, or "text:" / "comment:" and its text, joined by blanks.
std::string found(const vx::XMLNode &root, const std::vector<vx::NodePath> &paths)
{
    // Each path is resolved again through nodeAt.
    std::string out;
    for (const vx::NodePath &path : paths) {
        const vx::XMLNode *node = vx::nodeAt(root, path);
        if (!out.empty()) {
            out += ' ';
        }
        // A path that leads to no node prints "<nowhere>", so the mismatch shows up in the
        // compared string.
        if (!node) {
            out += "<nowhere>";
        } else if (node->nodeType == vx::XMLNodeType::text ||
                   node->nodeType == vx::XMLNodeType::comment) {
            // Text and comment nodes are named "text" and "comment", which is why expectations
            // read "text:R-17".
            out += node->name + ":" + node->textContent.value_or("");
        } else {
            out += node->name;
        }
    }
    return out;
}

// "TAIL" lies past the first 200 characters that a row shows, so text_beyond_what_a_row_shows
// proves the search reads the full text.
const std::string longText = std::string(250, 'x') + "TAIL";
const std::string document = "<Invoice xmlns:cbc=\"urn:cbc\">"
                             "<cbc:ID schemeID=\"VAT\">R-17</cbc:ID>"
                             "<!--Delivery note follows-->"
                             "<Note>Äpfel und Birnen</Note>"
                             "<Party><Name>Müller GmbH</Name><Street>STRAßE 1</Street></Party>"
                             "<Long>" +
                             longText + "</Long></Invoice>";

struct FindCase
{
    const char *name;
    std::string query;
    std::string expected;
};

// Matching ignores letter case, including "Ä" against "ä". "ß" only matches as written. Hits come
// in document order, a parent before its descendants. An empty query finds nothing.
const FindCase findCases[] = {
    {"element_name", "party", "Party"},
    {"qualified_name_part", "cbc:i", "cbc:ID"},
    {"attribute_value", "vat", "cbc:ID"},
    {"attribute_name", "schemeid", "cbc:ID"},
    {"text", "r-17", "text:R-17"},
    {"comment", "DELIVERY", "comment:Delivery note follows"},
    {"non_ascii_lower_finds_upper", "äPFEL", "text:Äpfel und Birnen"},
    {"sharp_s_as_written", "straße", "text:STRAßE 1"},
    {"text_beyond_what_a_row_shows", "tail", "text:" + longText},
    {"several_in_tree_order", "n",
     "Invoice comment:Delivery note follows Note text:Äpfel und Birnen Name Long"},
    {"nothing", "absent", ""},
    {"empty_query", "", ""},
};

class FindInTree : public testing::TestWithParam<FindCase>
{};

TEST_P(FindInTree, FindsTheNodesThatShowTheQuery)
{
    const vx::XMLNode root = treeOf(document);
    EXPECT_EQ(found(root, vx::findInTree(root, GetParam().query)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, FindInTree, testing::ValuesIn(findCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FindInTree, PathsLeadToTheNodes)
{
    // Paths are child indices starting below the root, so the root itself is the empty path.
    const vx::XMLNode root = treeOf("<a><b/><c><d>x</d></c></a>");
    const std::vector<vx::NodePath> paths = vx::findInTree(root, "x");
    ASSERT_EQ(paths.size(), 1u);
    // The root is the element a: b is child 0, c child 1, d its child 0, the text d's.
    EXPECT_EQ(paths[0], (vx::NodePath{1, 0, 0}));
    const vx::XMLNode *text = vx::nodeAt(root, paths[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textContent, "x");
    vx::NodePath parent = paths[0];
    parent.pop_back();
    ASSERT_NE(vx::nodeAt(root, parent), nullptr);
    EXPECT_EQ(vx::nodeAt(root, parent)->name, "d");
    EXPECT_EQ(vx::nodeAt(root, {}), &root);
    // An index past the children gives a null pointer, not an exception.
    EXPECT_EQ(vx::nodeAt(root, {7}), nullptr);
}

// The flag is already set when the search starts. The test only requires fewer than all 5000 hits,
// not zero, so the search may check the flag at any point before it ends.
TEST(FindInTree, ACancelledSearchStopsEarly)
{
    std::string wide = "<r>";
    for (int i = 0; i < 5000; ++i) {
        wide += "<item>match</item>";
    }
    wide += "</r>";
    const vx::XMLNode root = treeOf(wide);
    EXPECT_EQ(vx::findInTree(root, "match").size(), 5000u);
    // The flag is passed by pointer; the uncancelled search above passes none.
    const std::atomic<bool> cancelled{true};
    EXPECT_LT(vx::findInTree(root, "match", &cancelled).size(), 5000u);
}

} // namespace
