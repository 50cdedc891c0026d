// SPDX-License-Identifier: MIT
// The axes of a path step over a Tree: name tests, the nodes of each axis, document order.
#include "axes.h"
#include "values.h"

#include <algorithm>

namespace vellora::rules {

namespace {

using Access = EvaluatorAccess;

} // namespace

void sortNodes(Sequence &nodes)
{
    // Mostly already in order, and without duplicates: then there is nothing to do.
    bool ordered = true;
    // One pass checks for strictly increasing order, which also rules out duplicates. Only
    // otherwise is the sequence sorted and equal neighbours dropped, keeping the first of each.
    for (std::size_t i = 1; i < nodes.size() && ordered; ++i) {
        ordered = nodes[i - 1].order() < nodes[i].order();
    }
    if (ordered) {
        return;
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const Item &a, const Item &b) { return a.order() < b.order(); });
    nodes.erase(std::unique(nodes.begin(), nodes.end(),
                            [](const Item &a, const Item &b) { return a.order() == b.order(); }),
                nodes.end());
}

const Evaluator::ResolvedTest &Evaluator::resolveTest(const Expr &step)
{
    // Resolved tests are kept by the step's index, and the cache grows the first time a higher
    // index shows up.
    if (step.stepIndex >= m_tests.size()) {
        m_tests.resize(step.stepIndex + 1);
    }
    ResolvedTest &test = m_tests[step.stepIndex];
    using Kind = ResolvedTest::Kind;
    // A node() step matches every node, and a step with any name in any namespace matches every
    // element; neither needs the tree's names.
    if (step.anyNode) {
        test.kind = Kind::everyNode;
    } else if (step.anyName && step.anyNamespace) {
        test.kind = Kind::everyElement;
    } else {
        // Looked up in the tree once per name, whatever the number of steps testing it.
        if (step.nameKey >= m_treeNames.size()) {
            m_treeNames.resize(step.nameKey + 1, unresolvedName);
        }
        std::uint32_t &id = m_treeNames[step.nameKey];
        // A name key of 0 is looked up again at every call. Any other key is looked up only once,
        // and unresolvedName marks the keys not yet looked up.
        if (step.nameKey == 0 || id == unresolvedName) {
            id = (step.anyName ? m_tree.namespaceId(step.namespaceUri())
                               : m_tree.nameId(step.expandedName()))
                     .value_or(Tree::noId);
        }
        test.id = id;
        // A name or namespace the tree does not have resolves to noId, and such a step never
        // matches.
        test.kind = test.id == Tree::noId ? Kind::never
                    : step.anyName        ? Kind::inNamespace
                                          : Kind::named;
    }
    return test;
}

const std::vector<std::uint32_t> &Evaluator::elementsNamed(const Expr &step)
{
    static const std::vector<std::uint32_t> none;
    // Wildcard and node() steps walk every element from index 1. The result is kept by the step's
    // address, so the Expr must stay in place while this evaluator keeps its cache.
    if (step.anyNode || step.anyName) {
        // Rare: listed by a walk, once per step.
        const auto found = m_named.find(&step);
        if (found != m_named.end()) {
            return found->second;
        }
        std::vector<std::uint32_t> &elements = m_named[&step];
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            if (nameMatches(step, i)) {
                elements.push_back(i);
            }
        }
        return elements;
    }
    // Built once, at first use. There is one list per name id up to the highest, and each element
    // goes into its name's list. The walk runs in increasing index, so every list is in document
    // order, as the binary search in axisNodes needs.
    if (m_byName.empty()) {
        // Every element by its name, in document order: one walk for all names.
        std::uint32_t names = 0;
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            names = std::max(names, m_tree[i].name + 1);
        }
        m_byName.resize(names);
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            m_byName[m_tree[i].name].push_back(i);
        }
    }
    const ResolvedTest &test = resolveTest(step);
    // A step that is not a named test maps to noId, and the shared empty list is returned whenever
    // the id is not below the number of lists.
    const std::uint32_t id = test.kind == ResolvedTest::Kind::named ? test.id : Tree::noId;
    return id < m_byName.size() ? m_byName[id] : none;
}

