// SPDX-License-Identifier: MIT
#include "xmltreeparser.h"

#include "model/text.h"
#include "parser/libxmlsetup.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace vellora::xmlview {

namespace {

// A null pointer becomes an empty view; any other pointer must be NUL-terminated.
std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

// For example, prefix "xs" and local name "element" give "xs:element". The namespace URI plays no
// part, so two prefixes bound to one URI give different names.
std::string qualifiedName(const xmlChar *localName, const xmlChar *prefix)
{
    std::string name;
    if (prefix) {
        name.append(view(prefix)).push_back(':');
    }
    name.append(view(localName));
    return name;
}

// parse() sets the context's userData to the context itself and its _private to the tree builder.
// Every SAX callback's void* is therefore the parser context, and the builder is reached through
// it.
XMLTreeParser &receiver(void *context)
{
    auto *parserContext = static_cast<xmlParserCtxtPtr>(context);
    return *static_cast<XMLTreeParser *>(parserContext->_private);
}

// Attribute values are slices of the input that are not NUL-terminated, hence the begin/end
// pointers. The namespace declaration parameters are unnamed and unused, so xmlns attributes never
// appear. A std::map orders attributes by name, not by their order in the document.
void onStartElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *,
                    int, const xmlChar **, int attributeCount, int, const xmlChar **attributes)
{
    std::map<std::string, std::string> map;
    // Five pointers per attribute: local name, prefix, URI, value start, value end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar **attribute = attributes + 5 * i;
        const auto *begin = reinterpret_cast<const char *>(attribute[3]);
        const auto *end = reinterpret_cast<const char *>(attribute[4]);
        map[qualifiedName(attribute[0], attribute[1])] =
            std::string(begin, static_cast<std::size_t>(end - begin));
    }
    receiver(context).elementStarted(qualifiedName(localName, prefix), std::move(map));
}

void onEndElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    receiver(context).elementEnded();
}

// Registered for text, CDATA and ignorable whitespace, so every character chunk counts against one
// budget. Shifting right by 20 turns the byte limit into whole MiB. Stopping the parser makes this
// the recorded error unless an earlier one was already stored.
void onCharacters(void *context, const xmlChar *text, int length)
{
    XMLTreeParser &parser = receiver(context);
    // Entities that refer to each other many times over (the quadratic blow-up) pass
    // libxml2's guard yet stand for gigabytes of text: past the limit the parse ends.
    if (!parser.charactersAllowed(static_cast<std::size_t>(length))) {
        auto *parserContext = static_cast<xmlParserCtxtPtr>(context);
        parser.errorOccurred(XMLReaderError{
            "entity references stand for more than " +
                std::to_string(XMLTreeParser::maxEntityExpansion >> 20) + " MiB of text",
            xmlSAX2GetLineNumber(parserContext), xmlSAX2GetColumnNumber(parserContext)});
        xmlStopParser(parserContext);
        return;
    }
    parser.charactersFound(
        std::string_view(reinterpret_cast<const char *>(text), static_cast<std::size_t>(length)));
}

// Comment text is kept verbatim, unlike text nodes, which are trimmed.
void onComment(void *context, const xmlChar *text)
{
    receiver(context).commentFound(view(text));
}

// A PI without data gets nullopt, so its node has no attributes.
void onProcessingInstruction(void *context, const xmlChar *target, const xmlChar *data)
{
    std::optional<std::string_view> pseudo;
    if (data) {
        pseudo = view(data);
    }
    receiver(context).processingInstructionFound(view(target), pseudo);
}

// Trailing newlines and spaces are stripped from libxml2's message. The column comes from int2,
// where libxml2 puts it for parser errors.
void onError(void *context, xmlErrorPtr error)
{
    if (!error || error->level < XML_ERR_ERROR) {
        return; // warnings are not faults of the document
    }
    std::string message(view(reinterpret_cast<const xmlChar *>(error->message)));
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    receiver(context).errorOccurred(XMLReaderError{std::move(message), error->line, error->int2});
}

