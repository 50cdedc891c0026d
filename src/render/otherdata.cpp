// SPDX-License-Identifier: MIT
#include "render/otherdata.h"

#include "model/ascii.h"
#include "model/xmlspace.h"
#include "parser/libxmlsetup.h"
#include "ui/localization.h"

#include <QLocale>

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

namespace vellora::render {

namespace {

using model::ascii::isDigit;

// The text as the term tree gives a date: "20240301" as "2024-03-01", "2024-03-01+01:00" as
// "2024-03-01"; any other text as it is.
std::string canonical(std::string_view text)
{
    text = model::trimXmlSpace(text);
    if (text.size() == 8 && std::all_of(text.begin(), text.end(), isDigit)) {
        return std::string(text.substr(0, 4)) + '-' + std::string(text.substr(4, 2)) + '-' +
               std::string(text.substr(6, 2));
    }
    if (text.size() > 10 && text[4] == '-' && text[7] == '-' &&
        std::all_of(text.begin(), text.begin() + 4, isDigit) && !isDigit(text[10])) {
        return std::string(text.substr(0, 10));
    }
    return std::string(text);
}

// The texts of the terms, by the line they were read from; those of a line not known
// together. Each is taken once.
class TermTexts
{
public:
    explicit TermTexts(const terms::TermTree &tree)
    {
        terms::forEachTerm(tree, [this](std::string_view, const terms::Term &term) {
            if (term.details && term.details->content) {
                // An attachment: its element's content is Base64, never a value here; its
                // file name is the term's.
                if (term.details->filename) {
                    ++m_filenames[*term.details->filename];
                }
                return;
            }
            if (term.line) {
                m_byLine[*term.line].push_back(canonical(term.value));
            } else {
                ++m_unknownLine[canonical(term.value)];
            }
        });
    }

    // Whether a term holds `text` read from `line` (0: not known); takes it if so.
    bool take(std::uint32_t line, const std::string &text)
    {
        if (line != 0) {
            if (const auto found = m_byLine.find(line); found != m_byLine.end()) {
                std::vector<std::string> &texts = found->second;
                if (const auto match = std::find(texts.begin(), texts.end(), text);
                    match != texts.end()) {
                    texts.erase(match);
                    return true;
                }
            }
        }
        const auto found = m_unknownLine.find(text);
        if (found == m_unknownLine.end() || found->second == 0) {
            return false;
        }
        --found->second;
        return true;
    }

    // Whether a term holds an attachment named `filename`; takes it if so.
    bool takeFilename(const std::string &filename)
    {
        const auto found = m_filenames.find(filename);
        if (found == m_filenames.end() || found->second == 0) {
            return false;
        }
        --found->second;
        return true;
    }

private:
    std::unordered_map<std::string, std::size_t> m_filenames;
    std::unordered_map<std::uint32_t, std::vector<std::string>> m_byLine;
    std::unordered_map<std::string, std::size_t> m_unknownLine;
};

bool isBinaryObject(std::string_view name)
{
    return name == "EmbeddedDocumentBinaryObject" || name == "AttachmentBinaryObject";
}

std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Goes through the XML's elements as libxml2 reads them (SAX, no tree), listing the values no
// term holds.
class Reader
{
public:
    explicit Reader(const terms::TermTree &tree) : m_texts(tree) {}

    std::vector<Field> read(std::string_view xml);

private:
    static Reader &of(void *reader) { return *static_cast<Reader *>(reader); }
    static void startElement(void *context, const xmlChar *name, const xmlChar *, const xmlChar *,
                             int, const xmlChar **, int attributeCount, int,
                             const xmlChar **attributes);
    static void endElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *);
    static void characters(void *context, const xmlChar *text, int length);

    void add(Field field, const std::string &key);

    TermTexts m_texts;
    xmlParserCtxt *m_context = nullptr;
    std::vector<Field> m_out;
    // The same value at the same path (the tax scheme "VAT" of every line) is listed once,
    // with how often the file writes it.
    std::unordered_map<std::string, std::size_t> m_seen;
    std::vector<std::size_t> m_counts;
    std::string m_path;
    std::vector<std::size_t> m_pathEnds;
    // The element open last: its line and text, while no child element has opened in it.
    struct Open
    {
        bool leaf = false;
        bool binary = false;
        std::uint32_t line = 0;
        std::string text;
    } m_open;
};

std::optional<std::uint32_t> lineOrUnknown(std::uint32_t line)
{
    return line ? std::optional<std::uint32_t>(line) : std::nullopt;
}

void Reader::add(Field field, const std::string &key)
{
    const auto [at, added] = m_seen.try_emplace(key, m_out.size());
    if (added) {
        m_out.push_back(std::move(field));
        m_counts.push_back(1);
    } else {
        ++m_counts[at->second];
    }
}

void Reader::startElement(void *context, const xmlChar *name, const xmlChar *, const xmlChar *, int,
                          const xmlChar **, int attributeCount, int, const xmlChar **attributes)
{
    Reader &self = of(context);
    const std::string_view local = view(name);
    self.m_pathEnds.push_back(self.m_path.size());
    self.m_path += '/';
    self.m_path += local;
    self.m_open.leaf = true;
    self.m_open.binary = isBinaryObject(local);
    // The line libxml2 gives the element as well, which is the one its terms know.
    self.m_open.line =
        static_cast<std::uint32_t>(std::max(0, xmlSAX2GetLineNumber(self.m_context)));
    self.m_open.text.clear();
    if (!self.m_open.binary) {
        return;
    }
    // An embedded document no term holds: its name (and type) is listed, not its Base64
    // content. Each attribute is five pointers: name, prefix, namespace, value, its end.
    std::string filename, mime;
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar *const *attribute = attributes + 5 * i;
        const std::string_view attributeName = view(attribute[0]);
        if (attribute[1] != nullptr) {
            continue;
        }
        const std::string value(reinterpret_cast<const char *>(attribute[3]),
                                static_cast<std::size_t>(attribute[4] - attribute[3]));
        if (attributeName == "filename") {
            filename = value;
        } else if (attributeName == "mimeCode") {
            mime = value;
        }
    }
    if (!filename.empty() && !self.m_texts.takeFilename(filename)) {
        const QString shown =
            mime.empty() ? qs(filename)
                         : qs(filename) + QStringLiteral(" (") + qs(mime) + QLatin1Char(')');
        self.m_out.push_back({QStringLiteral("filename"),
                              shown,
                              {},
                              qs(self.m_path) + QStringLiteral("/@filename"),
                              lineOrUnknown(self.m_open.line)});
        self.m_counts.push_back(1);
    }
}

