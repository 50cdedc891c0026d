// SPDX-License-Identifier: MIT
// The tax categories, allowances and charges, the monetary summation and the VAT breakdown
// of a Cross Industry Invoice.
#pragma once

#include "parser/xmldocument.h"

#include "model/ubldocumentinfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::cii {

// A tax category of a VAT breakdown (`withExemption`), a line or a document allowance.
model::UBLTaxCategory taxCategory(const XmlNode &tax, bool withExemption);

// An allowance or charge; for a price discount `grossPrice` is the gross price, whose
// amount is the discount's base. Amounts carry the invoice `currency`.
model::UBLAllowanceCharge allowanceCharge(const XmlNode &a,
                                          const std::optional<std::string> &currency,
                                          const XmlNode *grossPrice = nullptr);

// The settlement's monetary summation as a UBL legal monetary total; nullopt without one.
std::optional<model::UBLLegalMonetaryTotal> monetaryTotal(const XmlNode &settlement);

// The tax total in the invoice `currency` with the settlement's VAT breakdown; nullopt when
// the settlement has neither.
std::optional<model::UBLTaxTotal> taxTotal(const XmlNode &settlement,
                                           const std::optional<std::string> &currency);

} // namespace vellora::parser::cii
