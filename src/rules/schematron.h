// SPDX-License-Identifier: MIT
// A Schematron rule file, read once and run on any number of element trees.
#pragma once

#include "check.h"

#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::rules {

namespace detail {
struct RuleFile;
}

class Tree;

class Schematron
{
public:
    // Reads the rules of a Schematron file (patterns of rules of asserts, with their
    // namespace prefixes and variables). Expressions the engine cannot read are counted
    // in info(); their assertions are reported as not evaluated wherever they apply.
    // A finding's message and terms come from `texts` (by rule ID) where it has the rule,
    // else from the assertion's own text.
    static std::unique_ptr<Schematron>
    read(std::string_view text,
         const std::map<std::string, RuleText, std::less<>> *texts = nullptr);
    // The rules of `file`, which must live as long as they do (the embedded rules do).
    static std::unique_ptr<Schematron> compile(const detail::RuleFile &file);
    ~Schematron();

    // Every assertion that fails on the tree below `root`, `root` taken as the document's
    // root element: pattern by pattern, in document order, in the order of each rule's
    // assertions. An assertion (or a variable) whose evaluation raises an error is a finding
    // of rule notEvaluatedRule that names it.
    std::vector<Finding> check(const xmlNode &root) const;

    const RuleSetInfo &info() const;

private:
    friend class CheckRun;
    Schematron() = default;
    struct Schema;
    std::unique_ptr<Schema> m_schema;
};

// Whether the check of `tree` is done in parts that several threads can take: a large
// invoice, on a machine with more than one core.
bool checkedInParts(const Tree &tree);
// The same for a tree of `elements` elements.
bool checkedInParts(std::size_t elements);

// One check of `tree` that threads take part in: each call of work() takes the next part of
// the elements until none is left (with `inParts`, the parts checkedInParts wants, else one),
// and findings() puts them back in the order of Schematron::check. The rules and the tree
// must outlive the run; findings() only once every work() has returned.
class CheckRun
{
public:
    CheckRun(const Schematron &rules, const Tree &tree, bool inParts);
    ~CheckRun();
    CheckRun(const CheckRun &) = delete;
    CheckRun &operator=(const CheckRun &) = delete;

    void work();
    std::vector<Finding> findings();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vellora::rules
