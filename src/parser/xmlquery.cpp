// SPDX-License-Identifier: MIT
// XmlNode: the element queries, answered from the element index.
#include "xmlnode.h"

#include "xmltree.h"

#include <algorithm>
#include <array>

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

namespace {

constexpr std::uint32_t nowhere = UINT32_MAX;

// The first element in document order that the child steps `names[step]` … `names[count - 1]`
// reach below the element at `position` (itself when no step is left); nowhere when none
// does. Children are visited in order, and whatever lies below one comes before its next
// sibling: the first found is the first in document order.
std::uint32_t firstReached(const detail::XmlTree &tree, const std::uint32_t *names,
                           std::size_t step, std::size_t count, std::uint32_t position)
{
    if (step == count) {
        return position;
    }
    for (std::uint32_t child = position + 1; child < tree.ends[position];
         child = tree.ends[child]) {
        if (tree.isNamed(child, names[step])) {
            if (const std::uint32_t found = firstReached(tree, names, step + 1, count, child);
                found != nowhere) {
                return found;
            }
        }
    }
    return nowhere;
}

} // namespace

std::optional<XmlNode> XmlNode::first(const Query &query) const
{
    const detail::XmlTree &tree = *m_tree;
    if (query.stepCount() > 1) {
        // The first match without listing them all: each element of the first step's name,
        // in document order, gives its own first match. A later one can still give an
        // earlier match when it lies inside an earlier one, until one starts after the
        // best match so far: everything it reaches comes after that.
        std::array<std::uint32_t, Query::maxSteps> names{};
        for (std::size_t step = 0; step < query.stepCount(); ++step) {
            const std::optional<std::uint32_t> name =
                tree.nameId(query.step(step), query.stepHash(step));
            if (!name) {
                return std::nullopt;
            }
            names[step] = *name;
        }
        const bool everything = query.axis() == Query::Axis::wholeDocument || isDocument();
        const std::uint32_t from = everything ? 0 : m_index + 1;
        const std::uint32_t to = everything ? tree.size() : tree.ends[m_index];
        const auto [begin, end] = tree.named(names[0], from, to);
        std::uint32_t best = nowhere;
        for (const std::uint32_t *candidate = begin; candidate != end && *candidate < best;
             ++candidate) {
            best =
                std::min(best, firstReached(tree, names.data(), 1, query.stepCount(), *candidate));
        }
        return best == nowhere ? std::nullopt : std::optional(XmlNode(m_tree, best));
    }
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
