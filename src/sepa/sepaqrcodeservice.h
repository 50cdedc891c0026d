// SPDX-License-Identifier: MIT
// Derives a SEPA credit transfer to the supplier from an extracted invoice.
#pragma once

#include "model/ubldocumentinfo.h"
#include "sepapaymentinfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace vellora::sepa {

// Why an invoice yields no payment info: the condition of makePaymentInfo that failed first,
// in the order makePaymentInfo checks them.
enum class NoPaymentInfoReason
{
    creditNote,             // the supplier owes the money back; nobody transfers it to them
    collectedByDirectDebit, // first payment means 49 or 59: the seller takes the amount itself
    chargedToCard,          // first payment means 48, 54 or 55: the amount goes on a card
    notInEuro,              // the document's currency is not "EUR"
    noPaymentMeans,         // no payment means at all
    noPaymentAccount,       // the first payment means has no payee account id
    invalidIban,            // the payee account fails the IBAN check (see isValidIBAN)
    noSupplierName,         // no supplier party, or no payee, party or legal name to pay
    noPayableAmount,        // no monetary total, or one without a payable amount
    amountOutOfRange,       // the payable amount, with two decimals, is not 0.01 to 999999999.99
};

// Why there is no payment code, with what a clerk needs to act on it: for a direct debit
// the account debited and the mandate, for a failed IBAN the account as written.
struct NoPaymentInfo
{
    NoPaymentInfoReason reason;
    std::optional<std::string> account;          // the debited account, or the failed IBAN
    std::optional<std::string> mandateReference; // for a direct debit

    bool operator==(const NoPaymentInfo &) const = default;
};

// The payment means codes that collect the amount without a transfer (UNTDID 4461).
bool isDirectDebitCode(std::string_view code);
bool isCardCode(std::string_view code);

// Stateless; the QR image of the payload is made by makeQRImage (qrimage.h) in the UI.
class SEPAQRCodeService
{
public:
    // The longest beneficiary name and unstructured remittance the payload carries, in
    // user-perceived characters; longer texts are cut.
    static constexpr std::size_t maxBeneficiaryNameCharacters = 70;
    static constexpr std::size_t maxRemittanceTextCharacters = 140;

    // The credit transfer that pays `document`, or nullopt when it cannot be derived: a credit
    // note (the supplier owes the money, not the customer), a first payment means that
    // collects the amount itself (direct debit or card: a transfer would pay twice), a
    // currency other than "EUR", no payment means, a first payment means without payee
    // account id (later ones are never consulted) or with one that is no IBAN, no beneficiary
    // name (see beneficiaryName), no payable amount, or a payable amount that, written with
    // two decimals, lies outside 0.01 to 999999999.99. `parties` names the payee and the
    // direct debit. Pure; says nothing about why.
    std::optional<SEPAPaymentInfo> makePaymentInfo(const model::UBLDocumentInfo &document,
                                                   const model::PaymentDetails &parties) const;

    // Why makePaymentInfo yields nothing for `document`: the first condition it fails, or
    // nullopt exactly when it yields payment info.
    std::optional<NoPaymentInfoReason>
    missingPaymentInfoReason(const model::UBLDocumentInfo &document,
                             const model::PaymentDetails &parties) const;

    // missingPaymentInfoReason with the account and mandate its wording names.
    std::optional<NoPaymentInfo> missingPaymentInfo(const model::UBLDocumentInfo &document,
                                                    const model::PaymentDetails &parties) const;

    // The name the money goes to, as the document writes it: the payee's (BT-59) when the
    // invoice names one, else the supplier's first party name, or, when it has none, its legal
    // registration name if that is not empty. nullopt when there is none of them, and without
    // a supplier (a document without seller is not paid from here).
    static std::optional<std::string> beneficiaryName(const model::UBLDocumentInfo &document,
                                                      const model::PaymentDetails &parties);

    // The reference the payer quotes with the transfer: the seller's remittance information
    // (the first payment means' payment id, BT-83) when it has text; otherwise the first
    // payment means' instruction note when it has text, otherwise the document number; never
    // the " Invoice: …" the payload adds to a note. It is the reference the payload carries,
    // on one line and uncut. nullopt when it would be empty or there is no payment means.
    static std::optional<std::string> paymentReference(const model::UBLDocumentInfo &document);

    // ISO 13616: the candidate without blanks (U+0020) and upper-cased is two letters, two
    // check digits and 1 to 30 letters or digits, and passes the ISO 7064 mod 97-10 check.
    static bool isValidIBAN(std::string_view candidate);

    // True when the candidate, without blanks and upper-cased, is 8 or 11 characters of the
    // form bank code (4 letters), country (2 letters), location (2 letters or digits) and an
    // optional branch (3 letters or digits). Absent or empty is invalid.
    bool isValidBIC(const std::optional<std::string> &candidate) const;

    // True for an ISO 11649 creditor reference in its electronic form: "RF", two check digits,
    // 1 to 21 ASCII letters (either case) or digits, no blanks, passing the ISO 7064 mod 97-10
    // check. Only such a reference may stand in the payload's structured-reference line.
    static bool isCreditorReference(std::string_view text);

    // "EUR" and the value as printf's "%.2f" writes it in the "C" locale ("EUR2.67" for the
    // double nearest 2.675), whatever the process locale is.
    static std::string amountText(double value);
};

} // namespace vellora::sepa
