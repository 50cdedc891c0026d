// SPDX-License-Identifier: MIT
#include "decimal.h"

#include "ascii.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vellora::model {

using ascii::isDigit;

// Reads the number at the start of text into out; returns how many characters it took.
std::optional<std::size_t> Decimal::parsePrefix(std::string_view text, Decimal &out)
{
    // The fields of `out` are written as parsing goes, so on nullopt it may hold partial values;
    // parse and fromString drop it then.
    bool &negative = out.m_negative;
    std::string &digits = out.m_digits;
    std::int64_t &exponent = out.m_exponent;
    std::size_t i = 0;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    std::string_view integerPart = text.substr(integerStart, i - integerStart);
    std::string_view fractionPart;
    // When neither side of the full stop has digits, i stays before it, so "." and "-." end up
    // with no number.
    if (i < text.size() && text[i] == '.') {
        std::size_t fractionStart = i + 1;
        std::size_t j = fractionStart;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
        }
        fractionPart = text.substr(fractionStart, j - fractionStart);
        // "5." takes the full stop; "." alone is no number.
        if (!integerPart.empty() || !fractionPart.empty()) {
            i = j;
        }
    }
    // At least one digit is needed, so "+", "e5" and "" give nullopt.
    if (integerPart.empty() && fractionPart.empty()) {
        return std::nullopt;
    }

    std::int64_t writtenExponent = 0;
    // An "e" without digits leaves i before it, so "1e" and "1e+" read as 1 with one character
    // consumed.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        std::size_t exponentStart = j;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
        }
        if (j > exponentStart) {
            std::string_view exponentDigits = text.substr(exponentStart, j - exponentStart);
            // Leading zeros are dropped before the length check so that "1e0000000000003" is still
            // read. Twelve digits fit in int64 without overflow, and maxExponent decides the rest
            // later.
            while (exponentDigits.size() > 1 && exponentDigits.front() == '0') {
                exponentDigits.remove_prefix(1);
            }
            if (exponentDigits.size() > 12) {
                return std::nullopt; // far beyond maxExponent
            }
            std::int64_t value = 0;
            std::from_chars(exponentDigits.data(), exponentDigits.data() + exponentDigits.size(),
                            value);
            writtenExponent = exponentNegative ? -value : value;
            i = j;
        }
    }

    // The digits without the zeros in front, put together once: numbers are read by the
    // hundred thousand from a large invoice.
    auto withoutLeadingZeros = [](std::string_view part) {
        const std::size_t first = part.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : part.substr(first);
    };
    // The coefficient is the integer digits without leading zeros, followed by all fraction
    // digits. When the integer part is all zeros, the fraction's leading zeros go too: "007.50"
    // gives "750" and "0.05" gives "5", both with exponent -2.
    const std::string_view integerDigits = withoutLeadingZeros(integerPart);
    if (integerDigits.empty()) {
        digits.assign(withoutLeadingZeros(fractionPart));
    } else {
        digits.reserve(integerDigits.size() + fractionPart.size());
        digits.assign(integerDigits);
        digits.append(fractionPart);
    }
    // "0.00" leaves digits empty. Storing "0" keeps isZero working, while the exponent of -2 keeps
    // the scale.
    if (digits.empty()) {
        // Not `digits = "0"`: GCC 12 at -O3 (the package's build) takes that assignment for
        // an overlapping copy and warns (-Wrestrict, GCC bug 105329).
        digits.push_back('0');
    }
    // For "1.25e3" the digits are "125" and the exponent is 3 - 2 = 1, which is 1250.
    exponent = writtenExponent - static_cast<std::int64_t>(fractionPart.size());
    // The bound applies to the stored exponent, so ".5e-999999" gives -1000000 and is rejected.
    if (exponent > Decimal::maxExponent || exponent < -Decimal::maxExponent) {
        return std::nullopt;
    }
    return i;
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    Decimal result;
    if (!parsePrefix(text, result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<Decimal> Decimal::fromString(std::string_view text)
{
    Decimal result;
    const std::optional<std::size_t> consumed = parsePrefix(text, result);
    // "12.50 EUR" consumes 5 of 9 characters, so fromString rejects it where parse accepts it.
    if (!consumed || *consumed != text.size()) {
        return std::nullopt;
    }
    return result;
}

std::string Decimal::toString() const
{
    const auto length = static_cast<std::int64_t>(m_digits.size());
    // This is the exponent of the leading digit: "1250" with exponent -2 gives 1.
    const std::int64_t adjusted = m_exponent + length - 1;
    std::string out = m_negative ? "-" : "";
    // "125" with exponent -2 prints as "1.25". "5" with exponent -3 takes the last branch: "0."
    // plus 3 - 1 = 2 zeros plus "5", giving "0.005". "1" with exponent 3 goes to scientific
    // "1E+3", as does "15" with exponent -8 (adjusted -7, "1.5E-7").
    if (m_exponent <= 0 && adjusted >= -6) {
        if (m_exponent == 0) {
            out += m_digits;
        } else if (length > -m_exponent) {
            out.append(m_digits, 0, static_cast<std::size_t>(length + m_exponent));
            out += '.';
            out.append(m_digits, static_cast<std::size_t>(length + m_exponent));
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-m_exponent - length), '0');
            out += m_digits;
        }
        return out;
    }
    out += m_digits[0];
    if (length > 1) {
        out += '.';
        out.append(m_digits, 1);
    }
    out += 'E';
    out += adjusted >= 0 ? '+' : '-';
    out += std::to_string(adjusted >= 0 ? adjusted : -adjusted);
    return out;
}

