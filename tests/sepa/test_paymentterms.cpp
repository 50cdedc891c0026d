// SPDX-License-Identifier: MIT
#include "sepa/paymentterms.h"

#include "support/decimals.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vellora::model::Date;
using vellora::sepa::DiscountOption;
using vellora::sepa::DiscountTerm;
using vellora::sepa::DiscountTermFault;
using vellora::sepa::PaymentTermsPart;
using vellora::testing::decimal;

// Builds the expected accepted part: its text is the line as written without its line break, and
// its term holds the days, the percent and an optional base amount.
PaymentTermsPart discount(std::string text, std::uint32_t days, const char *percent,
                          std::optional<const char *> base = std::nullopt)
{
    DiscountTerm term{days, decimal(percent), std::nullopt};
    if (base) {
        term.baseAmount = decimal(*base);
    }
    return {std::move(text), term, std::nullopt};
}

// A refused part keeps its text and carries a fault, but no term.
PaymentTermsPart refused(std::string text, DiscountTermFault fault)
{
    return {std::move(text), std::nullopt, fault};
}

// Free text has neither a term nor a fault.
PaymentTermsPart freeText(std::string text)
{
    return {std::move(text), std::nullopt, std::nullopt};
}

struct TermsCase
{
    const char *name;
    std::string text;
    // The parts are compared as a whole vector in order, so a split, merged or missing part fails
    // the row.
    std::vector<PaymentTermsPart> parts;
};

void PrintTo(const TermsCase &c, std::ostream *os)
{
    *os << c.name;
}

