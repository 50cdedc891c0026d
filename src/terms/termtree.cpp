// SPDX-License-Identifier: MIT
#include "termtree.h"

namespace vellora::terms {

namespace {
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
    return details && details->content ? details->content->view() : std::string_view(value);
}

bool operator==(const Term &a, const Term &b)
{
    if (a.id != b.id || a.value != b.value || a.line != b.line) {
        return false;
    }
    if (a.details == b.details) {
        return true;
    }
    const TermDetails empty;
    return (a.details ? *a.details : empty) == (b.details ? *b.details : empty);
}

const Term *Group::term(std::string_view id) const
{
    for (const Term &t : terms) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

std::vector<const Term *> Group::termsOf(std::string_view id) const
{
    std::vector<const Term *> found;
    for (const Term &t : terms) {
        if (t.id == id) {
            found.push_back(&t);
        }
    }
    return found;
}

const Group *Group::group(std::string_view id) const
{
    for (const Group &g : groups) {
        if (g.id == id) {
            return &g;
        }
    }
    return nullptr;
}

std::vector<const Group *> Group::groupsOf(std::string_view id) const
{
    std::vector<const Group *> found;
    for (const Group &g : groups) {
        if (g.id == id) {
            found.push_back(&g);
        }
    }
    return found;
}

std::vector<FlatTerm> flatten(const TermTree &tree)
{
    std::vector<FlatTerm> out;
    forEachTerm(tree, [&out](std::string_view path, const Term &term) {
        out.push_back(FlatTerm{std::string(path), &term});
    });
    return out;
}

} // namespace vellora::terms
