// SPDX-License-Identifier: MIT
// XmlNode: the element's names, text and attributes.
#include "xmlnode.h"

#include "libxmltext.h"
#include "xmltree.h"

#include "rules/check.h"

#include <libxml/tree.h>

namespace vellora::parser {

using detail::OwnedText;
using detail::view;

// For an element, the text is copied straight from the tree when there are no children or one text
// or CDATA child. Anything else, and the document node every time, goes through xmlNodeGetContent,
// which builds the concatenation as a new string that is copied into the result.
std::string XmlNode::textContent() const
{
    // The document node is handed over as an xmlNode. xmlDoc begins with the same fields as
    // xmlNode, including the type, so xmlNodeGetContent can read it and walk its children.
    const xmlNode *node =
        isDocument() ? reinterpret_cast<xmlNode *>(m_tree->document) : m_tree->elements[m_index];
    // Most elements hold nothing or one piece of text: copy it straight out of the tree.
    if (!isDocument()) {
        const xmlNode *child = node->children;
        // An element without children gives an empty string without calling into libxml2.
        if (!child) {
            return {};
        }
        // Two or more children (for example text, then a comment, then more text) fall through to
        // xmlNodeGetContent, even when all of them are text.
        if (!child->next &&
            (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
            return std::string(view(child->content));
        }
    }
    OwnedText content(xmlNodeGetContent(node));
    return std::string(view(content.get()));
}

// This keeps the same single-piece test as textContent. A nullopt result tells the caller to use
// textContent instead; it does not mean the element has no text.
std::optional<std::string_view> XmlNode::textView() const
{
    if (isDocument()) {
        return std::nullopt;
    }
    const xmlNode *child = m_tree->elements[m_index]->children;
    if (!child) {
        // An engaged but empty view means the element has no children. This is distinct from
        // nullopt.
        return std::string_view();
    }
    if (!child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
        return view(child->content);
    }
    return std::nullopt;
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const
{
    if (isDocument()) {
        return std::nullopt;
    }
    const xmlNode *node = m_tree->elements[m_index];
    // The attributes the element carries, by local name; defaults a DTD would add are not
    // part of what the file says.
    for (const xmlAttr *attribute = node->properties; attribute; attribute = attribute->next) {
        // Only the local name is compared, so the prefix is ignored. When two namespaces use the
        // same local name, the first attribute in the element's property list wins.
        if (view(attribute->name) == name) {
            const xmlNode *value = attribute->children;
            // A value held as one text node is copied directly. Other shapes, such as a value
            // split by entity references, are joined by xmlNodeListGetString, whose final argument
            // 1 substitutes entities inline.
            if (value && !value->next && value->type == XML_TEXT_NODE) {
                return std::string(view(value->content));
            }
            OwnedText text(xmlNodeListGetString(node->doc, attribute->children, 1));
            return std::string(view(text.get()));
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> XmlNode::line() const
{
    if (isDocument()) {
        return std::nullopt;
    }
    // A result of zero or less means no line is known and becomes nullopt.
    const long line = rules::lineOf(*m_tree->elements[m_index]);
    return line > 0 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(line)) : std::nullopt;
}

std::string_view XmlNode::localName() const
{
    return isDocument() ? std::string_view() : view(m_tree->elements[m_index]->name);
}

const xmlNode *XmlNode::libxmlElement() const
{
    return isDocument() ? nullptr : m_tree->elements[m_index];
}

std::optional<std::size_t> XmlNode::position() const
{
    // The index returned is the one that addresses elements and ends in the tree.
    return isDocument() ? std::nullopt : std::optional<std::size_t>(m_index);
}

std::string_view XmlNode::namespaceUri() const
{
    if (isDocument()) {
        return {};
    }
    const xmlNs *ns = m_tree->elements[m_index]->ns;
    // An element without an ns pointer is in no namespace. When there is one, href is its URI,
    // whether the namespace came from a prefix or a default declaration.
    return ns ? view(ns->href) : std::string_view();
}

} // namespace vellora::parser
