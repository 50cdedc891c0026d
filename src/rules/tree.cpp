// SPDX-License-Identifier: MIT
#include "tree.h"

#include "check.h"

namespace vellora::rules {

namespace {

// A null libxml2 string becomes an empty view, so callers need not test content, href or prefix
// for null before using them.
std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

// Appends each text and CDATA piece below node in document order, descending into child elements
// and entity references; comments, processing instructions and other node kinds add nothing.
void appendText(const xmlNode *node, std::string &out)
{
    for (const xmlNode *child = node->children; child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (child->content) {
                out += view(child->content);
            }
            break;
        case XML_ELEMENT_NODE:
        case XML_ENTITY_REF_NODE:
            appendText(child, out);
            break;
        default:
            break;
        }
    }
}

} // namespace

void Tree::identify(Element &element, Recent &recent)
{
    const xmlNode *node = element.node;
    // Most names were met a few elements before: a look at the last of each slot first.
    Recent::Seen &seen = recent.slots[(reinterpret_cast<std::uintptr_t>(node->name) >> 3 ^
                                       reinterpret_cast<std::uintptr_t>(node->ns) >> 3) %
                                      recent.slots.size()];
    // The slot index mixes both pointers: a name at 0x1000 without namespace gives (0x1000 >> 3) ^
    // 0 = 512, and 512 % 256 = 0, so slot 0. A hit copies the three ids of the element recorded
    // there; the seen.name test keeps a slot never filled from matching.
    if (seen.name == node->name && seen.ns == node->ns && seen.name) {
        const Element &same = m_elements[seen.index];
        element.name = same.name;
        element.ns = same.ns;
        element.qname = same.qname;
        return;
    }
    // On a miss the slot is overwritten, so each slot remembers only its latest element; the index
    // is this element's position, which the constructor makes the last of m_elements.
    seen = {node->name, node->ns, static_cast<std::uint32_t>(&element - m_elements.data())};
    // A pair of pointers is keyed by their sum's hash: collisions only cost a second look.
    struct Key
    {
        const xmlChar *name;
        const xmlNs *ns;
    };
    const Key key{node->name, node->ns};
    // The sum is only a map key, never dereferenced. Two different pairs can give the same value,
    // which the comparison of the stored element's node pointers catches; the assignment at the
    // end then replaces that entry with this pair.
    const void *hashed =
        reinterpret_cast<const char *>(key.name) + reinterpret_cast<std::uintptr_t>(key.ns) * 31;
    if (const auto found = m_byPointers.find(hashed); found != m_byPointers.end()) {
        const Element &seen = m_elements[found->second];
        if (seen.node->name == key.name && seen.node->ns == key.ns) {
            element.name = seen.name;
            element.ns = seen.ns;
            element.qname = seen.qname;
            return;
        }
    }
    // An element without a namespace gets the empty URI, so its expanded name is "\n" plus its
    // local name, and the empty namespace gets an id of its own.
    const std::string_view uri = node->ns ? view(node->ns->href) : std::string_view();
    std::string expanded(uri);
    expanded += '\n';
    expanded += view(node->name);
    // emplace keeps an existing entry and returns its id; for a new text the id passed is the size
    // before insertion, so ids run 0, 1, 2 with no gaps, which nameCount and qnameCount rely on.
    element.name =
        m_names.emplace(expanded, static_cast<std::uint32_t>(m_names.size())).first->second;
    element.ns =
        m_namespaces.emplace(std::string(uri), static_cast<std::uint32_t>(m_namespaces.size()))
            .first->second;
    // The prefix goes in front of the expanded name, so one element name written with two prefixes
    // gets one name id but two qname ids.
    std::string qualified(node->ns && node->ns->prefix ? view(node->ns->prefix)
                                                       : std::string_view());
    qualified += '\n';
    qualified += expanded;
    element.qname =
        m_qnames.emplace(std::move(qualified), static_cast<std::uint32_t>(m_qnames.size()))
            .first->second;
    m_byPointers[hashed] = static_cast<std::uint32_t>(&element - m_elements.data());
}

