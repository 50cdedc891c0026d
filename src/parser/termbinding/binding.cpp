// SPDX-License-Identifier: MIT
#include "binding.h"

#include "model/date.h"
#include "model/text.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace vellora::parser::termbinding::detail {

using namespace vellora::terms;

std::optional<XmlNode> child(const XmlNode &node, std::string_view name)
{
    return node.childWalk(name).next();
}

std::optional<XmlNode> at(const XmlNode &node, std::string_view path)
{
    if (path.empty()) {
        return node;
    }
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return child(node, path);
    }
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    // The first element the whole path reaches, in document order: a first step without
    // the rest of the path below it does not end the search.
    for (auto walk = node.childWalk(name); auto next = walk.next();) {
        if (std::optional<XmlNode> found = at(*next, rest)) {
            return found;
        }
    }
    return std::nullopt;
}

namespace {

// YYYYMMDD as YYYY-MM-DD; any other text as it is.
std::string fromFormat102(std::string text)
{
    const std::string_view digits = model::trimmed(text);
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return text;
    }
    std::string iso;
    iso.reserve(10);
    iso.append(digits.substr(0, 4))
        .append("-")
        .append(digits.substr(4, 2))
        .append("-")
        .append(digits.substr(6, 2));
    return iso;
}

} // namespace

std::string trimmedText(const XmlNode &element)
{
    return std::string(model::trimmed(element.textContent()));
}

Term termOf(std::string_view id, const XmlNode &element, unsigned attributes)
{
    Term term;
    term.id = id;
    if (const std::optional<std::string_view> view = element.textView()) {
        term.value = std::string(*view);
    } else {
        term.value = element.textContent();
    }
    term.line = element.line();
    if (attributes & (schemeId | schemeVersionId | listId | listVersionId | binaryObject)) {
        TermDetails details;
        if (attributes & schemeId) {
            details.schemeIdentifier = element.attribute("schemeID");
        }
        if (attributes & schemeVersionId) {
            details.schemeVersionIdentifier = element.attribute("schemeVersionID");
        }
        if (attributes & listId) {
            details.schemeIdentifier = element.attribute("listID");
        }
        if (attributes & listVersionId) {
            details.schemeVersionIdentifier = element.attribute("listVersionID");
        }
        if (attributes & binaryObject) {
            details.content = model::SharedText(std::move(term.value));
            term.value.clear();
            details.mimeCode = element.attribute("mimeCode");
            details.filename = element.attribute("filename");
        }
        if (details != TermDetails()) {
            term.details = std::make_shared<const TermDetails>(std::move(details));
        }
    }
    if (attributes & isoDate) {
        // The day is the term; a zone written after it is not part of it. A text that is
        // no day at all stays as written.
        const std::string_view day = model::trimmed(term.value);
        if (day.size() > 10 && day.find('T') == std::string_view::npos &&
            model::Date::fromIsoText(day)) {
            term.value = std::string(day.substr(0, 10));
        }
    }
    if (attributes & date102) {
        const std::optional<std::string> format = element.attribute("format");
        if (!format || *format == "102") {
            term.value = fromFormat102(std::move(term.value));
        }
    }
    return term;
}

namespace {

// The first element in document order that the steps of `path` from `step` on reach below
// `node`: a step without the rest of the path below it does not end the search.
std::optional<XmlNode> reached(const XmlNode &node, const BindingPath &path, std::size_t step)
{
    if (step == path.stepCount()) {
        return node;
    }
    auto walk = node.childWalk(path.step(step), path.stepHash(step));
    if (step + 1 == path.stepCount()) {
        return walk.next();
    }
    while (const std::optional<XmlNode> next = walk.next()) {
        if (std::optional<XmlNode> found = reached(*next, path, step + 1)) {
            return found;
        }
    }
    return std::nullopt;
}

// The term of `binding` read from `element`, the element its path reached; false when the
// binding reads an attribute the element does not carry.
bool addFrom(Group &group, const XmlNode &element, const Binding &binding,
             std::string_view attribute)
{
    if (attribute.empty()) {
        group.terms.push_back(termOf(binding.term, element, binding.attributes));
        return true;
    }
    std::optional<std::string> value = element.attribute(attribute);
    if (!value) {
        return false;
    }
    Term term;
    term.id = binding.term;
    term.value = std::move(*value);
    term.line = element.line();
    group.terms.push_back(std::move(term));
    return true;
}

// Calls `visit` for every element that the steps of `path` from `step` on reach below
// `node`, in document order.
template <typename Visit>
void forEachReached(const XmlNode &node, const BindingPath &path, std::size_t step, Visit &visit)
{
    if (step == path.stepCount()) {
        visit(node);
        return;
    }
    for (auto walk = node.childWalk(path.step(step), path.stepHash(step));
         auto next = walk.next();) {
        forEachReached(*next, path, step + 1, visit);
    }
}

} // namespace

