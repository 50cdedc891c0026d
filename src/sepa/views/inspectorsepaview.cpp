// SPDX-License-Identifier: MIT
#include "inspectorsepaview.h"

#include "inspector/valueformat.h"
#include "sepa/sepainforows.h"
#include "sepa/views/qrimage.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"
#include "ui/theme.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellora::sepa::views {

using ui::Divider;
using ui::InfoRow;

// The payload is kept rather than an image, because paintEvent builds the QR image from it again
// on every paint.
QRCodeView::QRCodeView(QString payload, QWidget *parent)
    : QWidget(parent), m_payload(std::move(payload))
{
    setObjectName(QStringLiteral("qrCode"));
    // Fixed at the size hint, 180 plus 8 of padding on each side, so 196 by 196: the layout can
    // neither stretch nor squeeze the code.
    setFixedSize(sizeHint());
}

QSize QRCodeView::sizeHint() const
{
    // 180 + 2 * 8 = 196 on both sides; the rounded white backing fills all of it.
    return {frameSide + 2 * padding, frameSide + 2 * padding};
}

void QRCodeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Antialiasing is on only for the rounded corners of the backing; it is switched off again
    // before the modules are drawn.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backing;
    backing.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(backing, Qt::white);

    const std::optional<QImage> image = makeQRImage(m_payload);
    // Without an image, or with an empty one, only the white backing is painted and the widget
    // stays its full size.
    if (!image || image->width() == 0) {
        return;
    }
    // The count of modules across is the image width in units of qrModulePixels; an image narrower
    // than one unit gives 0.
    const int modules = image->width() / qrModulePixels;
    // Whole pixels per module keep every module the same size; the rest of the frame stays
    // white and adds to the quiet zone. A code larger than the frame is shrunk as a whole.
    const int perModule = modules > 0 ? frameSide / modules : 0;
    // With 33 modules, 180 / 33 = 5 pixels each, so the code is 165 wide and 15 pixels of extra
    // white surround it in the 196 widget. With more than 180 modules, or 0, perModule is 0 and
    // the image is scaled to the whole 180 frame.
    const int side = perModule > 0 ? perModule * modules : frameSide;
    // Centred in the widget, so any rest of the frame is split evenly between the two sides.
    const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
    // Without smoothing, each module's scaled pixels stay hard-edged squares instead of blurred
    // edges a scanner could misread.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(target, *image);
}

