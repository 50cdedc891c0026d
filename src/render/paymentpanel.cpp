// SPDX-License-Identifier: MIT
#include "render/paymentpanel.h"

#include "inspector/valueformat.h"
#include "model/iban.h"
#include "sepa/qrmatrix.h"
#include "sepa/views/inspectorsepaview.h"
#include "ui/localization.h"

namespace vellora::render {

namespace {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// The payload of `code`, when it makes a QR code (an EPC payload always fits one).
std::optional<QString> payloadOf(const sepa::SEPAPaymentInfo &code)
{
    const std::string payload = code.payloadText();
    if (!sepa::QRMatrix::encode(payload)) {
        return std::nullopt;
    }
    return QString::fromStdString(payload);
}

// Whether `account` is written as an IBAN, whether or not its check digits hold: the
// shortest IBANs (Norway's) have 15 characters.
bool looksLikeIban(const std::string &account)
{
    const std::string compact = model::compactIban(account);
    return compact.size() >= 15 && model::hasIbanShape(compact);
}

} // namespace

PaymentPanel paymentPanel(const sepa::PaymentBlock &block, const LayoutOptions &options)
{
    using sepa::SEPAInfoLabel;
    using sepa::views::sepaInfoLabelText;
    PaymentPanel panel;
    panel.credited = block.direction == sepa::PaymentDirection::credited;

    if (block.noCode) {
        panel.notices << sepa::views::noPaymentInfoText(*block.noCode);
    }
    if (!block.code && block.chosenAccount) {
        // An account picked by the reader that yields no code: why, in the same words.
        const sepa::PaymentAccount &account = block.accounts[*block.chosenAccount];
        const QString notice = sepa::views::noPaymentInfoText(
            {sepa::NoPaymentInfoReason::invalidIban, account.written, std::nullopt});
        if (!panel.notices.contains(notice)) {
            panel.notices << notice;
        }
    }

    // A credit note pays the reader: naming the seller as the one paid would mislead.
    if (block.payee && !panel.credited) {
        panel.rows.push_back(
            {sepaInfoLabelText(SEPAInfoLabel::beneficiary), qs(*block.payee), {}, {}});
    }
    if (block.amount) {
        panel.rows.push_back(
            {sepa::views::amountLabelText(block.direction),
             qs(inspector::formatCurrency(block.currency, *block.amount, options.locale)),
             QStringLiteral("BT-115"),
             {}});
    }
    if (block.dueDate) {
        panel.rows.push_back({ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.due_date")),
                              qs(inspector::formatIssueDate(*block.dueDate, options.locale)),
                              QStringLiteral("BT-9"),
                              {}});
    }
    if (block.reference && !panel.credited) {
        panel.rows.push_back(
            {sepaInfoLabelText(SEPAInfoLabel::paymentReference), qs(*block.reference), {}, {}});
    }

    for (std::size_t i = 0; i < block.accounts.size(); ++i) {
        const sepa::PaymentAccount &account = block.accounts[i];
        PaymentAccountRows rows;
        rows.chosen = block.code && block.chosenAccount == i;
        // "IBAN" only for what is written as one (a Bankgiro or a domestic number is not);
        // an IBAN that fails its check digits is still called one, and the notice says why.
        rows.fields.push_back(
            {looksLikeIban(account.written)
                 ? sepaInfoLabelText(SEPAInfoLabel::iban)
                 : ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.account")),
             qs(account.display),
             QStringLiteral("BT-84"),
             {}});
        if (account.bic) {
            rows.fields.push_back({sepaInfoLabelText(SEPAInfoLabel::bic),
                                   qs(*account.bic),
                                   QStringLiteral("BT-86"),
                                   {}});
        }
        if (account.name) {
            rows.fields.push_back(
                {ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.account_name")),
                 qs(*account.name),
                 QStringLiteral("BT-85"),
                 {}});
        }
        panel.accounts.push_back(std::move(rows));
    }

    const std::optional<QString> full = block.code ? payloadOf(*block.code) : std::nullopt;
    if (full) {
        panel.codes.push_back(
            {*full, ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.scan_instruction"))});
    }
    for (const sepa::PaymentDiscount &discount : block.discounts) {
        const QString offer = sepa::views::discountOfferText(discount.option, block.currency);
        const std::optional<QString> payload =
            full && discount.code ? payloadOf(*discount.code) : std::nullopt;
        if (payload) {
            panel.codes.push_back({*payload, offer});
        } else {
            panel.offers << offer;
        }
    }
    return panel;
}

PaymentPanels paymentPanels(const model::UBLDocumentInfo &document,
                            const model::PaymentDetails &details, const LayoutOptions &options)
{
    PaymentPanels panels;
    const sepa::PaymentBlock standard = sepa::paymentBlock(document, details);
    panels.standard = paymentPanel(standard, options);
    panels.standardAccount = standard.code ? standard.chosenAccount : std::nullopt;
    for (std::size_t i = 0; i < standard.accounts.size(); ++i) {
        panels.byAccount.push_back(paymentPanel(sepa::paymentBlock(document, details, i), options));
    }
    return panels;
}

} // namespace vellora::render
