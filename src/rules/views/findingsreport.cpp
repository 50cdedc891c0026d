// SPDX-License-Identifier: MIT
#include "rules/views/findingsreport.h"

#include "ui/localization.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace vellora::rules::views {

namespace {

QString qText(const std::string &text)
{
    return QString::fromStdString(text);
}

bool isNotChecked(const Finding &finding)
{
    // A finding whose rule is notEvaluatedRule stands for a rule the engine could not evaluate, so
    // counting, ranking and rows treat it apart from its severity.
    return finding.rule == notEvaluatedRule;
}

// A count in the table's plural form ("1 error", "3 Fehler").
QString counted(const char *key, int count)
{
    // The count goes to translate() as its plural number, which picks the table's form for it and
    // fills its count placeholder.
    return QCoreApplication::translate("Localizable", key, nullptr, count);
}

// The message of a rule that could not be evaluated: which rule, that its outcome is not
// known, and the business terms it reads. The engine's reason is for developers and stays
// in the dump.
QString notCheckedMessage(const Finding &finding)
{
    // The rule that failed is named when the finding carries it; otherwise the row falls back to
    // the finding's own rule ID.
    const QString rule = qText(finding.unevaluatedRule.value_or(finding.rule));
    QString message =
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.not_checked_message")).arg(rule);
    // Without business terms the message is one sentence; with, say, three terms they are joined
    // as "a, b, c" into a second sentence after a space.
    if (!finding.businessTerms.empty()) {
        QStringList terms;
        for (const std::string &term : finding.businessTerms) {
            terms << qText(term);
        }
        message += QLatin1Char(' ') +
                   ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.not_checked_terms"))
                       .arg(terms.join(QStringLiteral(", ")));
    }
    return message;
}

QString ruleMessage(const Finding &finding, MessageLanguage language)
{
    if (isNotChecked(finding)) {
        return notCheckedMessage(finding);
    }
    // Only German has texts of our own to prefer; an English row, or a rule without a German text,
    // shows the engine's message.
    if (language == MessageLanguage::german) {
        if (const std::optional<RuleText> text = ruleText(finding.rule);
            text && !text->german.empty()) {
            return qText(text->german);
        }
    }
    return qText(finding.message);
}

// Errors first, then warnings, then rules not checked.
int rank(const Finding &finding)
{
    if (isNotChecked(finding)) {
        return 2;
    }
    return finding.severity == Severity::error ? 0 : 1;
}

} // namespace

MessageLanguage messageLanguage()
{
    return ui::installedLanguage() == QLatin1String("de") ? MessageLanguage::german
                                                          : MessageLanguage::english;
}

FindingsCount countFindings(const std::vector<Finding> &findings)
{
    FindingsCount count;
    for (const Finding &finding : findings) {
        // Each finding lands in exactly one of the three counts, so their sum is the number of
        // findings.
        if (isNotChecked(finding)) {
            ++count.notChecked;
        } else if (finding.severity == Severity::error) {
            ++count.errors;
        } else {
            ++count.warnings;
        }
    }
    return count;
}

FindingsState findingsState(const std::optional<FindingsCount> &count)
{
    if (!count) {
        return FindingsState::checking;
    }
    // Any error decides the state; with none, a single warning or rule not checked already gives
    // warnings, e.g. {0, 0, 1} is warnings, not meets.
    if (count->errors > 0) {
        return FindingsState::errors;
    }
    return count->isClean() ? FindingsState::meets : FindingsState::warnings;
}

QString findingsStatusText(const std::optional<FindingsCount> &count)
{
    if (!count) {
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.checking"));
    }
    if (count->isClean()) {
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.meets"));
    }
    QStringList parts;
    if (count->errors > 0) {
        parts << counted(QT_TRANSLATE_NOOP("Localizable", "findings.errors"), count->errors);
    }
    if (count->warnings > 0) {
        parts << counted(QT_TRANSLATE_NOOP("Localizable", "findings.warnings"), count->warnings);
    }
    if (count->notChecked > 0) {
        parts << counted(QT_TRANSLATE_NOOP("Localizable", "findings.rules_not_checked"),
                         count->notChecked);
    }
    // "3 errors, 12 warnings": each part after the first joined on by the table's pattern.
    const QString joined = ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.status_parts"));
    // For a count from countFindings that is not clean, at least one part exists, so front() has
    // an element. The pattern folds from the left: with three parts the result is
    // pattern(pattern(first, second), third).
    QString text = parts.front();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        text = joined.arg(text, parts[i]);
    }
    return text;
}

std::vector<FindingRow> findingRows(const std::vector<Finding> &findings, MessageLanguage language)
{
    // Pointers are sorted so no Finding is copied and the input keeps its order; stable_sort keeps
    // the check's order within errors, warnings and rules not checked.
    std::vector<const Finding *> ordered;
    ordered.reserve(findings.size());
    for (const Finding &finding : findings) {
        ordered.push_back(&finding);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Finding *a, const Finding *b) { return rank(*a) < rank(*b); });

    // The three severity labels are looked up once for all rows rather than per row.
    const QString error = ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.error"));
    const QString warning = ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.warning"));
    const QString notChecked =
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.not_checked"));
    std::vector<FindingRow> rows;
    rows.reserve(ordered.size());
    for (const Finding *finding : ordered) {
        FindingRow row;
        row.notChecked = isNotChecked(*finding);
        // A rule not checked shows the ID of the rule that failed, matching the message's rule,
        // not the placeholder ID.
        row.rule = qText(row.notChecked ? finding->unevaluatedRule.value_or(finding->rule)
                                        : finding->rule);
        row.severity = finding->severity;
        row.severityText = row.notChecked                         ? notChecked
                           : finding->severity == Severity::error ? error
                                                                  : warning;
        row.message = ruleMessage(*finding, language);
        row.line = finding->line;
        // A finding without a line gets an empty lineText; the list shows nothing there instead of
        // a number.
        row.lineText = finding->line ? QString::number(*finding->line) : QString();
        rows.push_back(std::move(row));
    }
    return rows;
}

QString findingsText(const std::vector<FindingRow> &rows)
{
    // The line's text is this pattern with the number filled in; a row without a line keeps an
    // empty field between its tabs, so every line has four fields.
    const QString lineKey = ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.line"));
    QString text;
    for (const FindingRow &row : rows) {
        text += row.rule + QLatin1Char('\t') + row.severityText + QLatin1Char('\t') +
                (row.line ? lineKey.arg(*row.line) : QString()) + QLatin1Char('\t') + row.message +
                QLatin1Char('\n');
    }
    return text;
}

ValidationReport validationReport(const std::vector<Finding> &findings, MessageLanguage language)
{
    // The summary and the rows both come from the same findings, so the status line's counts match
    // the rows listed under it.
    return {ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.report_title")),
            findingsStatusText(countFindings(findings)), findingRows(findings, language)};
}

} // namespace vellora::rules::views
