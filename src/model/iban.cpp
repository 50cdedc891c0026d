// SPDX-License-Identifier: MIT
#include "iban.h"

#include "ascii.h"
#include "text.h"

namespace vellora::model {

using ascii::isCapital;
using ascii::isDigit;

std::string compactIban(std::string_view account)
{
    std::string out;
    out.reserve(account.size());
    for (char c : account) {
        if (c != ' ') {
            out += c;
        }
    }
    return upperCased(out);
}

bool passesMod97(std::string_view text)
{
    if (text.size() < 4) {
        return false;
    }
    // The first four characters go to the end, each letter becomes 10 to 35, and the number
    // must leave 1 divided by 97; the remainder is carried along, no big number needed.
    int remainder = 0;
    const auto add = [&remainder](char c) {
        if (isDigit(c)) {
            remainder = (remainder * 10 + (c - '0')) % 97;
        } else {
            remainder = (remainder * 100 + ((c >= 'a' ? c - 'a' : c - 'A') + 10)) % 97;
        }
    };
    for (char c : text.substr(4)) {
        add(c);
    }
    for (char c : text.substr(0, 4)) {
        add(c);
    }
    return remainder == 1;
}

bool hasIbanShape(std::string_view compact)
{
    if (compact.size() < 5 || compact.size() > 34 || !isCapital(compact[0]) ||
        !isCapital(compact[1]) || !isDigit(compact[2]) || !isDigit(compact[3])) {
        return false;
    }
    for (char c : compact.substr(4)) {
        if (!isDigit(c) && !isCapital(c)) {
            return false;
        }
    }
    return true;
}

bool passesIbanCheck(std::string_view compact)
{
    return hasIbanShape(compact) && passesMod97(compact);
}

} // namespace vellora::model
