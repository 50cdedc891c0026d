// SPDX-License-Identifier: MIT
#include "inspectortexts.h"

#include "ui/localization.h"

namespace vellora::inspector::views {

namespace {

// Each key is written out where it is chosen, so that lupdate finds it.
const char *rowLabelKey(RowLabel label)
{
    // Returns the translation key for each label; taxAmount has none because rowLabelText answers
    // it with fixed wording first.
    switch (label) {
    case RowLabel::documentType:
        return QT_TRANSLATE_NOOP("Localizable", "document.document_type");
    case RowLabel::documentId:
        return QT_TRANSLATE_NOOP("Localizable", "document.id");
    case RowLabel::issueDate:
        return QT_TRANSLATE_NOOP("Localizable", "document.issue_date");
    case RowLabel::currency:
        return QT_TRANSLATE_NOOP("Localizable", "document.currency");
    case RowLabel::ublVersion:
        return QT_TRANSLATE_NOOP("Localizable", "document.ubl_version");
    case RowLabel::partyName:
        return QT_TRANSLATE_NOOP("Localizable", "party.name");
    case RowLabel::registrationName:
        return QT_TRANSLATE_NOOP("Localizable", "party.registration_name");
    case RowLabel::companyId:
        return QT_TRANSLATE_NOOP("Localizable", "party.company_id");
    case RowLabel::vatId:
        return QT_TRANSLATE_NOOP("Localizable", "party.vat_id");
    case RowLabel::phone:
        return QT_TRANSLATE_NOOP("Localizable", "party.phone");
    case RowLabel::email:
        return QT_TRANSLATE_NOOP("Localizable", "party.email");
    case RowLabel::lineExtensionAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.line_extension_amount");
    case RowLabel::taxExclusiveAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.tax_exclusive_amount");
    case RowLabel::taxAmount:
        return nullptr; // fixed wording
    case RowLabel::taxInclusiveAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.tax_inclusive_amount");
    case RowLabel::allowanceTotalAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.allowance_total_amount");
    case RowLabel::chargeTotalAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.charge_total_amount");
    case RowLabel::prepaidAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.prepaid_amount");
    case RowLabel::roundingAmount:
        return QT_TRANSLATE_NOOP("Localizable", "financial.rounding_amount");
    }
    // This is reached only for a value outside the listed enumerators, and rowLabelText then
    // returns an empty string.
    return nullptr;
}

} // namespace

QString rowLabelText(RowLabel label)
{
    // taxAmount is checked before the key lookup because rowLabelKey returns no key for it.
    if (label == RowLabel::taxAmount) {
        return QStringLiteral("Tax Amount");
    }
    const char *key = rowLabelKey(label);
    // A null key yields an empty QString rather than passing null to the lookup.
    return key ? ui::localized(key) : QString();
}

QString payableAmountLabelText()
{
    return ui::localized(QT_TRANSLATE_NOOP("Localizable", "financial.payable_amount"));
}

QString linesCaptionText(LinesCaption caption)
{
    // Both captions are fixed English and bypass the translation tables.
    switch (caption) {
    case LinesCaption::invoiceLines:
        return QStringLiteral("Invoice Lines");
    case LinesCaption::creditNoteLines:
        return QStringLiteral("Credit Note Lines");
    }
    // This is reached only for a value outside the two enumerators.
    return {};
}

QString tabTitleText(InspectorTab tab)
{
    // Only the first three titles are looked up by key; the others return fixed wording.
    switch (tab) {
    case InspectorTab::document:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "document.document"));
    case InspectorTab::supplier:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "party.supplier"));
    case InspectorTab::customer:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "party.customer"));
    case InspectorTab::totals:
        return QStringLiteral("Totals");
    case InspectorTab::lines:
        return QStringLiteral("Lines");
    case InspectorTab::sepa:
        return QStringLiteral("SEPA");
    }
    return {};
}

// These names are handed to ui::symbolIcon by the tab button to draw the icon above the title.
QString tabSymbol(InspectorTab tab)
{
    switch (tab) {
    case InspectorTab::document:
        return QStringLiteral("doc.text");
    case InspectorTab::supplier:
        return QStringLiteral("building.2");
    case InspectorTab::customer:
        return QStringLiteral("person.crop.circle");
    case InspectorTab::totals:
        return QStringLiteral("dollarsign.circle");
    case InspectorTab::lines:
        return QStringLiteral("list.bullet.rectangle");
    case InspectorTab::sepa:
        return QStringLiteral("qrcode");
    }
    return {};
}

EmptyStateTexts emptyStateTexts(EmptyState state)
{
    // The three "no … information" states share this icon and have no message.
    const QString info = QStringLiteral("info.circle");
    switch (state) {
    case EmptyState::noSupplier:
        return {info, QStringLiteral("No supplier information"), std::nullopt};
    case EmptyState::noCustomer:
        return {info, QStringLiteral("No customer information"), std::nullopt};
    case EmptyState::noTotals:
        return {info, QStringLiteral("No totals information"), std::nullopt};
    // Only this state carries an explanation. The panel may add a further detail line from the
    // SEPA view texts.
    case EmptyState::noPaymentInfo:
        return {QStringLiteral("qrcode"), QStringLiteral("No SEPA Payment Info"),
                QStringLiteral("This UBL document does not contain the required payment "
                               "information (IBAN, amount, beneficiary) to generate a SEPA QR "
                               "code.")};
    }
    // This is reached only for a value outside the four enumerators, giving empty texts.
    return {};
}

EmptyStateTexts noLinesTexts()
{
    // No message accompanies the empty lines state.
    return {QStringLiteral("list.bullet"), QStringLiteral("No line items"), std::nullopt};
}

} // namespace vellora::inspector::views
