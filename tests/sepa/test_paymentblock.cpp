// SPDX-License-Identifier: MIT
#include "sepa/paymentblock.h"

#include "support/decimals.h"
#include "support/paymentfixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vellora::model::Date;
using vellora::model::PaymentDetails;
using vellora::model::UBLDocumentInfo;
using vellora::model::UBLDocumentType;
using vellora::model::UBLPaymentMeans;
using vellora::sepa::NoPaymentInfoReason;
using vellora::sepa::PaymentBlock;
using vellora::sepa::PaymentDirection;
using vellora::testing::decimal;
using vellora::testing::invoicePaidBy;
using vellora::testing::meansTo;

// Every account in these tests goes through meansTo with payment means code "58"; the BIC is
// optional and passed on unchanged.
UBLPaymentMeans transferTo(const char *iban, std::optional<std::string> bic = std::nullopt)
{
    return meansTo("58", iban, std::move(bic));
}

// Invoice INV-7 of Muster GmbH over 1234.50 EUR, issued on 10 Nov 2026, to one account.
UBLDocumentInfo invoice()
{
    // The IBAN is lower case with spaces, so tests can tell the written form, which is kept, from
    // the normalized display form.
    return invoicePaidBy({transferTo("de89 3704 0044 0532 0130 00", "COBADEFFXXX")});
}

