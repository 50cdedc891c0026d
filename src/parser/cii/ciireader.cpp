// SPDX-License-Identifier: MIT
#include "ciireader.h"

#include "lines.h"
#include "parties.h"
#include "paths.h"
#include "payment.h"
#include "references.h"
#include "totals.h"

#include <algorithm>
#include <array>

namespace vellora::parser::cii {

using namespace model;

namespace {

// Type codes of documents that the UBL binding writes as a CreditNote; every other code
// is an invoice.
bool isCreditNoteCode(const std::optional<std::string> &code)
{
    static constexpr std::array<std::string_view, 13> codes = {
        "81", "83", "261", "262", "296", "308", "381", "396", "420", "458", "502", "503", "532"};
    return code && std::find(codes.begin(), codes.end(), *code) != codes.end();
}

// The model of `document`; with `consumed` (the same document) the attachments' texts are
// taken out of the tree at the end instead of copied.
UBLDocumentInfo readInfo(const XmlDocument &document, XmlDocument *consumed)
{
    UBLDocumentInfo info;
    const std::vector<XmlNode> roots = document.node().children("CrossIndustryInvoice");
    if (roots.empty()) {
        return info;
    }
    const XmlNode root = roots.front();
    const std::optional<XmlNode> transaction = first(root, {"SupplyChainTradeTransaction"});
    std::optional<XmlNode> agreement, deliveryHeader, settlement;
    std::vector<XmlNode> lineItems;
    if (transaction) {
        agreement = first(*transaction, {"ApplicableHeaderTradeAgreement"});
        deliveryHeader = first(*transaction, {"ApplicableHeaderTradeDelivery"});
        settlement = first(*transaction, {"ApplicableHeaderTradeSettlement"});
        lineItems = transaction->children("IncludedSupplyChainTradeLineItem");
    }

    // One root for both kinds: the type code tells a credit note.
    info.documentType = isCreditNoteCode(text(root, {"ExchangedDocument", "TypeCode"}))
                            ? UBLDocumentType::creditNote
                            : UBLDocumentType::invoice;
    // The invoice number; the first ID of the file is the profile's.
    info.documentID = text(root, {"ExchangedDocument", "ID"}).value_or("Unknown");
    info.issueDate = date(root, {"ExchangedDocument", "IssueDateTime"});
    const std::optional<std::string> currency =
        settlement ? text(*settlement, {"InvoiceCurrencyCode"}) : std::nullopt;
    info.currency = currency.value_or("Unknown");
    // The syntax version is fixed by the namespace; there is no UBL version to show.
    info.ublVersion = "Unknown";
    info.supplierParty = party(agreement, "SellerTradeParty");
    info.customerParty = party(agreement, "BuyerTradeParty");

    if (settlement) {
        info.monetaryTotal = monetaryTotal(*settlement);
        info.taxTotal = taxTotal(*settlement, currency);
        info.paymentMeans = paymentMeans(*settlement, info.documentType);
        info.paymentTerms = paymentTerms(*settlement);
        info.billingReference = billingReference(*settlement);
        for (const XmlNode &a : settlement->children("SpecifiedTradeAllowanceCharge")) {
            info.allowanceCharges.push_back(allowanceCharge(a, currency));
        }
    }

    // Document allowances and charges as a UBL file lists them: the header's first, then
    // each line's own and its price's.
    if (info.documentType == UBLDocumentType::invoice) {
        info.invoiceLines.reserve(lineItems.size());
        for (const XmlNode &line : lineItems) {
            info.invoiceLines.push_back(invoiceLine(line, currency));
            const auto &charges = info.invoiceLines.back().allowanceCharges;
            info.allowanceCharges.insert(info.allowanceCharges.end(), charges.begin(),
                                         charges.end());
        }
    } else {
        info.creditNoteLines.reserve(lineItems.size());
        for (const XmlNode &line : lineItems) {
            info.creditNoteLines.push_back(creditNoteLine(line, currency));
            const auto &charges = info.creditNoteLines.back().allowanceCharges;
            info.allowanceCharges.insert(info.allowanceCharges.end(), charges.begin(),
                                         charges.end());
        }
    }

    // Their contents are settled last, when the tree may be used up.
    std::vector<PendingAttachment> attachments;
    if (agreement) {
        attachments = pendingAttachments(*agreement);
        info.orderReference = orderReference(*agreement);
        info.contractReference = contractReference(*agreement);
        info.projectReference = projectReference(*agreement);
    }
    info.delivery = delivery(deliveryHeader);
    info.invoicePeriod = documentPeriod(settlement, lineItems);
    info.attachments = consumed ? takeAttachments(std::move(attachments), *consumed)
                                : copyAttachments(std::move(attachments));
    return info;
}

} // namespace

RootKind rootKind(const XmlDocument &document)
{
    const XmlNode top = document.node();
    for (const XmlNode &root : top.children("CrossIndustryInvoice")) {
        if (root.namespaceUri() == ciiNamespace) {
            return RootKind::crossIndustryInvoice;
        }
    }
    for (const XmlNode &root : top.children("CrossIndustryDocument")) {
        if (root.namespaceUri() == zugferd1Namespace) {
            return RootKind::zugferd1;
        }
    }
    return RootKind::other;
}

UBLDocumentInfo readDocumentInfo(const XmlDocument &document)
{
    return readInfo(document, nullptr);
}

PaymentDetails readPaymentDetails(const XmlDocument &document)
{
    for (const XmlNode &root : document.node().children("CrossIndustryInvoice")) {
        const std::optional<XmlNode> settlement =
            first(root, {"SupplyChainTradeTransaction", "ApplicableHeaderTradeSettlement"});
        return settlement ? paymentDetails(*settlement) : PaymentDetails();
    }
    return {};
}

UBLDocumentInfo read(XmlDocument &&document)
{
    return readInfo(document, &document);
}

} // namespace vellora::parser::cii
