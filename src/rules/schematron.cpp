// SPDX-License-Identifier: MIT
// Reads a Schematron file into patterns, rules and assertions, compiles every XPath once,
// and runs them over a Tree as the artefacts' XSLT does: every element is offered to every
// pattern, the first rule of the pattern whose context matches takes it, and each of that
// rule's assertions whose test is false is a finding.
#include "schematron.h"

#include "model/xmlspace.h"
#include "xpath.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace vellora::rules {

using model::isXmlSpace;
using model::normalizeSpace;
using model::trimXmlSpace;

namespace {

constexpr std::string_view schematronNamespace = "http://purl.oclc.org/dsdl/schematron";

struct Assertion
{
    std::string id;
    Severity severity = Severity::error;
    std::string testText;
    std::optional<XPath> test; // nullopt: unreadable, or not yet compiled
    std::string message;
    std::vector<std::string> businessTerms;
};

struct Let
{
    std::string name;
    std::string valueText;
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
    text = normalizeSpace(text);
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
    for (std::size_t at = 0; (at = text.find('B', at)) != std::string_view::npos; ++at) {
        if (at > 0 &&
            (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-')) {
            continue;
        }
        if (at + 3 >= text.size() || (text[at + 1] != 'T' && text[at + 1] != 'G') ||
            text[at + 2] != '-' || !std::isdigit(static_cast<unsigned char>(text[at + 3]))) {
            continue;
        }
        std::size_t end = at + 3;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        std::string term(text.substr(at, end - at));
        if (std::find(terms.begin(), terms.end(), term) == terms.end()) {
            terms.push_back(std::move(term));
        }
    }
    return terms;
}

std::optional<XPath> compile(const std::string &text, const Namespaces &namespaces,
                             std::vector<std::string> &problems, const std::string &where)
{
    std::variant<XPath, std::string> parsed = XPath::parse(text, namespaces);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        problems.push_back(where + ": " + *error);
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
            let.value = compile(let.valueText, namespaces, rule.problems, "let " + let.name);
        }
        for (Assertion &assertion : rule.assertions) {
            assertion.test =
                compile(assertion.testText, namespaces, rule.problems, "assert " + assertion.id);
        }
        rule.ready->store(true, std::memory_order_release);
    });
}

} // namespace

struct Schematron::Schema
{
    std::vector<Pattern> patterns;
    Namespaces namespaces;
    RuleSetInfo info; // complete once `described` has run
    std::once_flag described;
};

std::unique_ptr<Schematron>
Schematron::read(std::string_view text, const std::map<std::string, RuleText, std::less<>> *texts)
{
    auto schematron = std::unique_ptr<Schematron>(new Schematron());
    schematron->m_schema = std::make_unique<Schema>();
    Schema *schema = schematron->m_schema.get();
    xmlDoc *document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        schema->info.problems.push_back("the embedded rules are not well-formed");
        return schematron;
    }
    const xmlNode *root = xmlDocGetRootElement(document);
    Namespaces &namespaces = schema->namespaces;
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (isSchematron(child, "ns")) {
            namespaces[attributeOf(child, "prefix")] = attributeOf(child, "uri");
        }
    }
    RuleSetInfo &info = schema->info;
    std::unordered_set<std::string> listed; // the rule IDs in info.ruleIds
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (!isSchematron(child, "pattern")) {
            continue;
        }
        Pattern &pattern = schema->patterns.emplace_back();
        pattern.id = attributeOf(child, "id");
        for (const xmlNode *ruleNode = child->children; ruleNode; ruleNode = ruleNode->next) {
            if (!isSchematron(ruleNode, "rule")) {
                continue;
            }
            Rule &rule = pattern.rules.emplace_back();
            const std::string context = attributeOf(ruleNode, "context");
            rule.context = compile(context, namespaces, rule.problems, "context " + context);
            if (rule.context) {
                rule.pattern = std::make_unique<MatchPattern>(*rule.context);
                if (!rule.pattern->supported) {
                    rule.problems.push_back("context " + context + ": not a pattern");
                    rule.pattern.reset();
                }
            }
            for (const xmlNode *item = ruleNode->children; item; item = item->next) {
                if (isSchematron(item, "let")) {
                    Let &let = rule.lets.emplace_back();
                    let.name = attributeOf(item, "name");
                    let.valueText = attributeOf(item, "value");
                } else if (isSchematron(item, "assert")) {
                    Assertion &assertion = rule.assertions.emplace_back();
                    assertion.id = attributeOf(item, "id");
                    assertion.severity = attributeOf(item, "flag") == "warning" ? Severity::warning
                                                                                : Severity::error;
                    assertion.testText = attributeOf(item, "test");
                    const RuleText *own = nullptr;
                    if (texts) {
                        const auto found = texts->find(assertion.id);
                        own = found != texts->end() ? &found->second : nullptr;
                    }
                    if (own) {
                        assertion.message = own->english;
                        assertion.businessTerms = own->businessTerms;
                    } else {
                        const std::string official = textOf(item);
                        assertion.message = messageOf(official, assertion.id);
                        assertion.businessTerms = businessTermsOf(official);
                    }
                    ++info.assertions;
                    if (listed.insert(assertion.id).second) {
                        info.ruleIds.push_back(assertion.id);
                    }
                }
            }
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
        // Each name's list holds the rules for any name too, in the rules' order.
        for (auto &[name, list] : pattern.byName) {
            list.insert(list.end(), pattern.anyName.begin(), pattern.anyName.end());
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
    }
    xmlFreeDoc(document);
    return schematron;
}