namespace {

// The ICU locale the amounts and dates are written in: the application's ("C" as en_US).
std::string formatLocaleId()
{
    // The name of a default-constructed QLocale, which follows the application's default locale.
    const QString name = QLocale().name();
    // A "C" locale has no ICU counterpart with grouping and month names, so en_US stands in; any
    // other name is passed through, for example "de_DE".
    return name == QLatin1String("C") ? std::string("en_US") : name.toStdString();
}

QLabel *plainLabel(const QString &text, QWidget *parent, const char *objectName, qreal size = 12)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    // Plain text, so angle brackets or entities in document data are shown literally and never
    // taken as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(ui::theme::systemFont(size));
    // Selectable, so a clerk can copy a name, reference or warning out of the panel.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The panel's width decides where lines break: a long word never widens the tab.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A term as written, with a chance to break the line after each "#": a discount entry is one
// long word.
QString breakableAfterHashes(const std::string &text)
{
    QString out = QString::fromStdString(text);
    out.replace(QLatin1Char('#'), QStringLiteral("#\u200B"));
    return out;
}

// A code with the instruction under it.
QRCodeView *addCode(QVBoxLayout &layout, const SEPAPaymentInfo &info, QWidget *parent)
{
    // The payload the info writes out, for example the EPC lines of the transfer.
    const QString payload = QString::fromStdString(info.payloadText());
    // A payload that makes no QR image gets no widget and adds nothing to the layout; callers
    // check for nullptr.
    if (!makeQRImage(payload)) {
        return nullptr;
    }
    // The image made here to test the payload is discarded; QRCodeView makes its own at each
    // paint.
    auto *code = new QRCodeView(payload, parent);
    layout.addWidget(code, 0, Qt::AlignHCenter);
    return code;
}

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

// m_block is built from the members, not the parameters, which were moved. This works only because
// m_document and m_details are declared before m_block and are therefore initialised first.
InspectorSEPAView::InspectorSEPAView(model::UBLDocumentInfo document, model::PaymentDetails details,
                                     QWidget *parent)
    : QWidget(parent), m_document(std::move(document)), m_details(std::move(details)),
      m_block(paymentBlock(m_document, m_details))
{
    // This outer layout holds only the body widget. rebuild swaps the body and casts this layout
    // back to QVBoxLayout.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first body is built from the block for the default account.
    rebuild();
}

void InspectorSEPAView::chooseAccount(std::size_t index)
{
    // The whole block is derived again for the account at index, and the codes, rows and terms
    // follow it. Amount, payee and discounts come from the same document and details.
    m_block = paymentBlock(m_document, m_details, index);
    rebuild();
}

void InspectorSEPAView::rebuild()
{
    // The body is made anew: the codes, rows and terms all follow the chosen account.
    if (m_body) {
        // The picker that asked may still be on the call stack: the old body goes later, but
        // out of the view at once.
        m_body->hide();
        // Taken out of the widget tree at once so it vanishes from the layout now. deleteLater
        // waits for control to return to the event loop, because the combo box whose signal led
        // here is a child of the old body.
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // The old code view goes with the old body, so the pointer codeView returns is cleared before
    // a new code may set it.
    m_code = nullptr;
    m_body = new QWidget(this);
    // Each rebuild adds exactly one body, since the previous one left this layout when it was
    // reparented.
    static_cast<QVBoxLayout *>(QWidget::layout())->addWidget(m_body);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    layout->setAlignment(Qt::AlignTop);
    // Computed once per rebuild, so every amount and date in this body uses the same locale.
    const std::string locale = formatLocaleId();

    // What the PDF's pages show against the invoice data comes first: it may mean that the
    // code below pays a fraudster.
    for (const QString &warning : pdfFaceTexts(m_details.pdfFaces)) {
        auto *label = plainLabel(warning, m_body, "pdfFaceWarning", 11);
        label->setContentsMargins(8, 0, 8, 0);
        QPalette palette = label->palette();
        // The theme's red resolved against the label's palette, so the warning keeps its colour in
        // light and dark themes.
        palette.setColor(QPalette::WindowText, ui::theme::named(ui::theme::Named::red, palette));
        label->setPalette(palette);
        layout->addWidget(label);
    }
    // The reason line comes before any code. A block may carry both a reason and a code, and then
    // both are shown.
    if (m_block.noCode) {
        auto *reason = plainLabel(noPaymentInfoText(*m_block.noCode), m_body, "noCodeReason", 11);
        reason->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(reason);
    }
    if (m_block.code) {
        auto *group = new QVBoxLayout;
        group->setSpacing(8);
        // m_code stays nullptr when the payload makes no image. The scan instruction is added only
        // when a code is actually drawn.
        m_code = addCode(*group, *m_block.code, m_body);
        if (m_code) {
            auto *instruction =
                plainLabel(ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.scan_instruction")),
                           m_body, "scanInstruction", 11);
            instruction->setForegroundRole(QPalette::PlaceholderText);
            instruction->setAlignment(Qt::AlignHCenter);
            instruction->setContentsMargins(8, 0, 8, 0);
            group->addWidget(instruction);
        }
        layout->addLayout(group);
    } else if (m_block.chosenAccount) {
        // No code, but an account was picked: the chosen account is reported in the failed-IBAN
        // wording with the account as the document writes it, not grouped.
        const PaymentAccount &account = m_block.accounts[*m_block.chosenAccount];
        auto *reason = plainLabel(
            noPaymentInfoText({NoPaymentInfoReason::invalidIban, account.written, std::nullopt}),
            m_body, "accountNoCode", 11);
        reason->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(reason);
    }
    layout->addWidget(new Divider(0, m_body));

    auto *rows = new QVBoxLayout;
    rows->setSpacing(8);
    rows->setContentsMargins(8, 0, 8, 0);
    if (m_block.payee) {
        rows->addWidget(new InfoRow(sepaInfoLabelText(SEPAInfoLabel::beneficiary),
                                    text(*m_block.payee), m_body));
    }
    // With no choice made the first account is shown. The size check skips the IBAN, copy button
    // and BIC rows when the block names no account.
    const std::size_t shown = m_block.chosenAccount.value_or(0);
    if (shown < m_block.accounts.size()) {
        const PaymentAccount &account = m_block.accounts[shown];
        auto *ibanLine = new QHBoxLayout;
        ibanLine->setSpacing(4);
        ibanLine->addWidget(
            new InfoRow(sepaInfoLabelText(SEPAInfoLabel::iban), text(account.display), m_body), 1);
        auto *copy = new QToolButton(m_body);
        copy->setObjectName(QStringLiteral("copyIban"));
        copy->setText(ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.copy_iban")));
        copy->setToolTip(copy->text());
        copy->setAccessibleName(copy->text());
        // A small button beside the number; its words where the desktop has no copy symbol.
        const QIcon icon = QIcon::fromTheme(QStringLiteral("edit-copy"));
        if (!icon.isNull()) {
            copy->setIcon(icon);
            copy->setToolButtonStyle(Qt::ToolButtonIconOnly);
            copy->setAutoRaise(true);
        }
        // The account without blanks, as a banking app's field takes it.
        QString compact = text(account.written);
        // Blanks are removed now and letters are upper-cased on click: "de12 3456" goes to the
        // clipboard as "DE123456".
        compact.remove(QLatin1Char(' '));
        connect(copy, &QToolButton::clicked, this,
                [compact] { QGuiApplication::clipboard()->setText(compact.toUpper()); });
        ibanLine->addWidget(copy, 0, Qt::AlignBottom);
        rows->addLayout(ibanLine);
        if (account.bic) {
            rows->addWidget(
                new InfoRow(sepaInfoLabelText(SEPAInfoLabel::bic), text(*account.bic), m_body));
        }
    }
    if (m_block.amount) {
        rows->addWidget(new InfoRow(
            amountLabelText(m_block.direction),
            text(inspector::formatCurrency(m_block.currency, *m_block.amount, locale)), m_body));
    }
    if (m_block.dueDate) {
        rows->addWidget(
            new InfoRow(ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.due_date")),
                        text(inspector::formatIssueDate(*m_block.dueDate, locale)), m_body));
    }
    // The reference is shown only when the user pays, since nobody quotes a reference for money
    // coming to them.
    if (m_block.reference && m_block.direction == PaymentDirection::pay) {
        rows->addWidget(new InfoRow(sepaInfoLabelText(SEPAInfoLabel::paymentReference),
                                    text(*m_block.reference), m_body));
    }
    layout->addLayout(rows);

    // A picker appears only for two or more accounts; with one there is nothing to choose.
    if (m_block.accounts.size() > 1) {
        auto *pick = new QVBoxLayout;
        pick->setContentsMargins(8, 0, 8, 0);
        pick->setSpacing(4);
        pick->addWidget(new ui::InspectorSectionHeader(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.accounts")), m_body));
        auto *picker = new QComboBox(m_body);
        picker->setObjectName(QStringLiteral("accountPicker"));
        // The panel is narrow: the picker takes its width, not its longest entry's.
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // With Ignored width and a minimum of 12 characters, long "IBAN · BIC" entries are cut
        // instead of widening the tab.
        picker->setMinimumContentsLength(12);
        picker->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        for (const PaymentAccount &account : m_block.accounts) {
            picker->addItem(account.bic ? text(account.display + " · " + *account.bic)
                                        : text(account.display));
        }
        // Shows the chosen account, or the first one when none was chosen yet. shown is below
        // accounts.size() here, since the size is above 1 and the check at the IBAN row held.
        picker->setCurrentIndex(static_cast<int>(shown));
        // activated is emitted only for a user's choice, not for the setCurrentIndex above, so
        // rebuilding does not trigger itself. The cast assumes Qt's index is not negative.
        connect(picker, &QComboBox::activated, this,
                [this](int index) { chooseAccount(static_cast<std::size_t>(index)); });
        pick->addWidget(picker);
        layout->addLayout(pick);
    }

    if (!m_block.terms.empty()) {
        layout->addWidget(new Divider(0, m_body));
        auto *terms = new QVBoxLayout;
        terms->setContentsMargins(8, 0, 8, 0);
        terms->setSpacing(8);
        terms->addWidget(new ui::InspectorSectionHeader(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.payment_terms")), m_body));
        // One flag per discount, so two term parts with the same term take two different discounts
        // in order, never the same one twice.
        std::vector<bool> used(m_block.discounts.size(), false);
        for (const PaymentTermsPart &part : m_block.terms) {
            // A refused discount is shown as written, with breaks allowed after each "#", followed
            // by the reason it was refused; it gets no code.
            if (part.fault) {
                terms->addWidget(
                    plainLabel(breakableAfterHashes(part.text), m_body, "refusedDiscount"));
                auto *note = plainLabel(
                    ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_refused"))
                        .arg(discountFaultText(*part.fault)),
                    m_body, "discountNote", 11);
                note->setForegroundRole(QPalette::PlaceholderText);
                terms->addWidget(note);
                continue;
            }
            if (!part.discount) {
                terms->addWidget(plainLabel(text(part.text), m_body, "termsText"));
                continue;
            }
            // The first unused discount with an equal term is paired with this part. If none
            // matches, the part shows nothing at all.
            for (std::size_t i = 0; i < m_block.discounts.size(); ++i) {
                const PaymentDiscount &discount = m_block.discounts[i];
                if (used[i] || discount.option.term != *part.discount) {
                    continue;
                }
                used[i] = true;
                terms->addWidget(plainLabel(discountOfferText(discount.option, m_block.currency),
                                            m_body, "discountOffer"));
                if (discount.code) {
                    // A discount's own code for the reduced amount is drawn only when its payload
                    // makes an image, and it gets its own object name so it is not confused with
                    // the full-amount code.
                    if (QRCodeView *code = addCode(*terms, *discount.code, m_body)) {
                        code->setObjectName(QStringLiteral("discountCode"));
                    }
                }
                break;
            }
        }
        layout->addLayout(terms);
    }
}

QString discountOfferText(const DiscountOption &option, const std::string &currency)
{
    const std::string locale = formatLocaleId();
    const QString amount = text(inspector::formatCurrency(currency, option.amountToPay, locale));
    // The percent always has two decimals in the user's locale, for example 2 becoming "2.00"
    // under en_US.
    const QString percent = text(inspector::formatNumber(option.term.percent, 2, locale));
    // With a pay-by date the offer names that date. Otherwise it names the number of days from the
    // term, with the same amount and percent arguments around it.
    if (option.payBy) {
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_offer"))
            .arg(amount, text(inspector::formatIssueDate(*option.payBy, locale)), percent);
    }
    return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_offer_days"))
        .arg(amount, QString::number(option.term.days), percent);
}

QString discountFaultText(DiscountTermFault fault)
{
    switch (fault) {
    case DiscountTermFault::twoEntriesOnOneLine:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.two_entries"));
    case DiscountTermFault::notUpperCase:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.lower_case"));
    case DiscountTermFault::blank:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.blank"));
    case DiscountTermFault::decimalComma:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.comma"));
    case DiscountTermFault::negativeBaseAmount:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.negative_base"));
    case DiscountTermFault::notTwoDecimals:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.decimals"));
    case DiscountTermFault::textAfterEnd:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.text_after"));
    case DiscountTermFault::noLineBreakAfter:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.no_line_break"));
    case DiscountTermFault::malformed:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.discount_fault.malformed"));
    }
    // Reached only for a value outside the listed enumerators; the caller then gets an empty
    // string.
    return {};
}

QStringList pdfFaceTexts(const std::optional<model::PdfFaceCheck> &check)
{
    QStringList texts;
    if (!check) {
        return texts;
    }
    // When the pages have no text to compare, that single warning replaces every mismatch, even
    // when mismatches are listed.
    if (!check->pagesHaveText) {
        texts << ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.faces.no_text"));
        return texts;
    }
    for (const model::PdfFaceMismatch &mismatch : check->mismatches) {
        using Field = model::PdfFaceMismatch::Field;
        switch (mismatch.field) {
        case Field::iban:
            // With no IBAN in the data, only the page's IBAN is named; otherwise both are named,
            // page first. A missing page IBAN is grouped from an empty string.
            texts << (mismatch.inData.empty()
                          ? ui::localized(
                                QT_TRANSLATE_NOOP("Localizable", "sepa.faces.iban_unknown"))
                                .arg(text(ibanInGroups(mismatch.onPage.value_or(""))))
                          : ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.faces.iban"))
                                .arg(text(ibanInGroups(mismatch.onPage.value_or(""))),
                                     text(ibanInGroups(mismatch.inData))));
            break;
        case Field::invoiceNumber:
            texts << ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.faces.number"))
                         .arg(text(mismatch.inData));
            break;
        case Field::amountDue:
            texts << ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.faces.amount"))
                         .arg(text(mismatch.inData));
            break;
        }
    }
    return texts;
}

QString amountLabelText(PaymentDirection direction)
{
    // Only credited gets its own wording; every other direction uses the plain amount label.
    return direction == PaymentDirection::credited
               ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.amount_credited"))
               : sepaInfoLabelText(SEPAInfoLabel::amount);
}

QString sepaInfoLabelText(SEPAInfoLabel label)
{
    const char *key = nullptr;
    switch (label) {
    case SEPAInfoLabel::beneficiary:
        key = QT_TRANSLATE_NOOP("Localizable", "sepa.beneficiary");
        break;
    case SEPAInfoLabel::iban:
        key = QT_TRANSLATE_NOOP("Localizable", "sepa.iban");
        break;
    case SEPAInfoLabel::bic:
        key = QT_TRANSLATE_NOOP("Localizable", "sepa.bic");
        break;
    case SEPAInfoLabel::amount:
        key = QT_TRANSLATE_NOOP("Localizable", "sepa.amount");
        break;
    case SEPAInfoLabel::paymentReference:
        key = QT_TRANSLATE_NOOP("Localizable", "sepa.payment_reference");
        break;
    }
    // An unlisted label leaves the key null and yields an empty string rather than a lookup of
    // nothing.
    return key ? ui::localized(key) : QString();
}

QString noPaymentInfoReasonText(NoPaymentInfoReason reason)
{
    switch (reason) {
    case NoPaymentInfoReason::creditNote:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.credit_note"));
    case NoPaymentInfoReason::notInEuro:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.not_in_euro"));
    case NoPaymentInfoReason::noPaymentMeans:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.no_payment_means"));
    case NoPaymentInfoReason::noPaymentAccount:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.no_payment_account"));
    case NoPaymentInfoReason::noSupplierName:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.no_supplier_name"));
    case NoPaymentInfoReason::noPayableAmount:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.no_payable_amount"));
    case NoPaymentInfoReason::amountOutOfRange:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.amount_out_of_range"));
    case NoPaymentInfoReason::collectedByDirectDebit:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.direct_debit"));
    case NoPaymentInfoReason::chargedToCard:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.card"));
    case NoPaymentInfoReason::invalidIban:
        // This wording names no account. noPaymentInfoText uses a different key when the failed
        // account is known.
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.invalid_account"));
    }
    return {};
}

QString noPaymentInfoText(const NoPaymentInfo &missing)
{
    // Dereferences without checking; each call below comes after its optional has been tested.
    const auto text = [](const std::optional<std::string> &value) {
        return QString::fromStdString(*value);
    };
    if (missing.reason == NoPaymentInfoReason::collectedByDirectDebit) {
        // The payer's own account, as a bank statement writes it.
        const std::optional<std::string> account =
            missing.account && SEPAQRCodeService::isValidIBAN(*missing.account)
                ? std::optional(ibanInGroups(*missing.account))
                : missing.account;
        if (account && missing.mandateReference) {
            return ui::localized(
                       QT_TRANSLATE_NOOP("Localizable", "sepa.reason.direct_debit_account_mandate"))
                .arg(text(account), text(missing.mandateReference));
        }
        if (account) {
            return ui::localized(
                       QT_TRANSLATE_NOOP("Localizable", "sepa.reason.direct_debit_account"))
                .arg(text(account));
        }
        // A direct debit with neither an account nor a mandate falls through to the plain
        // direct-debit reason at the end.
        if (missing.mandateReference) {
            return ui::localized(
                       QT_TRANSLATE_NOOP("Localizable", "sepa.reason.direct_debit_mandate"))
                .arg(text(missing.mandateReference));
        }
    }
    // A failed IBAN without account text gets the generic invalid-account line from
    // noPaymentInfoReasonText.
    if (missing.reason == NoPaymentInfoReason::invalidIban && missing.account) {
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "sepa.reason.invalid_iban"))
            .arg(text(missing.account));
    }
    return noPaymentInfoReasonText(missing.reason);
}

} // namespace vellora::sepa::views
