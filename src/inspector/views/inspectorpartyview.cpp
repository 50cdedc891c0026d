// SPDX-License-Identifier: MIT
#include "inspectorpartyview.h"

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
using ui::InspectorSectionHeader;

namespace {

// Adds one InfoRow per entry, in order, with a localized label; an empty vector adds nothing.
void addRows(QBoxLayout &layout, QWidget *parent, const std::vector<InfoRowData> &rows)
{
    for (const InfoRowData &row : rows) {
        layout.addWidget(
            new InfoRow(rowLabelText(row.label), QString::fromStdString(row.value), parent));
    }
}

// An address line: plain 12 pt text, wrapping, not selectable.
QLabel *addressLine(const std::string &text, QWidget *parent)
{
    // Plain-text format shows address text literally even if it looks like markup; word wrap lets
    // long lines break at the panel's fixed width.
    auto *label = new QLabel(QString::fromStdString(text), parent);
    label->setFont(ui::theme::systemFont(12));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

InspectorPartyView::InspectorPartyView(const model::UBLParty &party, QWidget *parent)
    : QWidget(parent)
{
    // partyContent decides which rows exist and whether the address and contact sections appear at
    // all.
    const PartyContent content = partyContent(party);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    InspectorContentStyle::apply(*layout);
    addRows(*layout, this, content.rows);

    // The address section (divider, header, block) appears only when partyContent yields an
    // address.
    if (content.address) {
        layout->addWidget(new Divider(4, this));
        layout->addWidget(new InspectorSectionHeader(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "party.address")), this));
        auto *block = new QWidget(this);
        block->setObjectName(QStringLiteral("addressBlock"));
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        // Each street line gets its own label, 2 px apart.
        for (const std::string &line : content.address->streetLines) {
            lines->addWidget(addressLine(line, block));
        }
        // Postal zone and city share a row, which is there even when both are missing.
        auto *cityRow = new QHBoxLayout;
        cityRow->setSpacing(4);
        for (const std::string &piece : content.address->postalCityRow) {
            cityRow->addWidget(addressLine(piece, block));
        }
        // The stretch keeps the postal zone and city packed to the left instead of spread across
        // the row.
        cityRow->addStretch(1);
        lines->addLayout(cityRow);
        // The country line is added only when a country name is present.
        if (content.address->countryName) {
            lines->addWidget(addressLine(*content.address->countryName, block));
        }
        layout->addWidget(block);
    }

    // The contact section appears only when partyContent yields contact rows, reusing addRows.
    if (content.contact) {
        layout->addWidget(new Divider(4, this));
        layout->addWidget(new InspectorSectionHeader(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "party.contact")), this));
        addRows(*layout, this, *content.contact);
    }
}

} // namespace vellora::inspector::views
