// SPDX-License-Identifier: MIT
// Reads a Schematron file into patterns, rules and assertions, compiles every XPath once,
// and runs them over a Tree as the artefacts' XSLT does: every element is offered to every
// pattern, the first rule of the pattern whose context matches takes it, and each of that
// rule's assertions whose test is false is a finding.
#include "schematron.h"

#include "rulefile.h"
#include "xpath.h"

#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vellora::rules {

namespace {

// The texts are views into the rule file, which lives as long as the rules: a process
// meets a fraction of the assertions, and copies only what its findings tell.
struct Assertion
{
    std::string_view id;
    Severity severity = Severity::error;
    std::string_view testText;
    std::optional<XPath> test; // nullopt: unreadable, or not yet compiled
    std::string_view message;
    std::string_view terms; // the business terms, separated by blanks
};

// "BT-1 BG-2" as {"BT-1", "BG-2"}.
std::vector<std::string> businessTerms(std::string_view terms)
{
    std::vector<std::string> list;
    while (!terms.empty()) {
        const std::size_t blank = std::min(terms.find(' '), terms.size());
        if (blank > 0) {
            list.emplace_back(terms.substr(0, blank));
        }
        terms.remove_prefix(std::min(blank + 1, terms.size()));
    }
    return list;
}

struct Let
{
    std::string name;
    std::string_view valueText;
    std::optional<XPath> value; // nullopt: unreadable, or not yet compiled
};

// A rule's context is compiled when the rules are read (elements are offered to rules by
// the names their contexts end in); its variables and tests only when the rule first takes
// an element. Most documents meet a fraction of the rules, and a short run would otherwise
// spend most of its time compiling tests it never evaluates.
struct Rule
{
    std::optional<XPath> context;
    std::unique_ptr<MatchPattern> pattern; // null when the context is unreadable
    std::vector<Let> lets;
    std::vector<Assertion> assertions;
    std::unique_ptr<std::once_flag> compiled = std::make_unique<std::once_flag>();
    // Set once compiled: asked before the once_flag, which costs more on every element.
    std::unique_ptr<std::atomic<bool>> ready = std::make_unique<std::atomic<bool>>(false);
    // Expressions of the rule the engine cannot read: its context's at once, its variables'
    // and tests' once compiled.
    std::vector<std::string> problems;
};

struct Pattern
{
    std::string id;
    std::vector<Rule> rules;
    // The rules an element of a local name may match, in order; a name not listed takes
    // only the rules for any name.
    std::unordered_map<std::string, std::vector<std::uint32_t>> byName;
    std::vector<std::uint32_t> anyName;
};

// The expression `text`; nullopt, with a line in `problems` that names it ("assert BR-01"),
// when the engine cannot read it.
std::optional<XPath> compileExpression(std::string_view text, const Namespaces &namespaces,
                                       std::vector<std::string> &problems, std::string_view what,
                                       std::string_view name)
{
    std::variant<XPath, std::string> parsed = XPath::parse(text, namespaces);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        problems.push_back(std::string(what) + " " + std::string(name) + ": " + *error);
        return std::nullopt;
    }
    return std::move(std::get<XPath>(parsed));
}

// Compiles the variables and tests of `rule`, once, whichever thread asks first.
void compileRule(Rule &rule, const Namespaces &namespaces)
{
    if (rule.ready->load(std::memory_order_acquire)) {
        return;
    }
    std::call_once(*rule.compiled, [&] {
        for (Let &let : rule.lets) {
            let.value =
                compileExpression(let.valueText, namespaces, rule.problems, "let", let.name);
        }
        for (Assertion &assertion : rule.assertions) {
            assertion.test = compileExpression(assertion.testText, namespaces, rule.problems,
                                               "assert", assertion.id);
        }
        rule.ready->store(true, std::memory_order_release);
    });
}

} // namespace

struct Schematron::Schema
{
    std::unique_ptr<detail::ReadRuleFile> file; // the texts of rules read at run time
    std::vector<Pattern> patterns;
    Namespaces namespaces;
    RuleSetInfo info; // complete once `described` has run
    std::once_flag described;
};

