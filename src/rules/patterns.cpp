// SPDX-License-Identifier: MIT
// XSLT match patterns: made from an XPath, and matched against an element.
#include "context.h"
#include "expr.h"
#include "exprfacts.h"

#include <algorithm>

namespace vellora::rules {

namespace {

using Context = Evaluator::Context;

} // namespace

MatchPattern::MatchPattern(const XPath &xpath)
{
    std::vector<const Expr *> alternatives{&xpath.expression()};
    while (!alternatives.empty()) {
        const Expr *expr = alternatives.back();
        alternatives.pop_back();
        if (expr->kind == Expr::Kind::binary && expr->op == Op::unionOp) {
            alternatives.push_back(expr->children[1].get());
            alternatives.push_back(expr->children[0].get());
        } else if (expr->kind == Expr::Kind::sequence && expr->children.size() == 1) {
            alternatives.push_back(expr->children[0].get());
        } else if (expr->kind == Expr::Kind::step) {
            paths.push_back({expr});
        } else if (expr->kind == Expr::Kind::path) {
            std::vector<const Expr *> steps;
            for (const auto &step : expr->children) {
                steps.push_back(step.get());
            }
            paths.push_back(std::move(steps));
        } else {
            supported = false;
        }
    }
    for (const auto &steps : paths) {
        const Expr &last = *steps.back();
        if (last.kind != Expr::Kind::step || last.axis != Axis::child) {
            supported = false;
            continue;
        }
        if (last.anyName || last.anyNode) {
            anyName = true;
        } else {
            localNames.emplace_back(last.localName());
        }
        for (const Expr *step : steps) {
            const bool dos = step->kind == Expr::Kind::step &&
                             step->axis == Axis::descendantOrSelf && step->anyNode &&
                             step->children.empty();
            const bool child = step->kind == Expr::Kind::step && step->axis == Axis::child;
            if (!dos && !child && step->kind != Expr::Kind::root) {
                supported = false;
            }
        }
    }
    for (const auto &steps : paths) {
        namesFirst.push_back(std::all_of(steps.begin(), steps.end(), [](const Expr *step) {
            return std::none_of(step->positional.begin(), step->positional.end(),
                                [](bool p) { return p; }) &&
                   std::all_of(step->children.begin(), step->children.end(),
                               [](const auto &predicate) { return safeCondition(*predicate); });
        }));
    }
}

bool Evaluator::matchSteps(const std::vector<const Expr *> &steps, std::size_t count,
                           std::uint32_t element, bool conditions)
{
    // Right to left: the last step must match the node itself, each earlier one its
    // parent (after "/") or some ancestor (after "//").
    const Expr &step = *steps[count - 1];
    if (step.kind == Expr::Kind::root) {
        return element == Tree::document;
    }
    if (element == Tree::document || !nameMatches(step, element)) {
        return false;
    }
    if (conditions && !step.children.empty()) {
        std::vector<std::pair<const std::string *, const Sequence *>> variables;
        const bool positional =
            std::any_of(step.positional.begin(), step.positional.end(), [](bool p) { return p; });
        if (positional) {
            // The node must be among what the step selects from its parent.
            const Item parent = Item::ofNode(m_tree[element].parent);
            Context context{&parent, 1, 1, &variables};
            const Sequence selected = eval(step, context);
            if (std::none_of(selected.begin(), selected.end(), [&](const Item &item) {
                    return item.element == element && !item.attribute;
                })) {
                return false;
            }
        } else {
            for (std::size_t i = 0; i < step.children.size(); ++i) {
                const std::uint32_t key = i < step.predicateKeys.size() ? step.predicateKeys[i] : 0;
                if (!condition(*step.children[i], element, key)) {
                    return false;
                }
            }
        }
    }
    if (count == 1) {
        return true; // a relative pattern: any parent will do
    }
    const Expr &before = *steps[count - 2];
    if (before.kind == Expr::Kind::step && before.axis == Axis::descendantOrSelf) {
        for (std::uint32_t at = m_tree[element].parent;;) {
            if (matchSteps(steps, count - 2, at, conditions)) {
                return true;
            }
            if (at == Tree::document) {
                return false;
            }
            at = m_tree[at].parent;
        }
    }
    return matchSteps(steps, count - 1, m_tree[element].parent, conditions);
}

bool Evaluator::condition(const Expr &predicate, std::uint32_t element, std::uint32_t key)
{
    if (key != 0 && !predicate.nameOnly) {
        // The same condition of another alternative or rule ("cac:InvoiceLine/...[X] |
        // cac:CreditNoteLine/...[X]") on the same element: asked once.
        if (const std::int8_t known = knownCondition(key, element); known >= 0) {
            return known == 1;
        }
        const bool holds = condition(predicate, element);
        setCondition(key, element, holds); // an error leaves it unknown, to be met again
        return holds;
    }
    if (predicate.kind == Expr::Kind::binary && predicate.op == Op::andOp) {
        return condition(*predicate.children[0], element) &&
               condition(*predicate.children[1], element);
    }
    std::int8_t *known = nullptr;
    if (predicate.nameOnly) {
        std::vector<std::int8_t> &byName = m_byQName[&predicate];
        const std::uint32_t qname = m_tree[element].qname;
        if (byName.size() <= qname) {
            byName.resize(qname + 1, -1);
        }
        known = &byName[qname];
        if (*known >= 0) {
            return *known == 1;
        }
    }
    std::vector<std::pair<const std::string *, const Sequence *>> variables;
    const Item self = Item::ofNode(element);
    Context context{&self, 1, 1, &variables};
    // Rules of a pattern often test the same value of an element against different codes
    // ("[normalize-space(cbc:ID) = 'S']", "= 'Z'" ...): each is worked out once per element.
    const LongScan shared(*this);
    const bool holds = truth(predicate, context);
    if (known) {
        *known = holds ? 1 : 0;
    }
    return holds;
}

namespace {

// Whether the steps before a pattern's last one take any element's parent: there are none
// (a relative pattern of one step), or they are "//" from the root.
bool anyParent(const std::vector<const Expr *> &steps)
{
    if (steps.size() == 1) {
        return true;
    }
    const Expr &between = *steps[1];
    return steps.size() == 3 && steps[0]->kind == Expr::Kind::root &&
           between.kind == Expr::Kind::step && between.axis == Axis::descendantOrSelf &&
           between.anyNode && between.children.empty();
}

// The parts of a step's conditions joined by "and", in the order condition() asks them.
void conjuncts(const Expr &predicate, std::vector<const Expr *> &out)
{
    if (predicate.kind == Expr::Kind::binary && predicate.op == Op::andOp) {
        conjuncts(*predicate.children[0], out);
        conjuncts(*predicate.children[1], out);
    } else {
        out.push_back(&predicate);
    }
}

} // namespace

Evaluator::ByName Evaluator::decideByName(const MatchPattern &pattern, std::uint32_t element)
{
    if (element == Tree::document) {
        return ByName::check;
    }
    bool undecided = false;
    std::vector<const Expr *> parts;
    for (const auto &steps : pattern.paths) {
        const Expr &last = *steps.back();
        if (last.kind != Expr::Kind::step) {
            undecided = true;
            continue;
        }
        if (!nameMatches(last, element)) {
            continue; // this alternative never matches an element of this name
        }
        if (std::any_of(last.positional.begin(), last.positional.end(), [](bool p) { return p; })) {
            undecided = true;
            continue;
        }
        // Conditions are asked in order and the first false one ends the match: a false one
        // on the name after only true ones on the name decides it, whatever follows.
        parts.clear();
        for (const auto &predicate : last.children) {
            conjuncts(*predicate, parts);
        }
        bool fails = false;
        bool known = true;
        for (const Expr *part : parts) {
            if (!part->nameOnly) {
                known = false;
                break;
            }
            try {
                if (!condition(*part, element)) {
                    fails = true;
                    break;
                }
            } catch (const EvaluationError &) {
                known = false; // matches() reports it, element by element
                break;
            }
        }
        if (fails) {
            continue;
        }
        if (!known || !anyParent(steps)) {
            undecided = true;
            continue;
        }
        return ByName::always; // any alternative that matches makes the pattern match
    }
    return undecided ? ByName::check : ByName::never;
}

bool Evaluator::matches(const MatchPattern &pattern, std::uint32_t element,
                        std::optional<EvaluationError> *error)
{
    for (std::size_t i = 0; i < pattern.paths.size(); ++i) {
        const std::vector<const Expr *> &steps = pattern.paths[i];
        if (pattern.namesFirst[i] && !matchSteps(steps, steps.size(), element, false)) {
            continue;
        }
        try {
            if (matchSteps(steps, steps.size(), element)) {
                return true;
            }
        } catch (const EvaluationError &failure) {
            // A dynamic error in a pattern's predicate: this alternative does not match.
            if (error && !*error) {
                *error = failure;
            }
        }
    }
    return false;
}

} // namespace vellora::rules
