// SPDX-License-Identifier: MIT
#include "lines.h"

#include "paths.h"
#include "references.h"
#include "totals.h"

namespace vellora::parser::cii {

using namespace model;

namespace {

// Collects the allowances and charges on the line's gross price, in document order, passing the
// gross price node to allowanceCharge; empty without a gross price. Both price and fillLine call
// it, so each entry is stored on the price and again in the line's own list.
std::vector<UBLAllowanceCharge> priceAllowanceCharges(const XmlNode &line,
                                                      const std::optional<std::string> &currency)
{
    std::vector<UBLAllowanceCharge> out;
    const std::optional<XmlNode> gross =
        first(line, {"SpecifiedLineTradeAgreement", "GrossPriceProductTradePrice"});
    if (gross) {
        for (const XmlNode &a : gross->children("AppliedTradeAllowanceCharge")) {
            out.push_back(allowanceCharge(a, currency, &*gross));
        }
    }
    return out;
}

// Nullopt when the line has no SpecifiedTradeProduct, even if the line's settlement carries tax
// categories.
std::optional<UBLItem> item(const XmlNode &line)
{
    const std::optional<XmlNode> product = first(line, {"SpecifiedTradeProduct"});
    if (!product) {
        return std::nullopt;
    }
    UBLItem out;
    out.description = text(*product, {"Description"});
    out.name = text(*product, {"Name"});
    out.buyersItemIdentification = text(*product, {"BuyerAssignedID"});
    out.sellersItemIdentification = text(*product, {"SellerAssignedID"});
    out.standardItemIdentification = text(*product, {"GlobalID"});
    out.standardItemIdentificationSchemeID = attribute(*product, {"GlobalID"}, "schemeID");
    out.originCountryCode = text(*product, {"OriginTradeCountry", "ID"});
    for (const XmlNode &c : product->children("DesignatedProductClassification")) {
        // Every classification element gives an entry, even one without a ClassCode, whose code
        // and list IDs then stay nullopt.
        UBLCommodityClassification classification;
        classification.itemClassificationCode = text(c, {"ClassCode"});
        classification.itemClassificationCodeListID = attribute(c, {"ClassCode"}, "listID");
        classification.itemClassificationCodeListVersionID =
            attribute(c, {"ClassCode"}, "listVersionID");
        out.commodityClassifications.push_back(std::move(classification));
    }
    // The line's VAT category is in the line's settlement, not in the product.
    for (const XmlNode &tax : all(line, {"SpecifiedLineTradeSettlement", "ApplicableTradeTax"})) {
        out.classifiedTaxCategories.push_back(taxCategory(tax, false));
    }
    for (const XmlNode &c : product->children("ApplicableProductCharacteristic")) {
        std::optional<std::string> name = text(c, {"Description"});
        std::optional<std::string> value = text(c, {"Value"});
        // A characteristic needs both a description and a value; one that lacks either is dropped.
        if (name && value) {
            out.additionalItemProperties.push_back({std::move(*name), std::move(*value)});
        }
    }
    return out;
}

// Nullopt unless the line agreement holds a NetPriceProductTradePrice; the gross price only
// supplies a missing base quantity and its allowances.
std::optional<UBLPrice> price(const XmlNode &line, const std::optional<std::string> &currency)
{
    const std::optional<XmlNode> agreement = first(line, {"SpecifiedLineTradeAgreement"});
    const std::optional<XmlNode> net =
        agreement ? first(*agreement, {"NetPriceProductTradePrice"}) : std::nullopt;
    if (!net) {
        return std::nullopt;
    }
    // The net price's base quantity, else the gross price's.
    std::optional<XmlNode> quantity = first(*net, {"BasisQuantity"});
    if (!quantity) {
        // Reached only once the net price was found through agreement, so agreement is set. A net
        // price without BasisQuantity takes the gross price's quantity and unit code.
        quantity = first(*agreement, {"GrossPriceProductTradePrice", "BasisQuantity"});
    }
    UBLPrice out;
    out.priceAmount = decimal(*net, {"ChargeAmount"});
    // The invoice currency, given only when a ChargeAmount element exists; no currency on the
    // amount itself is read.
    out.priceAmountCurrencyID = currencyIfPresent(*net, {"ChargeAmount"}, currency);
    if (quantity) {
        out.baseQuantity = decimal(quantity);
        out.baseQuantityUnitCode = quantity->attribute("unitCode");
    }
    out.allowanceCharges = priceAllowanceCharges(line, currency);
    return out;
}

// The fields both line kinds share, filled into `out`.
template <typename Line>
void fillLine(Line &out, const XmlNode &line, const std::optional<std::string> &currency)
{
    // The line ID is a plain string, so a missing LineID becomes an empty string.
    out.id = text(line, {"AssociatedDocumentLineDocument", "LineID"}).value_or("");
    out.note = text(line, {"AssociatedDocumentLineDocument", "IncludedNote", "Content"});
    const std::optional<XmlNode> settlement = first(line, {"SpecifiedLineTradeSettlement"});
    if (settlement) {
        out.lineExtensionAmount = decimal(
            *settlement, {"SpecifiedTradeSettlementLineMonetarySummation", "LineTotalAmount"});
        out.accountingCost = text(*settlement, {"ReceivableSpecifiedTradeAccountingAccount", "ID"});
        out.invoicePeriod = period(first(*settlement, {"BillingSpecifiedPeriod"}));
    }
    if (const std::optional<XmlNode> order =
            first(line, {"SpecifiedLineTradeAgreement", "BuyerOrderReferencedDocument"})) {
        // A buyer order reference yields an order line reference even without a LineID, whose
        // lineID then stays nullopt.
        UBLOrderLineReference reference;
        reference.lineID = text(*order, {"LineID"});
        out.orderLineReference = std::move(reference);
    }
    // The line's own allowances and charges, then its price's discounts, as UBL orders them.
    for (const XmlNode &a :
         all(line, {"SpecifiedLineTradeSettlement", "SpecifiedTradeAllowanceCharge"})) {
        out.allowanceCharges.push_back(allowanceCharge(a, currency));
    }
    // Each call builds a fresh vector, so its entries can be moved out; they follow the line's own
    // allowances and charges.
    for (UBLAllowanceCharge &a : priceAllowanceCharges(line, currency)) {
        out.allowanceCharges.push_back(std::move(a));
    }
    out.item = item(line);
    out.price = price(line, currency);
}

} // namespace

// Shared fields first, then BilledQuantity and its unitCode as the invoiced quantity; readInfo
// picks this or creditNoteLine by the type code.
UBLInvoiceLine invoiceLine(const XmlNode &line, const std::optional<std::string> &currency)
{
    UBLInvoiceLine out;
    fillLine(out, line, currency);
    out.invoicedQuantity = decimal(line, {"SpecifiedLineTradeDelivery", "BilledQuantity"});
    out.invoicedQuantityUnitCode =
        attribute(line, {"SpecifiedLineTradeDelivery", "BilledQuantity"}, "unitCode");
    return out;
}

// Reads the same BilledQuantity element as invoiceLine, stored as the credited quantity.
UBLCreditNoteLine creditNoteLine(const XmlNode &line, const std::optional<std::string> &currency)
{
    UBLCreditNoteLine out;
    fillLine(out, line, currency);
    out.creditedQuantity = decimal(line, {"SpecifiedLineTradeDelivery", "BilledQuantity"});
    out.creditedQuantityUnitCode =
        attribute(line, {"SpecifiedLineTradeDelivery", "BilledQuantity"}, "unitCode");
    return out;
}

} // namespace vellora::parser::cii