// An entry must be upper case, with exactly two decimals and a point, no blank anywhere on its
// line, nothing after its closing "#", one entry per line and a line break after it. Lower-case
// "#skonto#" is still recognized and refused, while "#VERZUG#" and plain sentences stay free text.
// Free text loses its blank lines at both ends but keeps inner blank lines and spaces. CRLF counts
// as a line break, and whitespace after the last break is dropped. TAGE may have leading zeros
// ("007" is 7), but ten digits are malformed.
const TermsCase termsCases[] = {
    // Accepted.
    {"one_entry",
     "#SKONTO#TAGE=14#PROZENT=2.00#\n",
     {discount("#SKONTO#TAGE=14#PROZENT=2.00#", 14, "2.00")}},
    {"entry_with_base_amount",
     "#SKONTO#TAGE=7#PROZENT=3.00#BASISBETRAG=1234.56#\n",
     {discount("#SKONTO#TAGE=7#PROZENT=3.00#BASISBETRAG=1234.56#", 7, "3.00", "1234.56")}},
    {"one_per_line_crlf_and_indented_closing",
     "#SKONTO#TAGE=1#PROZENT=2.00#\r\n#SKONTO#TAGE=2#PROZENT=1.00#BASISBETRAG=23.88#\n"
     "#SKONTO#TAGE=3#PROZENT=0.00#\n        ",
     {discount("#SKONTO#TAGE=1#PROZENT=2.00#", 1, "2.00"),
      discount("#SKONTO#TAGE=2#PROZENT=1.00#BASISBETRAG=23.88#", 2, "1.00", "23.88"),
      discount("#SKONTO#TAGE=3#PROZENT=0.00#", 3, "0.00")}},
    {"free_text_around_entries",
     "Zahlbar innerhalb 30 Tagen netto.\n#SKONTO#TAGE=10#PROZENT=3.00#\nDanke!",
     {freeText("Zahlbar innerhalb 30 Tagen netto."),
      discount("#SKONTO#TAGE=10#PROZENT=3.00#", 10, "3.00"), freeText("Danke!")}},
    {"other_structured_terms_are_free_text",
     "#VERZUG#TAGE=30#PROZENT=5.00#\n",
     {freeText("#VERZUG#TAGE=30#PROZENT=5.00#")}},
    {"leading_zeros_in_days",
     "#SKONTO#TAGE=007#PROZENT=2.00#\n",
     {discount("#SKONTO#TAGE=007#PROZENT=2.00#", 7, "2.00")}},

    // Free text.
    {"plain_skonto_sentence_is_free_text",
     "3 % Skonto innerhalb 10 Tagen",
     {freeText("3 % Skonto innerhalb 10 Tagen")}},
    {"free_text_keeps_inner_blank_lines_as_written",
     "\n\n  Line one\n\nLine two  \n\n",
     {freeText("  Line one\n\nLine two  ")}},
    {"blank_text_has_no_parts", " \n\t\n", {}},
    {"empty_text_has_no_parts", "", {}},

    // Refused: shown as written, with what is wrong.
    {"lower_case",
     "#skonto#tage=14#prozent=2.00#\n",
     {refused("#skonto#tage=14#prozent=2.00#", DiscountTermFault::notUpperCase)}},
    {"mixed_case_keyword",
     "#SKONTO#Tage=14#PROZENT=2.00#\n",
     {refused("#SKONTO#Tage=14#PROZENT=2.00#", DiscountTermFault::notUpperCase)}},
    {"three_decimals",
     "#SKONTO#TAGE=14#PROZENT=2.000#\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.000#", DiscountTermFault::notTwoDecimals)}},
    {"no_decimals",
     "#SKONTO#TAGE=14#PROZENT=2#\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2#", DiscountTermFault::notTwoDecimals)}},
    {"base_amount_one_decimal",
     "#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=10.5#\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=10.5#",
              DiscountTermFault::notTwoDecimals)}},
    {"decimal_comma",
     "#SKONTO#TAGE=14#PROZENT=2,00#\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2,00#", DiscountTermFault::decimalComma)}},
    {"blank_inside",
     "#SKONTO#TAGE=14# PROZENT=2.00#\n",
     {refused("#SKONTO#TAGE=14# PROZENT=2.00#", DiscountTermFault::blank)}},
    {"blank_before",
     "   #SKONTO#TAGE=14#PROZENT=2.00#\n",
     {refused("   #SKONTO#TAGE=14#PROZENT=2.00#", DiscountTermFault::blank)}},
    {"blank_after",
     "#SKONTO#TAGE=14#PROZENT=2.00# \n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.00# ", DiscountTermFault::blank)}},
    {"text_after_the_end",
     "#SKONTO#TAGE=14#PROZENT=2.00#netto\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.00#netto", DiscountTermFault::textAfterEnd)}},
    {"sentence_after_the_end",
     "#SKONTO#TAGE=14#PROZENT=2.00# bis 24.11.\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.00# bis 24.11.", DiscountTermFault::textAfterEnd)}},
    {"two_entries_on_one_line",
     "#SKONTO#TAGE=7#PROZENT=3.00##SKONTO#TAGE=14#PROZENT=2.00#\n",
     {refused("#SKONTO#TAGE=7#PROZENT=3.00##SKONTO#TAGE=14#PROZENT=2.00#",
              DiscountTermFault::twoEntriesOnOneLine)}},
    {"no_line_break_after_the_last_entry",
     "#SKONTO#TAGE=7#PROZENT=3.00#\n#SKONTO#TAGE=14#PROZENT=2.00#",
     {discount("#SKONTO#TAGE=7#PROZENT=3.00#", 7, "3.00"),
      refused("#SKONTO#TAGE=14#PROZENT=2.00#", DiscountTermFault::noLineBreakAfter)}},
    {"negative_base_amount",
     "#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=-100.00#\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=-100.00#",
              DiscountTermFault::negativeBaseAmount)}},
    {"missing_closing_mark",
     "#SKONTO#TAGE=14#PROZENT=2.00\n",
     {refused("#SKONTO#TAGE=14#PROZENT=2.00", DiscountTermFault::malformed)}},
    {"days_without_digits",
     "#SKONTO#TAGE=#PROZENT=2.00#\n",
     {refused("#SKONTO#TAGE=#PROZENT=2.00#", DiscountTermFault::malformed)}},
    {"days_of_ten_digits",
     "#SKONTO#TAGE=1234567890#PROZENT=2.00#\n",
     {refused("#SKONTO#TAGE=1234567890#PROZENT=2.00#", DiscountTermFault::malformed)}},
    {"refused_entry_between_good_ones",
     "#SKONTO#TAGE=7#PROZENT=3.00#\n#SKONTO#TAGE=14#PROZENT=2,00#\n#SKONTO#TAGE=21#PROZENT=1.00#\n",
     {discount("#SKONTO#TAGE=7#PROZENT=3.00#", 7, "3.00"),
      refused("#SKONTO#TAGE=14#PROZENT=2,00#", DiscountTermFault::decimalComma),
      discount("#SKONTO#TAGE=21#PROZENT=1.00#", 21, "1.00")}},
};

class PaymentTerms : public testing::TestWithParam<TermsCase>
{};

