// SPDX-License-Identifier: MIT
// Reads a Schematron rule file and our texts of its rules into a RuleFile.
#include "rulefile.h"

#include "model/xmlspace.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vellora::rules::detail {

namespace {

constexpr std::string_view schematronNamespace = "http://purl.oclc.org/dsdl/schematron";

std::string textOf(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return text;
}

std::string attributeOf(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    std::string text = value ? reinterpret_cast<const char *>(value) : "";
    xmlFree(value);
    return text;
}

bool isSchematron(const xmlNode *node, std::string_view name)
{
    return node->type == XML_ELEMENT_NODE && node->ns &&
           reinterpret_cast<const char *>(node->ns->href) == schematronNamespace &&
           reinterpret_cast<const char *>(node->name) == name;
}

// The official text without its "[BR-CO-15]-" prefix.
std::string messageOf(std::string text, const std::string &id)
{
    // Example: for id "BR-CO-15", "[BR-CO-15]-Amount due" becomes "Amount due"; a bare
    // "[BR-CO-15]" prefix loses the id plus its two brackets, and the loop below then strips any
    // blanks or hyphens left in front.
    text = model::normalizeSpace(text);
    const std::string prefix = "[" + id + "]-";
    if (text.starts_with(prefix)) {
        text.erase(0, prefix.size());
    } else if (text.starts_with("[" + id + "]")) {
        text.erase(0, id.size() + 2);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '-')) {
        text.erase(0, 1);
    }
    return text;
}

// The BT-n and BG-n IDs the text names, first mention first.
std::vector<std::string> businessTermsOf(std::string_view text)
{
    std::vector<std::string> terms;
    // Each 'B' is a candidate; `at` advances past it whether or not a term starts there, so the
    // scan is linear.
    for (std::size_t at = 0; (at = text.find('B', at)) != std::string_view::npos; ++at) {
        // A 'B' inside a word or after a hyphen, as in "XBT-1" or "-BT-1", does not start a term.
        if (at > 0 &&
            (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-')) {
            continue;
        }
        // The bounds test comes first so that text[at + 3] exists; at least one digit must follow
        // "BT-" or "BG-".
        if (at + 3 >= text.size() || (text[at + 1] != 'T' && text[at + 1] != 'G') ||
            text[at + 2] != '-' || !std::isdigit(static_cast<unsigned char>(text[at + 3]))) {
            continue;
        }
        std::size_t end = at + 3;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        std::string term(text.substr(at, end - at));
        // Duplicates keep their first position: "BT-12 and BG-3, BT-12" gives {"BT-12", "BG-3"}.
        if (std::find(terms.begin(), terms.end(), term) == terms.end()) {
            terms.push_back(std::move(term));
        }
    }
    return terms;
}

// Blank-separated, the form FileAssertion::terms holds; no terms give an empty string.
std::string joined(const std::vector<std::string> &terms)
{
    std::string text;
    for (const std::string &term : terms) {
        if (!text.empty()) {
            text += ' ';
        }
        text += term;
    }
    return text;
}

} // namespace

