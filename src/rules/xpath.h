// SPDX-License-Identifier: MIT
// The XPath 2.0 the EN 16931 rules are written in: the grammar they use (paths with
// predicates and the child, descendant, parent, ancestor, self, preceding and attribute
// axes; unions; general and value comparisons; arithmetic; and/or; if, for, some and
// every; cast as) and the functions they call, with XPath 2.0's typing where it changes a
// result: a node's text compared with a number is read as a double, xs:decimal arithmetic
// is exact, round() takes halves towards positive infinity, and a cast that fails (a
// decimal that does not parse) is an error, not a false.
#pragma once

#include "inlinevector.h"
#include "model/number.h"
#include "tree.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vellora::rules {

// The engine's arithmetic is the model's exact decimal.
using model::Number;

// A dynamic error of the evaluation (a failed cast, a sequence where one value is needed,
// a division by zero). The rule whose test raised it could not be evaluated.
struct EvaluationError
{
    std::string code;    // "FORG0001"
    std::string message; // what failed, for the report
};

enum class ItemType : std::uint8_t
{
    node,
    untyped, // a node's text, before a comparison or an operation types it
    string,
    boolean,
    integer,
    decimal,
    dbl,
    date,
};

// The text of a string or untyped item: up to 30 bytes held in the item itself; a view of
// text that outlives every copy of the item (the document's, the rule file's); or a copy
// shared by the items made from it. Trivially copied: Item counts the shared copies.
class ItemText
{
public:
    static constexpr std::size_t inPlace = 30;

    // A computed text's one copy, with the number of items that refer to it. Counted
    // atomically: an expression's literal is read by both threads of a check.
    struct Shared
    {
        std::atomic<std::uint32_t> references;
        std::uint32_t size;
        char *data() { return reinterpret_cast<char *>(this + 1); }
    };

    ItemText() noexcept = default;
    static ItemText copyOf(std::string_view text);
    static ItemText viewOf(std::string_view text);

    std::string_view view() const
    {
        if (kind() == Kind::inPlace) {
            return {m_bytes, static_cast<std::size_t>(static_cast<unsigned char>(m_bytes[30]))};
        }
        const char *data;
        std::uint32_t size;
        std::memcpy(&data, m_bytes, sizeof data);
        std::memcpy(&size, m_bytes + 16, sizeof size);
        return {data, size};
    }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    std::size_t find(std::string_view part, std::size_t from = 0) const
    {
        return view().find(part, from);
    }
    friend bool operator==(const ItemText &a, std::string_view b) { return a.view() == b; }

    // The shared copy, or nullptr.
    Shared *shared() const
    {
        if (kind() != Kind::shared) {
            return nullptr;
        }
        Shared *owner;
        std::memcpy(&owner, m_bytes + 8, sizeof owner);
        return owner;
    }

private:
    enum class Kind : char
    {
        inPlace,
        view,
        shared,
    };
    Kind kind() const { return static_cast<Kind>(m_bytes[31]); }
    void setReference(const char *data, std::uint32_t size, Shared *owner, Kind kind)
    {
        std::memcpy(m_bytes, &data, sizeof data);
        std::memcpy(m_bytes + 8, &owner, sizeof owner);
        std::memcpy(m_bytes + 16, &size, sizeof size);
        m_bytes[31] = static_cast<char>(kind);
    }

    // In place: the bytes, their number at [30]. Else the data pointer at [0], the shared
    // copy at [8] and the size at [16]. The kind at [31].
    alignas(8) char m_bytes[32] = {};
};

// A value in a sequence: a node, or an atomic value of one of the types above. 48 bytes:
// what only one kind of value needs shares its place with the others'.
struct Item
{
    ItemType type = ItemType::string;
    bool truth = false;                 // boolean
    std::uint32_t element = 0;          // node: the element (or the attribute's owner)
    std::uint32_t attributeOrdinal = 0; // node: 1-based place among the attributes
    union {
        const xmlAttr *attribute; // node: the attribute, or nullptr
        double real;              // dbl
        std::int64_t minutes;     // date: minutes since 1970-01-01T00:00Z
        Number number;            // integer, decimal
        ItemText text;            // untyped, string
    };

