// SPDX-License-Identifier: MIT
// UBL Invoice and CreditNote → the term tree, as the EN 16931 binding to UBL 2.1 places each
// term (with the German extension's sub-invoice lines and third-party payments).
#include "bindings.h"

#include "binding.h"
#include "terms/catalogue.h"

#include "model/text.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace vellora::parser::termbinding {

using namespace vellora::terms;

using namespace detail;

namespace {

// The address terms of one party, in the order: line 1, line 2, line 3, city, post code,
// country subdivision, country code.
using AddressIds = std::array<std::string_view, 7>;

// Opens the address group at the element and reads its seven terms, pairing each caller-supplied
// id with a UBL path by position. A party without the element gets nothing: no group is opened or
// attached.
void address(Group &parent, std::string_view groupId, const AddressIds &ids,
             const std::optional<XmlNode> &element)
{
    if (!element) {
        return;
    }
    Group group = open(groupId, *element);
    // The table is built per call because the ids differ by party. Swapping two entries of ids
    // would bind, for example, CityName to the post code term.
    const std::array<Binding, 7> table = {{
        {ids[0], "StreetName"},
        {ids[1], "AdditionalStreetName"},
        {ids[2], "AddressLine/Line"},
        {ids[3], "CityName"},
        {ids[4], "PostalZone"},
        {ids[5], "CountrySubentity"},
        {ids[6], "Country/IdentificationCode"},
    }};
    addAll(group, *element, table);
    attach(parent, std::move(group));
}

// Works like address, with the ids in the order name, telephone, e-mail. An absent Contact element
// opens no group.
void contact(Group &parent, std::string_view groupId, const std::array<std::string_view, 3> &ids,
             const std::optional<XmlNode> &element)
{
    if (!element) {
        return;
    }
    Group group = open(groupId, *element);
    const std::array<Binding, 3> table = {{
        {ids[0], "Name"},
        {ids[1], "Telephone"},
        {ids[2], "ElectronicMail"},
    }};
    addAll(group, *element, table);
    attach(parent, std::move(group));
}

bool isSepa(const XmlNode &id)
{
    // The attribute is compared exactly, so "sepa" or "SEPA " does not match. An ID without a
    // schemeID is never SEPA.
    const std::optional<std::string> scheme = id.attribute("schemeID");
    return scheme && *scheme == "SEPA";
}

// Every PartyIdentification/ID of the party; those of scheme SEPA are the bank-assigned
// creditor identifier (BT-90), not a party identifier, and are left out when `skipSepa`.
void partyIdentifiers(Group &group, std::string_view id, const XmlNode &party, bool skipSepa)
{
    // An identification without an ID child is skipped. add is called once for each kept ID with
    // the same term id, so one party can yield several identifier terms.
    for (auto walk = party.childWalk("PartyIdentification"); auto identification = walk.next();) {
        const std::optional<XmlNode> element = child(*identification, "ID");
        if (!element || (skipSepa && isSepa(*element))) {
            continue;
        }
        add(group, id, *element, schemeId);
    }
}

// The tax scheme's ID of a PartyTaxScheme, trimmed.
std::string taxSchemeId(const XmlNode &partyTaxScheme)
{
    const std::optional<XmlNode> id = at(partyTaxScheme, "TaxScheme/ID");
    // A missing TaxScheme/ID gives the empty string, which taxRegistration treats as naming no
    // scheme.
    return id ? trimmedText(*id) : std::string();
}

// The company ID of the first PartyTaxScheme whose scheme is VAT (`vat`), or is another
// one; a registration that names no scheme is neither.
std::optional<XmlNode> taxRegistration(const XmlNode &party, bool vat)
{
    // Walks the schemes in document order. A matching scheme without a CompanyID is passed over
    // and the walk goes on. Example: schemes with IDs "", "VAT" (no CompanyID) and "FC" (with
    // CompanyID) give nothing for vat = true, and the FC CompanyID for vat = false, since the
    // empty one matches neither.
    for (auto walk = party.childWalk("PartyTaxScheme"); auto scheme = walk.next();) {
        const std::string id = taxSchemeId(*scheme);
        if (!id.empty() && (id == "VAT") == vat) {
            if (std::optional<XmlNode> id = child(*scheme, "CompanyID")) {
                return id;
            }
        }
    }
    return std::nullopt;
}

void seller(Group &invoice, const XmlNode &root)
{
    const std::optional<XmlNode> party = at(root, "AccountingSupplierParty/Party");
    if (!party) {
        return;
    }
    Group group = open("BG-4", *party);
    add(group, *party, {"BT-27", "PartyLegalEntity/RegistrationName"});
    // Each trading name is read here with addEach, where the buyer's BT-45 is read with add.
    addEach(group, *party, {"BT-28", "PartyName/Name"});
    // SEPA identifiers are skipped because creditorIdentifier reads them as BT-90 in payment.
    // Otherwise they would also appear as seller identifiers.
    partyIdentifiers(group, "BT-29", *party, true);
    add(group, *party, {"BT-30", "PartyLegalEntity/CompanyID", schemeId});
    // A party may give both kinds. The first VAT registration goes to BT-31, and the first
    // registration of any other named scheme goes to BT-32.
    if (const std::optional<XmlNode> vat = taxRegistration(*party, true)) {
        add(group, "BT-31", *vat, schemeId);
    }
    if (const std::optional<XmlNode> tax = taxRegistration(*party, false)) {
        add(group, "BT-32", *tax, schemeId);
    }
    add(group, *party, {"BT-33", "PartyLegalEntity/CompanyLegalForm"});
    add(group, *party, {"BT-34", "EndpointID", schemeId});
    // The ids follow the AddressIds order: the third line (BT-162) sits between BT-36 and BT-37
    // because AddressLine/Line is the third binding.
    address(group, "BG-5", {"BT-35", "BT-36", "BT-162", "BT-37", "BT-38", "BT-39", "BT-40"},
            child(*party, "PostalAddress"));
    contact(group, "BG-6", {"BT-41", "BT-42", "BT-43"}, child(*party, "Contact"));
    attach(invoice, std::move(group));
}

void buyer(Group &invoice, const XmlNode &root)
{
    const std::optional<XmlNode> party = at(root, "AccountingCustomerParty/Party");
    if (!party) {
        return;
    }
    Group group = open("BG-7", *party);
    add(group, *party, {"BT-44", "PartyLegalEntity/RegistrationName"});
    add(group, *party, {"BT-45", "PartyName/Name"});
    // The buyer's SEPA-scheme identifiers stay party identifiers: creditorIdentifier only searches
    // the seller and the payee, so nothing else reads them.
    partyIdentifiers(group, "BT-46", *party, false);
    add(group, *party, {"BT-47", "PartyLegalEntity/CompanyID", schemeId});
    if (const std::optional<XmlNode> vat = taxRegistration(*party, true)) {
        add(group, "BT-48", *vat, schemeId);
    }
    add(group, *party, {"BT-49", "EndpointID", schemeId});
    address(group, "BG-8", {"BT-50", "BT-51", "BT-163", "BT-52", "BT-53", "BT-54", "BT-55"},
            child(*party, "PostalAddress"));
    contact(group, "BG-9", {"BT-56", "BT-57", "BT-58"}, child(*party, "Contact"));
    attach(invoice, std::move(group));
}

void payee(Group &invoice, const XmlNode &root)
{
    // PayeeParty is a direct child of the document, unlike the seller and buyer, which sit under
    // their Accounting…Party wrappers.
    const std::optional<XmlNode> party = child(root, "PayeeParty");
    if (!party) {
        return;
    }
    Group group = open("BG-10", *party);
    add(group, *party, {"BT-59", "PartyName/Name"});
    // SEPA identifiers are skipped here for the same reason as for the seller, since
    // creditorIdentifier also searches the payee.
    partyIdentifiers(group, "BT-60", *party, true);
    add(group, *party, {"BT-61", "PartyLegalEntity/CompanyID", schemeId});
    attach(invoice, std::move(group));
}

void taxRepresentative(Group &invoice, const XmlNode &root)
{
    const std::optional<XmlNode> party = child(root, "TaxRepresentativeParty");
    if (!party) {
        return;
    }
    Group group = open("BG-11", *party);
    add(group, *party, {"BT-62", "PartyName/Name"});
    // Only a VAT registration is read for the tax representative. A registration of another scheme
    // is ignored.
    if (const std::optional<XmlNode> vat = taxRegistration(*party, true)) {
        add(group, "BT-63", *vat, schemeId);
    }
    address(group, "BG-12", {"BT-64", "BT-65", "BT-164", "BT-66", "BT-67", "BT-68", "BT-69"},
            child(*party, "PostalAddress"));
    attach(invoice, std::move(group));
}

void delivery(Group &invoice, const XmlNode &root)
{
    // A Delivery element opens BG-13 even if none of its terms are present.
    const std::optional<XmlNode> element = child(root, "Delivery");
    if (!element) {
        return;
    }
    Group group = open("BG-13", *element);
    add(group, *element, {"BT-70", "DeliveryParty/PartyName/Name"});
    add(group, *element, {"BT-71", "DeliveryLocation/ID", schemeId});
    add(group, *element, {"BT-72", "ActualDeliveryDate", isoDate});
    // The delivery address sits under DeliveryLocation, so at() resolves the two-step path and
    // yields nothing when either step is absent.
    address(group, "BG-15", {"BT-75", "BT-76", "BT-165", "BT-77", "BT-78", "BT-79", "BT-80"},
            at(*element, "DeliveryLocation/Address"));
    attach(invoice, std::move(group));
}

// Shared by the document period (BG-14, context is the root) and the line period (ids.period,
// context is the line element). Without an InvoicePeriod child no group is made.
void period(Group &parent, std::string_view groupId, std::string_view start, std::string_view end,
            const XmlNode &context)
{
    const std::optional<XmlNode> element = child(context, "InvoicePeriod");
    if (!element) {
        return;
    }
    Group group = open(groupId, *element);
    add(group, *element, {start, "StartDate", isoDate});
    add(group, *element, {end, "EndDate", isoDate});
    attach(parent, std::move(group));
}

// The creditor identifier of a direct debit: a party identifier of scheme SEPA, the
// seller's or the payee's.
std::optional<XmlNode> creditorIdentifier(const XmlNode &root)
{
    // The seller is searched before the payee, so a seller's SEPA identifier wins when both give
    // one. Within a party, the first in document order wins.
    for (const std::string_view path : {"AccountingSupplierParty/Party", "PayeeParty"}) {
        if (const std::optional<XmlNode> party = at(root, path)) {
            for (auto walk = party->childWalk("PartyIdentification");
                 auto identification = walk.next();) {
                const std::optional<XmlNode> id = child(*identification, "ID");
                if (id && isSepa(*id)) {
                    return id;
                }
            }
        }
    }
    return std::nullopt;
}

// The payment instructions: a group for each means of payment, the PaymentMeans of one
// code together. The code is the first such PaymentMeans'; its text, the remittance
// information, the card and the mandate are the first the group's PaymentMeans give; each
// payee account is a credit transfer. The creditor identifier of a direct debit goes
// to the group with the mandate, or else the first.
void payment(Group &invoice, const XmlNode &root)
{
    // Maps the trimmed code text to its index in byCode. byCode keeps the codes in first-seen
    // order. Example: means with codes 58, 30, 58 give byCode[0] = {first, third} and byCode[1] =
    // {second}.
    std::unordered_map<std::string, std::size_t> groupOfCode;
    std::vector<std::vector<XmlNode>> byCode;
    for (auto walk = root.childWalk("PaymentMeans"); auto m = walk.next();) {
        const std::optional<XmlNode> codeElement = child(*m, "PaymentMeansCode");
        // Means without a PaymentMeansCode are keyed by the empty string, so all of them share one
        // group. The candidate index is byCode.size(), the slot the emplace_back below creates.
        const auto [found, added] = groupOfCode.try_emplace(
            codeElement ? trimmedText(*codeElement) : std::string(), byCode.size());
        if (added) {
            byCode.emplace_back();
        }
        // After the emplace_back, found->second always names an existing entry.
        byCode[found->second].push_back(*m);
    }
    // Looked up once for the whole document; it ends up in at most one BG-16.
    const std::optional<XmlNode> creditor = creditorIdentifier(root);
    // If no group holds a mandate, the index stays 0 and the creditor identifier goes to the first
    // group.
    std::size_t debitGroup = 0;
    for (std::size_t i = 0; i < byCode.size(); ++i) {
        if (std::any_of(byCode[i].begin(), byCode[i].end(),
                        [](const XmlNode &m) { return child(m, "PaymentMandate").has_value(); })) {
            debitGroup = i;
            break;
        }
    }
    for (std::size_t i = 0; i < byCode.size(); ++i) {
        const std::vector<XmlNode> &members = byCode[i];
        // Never empty: each byCode entry received its first member in the same iteration that
        // created it.
        const XmlNode &first = members.front();
        // The group is positioned at the first member, and BT-81 is read from it alone.
        Group group = open("BG-16", first);
        add(group, first, {"BT-81", "PaymentMeansCode"});
        // The text: the first the means of the code give.
        for (const XmlNode &m : members) {
            // add returns whether it read a value, so the loop stops at the first member whose
            // code carries a name attribute.
            if (add(group, m, {"BT-82", "PaymentMeansCode/@name"})) {
                break;
            }
        }
        // The remittance information: each PaymentID the means of the code give, a text
        // the means repeat listed once.
        std::vector<std::string> remittances;
        for (const XmlNode &m : members) {
            for (auto walk = m.childWalk("PaymentID"); auto id = walk.next();) {
                // The raw text is compared, untrimmed, so IDs differing only in whitespace are
                // both kept. Example: "R1", "R1", "R2" across two means give two BT-83 terms.
                std::string text = id->textContent();
                if (std::find(remittances.begin(), remittances.end(), text) == remittances.end()) {
                    add(group, "BT-83", *id);
                    remittances.push_back(std::move(text));
                }
            }
        }
        std::optional<XmlNode> card;
        std::optional<XmlNode> mandate;
        for (const XmlNode &m : members) {
            // Accounts are read from every member, each as its own BG-17, in document order.
            for (auto walk = m.childWalk("PayeeFinancialAccount"); auto account = walk.next();) {
                Group transfer = open("BG-17", *account);
                add(transfer, *account, {"BT-84", "ID", schemeId});
                add(transfer, *account, {"BT-85", "Name"});
                add(transfer, *account, {"BT-86", "FinancialInstitutionBranch/ID"});
                attach(group, std::move(transfer));
            }
            // The first member that has a card wins; cards of later members are ignored. The same
            // holds for mandates.
            if (!card) {
                card = child(m, "CardAccount");
            }
            if (!mandate) {
                mandate = child(m, "PaymentMandate");
            }
        }
        if (card) {
            Group g = open("BG-18", *card);
            add(g, *card, {"BT-87", "PrimaryAccountNumberID"});
            add(g, *card, {"BT-88", "HolderName"});
            attach(group, std::move(g));
        }
        // With no PaymentMeans at all, this loop never runs and a creditor identifier is not read.
        const bool withCreditor = creditor && i == debitGroup;
        if (mandate || withCreditor) {
            // The group is positioned at the mandate when there is one, else at the creditor ID.
            // So a BG-19 can hold only BT-90.
            Group g = open("BG-19", mandate ? *mandate : *creditor);
            // The terms are added in the order BT-89, BT-90, BT-91, whichever of them are present.
            if (mandate) {
                add(g, *mandate, {"BT-89", "ID"});
            }
            if (withCreditor) {
                add(g, "BT-90", *creditor, schemeId);
            }
            if (mandate) {
                add(g, *mandate, {"BT-91", "PayerFinancialAccount/ID"});
            }
            attach(group, std::move(g));
        }
        attach(invoice, std::move(group));
    }
}

// The VAT breakdown's category code is one of the VAT scheme: a subtotal of another tax
// (GST, a local one) gives no category code, though its amounts and rate are read.
bool addVatCategory(Group &group, std::string_view id, const XmlNode &category)
{
    const std::optional<XmlNode> scheme = at(category, "TaxScheme/ID");
    // The scheme ID is trimmed before comparison. A missing TaxScheme/ID also counts as not VAT.
    if (!scheme || trimmedText(*scheme) != "VAT") {
        return false;
    }
    // Returns false also when the category gives no ID. The caller in totals ignores the result.
    return add(group, category, {id, "ID"});
}

bool isCharge(const XmlNode &allowanceCharge)
{
    const std::optional<XmlNode> indicator = child(allowanceCharge, "ChargeIndicator");
    // Only the trimmed text "true" is a charge. "false", a missing indicator or any other text
    // makes an allowance.
    return indicator && trimmedText(*indicator) == "true";
}

void documentAllowancesAndCharges(Group &invoice, const XmlNode &root)
{
    for (auto walk = root.childWalk("AllowanceCharge"); auto element = walk.next();) {
        const bool charge = isCharge(*element);
        // Both tables list the same paths in the same order, so choosing by charge changes only
        // the term ids.
        static constexpr std::array<Binding, 7> allowance = {{
            {"BT-92", "Amount"},
            {"BT-93", "BaseAmount"},
            {"BT-94", "MultiplierFactorNumeric"},
            {"BT-95", "TaxCategory/ID"},
            {"BT-96", "TaxCategory/Percent"},
            {"BT-97", "AllowanceChargeReason"},
            {"BT-98", "AllowanceChargeReasonCode"},
        }};
        static constexpr std::array<Binding, 7> chargeTable = {{
            {"BT-99", "Amount"},
            {"BT-100", "BaseAmount"},
            {"BT-101", "MultiplierFactorNumeric"},
            {"BT-102", "TaxCategory/ID"},
            {"BT-103", "TaxCategory/Percent"},
            {"BT-104", "AllowanceChargeReason"},
            {"BT-105", "AllowanceChargeReasonCode"},
        }};
        // Each AllowanceCharge becomes its own group, in document order.
        Group group = open(charge ? "BG-21" : "BG-20", *element);
        addAll(group, *element, charge ? chargeTable : allowance);
        attach(invoice, std::move(group));
    }
}

// The VAT total (BT-110) is the amount of a TaxTotal in the invoice currency, the total in
// the VAT accounting currency (BT-111) one in that currency (both may be the same TaxTotal);
// a file that writes several TaxTotal in one currency gives each. Every TaxSubtotal, in
// whichever TaxTotal, is a VAT breakdown.
void totals(Group &invoice, const XmlNode &root)
{
    const std::optional<XmlNode> currencyElement = child(root, "DocumentCurrencyCode");
    const std::optional<XmlNode> taxCurrencyElement = child(root, "TaxCurrencyCode");
    // Absent codes give empty strings. The checks below skip an empty currency, so nothing matches
    // it.
    const std::string currency = currencyElement ? trimmedText(*currencyElement) : "";
    const std::string taxCurrency = taxCurrencyElement ? trimmedText(*taxCurrencyElement) : "";

    const std::optional<XmlNode> monetary = child(root, "LegalMonetaryTotal");
    std::vector<XmlNode> vatTotals;
    std::vector<XmlNode> accountingVatTotals;
    for (auto walk = root.childWalk("TaxTotal"); auto total = walk.next();) {
        const std::optional<XmlNode> amount = child(*total, "TaxAmount");
        if (!amount) {
            continue;
        }
        // A TaxAmount without currencyID compares as empty and so matches no declared currency.
        const std::string amountCurrency = amount->attribute("currencyID").value_or("");
        // The two checks are independent. Example: DocumentCurrencyCode USD and TaxCurrencyCode
        // EUR with TaxTotals of 100 USD and 92 EUR give BT-110 = 100 and BT-111 = 92. With EUR for
        // both, a single 19 EUR total gives both BT-110 and BT-111.
        if (!currency.empty() && amountCurrency == currency) {
            vatTotals.push_back(*amount);
        }
        if (!taxCurrency.empty() && amountCurrency == taxCurrency) {
            accountingVatTotals.push_back(*amount);
        }
    }
    // The group is made only when it has something to hold.
    if (monetary || !vatTotals.empty() || !accountingVatTotals.empty()) {
        // The group is positioned at LegalMonetaryTotal, else at the first VAT total, else at the
        // first accounting total.
        Group group = open("BG-22", monetary             ? *monetary
                                    : !vatTotals.empty() ? vatTotals.front()
                                                         : accountingVatTotals.front());
        // The monetary amounts are split around the VAT totals so the group's terms follow BT-106
        // to BT-115 in order.
        if (monetary) {
            add(group, *monetary, {"BT-106", "LineExtensionAmount"});
            add(group, *monetary, {"BT-107", "AllowanceTotalAmount"});
            add(group, *monetary, {"BT-108", "ChargeTotalAmount"});
            add(group, *monetary, {"BT-109", "TaxExclusiveAmount"});
        }
        for (const XmlNode &amount : vatTotals) {
            add(group, "BT-110", amount);
        }
        for (const XmlNode &amount : accountingVatTotals) {
            add(group, "BT-111", amount);
        }
        if (monetary) {
            add(group, *monetary, {"BT-112", "TaxInclusiveAmount"});
            add(group, *monetary, {"BT-113", "PrepaidAmount"});
            add(group, *monetary, {"BT-114", "PayableRoundingAmount"});
            add(group, *monetary, {"BT-115", "PayableAmount"});
        }
        attach(invoice, std::move(group));
    }

    // A second walk over every TaxTotal, including those without a TaxAmount or in another
    // currency. Breakdowns are never filtered by currency.
    for (auto walk = root.childWalk("TaxTotal"); auto total = walk.next();) {
        for (auto subtotals = total->childWalk("TaxSubtotal"); auto subtotal = subtotals.next();) {
            static constexpr std::array<Binding, 5> table = {{
                {"BT-116", "TaxableAmount"},
                {"BT-117", "TaxAmount"},
                {"BT-119", "TaxCategory/Percent"},
                {"BT-120", "TaxCategory/TaxExemptionReason"},
                {"BT-121", "TaxCategory/TaxExemptionReasonCode"},
            }};
            Group group = open("BG-23", *subtotal);
            addAll(group, *subtotal, table);
            // BT-118 is added after the table's terms, so in the group it follows BT-121. A
            // subtotal without TaxCategory gets no category code.
            if (const std::optional<XmlNode> category = child(*subtotal, "TaxCategory")) {
                addVatCategory(group, "BT-118", *category);
            }
            attach(invoice, std::move(group));
        }
    }
}

std::string documentTypeCode(const XmlNode &reference)
{
    const std::optional<XmlNode> code = child(reference, "DocumentTypeCode");
    return code ? trimmedText(*code) : std::string();
}

// AdditionalDocumentReference: each is a supporting document (BG-24); the first of type 130
// also gives the invoiced object identifier (BT-18), the first of type 50 in a credit note
// the project reference (BT-11).
void additionalDocuments(Group &invoice, const XmlNode &root, bool creditNote)
{
    // Each flag is set from add's result. If the first type-130 reference has no ID, the flag
    // stays false and a later one is tried.
    bool objectRead = false;
    bool projectRead = false;
    for (auto walk = root.childWalk("AdditionalDocumentReference"); auto reference = walk.next();) {
        const std::string type = documentTypeCode(*reference);
        if (type == "130") {
            if (!objectRead) {
                objectRead = add(invoice, *reference, {"BT-18", "ID", schemeId});
            }
        }
        // Only credit notes read BT-11 here. readUbl also reads BT-11 from ProjectReference/ID for
        // both kinds.
        if (type == "50" && creditNote) {
            if (!projectRead) {
                projectRead = add(invoice, *reference, {"BT-11", "ID"});
            }
        }
        static constexpr std::array<Binding, 4> table = {{
            {"BT-122", "ID"},
            {"BT-123", "DocumentDescription"},
            {"BT-124", "Attachment/ExternalReference/URI"},
            {"BT-125", "Attachment/EmbeddedDocumentBinaryObject", binaryObject},
        }};
        // Every reference becomes a BG-24 whatever its type, so a type-130 one gives both BT-18
        // and a supporting document.
        Group group = open("BG-24", *reference);
        addAll(group, *reference, table);
        attach(invoice, std::move(group));
    }
}

void lineAllowancesAndCharges(Group &line, const XmlNode &element, std::string_view allowanceId,
                              std::string_view chargeId)
{
    // The group ids come from the caller, so sub-invoice lines get their own group ids while
    // sharing these term ids. Line allowances and charges read no tax category.
    for (auto walk = element.childWalk("AllowanceCharge"); auto ac = walk.next();) {
        const bool charge = isCharge(*ac);
        static constexpr std::array<Binding, 5> allowance = {{
            {"BT-136", "Amount"},
            {"BT-137", "BaseAmount"},
            {"BT-138", "MultiplierFactorNumeric"},
            {"BT-139", "AllowanceChargeReason"},
            {"BT-140", "AllowanceChargeReasonCode"},
        }};
        static constexpr std::array<Binding, 5> chargeTable = {{
            {"BT-141", "Amount"},
            {"BT-142", "BaseAmount"},
            {"BT-143", "MultiplierFactorNumeric"},
            {"BT-144", "AllowanceChargeReason"},
            {"BT-145", "AllowanceChargeReasonCode"},
        }};
        Group group = open(charge ? chargeId : allowanceId, *ac);
        addAll(group, *ac, charge ? chargeTable : allowance);
        attach(line, std::move(group));
    }
}

// Recursive: each SubInvoiceLine is read by this same function into the enclosing line's group, to
// any depth the XML nests.
void line(Group &parent, const XmlNode &element, const LineGroupIds &ids, bool creditNote,
          bool extension)
{
    Group group = open(ids.line, element);
    // Room for the period, the price, the VAT and the item, which most lines have.
    group.groups.reserve(4);
    add(group, element, {"BT-126", "ID"});
    addEach(group, element, {"BT-127", "Note"});
    // Only a type-130 reference that yields an ID stops the walk. One without an ID leaves the
    // search going.
    for (auto walk = element.childWalk("DocumentReference"); auto reference = walk.next();) {
        // The line's object identifier; any other document reference is not a term.
        const std::string type = documentTypeCode(*reference);
        if (type == "130") {
            if (add(group, *reference, {"BT-128", "ID", schemeId})) {
                break;
            }
        }
    }
    // The quantity element's name depends on the document kind.
    const std::string_view quantity = creditNote ? "CreditedQuantity" : "InvoicedQuantity";
    if (const std::optional<XmlNode> q = child(element, quantity)) {
        add(group, "BT-129", *q);
        // The unit code is an attribute, not an element, so its term is built directly. The
        // attribute value is stored untrimmed and takes the quantity element's line.
        if (std::optional<std::string> unit = q->attribute("unitCode")) {
            Term term;
            term.id = "BT-130";
            term.value = std::move(*unit);
            term.line = q->line();
            group.terms.push_back(std::move(term));
        }
    }
    add(group, element, {"BT-131", "LineExtensionAmount"});
    add(group, element, {"BT-132", "OrderLineReference/LineID"});
    add(group, element, {"BT-133", "AccountingCost"});

    period(group, ids.period, "BT-134", "BT-135", element);
    lineAllowancesAndCharges(group, element, ids.allowance, ids.charge);

    if (const std::optional<XmlNode> price = child(element, "Price")) {
        Group g = open(ids.price, *price);
        add(g, *price, {"BT-146", "PriceAmount"});
        // The price's allowance: the discount and the gross price it was taken from.
        addEach(g, *price, {"BT-147", "AllowanceCharge/Amount"});
        add(g, *price, {"BT-148", "AllowanceCharge/BaseAmount"});
        add(g, *price, {"BT-149", "BaseQuantity"});
        // The "@" step addresses an attribute of BaseQuantity, as "@name" does for BT-82.
        add(g, *price, {"BT-150", "BaseQuantity/@unitCode"});
        attach(group, std::move(g));
    }
    // Without an Item, neither VAT groups nor an item group are made.
    const std::optional<XmlNode> item = child(element, "Item");
    if (item) {
        // A line has one VAT category; one written more than once makes a group each.
        for (auto walk = item->childWalk("ClassifiedTaxCategory"); auto tax = walk.next();) {
            Group g = open(ids.vat, *tax);
            add(g, *tax, {"BT-151", "ID"});
            add(g, *tax, {"BT-152", "Percent"});
            attach(group, std::move(g));
        }
        // The item group is attached after the VAT groups. A line's groups come in the order
        // period, allowances and charges, price, VAT, item, sub-lines.
        Group g = open(ids.item, *item);
        add(g, *item, {"BT-153", "Name"});
        add(g, *item, {"BT-154", "Description"});
        add(g, *item, {"BT-155", "SellersItemIdentification/ID", schemeId});
        add(g, *item, {"BT-156", "BuyersItemIdentification/ID", schemeId});
        add(g, *item, {"BT-157", "StandardItemIdentification/ID", schemeId});
        // Each classification with a code gives its own BT-158, read with both the listId and the
        // listVersionId options.
        for (auto walk = item->childWalk("CommodityClassification"); auto c = walk.next();) {
            if (const std::optional<XmlNode> code = child(*c, "ItemClassificationCode")) {
                add(g, "BT-158", *code, listId | listVersionId);
            }
        }
        add(g, *item, {"BT-159", "OriginCountry/IdentificationCode"});
        for (auto walk = item->childWalk("AdditionalItemProperty"); auto p = walk.next();) {
            Group attribute = open(ids.attribute, *p);
            add(attribute, *p, {"BT-160", "Name"});
            add(attribute, *p, {"BT-161", "Value"});
            attach(g, std::move(attribute));
        }
        attach(group, std::move(g));
    }
    // Without the extension the loop breaks on its first pass, so no sub-invoice line is read.
    for (auto walk = element.childWalk("SubInvoiceLine"); auto sub = walk.next();) {
        if (!extension) {
            break;
        }
        // Sub-lines use subInvoiceLineGroupIds and inherit creditNote and extension, so a credit
        // note's sub-lines read CreditedQuantity too.
        line(group, *sub, subInvoiceLineGroupIds, creditNote, extension);
    }
    attach(parent, std::move(group));
}

bool declaresXRechnungExtension(const XmlNode &root)
{
    const std::optional<XmlNode> customization = child(root, "CustomizationID");
    // A substring search in the trimmed text, so a CustomizationID that contains the URN anywhere
    // counts. A missing CustomizationID gives false.
    return customization &&
           trimmedText(*customization).find("urn:xeinkauf.de:kosit:extension:xrechnung") !=
               std::string::npos;
}

} // namespace

