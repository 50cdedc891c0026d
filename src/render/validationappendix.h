// SPDX-License-Identifier: MIT
// The "Validation report" appendix of the rendering: what the EN 16931 check found, as a
// block of the layout that prints and exports with the invoice.
#pragma once

#include "render/invoicelayout.h"

#include "rules/check.h"
#include "rules/views/findingsreport.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vellora::render {

// The widths of the report's columns (rule, severity, line, message) as shares of the page's
// width. Its message wraps in its column, and the row grows with it: in any other table a
// cell too long for its column goes below the row.
inline constexpr std::array<double, 4> validationColumnShares{0.15, 0.1, 0.07, 0.68};

// The block of `report`: its title as the heading, its status line as the one labelled row
// ("Meets EN 16931", "3 errors, 12 warnings"), and a table of the findings (rule, severity,
// line in the XML, message) whose message wraps in its column. No table without findings.
Block validationBlock(const rules::views::ValidationReport &report);

// The language of the rules' messages for a rendering in `language`.
rules::views::MessageLanguage messageLanguageFor(terms::NameLanguage language);

// Puts the validation report of `findings` into `layout` where appendices go
// (InvoiceLayout::appendixIndex), its messages in `language`. A partial layout, which shows
// nothing below the lines, stays as it is.
void addValidationReport(InvoiceLayout &layout, const std::vector<rules::Finding> &findings,
                         terms::NameLanguage language);

// A copy of `layout` with the validation report of `findings` added; `layout` itself when
// `findings` is nullopt (the check read no invoice) or `layout` is null.
std::shared_ptr<const InvoiceLayout>
withValidationReport(std::shared_ptr<const InvoiceLayout> layout,
                     const std::optional<std::vector<rules::Finding>> &findings,
                     terms::NameLanguage language);

} // namespace vellora::render
