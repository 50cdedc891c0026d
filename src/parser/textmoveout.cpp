// SPDX-License-Identifier: MIT
// XmlDocument: moving an element's text out of the tree, for the attachments that a reader
// takes once everything else is read.
#include "xmldocument.h"

#include "libxmltext.h"
#include "xmltree.h"

#include "model/bytescan.h"
#include "model/text.h"

#include <libxml/dict.h>
#include <libxml/tree.h>

namespace vellora::parser {

using detail::view;

bool XmlDocument::canTakeText(const XmlNode &element) const
{
    if (element.m_tree != m_tree.get() || element.isDocument()) {
        return false;
    }
    const xmlNode *child = m_tree->elements[element.m_index]->children;
    if (!child || child->next || child->type != XML_TEXT_NODE || !child->content) {
        return false;
    }
    // Short texts live inside the node (COMPACT) or in the document's dictionary; only a
    // text with an allocation of its own can change owner.
    const xmlDict *dict = m_tree->document->dict;
    return child->content != reinterpret_cast<const xmlChar *>(&child->properties) &&
           !(dict && xmlDictOwns(const_cast<xmlDict *>(dict), child->content));
}

std::optional<model::SharedText> XmlDocument::takeTrimmedText(const XmlNode &element)
{
    if (!canTakeText(element)) {
        return std::nullopt;
    }
    settle();
    xmlNode *child = m_tree->elements[element.m_index]->children;
    xmlChar *content = child->content;
    child->content = nullptr; // the node reads as empty from now on
    const char *const text = reinterpret_cast<const char *>(content);
    const std::optional<std::size_t> block = m_tree->arena->blockSize(content);
    if (!block) {
        // A piece of the arena goes with the tree: a short text is copied out.
        return model::SharedText(std::string(model::trimmed(view(content))));
    }
    // A large text has a block of its own, which changes owner. One look at it gives its
    // length and, for the usual Base64, the characters the attachment's size is estimated
    // from.
    const model::bytescan::Measure measure =
        model::bytescan::measureUpToNul(std::string_view(text, *block));
    const std::string_view whole(text, measure.length);
    const std::string_view kept = model::trimmed(whole);
    std::optional<std::size_t> characters;
    if (measure.asciiCharacters) {
        // Trimming takes white space off the ends, never half of a CR LF pair.
        const auto start = static_cast<std::size_t>(kept.data() - whole.data());
        characters = *measure.asciiCharacters - model::characterCount(whole.substr(0, start)) -
                     model::characterCount(whole.substr(start + kept.size()));
    }
    std::shared_ptr<const void> owner = m_tree->arena->release(content);
    return model::SharedText(std::move(owner), kept, characters);
}

} // namespace vellora::parser
