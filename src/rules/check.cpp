// SPDX-License-Identifier: MIT
#include "check.h"

#include "embeddedrules.h"
#include "rulefile.h"
#include "schematron.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace vellora::rules {

namespace {

// Our texts of the rules, by rule ID (messages.tsv). The check does not need them: the
// build wrote each rule's English text into the embedded rule files.
const detail::RuleTexts &texts()
{
    static const detail::RuleTexts *const table =
        new detail::RuleTexts(detail::readRuleTexts(detail::embeddedRules("messages")));
    return *table;
}

// Each rule set is read at its first use and lives as long as the process: taking its
// thousands of compiled expressions apart at exit would cost a short run a fifth of its time.
const Schematron &rulesOf(RuleSet set)
{
    if (set == RuleSet::ubl) {
        static const Schematron *const ubl =
            Schematron::compile(detail::embeddedRuleFile(RuleSet::ubl)).release();
        return *ubl;
    }
    static const Schematron *const cii =
        Schematron::compile(detail::embeddedRuleFile(RuleSet::cii)).release();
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
