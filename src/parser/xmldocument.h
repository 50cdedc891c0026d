// SPDX-License-Identifier: MIT
// An owned libxml2 document tree and its element index, for the readers of this folder. No
// libxml2 pointer leaves this unit.
#pragma once

#include "xmlnode.h"

#include "model/sharedtext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vellora::parser {

class TextCheck;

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
    // libxml2 is handed the text in pieces, each of which it copies.
    static CheckedParse parseChecked(std::string_view text);
    // parseChecked without the copies: libxml2 reads the text where it stands (a std::string
    // ends in a NUL, as libxml2 needs of a buffer it does not own). The same tree and damage;
    // a text that holds a NUL byte is still handed over in pieces.
    static CheckedParse parseCheckedInPlace(const std::string &text);
    // The same with what a TextCheck that has seen all of `text` found out already.
    static CheckedParse parseCheckedInPlace(const std::string &text, const TextCheck &check);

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

    // Has `wait` run once before the tree first changes or goes: before a text is taken out
    // of it, when it is freed, or when another document is moved into this one. A reader on
    // another thread that must see the tree whole is waited for there. Replaces any earlier
    // `wait` that has not run.
    void waitBeforeChange(std::function<void()> wait);

private:
    explicit XmlDocument(std::unique_ptr<detail::XmlTree> tree);
    // parseChecked; `inPlace`: a NUL follows the text, which libxml2 may read where it stands
    // unless it holds a NUL of its own; `check` has seen all of it.
    static CheckedParse parseText(std::string_view text, bool inPlace, const TextCheck &check);
    // Runs the `wait` of waitBeforeChange, if one is pending.
    void settle();

    std::unique_ptr<detail::XmlTree> m_tree;
    std::function<void()> m_beforeChange;
};

// XmlDocument::parseChecked's result: what parse gives, and the text's damage.
struct CheckedParse
{
    std::variant<XmlDocument, std::string> result;
    std::optional<std::string> damage;
};

} // namespace vellora::parser
