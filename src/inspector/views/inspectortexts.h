// SPDX-License-Identifier: MIT
// What the inspector calls the core's rows, tabs and empty states, in the user's language.
// Labels with a key come from the text tables; the tab titles "Totals", "Lines" and "SEPA",
// the "Tax Amount" label, the lines captions and the empty states are the inspector's fixed
// wording and read the same in every language.
#pragma once

#include "inspector/inspectortab.h"
#include "inspector/tabrows.h"

#include <QString>

#include <optional>

namespace vellora::inspector::views {

QString rowLabelText(RowLabel label);
// The label of the emphasised payable amount below the totals.
QString payableAmountLabelText();
QString linesCaptionText(LinesCaption caption);

QString tabTitleText(InspectorTab tab);
// The symbol name of the tab's icon ("doc.text", …).
QString tabSymbol(InspectorTab tab);

// Icon, title and optional explanation of a tab that has nothing to show.
struct EmptyStateTexts
{
    QString symbol;
    QString title;
    std::optional<QString> message;

    bool operator==(const EmptyStateTexts &) const = default;
};

EmptyStateTexts emptyStateTexts(EmptyState state);
// The lines tab of a document without lines.
EmptyStateTexts noLinesTexts();

} // namespace vellora::inspector::views
