// SPDX-License-Identifier: MIT
#include "render/otherdata.h"

#include <QXmlStreamReader>

#include <algorithm>

#include <string>
#include <unordered_map>

namespace vellora::render {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text as the term tree gives a date: "20240301" as "2024-03-01", "2024-03-01+01:00" as
// "2024-03-01"; any other text as it is.
std::string canonical(std::string_view text)
{
    text = trimmed(text);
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

// The texts of the terms, by the line they were read from (0: not known); each is taken once.
class TermTexts
{
public:
    explicit TermTexts(const terms::TermTree &tree)
    {
        terms::forEachTerm(tree, [this](std::string_view, const terms::Term &term) {
            if (term.details && term.details->content) {
                return; // an attachment: its element's content is Base64, never a value here
            }
            m_byLine[term.line.value_or(0)].push_back(canonical(term.value));
        });
    }

    // Whether a term holds `text` read from `line`; takes it if so.
    bool take(std::uint32_t line, const std::string &text)
    {
        for (const std::uint32_t at : {line, 0U}) {
            const auto found = m_byLine.find(at);
            if (found == m_byLine.end()) {
                continue;
            }
            std::vector<std::string> &texts = found->second;
            const auto match = std::find(texts.begin(), texts.end(), text);
            if (match != texts.end()) {
                texts.erase(match);
                return true;
            }
        }
        return false;
    }

private:
    std::unordered_map<std::uint32_t, std::vector<std::string>> m_byLine;
};

bool isBinaryObject(QStringView name)
{
    return name == u"EmbeddedDocumentBinaryObject" || name == u"AttachmentBinaryObject";
}

} // namespace

std::vector<Field> otherData(const terms::TermTree &tree, std::string_view xml)
{
    TermTexts texts(tree);
    std::vector<Field> out;
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    QString path;
    std::vector<qsizetype> pathEnds;
    // The element open last: its line and text, while no child element has opened in it.
    struct Open
    {
        bool leaf = false;
        bool binary = false;
        std::uint32_t line = 0;
        QString text;
    } open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.leaf = false;
            pathEnds.push_back(path.size());
            path += QLatin1Char('/');
            path += reader.name();
            open = {true, isBinaryObject(reader.name()),
                    static_cast<std::uint32_t>(reader.lineNumber()), {}};
            break;
        case QXmlStreamReader::Characters:
            if (open.leaf && !open.binary) {
                open.text += reader.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            if (open.leaf && !open.binary) {
                const QString value = open.text.trimmed();
                // A line beyond what the XML layer counts is not known to the terms either.
                const std::uint32_t line = open.line < 65535 ? open.line : 0;
                if (!value.isEmpty() && !texts.take(line, canonical(value.toStdString()))) {
                    out.push_back({reader.name().toString(), value, {}, path});
                }
            }
            open.leaf = false;
            path.truncate(pathEnds.back());
            pathEnds.pop_back();
            break;
        }
        default:
            break;
        }
    }
    return out;
}

} // namespace vellora::render
