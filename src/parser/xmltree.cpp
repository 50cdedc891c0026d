// SPDX-License-Identifier: MIT
#include "xmltree.h"

namespace vellora::parser::detail {

namespace {

// Calls visit(node) for every element of `document` in document order, and leave() after
// its last descendant.
template <typename Visit, typename Leave>
void walk(xmlDoc *document, Visit visit, Leave leave)
{
    // The positions of elements whose children are being walked. The counter next numbers elements
    // in visiting order, the same order in which IndexBuilder::open appends them.
    std::vector<std::uint32_t> open;
    std::uint32_t next = 0;
    xmlNode *node = document->children;
    while (node) {
        // Text, comments and other non-element nodes are passed over while their siblings are
        // still walked. An element without children is left at once.
        if (node->type == XML_ELEMENT_NODE) {
            const std::uint32_t position = next++;
            visit(node);
            if (node->children) {
                open.push_back(position);
                node = node->children;
                continue;
            }
            leave(position);
        }
        // With no next sibling, the walk climbs to the parent and closes it. Reaching the document
        // node, or a null parent, means the whole tree has been walked.
        while (!node->next) {
            node = node->parent;
            if (!node || node->type != XML_ELEMENT_NODE) {
                return;
            }
            leave(open.back());
            open.pop_back();
        }
        node = node->next;
    }
}

} // namespace

XmlTree::XmlTree(std::unique_ptr<TreeArena> memory, xmlDoc *parsed, IndexBuilder *built)
    : arena(std::move(memory)), document(parsed)
{
    // The index built during parsing is used unless it was dropped, in which case its lists are
    // ignored and the tree is walked afresh.
    if (built && !built->dropped()) {
        built->finish(*this);
        return;
    }
    IndexBuilder walked;
    walk(
        document, [&](xmlNode *node) { walked.open(node); },
        [&](std::uint32_t) { walked.close(); });
    walked.finish(*this);
}

// The elements are grouped by name with a counting sort. Example: ids [0,1,0,2] give counts
// [2,1,1], nameStart [0,2,3,4] and byName [0,2,1,3]. Positions are filled in ascending order, so
// each group stays sorted.
void IndexBuilder::finish(XmlTree &tree)
{
    // Elements still open when the text was cut short get the element count as their end.
    while (!m_open.empty()) {
        close();
    }
    const auto count = static_cast<std::uint32_t>(m_elements.size());
    tree.nameStart.resize(m_perName.size() + 1);
    for (std::size_t id = 0; id < m_perName.size(); ++id) {
        tree.nameStart[id + 1] = tree.nameStart[id] + m_perName[id];
    }
    tree.byName.resize(count);
    std::vector<std::uint32_t> fill(tree.nameStart.begin(), tree.nameStart.end() - 1);
    for (std::uint32_t position = 0; position < count; ++position) {
        tree.byName[fill[m_ids[position]]++] = position;
    }
    // More than 65,536 ids do not fit in 16 bits. In that case names keeps only the low bits, and
    // isNamed checks each match against the full name.
    tree.namesAliased = m_perName.size() > 0x10000;
    tree.names.resize(count);
    for (std::uint32_t position = 0; position < count; ++position) {
        tree.names[position] = static_cast<std::uint16_t>(m_ids[position]);
    }
    tree.elements = std::move(m_elements);
    tree.ends = std::move(m_ends);
    tree.nameIds = std::move(m_nameIds);
}

} // namespace vellora::parser::detail
