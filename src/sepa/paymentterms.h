// SPDX-License-Identifier: MIT
// The payment terms (BT-20) read line by line: XRechnung's structured cash discounts
// ("#SKONTO#TAGE=14#PROZENT=2.00#") and the free text around them.
#pragma once

#include "model/date.h"
#include "model/decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::sepa {

// One cash discount as XRechnung writes it: pay within `days` of the issue date and deduct
// `percent` of the base amount (BASISBETRAG), or of the amount due when there is none.
struct DiscountTerm
{
    std::uint32_t days = 0;
    model::Decimal percent;
    std::optional<model::Decimal> baseAmount;

    bool operator==(const DiscountTerm &) const = default;
};

// Why a line that looks like a cash discount (it holds "#SKONTO#" in any case) is not one
// that XRechnung accepts, the first that applies in this order.
enum class DiscountTermFault
{
    twoEntriesOnOneLine, // a second "#SKONTO#" on the same line
    notUpperCase,        // "#skonto#tage=…": the keywords are written in capitals only
    blank,               // a blank or tab anywhere on the line, also before the first "#"
    decimalComma,        // "2,00": the decimals follow a full stop
    negativeBaseAmount,  // "BASISBETRAG=-10.00"
    notTwoDecimals,      // "2.0", "2.000" or "2": percent and base amount have two decimals
    textAfterEnd,        // anything after the closing "#"
    noLineBreakAfter,    // the entry ends the text: each entry is followed by a line break
    malformed,           // any other departure (a missing "#", "TAGE" without digits, …)
};

// A piece of the terms as shown, in the order written: a cash discount, a line that looks
// like one but breaks the syntax (`fault`), or free text (neither).
struct PaymentTermsPart
{
    // The text as written: the discount's line, or the free text's lines joined by line
    // feeds, blank lines at its ends left out.
    std::string text;
    std::optional<DiscountTerm> discount;
    std::optional<DiscountTermFault> fault;

    bool operator==(const PaymentTermsPart &) const = default;
};

// The terms' text read line by line (lines end at LF or CR LF). Each line that holds
// "#SKONTO#" in any case is a cash discount when it is exactly
// "#SKONTO#TAGE=n#PROZENT=p#" or "#SKONTO#TAGE=n#PROZENT=p#BASISBETRAG=b#" (n digits, p and b
// digits with a full stop and two decimals, capitals, nothing before or after) and a line
// break follows it; otherwise it is a refused discount with the first fault found. Other
// lines are free text, consecutive ones kept together; blank lines between parts are
// dropped. Days of more than nine digits are malformed. Empty for a text of blanks.
std::vector<PaymentTermsPart> readPaymentTerms(std::string_view text);

// A cash discount worked out for an invoice.
struct DiscountOption
{
    DiscountTerm term;
    std::optional<model::Date> payBy; // the issue date plus the days; nullopt without one
    model::Decimal discount;          // base × percent / 100, rounded to cents, halves away
                                      // from zero; written with two decimals
    model::Decimal amountToPay;       // the amount due less the discount

    bool operator==(const DiscountOption &) const = default;
};

// The discount of `term` on an invoice whose amount due is `amountDue`, issued on
// `issueDate`. nullopt when the sums do not fit the arithmetic (more than 38 digits).
std::optional<DiscountOption> discountOption(const DiscountTerm &term,
                                             const model::Decimal &amountDue,
                                             const std::optional<model::Date> &issueDate);

} // namespace vellora::sepa