std::string Decimal::toPlainString() const
{
    const auto length = static_cast<std::int64_t>(m_digits.size());
    std::string out = m_negative ? "-" : "";
    if (m_exponent >= 0) {
        out += m_digits;
        // A zero with a positive exponent prints as "0", not "000".
        if (!isZero()) {
            out.append(static_cast<std::size_t>(m_exponent), '0');
        }
    } else if (length > -m_exponent) {
        out.append(m_digits, 0, static_cast<std::size_t>(length + m_exponent));
        out += '.';
        out.append(m_digits, static_cast<std::size_t>(length + m_exponent));
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-m_exponent - length), '0');
        out += m_digits;
    }
    return out;
}

double Decimal::toDouble() const
{
    // from_chars is locale-independent and correctly rounded for any number of digits.
    std::string text = m_digits + 'e' + std::to_string(m_exponent);
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On this error from_chars leaves value untouched. The leading digit's position decides
    // between infinity and zero.
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity; too small underflows to zero.
        const std::int64_t adjusted = m_exponent + static_cast<std::int64_t>(m_digits.size()) - 1;
        value = adjusted > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return m_negative ? -value : value;
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    // Zeros are equal whatever their sign or exponent, so -0 == 0 and 0.00 == 0.
    if (a.isZero() && b.isZero()) {
        return 0;
    }
    const int signA = a.isZero() ? 0 : (a.m_negative ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.m_negative ? -1 : 1);
    if (signA != signB) {
        return signA < signB ? -1 : 1;
    }
    // Same sign, both non-zero: compare magnitudes, then flip for negatives.
    const std::int64_t adjustedA = a.m_exponent + static_cast<std::int64_t>(a.m_digits.size());
    const std::int64_t adjustedB = b.m_exponent + static_cast<std::int64_t>(b.m_digits.size());
    int magnitude = 0;
    if (adjustedA != adjustedB) {
        magnitude = adjustedA < adjustedB ? -1 : 1;
    } else {
        // Equal position of the leading digit: compare digit by digit, missing digits are 0.
        const std::size_t length = std::max(a.m_digits.size(), b.m_digits.size());
        for (std::size_t i = 0; i < length && magnitude == 0; ++i) {
            const char da = i < a.m_digits.size() ? a.m_digits[i] : '0';
            const char db = i < b.m_digits.size() ? b.m_digits[i] : '0';
            if (da != db) {
                magnitude = da < db ? -1 : 1;
            }
        }
    }
    // For two negatives, the larger magnitude is the smaller value.
    return signA < 0 ? -magnitude : magnitude;
}

} // namespace vellora::model