TEST(PaymentBlock, ShowsPayeeAccountAmountDueDateAndReference)
{
    PaymentDetails details;
    // The payee name from the details is expected in both block.payee and the code's
    // beneficiaryName, instead of the document's own party.
    details.payeeName = "Factoring GmbH";
    details.dueDate = Date::fromYearMonthDay(2026, 12, 10);
    const PaymentBlock block = vellora::sepa::paymentBlock(invoice(), details);
    EXPECT_EQ(block.direction, PaymentDirection::pay);
    EXPECT_EQ(block.payee, "Factoring GmbH");
    ASSERT_EQ(block.accounts.size(), 1u);
    // display is upper case in groups of four, while written keeps the text exactly as the
    // document has it.
    EXPECT_EQ(block.accounts[0].display, "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(block.accounts[0].written, "de89 3704 0044 0532 0130 00");
    EXPECT_TRUE(block.accounts[0].isValidIBAN);
    EXPECT_EQ(block.accounts[0].bic, "COBADEFFXXX");
    EXPECT_EQ(block.chosenAccount, 0u);
    EXPECT_EQ(block.amount, decimal("1234.50"));
    EXPECT_EQ(block.currency, "EUR");
    EXPECT_EQ(block.dueDate, details.dueDate);
    EXPECT_EQ(block.reference, "INV-7");
    ASSERT_TRUE(block.code.has_value());
    // The block's code is the document's code.
    EXPECT_EQ(block.code, vellora::sepa::SEPAQRCodeService().makePaymentInfo(invoice(), details));
    EXPECT_EQ(block.code->beneficiaryName, "Factoring GmbH");
    EXPECT_FALSE(block.noCode.has_value());
}

TEST(PaymentBlock, CreditNoteIsCreditedAndHasNoCode)
{
    UBLDocumentInfo document = invoice();
    document.documentType = UBLDocumentType::creditNote;
    PaymentDetails details;
    // A valid discount entry is given, so the empty discounts list shows that credit notes drop
    // discounts, not that none were found.
    details.paymentTerms = "#SKONTO#TAGE=14#PROZENT=2.00#\n";
    const PaymentBlock block = vellora::sepa::paymentBlock(document, details);
    EXPECT_EQ(block.direction, PaymentDirection::credited);
    EXPECT_FALSE(block.code.has_value());
    EXPECT_FALSE(block.chosenAccount.has_value());
    ASSERT_TRUE(block.noCode.has_value());
    EXPECT_EQ(block.noCode->reason, NoPaymentInfoReason::creditNote);
    EXPECT_TRUE(block.discounts.empty());
    // The amount is still reported for the credited direction, even though there is no code.
    EXPECT_EQ(block.amount, decimal("1234.50"));
}

TEST(PaymentBlock, DirectDebitGivesNoCodeForAnyAccount)
{
    UBLDocumentInfo document = invoice();
    // The first means gets code 59 and a second, plain transfer is added; even asking for account
    // 1 yields no code, and the mandate from the details reaches noCode.
    document.paymentMeans.front().paymentMeansCode = "59";
    document.paymentMeans.push_back(transferTo("FR1420041010050500013M02606"));
    PaymentDetails details;
    details.mandateReference = "M-1";
    const PaymentBlock block = vellora::sepa::paymentBlock(document, details, 1);
    EXPECT_FALSE(block.code.has_value());
    ASSERT_TRUE(block.noCode.has_value());
    EXPECT_EQ(block.noCode->reason, NoPaymentInfoReason::collectedByDirectDebit);
    EXPECT_EQ(block.noCode->mandateReference, "M-1");
}

// Several accounts: the first that yields a code, unless another is asked for.
struct AccountCase
{
    const char *name;
    std::vector<const char *> ibans;
    // The index passed to paymentBlock; nullopt lets it pick the first account that yields a code.
    std::optional<std::size_t> asked;
    std::optional<std::size_t> chosen;
    std::optional<std::string> codeAccount; // nullopt: no code
    // The expected reason can be set even when a code exists: it reports a failing earlier
    // account.
    std::optional<NoPaymentInfoReason> noCode;
};

// gtest prints a parameter through PrintTo, so a failing row is shown by its name instead of the
// struct's raw bytes.
void PrintTo(const AccountCase &c, std::ostream *os)
{
    *os << c.name;
}

// first_fails_its_check gives a code for the second account while still reporting invalidIban;
// asked_out_of_range, asking for index 5 of one account, falls back to index 0; none_passes leaves
// no chosen account and no code.
const AccountCase accountCases[] = {
    {"first_of_two",
     {"DE89370400440532013000", "FR1420041010050500013M02606"},
     std::nullopt,
     0,
     "DE89370400440532013000",
     std::nullopt},
    {"second_asked",
     {"DE89370400440532013000", "FR1420041010050500013M02606"},
     1,
     1,
     "FR1420041010050500013M02606",
     std::nullopt},
    {"first_fails_its_check",
     {"DE88370400440532013000", "FR1420041010050500013M02606"},
     std::nullopt,
     1,
     "FR1420041010050500013M02606",
     NoPaymentInfoReason::invalidIban},
    {"failing_account_asked",
     {"DE88370400440532013000", "FR1420041010050500013M02606"},
     0,
     0,
     std::nullopt,
     NoPaymentInfoReason::invalidIban},
    {"asked_out_of_range",
     {"DE89370400440532013000"},
     5,
     0,
     "DE89370400440532013000",
     std::nullopt},
    {"none_passes",
     {"IBAN32423940", "98765432"},
     std::nullopt,
     std::nullopt,
     std::nullopt,
     NoPaymentInfoReason::invalidIban},
};

class Accounts : public testing::TestWithParam<AccountCase>
{};

TEST_P(Accounts, CodeIsMadeForTheChosenOne)
{
    UBLDocumentInfo document = invoice();
    document.paymentMeans.clear();
    for (const char *iban : GetParam().ibans) {
        document.paymentMeans.push_back(transferTo(iban));
    }
    const PaymentBlock block = vellora::sepa::paymentBlock(document, {}, GetParam().asked);
    EXPECT_EQ(block.accounts.size(), GetParam().ibans.size());
    EXPECT_EQ(block.chosenAccount, GetParam().chosen);
    // Mapping a missing code to nullopt lets one comparison cover both "no code" and "code for the
    // wrong account".
    EXPECT_EQ(block.code ? std::optional(block.code->beneficiaryAccount) : std::nullopt,
              GetParam().codeAccount);
    EXPECT_EQ(block.noCode ? std::optional(block.noCode->reason) : std::nullopt, GetParam().noCode);
}

// gtest accepts parameter names made only of letters, digits and underscores, which the case names
// keep to.
INSTANTIATE_TEST_SUITE_P(Sepa, Accounts, testing::ValuesIn(accountCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PaymentBlock, EachDiscountHasItsOwnCodeWithTheSameRemittance)
{
    UBLDocumentInfo document = invoice();
    document.paymentMeans.front().paymentID = "RF18539007547034";
    PaymentDetails details;
    details.paymentTerms = "Netto 30 Tage\n#SKONTO#TAGE=14#PROZENT=2.00#\n"
                           "#SKONTO#TAGE=7#PROZENT=3.00#BASISBETRAG=1000.00#\n"
                           "#skonto#tage=3#prozent=5.00#\n";
    const PaymentBlock block = vellora::sepa::paymentBlock(document, details);
    // Four parts: the free-text line, two accepted entries and the lower-case one, which is
    // refused; only the two accepted entries become discounts.
    ASSERT_EQ(block.terms.size(), 4u);
    ASSERT_EQ(block.discounts.size(), 2u);
    ASSERT_TRUE(block.code.has_value());

    const auto &first = block.discounts[0];
    // 2 % of 1234.50 is 24.69, leaving 1209.81, payable by 10 Nov + 14 days = 24 Nov 2026.
    EXPECT_EQ(first.option.amountToPay, decimal("1209.81"));
    EXPECT_EQ(first.option.payBy, Date::fromYearMonthDay(2026, 11, 24));
    ASSERT_TRUE(first.code.has_value());
    // The discount's code equals the full code with only the amount string changed.
    vellora::sepa::SEPAPaymentInfo expected = *block.code;
    expected.amount = "EUR1209.81";
    EXPECT_EQ(*first.code, expected);

    const auto &second = block.discounts[1];
    // 3 % of BASISBETRAG 1000.00 is 30.00, taken off the full 1234.50 to give 1204.50.
    EXPECT_EQ(second.option.discount, decimal("30.00"));
    EXPECT_EQ(second.option.amountToPay, decimal("1204.50"));
    ASSERT_TRUE(second.code.has_value());
    EXPECT_EQ(second.code->amount, "EUR1204.50");
    // The payment ID set above carries over into every discount code's remittance reference.
    EXPECT_EQ(second.code->remittanceReference, "RF18539007547034");
}

TEST(PaymentBlock, DiscountsWithoutAmountDueAreLeftOut)
{
    UBLDocumentInfo document = invoice();
    // Without a payable amount, no discount can be computed and no code is made, although the
    // terms are still read into one part.
    document.monetaryTotal->payableAmount.reset();
    PaymentDetails details;
    details.paymentTerms = "#SKONTO#TAGE=14#PROZENT=2.00#\n";
    const PaymentBlock block = vellora::sepa::paymentBlock(document, details);
    EXPECT_EQ(block.terms.size(), 1u);
    EXPECT_TRUE(block.discounts.empty());
    EXPECT_FALSE(block.code.has_value());
}

TEST(PaymentBlock, IbanInGroupsOfFour)
{
    // Letters are upper-cased and the text is split into fours from the left, so a shorter group
    // can only come last; an already grouped IBAN and an empty one pass through unchanged.
    EXPECT_EQ(vellora::sepa::ibanInGroups("de89370400440532013000"), "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(vellora::sepa::ibanInGroups("NO93 8601 1117 947"), "NO93 8601 1117 947");
    EXPECT_EQ(vellora::sepa::ibanInGroups(""), "");
}

} // namespace
