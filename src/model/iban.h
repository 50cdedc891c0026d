// SPDX-License-Identifier: MIT
// International bank account numbers (ISO 13616).
#pragma once

#include <string>
#include <string_view>

namespace vellora::model {

// The account without blanks (U+0020), upper-cased as Unicode says.
std::string compactIban(std::string_view account);

// ISO 7064 mod 97-10, as IBANs and RF creditor references use it: the first four characters
// go to the end, each letter becomes its value 10 to 35 (A or a = 10), and the number must
// leave 1 when divided by 97. `text` holds ASCII letters and digits only.
bool passesMod97(std::string_view text);

// True when `compact` (see compactIban) is two letters A to Z, two check digits and 1 to 30
// letters A to Z or digits: written as an IBAN, whether or not its check digits hold.
bool hasIbanShape(std::string_view compact);

// True when `compact` has an IBAN's shape (hasIbanShape) and passes the ISO 7064 mod 97-10
// check.
bool passesIbanCheck(std::string_view compact);

} // namespace vellora::model