TermTree readUbl(const XmlNode &root, bool creditNote)
{
    TermTree tree;
    tree.syntax = TermSyntax::ubl;
    Group &invoice = tree.invoice;
    // The top group is positioned at the root element's line.
    invoice.line = root.line();

    add(invoice, root, {"BT-1", "ID"});
    add(invoice, root, {"BT-2", "IssueDate", isoDate});
    // Only the type code element matching the document kind is read.
    add(invoice, root,
        creditNote ? Binding{"BT-3", "CreditNoteTypeCode"} : Binding{"BT-3", "InvoiceTypeCode"});
    add(invoice, root, {"BT-5", "DocumentCurrencyCode"});
    add(invoice, root, {"BT-6", "TaxCurrencyCode"});
    add(invoice, root, {"BT-7", "TaxPointDate", isoDate});
    add(invoice, root, {"BT-8", "InvoicePeriod/DescriptionCode"});
    if (creditNote) {
        // A credit note has no DueDate of its own: the first payment means' due date.
        for (auto walk = root.childWalk("PaymentMeans"); auto means = walk.next();) {
            if (add(invoice, *means, {"BT-9", "PaymentDueDate", isoDate})) {
                break;
            }
        }
    } else {
        // An invoice's DueDate sits directly on the root.
        add(invoice, root, {"BT-9", "DueDate", isoDate});
    }
    add(invoice, root, {"BT-10", "BuyerReference"});
    // In a credit note, additionalDocuments may add a second BT-11 from a type-50 reference.
    add(invoice, root, {"BT-11", "ProjectReference/ID"});
    add(invoice, root, {"BT-12", "ContractDocumentReference/ID"});
    add(invoice, root, {"BT-13", "OrderReference/ID"});
    add(invoice, root, {"BT-14", "OrderReference/SalesOrderID"});
    add(invoice, root, {"BT-15", "ReceiptDocumentReference/ID"});
    add(invoice, root, {"BT-16", "DespatchDocumentReference/ID"});
    add(invoice, root, {"BT-17", "OriginatorDocumentReference/ID"});
    // addEach reads every AccountingCost and every PaymentTerms/Note, where add reads one.
    addEach(invoice, root, {"BT-19", "AccountingCost"});
    addEach(invoice, root, {"BT-20", "PaymentTerms/Note"});

    // Each Note becomes its own BG-1, in document order.
    for (auto walk = root.childWalk("Note"); auto note = walk.next();) {
        // The note as written: UBL has no element for its subject code (XRechnung's "#CODE#"
        // in front of the text is read by the typed model).
        Group group = open("BG-1", *note);
        add(group, "BT-22", *note);
        attach(invoice, std::move(group));
    }
    {
        // BG-2 is opened on the root unconditionally, even when neither ProfileID nor
        // CustomizationID is present.
        Group group = open("BG-2", root);
        add(group, root, {"BT-23", "ProfileID"});
        add(group, root, {"BT-24", "CustomizationID"});
        attach(invoice, std::move(group));
    }
    for (auto walk = root.childWalk("BillingReference"); auto reference = walk.next();) {
        // A BillingReference without an InvoiceDocumentReference gives no group.
        if (const std::optional<XmlNode> document = child(*reference, "InvoiceDocumentReference")) {
            Group group = open("BG-3", *document);
            add(group, *document, {"BT-25", "ID"});
            add(group, *document, {"BT-26", "IssueDate", isoDate});
            attach(invoice, std::move(group));
        }
    }
    // The order of these calls sets the order of the invoice's groups.
    seller(invoice, root);
    buyer(invoice, root);
    payee(invoice, root);
    taxRepresentative(invoice, root);
    delivery(invoice, root);
    // The document period is read from the root's InvoicePeriod. Its description code was already
    // read as BT-8.
    period(invoice, "BG-14", "BT-73", "BT-74", root);
    payment(invoice, root);
    documentAllowancesAndCharges(invoice, root);
    totals(invoice, root);
    additionalDocuments(invoice, root, creditNote);
    // Third-party payments and sub-invoice lines belong to the XRechnung extension: only an
    // invoice that declares it has them (elsewhere a PrepaidPayment is a prepayment).
    const bool extension = declaresXRechnungExtension(root);
    // Outside the extension the loop breaks at once, so no BG-DEX-09 is made.
    for (auto walk = root.childWalk("PrepaidPayment"); auto paid = walk.next();) {
        if (!extension) {
            break;
        }
        Group group = open("BG-DEX-09", *paid);
        add(group, *paid, {"BT-DEX-001", "ID"});
        add(group, *paid, {"BT-DEX-002", "PaidAmount"});
        add(group, *paid, {"BT-DEX-003", "InstructionID"});
        attach(invoice, std::move(group));
    }
    // The lines come last: a group attached after them would look for its siblings among
    // all of them.
    const std::string_view lineName = creditNote ? "CreditNoteLine" : "InvoiceLine";
    // A counting pass, so the reserve below holds every line and the second walk appends without
    // reallocating.
    std::size_t lineCount = 0;
    for (auto walk = root.childWalk(lineName); walk.next();) {
        ++lineCount;
    }
    invoice.groups.reserve(invoice.groups.size() + lineCount);
    for (auto walk = root.childWalk(lineName); auto element = walk.next();) {
        line(invoice, *element, invoiceLineGroupIds, creditNote, extension);
    }
    // The tree holds whatever terms were found. Absent elements simply give no terms or groups.
    return tree;
}

} // namespace vellora::parser::termbinding