// An external entity would bring in a file or a network resource. It is declared as an empty
// internal entity instead, so references to it read as nothing and its content never reaches
// the tree. (Returning nothing from the entity lookup is not enough: libxml2 then asks its
// own SAX2 lookup, which loads the file.)
void onEntityDeclaration(void *context, const xmlChar *name, int type, const xmlChar *publicId,
                         const xmlChar *systemId, xmlChar *content)
{
    // Static and mutable because xmlSAX2EntityDecl takes a non-const content pointer.
    static xmlChar empty[] = "";
    switch (type) {
    case XML_EXTERNAL_GENERAL_PARSED_ENTITY:
        xmlSAX2EntityDecl(context, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, empty);
        return;
    case XML_EXTERNAL_PARAMETER_ENTITY:
        xmlSAX2EntityDecl(context, name, XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, empty);
        return;
    // Internal entities pass through unchanged, so SAX2 records them for substitution under
    // XML_PARSE_NOENT.
    default:
        xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
        return;
    }
}

xmlParserInputPtr onResolveEntity(void *, const xmlChar *, const xmlChar *)
{
    return nullptr; // nothing outside the text is ever read
}

// The context's SAX2 document callbacks may have built a document holding the DTD and its
// entities; it is freed before the context itself.
struct ContextFree
{
    void operator()(xmlParserCtxtPtr context) const
    {
        if (context->myDoc) {
            xmlFreeDoc(context->myDoc);
            context->myDoc = nullptr;
        }
        xmlFreeParserCtxt(context);
    }
};

std::string trimmedText(std::string_view text)
{
    return std::string(model::trimmed(text));
}

} // namespace

std::string errorDescription(const XMLParseError &error)
{
    if (const auto *own = std::get_if<XMLParsingError>(&error)) {
        return *own == XMLParsingError::invalidData ? "Invalid XML data" : "XML parsing failed";
    }
    const auto &reader = std::get<XMLReaderError>(error);
    return "Line " + std::to_string(reader.line) + ", column " + std::to_string(reader.column) +
           ": " + reader.message;
}

// For example, ` version="1.0" encoding='UTF-8'` gives {encoding: UTF-8, version: 1.0}. Scanning
// stops at the first malformed step and keeps the pairs already read, so `a="1" b` gives {a: 1}.
// Keys are trimmed, and leading blanks of a value are skipped. An empty value such as `a=""` also
// ends the scan, and a repeated key keeps its last value.
std::map<std::string, std::string> parsePseudoAttributes(std::string_view data)
{
    std::map<std::string, std::string> pairs;
    std::size_t position = 0;
    // The scanner skips white space and line breaks before each step.
    auto skipBlanks = [&] {
        const std::string_view rest = data.substr(position);
        const std::string_view after = model::trimmed(rest);
        position =
            after.empty() ? data.size() : static_cast<std::size_t>(after.data() - data.data());
    };
    auto scanUpTo = [&](char stop) -> std::optional<std::string_view> {
        skipBlanks();
        const std::size_t found = data.find(stop, position);
        const std::size_t end = found == std::string_view::npos ? data.size() : found;
        if (end == position) {
            return std::nullopt;
        }
        std::string_view scanned = data.substr(position, end - position);
        position = end;
        return scanned;
    };
    auto scanCharacter = [&](char wanted) {
        skipBlanks();
        if (position < data.size() && data[position] == wanted) {
            ++position;
            return true;
        }
        return false;
    };

    skipBlanks();
    while (position < data.size()) {
        const auto key = scanUpTo('=');
        if (!key || !scanCharacter('=')) {
            break;
        }
        char quote = '\'';
        if (!scanCharacter('\'')) {
            if (!scanCharacter('"')) {
                break;
            }
            quote = '"';
        }
        const auto value = scanUpTo(quote);
        if (!value || !scanCharacter(quote)) {
            break;
        }
        pairs[trimmedText(*key)] = std::string(*value);
        skipBlanks();
    }
    return pairs;
}

// One random UUID's bytes seed the engine through seed_seq, so each source gives its own sequence
// and each id costs only two draws.
NodeIdSource::NodeIdSource()
{
    const auto seed = model::Uuid::random().bytes();
    std::seed_seq sequence(seed.begin(), seed.end());
    m_engine.seed(sequence);
}

