// SPDX-License-Identifier: MIT
#include "references.h"

#include "lines.h"
#include "parties.h"
#include "primitives.h"

namespace vellora::parser {

using namespace model;

namespace {

// The period fields of the first element below `context` that `path` finds.
std::optional<UBLInvoicePeriod> periodAt(const XmlNode &context, const Query &path)
{
    // The query's own axis decides the scope: a "//" query searches the whole document whatever
    // `context` is, while a ".//" query stays below `context`. An element that matches but holds
    // no period children still yields a record.
    const std::optional<XmlNode> period = firstElement(context, path);
    if (!period) {
        return std::nullopt;
    }
    return extractPeriodFields(*period);
}

} // namespace

std::optional<UBLOrderReference> extractOrderReference(const XmlNode &document)
{
    // A "//" query ignores the position of `document`, so when the document has no OrderReference
    // of its own, one nested inside a line is returned.
    const std::optional<XmlNode> reference =
        firstElement(document, "//*[local-name()='OrderReference']");
    if (!reference) {
        return std::nullopt;
    }
    // Each field is read with ".//", so it is the first match at any depth below the reference. A
    // missing child leaves that field nullopt, but the record is still returned.
    return UBLOrderReference{
        .id = textValue(*reference, ".//*[local-name()='ID']"),
        .salesOrderID = textValue(*reference, ".//*[local-name()='SalesOrderID']"),
        .issueDate = dateValue(*reference, ".//*[local-name()='IssueDate']"),
    };
}

std::optional<UBLBillingReference> extractBillingReference(const XmlNode &document)
{
    const std::optional<XmlNode> reference =
        firstElement(document, "//*[local-name()='BillingReference']");
    if (!reference) {
        return std::nullopt;
    }
    // The record exists as soon as a BillingReference does, even when the nested lookup finds
    // nothing.
    return UBLBillingReference{.invoiceDocumentReference =
                                   extractInvoiceDocumentReference(*reference)};
}

std::optional<UBLInvoiceDocumentReference>
extractInvoiceDocumentReference(const XmlNode &billingReference)
{
    // The ".//" axis keeps the search inside this billing reference, so it never reaches the
    // invoice document reference of a later BillingReference.
    const std::optional<XmlNode> reference =
        firstElement(billingReference, ".//*[local-name()='InvoiceDocumentReference']");
    if (!reference) {
        return std::nullopt;
    }
    return UBLInvoiceDocumentReference{
        .id = textValue(*reference, ".//*[local-name()='ID']"),
        .uuid = textValue(*reference, ".//*[local-name()='UUID']"),
        .issueDate = dateValue(*reference, ".//*[local-name()='IssueDate']"),
        .invoiceTypeCode = textValue(*reference, ".//*[local-name()='InvoiceTypeCode']"),
        .documentDescription = textValue(*reference, ".//*[local-name()='DocumentDescription']"),
    };
}

std::optional<UBLContractDocumentReference>
extractContractDocumentReference(const XmlNode &document)
{
    const std::optional<XmlNode> reference =
        firstElement(document, "//*[local-name()='ContractDocumentReference']");
    if (!reference) {
        return std::nullopt;
    }
    // The same ".//" rule applies here: a nested UUID or IssueDate anywhere below the contract
    // reference fills the field.
    return UBLContractDocumentReference{
        .id = textValue(*reference, ".//*[local-name()='ID']"),
        .uuid = textValue(*reference, ".//*[local-name()='UUID']"),
        .issueDate = dateValue(*reference, ".//*[local-name()='IssueDate']"),
        .contractType = textValue(*reference, ".//*[local-name()='ContractType']"),
        .documentDescription = textValue(*reference, ".//*[local-name()='DocumentDescription']"),
    };
}

std::optional<UBLProjectReference> extractProjectReference(const XmlNode &document)
{
    const std::optional<XmlNode> reference =
        firstElement(document, "//*[local-name()='ProjectReference']");
    if (!reference) {
        return std::nullopt;
    }
    return UBLProjectReference{
        .id = textValue(*reference, ".//*[local-name()='ID']"),
        .uuid = textValue(*reference, ".//*[local-name()='UUID']"),
        .issueDate = dateValue(*reference, ".//*[local-name()='IssueDate']"),
    };
}

std::optional<UBLDelivery> extractDelivery(const XmlNode &document)
{
    const std::optional<XmlNode> delivery = firstElement(document, "//*[local-name()='Delivery']");
    if (!delivery) {
        return std::nullopt;
    }
    // decimalValue and dateValue give nullopt both for a missing element and for one whose trimmed
    // text is empty. For example, a "<Quantity> </Quantity>" element leaves quantity unset rather
    // than failing to parse.
    return UBLDelivery{
        .id = textValue(*delivery, ".//*[local-name()='ID']"),
        .quantity = decimalValue(*delivery, ".//*[local-name()='Quantity']"),
        .minimumQuantity = decimalValue(*delivery, ".//*[local-name()='MinimumQuantity']"),
        .maximumQuantity = decimalValue(*delivery, ".//*[local-name()='MaximumQuantity']"),
        .actualDeliveryDate = dateValue(*delivery, ".//*[local-name()='ActualDeliveryDate']"),
        .actualDeliveryTime = textValue(*delivery, ".//*[local-name()='ActualDeliveryTime']"),
        .latestDeliveryDate = dateValue(*delivery, ".//*[local-name()='LatestDeliveryDate']"),
        .latestDeliveryTime = textValue(*delivery, ".//*[local-name()='LatestDeliveryTime']"),
        .trackingID = textValue(*delivery, ".//*[local-name()='TrackingID']"),
        .deliveryAddress = extractAddress(*delivery),
        .deliveryLocation =
            textValue(*delivery, ".//*[local-name()='DeliveryLocation']/*[local-name()='ID']"),
        .requestedDeliveryPeriod =
            periodAt(*delivery, ".//*[local-name()='RequestedDeliveryPeriod']"),
        .promisedDeliveryPeriod =
            periodAt(*delivery, ".//*[local-name()='PromisedDeliveryPeriod']"),
        .estimatedDeliveryPeriod =
            periodAt(*delivery, ".//*[local-name()='EstimatedDeliveryPeriod']"),
        .deliveryParty = extractDeliveryParty(*delivery),
    };
}

std::optional<UBLParty> extractDeliveryParty(const XmlNode &delivery)
{
    return extractParty(delivery, ".//*[local-name()='DeliveryParty']");
}

std::optional<UBLInvoicePeriod> extractDocumentInvoicePeriod(const XmlNode &document)
{
    // This "//" query also reaches line-level InvoicePeriod elements, so the result is the first
    // one anywhere in the document.
    return periodAt(document, "//*[local-name()='InvoicePeriod']");
}

namespace {

// The attachment of one reference with its content element, content not yet read.
std::optional<PendingAttachment> pendingAttachment(const XmlNode &reference)
{
    PendingAttachment pending;
    UBLAttachment &attachment = pending.attachment;
    // "Unknown" stands in only when no ID element exists. An ID element with blank text gives an
    // empty string, because textValue then returns "" rather than nullopt.
    attachment.documentID = textValue(reference, ".//*[local-name()='ID']").value_or("Unknown");
    attachment.documentTypeCode = textValue(reference, ".//*[local-name()='DocumentTypeCode']");
    attachment.documentDescription =
        textValue(reference, ".//*[local-name()='DocumentDescription']");

    const std::optional<XmlNode> content =
        firstElement(reference, ".//*[local-name()='Attachment']");
    if (!content) {
        return std::nullopt;
    }
    if (const std::optional<XmlNode> embedded =
            firstElement(*content, ".//*[local-name()='EmbeddedDocumentBinaryObject']")) {
        // Either attribute is nullopt when the element does not carry it.
        attachment.mimeType = embedded->attribute("mimeCode");
        attachment.filename = embedded->attribute("filename");
        // Only the node is kept. Its text is read later by copyAttachments or takeAttachments, so
        // a large embedded body is not copied here.
        pending.content = embedded;
    } else if (std::optional<std::string> uri = textValue(
                   *content, ".//*[local-name()='ExternalReference']/*[local-name()='URI']")) {
        attachment.externalReference = std::move(uri);
    } else {
        return std::nullopt;
    }
    // The id is drawn only after the reference has been accepted, so a rejected reference never
    // gets one.
    attachment.id = model::Uuid::random();
    return pending;
}

} // namespace

std::vector<PendingAttachment> extractPendingAttachments(const XmlNode &document)
{
    std::vector<PendingAttachment> attachments;
    // The "//" axis covers every AdditionalDocumentReference in the document, including any nested
    // inside lines.
    for (const XmlNode &reference :
         allElements(document, "//*[local-name()='AdditionalDocumentReference']")) {
        if (std::optional<PendingAttachment> pending = pendingAttachment(reference)) {
            attachments.push_back(std::move(*pending));
        }
    }
    return attachments;
}

std::vector<UBLAttachment> extractAttachments(const XmlNode &document)
{
    // Copying leaves the tree unchanged, so the content elements can still be read afterwards.
    return copyAttachments(extractPendingAttachments(document));
}

std::optional<UBLAttachment> extractAttachment(const XmlNode &reference)
{
    std::optional<PendingAttachment> pending = pendingAttachment(reference);
    if (!pending) {
        return std::nullopt;
    }
    // The vector holds exactly one entry, so front() always exists. The copy path leaves the tree
    // as it was.
    return std::move(copyAttachments({std::move(*pending)}).front());
}

} // namespace vellora::parser