    Item() noexcept : text() {}
    Item(const Item &other) noexcept { copyFrom(other); }
    Item(Item &&other) noexcept
    {
        copyFrom(other, false);
        other.type = ItemType::boolean; // nothing of its own to let go
    }
    Item &operator=(const Item &other) noexcept
    {
        if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    Item &operator=(Item &&other) noexcept
    {
        if (this != &other) {
            release();
            copyFrom(other, false);
            other.type = ItemType::boolean;
        }
        return *this;
    }
    ~Item() { release(); }

    bool isNode() const { return type == ItemType::node; }
    bool isText() const { return type == ItemType::string || type == ItemType::untyped; }
    bool isNumeric() const
    {
        return type == ItemType::integer || type == ItemType::decimal || type == ItemType::dbl;
    }
    // Document order of nodes: the element, then its attributes.
    std::uint64_t order() const { return (std::uint64_t{element} << 32) | attributeOrdinal; }

    static Item ofNode(std::uint32_t element);
    // A copy of `text`.
    static Item ofString(std::string_view text, ItemType type = ItemType::string);
    // `text` itself, which must outlive the item and its copies (the document's text, a
    // name from libxml2's dictionary, a literal of a rule).
    static Item ofView(std::string_view text, ItemType type = ItemType::string);
    static Item ofBoolean(bool value);
    static Item ofNumber(Number value, ItemType type = ItemType::decimal);
    static Item ofDouble(double value);

private:
    void copyFrom(const Item &other, bool count = true) noexcept
    {
        type = other.type;
        truth = other.truth;
        element = other.element;
        attributeOrdinal = other.attributeOrdinal;
        switch (type) {
        case ItemType::node:
            attribute = other.attribute;
            break;
        case ItemType::untyped:
        case ItemType::string:
            text = other.text;
            if (ItemText::Shared *shared = count ? text.shared() : nullptr) {
                shared->references.fetch_add(1, std::memory_order_relaxed);
            }
            break;
        case ItemType::integer:
        case ItemType::decimal:
            ::new (static_cast<void *>(&number)) Number(other.number);
            break;
        case ItemType::dbl:
            real = other.real;
            break;
        case ItemType::date:
            minutes = other.minutes;
            break;
        case ItemType::boolean:
            break;
        }
    }
    void release() noexcept
    {
        if (isText()) {
            if (ItemText::Shared *shared = text.shared()) {
                releaseShared(shared);
            }
        }
    }
    static void releaseShared(ItemText::Shared *shared) noexcept;
};

using Sequence = InlineVector<Item>;

struct Expr;

// An expression's nodes live in its XPath's arena: a node is only taken apart, its memory
// given back with the arena's, at once.
struct ExprDestroy
{
    void operator()(Expr *expr) const noexcept;
};
using ExprPtr = std::unique_ptr<Expr, ExprDestroy>;

// Namespace prefixes the expressions use, to their URIs.
using Namespaces = std::map<std::string, std::string, std::less<>>;

// A parsed expression, evaluated as often as needed.
class XPath
{
public:
    // The expression, or why the text is not one: outside the grammar above, an unknown
    // prefix, function or type, or nesting deeper than any rule needs.
    static std::variant<XPath, std::string> parse(std::string_view text,
                                                  const Namespaces &namespaces);

    XPath(XPath &&) noexcept;
    XPath &operator=(XPath &&) noexcept;
    ~XPath();

    const Expr &expression() const { return *m_expression; }

private:
    XPath(std::unique_ptr<std::pmr::monotonic_buffer_resource> arena, ExprPtr expression);
    // The nodes' memory (one block or a few for the whole expression, where a node apiece
    // made most of a short run's allocations); declared first, so given back last.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> m_arena;
    ExprPtr m_expression;
};

// An XSLT match pattern: a union of paths of child steps joined by "/" or "//", each
// optionally starting at the root. Refers to the XPath it was made from, which must live.
struct MatchPattern
{
    explicit MatchPattern(const XPath &xpath);

    std::vector<std::vector<const Expr *>> paths; // each alternative's steps
    bool supported = true; // false: the text uses steps a pattern may not have
    // The local names the last steps test; anyName when one of them takes any name.
    std::vector<std::string> localNames;
    bool anyName = false;
    // Per alternative: no condition of it can raise an error, so an element whose names
    // (its own, its parent's, ...) do not fit the steps is turned away before any condition
    // is asked, with the same answer.
    std::vector<bool> namesFirst;
};

// What an evaluation needs besides the expression: the tree and, per tree, the answers to
// "every element of this name" that absolute paths ask.
class Evaluator
{
public:
    explicit Evaluator(const Tree &tree) : m_tree(tree) {}

    using Variables = std::vector<std::pair<std::string, Sequence>>;

    // The value of `xpath` with the node `element` as context item and `variables` in
    // scope. Throws EvaluationError.
    Sequence evaluate(const XPath &xpath, std::uint32_t element, const Variables &variables = {});
    // The effective boolean value of the result.
    bool test(const XPath &xpath, std::uint32_t element, const Variables &variables = {});