// The nodes of an axis step from one context node, in document order, before predicates.
void axisNodes(Evaluator &evaluator, const Expr &step, const Item &context, Sequence &out)
{
    const Tree &tree = evaluator.tree();
    // An attribute item is its element's index plus the attribute pointer, so from an attribute
    // only the upward axes and self give anything.
    if (context.attribute) {
        // An attribute has a parent and ancestors, and is its own self.
        if (step.axis == Axis::parent || step.axis == Axis::ancestor) {
            std::uint32_t at = context.element;
            for (;;) {
                if (evaluator.nameMatches(step, at)) {
                    out.push_back(Item::ofNode(at));
                }
                // The parent axis stops after the owning element, while the ancestor walk goes on
                // up to and including the document.
                if (step.axis == Axis::parent || at == Tree::document) {
                    break;
                }
                at = tree[at].parent;
            }
            if (step.axis == Axis::ancestor) {
                std::reverse(out.end() - static_cast<std::ptrdiff_t>(out.size()), out.end());
            }
        } else if (step.axis == Axis::self && step.anyNode) {
            // The self axis keeps an attribute only for a node() test.
            out.push_back(context);
        }
        return;
    }
    const std::uint32_t node = context.element;
    switch (step.axis) {
    case Axis::child:
        // Below an element with many descendants (the invoice's root, with a line per
        // child), the elements of the name are found in the name's list instead.
        if (tree[node].end - node > 64 && !step.anyName && !step.anyNode) {
            const std::vector<std::uint32_t> &named = evaluator.elementsNamed(step);
            for (auto at = std::upper_bound(named.begin(), named.end(), node);
                 at != named.end() && *at < tree[node].end; ++at) {
                if (tree[*at].parent == node) {
                    out.push_back(Item::ofNode(*at));
                }
            }
            break;
        }
        // tree[child].end is one past the child's last descendant, which is the next sibling's
        // index, so this loop visits the children only.
        for (std::uint32_t child = node + 1; child < tree[node].end; child = tree[child].end) {
            if (evaluator.nameMatches(step, child)) {
                out.push_back(Item::ofNode(child));
            }
        }
        break;
    case Axis::descendant:
    case Axis::descendantOrSelf:
        for (std::uint32_t at = step.axis == Axis::descendant ? node + 1 : node;
             at < tree[node].end; ++at) {
            // The context itself is also kept for a node() test, whether or not nameMatches
            // accepts it.
            if (evaluator.nameMatches(step, at) || (at == node && step.anyNode)) {
                out.push_back(Item::ofNode(at));
            }
        }
        break;
    case Axis::parent:
        // The document has no parent, so it yields nothing.
        if (node != Tree::document && evaluator.nameMatches(step, tree[node].parent)) {
            out.push_back(Item::ofNode(tree[node].parent));
        }
        break;
    case Axis::ancestor: {
        // Ancestors are found nearest first, and only the part from `first` on is reversed. This
        // leaves the earlier content of out untouched and puts the new part in document order.
        const std::size_t first = out.size();
        for (std::uint32_t at = node; at != Tree::document;) {
            at = tree[at].parent;
            if (evaluator.nameMatches(step, at)) {
                out.push_back(Item::ofNode(at));
            }
        }
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        break;
    }
    case Axis::self:
        if (evaluator.nameMatches(step, node)) {
            out.push_back(Item::ofNode(node));
        }
        break;
    case Axis::preceding: {
        // Every element before this one that is not one of its ancestors.
        std::uint32_t at = node;
        // The chain holds the context's ancestors, up to and including the document. Every earlier
        // index not in it is then taken in increasing order, so the result is already in document
        // order. The cost grows with both the node's index and its depth.
        std::vector<std::uint32_t> chain;
        while (at != Tree::document) {
            at = tree[at].parent;
            chain.push_back(at);
        }
        for (std::uint32_t i = 1; i < node; ++i) {
            if (std::find(chain.begin(), chain.end(), i) != chain.end()) {
                continue;
            }
            if (evaluator.nameMatches(step, i)) {
                out.push_back(Item::ofNode(i));
            }
        }
        break;
    }
    case Axis::attribute: {
        // The document has no attributes.
        if (node == Tree::document) {
            break;
        }
        std::uint32_t ordinal = 0;
        for (const xmlAttr *attribute = tree[node].attributes; attribute;
             attribute = attribute->next) {
            // The ordinal counts every attribute of the element in list order, starting at 1,
            // matched or not. It is therefore the attribute's position on its element.
            ++ordinal;
            if (Access::attributeMatches(step, attribute)) {
                Item item = Item::ofNode(node);
                item.attribute = attribute;
                item.attributeOrdinal = ordinal;
                out.push_back(std::move(item));
            }
        }
        break;
    }
    }
}

