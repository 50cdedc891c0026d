// SPDX-License-Identifier: MIT
// The line items of a Cross Industry Invoice, as UBL invoice or credit-note lines.
#pragma once

#include "parser/xmldocument.h"

#include "model/ubldocumentinfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::cii {

// The line item `line` as an invoice line or a credit-note line; amounts carry the invoice
// `currency`. The line's allowances and charges come first, its price's discounts after them.
model::UBLInvoiceLine invoiceLine(const XmlNode &line, const std::optional<std::string> &currency);
model::UBLCreditNoteLine creditNoteLine(const XmlNode &line,
                                        const std::optional<std::string> &currency);

} // namespace vellora::parser::cii
