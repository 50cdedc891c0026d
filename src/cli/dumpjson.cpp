// SPDX-License-Identifier: MIT
#include "dumpjson.h"

#include "sepa/sepaqrcodeservice.h"

#include <cstdint>

namespace vellora::cli {

using namespace vellora::model;

namespace {

void write(JsonWriter &out, const std::string &text)
{
    // Each leaf type becomes one JSON value. Decimals go out as their string text, not as JSON
    // numbers, so no digits are lost to a floating-point parse.
    out.string(text);
}
void write(JsonWriter &out, const SharedText &text)
{
    out.string(text);
}
void write(JsonWriter &out, const Decimal &value)
{
    out.string(value.toString());
}
void write(JsonWriter &out, const Date &value)
{
    out.string(value.toIsoString());
}
void write(JsonWriter &out, bool value)
{
    out.boolean(value);
}
// Only this overload gives a bare JSON number; every other scalar here is a string or a boolean.
void write(JsonWriter &out, std::int64_t value)
{
    out.integer(value);
}
void write(JsonWriter &out, const Uuid &value)
{
    out.string(value.toString());
}
// The document type is written as its raw value string, not as the enum's number.
void write(JsonWriter &out, UBLDocumentType type)
{
    out.string(rawValue(type));
}

// These declarations must come before the optional and vector templates below. A call inside a
// template on a record type is looked up where the template is defined, or by argument-dependent
// lookup in the record's own namespace, and this unnamed namespace is neither. A record added
// later needs a line here too.
void write(JsonWriter &out, const UBLCountry &);
void write(JsonWriter &out, const UBLAddress &);
void write(JsonWriter &out, const UBLTaxScheme &);
void write(JsonWriter &out, const UBLPartyTaxScheme &);
void write(JsonWriter &out, const UBLLegalEntity &);
void write(JsonWriter &out, const UBLContact &);
void write(JsonWriter &out, const UBLParty &);
void write(JsonWriter &out, const UBLLegalMonetaryTotal &);
void write(JsonWriter &out, const UBLTaxCategory &);
void write(JsonWriter &out, const UBLTaxSubTotal &);
void write(JsonWriter &out, const UBLTaxTotal &);
void write(JsonWriter &out, const UBLAllowanceCharge &);
void write(JsonWriter &out, const UBLInvoicePeriod &);
void write(JsonWriter &out, const UBLOrderReference &);
void write(JsonWriter &out, const UBLOrderLineReference &);
void write(JsonWriter &out, const UBLCommodityClassification &);
void write(JsonWriter &out, const UBLItemProperty &);
void write(JsonWriter &out, const UBLItem &);
void write(JsonWriter &out, const UBLPrice &);
void write(JsonWriter &out, const UBLInvoiceLine &);
void write(JsonWriter &out, const UBLCreditNoteLine &);
void write(JsonWriter &out, const UBLFinancialInstitutionBranch &);
void write(JsonWriter &out, const UBLPayeeFinancialAccount &);
void write(JsonWriter &out, const UBLPaymentMeans &);
void write(JsonWriter &out, const UBLSettlementPeriod &);
void write(JsonWriter &out, const UBLPaymentTerms &);
void write(JsonWriter &out, const UBLInvoiceDocumentReference &);
void write(JsonWriter &out, const UBLBillingReference &);
void write(JsonWriter &out, const UBLContractDocumentReference &);
void write(JsonWriter &out, const UBLProjectReference &);
void write(JsonWriter &out, const UBLDelivery &);
void write(JsonWriter &out, const UBLAttachment &);

// The payment record is declared here for the same reason, because `write(out, *payment)` and any
// optional of it must find this overload.
void write(JsonWriter &out, const sepa::SEPAPaymentInfo &);

// An absent value still writes its key, followed by null. Every field of a record therefore
// appears in the output, filled or not.
template <typename T>
void write(JsonWriter &out, const std::optional<T> &value)
{
    if (value) {
        write(out, *value);
    } else {
        out.null();
    }
}

// An empty list is written as an empty array, never as null. Each element goes through the
// overload for its own type, which may be one of these templates again.
template <typename T>
void write(JsonWriter &out, const std::vector<T> &values)
{
    out.beginArray();
    for (const T &value : values) {
        write(out, value);
    }
    out.endArray();
}

// Writes an object's fields in the order given; the object closes when the chain ends.
class Object
{
public:
    // The constructor opens the object and the destructor closes it. In
    // `Object(out).add(...).add(...);` the temporary lives to the end of the whole statement, so
    // the closing brace comes after the last field.
    explicit Object(JsonWriter &out) : m_out(out) { m_out.beginObject(); }
    ~Object() { m_out.endObject(); }
    // Copying is deleted so that only one Object can close a given brace. An `add` that returned a
    // copy would close the object twice.
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    // The `&&` qualifier lets `add` be called only on a temporary. Each call returns that same
    // temporary by reference, so fields are written in the order of the calls.
    template <typename T>
    Object &&add(const PlainKey &key, const T &value) &&
    {
        // The key goes through plainKey rather than key(), and the value is written straight after
        // it with whatever overload matches `T`.
        m_out.plainKey(key);
        write(m_out, value);
        return std::move(*this);
    }

private:
    JsonWriter &m_out;
};

void write(JsonWriter &out, const UBLCountry &v)
{
    Object(out).add("identificationCode", v.identificationCode).add("name", v.name);
}

void write(JsonWriter &out, const UBLAddress &v)
{
    // The country is a nested record, so it is written as an object, or as null when absent.
    Object(out)
        .add("streetName", v.streetName)
        .add("additionalStreetName", v.additionalStreetName)
        .add("cityName", v.cityName)
        .add("postalZone", v.postalZone)
        .add("countrySubentity", v.countrySubentity)
        .add("country", v.country);
}

void write(JsonWriter &out, const UBLTaxScheme &v)
{
    Object(out).add("id", v.id).add("name", v.name);
}

void write(JsonWriter &out, const UBLPartyTaxScheme &v)
{
    Object(out).add("companyID", v.companyID).add("taxScheme", v.taxScheme);
}

void write(JsonWriter &out, const UBLLegalEntity &v)
{
    Object(out)
        .add("registrationName", v.registrationName)
        .add("companyID", v.companyID)
        .add("companyIDSchemeID", v.companyIDSchemeID)
        .add("companyLegalForm", v.companyLegalForm);
}

void write(JsonWriter &out, const UBLContact &v)
{
    Object(out)
        .add("name", v.name)
        .add("telephone", v.telephone)
        .add("electronicMail", v.electronicMail);
}

void write(JsonWriter &out, const UBLParty &v)
{
    // partyNames is a list and becomes an array. The nested address, tax scheme, legal entity and
    // contact each become an object or null.
    Object(out)
        .add("endpointID", v.endpointID)
        .add("endpointSchemeID", v.endpointSchemeID)
        .add("partyNames", v.partyNames)
        .add("postalAddress", v.postalAddress)
        .add("partyTaxScheme", v.partyTaxScheme)
        .add("legalEntity", v.legalEntity)
        .add("contact", v.contact);
}

void write(JsonWriter &out, const UBLLegalMonetaryTotal &v)
{
    // All eight totals are Decimals or absent ones, so each is an exact string or null.
    Object(out)
        .add("lineExtensionAmount", v.lineExtensionAmount)
        .add("taxExclusiveAmount", v.taxExclusiveAmount)
        .add("taxInclusiveAmount", v.taxInclusiveAmount)
        .add("allowanceTotalAmount", v.allowanceTotalAmount)
        .add("chargeTotalAmount", v.chargeTotalAmount)
        .add("prepaidAmount", v.prepaidAmount)
        .add("payableRoundingAmount", v.payableRoundingAmount)
        .add("payableAmount", v.payableAmount);
}

void write(JsonWriter &out, const UBLTaxCategory &v)
{
    Object(out)
        .add("id", v.id)
        .add("name", v.name)
        .add("percent", v.percent)
        .add("taxExemptionReasonCode", v.taxExemptionReasonCode)
        .add("taxExemptionReason", v.taxExemptionReason)
        .add("taxScheme", v.taxScheme);
}

void write(JsonWriter &out, const UBLTaxSubTotal &v)
{
    Object(out)
        .add("taxableAmount", v.taxableAmount)
        .add("taxAmount", v.taxAmount)
        .add("taxCategory", v.taxCategory);
}

void write(JsonWriter &out, const UBLTaxTotal &v)
{
    // taxSubtotals goes through the vector template, one object per subtotal.
    Object(out).add("taxAmount", v.taxAmount).add("taxSubtotals", v.taxSubtotals);
}

void write(JsonWriter &out, const UBLAllowanceCharge &v)
{
    // chargeIndicator is the only boolean in this record. It tells an allowance from a charge
    // without changing which keys are written.
    Object(out)
        .add("chargeIndicator", v.chargeIndicator)
        .add("allowanceChargeReasonCode", v.allowanceChargeReasonCode)
        .add("allowanceChargeReason", v.allowanceChargeReason)
        .add("multiplierFactorNumeric", v.multiplierFactorNumeric)
        .add("amount", v.amount)
        .add("amountCurrencyID", v.amountCurrencyID)
        .add("baseAmount", v.baseAmount)
        .add("baseAmountCurrencyID", v.baseAmountCurrencyID)
        .add("taxCategories", v.taxCategories);
}

void write(JsonWriter &out, const UBLInvoicePeriod &v)
{
    Object(out)
        .add("startDate", v.startDate)
        .add("endDate", v.endDate)
        .add("durationMeasure", v.durationMeasure)
        .add("durationMeasureUnitCode", v.durationMeasureUnitCode)
        .add("descriptionCode", v.descriptionCode)
        .add("description", v.description);
}

void write(JsonWriter &out, const UBLOrderReference &v)
{
    Object(out).add("id", v.id).add("salesOrderID", v.salesOrderID).add("issueDate", v.issueDate);
}

void write(JsonWriter &out, const UBLOrderLineReference &v)
{
    Object(out)
        .add("lineID", v.lineID)
        .add("salesOrderLineID", v.salesOrderLineID)
        .add("uuid", v.uuid)
        .add("orderReference", v.orderReference);
}

void write(JsonWriter &out, const UBLCommodityClassification &v)
{
    Object(out)
        .add("itemClassificationCode", v.itemClassificationCode)
        .add("itemClassificationCodeListID", v.itemClassificationCodeListID)
        .add("itemClassificationCodeListVersionID", v.itemClassificationCodeListVersionID)
        .add("cargoTypeCode", v.cargoTypeCode)
        .add("commodityCode", v.commodityCode);
}

void write(JsonWriter &out, const UBLItemProperty &v)
{
    Object(out).add("name", v.name).add("value", v.value);
}

void write(JsonWriter &out, const UBLItem &v)
{
    Object(out)
        .add("description", v.description)
        .add("name", v.name)
        .add("buyersItemIdentification", v.buyersItemIdentification)
        .add("sellersItemIdentification", v.sellersItemIdentification)
        .add("standardItemIdentification", v.standardItemIdentification)
        .add("standardItemIdentificationSchemeID", v.standardItemIdentificationSchemeID)
        .add("originCountryCode", v.originCountryCode)
        .add("commodityClassifications", v.commodityClassifications)
        .add("classifiedTaxCategories", v.classifiedTaxCategories)
        .add("additionalItemProperties", v.additionalItemProperties);
}

void write(JsonWriter &out, const UBLPrice &v)
{
    Object(out)
        .add("priceAmount", v.priceAmount)
        .add("priceAmountCurrencyID", v.priceAmountCurrencyID)
        .add("baseQuantity", v.baseQuantity)
        .add("baseQuantityUnitCode", v.baseQuantityUnitCode)
        .add("allowanceCharges", v.allowanceCharges);
}

// The two line records differ only in the name of their quantity pair.
template <typename Line>
void writeLine(JsonWriter &out, const Line &v, const PlainKey &quantityKey,
               const std::optional<Decimal> &quantity, const PlainKey &unitCodeKey,
               const std::optional<std::string> &unitCode)
{
    // The key names of the quantity pair come from the caller, and so do its values. Every other
    // field is read from `v`, so both line types must have members with these names.
    Object(out)
        .add("id", v.id)
        .add("note", v.note)
        .add(quantityKey, quantity)
        .add(unitCodeKey, unitCode)
        .add("lineExtensionAmount", v.lineExtensionAmount)
        .add("accountingCost", v.accountingCost)
        .add("invoicePeriod", v.invoicePeriod)
        .add("orderLineReference", v.orderLineReference)
        .add("allowanceCharges", v.allowanceCharges)
        .add("taxTotal", v.taxTotal)
        .add("item", v.item)
        .add("price", v.price);
}

void write(JsonWriter &out, const UBLInvoiceLine &v)
{
    // Invoice lines name their quantity "invoiced…". With the same values, the object differs from
    // a credit-note line only in these two keys.
    writeLine(out, v, "invoicedQuantity", v.invoicedQuantity, "invoicedQuantityUnitCode",
              v.invoicedQuantityUnitCode);
}

void write(JsonWriter &out, const UBLCreditNoteLine &v)
{
    // Credit-note lines write "credited…" in place of "invoiced…", at the same position in the
    // object.
    writeLine(out, v, "creditedQuantity", v.creditedQuantity, "creditedQuantityUnitCode",
              v.creditedQuantityUnitCode);
}

void write(JsonWriter &out, const UBLFinancialInstitutionBranch &v)
{
    Object(out).add("id", v.id).add("name", v.name);
}

void write(JsonWriter &out, const UBLPayeeFinancialAccount &v)
{
    Object(out)
        .add("id", v.id)
        .add("name", v.name)
        .add("financialInstitutionBranch", v.financialInstitutionBranch);
}

void write(JsonWriter &out, const UBLPaymentMeans &v)
{
    // cardAccount and payeeFinancialAccount are nested; each is an object or null.
    Object(out)
        .add("paymentMeansCode", v.paymentMeansCode)
        .add("paymentMeansCodeName", v.paymentMeansCodeName)
        .add("paymentDueDate", v.paymentDueDate)
        .add("instructionNote", v.instructionNote)
        .add("paymentID", v.paymentID)
        .add("cardAccount", v.cardAccount)
        .add("payeeFinancialAccount", v.payeeFinancialAccount);
}

void write(JsonWriter &out, const UBLSettlementPeriod &v)
{
    Object(out)
        .add("durationMeasure", v.durationMeasure)
        .add("durationMeasureUnitCode", v.durationMeasureUnitCode)
        .add("startDate", v.startDate)
        .add("endDate", v.endDate);
}

void write(JsonWriter &out, const UBLPaymentTerms &v)
{
    Object(out)
        .add("note", v.note)
        .add("paymentMeansID", v.paymentMeansID)
        .add("paymentDueDate", v.paymentDueDate)
        .add("installmentDueDate", v.installmentDueDate)
        .add("penaltyAmount", v.penaltyAmount)
        .add("settlementPeriod", v.settlementPeriod);
}

void write(JsonWriter &out, const UBLInvoiceDocumentReference &v)
{
    Object(out)
        .add("id", v.id)
        .add("uuid", v.uuid)
        .add("issueDate", v.issueDate)
        .add("invoiceTypeCode", v.invoiceTypeCode)
        .add("documentDescription", v.documentDescription);
}

void write(JsonWriter &out, const UBLBillingReference &v)
{
    Object(out).add("invoiceDocumentReference", v.invoiceDocumentReference);
}

void write(JsonWriter &out, const UBLContractDocumentReference &v)
{
    Object(out)
        .add("id", v.id)
        .add("uuid", v.uuid)
        .add("issueDate", v.issueDate)
        .add("contractType", v.contractType)
        .add("documentDescription", v.documentDescription);
}

void write(JsonWriter &out, const UBLProjectReference &v)
{
    Object(out).add("id", v.id).add("uuid", v.uuid).add("issueDate", v.issueDate);
}

void write(JsonWriter &out, const UBLDelivery &v)
{
    // The three delivery periods reuse the invoice period's writer, so they have the same six
    // keys.
    Object(out)
        .add("id", v.id)
        .add("quantity", v.quantity)
        .add("minimumQuantity", v.minimumQuantity)
        .add("maximumQuantity", v.maximumQuantity)
        .add("actualDeliveryDate", v.actualDeliveryDate)
        .add("actualDeliveryTime", v.actualDeliveryTime)
        .add("latestDeliveryDate", v.latestDeliveryDate)
        .add("latestDeliveryTime", v.latestDeliveryTime)
        .add("trackingID", v.trackingID)
        .add("deliveryAddress", v.deliveryAddress)
        .add("deliveryLocation", v.deliveryLocation)
        .add("requestedDeliveryPeriod", v.requestedDeliveryPeriod)
        .add("promisedDeliveryPeriod", v.promisedDeliveryPeriod)
        .add("estimatedDeliveryPeriod", v.estimatedDeliveryPeriod)
        .add("deliveryParty", v.deliveryParty);
}

void write(JsonWriter &out, const UBLAttachment &v)
{
    // estimatedSize is a call, so its value is worked out at write time rather than read from a
    // stored field.
    Object(out)
        .add("id", v.id)
        .add("documentID", v.documentID)
        .add("filename", v.filename)
        .add("mimeType", v.mimeType)
        .add("embeddedData", v.embeddedData)
        .add("documentType", v.documentType)
        .add("documentTypeCode", v.documentTypeCode)
        .add("documentDescription", v.documentDescription)
        .add("externalReference", v.externalReference)
        .add("estimatedSize", v.estimatedSize());
}

// The twelve fields in declaration order, then the exact payload text.
void write(JsonWriter &out, const sepa::SEPAPaymentInfo &v)
{
    // payloadText() is computed from the payment info; the twelve fields before it come straight
    // from members.
    Object(out)
        .add("serviceTag", v.serviceTag)
        .add("version", v.version)
        .add("characterSet", v.characterSet)
        .add("identification", v.identification)
        .add("bic", v.bic)
        .add("beneficiaryName", v.beneficiaryName)
        .add("beneficiaryAccount", v.beneficiaryAccount)
        .add("amount", v.amount)
        .add("purpose", v.purpose)
        .add("remittanceReference", v.remittanceReference)
        .add("remittanceText", v.remittanceText)
        .add("beneficiaryToOriginatorInfo", v.beneficiaryToOriginatorInfo)
        .add("payload", v.payloadText());
}

void write(JsonWriter &out, const UBLDocumentInfo &v)
{
    // This overload needs no forward declaration, because its only call, in writeDocumentFields
    // below, comes after it and is not inside a template.
    Object(out)
        .add("documentType", v.documentType)
        .add("documentID", v.documentID)
        .add("issueDate", v.issueDate)
        .add("currency", v.currency)
        .add("ublVersion", v.ublVersion)
        .add("supplierParty", v.supplierParty)
        .add("customerParty", v.customerParty)
        .add("monetaryTotal", v.monetaryTotal)
        .add("taxTotal", v.taxTotal)
        .add("invoiceLines", v.invoiceLines)
        .add("creditNoteLines", v.creditNoteLines)
        .add("attachments", v.attachments)
        .add("paymentMeans", v.paymentMeans)
        .add("paymentTerms", v.paymentTerms)
        .add("allowanceCharges", v.allowanceCharges)
        .add("orderReference", v.orderReference)
        .add("billingReference", v.billingReference)
        .add("contractReference", v.contractReference)
        .add("projectReference", v.projectReference)
        .add("delivery", v.delivery)
        .add("invoicePeriod", v.invoicePeriod);
}

} // namespace

void writeDocumentFields(JsonWriter &out, const parser::VelloraDocument &document)
{
    // The validation result can be empty, and so can ublInfo. A null ublInfo is what makes the
    // document "invalid" here, the same test that exitStatus uses to return exitInvalid.
    const auto &outcome = document.validationResult();
    const UBLDocumentInfo *info = document.ublInfo();
    out.key("validation");
    out.string(info ? "valid" : "invalid");
    // The message is null both when there is no validation result and when the result carries no
    // message.
    const std::string *message = outcome ? outcome->message() : nullptr;
    out.key("message");
    // Both arms of this conditional are void calls, which C++ allows. Exactly one value follows
    // the key either way.
    message ? out.string(*message) : out.null();
    out.key("document");
    // Without a model, the "document" key still appears, with the value null.
    info ? write(out, *info) : out.null();
    // Only a valid document has a model to derive a payment from.
    const std::optional<sepa::SEPAPaymentInfo> payment =
        info ? sepa::SEPAQRCodeService().makePaymentInfo(*info, document.paymentDetails())
             : std::nullopt;
    out.key("sepa");
    // makePaymentInfo can return nothing even for a valid document, and then "sepa" is null as
    // well.
    payment ? write(out, *payment) : out.null();
    out.key("damage");
    document.damage() ? out.string(*document.damage()) : out.null();
    // The syntax the model was read in; null when none was read.
    const std::optional<parser::DocumentSyntax> syntax = document.syntax();
    out.key("syntax");
    if (!syntax) {
        out.null();
    } else {
        // Any syntax value other than cii is written as "UBL".
        out.string(*syntax == parser::DocumentSyntax::cii ? "CII" : "UBL");
    }
    // The PDF the XML was taken from; null for an XML file.
    const std::optional<parser::DocumentContainer> &container = document.container();
    out.key("container");
    if (!container) {
        out.null();
    } else {
        // A container is written as a small object rather than a string. Its format is "PDF"
        // whatever the container holds.
        out.beginObject();
        out.key("format");
        out.string("PDF");
        out.key("embeddedName");
        // The embedded name may be missing inside a present container; it then appears as null
        // within the object.
        container->embeddedName ? out.string(*container->embeddedName) : out.null();
        out.endObject();
    }
}

Json documentJson(const parser::VelloraDocument &document)
{
    // The object is opened here, because writeDocumentFields writes only keys and values into an
    // object that is already open.
    JsonWriter out;
    out.beginObject();
    writeDocumentFields(out, document);
    out.endObject();
    // The text is parsed into ordered_json, so the keys keep the order in which they were written
    // rather than being sorted.
    return Json::parse(out.text());
}

void writeFindings(JsonWriter &out, const parser::VelloraDocument &document)
{
    // The key is written even when there are no findings. A document with no findings list gets
    // null, while one with an empty list gets [].
    out.key("findings");
    const auto &findings = document.findings();
    if (!findings) {
        out.null();
        return;
    }
    out.beginArray();
    for (const rules::Finding &finding : *findings) {
        out.beginObject();
        out.key("rule");
        out.string(finding.rule);
        out.key("severity");
        // Any severity other than error is written as "warning".
        out.string(finding.severity == rules::Severity::error ? "error" : "warning");
        out.key("message");
        out.string(finding.message);
        out.key("businessTerms");
        out.beginArray();
        // A finding with no business terms still gets an empty array.
        for (const std::string &term : finding.businessTerms) {
            out.string(term);
        }
        out.endArray();
        out.key("line");
        // A finding without a line number gets null, so every finding object has the same five
        // keys.
        finding.line ? out.integer(*finding.line) : out.null();
        out.endObject();
    }
    out.endArray();
}

void writeTermsField(JsonWriter &out, const parser::VelloraDocument &document)
{
    // The key is always written; a missing terms value gives null, not an absent key.
    out.plainKey("terms");
    const std::optional<terms::InvoiceTerms> &read = document.terms();
    if (!read) {
        out.null();
        return;
    }
    out.beginArray();
    // Each term becomes one flat object in the order forEachTerm visits them. The path names the
    // term, so nesting in the tree does not show in the output.
    terms::forEachTerm(read->tree, [&out](std::string_view path, const terms::Term &term) {
        // Most terms carry nothing besides their text.
        if (!term.details) {
            // textObject writes the whole object of string members in one call. The value here is
            // term.value, while the detailed branch below writes term.text().
            const TextMember members[] = {{"term", path}, {"value", term.value}};
            out.textObject(members);
            return;
        }
        out.beginObject();
        out.plainKey("term");
        out.string(path);
        out.plainKey("value");
        out.string(term.text());
        // Unlike the record fields above, a missing attribute is left out entirely rather than
        // written as null. Two terms can therefore have different keys.
        const auto attribute = [&out](const PlainKey &key,
                                      const std::optional<std::string> &value) {
            if (value) {
                out.plainKey(key);
                out.string(*value);
            }
        };
        // The attributes always come in this order, whichever of them are present.
        attribute("schemeIdentifier", term.schemeIdentifier());
        attribute("schemeVersionIdentifier", term.schemeVersionIdentifier());
        attribute("mimeCode", term.mimeCode());
        attribute("filename", term.filename());
        out.endObject();
    });
    // The array is closed after the last term; with no terms it is empty, not null.
    out.endArray();
}

} // namespace vellora::cli