bool add(Group &group, const XmlNode &context, const Binding &binding)
{
    const std::optional<XmlNode> element = reached(context, binding.path, 0);
    return element && addFrom(group, *element, binding, binding.path.attribute());
}

std::size_t addEach(Group &group, const XmlNode &context, const Binding &binding)
{
    std::size_t added = 0;
    auto visit = [&](const XmlNode &element) {
        added += addFrom(group, element, binding, binding.path.attribute()) ? 1 : 0;
    };
    forEachReached(context, binding.path, 0, visit);
    return added;
}

void addEachOf(Group &group, std::string_view id, const XmlNode &context,
               std::initializer_list<std::string_view> names)
{
    std::vector<XmlNode> elements;
    for (const std::string_view name : names) {
        for (auto walk = context.childWalk(name); auto next = walk.next();) {
            elements.push_back(*next);
        }
    }
    std::sort(elements.begin(), elements.end(),
              [](const XmlNode &a, const XmlNode &b) { return a.position() < b.position(); });
    for (const XmlNode &element : elements) {
        add(group, id, element);
    }
}

void add(Group &group, std::string_view id, const XmlNode &element, unsigned attributes)
{
    group.terms.push_back(termOf(id, element, attributes));
}

void addAll(Group &group, const XmlNode &context, std::span<const Binding> table)
{
    for (const Binding &binding : table) {
        add(group, context, binding);
    }
}

namespace {

// The lists that groups are read into, kept for the next groups of this thread. A group is
// read into one of them and keeps a list of exactly its terms when it is attached: an
// invoice holds tens of thousands of groups, and room for terms they do not hold would be
// that many pages touched for nothing. As many lists are in use at once as groups are open
// inside each other.
thread_local std::vector<std::vector<Term>> spareTermLists;

std::vector<Term> termList()
{
    if (spareTermLists.empty()) {
        std::vector<Term> terms;
        terms.reserve(8);
        return terms;
    }
    std::vector<Term> terms = std::move(spareTermLists.back());
    spareTermLists.pop_back();
    return terms;
}

// `read`'s terms in a list of their size; `read` is kept, empty, for the next group.
std::vector<Term> exactly(std::vector<Term> &read)
{
    std::vector<Term> terms(std::make_move_iterator(read.begin()),
                            std::make_move_iterator(read.end()));
    read.clear();
    spareTermLists.push_back(std::move(read));
    return terms;
}

} // namespace

Group open(std::string_view id, const XmlNode &element)
{
    Group group;
    group.id = id;
    group.line = element.line();
    group.terms = termList();
    return group;
}

Group *attach(Group &parent, Group &&group)
{
    if (group.terms.empty() && group.groups.empty()) {
        spareTermLists.push_back(std::move(group.terms));
        return nullptr;
    }
    // The nearest sibling of the same ID, looked for from the end: groups of one ID come
    // together, so a long list of lines costs one look per line.
    group.position = 1;
    for (auto sibling = parent.groups.rbegin(); sibling != parent.groups.rend(); ++sibling) {
        if (terms::sameId(sibling->id, group.id)) {
            group.position = sibling->position + 1;
            break;
        }
    }
    group.terms = exactly(group.terms);
    parent.groups.push_back(std::move(group));
    return &parent.groups.back();
}

} // namespace vellora::parser::termbinding::detail