// Only an element with no children, or with a single text or CDATA child, gets text set; any other
// keeps the nullptr from construction, which sends textView to textInPieces.
void Tree::noteText(Element &element)
{
    // Read once here, the element's text is not looked for again through libxml2's nodes,
    // which lie far apart in memory, by every rule that asks it.
    const xmlNode *child = element.node->children;
    if (!child) {
        // With no children the text is "" and textSize stays 0, so textView returns an empty view
        // without walking any nodes.
        element.text = "";
    } else if (!child->next &&
               (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
        const std::string_view text = view(child->content);
        // A text longer than textSize can count stays unrecorded and is read through the nodes
        // instead.
        if (text.size() <= UINT32_MAX) {
            element.text = text.data() ? text.data() : "";
            element.textSize = static_cast<std::uint32_t>(text.size());
        }
    }
}

// The key is built exactly as identify builds it, so a name absent from every element of this tree
// yields nullopt.
std::optional<std::uint32_t> Tree::nameId(std::string_view namespaceUri,
                                          std::string_view localName) const
{
    std::string expanded(namespaceUri);
    expanded += '\n';
    expanded += localName;
    const auto found = m_names.find(expanded);
    return found != m_names.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
}

std::optional<std::uint32_t> Tree::nameId(std::string_view expandedName) const
{
    // The transparent hash and std::equal_to<> let a string_view be looked up without building a
    // std::string.
    const auto found = m_names.find(expandedName);
    return found != m_names.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
}

std::optional<std::uint32_t> Tree::namespaceId(std::string_view namespaceUri) const
{
    const auto found = m_namespaces.find(namespaceUri);
    return found != m_namespaces.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
}

// The walk is a preorder, so an element's descendants take the indices from its own plus one up to
// its end, and every parent index is lower than its children's.
Tree::Tree(const xmlNode *root)
{
    // The document node is its own parent (index 0) and holds noId for every id, so no name lookup
    // returns it.
    m_elements.push_back(Element{nullptr, nullptr, nullptr, document, 0, noId, noId, noId, 0});
    // An explicit stack: the depth of a hostile file must not reach the machine's stack.
    struct Open
    {
        std::uint32_t index;
        const xmlNode *next; // the next child to visit
    };
    std::vector<Open> stack;
    m_elements.push_back(
        Element{root, nullptr, root->properties, document, 0, noId, noId, noId, 0});
    Recent recent;
    identify(m_elements.back(), recent);
    noteText(m_elements.back());
    stack.push_back(Open{1, root->children});
    while (!stack.empty()) {
        Open &top = stack.back();
        const xmlNode *child = top.next;
        // Text, comments and other non-element children are skipped: only elements get records.
        while (child && child->type != XML_ELEMENT_NODE) {
            child = child->next;
        }
        // With no element child left, all descendants are already pushed, so size() is one past
        // the last. Example: a root with two childless children gives indices 1, 2, 3; child 2
        // ends at 3, child 3 at 4, the root and the document at 4.
        if (!child) {
            m_elements[top.index].end = size();
            stack.pop_back();
            continue;
        }
        // top.next advances before push_back, which can reallocate the stack and leave top
        // dangling.
        top.next = child->next;
        const std::uint32_t index = size();
        m_elements.push_back(
            Element{child, nullptr, child->properties, top.index, 0, noId, noId, noId, 0});
        identify(m_elements.back(), recent);
        noteText(m_elements.back());
        stack.push_back(Open{index, child->children});
    }
    m_elements[document].end = size();
}

// The document node has no libxml2 node, so its names are empty views and its line is 0.
std::string_view Tree::localName(std::uint32_t index) const
{
    const xmlNode *node = m_elements[index].node;
    return node ? view(node->name) : std::string_view();
}

std::string_view Tree::namespaceUri(std::uint32_t index) const
{
    const xmlNode *node = m_elements[index].node;
    return node && node->ns ? view(node->ns->href) : std::string_view();
}

std::string_view Tree::prefix(std::uint32_t index) const
{
    const xmlNode *node = m_elements[index].node;
    return node && node->ns ? view(node->ns->prefix) : std::string_view();
}

long Tree::line(std::uint32_t index) const
{
    const xmlNode *node = m_elements[index].node;
    return node ? lineOf(*node) : 0;
}

std::string Tree::stringValue(std::uint32_t index) const
{
    // The recorded text is copied when present; otherwise the document node (index 0) reads the
    // text of element 1.
    if (const Element &element = m_elements[index]; element.text) {
        return std::string(element.text, element.textSize);
    }
    const xmlNode *node = m_elements[index].node;
    if (!node) {
        node = m_elements[1].node;
    }
    // The common case, one text child, without building the text piece by piece.
    if (node->children && !node->children->next &&
        (node->children->type == XML_TEXT_NODE || node->children->type == XML_CDATA_SECTION_NODE)) {
        return std::string(view(node->children->content));
    }
    std::string text;
    appendText(node, text);
    return text;
}

// Called by textView only when no text is recorded, so it serves elements with several or non-text
// children, and the document node, which takes the root's text.
std::string_view Tree::textInPieces(std::uint32_t index, std::string &storage) const
{
    const xmlNode *node = m_elements[index].node;
    if (!node) {
        node = m_elements[1].node;
    }
    if (node->children && !node->children->next &&
        (node->children->type == XML_TEXT_NODE || node->children->type == XML_CDATA_SECTION_NODE)) {
        return view(node->children->content);
    }
    // storage is cleared so text from an earlier call does not come before this one.
    storage.clear();
    appendText(node, storage);
    return storage;
}

// No children gives an empty view with null data; one child a view into libxml2's content; several
// a concatenated copy in storage. EvaluatorAccess::atomize compares the view's data with storage's
// to tell the copy apart.
std::string_view attributeView(const xmlAttr *attribute, std::string &storage)
{
    const xmlNode *child = attribute->children;
    if (!child) {
        return {};
    }
    if (!child->next) {
        return view(child->content);
    }
    storage = attributeValue(attribute);
    return storage;
}

std::string attributeValue(const xmlAttr *attribute)
{
    std::string text;
    // Pieces with null content are skipped rather than appended.
    for (const xmlNode *child = attribute->children; child; child = child->next) {
        if (child->content) {
            text += view(child->content);
        }
    }
    return text;
}

} // namespace vellora::rules
