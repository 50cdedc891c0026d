// SPDX-License-Identifier: MIT
// A parsed tree and its element index, and what builds the index. For the units of this
// folder that read the tree; nothing here leaves the folder.
#pragma once

#include "libxmltext.h"
#include "nametables.h"
#include "treearena.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vellora::parser::detail {

struct XmlTree;

// Numbers the elements of a tree in document order as they are met (opened, then closed
// after their last descendant): each with the end of its subtree and the id of its local
// name, and the elements of each name. XmlTree keeps what it made.
class IndexBuilder
{
public:
    // Room for the elements of a text of `bytes` bytes, taken before the first is met.
    // Lists that grow by doubling touch every page twice, once in each of the last two
    // copies; a list large enough from the start touches only what it fills, as the C
    // library maps large requests and a page not written is never faulted in. An element
    // takes a few dozen bytes of text (42 in a generated UBL invoice, 59 in a CII one);
    // a denser text still grows its lists as before.
    void expect(std::size_t bytes)
    {
        const std::size_t elements = bytes / 32;
        m_elements.reserve(elements);
        m_ends.reserve(elements);
        m_ids.reserve(elements);
    }

    void open(xmlNode *element)
    {
        std::optional<std::uint32_t> id = m_byPointer.find(element->name);
        if (!id) {
            id = m_nameIds.add(view(element->name));
            if (*id == m_perName.size()) {
                m_perName.push_back(0);
            }
            m_byPointer.add(element->name, *id);
        }
        ++m_perName[*id];
        m_open.push_back(static_cast<std::uint32_t>(m_elements.size()));
        m_ids.push_back(*id);
        m_elements.push_back(element);
        m_ends.push_back(0);
    }

    void close()
    {
        m_ends[m_open.back()] = static_cast<std::uint32_t>(m_elements.size());
        m_open.pop_back();
    }

    // The element opened last and not closed yet, or null.
    const xmlNode *innermost() const
    {
        return m_open.empty() ? nullptr : m_elements[m_open.back()];
    }

    // Forgets everything: the tree will be walked instead.
    void drop() { m_dropped = true; }
    bool dropped() const { return m_dropped; }

    // Ends what is still open (a text cut short), then groups the elements by name, into
    // the tree.
    void finish(XmlTree &tree);

private:
    std::vector<xmlNode *> m_elements;
    std::vector<std::uint32_t> m_ends;
    std::vector<std::uint32_t> m_ids; // the full name ids, by position
    std::vector<std::uint32_t> m_perName;
    std::vector<std::uint32_t> m_open;
    NameTable m_nameIds;
    // Most names are found by their pointer; the table of texts is the fallback that makes
    // it exact.
    NamePointers m_byPointer;
    bool m_dropped = false;
};

// The tree and its element index. Positions are the elements' places in document order;
// the elements an XPath "*" step can reach are exactly the ones numbered: element children
// of the document and of elements. Elements inside an entity's replacement text are not
// numbered, as XPath does not reach them either (their text still counts for textContent).
struct XmlTree
{
    // The tree lives in the arena and goes with it: no node is freed one by one.
    std::unique_ptr<TreeArena> arena;
    xmlDoc *document;
    std::vector<xmlNode *> elements; // by position
    std::vector<std::uint32_t> ends; // one past the position of the last descendant
    // The low 16 bits of the name id, by position: all of it unless the document has more
    // than 65,536 local names (namesAliased), when a match is confirmed by the name itself.
    std::vector<std::uint16_t> names;
    bool namesAliased = false;
    std::vector<std::uint32_t> nameStart; // per name id: where its positions begin in byName
    std::vector<std::uint32_t> byName;    // positions grouped by name, each group ascending
    NameTable nameIds;                    // local name → name id

    // The tree `parsed` in `memory`, with the index `built` while it was parsed, or, when
    // none was, one made by walking it.
    XmlTree(std::unique_ptr<TreeArena> memory, xmlDoc *parsed, IndexBuilder *built);

    std::uint32_t size() const { return static_cast<std::uint32_t>(elements.size()); }

    // The name id of `name`, whose nameHash is `hash`; nullopt when no element has that name.
    std::optional<std::uint32_t> nameId(std::string_view name, std::uint64_t hash) const
    {
        return nameIds.find(name, hash);
    }

    // Whether the element at `position` has the name `id`.
    bool isNamed(std::uint32_t position, std::uint32_t id) const
    {
        if (names[position] != static_cast<std::uint16_t>(id)) {
            return false;
        }
        if (!namesAliased) {
            return true;
        }
        const std::string_view name = view(elements[position]->name);
        return nameIds.find(name, nameHash(name)) == id;
    }

    // The first position in [from, to) of an element named `id`, or `to`.
    std::uint32_t firstNamed(std::uint32_t id, std::uint32_t from, std::uint32_t to) const
    {
        // A small subtree (a line, an item, a party) is looked through in order: a few
        // neighbouring numbers, where a search among all the elements of that name would
        // jump across the document.
        if (to - from <= 48 && !namesAliased) {
            const auto wanted = static_cast<std::uint16_t>(id);
            const std::uint16_t *position = names.data() + from;
            const std::uint16_t *end = names.data() + to;
            while (position != end && *position != wanted) {
                ++position;
            }
            return static_cast<std::uint32_t>(position - names.data());
        }
        const std::uint32_t *begin = byName.data() + nameStart[id];
        const std::uint32_t *end = byName.data() + nameStart[id + 1];
        const std::uint32_t *found = std::lower_bound(begin, end, from);
        return found == end || *found >= to ? to : *found;
    }

    // The positions of the elements named `id` in [from, to), ascending.
    std::pair<const std::uint32_t *, const std::uint32_t *>
    named(std::uint32_t id, std::uint32_t from, std::uint32_t to) const
    {
        const std::uint32_t *begin = byName.data() + nameStart[id];
        const std::uint32_t *end = byName.data() + nameStart[id + 1];
        begin = std::lower_bound(begin, end, from);
        end = std::lower_bound(begin, end, to);
        return {begin, end};
    }
};

} // namespace vellora::parser::detail
