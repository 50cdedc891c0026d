// SPDX-License-Identifier: MIT
#include "parsewatch.h"

#include "xmldocument.h"

#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>

#include <cstdint>

namespace vellora::parser::detail {

namespace {

// The watch of the parse running on this thread: libxml2 hands the callbacks its own
// context, and resets the context's fields for private use when a read starts.
thread_local ParseWatch *t_current = nullptr;

std::string depthReason()
{
    return "elements nested deeper than " + std::to_string(XmlDocument::maxDepth) + " levels";
}

} // namespace

ParseWatch::ParseWatch(xmlParserCtxt *context, IndexBuilder *builder) : m_index(builder)
{
    t_current = this;
    context->sax->serror = &ParseWatch::onError;
    m_startElement = context->sax->startElementNs;
    m_endElement = context->sax->endElementNs;
    context->sax->startElementNs = &ParseWatch::onStart;
    context->sax->endElementNs = &ParseWatch::onEnd;
}

ParseWatch::~ParseWatch()
{
    t_current = nullptr;
}

void ParseWatch::record(int line, int column, std::string reason)
{
    if (!m_firstError) {
        m_firstError =
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
    }
}

void ParseWatch::onError(void *, xmlErrorPtr error)
{
    ParseWatch *self = t_current;
    // Namespace errors (an undeclared prefix) come at level ERROR as well; warnings, such as
    // a namespace name that is not an absolute URI, are no damage.
    if (!self || !error || error->level < XML_ERR_ERROR) {
        return;
    }
    std::string reason = error->message ? std::string(error->message) : std::string("error");
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
        reason.pop_back();
    }
    // libxml2 names the option that would lift its depth limit; say what happened.
    if (reason.starts_with("Excessive depth in document")) {
        reason = depthReason();
    }
    self->record(error->line, error->int2, std::move(reason));
}

void ParseWatch::onStart(void *userData, const xmlChar *localName, const xmlChar *prefix,
                         const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                         int attributeCount, int defaultedCount, const xmlChar **attributes)
{
    ParseWatch *self = t_current;
    auto *context = static_cast<xmlParserCtxt *>(userData);
    if (++self->m_depth > XmlDocument::maxDepth) {
        self->record(xmlSAX2GetLineNumber(context), xmlSAX2GetColumnNumber(context), depthReason());
        xmlStopParser(context);
        self->dropIndex();
        return;
    }
    const xmlNode *parent = context->node;
    self->m_startElement(userData, localName, prefix, uri, namespaceCount, namespaces,
                         attributeCount, defaultedCount, attributes);
    // libxml2 keeps an element's line in 16 bits, 65,535 for every later line; the line it
    // counted goes where rules::lineOf reads it.
    xmlNode *const made = context->node;
    if (made && made != parent && made->type == XML_ELEMENT_NODE && made->line == 65535 &&
        context->input && context->input->line >= 65535) {
        made->psvi = reinterpret_cast<void *>(static_cast<std::intptr_t>(context->input->line));
    }
    if (self->m_index) {
        const xmlNode *made = context->node;
        if (made && made != parent && made->type == XML_ELEMENT_NODE) {
            self->m_index->open(const_cast<xmlNode *>(made));
        } else {
            self->dropIndex();
        }
    }
}

void ParseWatch::dropIndex()
{
    if (m_index) {
        m_index->drop();
        m_index = nullptr;
    }
}

void ParseWatch::onEnd(void *userData, const xmlChar *localName, const xmlChar *prefix,
                       const xmlChar *uri)
{
    ParseWatch *self = t_current;
    --self->m_depth;
    if (self->m_index) {
        // libxml2 ends the element it made last and has not ended yet.
        const xmlNode *ending = static_cast<xmlParserCtxt *>(userData)->node;
        if (ending && ending == self->m_index->innermost()) {
            self->m_index->close();
        } else {
            self->dropIndex();
        }
    }
    self->m_endElement(userData, localName, prefix, uri);
}

} // namespace vellora::parser::detail
