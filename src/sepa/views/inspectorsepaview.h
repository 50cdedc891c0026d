// SPDX-License-Identifier: MIT
// The SEPA tab: the EPC QR code of the payment, the scan instruction and the payment data.
#pragma once

#include "sepa/paymentblock.h"
#include "sepa/sepainforows.h"
#include "sepa/sepapaymentinfo.h"
#include "sepa/sepaqrcodeservice.h"

#include "model/ubldocumentinfo.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace vellora::sepa::views {

// The QR code of a payload on its white rounded backing: the code fitted into a 180 by 180
// frame with whole pixels per module (sharp, equal squares), 8 of white padding around it.
// The image is made anew from the payload at every paint; nothing is kept between paints.
class QRCodeView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QRCodeView)

public:
    static constexpr int frameSide = 180;
    static constexpr int padding = 8;
    static constexpr int cornerRadius = 8;

    explicit QRCodeView(QString payload, QWidget *parent = nullptr);

    QString payload() const { return m_payload; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_payload;
};

// The SEPA tab: the payment block of a document (see sepa::paymentBlock). The code for the
// full amount with the scan instruction, or why there is none; payee, IBAN in groups of four
// with a button that copies it, BIC, amount, due date and reference; a picker when the
// document names several accounts; the payment terms, each cash discount with its own code.
class InspectorSEPAView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InspectorSEPAView)

public:
    InspectorSEPAView(model::UBLDocumentInfo document, model::PaymentDetails details,
                      QWidget *parent = nullptr);

    const PaymentBlock &block() const { return m_block; }

    // The code for the full amount; nullptr when the block has none or the payload makes no
    // QR code (the rows are shown all the same).
    QRCodeView *codeView() const { return m_code; }

    // Makes the codes for another of the block's accounts and shows them.
    void chooseAccount(std::size_t index);

private:
    void rebuild();

    model::UBLDocumentInfo m_document;
    model::PaymentDetails m_details;
    PaymentBlock m_block;
    QWidget *m_body = nullptr;
    QRCodeView *m_code = nullptr;
};

// The texts of the block's rows and lines in the user's language, for the tab and for tests.
// "Pay €1,234.55 by Nov 24, 2026 (2 % discount)".
QString discountOfferText(const DiscountOption &option, const std::string &currency);
// What is wrong with a discount the terms write in another form.
QString discountFaultText(DiscountTermFault fault);
// The warnings of a hybrid PDF's two faces, one per mismatch, or that the pages could not be
// compared; none for nullopt (an XML file).
QStringList pdfFaceTexts(const std::optional<model::PdfFaceCheck> &check);
// The amount row's label: "Amount", or "Amount credited to you" for a credit note.
QString amountLabelText(PaymentDirection direction);

// The label of a payment row, in the user's language.
QString sepaInfoLabelText(SEPAInfoLabel label);

// The line the SEPA empty state adds to say why there is no code, in the user's language.
// For a direct debit and a failed IBAN it names no account or mandate; noPaymentInfoText does.
QString noPaymentInfoReasonText(NoPaymentInfoReason reason);

// noPaymentInfoReasonText with the debited account and mandate, or the failed account, named
// where the document gives them.
QString noPaymentInfoText(const NoPaymentInfo &missing);

} // namespace vellora::sepa::views
