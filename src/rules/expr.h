// SPDX-License-Identifier: MIT
// The parsed form of an XPath expression (internal to the rule engine).
#pragma once

#include "context.h"
#include "xpath.h"
#include "xpathregex.h"

#include <memory_resource>

namespace vellora::rules {

enum class Axis : std::uint8_t
{
    child,
    descendant,
    descendantOrSelf,
    parent,
    ancestor,
    self,
    preceding,
    attribute,
};

enum class Op : std::uint8_t
{
    // general comparisons
    eq,
    ne,
    lt,
    le,
    gt,
    ge,
    // value comparisons
    veq,
    vne,
    vlt,
    vle,
    vgt,
    vge,
    add,
    subtract,
    multiply,
    divide,
    idivide,
    modulo,
    andOp,
    orOp,
    unionOp,
    to,
};

enum class Function : std::uint8_t
{
    trueFunction,
    falseFunction,
    notFunction,
    exists,
    empty,
    count,
    sum,
    booleanFunction,
    stringFunction,
    number,
    normalizeSpace,
    upperCase,
    lowerCase,
    contains,
    startsWith,
    endsWith,
    stringLength,
    concat,
    substring,
    substringAfter,
    substringBefore,
    matches,
    abs,
    round,
    floor,
    ceiling,
    name,
    localName,
    distinctValues,
    position,
    last,
    stringJoin,
    translate,
    xsDecimal,
    xsDate,
    xsBoolean,
    xsString,
    xsInteger,
    xsDouble,
    avg,
    namespaceUri,
};

// The function a name calls.
std::optional<Function> functionNamed(std::string_view name);

// A name the expressions use (an expanded name, a namespace, a variable's or a function's
// name), held once for the process: expressions refer to it without a copy of their own.
std::string_view internName(std::string_view name);
// The same with the name's number, from 1 on, the same for the process.
std::pair<std::string_view, std::uint32_t> internNumberedName(std::string_view name);

// The words of a list written as one literal (" A B C "), for look-ups: views into the
// literal, which the expression holds, in one table of open addressing (a code list of a
// thousand words took a thousand allocations as a set of strings).
class WordSet
{
public:
    explicit WordSet(std::string_view list);
    bool contains(std::string_view word) const;

private:
    std::vector<std::string_view> m_slots; // a power of two of them; an empty view is free
};

struct Expr
{
    enum class Kind : std::uint8_t
    {
        literal,
        variable,
        contextItem,
        root,   // "/" on its own: the document node
        path,   // children[0] the start (or root), then the steps
        step,   // an axis step: axis, name test, children = predicates
        filter, // children[0] the primary, then the predicates
        call,   // name, children = arguments
        binary, // op, children[0] op children[1]
        negate,
        ifThenElse,
        quantified, // some/every: variables, children = the ranges, then the test
        forReturn,  // for: variables, children = the ranges, then the result
        cast,       // children[0] cast as `name`
        sequence,   // children, in order ("()" is empty)
    };

    // A node takes 248 bytes (it took 384, and strings of its own for the names): a short
    // run builds some ten thousand of them, and the pages they fill were most of its page
    // faults. What only a literal or a name test needs is kept apart or in one view.
    Kind kind;
    Op op = Op::eq;
    Axis axis = Axis::child;
    Function function = Function::trueFunction; // call
    bool every = false;
    // step: the name test. Empty namespace with anyNamespace false: no namespace.
    bool anyName = false;      // "*" or "prefix:*"
    bool anyNamespace = false; // "*"
    bool anyNode = false;      // node()
    // The value depends on nothing but the context element's name as written (its prefix,
    // namespace and local name): "ends-with(name(), 'Amount')", "self::ram:TaxTotalAmount".
    bool nameOnly = false;
    // The number of the interned expanded name (or of the namespace, for "prefix:*"), by
    // which an Evaluator looks a name up in its tree once for all the steps that test it.
    std::uint32_t nameKey = 0;
    // step: a number of its own among all steps ever parsed, by which an Evaluator keeps
    // what the name test means in its tree
    std::uint32_t stepIndex = 0;
    // path: the number of its whole text where it names a variable (and no position), under
    // which an Evaluator may keep its value from a node while the variables stay bound; else 0
    std::uint32_t boundKey = 0;
    // An operand of a general comparison whose value depends on the context node alone (no
    // variable, no position): the number of its text, under which an Evaluator may keep its
    // atomized value per node while it filters a long sequence; else 0.
    std::uint32_t valueKey = 0;

