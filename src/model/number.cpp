// SPDX-License-Identifier: MIT
#include "number.h"
#include "xmlspace.h"

#include "model/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace vellora::model {

namespace {

using Coefficient = Number::Coefficient;

// The coefficient holds at most 38 decimal digits: 10^38 is below the largest signed 128-bit value
// (about 1.7 × 10^38), so every power in the table and every coefficient below the limit is
// representable.
constexpr int maxDigits = 38;

// Built at compile time: entry i is 10^i for i from 0 to 38. The multiplication stops after 10^38
// because 10^39 would no longer fit in 128 bits.
constexpr std::array<Coefficient, maxDigits + 1> powersOfTen = [] {
    std::array<Coefficient, maxDigits + 1> powers{};
    Coefficient power = 1;
    for (int i = 0; i <= maxDigits; ++i) {
        powers[static_cast<std::size_t>(i)] = power;
        if (i < maxDigits) {
            power *= 10;
        }
    }
    return powers;
}();

constexpr Coefficient limit = powersOfTen[maxDigits]; // coefficients stay below 10^38

// True for at most 38 digits of either sign: 10^38 - 1 fits and 10^38 does not.
bool fits(Coefficient value)
{
    return value < limit && value > -limit;
}

// value × 10^digits, or nullopt when it does not fit.
std::optional<Coefficient> scaleUp(Coefficient value, int digits)
{
    // A shift outside the table still turns zero into zero. Any other value gives nullopt.
    if (digits < 0 || digits > maxDigits) {
        return value == 0 ? std::optional<Coefficient>(0) : std::nullopt;
    }
    Coefficient result = 0;
    // __builtin_mul_overflow catches a product beyond 128 bits. fits then rejects a product that
    // is representable but has more than 38 digits.
    if (__builtin_mul_overflow(value, powersOfTen[static_cast<std::size_t>(digits)], &result) ||
        !fits(result)) {
        return std::nullopt;
    }
    return result;
}

} // namespace

