// SPDX-License-Identifier: MIT
#include "render/validationappendix.h"

#include "ui/localization.h"

#include <iterator>

namespace vellora::render {

Block validationBlock(const rules::views::ValidationReport &report)
{
    Block block;
    block.kind = BlockKind::validationReport;
    block.heading = report.title;
    // The status line is the block's one labelled field, under the localized result label. It is
    // added before the early return, so a report without findings still shows it.
    block.fields.push_back(
        {ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.validation_result")),
         report.summary,
         {},
         {},
         std::nullopt});
    if (report.lines.empty()) {
        return block;
    }
    // The four column titles, in the order of validationColumnShares. Each row below reuses them
    // as its cells' labels, so a cell belongs to its column by index 0 to 3.
    block.columns = {ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_rule")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_severity")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_line")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_message"))};
    block.rows.reserve(report.lines.size());
    for (const rules::views::FindingRow &row : report.lines) {
        block.rows.push_back({{block.columns[0], row.rule, {}, {}, std::nullopt},
                              {block.columns[1], row.severityText, {}, {}, std::nullopt},
                              {block.columns[2], row.lineText, {}, {}, std::nullopt},
                              {block.columns[3], row.message, {}, {}, std::nullopt}});
    }
    return block;
}

rules::views::MessageLanguage messageLanguageFor(terms::NameLanguage language)
{
    // Any language other than German gets English messages.
    return language == terms::NameLanguage::german ? rules::views::MessageLanguage::german
                                                   : rules::views::MessageLanguage::english;
}

void addValidationReport(InvoiceLayout &layout, const std::vector<rules::Finding> &findings,
                         terms::NameLanguage language)
{
    if (layout.partial) {
        return;
    }
    // The position comes from appendixIndex before the insert. The report goes in front of
    // whatever block sits there, so blocks from that index on move one place later.
    const auto at = layout.after.begin() + static_cast<std::ptrdiff_t>(layout.appendixIndex());
    layout.after.insert(at, validationBlock(rules::views::validationReport(
                                findings, messageLanguageFor(language))));
}

std::shared_ptr<const InvoiceLayout>
withValidationReport(std::shared_ptr<const InvoiceLayout> layout,
                     const std::optional<std::vector<rules::Finding>> &findings,
                     terms::NameLanguage language)
{
    if (!layout || !findings) {
        return layout;
    }
    // The given layout is shared and const, so the report goes into a fresh copy. Holders of the
    // original keep seeing it without the report.
    auto copy = std::make_shared<InvoiceLayout>(*layout);
    addValidationReport(*copy, *findings, language);
    return copy;
}

} // namespace vellora::render
