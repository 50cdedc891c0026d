// SPDX-License-Identifier: MIT
// The business terms one invoice fills, in the groups the standard puts them in, as the file
// writes them: the syntax-free middle between a binding (UBL or CII) and the typed model.
#pragma once

#include "model/sharedtext.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::terms {

struct Term
{
    // The term's ID as the catalogue has it ("BT-9"); points into the catalogue's table.
    std::string_view id;
    // The text as the file writes it, not trimmed. A CII date of format 102 (YYYYMMDD) is
    // given as YYYY-MM-DD; a date of any other form, or a broken one, is kept as written.
    // Empty for an attached document (BT-125), whose text is in `content`.
    std::string value;
    // An attached document's Base64 text as written, shared with the typed model.
    std::optional<model::SharedText> content;
    std::optional<std::string> schemeIdentifier;
    std::optional<std::string> schemeVersionIdentifier;
    std::optional<std::string> mimeCode;
    std::optional<std::string> filename;
    // The line of the element the value was read from (1-based); nullopt when the XML
    // layer does not know it.
    std::optional<std::uint32_t> line;

    // The text: `content` where there is one, else `value`.
    std::string_view text() const { return content ? content->view() : std::string_view(value); }

    bool operator==(const Term &) const = default;
};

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
    const Term *term(std::string_view id) const;
    // Every term of `id` directly in this group, in order.
    std::vector<const Term *> termsOf(std::string_view id) const;
    // The first group of `id` directly in this group; nullptr when there is none.
    const Group *group(std::string_view id) const;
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

// A term with the path of its groups: "BG-25[3]/BG-29[1]/BT-146", "BT-1" at the top.
struct FlatTerm
{
    std::string path;
    const Term *term; // into the tree given to flatten, valid while it lives
};

// Every term of the tree, depth first: a group's own terms before its groups.
std::vector<FlatTerm> flatten(const TermTree &tree);

} // namespace vellora::terms
