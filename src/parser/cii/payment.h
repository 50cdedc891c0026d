// SPDX-License-Identifier: MIT
// The payment means and terms of a Cross Industry Invoice's settlement.
#pragma once

#include "parser/xmldocument.h"

#include "model/ubldocumentinfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::cii {

// The settlement's payment means, each with the payment reference and, for a credit note
// (`type`), the terms' due date.
std::vector<model::UBLPaymentMeans> paymentMeans(const XmlNode &settlement,
                                                 model::UBLDocumentType type);

// The payee's name (PayeeTradeParty/Name), the direct-debit mandate, due date and
// description of the payment terms (the first terms that have each), and the first payment
// means' debited account (PayerPartyDebtorFinancialAccount/IBANID). Empty texts are absent,
// except the description, kept as written.
model::PaymentDetails paymentDetails(const XmlNode &settlement);

// The first payment terms of the settlement that have a description; nullopt without one.
std::optional<model::UBLPaymentTerms> paymentTerms(const XmlNode &settlement);

} // namespace vellora::parser::cii
