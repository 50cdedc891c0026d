// SPDX-License-Identifier: MIT
// What the UBL and the CII binding share: terms read from element paths by table, groups
// that are kept only when they hold something.
#pragma once

#include "terms/termtree.h"

#include "parser/xmldocument.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace vellora::parser::termbinding::detail {

using terms::Group;
using terms::Term;

using parser::XmlNode;

// The attributes a term takes from its element, besides its text.
enum Attributes : unsigned
{
    noAttributes = 0,
    schemeId = 1,        // @schemeID → schemeIdentifier
    schemeVersionId = 2, // @schemeVersionID → schemeVersionIdentifier
    listId = 4,          // @listID → schemeIdentifier
    listVersionId = 8,   // @listVersionID → schemeVersionIdentifier
    binaryObject = 16,   // @mimeCode, @filename
    date102 = 32,        // a CII date: YYYYMMDD when @format is 102 (or absent) becomes YYYY-MM-DD
    isoDate = 64,        // a UBL date: a zone after the day ("2024-03-01+01:00") is dropped
};

// Never defined as constexpr: a call in a constant evaluation makes it fail, which is how a
// malformed binding path stops the build.
inline void malformedBindingPath() {}

// Where a term stands below its group's element: local names separated by '/', each step a
// child of that name; a last step "@name" reads the attribute of the element the steps
// before reached. Taken apart while the program is built, each step with the hash the
// element index looks its name up by: a table's paths are followed for every line of an
// invoice, and would otherwise be split and hashed every time.
class BindingPath
{
public:
    static constexpr std::size_t maxSteps = 4;

    consteval BindingPath(const char *text) : m_text(text)
    {
        std::string_view rest = m_text;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view step = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (step.starts_with('@')) {
                m_attribute = step.substr(1);
                if (m_attribute.empty() || !rest.empty()) {
                    malformedBindingPath();
                }
                break;
            }
            if (step.empty() || m_stepCount == maxSteps) {
                malformedBindingPath();
            }
            m_steps[m_stepCount] = step;
            m_hashes[m_stepCount] = parser::nameHash(step);
            ++m_stepCount;
        }
    }

    constexpr std::string_view text() const { return m_text; }
    constexpr std::size_t stepCount() const { return m_stepCount; }
    constexpr std::string_view step(std::size_t index) const { return m_steps[index]; }
    constexpr std::uint64_t stepHash(std::size_t index) const { return m_hashes[index]; }
    // The attribute read; "" when the path reads the element's text.
    constexpr std::string_view attribute() const { return m_attribute; }

private:
    std::string_view m_text;
    std::array<std::string_view, maxSteps> m_steps{};
    std::array<std::uint64_t, maxSteps> m_hashes{};
    std::size_t m_stepCount = 0;
    std::string_view m_attribute;
};

// One term of a table: where it stands below the group's element. The first element the
// whole path reaches counts.
struct Binding
{
    std::string_view term;
    BindingPath path;
    unsigned attributes = noAttributes;
};

// The first child element named `name`.
std::optional<XmlNode> child(const XmlNode &node, std::string_view name);
// The first element in document order at `path` ("A/B/C", no attribute step) below `node`.
std::optional<XmlNode> at(const XmlNode &node, std::string_view path);

// The term `id` of `element`: its text and the `attributes` it carries.
Term termOf(std::string_view id, const XmlNode &element, unsigned attributes);

// Adds the term of `binding` below `context` to `group`, when the file has it; true then.
bool add(Group &group, const XmlNode &context, const Binding &binding);
// Adds a term for every element the binding's path reaches below `context`, in document
// order (with an attribute step, for every such element that carries the attribute): a
// term written more than once is listed each time. Returns how many it added.
std::size_t addEach(Group &group, const XmlNode &context, const Binding &binding);
// Adds the term `id` for every child of `context` named one of `names`, in document order.
void addEachOf(Group &group, std::string_view id, const XmlNode &context,
               std::initializer_list<std::string_view> names);
// Adds the term `id` of `element`.
void add(Group &group, std::string_view id, const XmlNode &element,
         unsigned attributes = noAttributes);
// add for each binding of the table.
void addAll(Group &group, const XmlNode &context, std::span<const Binding> table);

// A new group of `id` read from `element` (its line recorded), not yet in the tree.
Group open(std::string_view id, const XmlNode &element);
// Puts `group` under `parent` at the next position of its ID, with a list of exactly its
// terms, unless it holds nothing: an element with none of its group's terms makes no group.
// Returns it, or nullptr.
Group *attach(Group &parent, Group &&group);

// The text of `element` trimmed of blanks, tabs and line breaks.
std::string trimmedText(const XmlNode &element);

} // namespace vellora::parser::termbinding::detail
