// SPDX-License-Identifier: MIT
// What a payment block shows, whoever paints it (the SEPA tab, the invoice's page): who is
// paid, into which account, how much, by when, with which reference, and each cash
// discount with its own payment code.
#pragma once

#include "paymentterms.h"
#include "sepapaymentinfo.h"
#include "sepaqrcodeservice.h"

#include "model/ubldocumentinfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vellora::sepa {

// Which way the money goes: an invoice is paid by the reader, a credit note's amount is
// credited to the reader (never "pay").
enum class PaymentDirection
{
    pay,
    credited,
};

// An account of the seller's (or payee's) that a payment means names.
struct PaymentAccount
{
    std::string written; // the account as the document writes it, on one line
    // An IBAN that passes its check digits, upper-cased in groups of four
    // ("DE89 3704 0044 0532 0130 00"); otherwise the text as written.
    std::string display;
    bool isValidIBAN = false;
    std::optional<std::string> bic; // as written, when it has a BIC's shape
    std::optional<std::string> name;
    std::size_t paymentMeansIndex = 0; // which of the document's payment means names it

    bool operator==(const PaymentAccount &) const = default;
};

// A cash discount that can be taken, with the code that pays its amount.
struct PaymentDiscount
{
    DiscountOption option;
    std::optional<SEPAPaymentInfo> code; // for the chosen account; nullopt when there is none

    bool operator==(const PaymentDiscount &) const = default;
};

struct PaymentBlock
{
    PaymentDirection direction = PaymentDirection::pay;
    std::optional<std::string> payee;     // the payee (BT-59) or else the seller
    std::vector<PaymentAccount> accounts; // every account of the payment means, in order
    // The account the codes are made for: the one asked for, else the first that yields a
    // code. nullopt when none does.
    std::optional<std::size_t> chosenAccount;
    std::optional<model::Decimal> amount; // the amount due (payable amount)
    std::string currency;
    std::optional<model::Date> dueDate;
    std::optional<std::string> reference; // what the payer quotes
    std::optional<SEPAPaymentInfo> code;  // the full amount to the chosen account
    // Why the document yields no code for its first account; also set when another account
    // is chosen, so the block can say why the first was passed over.
    std::optional<NoPaymentInfo> noCode;
    // The payment terms as written, line by line: free text, discounts and refused
    // discounts (see readPaymentTerms).
    std::vector<PaymentTermsPart> terms;
    // The accepted discounts, in the order written, each with its own code.
    std::vector<PaymentDiscount> discounts;

    bool operator==(const PaymentBlock &) const = default;
};

// The IBAN without blanks, upper-cased, in groups of four characters.
std::string ibanInGroups(std::string_view iban);

// The payment block of `document`. `account` picks one of the block's accounts (an index
// into PaymentBlock::accounts) for the codes; without it, or when it is out of range, the
// first account that yields a code is taken. The codes follow SEPAQRCodeService with the
// chosen account's payment means put first; a discount's code differs from the full one in
// its amount only. A credit note, or a first payment means that collects the amount itself
// (direct debit, card), gives no code for any account.
PaymentBlock paymentBlock(const model::UBLDocumentInfo &document,
                          const model::PaymentDetails &details,
                          std::optional<std::size_t> account = std::nullopt);

} // namespace vellora::sepa
