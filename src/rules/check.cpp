// SPDX-License-Identifier: MIT
#include "check.h"

#include "embeddedrules.h"
#include "rulefile.h"
#include "schematron.h"
#include "tree.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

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
    return PendingCheck(root, set).finish();
}

struct PendingCheck::State
{
    State(const xmlNode &root, RuleSet set) : root(root), set(set) {}

    // The run, made by the first thread that asks for it: the elements noted, the rules at
    // hand.
    CheckRun &run()
    {
        std::call_once(made, [this] {
            tree.emplace(&root);
            checkRun.emplace(rulesOf(set), *tree, checkedInParts(*tree));
        });
        return *checkRun;
    }

    const xmlNode &root;
    const RuleSet set;
    std::optional<Tree> tree;
    std::once_flag made;
    std::optional<CheckRun> checkRun;
    // Last, so that it is waited for before the rest goes.
    std::future<void> helper;
};

PendingCheck::PendingCheck(const _xmlNode &root, RuleSet set, std::optional<std::size_t> elements)
    : m_state(std::make_unique<State>(root, set))
{
    // Without the number of elements, they are noted on this thread to learn it.
    const bool inParts =
        elements ? checkedInParts(*elements) : (m_state->run(), checkedInParts(*m_state->tree));
    if (inParts) {
        // The other thread notes the elements, reads the rules (at the first check of the
        // process) and starts on the parts while this one goes on with whatever its caller
        // reads.
        m_state->helper =
            std::async(std::launch::async, [state = m_state.get()] { state->run().work(); });
    }
}

PendingCheck::~PendingCheck() = default;

std::vector<Finding> PendingCheck::finish()
{
    CheckRun &run = m_state->run();
    run.work();
    if (m_state->helper.valid()) {
        m_state->helper.get();
    }
    return run.findings();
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
