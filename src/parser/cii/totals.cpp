// SPDX-License-Identifier: MIT
#include "totals.h"

#include "paths.h"

#include "parser/primitives.h"

namespace vellora::parser::cii {

using namespace model;

UBLTaxCategory taxCategory(const XmlNode &tax, bool withExemption)
{
    UBLTaxCategory out;
    // Every field is read from a direct child of the tax element, so a missing child leaves its
    // field empty.
    out.id = text(tax, {"CategoryCode"});
    out.percent = decimal(tax, {"RateApplicablePercent"});
    // Exemption reasons are read only when asked: taxTotal passes true for the VAT breakdown,
    // allowanceCharge passes false.
    if (withExemption) {
        out.taxExemptionReasonCode = text(tax, {"ExemptionReasonCode"});
        out.taxExemptionReason = text(tax, {"ExemptionReason"});
    }
    // The tax scheme is set only when a TypeCode element exists, from its trimmed text.
    if (const std::optional<XmlNode> type = first(tax, {"TypeCode"})) {
        out.taxScheme = UBLTaxScheme{trimmedText(*type), std::nullopt};
    }
    return out;
}

UBLAllowanceCharge allowanceCharge(const XmlNode &a, const std::optional<std::string> &currency,
                                   const XmlNode *grossPrice)
{
    UBLAllowanceCharge out;
    // A missing ChargeIndicator leaves chargeIndicator unset rather than treating the record as an
    // allowance.
    out.chargeIndicator = indicator(a, {"ChargeIndicator"});
    out.allowanceChargeReasonCode = text(a, {"ReasonCode"});
    out.allowanceChargeReason = text(a, {"Reason"});
    out.multiplierFactorNumeric = decimal(a, {"CalculationPercent"});
    out.amount = decimal(a, {"ActualAmount"});
    // The currency comes from the caller's invoice currency, and only when ActualAmount exists.
    out.amountCurrencyID = currencyIfPresent(a, {"ActualAmount"}, currency);
    // For a price discount the base is the gross price's ChargeAmount instead of the allowance's
    // own BasisAmount; a gross price of 100 with ActualAmount 10 gives base 100 and amount 10.
    const XmlNode &baseContext = grossPrice ? *grossPrice : a;
    const std::string_view base = grossPrice ? "ChargeAmount" : "BasisAmount";
    out.baseAmount = decimal(baseContext, {base});
    out.baseAmountCurrencyID = currencyIfPresent(baseContext, {base}, currency);
    for (const XmlNode &tax : a.children("CategoryTradeTax")) {
        out.taxCategories.push_back(taxCategory(tax, false));
    }
    return out;
}

std::optional<UBLLegalMonetaryTotal> monetaryTotal(const XmlNode &settlement)
{
    // Only the first summation is read; each amount missing from it stays empty.
    const std::optional<XmlNode> s =
        first(settlement, {"SpecifiedTradeSettlementHeaderMonetarySummation"});
    if (!s) {
        return std::nullopt;
    }
    UBLLegalMonetaryTotal out;
    out.lineExtensionAmount = decimal(*s, {"LineTotalAmount"});
    out.taxExclusiveAmount = decimal(*s, {"TaxBasisTotalAmount"});
    out.taxInclusiveAmount = decimal(*s, {"GrandTotalAmount"});
    out.allowanceTotalAmount = decimal(*s, {"AllowanceTotalAmount"});
    out.chargeTotalAmount = decimal(*s, {"ChargeTotalAmount"});
    out.prepaidAmount = decimal(*s, {"TotalPrepaidAmount"});
    out.payableRoundingAmount = decimal(*s, {"RoundingAmount"});
    out.payableAmount = decimal(*s, {"DuePayableAmount"});
    return out;
}

std::optional<UBLTaxTotal> taxTotal(const XmlNode &settlement,
                                    const std::optional<std::string> &currency)
{
    // The tax total in the invoice currency; a second one is the tax in the tax currency,
    // which the model does not hold.
    const std::vector<XmlNode> totals =
        all(settlement, {"SpecifiedTradeSettlementHeaderMonetarySummation", "TaxTotalAmount"});
    // The TaxTotalAmount whose currencyID equals the invoice currency is preferred; with totals in
    // EUR and USD and currency "EUR", the EUR one is taken whatever its position.
    std::optional<XmlNode> amount;
    for (const XmlNode &total : totals) {
        if (currency && total.attribute("currencyID") == currency) {
            amount = total;
            break;
        }
    }
    // Without a currency or a match, the first total in document order is used.
    if (!amount && !totals.empty()) {
        amount = totals.front();
    }
    const std::vector<XmlNode> breakdown = settlement.children("ApplicableTradeTax");
    // A total or a breakdown alone is enough; with only a breakdown, taxAmount stays empty, as
    // decimal of nullopt is nullopt.
    if (!amount && breakdown.empty()) {
        return std::nullopt;
    }
    UBLTaxTotal out;
    out.taxAmount = decimal(amount);
    for (const XmlNode &tax : breakdown) {
        // Each ApplicableTradeTax becomes one subtotal, in document order, of its basis, its
        // calculated tax and its category with exemption reasons.
        out.taxSubtotals.push_back(UBLTaxSubTotal{decimal(tax, {"BasisAmount"}),
                                                  decimal(tax, {"CalculatedAmount"}),
                                                  taxCategory(tax, true)});
    }
    return out;
}

} // namespace vellora::parser::cii