// Reads the text in one pass. Zeros before the first nonzero digit never enter the coefficient or
// the 38-digit count, and each digit after the point raises the scale. For "-0.050" the
// coefficient ends as 50 with scale 3, is negated to -50, and normalizes to -5 with scale 2, which
// is -0.05.
std::optional<Number> Number::parse(std::string_view text, bool allowFraction)
{
    text = trimXmlSpace(text);
    bool negative = false;
    // At most one sign is taken. A text that is only a sign has no digits left and is rejected
    // after the loop.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Coefficient coefficient = 0;
    int scale = 0;
    int significant = 0;
    bool digits = false;
    bool point = false;
    for (const char c : text) {
        // Only the first full stop is taken, and only for decimals. A second one, or any full stop
        // in an integer, falls through to the digit test and fails.
        if (c == '.' && allowFraction && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        digits = true;
        if (coefficient == 0 && c == '0') {
            if (point) {
                ++scale; // a zero after the point before the first significant digit
            }
            continue;
        }
        if (++significant > maxDigits) {
            // Trailing fraction zeros do not count; anything else is beyond the coefficient.
            if (point && c == '0') {
                // Skipping the zero leaves both coefficient and scale unchanged, which is the same
                // value. A nonzero digit after it still fails.
                continue;
            }
            return std::nullopt;
        }
        coefficient = coefficient * 10 + (c - '0');
        if (point) {
            ++scale;
        }
    }
    // A sign or full stop without digits fails here. So does a scale above 38, for example 40
    // zeros after the point before a 1.
    if (!digits || scale > maxDigits) {
        return std::nullopt;
    }
    const Number value = Number(negative ? -coefficient : coefficient, scale).normalized();
    return value;
}

std::optional<Number> Number::parseDecimal(std::string_view text)
{
    return parse(text, true);
}

std::optional<Number> Number::parseInteger(std::string_view text)
{
    return parse(text, false);
}

// Goes through the shortest round-trip text from to_chars, which may carry an exponent such as
// "1e+25". The model's Decimal reads that text, and its toPlainString form is what parseDecimal
// reads.
std::optional<Number> Number::fromDouble(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    const std::optional<model::Decimal> exact = model::Decimal::fromString(
        std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    if (!exact) {
        return std::nullopt;
    }
    return parseDecimal(exact->toPlainString());
}

// Strips trailing fraction zeros: 1.500 (coefficient 1500, scale 3) becomes 1.5 (15, scale 1). An
// integer keeps its zeros because the scale never drops below 0, and zero ends with scale 0.
Number Number::normalized() const
{
    Number result = *this;
    while (result.m_scale > 0 && result.m_coefficient % 10 == 0) {
        result.m_coefficient /= 10;
        --result.m_scale;
    }
    if (result.m_coefficient == 0) {
        result.m_scale = 0;
    }
    return result;
}

// Aligns both coefficients to the larger scale before adding: 1.5 + 0.25 becomes 150 + 25 at scale
// 2, giving 175, which is 1.75. An alignment or a sum beyond 38 digits gives nullopt.
std::optional<Number> Number::add(const Number &a, const Number &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::optional<Coefficient> x = scaleUp(a.m_coefficient, scale - a.m_scale);
    const std::optional<Coefficient> y = scaleUp(b.m_coefficient, scale - b.m_scale);
    if (!x || !y) {
        return std::nullopt;
    }
    const Coefficient sum = *x + *y;
    if (!fits(sum)) {
        return std::nullopt;
    }
    return Number(sum, scale).normalized();
}

std::optional<Number> Number::subtract(const Number &a, const Number &b)
{
    // Negating stays in range because the limit is symmetric.
    return add(a, b.negate());
}

// Coefficients multiply and scales add: 1.5 × 0.2 is 15 × 2 = 30 at scale 2, which normalizes to 3
// at scale 1 (0.3). Nothing is rounded.
std::optional<Number> Number::multiply(const Number &a, const Number &b)
{
    Coefficient product = 0;
    if (__builtin_mul_overflow(a.m_coefficient, b.m_coefficient, &product) || !fits(product)) {
        return std::nullopt;
    }
    return Number(product, a.m_scale + b.m_scale).normalized();
}

std::optional<Number> Number::divide(const Number &a, const Number &b)
{
    if (b.m_coefficient == 0) {
        return std::nullopt;
    }
    // a / b = (ca × 10^-sa) / (cb × 10^-sb); with `scale` fraction digits the quotient's
    // coefficient is ca × 10^(scale - sa + sb) / cb.
    int scale = std::max({18, a.m_scale, b.m_scale});
    // For 2 / 3 the shift is 18, so 2 × 10^18 / 3 gives 666…666 with remainder 2. Since 2 × 2 > 3,
    // the quotient becomes 666…667 at scale 18.
    int shift = scale - a.m_scale + b.m_scale;
    std::optional<Coefficient> numerator = scaleUp(a.m_coefficient, shift);
    // A large dividend leaves less room for fraction digits: fewer are kept, as long as
    // the quotient is still exact to the digits that remain.
    while (!numerator && scale > std::max(a.m_scale, b.m_scale)) {
        --scale;
        --shift;
        numerator = shift >= 0 ? scaleUp(a.m_coefficient, shift) : std::nullopt;
    }
    if (!numerator) {
        return std::nullopt;
    }
    // Integer division truncates toward zero, and the remainder takes the dividend's sign. The
    // step at 312 therefore moves one unit in the direction of the true quotient's sign: -2 / 3
    // ends at -0.666…667.
    Coefficient quotient = *numerator / b.m_coefficient;
    const Coefficient remainder = *numerator % b.m_coefficient;
    // Half towards zero: only a remainder of more than half rounds away from zero.
    const Coefficient twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    const Coefficient divisor = b.m_coefficient < 0 ? -b.m_coefficient : b.m_coefficient;
    if (twice > divisor) {
        quotient += ((*numerator < 0) != (b.m_coefficient < 0)) ? -1 : 1;
    }
    return Number(quotient, scale).normalized();
}

// Normalizing drops trailing fraction zeros, so 2.00 is an integer and 2.5 is not.
bool Number::isInteger() const
{
    return normalized().m_scale == 0;
}

// Division truncates toward zero, so a negative value with a fraction steps one lower: -2.5 is -25
// / 10 = -2, then -3. A scale above 38 divides by 10^38, which gives 0, or -1 when negative, as a
// magnitude below one should.
Number Number::floor() const
{
    if (m_scale == 0) {
        return *this;
    }
    const Coefficient unit = powersOfTen[static_cast<std::size_t>(std::min(m_scale, maxDigits))];
    Coefficient whole = m_coefficient / unit;
    if (m_coefficient < 0 && m_coefficient % unit != 0) {
        --whole;
    }
    return Number(whole, 0);
}

// Uses ceiling(x) = -floor(-x): 2.1 becomes -2.1, then -3, then 3.
Number Number::ceiling() const
{
    return negate().floor().negate();
}

Number Number::round() const
{
    if (m_scale == 0) {
        return *this;
    }
    // floor(x + 0.5): halves go towards positive infinity, round(-2.5) is -2.
    const std::optional<Number> shifted = add(*this, Number(5, 1));
    // When adding 0.5 does not fit, the value is floored without it.
    return shifted ? shifted->floor() : floor();
}

// Goes through the canonical decimal text, so from_chars yields the double nearest that exact
// value.
double Number::toDouble() const
{
    const std::string text = toString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Builds the magnitude's digits from the lowest one up, then zero-pads them so that a digit stands
// before the point: 5 at scale 3 becomes "0005", then "0.005".
std::string Number::toString() const
{
    const Number value = normalized();
    Coefficient magnitude = value.m_coefficient < 0 ? -value.m_coefficient : value.m_coefficient;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value.m_scale > 0) {
        if (static_cast<int>(digits.size()) <= value.m_scale) {
            digits.insert(0, static_cast<std::size_t>(value.m_scale) - digits.size() + 1, '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(value.m_scale), 1, '.');
    }
    if (value.m_coefficient < 0) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

// Aligns scales as add does and compares coefficients. The Decimal fallback is used only when
// alignment needs more than 38 digits, for example 10^37 against 0.1, which would need 10^38 at
// scale 1.
int compare(const Number &a, const Number &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::optional<Coefficient> x = scaleUp(a.m_coefficient, scale - a.m_scale);
    const std::optional<Coefficient> y = scaleUp(b.m_coefficient, scale - b.m_scale);
    if (x && y) {
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    // Beyond the coefficient once aligned: the exact decimals of the model compare them.
    const auto left = model::Decimal::fromString(a.toString());
    const auto right = model::Decimal::fromString(b.toString());
    const auto order = *left <=> *right;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace vellora::model