    // Whether `element` matches `pattern`. A dynamic error in a predicate counts as no
    // match, as XSLT processors recover from it; `error`, when given, learns the first.
    bool matches(const MatchPattern &pattern, std::uint32_t element,
                 std::optional<EvaluationError> *error = nullptr);
    // What the element's name as written (prefix, namespace and local name) alone says about
    // whether it matches `pattern`, the same for every element of that name: never, always,
    // or only matches() can tell (also where a condition on the name raises an error).
    enum class ByName : std::uint8_t
    {
        never,
        always,
        check,
    };
    ByName decideByName(const MatchPattern &pattern, std::uint32_t element);

    const Tree &tree() const { return m_tree; }

    struct Context;
    Sequence eval(const Expr &expr, const Context &context);

    // Whether `element` passes the name test of `step`.
    bool nameMatches(const Expr &step, std::uint32_t element);
    // Every element that passes the name test of `step`, in document order.
    const std::vector<std::uint32_t> &elementsNamed(const Expr &step);
    // Every attribute in the tree, in document order.
    const Sequence &attributes();
    // The truth of the condition numbered `key` on `element` where it is known for this
    // document: -1 while not known; the caller sets 0 or 1.
    // The truth of the condition numbered `key` on `element` where it is known for this
    // document: -1 while not known, else 0 or 1 as set by setCondition.
    std::int8_t knownCondition(std::uint32_t key, std::uint32_t element) const
    {
        if (key >= m_conditionTables.size() || m_conditionTables[key].empty()) {
            return -1;
        }
        const unsigned bits = (m_conditionTables[key][element / 4] >> (element % 4 * 2)) & 3u;
        return static_cast<std::int8_t>(bits) - 1;
    }
    void setCondition(std::uint32_t key, std::uint32_t element, bool holds)
    {
        if (key >= m_conditionTables.size()) {
            m_conditionTables.resize(key + 1);
        }
        std::vector<std::uint8_t> &table = m_conditionTables[key];
        if (table.empty()) {
            table.assign(m_tree.size() / 4 + 1, 0);
        }
        table[element / 4] |= static_cast<std::uint8_t>((holds ? 2u : 1u) << (element % 4 * 2));
    }
    // The atomized value of `operand` (an operand of a general comparison) in `context`;
    // kept per node while a long sequence is filtered when it depends on the node alone.
    // `storage` holds it when it is not kept.
    const Sequence &operandValue(const Expr &operand, const Context &context, Sequence &storage);
    // While filtering a sequence of 64 items or more, and while matching rules' contexts,
    // operands' values are kept per node.
    struct LongScan
    {
        explicit LongScan(Evaluator &evaluator) : m_evaluator(evaluator)
        {
            ++evaluator.m_longScans;
        }
        ~LongScan() { --m_evaluator.m_longScans; }
        LongScan(const LongScan &) = delete;
        LongScan &operator=(const LongScan &) = delete;

    private:
        Evaluator &m_evaluator;
    };
    // The places in attributes() of those that may pass the name test of `step`: every
    // attribute of its local name (every attribute for a test of any name), in order.
    const std::vector<std::uint32_t> &attributesNamed(const Expr &step);

private:
    friend struct EvaluatorAccess;
    // Whether the first `count` steps match `element`, right to left; with `conditions`
    // false, by the name tests alone, every condition taken as true.
    bool matchSteps(const std::vector<const Expr *> &steps, std::size_t count,
                    std::uint32_t element, bool conditions = true);
    // The start node under which the value of `path` is kept for this document (0 for an
    // absolute path), or nullopt when it is not kept.
    std::optional<std::uint32_t> keptFrom(const Expr &path, const Context &context) const;
    // The value of `expr` where it is kept, when it is a path whose value is kept (working
    // it out first when it is not yet): no copy. nullptr for any other expression.
    const Sequence *kept(const Expr &expr, const Context &context);
    // The effective boolean value of `expr`, from the kept value where there is one.
    bool truth(const Expr &expr, const Context &context);
    // The value of a function call.
    Sequence callFunction(const Expr &expr, const Context &context);
    // The value of a path.
    [[gnu::noinline]] Sequence evalPath(const Expr &expr, const Context &context);
    // A relative path of child steps without conditions (the last step may be an attribute
    // step, or have conditions), from an element whose values are not kept: its nodes, in
    // document order, found by walking down from the element without a sequence per step;
    // at most `limit` of them where the path has no conditions. false, with nothing done,
    // for any other path or context.
    bool walkPath(const Expr &path, const Context &context, Sequence &out,
                  std::size_t limit = SIZE_MAX);
    void walkSteps(const Expr &path, std::size_t step, std::uint32_t from, const Context &context,
                   Sequence &out, std::size_t limit);
    // How many nodes walkPath finds, up to `limit`; -1 for a path it does not take. One child
    // step without conditions is counted where it stands, without a sequence.
    std::ptrdiff_t countPath(const Expr &path, const Context &context, std::size_t limit);
    [[gnu::noinline]] std::ptrdiff_t countPathAtLength(const Expr &path, const Context &context,
                                                       std::size_t limit);
    // The variables of a "some", "every" or "for" from `level` on, each bound in turn to the
    // items of its range in `values`; a "for" adds its results, a quantifier's `answer` is
    // set once decided (then true is returned).
    bool bind(const Expr &expr, const Context &context, std::size_t level,
              std::vector<Sequence> &values, Sequence &results, bool &answer);
    // A condition of a pattern's step on `element`, "and" by "and", each part that depends
    // on the name only worked out once per name.
    // `key`: the predicate's number (Expr::predicateKeys) under which its truth on the
    // element is kept, or 0.
    bool condition(const Expr &predicate, std::uint32_t element, std::uint32_t key = 0);

