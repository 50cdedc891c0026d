// SPDX-License-Identifier: MIT
// XmlNode: the element queries, answered from the element index.
#include "xmlnode.h"

#include "xmltree.h"

#include <algorithm>

namespace vellora::parser {

std::vector<XmlNode> XmlNode::select(const Query &query) const
{
    std::vector<XmlNode> nodes;
    const detail::XmlTree &tree = *m_tree;
    const std::optional<std::uint32_t> firstName = tree.nameId(query.step(0), query.stepHash(0));
    if (!firstName) {
        return nodes;
    }
    // "//" searches the whole document whatever the context; ".//" what lies below it.
    const bool everything = query.axis() == Query::Axis::wholeDocument || isDocument();
    const std::uint32_t from = everything ? 0 : m_index + 1;
    const std::uint32_t to = everything ? tree.size() : tree.ends[m_index];
    auto [begin, end] = tree.named(*firstName, from, to);
    if (query.stepCount() == 1) {
        nodes.reserve(static_cast<std::size_t>(end - begin));
        for (const std::uint32_t *position = begin; position != end; ++position) {
            nodes.push_back(XmlNode(m_tree, *position));
        }
        return nodes;
    }
    std::vector<std::uint32_t> current(begin, end);

    // Each further step: the children of that name of every element selected so far. The
    // parents may nest, so the union is sorted back into document order.
    for (std::size_t step = 1; step < query.stepCount() && !current.empty(); ++step) {
        const std::optional<std::uint32_t> name =
            tree.nameId(query.step(step), query.stepHash(step));
        if (!name) {
            return nodes;
        }
        std::vector<std::uint32_t> children;
        for (const std::uint32_t parent : current) {
            // The first child follows its parent; each next sibling the subtree before it.
            for (std::uint32_t child = parent + 1; child < tree.ends[parent];
                 child = tree.ends[child]) {
                if (tree.isNamed(child, *name)) {
                    children.push_back(child);
                }
            }
        }
        if (!std::is_sorted(children.begin(), children.end())) {
            std::sort(children.begin(), children.end());
        }
        current = std::move(children);
    }

    nodes.reserve(current.size());
    for (const std::uint32_t position : current) {
        nodes.push_back(XmlNode(m_tree, position));
    }
    return nodes;
}

std::optional<XmlNode> XmlNode::first(const Query &query) const
{
    if (query.stepCount() > 1) {
        std::vector<XmlNode> all = select(query);
        return all.empty() ? std::nullopt : std::optional(all.front());
    }
    const detail::XmlTree &tree = *m_tree;
    const std::optional<std::uint32_t> name = tree.nameId(query.step(0), query.stepHash(0));
    if (!name) {
        return std::nullopt;
    }
    const bool everything = query.axis() == Query::Axis::wholeDocument || isDocument();
    const std::uint32_t from = everything ? 0 : m_index + 1;
    const std::uint32_t to = everything ? tree.size() : tree.ends[m_index];
    const std::uint32_t found = tree.firstNamed(*name, from, to);
    if (found == to) {
        return std::nullopt;
    }
    return XmlNode(m_tree, found);
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const
{
    std::vector<XmlNode> nodes;
    const detail::XmlTree &tree = *m_tree;
    const std::optional<std::uint32_t> id = tree.nameId(name, nameHash(name));
    if (!id) {
        return nodes;
    }
    // The first child follows its parent; each next sibling follows the subtree before it.
    const std::uint32_t from = isDocument() ? 0 : m_index + 1;
    const std::uint32_t to = isDocument() ? tree.size() : tree.ends[m_index];
    for (std::uint32_t position = from; position < to; position = tree.ends[position]) {
        if (tree.isNamed(position, *id)) {
            nodes.push_back(XmlNode(m_tree, position));
        }
    }
    return nodes;
}

XmlNode::ChildWalk XmlNode::childWalk(std::string_view name) const
{
    return childWalk(name, nameHash(name));
}

XmlNode::ChildWalk XmlNode::childWalk(std::string_view name, std::uint64_t hash) const
{
    const detail::XmlTree &tree = *m_tree;
    const std::uint32_t from = isDocument() ? 0 : m_index + 1;
    const std::uint32_t to = isDocument() ? tree.size() : tree.ends[m_index];
    return ChildWalk(m_tree, from, to, tree.nameId(name, hash));
}

std::optional<XmlNode> XmlNode::ChildWalk::next()
{
    if (!m_name) {
        return std::nullopt;
    }
    // The first child follows its parent; each next sibling follows the subtree before it.
    while (m_position < m_end) {
        const std::uint32_t position = m_position;
        m_position = m_tree->ends[position];
        if (m_tree->isNamed(position, *m_name)) {
            return XmlNode(m_tree, position);
        }
    }
    return std::nullopt;
}

} // namespace vellora::parser
