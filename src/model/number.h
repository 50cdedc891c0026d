// SPDX-License-Identifier: MIT
// Exact decimal arithmetic: a coefficient of up to 38 digits and a scale. The rule check and
// the payment terms add, subtract, multiply and compare amounts, percentages and quantities
// that invoices write with a few dozen digits at most; a result beyond 38 digits is not
// silently rounded but reported (the rule that needed it is reported as not evaluated).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellora::model {

class Number
{
public:
    __extension__ typedef __int128 Coefficient;

    Number() = default;
    static Number integer(long long value) { return Number(value, 0); }

    // Reads the lexical form of xs:decimal (optional sign, digits, optional full stop and
    // digits; at least one digit; no exponent), surrounding XML whitespace allowed. nullopt
    // when the text is not one, or has more digits than the coefficient holds.
    static std::optional<Number> parseDecimal(std::string_view text);
    // Reads xs:integer's lexical form (no full stop).
    static std::optional<Number> parseInteger(std::string_view text);
    // The decimal nearest a finite double, as the double's shortest round-trip text.
    static std::optional<Number> fromDouble(double value);

    // nullopt when the exact result does not fit.
    static std::optional<Number> add(const Number &a, const Number &b);
    static std::optional<Number> subtract(const Number &a, const Number &b);
    static std::optional<Number> multiply(const Number &a, const Number &b);
    // a div b with at least 18 fraction digits (more when an operand has more), the last
    // rounded half towards zero; nullopt when b is zero or the result does not fit.
    static std::optional<Number> divide(const Number &a, const Number &b);

    // Rounds to an integer, halves towards positive infinity.
    Number round() const;
    Number floor() const;
    Number ceiling() const;
    Number negate() const { return Number(-m_coefficient, m_scale); }
    Number abs() const { return m_coefficient < 0 ? negate() : *this; }

    bool isZero() const { return m_coefficient == 0; }
    bool isInteger() const;
    int sign() const { return m_coefficient < 0 ? -1 : (m_coefficient > 0 ? 1 : 0); }
    double toDouble() const;
    // The canonical text: no exponent, no trailing fraction zeros, "-" only when negative.
    std::string toString() const;

    friend int compare(const Number &a, const Number &b);
    friend bool operator==(const Number &a, const Number &b) { return compare(a, b) == 0; }

private:
    Number(Coefficient coefficient, int scale) : m_coefficient(coefficient), m_scale(scale) {}
    Number normalized() const;
    static std::optional<Number> parse(std::string_view text, bool allowFraction);

    Coefficient m_coefficient = 0;
    int m_scale = 0; // fraction digits: the value is coefficient × 10^-scale
};

} // namespace vellora::model
