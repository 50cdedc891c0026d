// SPDX-License-Identifier: MIT
#include "inspectortotalsview.h"

#include "formatlocale.h"
#include "inspector/tabrows.h"
#include "inspectortexts.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vellora::inspector::views {

using ui::Divider;
using ui::InfoRow;
using ui::InspectorContentStyle;
using ui::styleAsCaption;

InspectorTotalsView::InspectorTotalsView(const model::UBLLegalMonetaryTotal &monetaryTotal,
                                         const std::optional<model::UBLTaxTotal> &taxTotal,
                                         const std::string &currency, QWidget *parent)
    : QWidget(parent)
{
    // totalsContent does all amount formatting with formatLocale(), so this view only places
    // ready-made strings.
    const TotalsContent content = totalsContent(monetaryTotal, taxTotal, currency, formatLocale());
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    InspectorContentStyle::apply(*layout);
    // Rows keep the order totalsContent gives them.
    for (const InfoRowData &row : content.rows) {
        layout->addWidget(
            new InfoRow(rowLabelText(row.label), QString::fromStdString(row.value), this));
    }
    // The divider is added even when there is no payable amount, ending the list of rows.
    layout->addWidget(new Divider(0, this));
    // The emphasised payable row exists only when totalsContent supplies an amount.
    if (content.payableAmount) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(payableAmountLabelText(), this);
        styleAsCaption(*label);
        // The amount label is kept in m_payable, shown in bold and selectable by mouse and
        // keyboard so it can be copied.
        m_payable = new QLabel(QString::fromStdString(*content.payableAmount), this);
        m_payable->setObjectName(QStringLiteral("payableAmount"));
        m_payable->setFont(ui::theme::systemFont(12, QFont::Bold));
        m_payable->setTextFormat(Qt::PlainText);
        m_payable->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        // The caption sits at the left and the amount at the right, with the stretch between them.
        row->addWidget(label, 0, Qt::AlignVCenter);
        row->addStretch(1);
        row->addWidget(m_payable, 0, Qt::AlignVCenter);
        layout->addLayout(row);
    }
}

} // namespace vellora::inspector::views
