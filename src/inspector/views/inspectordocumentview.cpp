// SPDX-License-Identifier: MIT
#include "inspectordocumentview.h"

#include "formatlocale.h"
#include "inspector/tabrows.h"
#include "inspectortexts.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"

#include <QVBoxLayout>

namespace vellora::inspector::views {

using ui::InfoRow;
using ui::InspectorContentStyle;

// Adds one InfoRow per entry of documentRows, in its order, with the label translated by
// rowLabelText and the value already formatted for formatLocale(). The rows are fixed at
// construction, so a different model needs a new view.
InspectorDocumentView::InspectorDocumentView(const model::UBLDocumentInfo &ublInfo, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    InspectorContentStyle::apply(*layout);
    for (const InfoRowData &row : documentRows(ublInfo, formatLocale())) {
        layout->addWidget(
            new InfoRow(rowLabelText(row.label), QString::fromStdString(row.value), this));
    }
}

} // namespace vellora::inspector::views
