// SPDX-License-Identifier: MIT
// XmlDocument: the parse, from the text to the tree and its index.
#include "xmldocument.h"

#include "entitylimit.h"
#include "libxmlinput.h"
#include "libxmlsetup.h"
#include "parsewatch.h"
#include "textcheck.h"
#include "treearena.h"
#include "xmltree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cassert>
#include <limits>
#include <string>
#include <utility>

namespace vellora::parser {

namespace {

struct ParserContextFree
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

std::string describe(const xmlError *error)
{
    if (!error || !error->message) {
        return {};
    }
    std::string message(error->message);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    if (error->line > 0) {
        message += " (line " + std::to_string(error->line) + ")";
    }
    return message;
}

} // namespace

std::variant<XmlDocument, std::string> XmlDocument::parse(std::string_view text)
{
    return std::move(parseChecked(text).result);
}

CheckedParse XmlDocument::parseChecked(std::string_view text)
{
    return parseText(text, false, TextCheck::markupOf(text));
}

CheckedParse XmlDocument::parseCheckedInPlace(const std::string &text)
{
    return parseText(text, true, TextCheck::markupOf(text));
}

CheckedParse XmlDocument::parseCheckedInPlace(const std::string &text, const TextCheck &check)
{
    return parseText(text, true, check.complete() ? check : TextCheck::markupOf(text));
}

CheckedParse XmlDocument::parseText(std::string_view text, bool inPlace, const TextCheck &check)
{
    if (text.empty()) {
        return {std::string("Document is empty"), std::string("Document is empty")};
    }
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {std::string("the text is larger than 2 GB"),
                std::string("the text is larger than 2 GB")};
    }
    setUpLibxml();
    // Everything libxml2 allocates for this parse, the tree included, comes from the arena,
    // which the tree keeps; what the parse frees on the way is given back with it.
    auto arena = std::make_unique<TreeArena>();
    const TreeArena::Scope scope(*arena);
    // The last error libxml2 keeps for the thread points into the arena: forgotten before
    // the scope ends, since the arena may end long before the thread's next parse.
    struct ForgetLastError
    {
        ~ForgetLastError() { xmlResetLastError(); }
    } forgetLastError;
    std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
    if (!context) {
        return {std::string("out of memory"), std::string("out of memory")};
    }
    // RECOVER | NOERROR | NOWARNING, and no network access for anything the text refers to.
    // COMPACT stores short texts inside their nodes: less memory, the same tree to read.
    // IGNORE_ENC: the text is UTF-8 whatever its declaration names; without it libxml2
    // would switch to the declared encoding for the pieces that follow the declaration.
    // BIG_LINES: text nodes keep lines beyond 65,535 as well (elements, see ParseWatch).
    int options = XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET |
                  XML_PARSE_COMPACT | XML_PARSE_IGNORE_ENC | XML_PARSE_BIG_LINES;
    // By default libxml2 stops at a text node of more than 10 MB and drops the rest of the
    // document: an invoice embedding a large PDF would lose its parties, totals and lines,
    // which follow the attachment. XML_PARSE_HUGE lifts that limit but also switches off
    // the guard against entity expansion bombs, so it is only used for texts that declare
    // no entities; without a declaration nothing can expand beyond the text itself.
    const bool declaresEntities = check.declaresEntities();
    if (!declaresEntities) {
        options |= XML_PARSE_HUGE;
    }
    // A UTF-8 byte-order mark is not part of the text; libxml2 skips it only when it sees
    // the whole buffer before it starts, so it is left out here.
    const std::string_view body = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    // NOERROR only silences the printed messages: errors still reach the structured
    // handler, which keeps the first one.
    // Without entities the elements are numbered as libxml2 makes them, while they are at
    // hand; an entity's replacement text makes elements that are not part of the tree, so
    // then the tree is walked once it stands.
    detail::IndexBuilder builder;
    detail::IndexBuilder *const building = declaresEntities ? nullptr : &builder;
    if (building) {
        building->expect(body.size());
    }
    const detail::ParseWatch watch(context.get(), building);
    const detail::TextRoad road =
        inPlace && !check.holdsNul() ? detail::TextRoad::inPlace : detail::TextRoad::inPieces;
    const std::optional<xmlDoc *> started = detail::parseText(context.get(), body, road, options);
    if (!started) {
        return {std::string("out of memory"), std::string("out of memory")};
    }
    xmlDoc *const parsed = *started;
    // A parse that failed without a word still left a damaged text.
    auto damage = [&](const std::string &fallback) {
        return watch.firstError() ? watch.firstError() : std::optional<std::string>(fallback);
    };
    if (!parsed) {
        std::string reason = describe(xmlCtxtGetLastError(context.get()));
        if (reason.empty()) {
            reason = "no document could be built from the text";
        }
        return {reason, damage(reason)};
    }
    if (!xmlDocGetRootElement(parsed)) {
        std::string reason = describe(xmlCtxtGetLastError(context.get()));
        if (reason.empty()) {
            reason = "the document has no root element";
        }
        return {reason, damage(reason)};
    }
    std::optional<std::string> damaged = watch.firstError();
    if (!damaged && (!context->wellFormed || !context->nsWellFormed)) {
        damaged = "the text is not well-formed XML";
    }
    if (declaresEntities) {
        if (std::optional<std::string> tooMuch = detail::limitEntityExpansion(parsed);
            tooMuch && !damaged) {
            damaged = std::move(tooMuch);
        }
    }
    return {XmlDocument(std::make_unique<detail::XmlTree>(std::move(arena), parsed, building)),
            std::move(damaged)};
}

XmlDocument::XmlDocument(std::unique_ptr<detail::XmlTree> tree) : m_tree(std::move(tree)) {}
XmlDocument::XmlDocument(XmlDocument &&other) noexcept
    : m_tree(std::move(other.m_tree)), m_beforeChange(std::exchange(other.m_beforeChange, nullptr))
{}

XmlDocument &XmlDocument::operator=(XmlDocument &&other) noexcept
{
    if (this != &other) {
        settle();
        m_tree = std::move(other.m_tree);
        m_beforeChange = std::exchange(other.m_beforeChange, nullptr);
    }
    return *this;
}

XmlDocument::~XmlDocument()
{
    settle();
}

void XmlDocument::waitBeforeChange(std::function<void()> wait)
{
    m_beforeChange = std::move(wait);
}

void XmlDocument::settle()
{
    if (m_beforeChange) {
        std::exchange(m_beforeChange, nullptr)();
    }
}

XmlNode XmlDocument::node() const
{
    assert(m_tree && "node() of a moved-from XmlDocument");
    return XmlNode(m_tree.get(), XmlNode::documentIndex);
}

std::size_t XmlDocument::elementCount() const
{
    return m_tree ? m_tree->elements.size() : 0;
}

} // namespace vellora::parser