    const Tree &m_tree;
    std::map<const Expr *, std::vector<std::uint32_t>> m_named;
    std::vector<std::vector<std::uint32_t>> m_byName; // by name id, each in document order
    Sequence m_attributes;                            // every attribute of the tree, once asked for
    // The places in m_attributes by local name; every place under "" (for any name).
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> m_attributesByName;
    // Per name-only condition of a pattern: its truth per qname id (-1: not yet known).
    std::unordered_map<const Expr *, std::vector<std::int8_t>> m_byQName;
    bool m_attributesListed = false;
    // The values of paths (and their prefixes) in this document, by the number of their
    // text and, for a relative path, its start node.
    // What is kept per document lives in one arena, given back whole with the evaluator:
    // taking tens of thousands of entries apart one by one cost a long invoice's check a
    // fortieth of its time.
    std::pmr::monotonic_buffer_resource m_arena;
    std::pmr::unordered_map<std::uint64_t, Sequence> m_memo{&m_arena};
    // Conditions of predicates on the elements of long sequences, by the number of their
    // text and the element: several rules filter the invoice's lines alike.
    // A table per condition asked, of two bits per element (0: not known, 1: false, 2: true):
    // a few dozen conditions are asked of thousands of elements each, and a look-up in one
    // hash table of them all met the cache cold.
    std::vector<std::vector<std::uint8_t>> m_conditionTables;
    // Atomized values of comparisons' operands, by the number of their text and the node.
    std::pmr::unordered_map<std::uint64_t, Sequence> m_values{&m_arena};
    int m_longScans = 0; // LongScan's in progress
    // Per element, the mark of the last set it was put in (see nextMark).
    std::vector<std::uint32_t> m_marks;
    std::uint32_t m_mark = 0;
    // A mark no element holds yet.
    std::uint32_t nextMark()
    {
        if (m_marks.empty() || m_mark == UINT32_MAX) {
            m_marks.assign(m_tree.size(), 0);
            m_mark = 0;
        }
        return ++m_mark;
    }
    // Long values of paths that name variables, by the number of their text and their start
    // element, while the variables stay as they are: a rule that filters the lines by a
    // variable twice alike (BR-S-08's two sums) filters them once. Any change of a binding
    // starts a new generation and forgets them.
    std::uint64_t m_generation = 0;
    std::uint64_t m_boundGeneration = 0;
    std::unordered_map<std::uint64_t, Sequence> m_bound;
    // Looks up, or (with `value`) keeps, a path's value for this generation.
    const Sequence *boundValue(std::uint64_t key, const Sequence *value = nullptr);
    // Per step index: what the name test asks of a node of this tree.
    struct ResolvedTest
    {
        enum class Kind : std::uint8_t
        {
            unresolved,
            never,        // a name or namespace no element of the tree has
            everyNode,    // node()
            everyElement, // *
            inNamespace,  // prefix:*, `id` the namespace's
            named,        // `id` the expanded name's
        };
        Kind kind = Kind::unresolved;
        std::uint32_t id = Tree::noId;
    };
    std::vector<ResolvedTest> m_tests;
    // Per interned name's number (Expr::nameKey): its id in this tree, Tree::noId for none.
    static constexpr std::uint32_t unresolvedName = Tree::noId - 1;
    std::vector<std::uint32_t> m_treeNames;
    // Per path, by its first step's index: whether walkPath takes it (see pathShape).
    std::vector<std::uint8_t> m_pathShapes;
    // The variables in scope of the expression evaluate() or test() evaluates (neither is
    // called from within an evaluation), kept to be filled anew without an allocation.
    std::vector<std::pair<const std::string *, const Sequence *>> m_scope;
    // The name test of `step` in this tree, worked out on its first use.
    const ResolvedTest &resolveTest(const Expr &step);
};

// Whether `xpath` refers to the variable $name anywhere.
bool usesVariable(const XPath &xpath, std::string_view name);

// The effective boolean value of a sequence. Throws EvaluationError.
bool effectiveBoolean(const Sequence &sequence);

} // namespace vellora::rules
