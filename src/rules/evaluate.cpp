// SPDX-License-Identifier: MIT
// Evaluates Expr trees over a Tree with XPath 2.0's typing rules.
#include "axes.h"
#include "context.h"
#include "values.h"

#include <algorithm>

namespace vellora::rules {

namespace {

using Context = Evaluator::Context;
using Access = EvaluatorAccess;

// Declared ahead of its definition because walkSteps and evalPath call it. It filters `items`
// through the predicates of `owner` from index `from` onward, with `outer` supplying the
// variables.
Sequence applyPredicates(Evaluator &evaluator, const Expr &owner, std::size_t from, Sequence items,
                         const Context &outer);

} // namespace

// Chooses the anchor under which a path's prefix values go in m_memo, or nullopt when the path is
// not memoized. An absolute path (first child is the root) gets anchor 0, so its value is shared
// by every context. A relative path is anchored to the context element only when that element's
// subtree spans more than 256 nodes. Example: an element at index 10 whose end is 300 spans 290,
// so the anchor is 10. A non-path, or a path without prefixKeys, is never memoized.
std::optional<std::uint32_t> Evaluator::keptFrom(const Expr &path, const Context &context) const
{
    if (path.kind != Expr::Kind::path || path.prefixKeys.empty()) {
        return std::nullopt;
    }
    if (path.children.front()->kind == Expr::Kind::root) {
        return 0;
    }
    // A relative path's values are kept only from an element with a large subtree (the
    // invoice's root, where most of the rules that look far start): from any other, a path
    // is rarely asked twice.
    if (context.item && context.item->isNode() && !context.item->attribute &&
        m_tree[context.item->element].end - context.item->element > 256) {
        return context.item->element;
    }
    return std::nullopt;
}

// Returns the memoized value of the whole path, or nullptr when it is not memoized. Parentheses
// around one expression are unwrapped first. A last prefix key of 0 means the full path has no
// key. The key packs the prefix key into the high 32 bits and the anchor into the low 32. Example:
// key 7 and anchor 10 give 7 << 32 | 10.
const Sequence *Evaluator::kept(const Expr &expr, const Context &context)
{
    const Expr *path = &expr;
    while (path->kind == Expr::Kind::sequence && path->children.size() == 1) {
        path = path->children.front().get();
    }
    const std::optional<std::uint32_t> from = keptFrom(*path, context);
    if (!from || path->prefixKeys.back() == 0) {
        return nullptr;
    }
    const std::uint64_t key = (std::uint64_t{path->prefixKeys.back()} << 32) | *from;
    auto found = m_memo.find(key);
    if (found == m_memo.end()) {
        (void)eval(*path, context); // keeps the value on the way
        found = m_memo.find(key);
    }
    // The entry can still be absent here, for instance when evalPath answered from the
    // bound-variable cache before reaching the memo. In that case the caller evaluates the
    // expression itself.
    return found != m_memo.end() ? &found->second : nullptr;
}

bool Evaluator::truth(const Expr &expr, const Context &context)
{
    // (Only paths are kept, not single steps.)
    if (const Sequence *value = expr.kind != Expr::Kind::step ? kept(expr, context) : nullptr) {
        return effectiveBoolean(*value);
    }
    // A path's nodes are true from the first one on.
    if (const std::ptrdiff_t count = countPath(expr, context, 1); count >= 0) {
        return count > 0;
    }
    // Fallback for everything else: the full value's effective boolean value.
    return effectiveBoolean(eval(expr, context));
}

// Collects at most `limit` nodes through walkPath and returns how many there were. Returns -1 when
// walkPath declines the expression, so the caller must evaluate it normally.
std::ptrdiff_t Evaluator::countPathAtLength(const Expr &path, const Context &context,
                                            std::size_t limit)
{
    Sequence nodes;
    return walkPath(path, context, nodes, limit) ? static_cast<std::ptrdiff_t>(nodes.size()) : -1;
}

namespace {

// The shape of a path, cached in m_pathShapes by its first step's stepIndex. Resizing fills new
// slots with unknownShape, meaning "not classified yet", so it must stay the first enumerator.
enum PathShape : std::uint8_t
{
    unknownShape,
    otherShape,
    plainSteps,         // child steps, the last may be an attribute step; no conditions
    conditionsAtTheEnd, // the same with conditions on the last step
};

// Classifies a path for walkSteps. Every step must be a named child step (anyNode false), and only
// the last may be an attribute step or carry predicates. Examples: a/b/@c is plainSteps, a/b[x] is
// conditionsAtTheEnd, and a[x]/b or a//b is otherShape.
PathShape pathShape(const Expr &path)
{
    bool conditions = false;
    for (std::size_t i = 0; i < path.children.size(); ++i) {
        const Expr &step = *path.children[i];
        const bool last = i + 1 == path.children.size();
        if (step.kind != Expr::Kind::step || step.anyNode ||
            !(step.axis == Axis::child || (last && step.axis == Axis::attribute))) {
            return otherShape;
        }
        if (!step.children.empty()) {
            if (!last) {
                return otherShape; // conditions between steps are asked step by step
            }
            conditions = true;
        }
    }
    return conditions ? conditionsAtTheEnd : plainSteps;
}

} // namespace

// Gathers a path's nodes by walking the tree directly, without building a Sequence per step. It
// returns false, with `out` untouched, whenever the expression is not a shape it handles; the
// caller then evaluates it the general way.
bool Evaluator::walkPath(const Expr &expr, const Context &context, Sequence &out, std::size_t limit)
{
    const Expr *path = &expr;
    while (path->kind == Expr::Kind::sequence && path->children.size() == 1) {
        path = path->children.front().get();
    }
    if (path->kind == Expr::Kind::step) {
        // One child or attribute step without conditions.
        if (!(path->axis == Axis::child || path->axis == Axis::attribute) || path->anyNode ||
            !path->children.empty() || !context.item || !context.item->isNode() ||
            context.item->attribute) {
            return false;
        }
        const std::uint32_t from = context.item->element;
        // For a subtree spanning at most 64 nodes, children are scanned directly. Nodes are
        // indexed in document order and `end` is one past a node's subtree, so jumping to a
        // child's end lands on its next sibling. Example: parent 5 with end 12 and child 6 with
        // end 9 means the next child is 9. The scan stops as soon as `limit` nodes are found.
        if (path->axis == Axis::child && m_tree[from].end - from <= 64) {
            for (std::uint32_t child = from + 1; child < m_tree[from].end && out.size() < limit;
                 child = m_tree[child].end) {
                if (nameMatches(*path, child)) {
                    out.push_back(Item::ofNode(child));
                }
            }
            return true;
        }
        // Larger subtrees go through axisNodes; the result is then cut to `limit`.
        axisNodes(*this, *path, *context.item, out);
        if (out.size() > limit) {
            out.erase(out.begin() + limit, out.end());
        }
        return true;
    }
    // A multi-step path needs a step as its first child and an element as the context item.
    if (path->kind != Expr::Kind::path || path->children.size() < 2 ||
        path->children.front()->kind != Expr::Kind::step || !context.item ||
        !context.item->isNode() || context.item->attribute) {
        return false;
    }
    const std::uint32_t index = path->children.front()->stepIndex;
    if (index >= m_pathShapes.size()) {
        m_pathShapes.resize(index + 1, unknownShape);
    }
    std::uint8_t &shape = m_pathShapes[index];
    if (shape == unknownShape) {
        shape = pathShape(*path);
    }
    // Three cases are declined. A conditionsAtTheEnd path is declined when a limit is set, because
    // walkSteps applies predicates to each parent's whole candidate set and does not stop at the
    // limit. A memoized path is declined so that evalPath can store its prefixes. And an
    // otherShape path is never walked.
    if (shape == otherShape || (shape == conditionsAtTheEnd && limit != SIZE_MAX) ||
        keptFrom(*path, context)) {
        return false;
    }
    walkSteps(*path, 0, context.item->element, context, out, limit);
    return true;
}

// Recursively matches step `at` among the children of `from`, in document order, so `out` ends up
// in document order. The intermediate steps recurse into every child whose name matches and return
// once `limit` nodes have been found.
void Evaluator::walkSteps(const Expr &path, std::size_t at, std::uint32_t from,
                          const Context &context, Sequence &out, std::size_t limit)
{
    const Expr &step = *path.children[at];
    if (at + 1 < path.children.size()) {
        for (std::uint32_t child = from + 1; child < m_tree[from].end; child = m_tree[child].end) {
            if (nameMatches(step, child)) {
                walkSteps(path, at + 1, child, context, out, limit);
                if (out.size() >= limit) {
                    return;
                }
            }
        }
        return;
    }
    if (step.children.empty()) {
        // Only what this call appended is trimmed: max(before, limit) never removes earlier
        // output. Example: out empty, limit 1, and axisNodes adds 4 nodes, so 3 are erased.
        const std::size_t before = out.size();
        axisNodes(*this, step, Item::ofNode(from), out);
        if (out.size() > limit) {
            out.erase(out.begin() + std::max(before, limit), out.end());
        }
        return;
    }
    // Conditions are asked of each element's candidates together, as a step asks them.
    Sequence candidates;
    axisNodes(*this, step, Item::ofNode(from), candidates);
    if (candidates.empty()) {
        return;
    }
    Sequence kept = applyPredicates(*this, step, 0, std::move(candidates), context);
    for (Item &item : kept) {
        out.push_back(std::move(item));
    }
}

// Returns the atomized value of a comparison operand. While m_longScans is nonzero
// (applyPredicates sets up a LongScan over 64 or more items), an operand with a valueKey,
// evaluated from an element, is cached in m_values under (valueKey, element). Otherwise the value
// goes into the caller's `storage`. The returned reference points into one of the two, so the
// caller must not reuse `storage` while it holds the reference.
const Sequence &Evaluator::operandValue(const Expr &operand, const Context &context,
                                        Sequence &storage)
{
    if (operand.valueKey == 0 || m_longScans == 0 || !context.item || !context.item->isNode() ||
        context.item->attribute) {
        storage = Access::atomizeAll(m_tree, eval(operand, context));
        return storage;
    }
    const std::uint64_t key = (std::uint64_t{operand.valueKey} << 32) | context.item->element;
    if (const auto found = m_values.find(key); found != m_values.end()) {
        return found->second;
    }
    Sequence value = Access::atomizeAll(m_tree, eval(operand, context));
    return m_values.emplace(key, std::move(value)).first->second;
}

namespace {

// The in-scope variables of a context, pointing at the values `bound` holds.
void inScope(const Evaluator::Variables &bound,
             std::vector<std::pair<const std::string *, const Sequence *>> &variables)
{
    // Clearing first keeps variables from an earlier evaluate() or test() out of scope. The
    // pointers refer into `bound`, which must outlive the evaluation.
    variables.clear();
    for (const auto &[name, value] : bound) {
        variables.emplace_back(&name, &value);
    }
}

} // namespace

// A cache of path values that depend on bound variables. It is valid for one generation only and
// is emptied lazily on the first access after m_generation changes. With `value`, this stores it
// (an existing entry is kept) and returns the stored copy. Without `value`, it looks the key up
// and returns nullptr on a miss.
const Sequence *Evaluator::boundValue(std::uint64_t key, const Sequence *value)
{
    if (m_boundGeneration != m_generation) {
        m_bound.clear();
        m_boundGeneration = m_generation;
    }
    if (value) {
        return &m_bound.try_emplace(key, *value).first->second;
    }
    const auto found = m_bound.find(key);
    return found != m_bound.end() ? &found->second : nullptr;
}

Sequence Evaluator::evaluate(const XPath &xpath, std::uint32_t element, const Variables &bound)
{
    // A new generation invalidates every value cached by boundValue under earlier variable
    // bindings.
    ++m_generation; // new bindings
    const Item item = Item::ofNode(element);
    inScope(bound, m_scope);
    // The context points at the member m_scope, so bind() can push and pop variables on the same
    // vector for the whole evaluation.
    Context context{&item, 1, 1, &m_scope};
    return eval(xpath.expression(), context);
}

bool Evaluator::test(const XPath &xpath, std::uint32_t element, const Variables &bound)
{
    // Same as evaluate(), but answers only the effective boolean value, which allows truth()'s
    // shortcuts.
    ++m_generation; // new bindings
    const Item item = Item::ofNode(element);
    inScope(bound, m_scope);
    Context context{&item, 1, 1, &m_scope};
    return truth(xpath.expression(), context);
}

namespace {

// Applies predicates children[from..] of `owner` to `items`.
Sequence applyPredicates(Evaluator &evaluator, const Expr &owner, std::size_t from, Sequence items,
                         const Context &outer)
{
    // Applied one predicate after the other: each predicate sees only the items the previous ones
    // kept, with positions renumbered from 1.
    for (std::size_t p = from; p < owner.children.size(); ++p) {
        const Expr &predicate = *owner.children[p];
        Sequence kept;
        const std::size_t size = items.size();
        // Over a long sequence of elements (the lines, say), the truth of a condition that
        // depends on its element alone is kept for the next rule that asks it.
        const std::uint32_t key =
            size >= 64 && p < owner.predicateKeys.size() ? owner.predicateKeys[p] : 0;
        // The LongScan lives for this predicate's pass over a long sequence, enabling
        // operandValue's per-element cache meanwhile.
        std::optional<Evaluator::LongScan> scan;
        if (size >= 64) {
            scan.emplace(evaluator);
        }
        for (std::size_t i = 0; i < size; ++i) {
            const bool keptTruth = key != 0 && items[i].isNode() && !items[i].attribute;
            if (keptTruth) {
                // knownCondition gives -1 when no truth is recorded for (key, element), otherwise
                // 0 or 1 as recorded earlier by setCondition.
                if (const std::int8_t known = evaluator.knownCondition(key, items[i].element);
                    known >= 0) {
                    if (known == 1) {
                        kept.push_back(std::move(items[i]));
                    }
                    continue;
                }
            }
            Context context{&items[i], i + 1, size, outer.variables};
            const Sequence value = evaluator.eval(predicate, context);
            bool keep;
            // A single numeric value from a positional predicate is a position test. Example: over
            // 5 items, [2] keeps only the item at i = 1; a double 2.0 matches the same way.
            if (owner.positional[p] && value.size() == 1 && value.front().isNumeric()) {
                const Item &number = value.front();
                keep = number.type == ItemType::dbl
                           ? number.real == static_cast<double>(i + 1)
                           : number.number == Number::integer(static_cast<long long>(i + 1));
            } else {
                keep = effectiveBoolean(value);
            }
            if (keptTruth) {
                evaluator.setCondition(key, items[i].element, keep);
            }
            if (keep) {
                kept.push_back(std::move(items[i]));
            }
        }
        items = std::move(kept);
    }
    return items;
}

// Searches from the innermost binding outward, so an inner variable hides an outer one of the same
// name.
const Sequence *lookup(const Context &context, std::string_view name)
{
    if (context.variables) {
        for (auto it = context.variables->rbegin(); it != context.variables->rend(); ++it) {
            if (*it->first == name) {
                return it->second;
            }
        }
    }
    // A reference to an unbound variable raises the static error XPST0008.
    fail("XPST0008", "unknown variable $" + std::string(name));
}

} // namespace

// Binds the variables of a for or quantified expression one level at a time. Each range is
// evaluated with the earlier variables already bound, and each item is bound as a one-item
// sequence. For a for expression, every return value is appended to `results`. A quantified
// expression stops at the first binding that decides it: some stops on a true, every on a false.
// Example: every $x in (1, 2, 3) satisfies $x < 3 stops at $x = 3 with answer false. Returning
// true unwinds every level.
bool Evaluator::bind(const Expr &expr, const Context &context, std::size_t level,
                     std::vector<Sequence> &values, Sequence &results, bool &answer)
{
    if (level == values.size()) {
        if (expr.kind == Expr::Kind::forReturn) {
            Sequence part = eval(*expr.children.back(), context);
            results.insert(results.end(), part.begin(), part.end());
            return false;
        }
        const bool holds = truth(*expr.children.back(), context);
        if (holds != expr.every) {
            answer = holds;
            return true; // decided
        }
        return false;
    }
    const Sequence range = eval(*expr.children[level], context);
    for (const Item &item : range) {
        values[level] = Sequence(item);
        // `values` is sized up front, so &values[level] stays valid while it sits in the scope
        // vector.
        context.variables->emplace_back(&expr.variables[level], &values[level]);
        // The generation changes with each binding and again after each unbinding, so boundValue
        // never serves a value computed under another binding.
        ++m_generation;
        const bool decided = bind(expr, context, level + 1, values, results, answer);
        context.variables->pop_back();
        ++m_generation;
        if (decided) {
            return true;
        }
    }
    return false;
}

// Kept apart from eval(), whose every call would otherwise set up the room this needs.
Sequence Evaluator::evalPath(const Expr &expr, const Context &context)
{
    const Tree &tree = m_tree;
    // Order of attempts: the direct tree walk; then the bound-variable cache; then the longest
    // memoized prefix; then the remaining steps, each through the first fast case that fits, else
    // step by step.
    if (Sequence nodes; walkPath(expr, context, nodes)) {
        return nodes;
    }
    // A path that names a variable, from an element, while its variables stay bound.
    std::uint64_t boundKey = 0;
    // The key pairs expr.boundKey with the context element. A hit is valid only within the current
    // generation, while the same variables stay bound.
    if (expr.boundKey != 0 && context.item && context.item->isNode() && !context.item->attribute) {
        boundKey = (std::uint64_t{expr.boundKey} << 32) | context.item->element;
        if (const Sequence *known = boundValue(boundKey)) {
            return *known;
        }
    }
    Sequence current;
    std::size_t next = 1;
    const Expr &start = *expr.children.front();
    // A relative path's prefixes are kept only from an element with a large subtree
    // (the invoice's root, where most of the rules that look far start): from any
    // other, a path is rarely asked twice.
    const std::optional<std::uint32_t> keptFor = keptFrom(expr, context);
    const bool memo = keptFor.has_value();
    const std::uint32_t from = keptFor.value_or(0);
    auto keyOf = [&](std::size_t k) { return (std::uint64_t{expr.prefixKeys[k]} << 32) | from; };
    const Sequence *known = nullptr;
    // The longest prefix whose value is known for this document.
    for (std::size_t k = memo ? expr.prefixKeys.size() : 0; k-- > 0;) {
        if (expr.prefixKeys[k] == 0) {
            continue;
        }
        const auto found = m_memo.find(keyOf(k));
        if (found != m_memo.end()) {
            if (k + 1 == expr.children.size()) {
                return found->second;
            }
            // The steps after it read the kept value where it is kept, without a copy.
            known = &found->second;
            next = k + 1;
            break;
        }
    }
    if (known) {
        // The steps after the known prefix follow below.
    } else if (start.kind == Expr::Kind::root && expr.children.size() > 2 &&
               expr.children[1]->axis == Axis::descendantOrSelf && expr.children[1]->anyNode &&
               expr.children[1]->children.empty() && expr.children[2]->kind == Expr::Kind::step &&
               expr.children[2]->axis == Axis::child && !expr.children[2]->anyNode) {
        // "//name" from the document node: the elements of that name, listed once.
        const Expr &step = *expr.children[2];
        // elementsNamed supplies every element of that name in one list, instead of expanding
        // descendant-or-self::node() first.
        for (const std::uint32_t element : elementsNamed(step)) {
            current.push_back(Item::ofNode(element));
        }
        if (!step.children.empty()) {
            // Predicates are positions among siblings, so each node is filtered on its
            // own parent's children: only conditions are supported this way.
            bool positional = false;
            for (const bool p : step.positional) {
                positional = positional || p;
            }
            // With a positional predicate, [1] must mean the first such child of each parent. So
            // the step is evaluated from each descendant-or-self node of the document, and the
            // parts are put through sortNodes.
            if (positional) {
                current.clear();
                Sequence parents;
                axisNodes(*this, *expr.children[1], Item::ofNode(Tree::document), parents);
                for (const Item &parent : parents) {
                    Context inner{&parent, 1, 1, context.variables};
                    Sequence part = eval(step, inner);
                    current.insert(current.end(), part.begin(), part.end());
                }
                sortNodes(current);
            } else {
                current = applyPredicates(*this, step, 0, std::move(current), context);
            }
        }
        // Steps 0 to 2 (root, descendant-or-self, name) have been consumed.
        next = 3;
    } else if (start.kind == Expr::Kind::step) {
        current = eval(start, context);
    } else {
        // Any other start, such as a variable, a call or a filter, is evaluated as an ordinary
        // expression.
        current = eval(start, context);
    }
    // Stores `current` as the value of prefix k under this path's anchor. try_emplace leaves an
    // existing entry as it is.
    auto remember = [&](std::size_t k) {
        if (memo && k < expr.prefixKeys.size() && expr.prefixKeys[k] != 0) {
            m_memo.try_emplace(keyOf(k), current);
        }
    };
    if (!known) {
        // After the start this stores prefix 2 for a "//name" start and prefix 0 otherwise.
        remember(next - 1);
    }
    // `known` is cleared after the first step, so every later step reads `current`.
    for (; next < expr.children.size(); ++next, known = nullptr) {
        const Expr &step = *expr.children[next];
        // The nodes so far: the kept prefix's, or those of the last step.
        const Sequence &in = known ? *known : current;
        // "//name" or "//@name" below the nodes so far: one walk over each subtree,
        // without listing every node of it first.
        std::vector<const Expr *> alternatives;
        // Applies when the step is descendant-or-self::node() followed by another step.
        // childAlternatives of that next step gives the name tests to match; this branch and the
        // next consume both steps, hence the ++next in each.
        if (step.kind == Expr::Kind::step && step.axis == Axis::descendantOrSelf && step.anyNode &&
            step.children.empty() && next + 1 < expr.children.size()) {
            alternatives = childAlternatives(*expr.children[next + 1]);
        }
        if (alternatives.size() > 1) {
            // "//(a | b)": each descendant that is an a or a b, in document order.
            Sequence result;
            for (const Item &from : in) {
                if (!from.isNode()) {
                    fail("XPTY0019", "a path step from a value that is not a node");
                }
                if (from.attribute) {
                    continue;
                }
                // Every index after the element and before its end is a descendant, so this is one
                // pass over the subtree.
                for (std::uint32_t at = from.element + 1; at < tree[from.element].end; ++at) {
                    for (const Expr *alternative : alternatives) {
                        if (!nameMatches(*alternative, at)) {
                            continue;
                        }
                        Sequence one{Item::ofNode(at)};
                        // The alternative's predicates are applied to the single node. The break
                        // keeps a node matching several alternatives only once.
                        one = applyPredicates(*this, *alternative, 0, std::move(one), context);
                        if (!one.empty()) {
                            result.push_back(std::move(one.front()));
                            break;
                        }
                    }
                }
            }
            // Output from a single input is already in document order; with several inputs, whose
            // subtrees may nest, it goes through sortNodes.
            if (in.size() > 1) {
                sortNodes(result);
            }
            current = std::move(result);
            ++next;
            remember(next);
            continue;
        }
        if (alternatives.size() == 1) {
            const Expr &target = *alternatives.front();
            Sequence result;
            for (const Item &from : in) {
                if (!from.isNode()) {
                    fail("XPTY0019", "a path step from a value that is not a node");
                }
                if (from.attribute) {
                    continue;
                }
                const std::uint32_t end = tree[from.element].end;
                if (target.axis == Axis::child) {
                    for (std::uint32_t at = from.element + 1; at < end; ++at) {
                        if (nameMatches(target, at)) {
                            result.push_back(Item::ofNode(at));
                        }
                    }
                } else if (from.element == Tree::document) {
                    // From the document node, the attributes of that name come from the index,
                    // each matched against the attribute test.
                    const Sequence &all = attributes();
                    for (const std::uint32_t at : attributesNamed(target)) {
                        if (Access::attributeMatches(target, all[at].attribute)) {
                            result.push_back(all[at]);
                        }
                    }
                } else {
                    // Starts at the element itself, since //@x includes the attributes of the
                    // starting element.
                    for (std::uint32_t at = from.element; at < end; ++at) {
                        axisNodes(*this, target, Item::ofNode(at), result);
                    }
                }
            }
            if (in.size() > 1) {
                sortNodes(result);
            }
            if (!target.children.empty()) {
                result = applyPredicates(*this, target, 0, std::move(result), context);
            }
            current = std::move(result);
            ++next;
            remember(next);
            continue;
        }
        // A child step from many elements: the elements of the name whose parent is
        // one of them, found through the name's list (often empty: the rules ask for
        // many elements an invoice does not have).
        if (step.kind == Expr::Kind::step && step.axis == Axis::child && !step.anyName &&
            !step.anyNode && in.size() > 4 &&
            std::none_of(step.positional.begin(), step.positional.end(),
                         [](bool p) { return p; }) &&
            std::all_of(in.begin(), in.end(),
                        [](const Item &item) { return item.isNode() && !item.attribute; }) &&
            std::is_sorted(in.begin(), in.end(),
                           [](const Item &a, const Item &b) { return a.element < b.element; })) {
            const std::vector<std::uint32_t> &named = elementsNamed(step);
            // This is used only when the name's list is smaller than eight times the inputs.
            // Example: 10 inputs and 30 named elements gives 30 < 80, so the list is used.
            if (named.size() < in.size() * 8) {
                // The nodes so far are marked, and each candidate's parent looked up
                // among the marks: no search per candidate.
                const std::uint32_t mark = nextMark();
                for (const Item &item : in) {
                    m_marks[item.element] = mark;
                }
                Sequence result;
                for (const std::uint32_t candidate : named) {
                    if (m_marks[tree[candidate].parent] == mark) {
                        result.push_back(Item::ofNode(candidate));
                    }
                }
                if (!step.children.empty()) {
                    result = applyPredicates(*this, step, 0, std::move(result), context);
                }
                current = std::move(result);
                remember(next);
                continue;
            }
        }
        // The general case: the step is evaluated from each input with that input's position and
        // size.
        Sequence result;
        bool nodes = true;
        bool atomic = false;
        const std::size_t size = in.size();
        for (std::size_t i = 0; i < size; ++i) {
            if (!in[i].isNode()) {
                fail("XPTY0019", "a path step from a value that is not a node");
            }
            Context inner{&in[i], i + 1, size, context.variables};
            Sequence part = eval(step, inner);
            for (Item &item : part) {
                (item.isNode() ? nodes : atomic) = true;
                result.push_back(std::move(item));
            }
        }
        // A step may give only nodes or only atomic values; mixing them raises XPTY0018.
        if (atomic) {
            if (std::any_of(result.begin(), result.end(),
                            [](const Item &item) { return item.isNode(); })) {
                fail("XPTY0018", "a path step gave both nodes and values");
            }
        } else if (size > 1 || step.axis == Axis::ancestor || step.axis == Axis::preceding) {
            sortNodes(result);
        }
        current = std::move(result);
        remember(next);
    }
    // Only results of 64 items or more are kept for the current bindings.
    if (boundKey != 0 && current.size() >= 64) {
        boundValue(boundKey, &current);
    }
    return current;
}

Sequence Evaluator::eval(const Expr &expr, const Context &context)
{
    const Tree &tree = m_tree;
    switch (expr.kind) {
    case Expr::Kind::literal:
        return {expr.value()};
    case Expr::Kind::variable:
        // The variable's value is copied out of its binding.
        return *lookup(context, expr.name);
    case Expr::Kind::contextItem:
        if (!context.item) {
            fail("XPDY0002", "no context item");
        }
        return {*context.item};
    case Expr::Kind::root:
        return {Item::ofNode(Tree::document)};
    case Expr::Kind::sequence: {
        // A one-item parenthesis is its content; otherwise the parts are concatenated in order.
        if (expr.children.size() == 1) {
            return eval(*expr.children.front(), context);
        }
        Sequence all;
        for (const auto &child : expr.children) {
            Sequence part = eval(*child, context);
            all.insert(all.end(), std::make_move_iterator(part.begin()),
                       std::make_move_iterator(part.end()));
        }
        return all;
    }
    case Expr::Kind::filter: {
        Sequence items = eval(*expr.children.front(), context);
        // children[0] is the filtered expression; its predicates start at index 1.
        return applyPredicates(*this, expr, 1, std::move(items), context);
    }
    case Expr::Kind::step: {
        if (!context.item || !context.item->isNode()) {
            fail("XPTY0020", "a path step from a value that is not a node");
        }
        Sequence nodes;
        axisNodes(*this, expr, *context.item, nodes);
        if (expr.children.empty()) {
            return nodes;
        }
        return applyPredicates(*this, expr, 0, std::move(nodes), context);
    }
    case Expr::Kind::path:
        return evalPath(expr, context);
    case Expr::Kind::negate: {
        const std::optional<Item> value =
            Access::single(tree, eval(*expr.children.front(), context), "unary minus");
        if (!value) {
            return {};
        }
        // Unary minus is computed as 0 minus the value. Example: -(5) becomes 0 - 5. An empty
        // operand gives an empty result.
        return {arithmetic(Op::subtract, Item::ofNumber(Number::integer(0), ItemType::integer),
                           *value)};
    }
    case Expr::Kind::ifThenElse:
        return truth(*expr.children[0], context) ? eval(*expr.children[1], context)
                                                 : eval(*expr.children[2], context);
    case Expr::Kind::quantified:
    case Expr::Kind::forReturn: {
        // One binding after the other, each over the range given the earlier ones.
        Sequence results;
        // The answer starts as expr.every, so an empty range makes every true and some false.
        bool answer = expr.every;
        std::vector<Sequence> values(expr.variables.size());
        bind(expr, context, 0, values, results, answer);
        if (expr.kind == Expr::Kind::forReturn) {
            return results;
        }
        return {Item::ofBoolean(answer)};
    }
    case Expr::Kind::cast: {
        const std::optional<Item> value =
            Access::single(tree, eval(*expr.children.front(), context), "cast");
        if (!value) {
            fail("XPTY0004", "an empty sequence cast as " + std::string(expr.name));
        }
        return {castTo(*value, expr.name)};
    }
    case Expr::Kind::binary: {
        switch (expr.op) {
        case Op::andOp:
            // and and or short-circuit through truth(), so the right side is not evaluated once
            // the left decides.
            return {Item::ofBoolean(truth(*expr.children[0], context) &&
                                    truth(*expr.children[1], context))};
        case Op::orOp:
            return {Item::ofBoolean(truth(*expr.children[0], context) ||
                                    truth(*expr.children[1], context))};
        case Op::unionOp: {
            Sequence all = eval(*expr.children[0], context);
            Sequence right = eval(*expr.children[1], context);
            all.insert(all.end(), right.begin(), right.end());
            if (!std::all_of(all.begin(), all.end(), [](const Item &i) { return i.isNode(); })) {
                fail("XPTY0004", "a union of values that are not nodes");
            }
            // The union is the concatenation of both sides, put through sortNodes.
            sortNodes(all);
            return all;
        }
        case Op::eq:
        case Op::ne:
        case Op::lt:
        case Op::le:
        case Op::gt:
        case Op::ge: {
            Sequence leftStorage;
            const Sequence &left = operandValue(*expr.children[0], context, leftStorage);
            // A literal on the right (= 'VAT', >= 0) is compared where it stands.
            const Expr &rightExpr = *expr.children[1];
            // A general comparison is true if any pair compares true. Example: left (19, 7) with =
            // 7 is true at the second item. A literal right side is compared as it stands, without
            // operandValue.
            if (rightExpr.kind == Expr::Kind::literal) {
                for (const Item &a : left) {
                    if (comparePair(expr.op, a, rightExpr.value())) {
                        return {Item::ofBoolean(true)};
                    }
                }
                return {Item::ofBoolean(false)};
            }
            Sequence rightStorage;
            const Sequence &right = operandValue(rightExpr, context, rightStorage);
            for (const Item &a : left) {
                for (const Item &b : right) {
                    if (comparePair(expr.op, a, b)) {
                        return {Item::ofBoolean(true)};
                    }
                }
            }
            return {Item::ofBoolean(false)};
        }
        case Op::veq:
        case Op::vne:
        case Op::vlt:
        case Op::vle:
        case Op::vgt:
        case Op::vge: {
            std::optional<Item> a =
                Access::single(tree, eval(*expr.children[0], context), "value comparison");
            std::optional<Item> b =
                Access::single(tree, eval(*expr.children[1], context), "value comparison");
            // An empty operand makes a value comparison empty, not false.
            if (!a || !b) {
                return {};
            }
            // In a value comparison untyped text is a string.
            if (a->type == ItemType::untyped) {
                a->type = ItemType::string;
            }
            if (b->type == ItemType::untyped) {
                b->type = ItemType::string;
            }
            return {Item::ofBoolean(compareAtomic(generalOf(expr.op), *a, *b))};
        }
        case Op::to: {
            const std::optional<Item> a =
                Access::single(tree, eval(*expr.children[0], context), "range");
            const std::optional<Item> b =
                Access::single(tree, eval(*expr.children[1], context), "range");
            if (!a || !b) {
                return {};
            }
            const Item from = castTo(*a, "xs:integer");
            const Item to = castTo(*b, "xs:integer");
            Sequence range;
            // The range is from..to inclusive of integers, and it is empty when from is greater
            // than to. More than 1,000,000 items raise FOAR0002.
            for (Number n = from.number; compare(n, to.number) <= 0;
                 n = *Number::add(n, Number::integer(1))) {
                range.push_back(Item::ofNumber(n, ItemType::integer));
                if (range.size() > 1'000'000) {
                    fail("FOAR0002", "range too long");
                }
            }
            return range;
        }
        default: {
            const std::optional<Item> a =
                Access::single(tree, eval(*expr.children[0], context), "arithmetic");
            const std::optional<Item> b =
                Access::single(tree, eval(*expr.children[1], context), "arithmetic");
            // Arithmetic with an empty operand yields the empty sequence.
            if (!a || !b) {
                return {};
            }
            return {arithmetic(expr.op, *a, *b)};
        }
        }
    }
    case Expr::Kind::call:
        break;
    }
    // Function calls leave the switch and are handled by callFunction.
    return callFunction(expr, context);
}

} // namespace vellora::rules
