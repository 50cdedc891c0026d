// SPDX-License-Identifier: MIT
// Character classes and case of ASCII alone, whatever the C locale says: the syntax of
// codes, IBANs, decimals and dates in an invoice is ASCII, and a letter outside it never
// counts as one of these.
#pragma once

namespace vellora::model::ascii {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool isSmall(char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool isLetter(char c)
{
    return isCapital(c) || isSmall(c);
}

constexpr bool isLetterOrDigit(char c)
{
    return isDigit(c) || isLetter(c);
}

constexpr char toUpper(char c)
{
    return isSmall(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char toLower(char c)
{
    return isCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace vellora::model::ascii
