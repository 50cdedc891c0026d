// SPDX-License-Identifier: MIT
// A Schematron rule file as plain text, before any of its XPath is compiled: its namespace
// prefixes, and its patterns of rules of variables and assertions, each assertion with the
// message and terms a finding of it tells. The build digests the embedded rule files into
// this form (rulesdigest.cpp), so that a process reads them without parsing their XML.
#pragma once

#include "check.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::rules::detail {

struct FileNamespace
{
    std::string_view prefix;
    std::string_view uri;

    bool operator==(const FileNamespace &) const = default;
};

struct FileAssertion
{
    std::string_view id;
    bool warning = false; // flag="warning"; any other flag is an error
    std::string_view test;
    std::string_view message; // our English text of the rule, or the artefacts' own
    std::string_view terms;   // the business terms it concerns, separated by blanks

    bool operator==(const FileAssertion &) const = default;
};

struct FileLet
{
    std::string_view name;
    std::string_view value;

    bool operator==(const FileLet &) const = default;
};

// A rule's variables and assertions follow those of the rules before it in RuleFile's
// lists.
struct FileRule
{
    std::string_view context;
    std::uint32_t lets = 0;
    std::uint32_t assertions = 0;

    bool operator==(const FileRule &) const = default;
};

// A pattern's rules follow those of the patterns before it.
struct FilePattern
{
    std::string_view id;
    std::uint32_t rules = 0;

    bool operator==(const FilePattern &) const = default;
};

struct RuleFile
{
    std::span<const FileNamespace> namespaces;
    std::span<const FilePattern> patterns;
    std::span<const FileRule> rules;
    std::span<const FileLet> lets;
    std::span<const FileAssertion> assertions;
};

// A RuleFile read from a Schematron text, with the texts it refers to.
struct ReadRuleFile
{
    RuleFile file;
    std::vector<FileNamespace> namespaces;
    std::vector<FilePattern> patterns;
    std::vector<FileRule> rules;
    std::vector<FileLet> lets;
    std::vector<FileAssertion> assertions;
    std::deque<std::string> texts; // what the views refer to

    ReadRuleFile() = default;
    ReadRuleFile(const ReadRuleFile &) = delete;
    ReadRuleFile &operator=(const ReadRuleFile &) = delete;
};

using RuleTexts = std::map<std::string, RuleText, std::less<>>;

// The rules of a Schematron text (read with libxml2); nullptr when the text is not
// well-formed. An assertion's message and terms come from `texts` (by rule ID) where it has
// the rule, else from the assertion's own text: without its "[ID]-" prefix, blanks
// normalized, and the BT-n and BG-n it names.
std::unique_ptr<ReadRuleFile> readRuleFile(std::string_view text, const RuleTexts *texts);

// Our texts of the rules, by rule ID: the rows of messages.tsv (rule, terms, English,
// German) after its header line.
RuleTexts readRuleTexts(std::string_view tsv);

// `text` as a C++ string literal for the digest: printable ASCII as it is (but "?", which
// could start a trigraph), '"' and '\\' escaped, every other byte in octal.
std::string cppLiteral(std::string_view text);

// The embedded rule file of `set`, as the build digested it.
const RuleFile &embeddedRuleFile(RuleSet set);

} // namespace vellora::rules::detail
