// SPDX-License-Identifier: MIT
// The element tree the rule engine walks: one record per element of the checked invoice in
// document order, made in one walk over libxml2's tree and reading libxml2's nodes for
// names, texts and attributes. Only this room's sources include it (it holds libxml2 types).
#pragma once

#include <libxml/tree.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellora::rules {

class Tree
{
public:
    // Index 0 is the document node; the checked element (`root`) is index 1, as if it were
    // the document's root element, whatever lies around it (an envelope, say).
    static constexpr std::uint32_t document = 0;

    explicit Tree(const xmlNode *root);

    struct Element
    {
        const xmlNode *node; // nullptr for the document node
        // The text of an element whose text is one piece (one text or CDATA child, or none),
        // where libxml2 keeps it; nullptr for any other
        const char *text;
        const xmlAttr *attributes; // the first, as libxml2 links them; nullptr for none
        std::uint32_t parent;      // the document node's own parent is itself
        std::uint32_t end;         // one past the last descendant
        std::uint32_t name;        // the id of the expanded name (namespace and local name)
        std::uint32_t ns;          // the id of the namespace
        std::uint32_t qname;       // the id of the name as written: prefix, namespace, local name
        std::uint32_t textSize;
    };

    // The id of an expanded name or a namespace in this tree; nullopt when no element has
    // it. The document node has neither.
    std::optional<std::uint32_t> nameId(std::string_view namespaceUri,
                                        std::string_view localName) const;
    // The same for the expanded name written as namespace, '\n', local name.
    std::optional<std::uint32_t> nameId(std::string_view expandedName) const;
    std::optional<std::uint32_t> namespaceId(std::string_view namespaceUri) const;
    static constexpr std::uint32_t noId = UINT32_MAX;
    // The number of distinct expanded names: name ids are below it.
    std::uint32_t nameCount() const { return static_cast<std::uint32_t>(m_names.size()); }
    // The number of distinct names as written: qname ids are below it.
    std::uint32_t qnameCount() const { return static_cast<std::uint32_t>(m_qnames.size()); }

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_elements.size()); }
    const Element &operator[](std::uint32_t index) const { return m_elements[index]; }

    std::string_view localName(std::uint32_t index) const;
    std::string_view namespaceUri(std::uint32_t index) const;
    std::string_view prefix(std::uint32_t index) const;
    // The element's line in the text; 0 when unknown.
    long line(std::uint32_t index) const;

    // The string value: every text and CDATA below, in document order.
    std::string stringValue(std::uint32_t index) const;
    // The same without a copy where the element holds its text in one piece (a view into
    // the document); else written into `storage`, which the view then shows.
    std::string_view textView(std::uint32_t index, std::string &storage) const
    {
        const Element &element = m_elements[index];
        return element.text ? std::string_view(element.text, element.textSize)
                            : textInPieces(index, storage);
    }

private:
    // The elements last identified, by a hash of their name's and namespace's pointers.
    struct Recent
    {
        struct Seen
        {
            const xmlChar *name = nullptr;
            const xmlNs *ns = nullptr;
            std::uint32_t index = 0;
        };
        std::array<Seen, 256> slots{};
    };
    void identify(Element &element, Recent &recent);
    void noteText(Element &element);
    std::string_view textInPieces(std::uint32_t index, std::string &storage) const;

    std::vector<Element> m_elements;
    // By libxml2's name and namespace pointers (names come from the parser's dictionary).
    std::unordered_map<const void *, std::uint32_t> m_byPointers;
    // Looked up by views: the rules' names are views of interned texts.
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>{}(text);
        }
    };
    using ByText = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;
    ByText m_names;                                          // uri + '\n' + local name
    ByText m_namespaces;                                     // uri
    std::unordered_map<std::string, std::uint32_t> m_qnames; // prefix + '\n' + expanded name
};

// The text of an attribute's value.
std::string attributeValue(const xmlAttr *attribute);
// The same without a copy where the value is one piece; else written into `storage`.
std::string_view attributeView(const xmlAttr *attribute, std::string &storage);

} // namespace vellora::rules