    // step: the name test's names, views of interned names (internName), never freed. A
    // test of one name: the namespace and the local name as Tree::nameId takes them.
    std::string_view expandedName() const { return anyName ? std::string_view() : m_name; }
    std::string_view namespaceUri() const
    {
        return anyName ? m_name : m_name.substr(0, m_namespaceLength);
    }
    std::string_view localName() const
    {
        return anyName || m_name.empty() ? std::string_view()
                                         : m_name.substr(m_namespaceLength + 1);
    }
    // A test of one name: `expanded` is namespace, line feed, local name, interned.
    void setName(std::string_view expanded, std::size_t namespaceLength)
    {
        m_name = expanded;
        m_namespaceLength = static_cast<std::uint32_t>(namespaceLength);
    }
    // A test of "prefix:*": the interned namespace.
    void setNamespace(std::string_view uri) { m_name = uri; }

    // call, cast: the function or type name; variable: its name
    std::string_view name;
    std::vector<std::string> variables;
    // literal: the value, kept in the expression's arena
    const Item &value() const { return *m_value; }
    void setValue(Item value);
    std::pmr::vector<ExprPtr> children;
    // step, filter: whether a predicate may be a position (a number), not only a condition
    std::pmr::vector<std::uint8_t> positional;
    // step, filter: per predicate, the number of its text (as prefixKeys) when its truth
    // depends on the node it is asked of alone (no variable, no position); else 0
    std::pmr::vector<std::uint32_t> predicateKeys;
    // path: per child, the number of the text of the path up to it (the same text, the same
    // number, in every expression read), under which an Evaluator may keep its value; 0
    // where the value depends on variables
    std::pmr::vector<std::uint32_t> prefixKeys;
    // matches(): the compiled pattern, when the pattern is a literal
    std::unique_ptr<const XPathRegex> regex;
    // contains(' A B ', concat(' ', x, ' ')): the words of the literal list
    std::unique_ptr<const WordSet> words;

    // `arena`: where the node's vectors grow and its literal is kept, the XPath's.
    Expr(Kind k, std::pmr::memory_resource *arena);
    ~Expr();
    Expr(const Expr &) = delete;
    Expr &operator=(const Expr &) = delete;

private:
    std::string_view m_name; // the expanded name, or the namespace of "prefix:*"
    std::uint32_t m_namespaceLength = 0;
    Item *m_value = nullptr;
};

inline bool Evaluator::nameMatches(const Expr &step, std::uint32_t element)
{
    const ResolvedTest &test = step.stepIndex < m_tests.size() && m_tests[step.stepIndex].kind !=
                                                                      ResolvedTest::Kind::unresolved
                                   ? m_tests[step.stepIndex]
                                   : resolveTest(step);
    switch (test.kind) {
    case ResolvedTest::Kind::everyNode:
        return true;
    case ResolvedTest::Kind::everyElement:
        return element != Tree::document;
    case ResolvedTest::Kind::inNamespace:
        return m_tree[element].ns == test.id; // the document node's is noId
    case ResolvedTest::Kind::named:
        return m_tree[element].name == test.id;
    default:
        return false;
    }
}

inline std::ptrdiff_t Evaluator::countPath(const Expr &path, const Context &context,
                                           std::size_t limit)
{
    if (path.kind == Expr::Kind::step && path.axis == Axis::child && !path.anyNode &&
        path.children.empty() && context.item && context.item->isNode() &&
        !context.item->attribute) {
        const std::uint32_t from = context.item->element;
        const std::uint32_t end = m_tree[from].end;
        if (end - from <= 64) {
            std::size_t count = 0;
            for (std::uint32_t child = from + 1; child < end && count < limit;
                 child = m_tree[child].end) {
                count += nameMatches(path, child) ? 1 : 0;
            }
            return static_cast<std::ptrdiff_t>(count);
        }
    }
    return countPathAtLength(path, context, limit);
}

} // namespace vellora::rules
