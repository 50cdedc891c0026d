// SPDX-License-Identifier: MIT
#include "references.h"

#include "paths.h"

#include "parser/primitives.h"

namespace vellora::parser::cii {

using namespace model;

namespace {

// The due-date type of the VAT breakdown, in the code list of a UBL invoice period.
std::string dueDateTypeInUbl(const std::string &code)
{
    // Only exact matches are translated: "29" becomes "35", while any code not listed here, such
    // as "30", comes back as written, so an unknown code still reaches the period instead of being
    // dropped.
    if (code == "5") {
        return "3";
    }
    if (code == "29") {
        return "35";
    }
    if (code == "72") {
        return "432";
    }
    return code;
}

} // namespace

std::optional<UBLOrderReference> orderReference(const XmlNode &agreement)
{
    // Both are looked up one step below the agreement, so a line's order reference further down is
    // never taken; either element alone is enough to make a record.
    const std::optional<XmlNode> buyer = first(agreement, {"BuyerOrderReferencedDocument"});
    const std::optional<XmlNode> seller = first(agreement, {"SellerOrderReferencedDocument"});
    if (!buyer && !seller) {
        return std::nullopt;
    }
    UBLOrderReference out;
    // The buyer's reference fills the order ID and issue date, the seller's only the sales order
    // ID, so a seller-only reference gives a record whose id stays empty.
    if (buyer) {
        out.id = text(*buyer, {"IssuerAssignedID"});
        out.issueDate = date(*buyer, {"FormattedIssueDateTime"});
    }
    if (seller) {
        out.salesOrderID = text(*seller, {"IssuerAssignedID"});
    }
    return out;
}

std::optional<UBLBillingReference> billingReference(const XmlNode &settlement)
{
    // Only the first preceding invoice is read and further InvoiceReferencedDocument elements are
    // ignored; an element without ID or date still gives a reference with those fields empty.
    const std::optional<XmlNode> r = first(settlement, {"InvoiceReferencedDocument"});
    if (!r) {
        return std::nullopt;
    }
    UBLInvoiceDocumentReference reference;
    reference.id = text(*r, {"IssuerAssignedID"});
    reference.issueDate = date(*r, {"FormattedIssueDateTime"});
    reference.invoiceTypeCode = text(*r, {"TypeCode"});
    return UBLBillingReference{std::move(reference)};
}

std::optional<UBLContractDocumentReference> contractReference(const XmlNode &agreement)
{
    const std::optional<XmlNode> r = first(agreement, {"ContractReferencedDocument"});
    if (!r) {
        return std::nullopt;
    }
    UBLContractDocumentReference out;
    out.id = text(*r, {"IssuerAssignedID"});
    out.issueDate = date(*r, {"FormattedIssueDateTime"});
    return out;
}

std::optional<UBLProjectReference> projectReference(const XmlNode &agreement)
{
    const std::optional<XmlNode> r = first(agreement, {"SpecifiedProcuringProject"});
    if (!r) {
        return std::nullopt;
    }
    UBLProjectReference out;
    // The project's ID is all that is read; a present element without an ID still gives a
    // reference, with an empty id.
    out.id = text(*r, {"ID"});
    return out;
}

std::optional<UBLDelivery> delivery(const std::optional<XmlNode> &header)
{
    // The header delivery must be written and is often empty: a record only when the
    // ship-to party or the delivery event is there.
    if (!header) {
        return std::nullopt;
    }
    // Only these two children make the delivery worth a record; anything else in an otherwise
    // filled header is not looked at.
    const std::optional<XmlNode> shipTo = first(*header, {"ShipToTradeParty"});
    const std::optional<XmlNode> event = first(*header, {"ActualDeliverySupplyChainEvent"});
    if (!shipTo && !event) {
        return std::nullopt;
    }
    UBLDelivery out;
    if (shipTo) {
        // The ship-to ID is preferred over its GlobalID, and the same value serves as both the
        // delivery location and the delivery's ID.
        out.deliveryLocation = textEither(*shipTo, {"ID"}, {"GlobalID"});
        out.id = out.deliveryLocation;
        // A party is made only for a ship-to name, so a ship-to with just an ID leaves
        // deliveryParty empty.
        if (std::optional<std::string> name = text(*shipTo, {"Name"})) {
            UBLParty party;
            party.partyNames.push_back(std::move(*name));
            out.deliveryParty = std::move(party);
        }
    }
    // The ship-to address stays unread, as the UBL reader does not read it either.
    out.actualDeliveryDate =
        date(*header, {"ActualDeliverySupplyChainEvent", "OccurrenceDateTime"});
    return out;
}

std::optional<UBLInvoicePeriod> period(const std::optional<XmlNode> &p)
{
    if (!p) {
        return std::nullopt;
    }
    UBLInvoicePeriod out;
    // Either date may be absent or not a valid format-102 day; the period is still returned, with
    // that date empty.
    out.startDate = date(*p, {"StartDateTime"});
    out.endDate = date(*p, {"EndDateTime"});
    return out;
}

std::optional<UBLInvoicePeriod> documentPeriod(const std::optional<XmlNode> &settlement,
                                               const std::vector<XmlNode> &lines)
{
    // The header's period, else the first one a line has; the due-date type of the VAT breakdown
    // goes into it, making one if need be.
    std::optional<UBLInvoicePeriod> out;
    // A header period element wins even when both its dates are unreadable, as period() returns a
    // value for any present element.
    if (settlement) {
        out = period(first(*settlement, {"BillingSpecifiedPeriod"}));
    }
    // The loop stops at the first line whose settlement holds a BillingSpecifiedPeriod; lines
    // without one are passed over.
    for (std::size_t i = 0; !out && i < lines.size(); ++i) {
        out = period(first(lines[i], {"SpecifiedLineTradeSettlement", "BillingSpecifiedPeriod"}));
    }
    // The code comes from the first ApplicableTradeTax only, and only when there is a settlement.
    const std::optional<std::string> code =
        settlement ? text(*settlement, {"ApplicableTradeTax", "DueDateTypeCode"}) : std::nullopt;
    if (code) {
        if (!out) {
            // With a code but no period anywhere, an empty period is made to hold it; code "72"
            // with no dates gives a period holding only descriptionCode "432".
            out.emplace();
        }
        out->descriptionCode = dueDateTypeInUbl(*code);
    }
    return out;
}

std::vector<PendingAttachment> pendingAttachments(const XmlNode &agreement)
{
    std::vector<PendingAttachment> out;
    for (const XmlNode &r : agreement.children("AdditionalReferencedDocument")) {
        const std::optional<XmlNode> object = first(r, {"AttachmentBinaryObject"});
        const std::optional<XmlNode> uri = first(r, {"URIID"});
        // A reference with neither embedded content nor a URI is skipped, so no attachment appears
        // for it.
        if (!object && !uri) {
            continue;
        }
        PendingAttachment pending;
        UBLAttachment &attachment = pending.attachment;
        // Each attachment gets a fresh random identifier, so reading the same file twice gives
        // different ids.
        attachment.id = Uuid::random();
        // A missing IssuerAssignedID becomes the text "Unknown", so documentID is always set.
        attachment.documentID = text(r, {"IssuerAssignedID"}).value_or("Unknown");
        if (object) { // embedded content wins over a reference to content elsewhere
            attachment.filename = object->attribute("filename");
            attachment.mimeType = object->attribute("mimeCode");
            // The element is stored, not its decoded bytes; reading the content is left to whoever
            // takes the pending attachment.
            pending.content = object;
        } else {
            // With only a URI, the trimmed text of the URIID element itself becomes the external
            // reference.
            attachment.externalReference = trimmedText(*uri);
        }
        // 916 marks every attachment; the UBL binding writes no code for it.
        std::optional<std::string> code = text(r, {"TypeCode"});
        // A missing TypeCode stays absent as well; any code other than "916" is kept as written.
        attachment.documentTypeCode = code == "916" ? std::nullopt : std::move(code);
        attachment.documentDescription = text(r, {"Name"});
        out.push_back(std::move(pending));
    }
    return out;
}

} // namespace vellora::parser::cii
