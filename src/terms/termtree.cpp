// SPDX-License-Identifier: MIT
#include "termtree.h"

namespace vellora::terms {

namespace {
// One shared empty value, so the accessors below can return a reference when a term has no
// details.
const std::optional<std::string> none;
} // namespace

const std::optional<std::string> &Term::schemeIdentifier() const
{
    return details ? details->schemeIdentifier : none;
}

const std::optional<std::string> &Term::schemeVersionIdentifier() const
{
    return details ? details->schemeVersionIdentifier : none;
}

const std::optional<std::string> &Term::mimeCode() const
{
    return details ? details->mimeCode : none;
}

const std::optional<std::string> &Term::filename() const
{
    return details ? details->filename : none;
}

std::string_view Term::text() const
{
    // An attached document's shared content wins over `value`, which is empty for such a term.
    return details && details->content ? details->content->view() : std::string_view(value);
}

bool operator==(const Term &a, const Term &b)
{
    if (a.id != b.id || a.value != b.value || a.line != b.line) {
        return false;
    }
    // The same pointer, including two nulls, needs no deeper comparison.
    if (a.details == b.details) {
        return true;
    }
    // A null pointer counts as details with every field unset, so a term without details equals
    // one whose details hold nothing.
    const TermDetails empty;
    return (a.details ? *a.details : empty) == (b.details ? *b.details : empty);
}

namespace {

// Every entry of `id` in `entries`, in order.
template <typename Entry>
std::vector<const Entry *> allOf(const std::vector<Entry> &entries, std::string_view id)
{
    // The pointers point into `entries` and stay valid while that vector is not changed.
    std::vector<const Entry *> found;
    for (const Entry &entry : entries) {
        if (sameId(entry.id, id)) {
            found.push_back(&entry);
        }
    }
    return found;
}

} // namespace

std::vector<const Term *> Group::termsOf(std::string_view id) const
{
    return allOf(terms, id);
}

std::vector<const Group *> Group::groupsOf(std::string_view id) const
{
    return allOf(groups, id);
}

std::vector<FlatTerm> flatten(const TermTree &tree)
{
    std::vector<FlatTerm> out;
    forEachTerm(tree, [&out](std::string_view path, const Term &term) {
        // The path is copied because forEachTerm's view of it is only valid during the call. The
        // term pointer still points into `tree`.
        out.push_back(FlatTerm{std::string(path), &term});
    });
    return out;
}

} // namespace vellora::terms