TEST_P(PaymentTerms, ReadLineByLine)
{
    // Works only if PaymentTermsPart compares by value, field by field.
    EXPECT_EQ(vellora::sepa::readPaymentTerms(GetParam().text), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Sepa, PaymentTerms, testing::ValuesIn(termsCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct OptionCase
{
    const char *name;
    DiscountTerm term;
    // The amount due is given as text and turned into a Decimal through decimal() in the test.
    const char *amountDue;
    std::optional<Date> issueDate;
    const char *discount;
    const char *amountToPay;
    std::optional<Date> payBy;
};

void PrintTo(const OptionCase &c, std::ostream *os)
{
    *os << c.name;
}

// The optional is dereferenced without a check, so this is used only with real calendar dates.
Date day(int year, unsigned month, unsigned d)
{
    return *Date::fromYearMonthDay(year, month, d);
}

// Rounding goes to whole cents, with a half rounded away from zero: 2 % of 1259.75 is 25.195, so
// 25.20, leaving 1234.55; 2.5 % of 100.30 is 2.5075, so 2.51; 1 % of 0.50 is 0.005, so 0.01, but 1
// % of 0.49 is 0.0049, so 0.00. A base amount replaces the amount due only for the percentage: 3 %
// of 1000.00 is 30.00, taken from 1190.00. Pay-by is the issue date plus the days: 25 Feb + 10 is
// 6 Mar in 2028 but 7 Mar in 2026.
const OptionCase optionCases[] = {
    {"two_percent_of_the_amount_due",
     {14, decimal("2.00"), std::nullopt},
     "1259.75",
     day(2026, 11, 10),
     "25.20",
     "1234.55",
     day(2026, 11, 24)},
    {"more_than_half_a_cent_rounds_up",
     {10, decimal("2.50"), std::nullopt},
     "100.30",
     day(2026, 3, 1),
     "2.51",
     "97.79",
     day(2026, 3, 11)},
    {"exact_half_cent_rounds_away_from_zero",
     {10, decimal("1.00"), std::nullopt},
     "0.50",
     day(2026, 3, 1),
     "0.01",
     "0.49",
     day(2026, 3, 11)},
    {"below_half_a_cent_rounds_down",
     {10, decimal("1.00"), std::nullopt},
     "0.49",
     day(2026, 3, 1),
     "0.00",
     "0.49",
     day(2026, 3, 11)},
    {"base_amount_instead_of_the_amount_due",
     {7, decimal("3.00"), decimal("1000.00")},
     "1190.00",
     day(2026, 1, 1),
     "30.00",
     "1160.00",
     day(2026, 1, 8)},
    {"zero_percent",
     {3, decimal("0.00"), std::nullopt},
     "500.00",
     day(2026, 1, 1),
     "0.00",
     "500.00",
     day(2026, 1, 4)},
    {"across_a_month_end",
     {14, decimal("2.00"), std::nullopt},
     "100.00",
     day(2026, 1, 25),
     "2.00",
     "98.00",
     day(2026, 2, 8)},
    {"across_february_of_a_leap_year",
     {10, decimal("2.00"), std::nullopt},
     "100.00",
     day(2028, 2, 25),
     "2.00",
     "98.00",
     day(2028, 3, 6)},
    {"across_february_of_a_common_year",
     {10, decimal("2.00"), std::nullopt},
     "100.00",
     day(2026, 2, 25),
     "2.00",
     "98.00",
     day(2026, 3, 7)},
    {"across_the_year_end",
     {30, decimal("2.00"), std::nullopt},
     "100.00",
     day(2026, 12, 15),
     "2.00",
     "98.00",
     day(2027, 1, 14)},
    {"zero_days_is_the_issue_date",
     {0, decimal("2.00"), std::nullopt},
     "100.00",
     day(2026, 5, 31),
     "2.00",
     "98.00",
     day(2026, 5, 31)},
    {"without_issue_date_no_pay_by_date",
     {14, decimal("2.00"), std::nullopt},
     "100.00",
     std::nullopt,
     "2.00",
     "98.00",
     std::nullopt},
    {"beyond_year_9999_no_pay_by_date",
     {999999999, decimal("2.00"), std::nullopt},
     "100.00",
     day(2026, 1, 1),
     "2.00",
     "98.00",
     std::nullopt},
};

class Discount : public testing::TestWithParam<OptionCase>
{};

TEST_P(Discount, GivesAmountAndDateToPay)
{
    const OptionCase &c = GetParam();
    const std::optional<DiscountOption> option =
        vellora::sepa::discountOption(c.term, decimal(c.amountDue), c.issueDate);
    ASSERT_TRUE(option.has_value());
    EXPECT_EQ(option->term, c.term);
    EXPECT_EQ(option->discount, decimal(c.discount));
    // The discount is written with its cents.
    EXPECT_EQ(option->discount.toPlainString(), c.discount);
    EXPECT_EQ(option->amountToPay, decimal(c.amountToPay));
    // payBy is nullopt without an issue date or past year 9999, while the amounts are still
    // computed.
    EXPECT_EQ(option->payBy, c.payBy);
}

INSTANTIATE_TEST_SUITE_P(Sepa, Discount, testing::ValuesIn(optionCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Discount, AmountBeyondTheArithmeticGivesNone)
{
    const DiscountTerm term{14, decimal("2.00"), std::nullopt};
    // An amount too large for the arithmetic gives no option at all, unlike a missing date, which
    // only drops payBy.
    EXPECT_FALSE(vellora::sepa::discountOption(term, decimal("1E+60"), std::nullopt));
}

} // namespace
