// SPDX-License-Identifier: MIT
#include "termtree.h"

namespace vellora::terms {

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

namespace {

void flattenInto(const Group &group, std::string &prefix, std::vector<FlatTerm> &out)
{
    for (const Term &term : group.terms) {
        std::string path;
        path.reserve(prefix.size() + term.id.size());
        path.append(prefix).append(term.id);
        out.push_back(FlatTerm{std::move(path), &term});
    }
    for (const Group &child : group.groups) {
        const std::size_t length = prefix.size();
        prefix.append(child.id).append("[").append(std::to_string(child.position)).append("]/");
        flattenInto(child, prefix, out);
        prefix.resize(length);
    }
}

} // namespace

std::vector<FlatTerm> flatten(const TermTree &tree)
{
    std::vector<FlatTerm> out;
    std::string prefix;
    flattenInto(tree.invoice, prefix, out);
    return out;
}

} // namespace vellora::terms
