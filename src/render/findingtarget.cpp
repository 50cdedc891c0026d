// SPDX-License-Identifier: MIT
#include "render/findingtarget.h"

#include <limits>

namespace vellora::render {

namespace {

using terms::Group;
using terms::Term;

// The deepest group whose element starts on `line`, nullptr when none does.
const Group *groupAt(const Group &group, std::uint32_t line)
{
    for (const Group &child : group.groups) {
        if (const Group *found = groupAt(child, line)) {
            return found;
        }
    }
    return group.line == line ? &group : nullptr;
}

// The first line a value of `group` (its own or its groups') was read from; 0 when none has
// one.
std::uint32_t firstValueLine(const Group &group)
{
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
    for (const Term &term : group.terms) {
        if (term.line && *term.line < first) {
            first = *term.line;
        }
    }
    for (const Group &child : group.groups) {
        const std::uint32_t inner = firstValueLine(child);
        if (inner != 0 && inner < first) {
            first = inner;
        }
    }
    return first == std::numeric_limits<std::uint32_t>::max() ? 0 : first;
}

// Whether a value was read from `line`, from the line after it, and the line of the nearest
// one read before it (0 when none was).
struct Nearest
{
    std::uint32_t line;
    std::uint32_t exact = 0;
    std::uint32_t next = 0;
    std::uint32_t before = 0;

    void visit(const Group &group)
    {
        for (const Term &term : group.terms) {
            if (!term.line) {
                continue;
            }
            if (*term.line == line) {
                exact = line;
            } else if (*term.line == line + 1) {
                next = line + 1;
            } else if (*term.line<line && * term.line> before) {
                before = *term.line;
            }
        }
        for (const Group &child : group.groups) {
            visit(child);
        }
    }
};

} // namespace

FindingTarget findingTarget(const terms::TermTree &tree, std::optional<long> line)
{
    if (!line || *line <= 0 || *line > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    const auto at = static_cast<std::uint32_t>(*line);
    // The invoice's own element; groups that the invoice element itself holds (the process
    // control, BG-2) start there too, and are the document as well.
    if (tree.invoice.line == at) {
        return {FindingTarget::Kind::title, 0};
    }
    Nearest nearest{at};
    nearest.visit(tree.invoice);
    if (nearest.exact != 0) {
        return {FindingTarget::Kind::value, nearest.exact};
    }
    if (const Group *group = groupAt(tree.invoice, at)) {
        // An invoice line (or a sub-invoice line) is about its amount.
        if (const Term *net = group->term("BT-131"); net && net->line) {
            return {FindingTarget::Kind::value, *net->line};
        }
        if (const std::uint32_t first = firstValueLine(*group); first != 0) {
            return {FindingTarget::Kind::value, first};
        }
    }
    // An element no term holds whose content starts on the next line holds that value (the
    // VAT identifier in its tax scheme element).
    if (nearest.next != 0) {
        return {FindingTarget::Kind::value, nearest.next};
    }
    if (nearest.before != 0) {
        return {FindingTarget::Kind::value, nearest.before};
    }
    return {};
}

} // namespace vellora::render
