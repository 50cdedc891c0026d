// SPDX-License-Identifier: MIT
// What the UBL and the CII binding share: terms read from element paths by table, groups
// that are kept only when they hold something.
#pragma once

#include "terms/termtree.h"

#include "parser/xmldocument.h"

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

// One term of a table: where it stands below the group's element. `path` holds local names
// separated by '/', each step a child of that name; the first element the whole path
// reaches counts. A last step "@name" reads the attribute of the element the steps before
// reached.
struct Binding
{
    std::string_view term;
    std::string_view path;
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
// Puts `group` under `parent` at the next position of its ID, unless it holds nothing: an
// element with none of its group's terms makes no group. Returns it, or nullptr.
Group *attach(Group &parent, Group &&group);

// The text of `element` trimmed of blanks, tabs and line breaks.
std::string trimmedText(const XmlNode &element);

} // namespace vellora::parser::termbinding::detail