std::unique_ptr<Schematron>
Schematron::read(std::string_view text, const std::map<std::string, RuleText, std::less<>> *texts)
{
    std::unique_ptr<detail::ReadRuleFile> file = detail::readRuleFile(text, texts);
    if (!file) {
        auto schematron = std::unique_ptr<Schematron>(new Schematron());
        schematron->m_schema = std::make_unique<Schema>();
        schematron->m_schema->info.problems.push_back("the embedded rules are not well-formed");
        return schematron;
    }
    std::unique_ptr<Schematron> schematron = compile(file->file);
    schematron->m_schema->file = std::move(file);
    return schematron;
}

std::unique_ptr<Schematron> Schematron::compile(const detail::RuleFile &file)
{
    auto schematron = std::unique_ptr<Schematron>(new Schematron());
    schematron->m_schema = std::make_unique<Schema>();
    Schema *schema = schematron->m_schema.get();
    Namespaces &namespaces = schema->namespaces;
    for (const detail::FileNamespace &ns : file.namespaces) {
        namespaces[std::string(ns.prefix)] = std::string(ns.uri);
    }
    schema->patterns.reserve(file.patterns.size());
    const detail::FileRule *nextRule = file.rules.data();
    const detail::FileLet *nextLet = file.lets.data();
    const detail::FileAssertion *nextAssertion = file.assertions.data();
    for (const detail::FilePattern &filePattern : file.patterns) {
        Pattern &pattern = schema->patterns.emplace_back();
        pattern.id = std::string(filePattern.id);
        pattern.rules.reserve(filePattern.rules);
        for (const detail::FileRule &fileRule : std::span(nextRule, filePattern.rules)) {
            Rule &rule = pattern.rules.emplace_back();
            const std::string_view context = fileRule.context;
            rule.context =
                compileExpression(context, namespaces, rule.problems, "context", context);
            if (rule.context) {
                rule.pattern = std::make_unique<MatchPattern>(*rule.context);
                if (!rule.pattern->supported) {
                    rule.problems.push_back("context " + std::string(context) + ": not a pattern");
                    rule.pattern.reset();
                }
            }
            rule.lets.reserve(fileRule.lets);
            for (const detail::FileLet &fileLet : std::span(nextLet, fileRule.lets)) {
                Let &let = rule.lets.emplace_back();
                let.name = std::string(fileLet.name);
                let.valueText = fileLet.value;
            }
            nextLet += fileRule.lets;
            rule.assertions.reserve(fileRule.assertions);
            for (const detail::FileAssertion &fileAssertion :
                 std::span(nextAssertion, fileRule.assertions)) {
                rule.assertions.push_back(Assertion{
                    fileAssertion.id, fileAssertion.warning ? Severity::warning : Severity::error,
                    fileAssertion.test, std::nullopt, fileAssertion.message, fileAssertion.terms});
            }
            nextAssertion += fileRule.assertions;
            const auto index = static_cast<std::uint32_t>(pattern.rules.size() - 1);
            if (!rule.pattern) {
                continue;
            }
            if (rule.pattern->anyName) {
                pattern.anyName.push_back(index);
            }
            for (const std::string &name : rule.pattern->localNames) {
                std::vector<std::uint32_t> &list = pattern.byName[name];
                if (list.empty() || list.back() != index) {
                    list.push_back(index);
                }
            }
        }
        nextRule += filePattern.rules;
        // Each name's list holds the rules for any name too, in the rules' order.
        for (auto &[name, list] : pattern.byName) {
            list.insert(list.end(), pattern.anyName.begin(), pattern.anyName.end());
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
    }
    return schematron;
}

namespace {

Finding notEvaluated(const Assertion &assertion, const std::string &why, long line)
{
    return Finding{std::string(notEvaluatedRule),
                   assertion.severity,
                   "Rule " + std::string(assertion.id) + " could not be checked: " + why,
                   businessTerms(assertion.terms),
                   line > 0 ? std::optional<long>(line) : std::nullopt,
                   std::string(assertion.id)};
}

} // namespace

Schematron::~Schematron() = default;

const RuleSetInfo &Schematron::info() const
{
    Schema &schema = *m_schema;
    // What cannot be read is known once every rule is compiled.
    std::call_once(schema.described, [&] {
        std::unordered_set<std::string_view> listed; // the rule IDs in info.ruleIds
        for (Pattern &pattern : schema.patterns) {
            for (Rule &rule : pattern.rules) {
                compileRule(rule, schema.namespaces);
                schema.info.problems.insert(schema.info.problems.end(), rule.problems.begin(),
                                            rule.problems.end());
                for (const Assertion &assertion : rule.assertions) {
                    ++schema.info.assertions;
                    if (listed.insert(assertion.id).second) {
                        schema.info.ruleIds.emplace_back(assertion.id);
                    }
                    if (!assertion.test || !rule.pattern) {
                        ++schema.info.unreadable;
                    }
                }
            }
        }
    });
    return schema.info;
}

bool checkedInParts(std::size_t elements)
{
    constexpr std::size_t inPartsFrom = 10'000;
    return elements >= inPartsFrom && std::thread::hardware_concurrency() > 1;
}

bool checkedInParts(const Tree &tree)
{
    return checkedInParts(std::size_t{tree.size() - 1});
}

namespace {

// A rule an element of some name may match; `always`: its name alone says it does.
struct Candidate
{
    std::uint32_t rule;
    bool always;
};

// A part of the check: the elements [first, last).
struct Part
{
    std::uint32_t first;
    std::uint32_t last;
    std::vector<std::vector<Finding>> byPattern; // each in document order
};

} // namespace

struct CheckRun::State
{
    State(Schematron::Schema &schema, const Tree &tree) : schema(schema), tree(tree) {}

    Schematron::Schema &schema;
    const Tree &tree;
    std::vector<Part> parts;
    std::atomic<std::size_t> nextPart{0};

    // The rules of `pattern` that an element of the root's name may match.
    const std::vector<std::uint32_t> &rulesFor(const Pattern &pattern, std::uint32_t element) const
    {
        const auto named = pattern.byName.find(std::string(tree.localName(element)));
        return named != pattern.byName.end() ? named->second : pattern.anyName;
    }
    void plan(bool inParts);
    void checkPart(Part &part, Evaluator &evaluator,
                   std::vector<std::vector<std::optional<std::vector<Candidate>>>> &candidates);
};

void CheckRun::State::plan(bool inParts)
{
    const std::uint32_t elements = tree.size() - 1;
    std::uint32_t first = 1;
    if (inParts && elements > 0) {
        // The invoice's root is a part of its own, taken first: its rules look over every line
        // and the sums, while the other thread reads the model and then takes the lines'
        // parts. (Shares of the root's assertions were tried: each thread then works out the
        // root's paths anew, which cost more than the balance won.)
        parts.push_back(Part{first, first + 1, {}});
        ++first;
    }
    const std::uint32_t partSize = inParts ? std::max<std::uint32_t>(elements / 64, 256)
                                           : std::max<std::uint32_t>(elements, 1);
    for (; first < tree.size(); first += partSize) {
        parts.push_back(Part{first, std::min(first + partSize, tree.size()), {}});
    }
}

void CheckRun::State::checkPart(
    Part &part, Evaluator &evaluator,
    std::vector<std::vector<std::optional<std::vector<Candidate>>>> &candidates)
{
    part.byPattern.resize(schema.patterns.size());
    for (std::size_t patternIndex = 0; patternIndex < schema.patterns.size(); ++patternIndex) {
        Pattern &pattern = schema.patterns[patternIndex];
        std::vector<Finding> &findings = part.byPattern[patternIndex];
        std::vector<std::optional<std::vector<Candidate>>> &byQName = candidates[patternIndex];
        for (std::uint32_t element = part.first; element < part.last; ++element) {
            std::optional<std::vector<Candidate>> &listed = byQName[tree[element].qname];
            if (!listed) {
                listed.emplace();
                for (const std::uint32_t index : rulesFor(pattern, element)) {
                    const Evaluator::ByName decision =
                        evaluator.decideByName(*pattern.rules[index].pattern, element);
                    if (decision == Evaluator::ByName::never) {
                        continue;
                    }
                    listed->push_back(Candidate{index, decision == Evaluator::ByName::always});
                    if (decision == Evaluator::ByName::always) {
                        break; // no later rule of the pattern gets an element of this name
                    }
                }
            }
            for (const Candidate &candidate : *listed) {
                Rule &rule = pattern.rules[candidate.rule];
                auto line = [&] { return tree.line(element); };
                const std::vector<Assertion> &assertions = rule.assertions;
                // A context whose condition fails with an error does not take the element,
                // as in the XSLT, where the next rule may; but the rule's assertions could
                // not be checked on it, and that is said.
                std::optional<EvaluationError> contextError;
                if (!candidate.always &&
                    !evaluator.matches(*rule.pattern, element, &contextError)) {
                    if (contextError) {
                        for (const Assertion &assertion : assertions) {
                            findings.push_back(
                                notEvaluated(assertion, contextError->message, line()));
                        }
                    }
                    continue;
                }
                compileRule(rule, schema.namespaces);
                // The rule's variables, in order, each seeing the ones before it. As in the
                // XSLT, a variable that fails matters only to the tests that use it (and to
                // the variables after it, which may).
                std::vector<std::pair<std::string, Sequence>> lets;
                std::optional<std::string> letError;
                std::vector<std::string> failed;
                for (const Let &let : rule.lets) {
                    if (letError) {
                        failed.push_back(let.name);
                        continue;
                    }
                    try {
                        if (!let.value) {
                            throw EvaluationError{"XPST0003",
                                                  "its variable $" + let.name + " cannot be read"};
                        }
                        lets.emplace_back(let.name, evaluator.evaluate(*let.value, element, lets));
                    } catch (const EvaluationError &error) {
                        letError = error.message;
                        failed.push_back(let.name);
                    }
                }
                for (const Assertion &assertion : assertions) {
                    if (letError && assertion.test &&
                        std::any_of(failed.begin(), failed.end(), [&](const std::string &name) {
                            return usesVariable(*assertion.test, name);
                        })) {
                        findings.push_back(notEvaluated(assertion, *letError, line()));
                        continue;
                    }
                    if (!assertion.test) {
                        findings.push_back(
                            notEvaluated(assertion, "its test cannot be read", line()));
                        continue;
                    }
                    try {
                        if (!evaluator.test(*assertion.test, element, lets)) {
                            const long at = line();
                            findings.push_back(Finding{
                                std::string(assertion.id), assertion.severity,
                                std::string(assertion.message), businessTerms(assertion.terms),
                                at > 0 ? std::optional<long>(at) : std::nullopt, std::nullopt});
                        }
                    } catch (const EvaluationError &error) {
                        findings.push_back(notEvaluated(assertion, error.message, line()));
                    }
                }
                break; // the first matching rule of a pattern takes the element
            }
        }
    }
}

CheckRun::CheckRun(const Schematron &rules, const Tree &tree, bool inParts)
    : m_state(std::make_unique<State>(*rules.m_schema, tree))
{
    m_state->plan(inParts);
}

CheckRun::~CheckRun() = default;

void CheckRun::work()
{
    State &state = *m_state;
    Evaluator evaluator(state.tree);
    // The rules an element may match, by pattern and the element's name as written (the
    // qname id): those its name rules out left out, worked out once per name and pattern.
    std::vector<std::vector<std::optional<std::vector<Candidate>>>> candidates(
        state.schema.patterns.size(),
        std::vector<std::optional<std::vector<Candidate>>>(state.tree.qnameCount()));
    for (std::size_t at; (at = state.nextPart++) < state.parts.size();) {
        state.checkPart(state.parts[at], evaluator, candidates);
    }
}

std::vector<Finding> CheckRun::findings()
{
    std::vector<Finding> findings;
    for (std::size_t pattern = 0; pattern < m_state->schema.patterns.size(); ++pattern) {
        for (Part &part : m_state->parts) {
            if (pattern < part.byPattern.size()) {
                std::move(part.byPattern[pattern].begin(), part.byPattern[pattern].end(),
                          std::back_inserter(findings));
            }
        }
    }
    return findings;
}

std::vector<Finding> Schematron::check(const xmlNode &root) const
{
    const Tree tree(&root);
    // A large invoice is checked on two threads at once, each taking the next part of the
    // elements until none is left. No element's findings depend on another's, and each
    // thread keeps its own record of the values it has worked out; put back pattern by
    // pattern and part by part, the findings are those of one pass, in the same order.
    const bool inParts = checkedInParts(tree);
    CheckRun run(*this, tree, inParts);
    std::future<void> helper;
    if (inParts) {
        helper = std::async(std::launch::async, [&run] { run.work(); });
    }
    run.work();
    if (helper.valid()) {
        helper.get();
    }
    return run.findings();
}

} // namespace vellora::rules
