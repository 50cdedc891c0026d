// SPDX-License-Identifier: MIT
// The references, delivery, invoice period and attachments of a Cross Industry Invoice.
#pragma once

#include "parser/pendingattachment.h"
#include "parser/xmldocument.h"

#include "model/ubldocumentinfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::cii {

// The buyer's and the seller's order references of the header's trade agreement; nullopt
// without either.
std::optional<model::UBLOrderReference> orderReference(const XmlNode &agreement);

// The settlement's preceding invoice; nullopt without one.
std::optional<model::UBLBillingReference> billingReference(const XmlNode &settlement);

// The trade agreement's contract; nullopt without one.
std::optional<model::UBLContractDocumentReference> contractReference(const XmlNode &agreement);

// The trade agreement's project; nullopt without one.
std::optional<model::UBLProjectReference> projectReference(const XmlNode &agreement);

// The header's trade delivery, when it names a ship-to party or a delivery event.
std::optional<model::UBLDelivery> delivery(const std::optional<XmlNode> &header);

// The start and end dates of a billing period element; nullopt without the element.
std::optional<model::UBLInvoicePeriod> period(const std::optional<XmlNode> &p);

// The document's invoice period: the header's, else the first a line has, with the
// due-date type of the VAT breakdown.
std::optional<model::UBLInvoicePeriod> documentPeriod(const std::optional<XmlNode> &settlement,
                                                      const std::vector<XmlNode> &lines);

// The attachments of the header's referenced documents (a line's is an object identifier),
// their embedded contents still in the tree.
std::vector<PendingAttachment> pendingAttachments(const XmlNode &agreement);

} // namespace vellora::parser::cii
