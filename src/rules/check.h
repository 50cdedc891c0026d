// SPDX-License-Identifier: MIT
// The EN 16931 rule check: every rule of the official validation artefacts (release
// 1.3.16) for UBL or CII, run on an invoice's element tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace vellora::rules {

enum class Severity
{
    error,   // the artefacts' flag "fatal"
    warning, // the artefacts' flag "warning"
};

// The binding whose rules apply: UBL (Invoice and CreditNote) or CII.
enum class RuleSet
{
    ubl,
    cii,
};

// The rule ID of a rule that could not be evaluated on the document (its test raised an
// error, such as a decimal that does not parse): the document is not called valid for it.
inline constexpr std::string_view notEvaluatedRule = "VL-NOT-EVALUATED";

// One place where the document breaks a rule.
struct Finding
{
    std::string rule; // "BR-CO-15"; notEvaluatedRule when the rule could not be evaluated
    Severity severity = Severity::error;
    // What is wrong, in English: our text of the rule (ruleText), or the artefacts' own for
    // a rule without one. For a rule that could not be evaluated: which rule and why.
    std::string message;
    std::vector<std::string> businessTerms; // "BT-112", "BG-23": the terms the rule concerns
    std::optional<long> line;               // the line of the element that breaks it
    // For a finding of notEvaluatedRule: the rule that could not be evaluated ("BR-CO-15").
    std::optional<std::string> unevaluatedRule;

    bool operator==(const Finding &) const = default;
};

// The line of `element` in its text (1-based); 0 when unknown. libxml2 keeps lines up to
// 65,535 in the element; for a later line, the reader (parser::XmlDocument) notes the line
// in the element's `psvi` while libxml2 makes it, and this reads it there.
long lineOf(const _xmlNode &element);

// Every rule of `set` that the invoice whose root element is `root` breaks: pattern by
// pattern as the artefacts order them, each in document order. `root` is checked as if it
// were the document's root element, also when it sits inside an envelope. Within one
// pattern only the first rule whose context matches an element applies to it.
std::vector<Finding> check(const _xmlNode &root, RuleSet set);

// check(root, set) begun now and finished later, so that a reader can read the same tree
// meanwhile: a large invoice's check goes on on another thread from the start (a small one
// is checked in finish()). The tree must stay as it is, and alive, until finish()
// has returned (or the check is dropped).
class PendingCheck
{
public:
    // `elements`: the number of elements of the document around `root`, when known; a large
    // document's elements are then noted on the other thread too.
    PendingCheck(const _xmlNode &root, RuleSet set,
                 std::optional<std::size_t> elements = std::nullopt);
    ~PendingCheck(); // waits for the other thread
    PendingCheck(const PendingCheck &) = delete;
    PendingCheck &operator=(const PendingCheck &) = delete;

    // The findings of check(root, set), the calling thread taking part in what is left.
    // Once only.
    std::vector<Finding> finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// What this project tells a reader about a rule (data/rules/messages.tsv): the business
// terms it concerns, and the fault in English and in German.
struct RuleText
{
    std::vector<std::string> businessTerms;
    std::string english;
    std::string german;

    bool operator==(const RuleText &) const = default;
};

// The text of the rule `rule` ("BR-CO-15"); nullopt for an ID without one.
std::optional<RuleText> ruleText(std::string_view rule);

// The number of assertions of `set`, and of those whose test or context the engine could
// not read (0 unless the embedded rules use XPath the engine lacks).
struct RuleSetInfo
{
    std::size_t assertions = 0;
    std::size_t unreadable = 0;
    std::vector<std::string> ruleIds;  // every assertion's rule ID, once, in the rules' order
    std::vector<std::string> problems; // one line per unreadable expression
};
RuleSetInfo describe(RuleSet set);

} // namespace vellora::rules