namespace {

Finding notEvaluated(const Assertion &assertion, const std::string &why, long line)
{
    return Finding{std::string(notEvaluatedRule),
                   assertion.severity,
                   "Rule " + assertion.id + " could not be checked: " + why,
                   assertion.businessTerms,
                   line > 0 ? std::optional<long>(line) : std::nullopt,
                   assertion.id};
}

} // namespace

Schematron::~Schematron() = default;

const RuleSetInfo &Schematron::info() const
{
    Schema &schema = *m_schema;
    // What cannot be read is known once every rule is compiled.
    std::call_once(schema.described, [&] {
        for (Pattern &pattern : schema.patterns) {
            for (Rule &rule : pattern.rules) {
                compileRule(rule, schema.namespaces);
                schema.info.problems.insert(schema.info.problems.end(), rule.problems.begin(),
                                            rule.problems.end());
                for (const Assertion &assertion : rule.assertions) {
                    if (!assertion.test || !rule.pattern) {
                        ++schema.info.unreadable;
                    }
                }
            }
        }
    });
    return schema.info;
}

std::vector<Finding> Schematron::check(const xmlNode &root) const
{
    Schema &schema = *m_schema;
    const Tree tree(&root);
    Evaluator evaluator(tree);
    std::vector<Finding> findings;
    // A rule an element of some name may match; `always`: its name alone says it does.
    struct Candidate
    {
        std::uint32_t rule;
        bool always;
    };
    for (Pattern &pattern : schema.patterns) {
        // The rules an element may match, by the element's name as written (the qname id):
        // those its name rules out left out, worked out once per name and pattern.
        std::vector<std::optional<std::vector<Candidate>>> byQName(tree.qnameCount());
        for (std::uint32_t element = 1; element < tree.size(); ++element) {
            std::optional<std::vector<Candidate>> &listed = byQName[tree[element].qname];
            if (!listed) {
                const auto named = pattern.byName.find(std::string(tree.localName(element)));
                const std::vector<std::uint32_t> &rules =
                    named != pattern.byName.end() ? named->second : pattern.anyName;
                listed.emplace();
                for (const std::uint32_t index : rules) {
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
                // A context whose condition fails with an error does not take the element,
                // as in the XSLT, where the next rule may; but the rule's assertions could
                // not be checked on it, and that is said.
                std::optional<EvaluationError> contextError;
                if (!candidate.always &&
                    !evaluator.matches(*rule.pattern, element, &contextError)) {
                    if (contextError) {
                        for (const Assertion &assertion : rule.assertions) {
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
                for (const Assertion &assertion : rule.assertions) {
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
                                assertion.id, assertion.severity, assertion.message,
                                assertion.businessTerms,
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
    return findings;
}

} // namespace vellora::rules