// The two draws are packed big-endian: `high` fills bytes 0–7 and `low` fills bytes 8–15. Byte i
// takes bits 56−8i upward, so bytes[0] is the top byte of `high`.
model::Uuid NodeIdSource::next()
{
    model::Uuid::Bytes bytes{};
    const std::uint64_t high = m_engine();
    const std::uint64_t low = m_engine();
    for (int i = 0; i < 8; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return model::Uuid(bytes);
}

// Rvalue-qualified because the fields are moved out; the builder is spent afterwards.
XMLNode XMLNodeBuilder::build(NodeIdSource &ids) &&
{
    return XMLNode(ids.next(), std::move(name), std::move(attributes), std::move(textContent),
                   nodeType, std::move(children));
}

XMLTreeParser::XMLTreeParser()
{
    parser::setUpLibxml();
}

// All state is reset first, so one parser can parse several texts in turn. The budget is the text
// size plus maxEntityExpansion: a 1,000-byte text may deliver 1,000 + maxEntityExpansion
// characters. A recorded error wins over reported success. Otherwise the document element is
// returned, and only without one the last top-level comment or PI.
XMLParseResult XMLTreeParser::parse(std::string_view text)
{
    m_nodeStack.clear();
    m_documentElement.reset();
    m_lastTopLevelNode.reset();
    m_currentTextContent.clear();
    m_parseError.reset();
    m_characterBudget = text.size() + maxEntityExpansion;

    // libxml2 takes the length as an int, hence the INT_MAX limit. Invalid UTF-8 is refused before
    // the reader sees it.
    if (model::firstInvalidUtf8Offset(text) || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return XMLParseError{XMLParsingError::invalidData};
    }

    std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())));
    if (!context) {
        return XMLParseError{XMLParsingError::parsingFailed};
    }
    // The context frees its handler block, so it comes from libxml2's allocator.
    auto *handler = static_cast<xmlSAXHandlerPtr>(xmlMalloc(sizeof(xmlSAXHandler)));
    if (!handler) {
        return XMLParseError{XMLParsingError::parsingFailed};
    }
    std::memset(handler, 0, sizeof(xmlSAXHandler));
    xmlSAXVersion(handler, 2); // document, DTD and entity bookkeeping of libxml2's SAX2
    handler->startElementNs = onStartElement;
    handler->endElementNs = onEndElement;
    // Clearing the SAX1 element callbacks leaves only the namespace-aware ones to fire.
    handler->startElement = nullptr;
    handler->endElement = nullptr;
    handler->characters = onCharacters;
    handler->cdataBlock = onCharacters; // CDATA is character data like any other
    handler->ignorableWhitespace = onCharacters;
    handler->comment = onComment;
    handler->processingInstruction = onProcessingInstruction;
    // With NOENT, entity references are substituted, and their content arrives through the
    // character callbacks.
    handler->reference = nullptr;
    handler->entityDecl = onEntityDeclaration;
    handler->resolveEntity = onResolveEntity;
    handler->externalSubset = nullptr;
    // Without the plain callbacks, every report goes through onError with structured line and
    // column information.
    handler->warning = nullptr;
    handler->error = nullptr;
    handler->fatalError = nullptr;
    handler->serror = onError;
    // The context's own default handler is freed before this one replaces it.
    xmlFree(context->sax);
    context->sax = handler;
    // xmlSAX2EntityDecl and the other SAX2 helpers expect their void* to be the parser context.
    context->userData = context.get();
    context->_private = this;
    // Entities are substituted; no network, no DTD loading, no declared-encoding switch (the
    // text is UTF-8 whatever its declaration says). No XML_PARSE_HUGE: libxml2's limits on
    // depth, text size and entity expansion stay in force against hostile input.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC |
                                         XML_PARSE_NOWARNING);
    // The encoding is forced to UTF-8, which the check above has already confirmed.
    xmlSwitchEncoding(context.get(), XML_CHAR_ENCODING_UTF8);
    const int status = xmlParseDocument(context.get());
    // A parse can return 0 and still be marked not well-formed, so both are required.
    const bool succeeded = status == 0 && context->wellFormed;

    // Elements still open after a stopped or failed parse are discarded.
    m_nodeStack.clear();
    if (m_parseError) {
        return XMLParseError{*std::move(m_parseError)};
    }
    if (succeeded) {
        if (m_documentElement) {
            return *std::move(m_documentElement);
        }
        if (m_lastTopLevelNode) {
            return *std::move(m_lastTopLevelNode);
        }
    }
    return XMLParseError{XMLParsingError::parsingFailed};
}

