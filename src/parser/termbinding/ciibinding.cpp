// SPDX-License-Identifier: MIT
// UN/CEFACT CII (D16B) → the term tree, as the EN 16931 binding to CII places each term.
// XRechnung's sub-invoice lines are lines that name a parent line (ParentLineID) in an
// invoice that declares the XRechnung extension.
#include "bindings.h"

#include "binding.h"
#include "terms/catalogue.h"

#include <array>
#include <unordered_map>

namespace vellora::parser::termbinding {

using namespace vellora::terms;

using namespace detail;

namespace {

using AddressIds = std::array<std::string_view, 7>;

// The seven ids map in table order to LineOne, LineTwo, LineThree, CityName, PostcodeCode,
// CountrySubDivisionName and CountryID. For the seller, ids[2] is BT-162, the third address line.
// A party without PostalTradeAddress adds nothing. An address whose children match none of the
// paths is dropped by attach.
void address(Group &parent, std::string_view groupId, const AddressIds &ids, const XmlNode &party)
{
    const std::optional<XmlNode> element = child(party, "PostalTradeAddress");
    if (!element) {
        return;
    }
    Group group = open(groupId, *element);
    // The table is built per call rather than static, because its term ids come from the caller.
    // The paths are still string literals, so each BindingPath is taken apart while the program is
    // built.
    const std::array<Binding, 7> table = {{
        {ids[0], "LineOne"},
        {ids[1], "LineTwo"},
        {ids[2], "LineThree"},
        {ids[3], "CityName"},
        {ids[4], "PostcodeCode"},
        {ids[5], "CountrySubDivisionName"},
        {ids[6], "CountryID"},
    }};
    addAll(group, *element, table);
    attach(parent, std::move(group));
}

// ids are, in order, the contact point, the telephone and the email address. Each of the last two
// takes the first element its path reaches.
void contact(Group &parent, std::string_view groupId, const std::array<std::string_view, 3> &ids,
             const XmlNode &party)
{
    const std::optional<XmlNode> element = child(party, "DefinedTradeContact");
    if (!element) {
        return;
    }
    Group group = open(groupId, *element);
    // The contact point: a person and a department, each as written (the typed model
    // takes the first).
    addEachOf(group, ids[0], *element, {"PersonName", "DepartmentName"});
    add(group, *element, {ids[1], "TelephoneUniversalCommunication/CompleteNumber"});
    add(group, *element, {ids[2], "EmailURIUniversalCommunication/URIID"});
    attach(parent, std::move(group));
}

// A missing schemeID gives the empty string, so such an ID never equals a scheme such as "VA".
std::string schemeOf(const XmlNode &element)
{
    return element.attribute("schemeID").value_or("");
}

// A party's identifiers: its GlobalIDs (with their scheme), then its IDs. For a term the
// party has once (`schemeWins`), identifiers with a scheme win: a party with GlobalIDs
// gives those (each as written), one without gives its IDs.
void identifiers(Group &group, std::string_view id, const XmlNode &party, bool schemeWins)
{
    // With schemeWins, a party with one GlobalID and two IDs gives one term, from the GlobalID. A
    // party with no GlobalID gives both IDs. Without schemeWins, all three are added, GlobalIDs
    // first.
    for (const std::string_view name : {"GlobalID", "ID"}) {
        bool found = false;
        for (auto walk = party.childWalk(name); auto element = walk.next();) {
            // Only GlobalID carries a schemeID worth reading; a plain ID is taken as text alone.
            add(group, id, *element, name == "GlobalID" ? schemeId : noAttributes);
            found = true;
        }
        if (found && schemeWins) {
            return;
        }
    }
}

// The first tax registration of the scheme `scheme` ("VA": VAT, "FC": tax number).
std::optional<XmlNode> taxRegistration(const XmlNode &party, std::string_view scheme)
{
    // Registrations are tried in document order. One without an ID child, or whose ID has another
    // scheme or none, is passed over. The ID element itself is returned, so the caller's add reads
    // its text and schemeID.
    for (auto walk = party.childWalk("SpecifiedTaxRegistration");
         auto registration = walk.next();) {
        if (const std::optional<XmlNode> id = child(*registration, "ID");
            id && schemeOf(*id) == scheme) {
            return id;
        }
    }
    return std::nullopt;
}

// The seller's BT-29 takes every GlobalID and every ID, since schemeWins is false. Its VAT and tax
// numbers come from the first registration of scheme VA and of scheme FC. The address and contact
// groups are attached under BG-4 before BG-4 itself is offered to the invoice.
void seller(Group &invoice, const XmlNode &agreement)
{
    const std::optional<XmlNode> party = child(agreement, "SellerTradeParty");
    if (!party) {
        return;
    }
    Group group = open("BG-4", *party);
    add(group, *party, {"BT-27", "Name"});
    add(group, *party, {"BT-28", "SpecifiedLegalOrganization/TradingBusinessName"});
    identifiers(group, "BT-29", *party, false);
    add(group, *party, {"BT-30", "SpecifiedLegalOrganization/ID", schemeId});
    if (const std::optional<XmlNode> vat = taxRegistration(*party, "VA")) {
        add(group, "BT-31", *vat, schemeId);
    }
    if (const std::optional<XmlNode> tax = taxRegistration(*party, "FC")) {
        add(group, "BT-32", *tax, schemeId);
    }
    add(group, *party, {"BT-33", "Description"});
    add(group, *party, {"BT-34", "URIUniversalCommunication/URIID", schemeId});
    address(group, "BG-5", {"BT-35", "BT-36", "BT-162", "BT-37", "BT-38", "BT-39", "BT-40"},
            *party);
    contact(group, "BG-6", {"BT-41", "BT-42", "BT-43"}, *party);
    attach(invoice, std::move(group));
}

// Unlike the seller, the buyer keeps only its scheme-bearing identifiers when it has any. Every
// electronic address becomes a BT-49, and only a VAT registration is read.
void buyer(Group &invoice, const XmlNode &agreement)
{
    const std::optional<XmlNode> party = child(agreement, "BuyerTradeParty");
    if (!party) {
        return;
    }
    Group group = open("BG-7", *party);
    add(group, *party, {"BT-44", "Name"});
    add(group, *party, {"BT-45", "SpecifiedLegalOrganization/TradingBusinessName"});
    identifiers(group, "BT-46", *party, true);
    add(group, *party, {"BT-47", "SpecifiedLegalOrganization/ID", schemeId});
    if (const std::optional<XmlNode> vat = taxRegistration(*party, "VA")) {
        add(group, "BT-48", *vat, schemeId);
    }
    addEach(group, *party, {"BT-49", "URIUniversalCommunication/URIID", schemeId});
    address(group, "BG-8", {"BT-50", "BT-51", "BT-163", "BT-52", "BT-53", "BT-54", "BT-55"},
            *party);
    contact(group, "BG-9", {"BT-56", "BT-57", "BT-58"}, *party);
    attach(invoice, std::move(group));
}

// The payee is read from the settlement, not from the agreement where the seller and buyer stand.
void payee(Group &invoice, const XmlNode &settlement)
{
    const std::optional<XmlNode> party = child(settlement, "PayeeTradeParty");
    if (!party) {
        return;
    }
    Group group = open("BG-10", *party);
    add(group, *party, {"BT-59", "Name"});
    identifiers(group, "BT-60", *party, true);
    add(group, *party, {"BT-61", "SpecifiedLegalOrganization/ID", schemeId});
    attach(invoice, std::move(group));
}

// BT-63 takes the first SpecifiedTaxRegistration/ID whatever its scheme, unlike the seller's
// scheme-matched registrations.
void taxRepresentative(Group &invoice, const XmlNode &agreement)
{
    const std::optional<XmlNode> party = child(agreement, "SellerTaxRepresentativeTradeParty");
    if (!party) {
        return;
    }
    Group group = open("BG-11", *party);
    add(group, *party, {"BT-62", "Name"});
    add(group, *party, {"BT-63", "SpecifiedTaxRegistration/ID", schemeId});
    address(group, "BG-12", {"BT-64", "BT-65", "BT-164", "BT-66", "BT-67", "BT-68", "BT-69"},
            *party);
    attach(invoice, std::move(group));
}

// Either a ship-to party or an actual delivery date is enough to make BG-13.
void delivery(Group &invoice, const XmlNode &deliveryElement)
{
    const std::optional<XmlNode> party = child(deliveryElement, "ShipToTradeParty");
    const std::optional<XmlNode> event =
        at(deliveryElement, "ActualDeliverySupplyChainEvent/OccurrenceDateTime/DateTimeString");
    if (!party && !event) {
        return;
    }
    // The group's recorded line is the party's when there is one, else the date element's.
    Group group = open("BG-13", party ? *party : *event);
    if (party) {
        add(group, *party, {"BT-70", "Name"});
        identifiers(group, "BT-71", *party, true);
    }
    if (event) {
        add(group, "BT-72", *event, date102);
    }
    if (party) {
        address(group, "BG-15", {"BT-75", "BT-76", "BT-165", "BT-77", "BT-78", "BT-79", "BT-80"},
                *party);
    }
    attach(invoice, std::move(group));
}

// The same reader serves the invoice period (BG-14, BT-73/BT-74) and each line's period, with the
// ids passed in.
void period(Group &parent, std::string_view groupId, std::string_view start, std::string_view end,
            const XmlNode &context)
{
    const std::optional<XmlNode> element = child(context, "BillingSpecifiedPeriod");
    if (!element) {
        return;
    }
    Group group = open(groupId, *element);
    add(group, *element, {start, "StartDateTime/DateTimeString", date102});
    add(group, *element, {end, "EndDateTime/DateTimeString", date102});
    attach(parent, std::move(group));
}

// The payment instructions: the first means' type code and text, the settlement's payment
// reference; a credit transfer for each means with a payee account; the card and direct
// debit of the first means that has them.
void payment(Group &invoice, const XmlNode &settlement)
{
    const std::vector<XmlNode> means = settlement.children("SpecifiedTradeSettlementPaymentMeans");
    // The group stands for a means of payment: without one, a payment reference or mandate
    // alone makes none.
    if (means.empty()) {
        return;
    }
    // BT-81 and BT-82 come from the first means only, while BT-83 is read from the settlement.
    Group group = open("BG-16", means.front());
    add(group, means.front(), {"BT-81", "TypeCode"});
    add(group, means.front(), {"BT-82", "Information"});
    add(group, settlement, {"BT-83", "PaymentReference"});
    // Each means with a payee account gives its own BG-17, in document order; a means without one
    // is skipped.
    for (const XmlNode &m : means) {
        const std::optional<XmlNode> account = child(m, "PayeePartyCreditorFinancialAccount");
        if (!account) {
            continue;
        }
        Group transfer = open("BG-17", *account);
        // The IBAN and a proprietary number, each as written.
        addEachOf(transfer, "BT-84", *account, {"IBANID", "ProprietaryID"});
        add(transfer, *account, {"BT-85", "AccountName"});
        add(transfer, m, {"BT-86", "PayeeSpecifiedCreditorFinancialInstitution/BICID"});
        attach(group, std::move(transfer));
    }
    // Only the first means carrying a card gives BG-18; the break stops any later card from being
    // read.
    for (const XmlNode &m : means) {
        if (const std::optional<XmlNode> card =
                child(m, "ApplicableTradeSettlementFinancialCard")) {
            Group g = open("BG-18", *card);
            add(g, *card, {"BT-87", "ID"});
            add(g, *card, {"BT-88", "CardholderName"});
            attach(group, std::move(g));
            break;
        }
    }
    {
        // BG-19 is opened on the settlement because its terms come from payment terms, the
        // settlement and the means alike. attach drops it when none of the three is found.
        Group g = open("BG-19", settlement);
        for (auto walk = settlement.childWalk("SpecifiedTradePaymentTerms");
             auto terms = walk.next();) {
            // add returns true only when the mandate was present, so the first payment terms that
            // carry one win.
            if (add(g, *terms, {"BT-89", "DirectDebitMandateID"})) {
                break;
            }
        }
        add(g, settlement, {"BT-90", "CreditorReferenceID"});
        for (const XmlNode &m : means) {
            // The debited account is the first IBAN any means gives, in document order.
            if (add(g, m, {"BT-91", "PayerPartyDebtorFinancialAccount/IBANID"})) {
                break;
            }
        }
        attach(group, std::move(g));
    }
    attach(invoice, std::move(group));
}

// Only an indicator whose trimmed text is exactly "true" makes a charge. A missing indicator, or
// any other text, makes an allowance.
bool isCharge(const XmlNode &allowanceCharge)
{
    const std::optional<XmlNode> indicator = at(allowanceCharge, "ChargeIndicator/Indicator");
    return indicator && trimmedText(*indicator) == "true";
}

void documentAllowancesAndCharges(Group &invoice, const XmlNode &settlement)
{
    // static constexpr makes each path's parsing happen while the program is built, so a malformed
    // path in these tables stops the build instead of failing at run time.
    static constexpr std::array<Binding, 7> allowance = {{
        {"BT-92", "ActualAmount"},
        {"BT-93", "BasisAmount"},
        {"BT-94", "CalculationPercent"},
        {"BT-95", "CategoryTradeTax/CategoryCode"},
        {"BT-96", "CategoryTradeTax/RateApplicablePercent"},
        {"BT-97", "Reason"},
        {"BT-98", "ReasonCode"},
    }};
    static constexpr std::array<Binding, 7> chargeTable = {{
        {"BT-99", "ActualAmount"},
        {"BT-100", "BasisAmount"},
        {"BT-101", "CalculationPercent"},
        {"BT-102", "CategoryTradeTax/CategoryCode"},
        {"BT-103", "CategoryTradeTax/RateApplicablePercent"},
        {"BT-104", "Reason"},
        {"BT-105", "ReasonCode"},
    }};
    // Allowances and charges are attached straight under the invoice in document order, each as
    // BG-20 or BG-21 by its indicator.
    for (auto walk = settlement.childWalk("SpecifiedTradeAllowanceCharge");
         auto ac = walk.next();) {
        const bool charge = isCharge(*ac);
        Group group = open(charge ? "BG-21" : "BG-20", *ac);
        addAll(group, *ac, charge ? chargeTable : allowance);
        attach(invoice, std::move(group));
    }
}

void totals(Group &invoice, const XmlNode &settlement)
{
    const std::optional<XmlNode> sum =
        child(settlement, "SpecifiedTradeSettlementHeaderMonetarySummation");
    if (!sum) {
        return;
    }
    const std::optional<XmlNode> currencyElement = child(settlement, "InvoiceCurrencyCode");
    const std::optional<XmlNode> taxCurrencyElement = child(settlement, "TaxCurrencyCode");
    // With no InvoiceCurrencyCode the currency is empty, and then only an amount without
    // currencyID matches BT-110.
    const std::string currency = currencyElement ? trimmedText(*currencyElement) : "";
    const std::string taxCurrency = taxCurrencyElement ? trimmedText(*taxCurrencyElement) : "";

    Group group = open("BG-22", *sum);
    add(group, *sum, {"BT-106", "LineTotalAmount"});
    add(group, *sum, {"BT-107", "AllowanceTotalAmount"});
    add(group, *sum, {"BT-108", "ChargeTotalAmount"});
    add(group, *sum, {"BT-109", "TaxBasisTotalAmount"});
    // The VAT total in the invoice currency, and one in the VAT accounting currency.
    bool vatRead = false;
    bool accountingRead = false;
    for (auto walk = sum->childWalk("TaxTotalAmount"); auto amount = walk.next();) {
        const std::string amountCurrency = amount->attribute("currencyID").value_or("");
        // An amount in both currencies (the same one) is both totals.
        if (!vatRead && (amountCurrency.empty() || amountCurrency == currency)) {
            add(group, "BT-110", *amount);
            vatRead = true;
        }
        // Without a TaxCurrencyCode, BT-111 is never read. An amount without currencyID never
        // counts as the accounting total.
        if (!accountingRead && !taxCurrency.empty() && amountCurrency == taxCurrency) {
            add(group, "BT-111", *amount);
            accountingRead = true;
        }
    }
    add(group, *sum, {"BT-112", "GrandTotalAmount"});
    add(group, *sum, {"BT-113", "TotalPrepaidAmount"});
    add(group, *sum, {"BT-114", "RoundingAmount"});
    add(group, *sum, {"BT-115", "DuePayableAmount"});
    attach(invoice, std::move(group));
}

void vatBreakdown(Group &invoice, const XmlNode &settlement)
{
    // One BG-23 is made per ApplicableTradeTax of the settlement, in document order. A breakdown
    // with none of these children is dropped by attach.
    static constexpr std::array<Binding, 6> table = {{
        {"BT-116", "BasisAmount"},
        {"BT-117", "CalculatedAmount"},
        {"BT-118", "CategoryCode"},
        {"BT-119", "RateApplicablePercent"},
        {"BT-120", "ExemptionReason"},
        {"BT-121", "ExemptionReasonCode"},
    }};
    for (auto walk = settlement.childWalk("ApplicableTradeTax"); auto tax = walk.next();) {
        Group group = open("BG-23", *tax);
        addAll(group, *tax, table);
        attach(invoice, std::move(group));
    }
}

// A missing TypeCode gives the empty string, which matches none of the types the callers look for.
std::string typeCode(const XmlNode &document)
{
    const std::optional<XmlNode> code = child(document, "TypeCode");
    return code ? trimmedText(*code) : std::string();
}

// AdditionalReferencedDocument: type 50 is the tender or lot reference (BT-17), type 130
// the invoiced object identifier (BT-18), type 916 a supporting document (BG-24).
void additionalDocuments(Group &invoice, const XmlNode &agreement)
{
    // A flag is set only when add found an IssuerAssignedID, so a type-50 document without one
    // leaves BT-17 to a later type-50 document.
    bool tenderRead = false;
    bool objectRead = false;
    for (auto walk = agreement.childWalk("AdditionalReferencedDocument");
         auto document = walk.next();) {
        const std::string type = typeCode(*document);
        if (type == "50") {
            if (!tenderRead) {
                tenderRead = add(invoice, *document, {"BT-17", "IssuerAssignedID"});
            }
        } else if (type == "130") {
            if (!objectRead) {
                objectRead = add(invoice, *document, {"BT-18", "IssuerAssignedID"});
            }
        } else if (type == "916") {
            // Each type-916 document gives its own BG-24, so any number of supporting documents
            // are kept. Other type codes are ignored.
            static constexpr std::array<Binding, 4> table = {{
                {"BT-122", "IssuerAssignedID"},
                {"BT-123", "Name"},
                {"BT-124", "URIID"},
                {"BT-125", "AttachmentBinaryObject", binaryObject},
            }};
            Group group = open("BG-24", *document);
            addAll(group, *document, table);
            attach(invoice, std::move(group));
        }
    }
}

// The group ids come from the caller, so the same reader builds both invoice lines and sub-invoice
// lines. The line is returned unattached, and the caller decides where it goes.
Group line(const XmlNode &element, const LineGroupIds &ids)
{
    Group group = open(ids.line, element);
    // Room for the period, the price, the VAT and the item, which most lines have.
    group.groups.reserve(4);
    const std::optional<XmlNode> document = child(element, "AssociatedDocumentLineDocument");
    const std::optional<XmlNode> agreement = child(element, "SpecifiedLineTradeAgreement");
    const std::optional<XmlNode> lineDelivery = child(element, "SpecifiedLineTradeDelivery");
    const std::optional<XmlNode> settlement = child(element, "SpecifiedLineTradeSettlement");
    if (document) {
        add(group, *document, {"BT-126", "LineID"});
        addEach(group, *document, {"BT-127", "IncludedNote/Content"});
    }
    if (settlement) {
        for (auto walk = settlement->childWalk("AdditionalReferencedDocument");
             auto reference = walk.next();) {
            // BT-128 is the first type-130 reference that has an IssuerAssignedID; a type-130
            // reference without one does not stop the search.
            if (typeCode(*reference) == "130" &&
                add(group, *reference, {"BT-128", "IssuerAssignedID"})) {
                break;
            }
        }
    }
    if (lineDelivery) {
        add(group, *lineDelivery, {"BT-129", "BilledQuantity"});
        // The "@unitCode" step reads the attribute of the BilledQuantity element the path reached,
        // not its text.
        add(group, *lineDelivery, {"BT-130", "BilledQuantity/@unitCode"});
    }
    if (settlement) {
        add(group, *settlement,
            {"BT-131", "SpecifiedTradeSettlementLineMonetarySummation/LineTotalAmount"});
    }
    if (agreement) {
        add(group, *agreement, {"BT-132", "BuyerOrderReferencedDocument/LineID"});
    }
    if (settlement) {
        add(group, *settlement, {"BT-133", "ReceivableSpecifiedTradeAccountingAccount/ID"});
        period(group, ids.period, "BT-134", "BT-135", *settlement);
        static constexpr std::array<Binding, 5> allowance = {{
            {"BT-136", "ActualAmount"},
            {"BT-137", "BasisAmount"},
            {"BT-138", "CalculationPercent"},
            {"BT-139", "Reason"},
            {"BT-140", "ReasonCode"},
        }};
        static constexpr std::array<Binding, 5> chargeTable = {{
            {"BT-141", "ActualAmount"},
            {"BT-142", "BasisAmount"},
            {"BT-143", "CalculationPercent"},
            {"BT-144", "Reason"},
            {"BT-145", "ReasonCode"},
        }};
        for (auto walk = settlement->childWalk("SpecifiedTradeAllowanceCharge");
             auto ac = walk.next();) {
            const bool charge = isCharge(*ac);
            // A line allowance or charge becomes a subgroup of the line, chosen by the same
            // indicator rule as at document level.
            Group g = open(charge ? ids.charge : ids.allowance, *ac);
            addAll(g, *ac, charge ? chargeTable : allowance);
            attach(group, std::move(g));
        }
    }
    if (agreement) {
        const std::optional<XmlNode> net = child(*agreement, "NetPriceProductTradePrice");
        const std::optional<XmlNode> gross = child(*agreement, "GrossPriceProductTradePrice");
        if (net || gross) {
            // The price group records the net price's line when there is a net price, else the
            // gross price's.
            Group g = open(ids.price, net ? *net : *gross);
            if (net) {
                add(g, *net, {"BT-146", "ChargeAmount"});
            }
            if (gross) {
                addEach(g, *gross, {"BT-147", "AppliedTradeAllowanceCharge/ActualAmount"});
                add(g, *gross, {"BT-148", "ChargeAmount"});
            }
            // The base quantity: the first the prices give, the gross price written first.
            std::optional<XmlNode> base;
            // Gross is tried first, and net replaces it only when its BasisQuantity comes earlier.
            // With gross's at position 40 and net's at 30, net gives BT-149/BT-150. child(*base,
            // ...) is always found, since base is set only for a price with a BasisQuantity.
            for (const std::optional<XmlNode> &price : {gross, net}) {
                const std::optional<XmlNode> quantity =
                    price ? child(*price, "BasisQuantity") : std::nullopt;
                if (quantity &&
                    (!base || *quantity->position() < *child(*base, "BasisQuantity")->position())) {
                    base = price;
                }
            }
            if (base) {
                add(g, *base, {"BT-149", "BasisQuantity"});
                add(g, *base, {"BT-150", "BasisQuantity/@unitCode"});
            }
            attach(group, std::move(g));
        }
    }
    if (settlement) {
        // Only the first ApplicableTradeTax of the line gives its VAT group.
        if (const std::optional<XmlNode> tax = child(*settlement, "ApplicableTradeTax")) {
            Group g = open(ids.vat, *tax);
            add(g, *tax, {"BT-151", "CategoryCode"});
            add(g, *tax, {"BT-152", "RateApplicablePercent"});
            attach(group, std::move(g));
        }
    }
    if (const std::optional<XmlNode> product = child(element, "SpecifiedTradeProduct")) {
        Group g = open(ids.item, *product);
        add(g, *product, {"BT-153", "Name"});
        add(g, *product, {"BT-154", "Description"});
        add(g, *product, {"BT-155", "SellerAssignedID"});
        add(g, *product, {"BT-156", "BuyerAssignedID"});
        add(g, *product, {"BT-157", "GlobalID", schemeId});
        // Each classification with a ClassCode gives one BT-158. Its listID and listVersionID are
        // read as the scheme identifier and scheme version.
        for (auto walk = product->childWalk("DesignatedProductClassification");
             auto c = walk.next();) {
            if (const std::optional<XmlNode> code = child(*c, "ClassCode")) {
                add(g, "BT-158", *code, listId | listVersionId);
            }
        }
        add(g, *product, {"BT-159", "OriginTradeCountry/ID"});
        // Each characteristic becomes its own attribute group under the item, in document order.
        for (auto walk = product->childWalk("ApplicableProductCharacteristic");
             auto p = walk.next();) {
            Group attribute = open(ids.attribute, *p);
            add(attribute, *p, {"BT-160", "Description"});
            add(attribute, *p, {"BT-161", "Value"});
            attach(g, std::move(attribute));
        }
        attach(group, std::move(g));
    }
    return group;
}

bool declaresXRechnungExtension(const XmlNode &root)
{
    const std::optional<XmlNode> guideline =
        at(root, "ExchangedDocumentContext/GuidelineSpecifiedDocumentContextParameter/ID");
    // A substring search: a guideline ID that contains the extension URN anywhere counts, such as
    // one that carries more text after it.
    return guideline && trimmedText(*guideline).find("urn:xeinkauf.de:kosit:extension:xrechnung") !=
                            std::string::npos;
}

// The empty string when the line names no parent. lines treats that as a top line and never looks
// it up.
std::string parentLineId(const XmlNode &element)
{
    const std::optional<XmlNode> parent =
        at(element, "AssociatedDocumentLineDocument/ParentLineID");
    return parent ? trimmedText(*parent) : std::string();
}

// The empty string when the line has no LineID, so all such lines share one key in the index.
std::string lineId(const XmlNode &element)
{
    const std::optional<XmlNode> id = at(element, "AssociatedDocumentLineDocument/LineID");
    return id ? trimmedText(*id) : std::string();
}

// The deepest nesting of sub-invoice lines read from parent line IDs; the tree of terms and
// the model are walked by recursion, which a chain of a hundred thousand lines must not
// exhaust. (A UBL sub-invoice line nests in XML, which stops at XmlDocument::maxDepth.)
constexpr std::size_t maxSubLineDepth = 64;

// The lines. In an invoice with the XRechnung extension, a line that names an earlier line
// as its parent is a sub-invoice line of it; a parent that is not there leaves it a line of
// its own.
void lines(Group &invoice, const XmlNode &transaction, bool subLines)
{
    const std::vector<XmlNode> elements = transaction.children("IncludedSupplyChainTradeLineItem");
    invoice.groups.reserve(invoice.groups.size() + elements.size());
    // Without the extension, ParentLineID is ignored and every line is attached flat in document
    // order.
    if (!subLines) {
        for (const XmlNode &element : elements) {
            attach(invoice, line(element, invoiceLineGroupIds));
        }
        return;
    }
    // Each line's children by index, then the tree built from the top lines down: every
    // line is visited once.
    std::unordered_map<std::string, std::size_t> byId;
    std::vector<std::string> parents(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // try_emplace keeps the first line of a LineID written twice, so a parent reference
        // resolves to the earliest such line.
        byId.try_emplace(lineId(elements[i]), i);
        parents[i] = parentLineId(elements[i]);
    }
    // A parent must come before its sub-lines (so no line is its own ancestor), and the
    // nesting stops at maxSubLineDepth: a deeper line is a line of its own.
    std::vector<std::vector<std::size_t>> children(elements.size());
    std::vector<std::size_t> depth(elements.size(), 0);
    std::vector<std::size_t> tops;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto parent = parents[i].empty() ? byId.end() : byId.find(parents[i]);
        if (parent != byId.end() && parent->second < i && depth[parent->second] < maxSubLineDepth) {
            children[parent->second].push_back(i);
            depth[i] = depth[parent->second] + 1;
        } else {
            tops.push_back(i);
        }
    }
    // Depth first without recursion on the file's nesting: a stack of groups in the making.
    struct Pending
    {
        std::size_t index;
        Group group;
        std::size_t nextChild = 0;
    };
    // Top lines are built in document order, and each parent's sub-lines in the order they were
    // collected, which is also document order.
    for (const std::size_t top : tops) {
        std::vector<Pending> stack;
        stack.push_back({top, line(elements[top], invoiceLineGroupIds)});
        while (!stack.empty()) {
            // A reference into the stack: it is not used after a push_back, which may move the
            // elements, so the loop continues at once instead.
            Pending &current = stack.back();
            if (current.nextChild < children[current.index].size()) {
                const std::size_t next = children[current.index][current.nextChild++];
                stack.push_back({next, line(elements[next], subInvoiceLineGroupIds)});
                continue;
            }
            // A line is finished once all its sub-lines are attached. Its group is moved out
            // before pop_back destroys the entry, then attached to the line below it, or to the
            // invoice at the top.
            Group done = std::move(current.group);
            stack.pop_back();
            attach(stack.empty() ? invoice : stack.back().group, std::move(done));
        }
    }
}

} // namespace