void Reader::characters(void *context, const xmlChar *text, int length)
{
    Reader &self = of(context);
    if (self.m_open.leaf && !self.m_open.binary) {
        self.m_open.text.append(reinterpret_cast<const char *>(text),
                                static_cast<std::size_t>(length));
    }
}

void Reader::endElement(void *context, const xmlChar *name, const xmlChar *, const xmlChar *)
{
    Reader &self = of(context);
    Open &open = self.m_open;
    if (open.leaf && !open.binary) {
        const std::string written(model::trimXmlSpace(open.text));
        const std::string asTerm = canonical(written);
        // A date with a time or zone after the day: the term holds the day, the rest is
        // listed here.
        const bool moreThanTheDay =
            asTerm.size() == 10 && written.size() > 10 && written.compare(0, 10, asTerm) == 0;
        if (!written.empty() && (!self.m_texts.take(open.line, asTerm) || moreThanTheDay)) {
            std::string key = self.m_path;
            key += '\0';
            key += written;
            // The line of the first of equal values.
            self.add({qs(view(name)),
                      shortened(qs(written)),
                      {},
                      qs(self.m_path),
                      lineOrUnknown(open.line)},
                     key);
        }
    }
    open.leaf = false;
    if (!self.m_pathEnds.empty()) {
        self.m_path.resize(self.m_pathEnds.back());
        self.m_pathEnds.pop_back();
    }
}

std::vector<Field> Reader::read(std::string_view xml)
{
    parser::setUpLibxml();
    // Only the elements and their text, given to this reader itself (not to the parser's
    // context): nothing outside the text is read (no external subset, no external entity),
    // no declaration is kept and no entity the text declares is looked up, since a reader
    // without a tree would parse an entity's text again at each reference (100,000
    // references to a long entity never end). Such a reference ends the reading as an
    // error; the five entities of XML itself are read. Errors are kept quiet.
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = &Reader::startElement;
    handler.endElementNs = &Reader::endElement;
    handler.characters = &Reader::characters;
    handler.cdataBlock = &Reader::characters;
    handler.ignorableWhitespace = &Reader::characters;
    handler.getEntity = [](void *, const xmlChar *name) { return xmlGetPredefinedEntity(name); };
    handler.serror = [](void *, xmlErrorPtr) {};
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(
        xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr), &xmlFreeParserCtxt);
    if (!context) {
        return {};
    }
    m_context = context.get();
    // As the term tree's reader reads it: no network, the text is UTF-8 whatever it declares,
    // lines past 65,535, and no limit on a text node's size unless the text declares
    // entities (an expansion bomb needs a declaration; libxml2's guard against one stays
    // on). It stops at the first error.
    int options = XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC |
                  XML_PARSE_BIG_LINES;
    if (xml.find("<!ENTITY") == std::string_view::npos) {
        options |= XML_PARSE_HUGE;
    }
    xmlCtxtUseOptions(context.get(), options);
    if (xml.starts_with("\xEF\xBB\xBF")) {
        xml.remove_prefix(3);
    }
    constexpr std::size_t chunk = std::size_t(1) << 30;
    do {
        const std::size_t size = std::min(chunk, xml.size());
        const bool last = size == xml.size();
        if (xmlParseChunk(context.get(), xml.data(), static_cast<int>(size), last ? 1 : 0) !=
                XML_ERR_OK ||
            last) {
            break;
        }
        xml.remove_prefix(size);
    } while (true);
    if (context->myDoc) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    for (std::size_t i = 0; i < m_out.size(); ++i) {
        if (m_counts[i] > 1) {
            m_out[i].path += QStringLiteral(" · ") +
                             ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.times"))
                                 .arg(QLocale().toString(static_cast<qulonglong>(m_counts[i])));
        }
    }
    return std::move(m_out);
}

} // namespace

std::vector<Field> otherData(const terms::TermTree &tree, std::string_view xml)
{
    return Reader(tree).read(xml);
}

} // namespace vellora::render
