// SPDX-License-Identifier: MIT
#include "model/number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using vellora::model::Number;

namespace {

// A text that does not parse records a non-fatal failure naming it and yields a default Number, so
// the rest of the case still runs.
Number decimal(const char *text)
{
    const std::optional<Number> number = Number::parseDecimal(text);
    EXPECT_TRUE(number.has_value()) << text;
    return number.value_or(Number());
}

struct ParseCase
{
    const char *name;
    const char *text;
    const char *expected; // canonical text, nullptr: not an xs:decimal
};

class NumberParse : public testing::TestWithParam<ParseCase>
{};

// Empty expected means parseDecimal must refuse the text; the streamed toString runs only on
// failure, which is when a value is present.
TEST_P(NumberParse, readsTheLexicalFormOfXsDecimal)
{
    const ParseCase &c = GetParam();
    const std::optional<Number> number = Number::parseDecimal(c.text);
    if (!c.expected) {
        EXPECT_FALSE(number.has_value()) << number->toString();
        return;
    }
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->toString(), c.expected);
}

// Canonical text drops the plus sign, leading and trailing zeros and the sign of zero; blanks are
// allowed only around the number. 38 digits are accepted and 39 integer digits refused, yet 41
// trailing zeros after 1. are fine since they add no digit to the value.
const ParseCase parseCases[] = {
    {"plain", "12.50", "12.5"},
    {"integer", "1000", "1000"},
    {"negative", "-0.5", "-0.5"},
    {"plusSign", "+7", "7"},
    {"leadingPoint", ".5", "0.5"},
    {"trailingPoint", "5.", "5"},
    {"surroundingWhitespace", " \n 12.50\t", "12.5"},
    {"leadingZeros", "000.0100", "0.01"},
    {"negativeZero", "-0.00", "0"},
    {"thirtyEightDigits", "12345678901234567890.123456789012345678",
     "12345678901234567890.123456789012345678"},
    {"trailingZerosBeyondTheDigits", "1.00000000000000000000000000000000000000000", "1"},
    {"exponent", "1E3", nullptr},
    {"comma", "1,5", nullptr},
    {"letters", "abc", nullptr},
    {"empty", "", nullptr},
    {"onlyPoint", ".", nullptr},
    {"innerBlank", "1 000", nullptr},
    {"twoSigns", "--1", nullptr},
    {"tooManyDigits", "123456789012345678901234567890123456789", nullptr},
    {"infinity", "INF", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberParse, testing::ValuesIn(parseCases),
                         [](const auto &info) { return std::string(info.param.name); });

// For the op 'r' only a is parsed and b is ignored; the rows still fill it with 0.
struct ArithmeticCase
{
    const char *name;
    char op; // + - * / r (round)
    const char *a;
    const char *b;
    const char *expected; // nullptr: no exact result
};

class NumberArithmetic : public testing::TestWithParam<ArithmeticCase>
{};

// b is parsed only inside the four binary branches, so a round row never reads it.
TEST_P(NumberArithmetic, isExact)
{
    const ArithmeticCase &c = GetParam();
    const Number a = decimal(c.a);
    std::optional<Number> result;
    switch (c.op) {
    case '+':
        result = Number::add(a, decimal(c.b));
        break;
    case '-':
        result = Number::subtract(a, decimal(c.b));
        break;
    case '*':
        result = Number::multiply(a, decimal(c.b));
        break;
    case '/':
        result = Number::divide(a, decimal(c.b));
        break;
    case 'r':
        result = a.round();
        break;
    }
    if (!c.expected) {
        EXPECT_FALSE(result.has_value()) << result->toString();
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->toString(), c.expected);
}

// Quotients that do not end keep 18 fractional digits with the last one rounded, so 2/3 gives
// 0.666666666666666667. Rounding to an integer takes a half towards plus infinity: 2.5 gives 3,
// but -2.5 gives -2 and -0.5 gives 0. Twenty nines squared has 40 digits and yields nothing.
const ArithmeticCase arithmeticCases[] = {
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004.
    {"tenthsAddUpExactly", '+', "0.1", "0.2", "0.3"},
    {"differentScales", '+', "100", "0.005", "100.005"},
    {"subtractToZero", '-', "19.99", "19.990", "0"},
    {"productOfScales", '*', "1.5", "0.25", "0.375"},
    {"percentOfAmount", '*', "1234.56", "0.19", "234.5664"},
    {"divisionThatEnds", '/', "10", "4", "2.5"},
    {"eighteenDigitsOfAThird", '/', "1", "3", "0.333333333333333333"},
    {"lastDigitHalfTowardsZero", '/', "2", "3", "0.666666666666666667"},
    {"negativeQuotient", '/', "-1", "3", "-0.333333333333333333"},
    {"divisionByZero", '/', "1", "0", nullptr},
    {"overflow", '*', "99999999999999999999", "99999999999999999999", nullptr},
    {"roundHalfUp", 'r', "2.5", "0", "3"},
    {"roundNegativeHalfTowardsPlusInfinity", 'r', "-2.5", "0", "-2"},
    {"roundNegativeBelowHalf", 'r', "-2.51", "0", "-3"},
    {"roundSmallNegativeHalf", 'r', "-0.5", "0", "0"},
    {"roundDown", 'r', "2.4999", "0", "2"},
    {"roundInteger", 'r', "7", "0", "7"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberArithmetic, testing::ValuesIn(arithmeticCases),
                         [](const auto &info) { return std::string(info.param.name); });

// compare returns -1, 0 or 1 by value alone. The last pair would need 76 digits to share one
// scale, yet the answer must still be exact.
TEST(Number, comparesValuesNotScales)
{
    EXPECT_EQ(compare(decimal("12.50"), decimal("12.5")), 0);
    EXPECT_EQ(compare(decimal("-1"), decimal("0.5")), -1);
    EXPECT_EQ(compare(decimal("100"), decimal("99.999")), 1);
    // Scales that cannot be aligned in the coefficient still compare exactly.
    EXPECT_EQ(compare(decimal("99999999999999999999999999999999999999"),
                      decimal("0.00000000000000000000000000000000000001")),
              1);
}

TEST(Number, convertsToAndFromDouble)
{
    EXPECT_DOUBLE_EQ(decimal("19.99").toDouble(), 19.99);
    // fromDouble yields 0.1 for the double nearest 0.1, not its full binary expansion, and nothing
    // for an infinity.
    EXPECT_EQ(Number::fromDouble(0.1)->toString(), "0.1");
    EXPECT_EQ(Number::fromDouble(-2.5e-3)->toString(), "-0.0025");
    EXPECT_FALSE(Number::fromDouble(1.0 / 0.0).has_value());
}

} // namespace
