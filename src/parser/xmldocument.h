// SPDX-License-Identifier: MIT
// An owned libxml2 document tree, its element index, and handles to its nodes, for the
// readers of this folder. No libxml2 pointer leaves this unit.
#pragma once

#include "query.h"

#include "model/sharedtext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellora::parser {

namespace detail {
struct XmlTree;
}
class TextCheck;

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
    // layer counted it; nullopt for the document node and for lines from 65,535 on, which
    // the XML layer does not tell apart.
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

struct CheckedParse;

// A document tree parsed by libxml2, with an index of its elements built right after the
// parse: the elements numbered in document order, each with the end of its subtree, and the
// positions of the elements of each local name. "The first element named X below this one"
// is then a binary search and "all of them" a range, instead of a walk over the subtree.
class XmlDocument
{
public:
    // Parses the text as UTF-8, whatever its XML declaration says, with an empty base URL
    // and the lenient options: recover what can be repaired of malformed XML, print no
    // errors or warnings, never touch the network, and accept text nodes beyond 10 MB
    // (large embedded attachments). Returns the document, or the XML layer's
    // description of why no document with a root element came out.
    static std::variant<XmlDocument, std::string> parse(std::string_view text);

    // What parse gives, and whether the text was well-formed: nullopt when it was, else the
    // first error of level ERROR or FATAL or the first namespace error the XML layer
    // reported, as "line L, column C: reason" ("Document is empty" for an empty text).
    // Warnings do not count. A damaged text may still give a document, recovered in part.
    static CheckedParse parseChecked(std::string_view text);
    // The same for a text libxml2 may read where it stands, without a copy of its own: a
    // std::string ends in a NUL, as libxml2 needs of a buffer it does not own.
    static CheckedParse parseChecked(const std::string &text);
    // The same with what a TextCheck that has seen all of `text` found out already.
    static CheckedParse parseChecked(const std::string &text, const TextCheck &check);

    // The deepest nesting of elements the reader builds, libxml2's own default limit. A
    // deeper element ends the parse: the text is reported as damaged and what came before
    // it is kept.
    static constexpr int maxDepth = 256;

    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;
    ~XmlDocument();

    // The document node: the context of the "//…" queries. Must not be called on a
    // moved-from document.
    XmlNode node() const;

    // The number of elements in the document.
    std::size_t elementCount() const;

    // Whether `element` (a node of this document) holds exactly one piece of text that the
    // tree allocated on its own, which takeTrimmedText can move out.
    bool canTakeText(const XmlNode &element) const;
    // Moves the text of `element`, trimmed, out of the tree, when canTakeText: a large text
    // (a block of its own in the tree's memory) without copying its bytes, a short one as a
    // copy. The element reads as empty afterwards, so only a reader that has read
    // everything else may do it. nullopt, and nothing moved, otherwise.
    std::optional<model::SharedText> takeTrimmedText(const XmlNode &element);

private:
    explicit XmlDocument(std::unique_ptr<detail::XmlTree> tree);
    // parseChecked; `terminated`: a NUL follows the text; `check` has seen all of it.
    static CheckedParse parseText(std::string_view text, bool terminated, const TextCheck &check);

    std::unique_ptr<detail::XmlTree> m_tree;
};

// XmlDocument::parseChecked's result: what parse gives, and the text's damage.
struct CheckedParse
{
    std::variant<XmlDocument, std::string> result;
    std::optional<std::string> damage;
};

} // namespace vellora::parser
