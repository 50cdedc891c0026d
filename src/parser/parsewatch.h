// SPDX-License-Identifier: MIT
// What the reader sees of a parse while libxml2 runs it: its first error, its depth, and the
// elements as they are made, by standing between libxml2's SAX2 tree builder and the parse.
#pragma once

#include "xmltree.h"

#include <libxml/parser.h>

#include <optional>
#include <string>

namespace vellora::parser::detail {

// Watches a parse: keeps its first error, as "line L, column C: reason", and stops it at an
// element nested deeper than XmlDocument::maxDepth. libxml2 applies that limit itself only
// without XML_PARSE_HUGE, which large attachments need. One watch at a time per thread,
// alive from before the parse starts until it ends.
class ParseWatch
{
public:
    // Takes over the context's error and element callbacks. With a `builder`, numbers the
    // elements as libxml2 makes them; what it made is thrown away (and the tree walked
    // instead) when the parse did anything unforeseen.
    ParseWatch(xmlParserCtxt *context, IndexBuilder *builder);
    ~ParseWatch();
    ParseWatch(const ParseWatch &) = delete;
    ParseWatch &operator=(const ParseWatch &) = delete;

    // The first error of level ERROR or FATAL, namespace errors included; warnings are no
    // damage.
    const std::optional<std::string> &firstError() const { return m_firstError; }

private:
    static void onError(void *userData, xmlErrorPtr error);
    static void onStart(void *userData, const xmlChar *localName, const xmlChar *prefix,
                        const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                        int attributeCount, int defaultedCount, const xmlChar **attributes);
    static void onEnd(void *userData, const xmlChar *localName, const xmlChar *prefix,
                      const xmlChar *uri);

    void record(int line, int column, std::string reason);
    void dropIndex();

    std::optional<std::string> m_firstError;
    int m_depth = 0;
    IndexBuilder *m_index = nullptr;
    startElementNsSAX2Func m_startElement = nullptr;
    endElementNsSAX2Func m_endElement = nullptr;
};

} // namespace vellora::parser::detail
