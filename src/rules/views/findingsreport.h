// SPDX-License-Identifier: MIT
// What the window and the printed report say about an invoice's EN 16931 findings: the
// status line, one row per finding, and the findings as plain text.
#pragma once

#include "rules/check.h"

#include <QString>

#include <optional>
#include <vector>

namespace vellora::rules::views {

// The language of the rules' messages; the window's is the language of its table
// (messageLanguage()).
enum class MessageLanguage
{
    english,
    german,
};

// The language of the installed table: German when it is German, else English.
MessageLanguage messageLanguage();

// How many findings of each kind: a rule that could not be evaluated counts as not
// checked, whatever its severity, never as an error or a warning.
struct FindingsCount
{
    int errors = 0;
    int warnings = 0;
    int notChecked = 0;

    bool isClean() const { return errors == 0 && warnings == 0 && notChecked == 0; }
    bool operator==(const FindingsCount &) const = default;
};
FindingsCount countFindings(const std::vector<Finding> &findings);

// The state of the check, for the status's icon and colour.
enum class FindingsState
{
    checking, // still running
    meets,    // no finding at all
    warnings, // warnings or rules not checked, no error
    errors,   // at least one error
};
FindingsState findingsState(const std::optional<FindingsCount> &count);

// The status line: "Checking EN 16931…" while `count` is nullopt, "Meets EN 16931" without
// findings, else the counts that are not zero, "3 errors, 12 warnings, 1 rule not checked".
QString findingsStatusText(const std::optional<FindingsCount> &count);

// What a row of the list, and a line of the report, shows of one finding.
struct FindingRow
{
    // The rule's ID; for a rule that could not be evaluated, the ID of that rule.
    QString rule;
    Severity severity = Severity::error;
    bool notChecked = false; // the rule could not be evaluated
    QString severityText;    // "Error", "Warning", "Not checked"
    // Our text of the rule in the language asked for, naming the business terms; the
    // rules' own English text for a rule without one.
    QString message;
    std::optional<long> line; // the line in the invoice XML
    QString lineText;         // "57"; empty without a line

    bool operator==(const FindingRow &) const = default;
};

// The rows of `findings`: errors first, then warnings, then rules not checked, each in the
// order the check found them.
std::vector<FindingRow> findingRows(const std::vector<Finding> &findings, MessageLanguage language);

// The findings as text, one line per row: "BR-CO-15<TAB>Error<TAB>Line 57<TAB>message"
// (the line's part empty without a line), each line ended by a line feed.
QString findingsText(const std::vector<FindingRow> &rows);

// The "Validation report" appendix of an exported invoice: its title, the status line and
// the rows.
struct ValidationReport
{
    QString title;
    QString summary;
    std::vector<FindingRow> lines;

    bool operator==(const ValidationReport &) const = default;
};
ValidationReport validationReport(const std::vector<Finding> &findings, MessageLanguage language);

} // namespace vellora::rules::views
