// SPDX-License-Identifier: MIT
// The seller and the buyer of a Cross Industry Invoice, as UBL parties.
#pragma once

#include "parser/xmldocument.h"

#include "model/ubldocumentinfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::cii {

// The party `name` (SellerTradeParty, BuyerTradeParty) of the header's trade agreement, read
// where the UBL binding puts the same terms; nullopt without one.
std::optional<model::UBLParty> party(const std::optional<XmlNode> &agreement,
                                     std::string_view name);

} // namespace vellora::parser::cii
