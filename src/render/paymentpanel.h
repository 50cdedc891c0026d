// SPDX-License-Identifier: MIT
// The payment panel of the rendering, decided without a screen: the payment codes (the full
// amount, each cash discount) with what they pay, who is paid, every account with the one the
// codes are made for marked, and why there is no code where there is none. The page paints
// it at the head of the payment block (pages.cpp); the texts are the SEPA tab's.
#pragma once

#include "render/invoicelayout.h"

#include "sepa/paymentblock.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

namespace vellora::render {

// A payment code and the line under it that says what it pays.
struct PaymentCode
{
    QString payload; // the EPC QR payload, encoded as the code's bytes
    QString caption;

    bool operator==(const PaymentCode &) const = default;
};

// One account of the payment means: its IBAN (in groups of four), BIC and name.
struct PaymentAccountRows
{
    std::vector<Field> fields;
    // The codes are made for this account.
    bool chosen = false;

    bool operator==(const PaymentAccountRows &) const = default;
};

struct PaymentPanel
{
    bool credited = false;
    // Why there is no code, in the clerk's words; for a credit note, that nothing is to be
    // paid. Empty when there is a code for the full amount.
    QStringList notices;
    // Payee, amount ("Amount credited to you" for a credit note), due date, reference.
    std::vector<Field> rows;
    std::vector<PaymentAccountRows> accounts;
    // The code for the full amount first, then one per cash discount: empty without a code.
    std::vector<PaymentCode> codes;
    // The cash discounts that have no code of their own ("Pay … by … (2 % discount)").
    QStringList offers;

    bool operator==(const PaymentPanel &) const = default;
};

// The panels of a document: the first as the document gives it (the codes for the first
// account that may be used), then one for each account the reader may pick instead.
struct PaymentPanels
{
    PaymentPanel standard;
    std::vector<PaymentPanel> byAccount; // one per PaymentPanel::accounts entry

    // The panel for `account` (an index into the accounts); the standard one without it or
    // when it is out of range.
    const PaymentPanel &forAccount(std::optional<std::size_t> account) const
    {
        return account && *account < byAccount.size() ? byAccount[*account] : standard;
    }
    // The account the standard panel's codes are made for, if any.
    std::optional<std::size_t> standardAccount;

    bool operator==(const PaymentPanels &) const = default;
};

// The panel of a payment block: its labels and texts in the user's language, amounts and
// dates as `options.locale` writes them.
PaymentPanel paymentPanel(const sepa::PaymentBlock &block, const LayoutOptions &options);

// The panels of a document: the standard one and one per account.
PaymentPanels paymentPanels(const model::UBLDocumentInfo &document,
                            const model::PaymentDetails &details, const LayoutOptions &options);

} // namespace vellora::render