const Sequence &Evaluator::attributes()
{
    // The list is built once per evaluator: every attribute of every element from index 1, in
    // element order and then list order, numbered as on the attribute axis.
    if (!m_attributesListed) {
        m_attributesListed = true;
        for (std::uint32_t i = 1; i < m_tree.size(); ++i) {
            std::uint32_t ordinal = 0;
            for (const xmlAttr *attribute = m_tree[i].attributes; attribute;
                 attribute = attribute->next) {
                Item item = Item::ofNode(i);
                item.attribute = attribute;
                item.attributeOrdinal = ++ordinal;
                m_attributes.push_back(std::move(item));
            }
        }
    }
    return m_attributes;
}

const std::vector<std::uint32_t> &Evaluator::attributesNamed(const Expr &step)
{
    // The index is built once, as positions into attributes(). The entry under the empty key holds
    // every position and is made even when there are no attributes, so the map is not empty
    // afterwards and is not rebuilt.
    if (m_attributesByName.empty()) {
        const Sequence &all = attributes();
        std::vector<std::uint32_t> &every = m_attributesByName[std::string_view()];
        every.reserve(all.size());
        for (std::uint32_t i = 0; i < all.size(); ++i) {
            every.push_back(i);
            // The keys view the libxml2 attribute names, which therefore must outlive this map.
            const std::string_view name = reinterpret_cast<const char *>(all[i].attribute->name);
            m_attributesByName[name].push_back(i);
        }
    }
    // A wildcard or node() step gets every attribute. A named step gets the list under its local
    // name only, or the shared empty list.
    if (step.anyName || step.anyNode) {
        return m_attributesByName[std::string_view()];
    }
    static const std::vector<std::uint32_t> none;
    const auto found = m_attributesByName.find(step.localName());
    return found != m_attributesByName.end() ? found->second : none;
}

// The steps of `expr` when it is a child or attribute step, or a parenthesised union of
// child steps, none with a predicate that may be a position; else nothing.
std::vector<const Expr *> childAlternatives(const Expr &expr)
{
    // A plain step is a step that is not node() and has no predicate marked as positional.
    auto plain = [](const Expr &step) {
        return step.kind == Expr::Kind::step && !step.anyNode &&
               std::none_of(step.positional.begin(), step.positional.end(),
                            [](bool p) { return p; });
    };
    if (plain(expr) && (expr.axis == Axis::child || expr.axis == Axis::attribute)) {
        return {&expr};
    }
    // Besides a single step, only a parenthesised expression with exactly one content qualifies.
    if (expr.kind != Expr::Kind::sequence || expr.children.size() != 1) {
        return {};
    }
    std::vector<const Expr *> steps;
    std::vector<const Expr *> open{expr.children.front().get()};
    while (!open.empty()) {
        const Expr *part = open.back();
        open.pop_back();
        // The right side is pushed before the left, so the left side is popped first and the steps
        // come out left to right: (a | b | c) gives a, b, c.
        if (part->kind == Expr::Kind::binary && part->op == Op::unionOp) {
            open.push_back(part->children[1].get());
            open.push_back(part->children[0].get());
        } else if (plain(*part) && part->axis == Axis::child) {
            steps.push_back(part);
        } else {
            // Any other part, such as an attribute step or a step with a positional predicate,
            // rules out the whole union.
            return {};
        }
    }
    // The union must yield at least two steps; a single parenthesised step gives nothing.
    return steps.size() > 1 ? steps : std::vector<const Expr *>{};
}

} // namespace vellora::rules
