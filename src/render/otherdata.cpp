// SPDX-License-Identifier: MIT
#include "render/otherdata.h"

#include "model/xmlspace.h"
#include "ui/localization.h"

#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>

#include <string>
#include <unordered_map>

namespace vellora::render {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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

bool isBinaryObject(QStringView name)
{
    return name == u"EmbeddedDocumentBinaryObject" || name == u"AttachmentBinaryObject";
}

} // namespace

std::vector<Field> otherData(const terms::TermTree &tree, std::string_view xml)
{
    TermTexts texts(tree);
    std::vector<Field> out;
    // The same value at the same path (the tax scheme "VAT" of every line) is listed once,
    // with how often the file writes it.
    std::unordered_map<QString, std::size_t> seen;
    std::vector<std::size_t> counts;
    QXmlStreamReader reader(
        QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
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
            open = {true,
                    isBinaryObject(reader.name()),
                    static_cast<std::uint32_t>(reader.lineNumber()),
                    {}};
            if (open.binary) {
                // An embedded document no term holds: its name (and type) is listed, not its
                // Base64 content.
                const QString filename =
                    reader.attributes().value(QStringLiteral("filename")).toString();
                if (!filename.isEmpty() && !texts.takeFilename(filename.toStdString())) {
                    const QString mime =
                        reader.attributes().value(QStringLiteral("mimeCode")).toString();
                    out.push_back({QStringLiteral("filename"),
                                   mime.isEmpty()
                                       ? filename
                                       : filename + QStringLiteral(" (") + mime + QLatin1Char(')'),
                                   {},
                                   path + QStringLiteral("/@filename")});
                    counts.push_back(1);
                }
            }
            break;
        case QXmlStreamReader::Characters:
            if (open.leaf && !open.binary) {
                open.text += reader.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            if (open.leaf && !open.binary) {
                const QString value = open.text.trimmed();
                // The terms know the lines beyond 65,535 as well (the parser counts them past
                // libxml2's 16 bits), so every line is looked up as it is.
                const std::uint32_t line = open.line;
                const std::string written = value.toStdString();
                const std::string asTerm = canonical(written);
                // A date with a time or zone after the day: the term holds the day, the rest
                // is listed here.
                const bool moreThanTheDay = asTerm.size() == 10 && written.size() > 10 &&
                                            written.compare(0, 10, asTerm) == 0;
                if (!value.isEmpty() && (!texts.take(line, asTerm) || moreThanTheDay)) {
                    const auto [at, added] = seen.try_emplace(path + QChar(0) + value, out.size());
                    if (added) {
                        out.push_back({reader.name().toString(), shortened(value), {}, path});
                        counts.push_back(1);
                    } else {
                        ++counts[at->second];
                    }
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
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (counts[i] > 1) {
            out[i].path += QStringLiteral(" · ") +
                           ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.times"))
                               .arg(QLocale().toString(static_cast<qulonglong>(counts[i])));
        }
    }
    return out;
}

} // namespace vellora::render
