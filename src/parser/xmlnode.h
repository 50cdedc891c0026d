// SPDX-License-Identifier: MIT
// A handle to a node of a parsed document, and the element queries run from it. No libxml2
// pointer leaves this unit.
#pragma once

#include "query.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace vellora::parser {

namespace detail {
struct XmlTree;
}

// A node of a parsed document: the document node itself or one of its elements. A node
// stays valid while its document lives, also when the XmlDocument object is moved; readers
// copy values out of it and never keep it beyond the document.
class XmlNode
{
public:
    // The concatenation, in document order, of all text and CDATA below the node, entity
    // and character references expanded; markup, comments and processing instructions add
    // nothing. Not trimmed.
    std::string textContent() const;
    // textContent without a copy, when the element holds its text in one piece (nothing, or
    // a single text or CDATA section); nullopt otherwise, and for the document node. Valid
    // while the document lives.
    std::optional<std::string_view> textView() const;

    // The value of the attribute whose local name is `name`, in any namespace, as the XML
    // layer normalised it (not trimmed); nullopt when the element has none.
    std::optional<std::string> attribute(std::string_view name) const;

    // The element's local name ("" for the document node).
    std::string_view localName() const;

    bool isDocument() const { return m_index == documentIndex; }

    // The line of the text on which the element's start tag stands (1-based), as the XML
    // layer counted it, beyond 65,535 as well; nullopt for the document node.
    std::optional<std::uint32_t> line() const;

    // The element's place among the document's elements in document order (0 is the root
    // element); nullopt for the document node.
    std::optional<std::size_t> position() const;

    // The matches of `query` with this node as context, in document order.
    std::vector<XmlNode> select(const Query &query) const;
    // The first match in document order, or nullopt.
    std::optional<XmlNode> first(const Query &query) const;

    // The namespace URI of the element; "" for an element in no namespace and for the
    // document node.
    std::string_view namespaceUri() const;

    // The direct child elements whose local name is `name`, in document order; for the
    // document node, the root element when it has that name.
    std::vector<XmlNode> children(std::string_view name) const;

    // children(name) one by one, without making the list:
    //     for (auto walk = node.childWalk("ID"); auto child = walk.next();) …
    class ChildWalk
    {
    public:
        // The next child of the name, in document order; nullopt after the last.
        std::optional<XmlNode> next();

    private:
        friend class XmlNode;
        ChildWalk(const detail::XmlTree *tree, std::uint32_t from, std::uint32_t to,
                  std::optional<std::uint32_t> name)
            : m_tree(tree), m_position(from), m_end(to), m_name(name)
        {}

        const detail::XmlTree *m_tree;
        std::uint32_t m_position; // where the next sibling to look at begins
        std::uint32_t m_end;      // where the parent's subtree ends
        std::optional<std::uint32_t> m_name;
    };
    ChildWalk childWalk(std::string_view name) const;
    // childWalk for a name whose nameHash is `hash`, worked out before: a literal's, while
    // the program was built.
    ChildWalk childWalk(std::string_view name, std::uint64_t hash) const;

    // The libxml2 element itself, for the rule check (src/rules), which reads the tree as
    // libxml2 built it; nullptr for the document node. Read only, while the document lives.
    const _xmlNode *libxmlElement() const;

    friend bool operator==(const XmlNode &a, const XmlNode &b)
    {
        return a.m_tree == b.m_tree && a.m_index == b.m_index;
    }

private:
    friend class XmlDocument;
    static constexpr std::uint32_t documentIndex = UINT32_MAX;

    XmlNode(const detail::XmlTree *tree, std::uint32_t index) : m_tree(tree), m_index(index) {}

    // The tree is held by the document on the heap, so moving the document keeps it in place.
    const detail::XmlTree *m_tree;
    std::uint32_t m_index; // position among the elements, or documentIndex
};

} // namespace vellora::parser