// The order of the calls below fixes the order of terms and groups in the invoice group. Each part
// whose element is missing is skipped, so an empty root still yields a tree of syntax cii.
TermTree readCii(const XmlNode &root)
{
    TermTree tree;
    tree.syntax = TermSyntax::cii;
    Group &invoice = tree.invoice;
    invoice.line = root.line();

    const std::optional<XmlNode> document = child(root, "ExchangedDocument");
    const std::optional<XmlNode> transaction = child(root, "SupplyChainTradeTransaction");
    const std::optional<XmlNode> agreement =
        transaction ? child(*transaction, "ApplicableHeaderTradeAgreement") : std::nullopt;
    const std::optional<XmlNode> deliveryElement =
        transaction ? child(*transaction, "ApplicableHeaderTradeDelivery") : std::nullopt;
    const std::optional<XmlNode> settlement =
        transaction ? child(*transaction, "ApplicableHeaderTradeSettlement") : std::nullopt;

    if (document) {
        add(invoice, *document, {"BT-1", "ID"});
        add(invoice, *document, {"BT-2", "IssueDateTime/DateTimeString", date102});
        add(invoice, *document, {"BT-3", "TypeCode"});
    }
    if (settlement) {
        add(invoice, *settlement, {"BT-5", "InvoiceCurrencyCode"});
        add(invoice, *settlement, {"BT-6", "TaxCurrencyCode"});
        // The tax point date and its code: the first VAT breakdown that gives them.
        for (auto walk = settlement->childWalk("ApplicableTradeTax"); auto tax = walk.next();) {
            if (add(invoice, *tax, {"BT-7", "TaxPointDate/DateString", date102})) {
                break;
            }
        }
        // The code of the tax point date and the due date as every VAT breakdown and every
        // payment terms write them.
        addEach(invoice, *settlement, {"BT-8", "ApplicableTradeTax/DueDateTypeCode"});
        addEach(invoice, *settlement,
                {"BT-9", "SpecifiedTradePaymentTerms/DueDateDateTime/DateTimeString", date102});
    }
    if (agreement) {
        add(invoice, *agreement, {"BT-10", "BuyerReference"});
        add(invoice, *agreement, {"BT-11", "SpecifiedProcuringProject/ID"});
        add(invoice, *agreement, {"BT-12", "ContractReferencedDocument/IssuerAssignedID"});
        add(invoice, *agreement, {"BT-13", "BuyerOrderReferencedDocument/IssuerAssignedID"});
        add(invoice, *agreement, {"BT-14", "SellerOrderReferencedDocument/IssuerAssignedID"});
    }
    if (deliveryElement) {
        add(invoice, *deliveryElement,
            {"BT-15", "ReceivingAdviceReferencedDocument/IssuerAssignedID"});
        add(invoice, *deliveryElement,
            {"BT-16", "DespatchAdviceReferencedDocument/IssuerAssignedID"});
    }
    if (settlement) {
        // Every accounting reference and every payment terms description is kept, each as a BT-19
        // or BT-20.
        addEach(invoice, *settlement, {"BT-19", "ReceivableSpecifiedTradeAccountingAccount/ID"});
        addEach(invoice, *settlement, {"BT-20", "SpecifiedTradePaymentTerms/Description"});
    }
    if (document) {
        // Each note becomes a BG-1 in document order; a note with neither subject code nor content
        // is dropped.
        for (auto walk = document->childWalk("IncludedNote"); auto note = walk.next();) {
            Group group = open("BG-1", *note);
            add(group, *note, {"BT-21", "SubjectCode"});
            add(group, *note, {"BT-22", "Content"});
            attach(invoice, std::move(group));
        }
    }
    if (const std::optional<XmlNode> context = child(root, "ExchangedDocumentContext")) {
        Group group = open("BG-2", *context);
        add(group, *context, {"BT-23", "BusinessProcessSpecifiedDocumentContextParameter/ID"});
        add(group, *context, {"BT-24", "GuidelineSpecifiedDocumentContextParameter/ID"});
        attach(invoice, std::move(group));
    }
    if (settlement) {
        // Each preceding invoice reference gives its own BG-3.
        for (auto walk = settlement->childWalk("InvoiceReferencedDocument");
             auto reference = walk.next();) {
            Group group = open("BG-3", *reference);
            add(group, *reference, {"BT-25", "IssuerAssignedID"});
            add(group, *reference, {"BT-26", "FormattedIssueDateTime/DateTimeString", date102});
            attach(invoice, std::move(group));
        }
    }
    if (agreement) {
        // The parties are attached in this order, so BG-4 always stands before BG-7, BG-10 and
        // BG-11 when they are present.
        seller(invoice, *agreement);
        buyer(invoice, *agreement);
    }
    if (settlement) {
        payee(invoice, *settlement);
    }
    if (agreement) {
        taxRepresentative(invoice, *agreement);
    }
    if (deliveryElement) {
        delivery(invoice, *deliveryElement);
    }
    if (settlement) {
        period(invoice, "BG-14", "BT-73", "BT-74", *settlement);
        payment(invoice, *settlement);
        documentAllowancesAndCharges(invoice, *settlement);
        totals(invoice, *settlement);
        vatBreakdown(invoice, *settlement);
    }
    if (agreement) {
        additionalDocuments(invoice, *agreement);
    }
    if (transaction) {
        // The extension is looked up on the root, so the sub-line reading depends on
        // ExchangedDocumentContext even when BG-2 is empty.
        lines(invoice, *transaction, declaresXRechnungExtension(root));
    }
    return tree;
}

} // namespace vellora::parser::termbinding
