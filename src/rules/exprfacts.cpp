// SPDX-License-Identifier: MIT
// What a parsed expression depends on: the context position, the context element's name
// only, a variable.
#include "exprfacts.h"

#include <algorithm>
#include <set>

namespace vellora::rules {

namespace {

// Functions whose value is a number: a predicate holding one may select a position.
bool returnsNumber(std::string_view name)
{
    // Built once, on the first call. The transparent std::less<> lets contains() take the
    // string_view without building a std::string. Names are matched as written, so "xs:decimal"
    // counts only with that prefix.
    static const std::set<std::string, std::less<>> numeric = {
        "count",   "sum",      "number", "string-length", "abs",        "round",     "floor",
        "ceiling", "position", "last",   "xs:decimal",    "xs:integer", "xs:double", "avg"};
    return numeric.contains(name);
}

} // namespace

// Walks the tree looking for a position() or last() call in the current focus. Only the primary of
// a filter is searched, because a step's or filter's predicates get a focus of their own. For
// example, "position() + 1" gives true, while the step "a[position() = 1]" gives false.
bool usesPosition(const Expr &expr)
{
    if (expr.kind == Expr::Kind::call && (expr.name == "position" || expr.name == "last")) {
        return true;
    }
    // A nested predicate has a focus of its own.
    if (expr.kind == Expr::Kind::step || expr.kind == Expr::Kind::filter) {
        // A bare step has no primary, so it always answers false here.
        return !expr.children.empty() && expr.kind == Expr::Kind::filter &&
               usesPosition(*expr.children.front());
    }
    return std::any_of(expr.children.begin(), expr.children.end(),
                       [](const auto &child) { return usesPosition(*child); });
}

// Errs towards true: any kind whose type the parser cannot know ends up true. For example, "[1]"
// is true as a numeric literal, "[count(x)]" is true through returnsNumber, "[@id]" is false as a
// path ending in a step, and "[$n]" is true as a variable.
bool mayBePosition(const Expr &expr)
{
    if (usesPosition(expr)) {
        return true;
    }
    switch (expr.kind) {
    case Expr::Kind::literal:
        return expr.value().isNumeric();
    case Expr::Kind::variable:
    case Expr::Kind::negate:
    case Expr::Kind::ifThenElse:
    case Expr::Kind::forReturn:
    case Expr::Kind::sequence:
    case Expr::Kind::filter:
        return true;
    case Expr::Kind::call:
        return returnsNumber(expr.name);
    case Expr::Kind::binary:
        // Only the arithmetic operators count here; comparisons, and/or, union and "to" fall
        // through to false.
        return expr.op == Op::add || expr.op == Op::subtract || expr.op == Op::multiply ||
               expr.op == Op::divide || expr.op == Op::idivide || expr.op == Op::modulo;
    case Expr::Kind::path:
        // A path whose last step computes a value (".../xs:decimal(.)").
        return !expr.children.empty() && expr.children.back()->kind != Expr::Kind::step;
    default:
        return false;
    }
}

// Sets nameOnly on `expr` and everything below it.
void markNameOnly(Expr &expr)
{
    // The children are marked first, bottom-up, so that each parent can be judged on them.
    // `children` stays true when there are none.
    bool children = true;
    for (const auto &child : expr.children) {
        markNameOnly(*child);
        children = children && child->nameOnly;
    }
    switch (expr.kind) {
    case Expr::Kind::literal:
        expr.nameOnly = true;
        break;
    case Expr::Kind::call:
        switch (expr.function) {
        case Function::name:
        case Function::localName:
        case Function::namespaceUri:
            // With no argument these functions read only the context node's name; with an argument
            // their value depends on that argument instead.
            expr.nameOnly = expr.children.empty();
            break;
        case Function::trueFunction:
        case Function::falseFunction:
        case Function::notFunction:
        case Function::endsWith:
        case Function::startsWith:
        case Function::contains:
        case Function::concat:
        case Function::normalizeSpace:
        case Function::upperCase:
        case Function::lowerCase:
        case Function::substringAfter:
        case Function::substringBefore:
            // These need at least one argument, and every argument must be name-only. A call
            // without arguments, such as true(), is left false.
            expr.nameOnly = children && !expr.children.empty();
            break;
        default:
            break;
        }
        break;
    case Expr::Kind::binary:
        // Union and range are excluded even when both sides are name-only.
        expr.nameOnly = children && expr.op != Op::unionOp && expr.op != Op::to;
        break;
    case Expr::Kind::step:
        // Only a predicate-free self:: step tests nothing but the context element's name, as in
        // "self::ram:TaxTotalAmount".
        expr.nameOnly = expr.axis == Axis::self && expr.children.empty();
        break;
    case Expr::Kind::sequence:
        // A parenthesised single expression inherits its inner expression's flag.
        expr.nameOnly = children && expr.children.size() == 1;
        break;
    default:
        break;
    }
}

namespace {

// Whether the value of `expr`, from a node as context, is nodes only and cannot raise an
// error: a path of steps from the context or the root whose conditions are safe.
bool safeNodes(const Expr &expr)
{
    // Mutually recursive with safeCondition, which the predicates of a step are checked by.
    switch (expr.kind) {
    case Expr::Kind::root:
    case Expr::Kind::contextItem:
        return true;
    case Expr::Kind::step:
        // A step is safe only if no predicate may select a position and every predicate is a safe
        // condition.
        return std::none_of(expr.positional.begin(), expr.positional.end(),
                            [](bool p) { return p; }) &&
               std::all_of(expr.children.begin(), expr.children.end(),
                           [](const auto &predicate) { return safeCondition(*predicate); });
    case Expr::Kind::path:
        return std::all_of(expr.children.begin(), expr.children.end(), [](const auto &part) {
            // Every part must be a step or the root. A path starting from a filter, a call or the
            // context item is rejected.
            return (part->kind == Expr::Kind::step || part->kind == Expr::Kind::root) &&
                   safeNodes(*part);
        });
    case Expr::Kind::binary:
        // Only a union of safe node sequences is still nodes; any other operator could give an
        // atomic value or fail.
        return expr.op == Op::unionOp && safeNodes(*expr.children[0]) &&
               safeNodes(*expr.children[1]);
    case Expr::Kind::sequence:
        return expr.children.size() == 1 && safeNodes(*expr.children[0]);
    default:
        return false;
    }
}

// A string that cannot raise an error: a literal one, or the name of the context node.
bool safeString(const Expr &expr)
{
    // Only a string literal counts; a numeric literal could force a numeric comparison.
    if (expr.kind == Expr::Kind::literal) {
        return expr.value().type == ItemType::string;
    }
    // Only name() and local-name() with no argument are accepted here; namespace-uri() is not.
    return expr.kind == Expr::Kind::call && expr.children.empty() &&
           (expr.function == Function::name || expr.function == Function::localName);
}

} // namespace

bool safeCondition(const Expr &expr)
{
    switch (expr.kind) {
    case Expr::Kind::call:
        switch (expr.function) {
        case Function::trueFunction:
        case Function::falseFunction:
            return true;
        case Function::notFunction:
        case Function::booleanFunction:
        case Function::exists:
        case Function::empty:
            // Each of these takes exactly one argument, and that argument must itself be safe.
            return expr.children.size() == 1 && safeCondition(*expr.children[0]);
        case Function::contains:
        case Function::startsWith:
        case Function::endsWith:
            // Both arguments must be safe strings, for example contains(name(), 'Amount').
            return expr.children.size() == 2 && safeString(*expr.children[0]) &&
                   safeString(*expr.children[1]);
        default:
            return false;
        }
    case Expr::Kind::binary:
        switch (expr.op) {
        case Op::andOp:
        case Op::orOp:
            return safeCondition(*expr.children[0]) && safeCondition(*expr.children[1]);
        case Op::eq:
        case Op::ne:
        case Op::lt:
        case Op::le:
        case Op::gt:
        case Op::ge: {
            // Text compared with text (a node's or a string literal) is compared as strings.
            const Expr &a = *expr.children[0];
            const Expr &b = *expr.children[1];
            // For example, "@a = 'x'" and "@a = b" are safe, while "@a = 1" is not, because a
            // numeric literal is neither nodes nor a safe string.
            return (safeNodes(a) || safeString(a)) && (safeNodes(b) || safeString(b));
        }
        default:
            // Any other binary operator is safe only as a union of safe nodes, whose truth is
            // whether it has nodes.
            return safeNodes(expr);
        }
    case Expr::Kind::sequence:
        return expr.children.size() == 1 && safeCondition(*expr.children[0]);
    default:
        // A path used as a predicate is true when it has nodes, so safe node sequences are safe
        // conditions.
        return safeNodes(expr);
    }
}

namespace {

// Matches by name anywhere below `expr`, including inside predicates and nested calls.
bool refersTo(const Expr &expr, std::string_view name)
{
    if (expr.kind == Expr::Kind::variable && expr.name == name) {
        return true;
    }
    return std::any_of(expr.children.begin(), expr.children.end(),
                       [&](const auto &child) { return refersTo(*child, name); });
}

} // namespace

// Searches the whole parsed expression of `xpath`.
bool usesVariable(const XPath &xpath, std::string_view name)
{
    return refersTo(xpath.expression(), name);
}

} // namespace vellora::rules