std::unique_ptr<ReadRuleFile> readRuleFile(std::string_view text, const RuleTexts *texts)
{
    // The parse does no network access and keeps libxml2's errors and warnings quiet; a text that
    // does not parse yields nullptr.
    xmlDoc *document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        return nullptr;
    }
    auto read = std::make_unique<ReadRuleFile>();
    // Strings go into a deque, whose emplace_back leaves earlier elements in place, so every view
    // handed out stays valid while more are added.
    auto keep = [&](std::string value) -> std::string_view {
        return read->texts.emplace_back(std::move(value));
    };
    const xmlNode *root = xmlDocGetRootElement(document);
    // Namespaces are gathered in a pass of their own, from the root's direct children only.
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (isSchematron(child, "ns")) {
            read->namespaces.push_back(
                FileNamespace{keep(attributeOf(child, "prefix")), keep(attributeOf(child, "uri"))});
        }
    }
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (!isSchematron(child, "pattern")) {
            continue;
        }
        FilePattern &pattern = read->patterns.emplace_back();
        pattern.id = keep(attributeOf(child, "id"));
        for (const xmlNode *ruleNode = child->children; ruleNode; ruleNode = ruleNode->next) {
            if (!isSchematron(ruleNode, "rule")) {
                continue;
            }
            // The counts let readers split the flat lets and assertions lists back into rules,
            // since each rule's items are appended right after those of the rules before it.
            ++pattern.rules;
            FileRule &rule = read->rules.emplace_back();
            rule.context = keep(attributeOf(ruleNode, "context"));
            for (const xmlNode *item = ruleNode->children; item; item = item->next) {
                if (isSchematron(item, "let")) {
                    ++rule.lets;
                    read->lets.push_back(
                        FileLet{keep(attributeOf(item, "name")), keep(attributeOf(item, "value"))});
                } else if (isSchematron(item, "assert")) {
                    ++rule.assertions;
                    FileAssertion &assertion = read->assertions.emplace_back();
                    // Kept as a std::string because it is also the key into `texts` and the prefix
                    // messageOf strips.
                    const std::string id = attributeOf(item, "id");
                    assertion.id = keep(id);
                    // A missing flag or any other value counts as an error.
                    assertion.warning = attributeOf(item, "flag") == "warning";
                    assertion.test = keep(attributeOf(item, "test"));
                    const RuleText *own = nullptr;
                    if (texts) {
                        const auto found = texts->find(id);
                        own = found != texts->end() ? &found->second : nullptr;
                    }
                    // A row in `texts` replaces the element's own text entirely, including its
                    // business terms.
                    if (own) {
                        assertion.message = keep(own->english);
                        assertion.terms = keep(joined(own->businessTerms));
                    } else {
                        const std::string official = textOf(item);
                        assertion.message = keep(messageOf(official, id));
                        assertion.terms = keep(joined(businessTermsOf(official)));
                    }
                }
            }
        }
    }
    // attributeOf and textOf returned copies, so no kept view points into the freed document.
    xmlFreeDoc(document);
    // The spans are taken only now, when the vectors have stopped growing and cannot reallocate
    // under them.
    read->file =
        RuleFile{read->namespaces, read->patterns, read->rules, read->lets, read->assertions};
    return read;
}

std::string cppLiteral(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7f && c != '?') {
            out += c;
        } else {
            char escaped[5];
            // Always three octal digits (a byte is at most 377), so a digit that follows cannot
            // extend the escape; "a?\n" becomes "a\077\012". The buffer holds backslash, three
            // digits and the terminator.
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

RuleTexts readRuleTexts(std::string_view text)
{
    RuleTexts rows;
    bool header = true;
    while (!text.empty()) {
        // A last line without '\n' runs to the end of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string_view> fields;
        for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
            fields.push_back(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        fields.push_back(line);
        // Rows without exactly four tab-separated fields are skipped.
        if (fields.size() != 4) {
            continue;
        }
        // A repeated rule ID reuses its row: terms are appended to the earlier ones, while the
        // English and German texts are overwritten.
        RuleText &row = rows[std::string(fields[0])];
        for (std::string_view terms = fields[1]; !terms.empty();) {
            const std::size_t blank = std::min(terms.find(' '), terms.size());
            // Runs of blanks leave empty pieces, which are dropped: "BT-1  BG-2" gives {"BT-1",
            // "BG-2"}.
            if (blank > 0) {
                row.businessTerms.emplace_back(terms.substr(0, blank));
            }
            terms.remove_prefix(std::min(blank + 1, terms.size()));
        }
        row.english = std::string(fields[2]);
        row.german = std::string(fields[3]);
    }
    return rows;
}

} // namespace vellora::rules::detail
