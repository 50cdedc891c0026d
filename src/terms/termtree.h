// SPDX-License-Identifier: MIT
// The business terms one invoice fills, in the groups the standard puts them in, as the file
// writes them: the syntax-free middle between a binding (UBL or CII) and the typed model.
#pragma once

#include "model/sharedtext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::terms {

// What a few terms carry besides their text: an identifier's scheme, an attached
// document's type, name and content.
struct TermDetails
{
    std::optional<std::string> schemeIdentifier;
    std::optional<std::string> schemeVersionIdentifier;
    std::optional<std::string> mimeCode;
    std::optional<std::string> filename;
    // An attached document's (BT-125) Base64 text as written, shared with the typed model.
    std::optional<model::SharedText> content;

    bool operator==(const TermDetails &) const = default;
};

struct Term
{
    // The term's ID as the catalogue has it ("BT-9"); points to static text.
    std::string_view id;
    // The text as the file writes it, not trimmed. A CII date of format 102 (YYYYMMDD) is
    // given as YYYY-MM-DD, a UBL date without the zone written after the day; a date of
    // any other form, or a broken one, is kept as written. Empty for an attached document,
    // whose text is its details' content.
    std::string value;
    // The line of the element the value was read from (1-based); nullopt when the XML
    // layer does not know it.
    std::optional<std::uint32_t> line;
    // Null for the many terms that have no details: an invoice holds hundreds of thousands
    // of terms, and the room for four attributes in each would double its size. Shared by
    // copies; never changed once made.
    std::shared_ptr<const TermDetails> details;

    const std::optional<std::string> &schemeIdentifier() const;
    const std::optional<std::string> &schemeVersionIdentifier() const;
    const std::optional<std::string> &mimeCode() const;
    const std::optional<std::string> &filename() const;
    // The text: an attached document's content, else `value`.
    std::string_view text() const;

    // Equal terms have the same ID, text, line and details, shared or not.
    friend bool operator==(const Term &a, const Term &b);
};

// Whether two term or group IDs are the same. IDs are short texts that mostly differ in their
// last character ("BT-126", "BT-127") and are mostly the same literal: looked up hundreds of
// thousands of times, they are compared by length, then by address and last character,
// before the whole text is.
constexpr bool sameId(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           (a.data() == b.data() || a.empty() || (a.back() == b.back() && a == b));
}

struct Group
{
    // "BG-25"; "" for the invoice itself.
    std::string_view id;
    // 1-based, among the groups of the same ID under the same parent.
    std::size_t position = 1;
    std::optional<std::uint32_t> line;
    std::vector<Term> terms;   // in the order read
    std::vector<Group> groups; // in the order read

    // The first term of `id` directly in this group; nullptr when there is none.
    const Term *term(std::string_view id) const
    {
        for (const Term &entry : terms) {
            if (sameId(entry.id, id)) {
                return &entry;
            }
        }
        return nullptr;
    }
    // Every term of `id` directly in this group, in order.
    std::vector<const Term *> termsOf(std::string_view id) const;
    // The first group of `id` directly in this group; nullptr when there is none.
    const Group *group(std::string_view id) const
    {
        for (const Group &entry : groups) {
            if (sameId(entry.id, id)) {
                return &entry;
            }
        }
        return nullptr;
    }
    // Every group of `id` directly in this group, in order.
    std::vector<const Group *> groupsOf(std::string_view id) const;

    bool operator==(const Group &) const = default;
};

// Which binding read the tree.
enum class TermSyntax
{
    ubl,
    cii,
};

struct TermTree
{
    TermSyntax syntax = TermSyntax::ubl;
    Group invoice; // id ""

    bool operator==(const TermTree &) const = default;
};

// Calls `visit(path, term)` for every term of the tree, depth first, a group's own terms
// before its groups; `path` is the term's path of groups, "BG-25[3]/BG-29[1]/BT-146" ("BT-1"
// at the top), valid during the call only.
template <typename Visit>
void forEachTerm(const TermTree &tree, Visit &&visit);

// A term with the path of its groups: "BG-25[3]/BG-29[1]/BT-146", "BT-1" at the top.
struct FlatTerm
{
    std::string path;
    const Term *term; // into the tree given to flatten, valid while it lives
};

// Every term of the tree, depth first: a group's own terms before its groups.
std::vector<FlatTerm> flatten(const TermTree &tree);

namespace detail {
template <typename Visit>
void forEachTermIn(const Group &group, std::string &path, Visit &visit)
{
    const std::size_t prefix = path.size();
    for (const Term &term : group.terms) {
        path.append(term.id);
        visit(std::string_view(path), term);
        path.resize(prefix);
    }
    for (const Group &child : group.groups) {
        path.append(child.id).append("[").append(std::to_string(child.position)).append("]/");
        forEachTermIn(child, path, visit);
        path.resize(prefix);
    }
}
} // namespace detail

template <typename Visit>
void forEachTerm(const TermTree &tree, Visit &&visit)
{
    std::string path;
    detail::forEachTermIn(tree.invoice, path, visit);
}

} // namespace vellora::terms
