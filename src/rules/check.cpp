// SPDX-License-Identifier: MIT
#include "check.h"

#include "embeddedrules.h"
#include "schematron.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace vellora::rules {

namespace {

// Our texts of the rules, by rule ID: messages.tsv's rows (rule, terms, en, de).
const std::map<std::string, RuleText, std::less<>> &texts()
{
    static const std::map<std::string, RuleText, std::less<>> *const table = [] {
        auto *rows = new std::map<std::string, RuleText, std::less<>>();
        std::string_view text = detail::embeddedRules("messages");
        bool header = true;
        while (!text.empty()) {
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
            if (fields.size() != 4) {
                continue;
            }
            RuleText &row = (*rows)[std::string(fields[0])];
            for (std::string_view terms = fields[1]; !terms.empty();) {
                const std::size_t blank = std::min(terms.find(' '), terms.size());
                if (blank > 0) {
                    row.businessTerms.emplace_back(terms.substr(0, blank));
                }
                terms.remove_prefix(std::min(blank + 1, terms.size()));
            }
            row.english = std::string(fields[2]);
            row.german = std::string(fields[3]);
        }
        return rows;
    }();
    return *table;
}

// Each rule set is read at its first use and lives as long as the process: taking its
// thousands of compiled expressions apart at exit would cost a short run a fifth of its time.
const Schematron &rulesOf(RuleSet set)
{
    if (set == RuleSet::ubl) {
        static const Schematron *const ubl =
            Schematron::read(detail::embeddedRules("ubl"), &texts()).release();
        return *ubl;
    }
    static const Schematron *const cii =
        Schematron::read(detail::embeddedRules("cii"), &texts()).release();
    return *cii;
}

} // namespace

long lineOf(const xmlNode &element)
{
    constexpr long lastKept = 65535; // libxml2 keeps a line in 16 bits
    if (element.line == lastKept && element.type == XML_ELEMENT_NODE && element.psvi) {
        return static_cast<long>(reinterpret_cast<std::intptr_t>(element.psvi));
    }
    return element.line < lastKept ? static_cast<long>(element.line) : 0;
}

std::vector<Finding> check(const _xmlNode &root, RuleSet set)
{
    return rulesOf(set).check(root);
}

RuleSetInfo describe(RuleSet set)
{
    return rulesOf(set).info();
}

std::optional<RuleText> ruleText(std::string_view rule)
{
    const auto found = texts().find(rule);
    return found != texts().end() ? std::optional<RuleText>(found->second) : std::nullopt;
}

} // namespace vellora::rules