// Chunks are joined, then trimmed: for example, "  hi \n" becomes a text node "hi".
// Whitespace-only text and text outside any element make no node. Child elements, comments and PIs
// flush first, so text around them becomes separate nodes.
void XMLTreeParser::flushText()
{
    if (!m_currentTextContent.empty()) {
        std::string text = trimmedText(m_currentTextContent);
        if (!text.empty() && !m_nodeStack.empty()) {
            m_nodeStack.back().children.push_back(
                XMLNode(m_ids.next(), "text", {}, std::move(text), XMLNodeType::text, {}));
        }
    }
    m_currentTextContent.clear();
}

// At the top level, an element becomes the document element, while each comment or PI replaces the
// previous one, so only the last survives.
void XMLTreeParser::addNode(XMLNodeBuilder builder)
{
    XMLNode node = std::move(builder).build(m_ids);
    if (m_nodeStack.empty()) {
        if (node.nodeType == XMLNodeType::element) {
            m_documentElement = std::move(node);
        } else {
            m_lastTopLevelNode = std::move(node);
        }
    } else {
        m_nodeStack.back().children.push_back(std::move(node));
    }
}

void XMLTreeParser::elementStarted(std::string name, std::map<std::string, std::string> attributes)
{
    flushText();
    m_nodeStack.push_back(XMLNodeBuilder{
        std::move(name), std::move(attributes), std::nullopt, XMLNodeType::element, {}});
}

void XMLTreeParser::elementEnded()
{
    flushText();
    // A stray end with nothing open is ignored.
    if (m_nodeStack.empty()) {
        return;
    }
    XMLNodeBuilder builder = std::move(m_nodeStack.back());
    m_nodeStack.pop_back();
    addNode(std::move(builder));
}

// The budget never goes below zero. Once a chunk overruns it, it is set to 0, so any later
// non-empty chunk fails too. For example, with a budget of 10, a chunk of 4 leaves 6, then a chunk
// of 7 returns false and leaves 0.
bool XMLTreeParser::charactersAllowed(std::size_t count)
{
    if (count > m_characterBudget) {
        m_characterBudget = 0;
        return false;
    }
    m_characterBudget -= count;
    return true;
}

void XMLTreeParser::charactersFound(std::string_view text)
{
    // Text only accumulates here; flushText turns it into a node.
    m_currentTextContent.append(text);
}

void XMLTreeParser::commentFound(std::string_view text)
{
    flushText();
    addNode(XMLNodeBuilder{"comment", {}, std::string(text), XMLNodeType::comment, {}});
}

// A PI whose target is "xml" becomes a declaration node. Its data is read as pseudo-attributes
// such as version and encoding.
void XMLTreeParser::processingInstructionFound(std::string_view target,
                                               std::optional<std::string_view> data)
{
    flushText();
    addNode(XMLNodeBuilder{
        std::string(target),
        data ? parsePseudoAttributes(*data) : std::map<std::string, std::string>{},
        std::nullopt,
        target == "xml" ? XMLNodeType::declaration : XMLNodeType::processingInstruction,
        {}});
}

void XMLTreeParser::errorOccurred(XMLReaderError error)
{
    // The first fault is the one to show: libxml2 goes on reading after it and reports the
    // consequences ("Premature end of data" after a mismatched tag), which say less.
    if (!m_parseError) {
        m_parseError = std::move(error);
    }
}

} // namespace vellora::xmlview
