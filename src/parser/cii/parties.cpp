// SPDX-License-Identifier: MIT
#include "parties.h"

#include "paths.h"

namespace vellora::parser::cii {

using namespace model;

namespace {

// Maps the first PostalTradeAddress to a UBL address, line one to the street and line two to the
// additional street; nullopt without one.
std::optional<UBLAddress> address(const XmlNode &party)
{
    const std::optional<XmlNode> a = first(party, {"PostalTradeAddress"});
    if (!a) {
        return std::nullopt;
    }
    UBLAddress out;
    out.streetName = text(*a, {"LineOne"});
    out.additionalStreetName = text(*a, {"LineTwo"});
    out.cityName = text(*a, {"CityName"});
    out.postalZone = text(*a, {"PostcodeCode"});
    out.countrySubentity = text(*a, {"CountrySubDivisionName"});
    // A country is set only when CountryID is present, and carries only that code.
    if (std::optional<std::string> country = text(*a, {"CountryID"})) {
        out.country = UBLCountry{std::move(country), std::nullopt};
    }
    return out;
}

std::optional<UBLPartyTaxScheme> partyTaxScheme(const XmlNode &party)
{
    // One registration per identifier; the VAT one (scheme VA) first, as UBL lists it.
    const std::vector<XmlNode> registrations = all(party, {"SpecifiedTaxRegistration"});
    if (registrations.empty()) {
        return std::nullopt;
    }
    // Falls back to the first registration when none has an ID with schemeID VA.
    const XmlNode *chosen = &registrations.front();
    for (const XmlNode &registration : registrations) {
        bool vat = false;
        for (const XmlNode &id : registration.children("ID")) {
            // A registration counts as the VAT one when any of its IDs has schemeID VA, not only
            // its first.
            vat = vat || id.attribute("schemeID") == "VA";
        }
        if (vat) {
            chosen = &registration;
            break;
        }
    }
    // Scheme and company ID both come from the chosen registration's first ID. VA becomes the
    // scheme name VAT; any other scheme ID passes through as written.
    std::optional<std::string> scheme = attribute(*chosen, {"ID"}, "schemeID");
    UBLPartyTaxScheme out;
    out.companyID = text(*chosen, {"ID"});
    out.taxScheme =
        UBLTaxScheme{scheme == "VA" ? std::optional<std::string>("VAT") : scheme, std::nullopt};
    return out;
}

std::optional<UBLLegalEntity> legalEntity(const XmlNode &party)
{
    // No wrapper: the party's name is its legal name, the legal organisation carries the
    // registration ID, the party's description the legal form.
    const std::optional<XmlNode> name = first(party, {"Name"});
    const std::optional<XmlNode> organisation = first(party, {"SpecifiedLegalOrganization"});
    const std::optional<XmlNode> description = first(party, {"Description"});
    // Nullopt only when all three sources are missing; any one of them yields an entity whose
    // other fields may stay nullopt.
    if (!name && !organisation && !description) {
        return std::nullopt;
    }
    UBLLegalEntity out;
    out.registrationName = text(name);
    out.companyID = text(party, {"SpecifiedLegalOrganization", "ID"});
    out.companyIDSchemeID = attribute(party, {"SpecifiedLegalOrganization", "ID"}, "schemeID");
    out.companyLegalForm = text(description);
    return out;
}

std::optional<UBLContact> contact(const XmlNode &party)
{
    const std::optional<XmlNode> c = first(party, {"DefinedTradeContact"});
    if (!c) {
        return std::nullopt;
    }
    UBLContact out;
    // PersonName wins whenever its element exists; DepartmentName is used only without one.
    out.name = textEither(*c, {"PersonName"}, {"DepartmentName"});
    out.telephone = text(*c, {"TelephoneUniversalCommunication", "CompleteNumber"});
    out.electronicMail = text(*c, {"EmailURIUniversalCommunication", "URIID"});
    return out;
}

} // namespace

// Reads the agreement's first child named `name`; the agreement is optional so readInfo can pass a
// missing header agreement straight through.
std::optional<UBLParty> party(const std::optional<XmlNode> &agreement, std::string_view name)
{
    const std::optional<XmlNode> p = agreement ? first(*agreement, {name}) : std::nullopt;
    if (!p) {
        return std::nullopt;
    }
    UBLParty out;
    // The endpoint, not the contact's e-mail address, which comes first in the file.
    out.endpointID = text(*p, {"URIUniversalCommunication", "URIID"});
    out.endpointSchemeID = attribute(*p, {"URIUniversalCommunication", "URIID"}, "schemeID");
    // The trading name only, as a UBL party name; the legal name is the legal entity's.
    if (std::optional<std::string> trading =
            text(*p, {"SpecifiedLegalOrganization", "TradingBusinessName"})) {
        out.partyNames.push_back(std::move(*trading));
    }
    // Each sub-reader returns nullopt for its own missing part, so a party can be present with
    // every field empty.
    out.postalAddress = address(*p);
    out.partyTaxScheme = partyTaxScheme(*p);
    out.legalEntity = legalEntity(*p);
    out.contact = contact(*p);
    return out;
}

} // namespace vellora::parser::cii
