// SPDX-License-Identifier: MIT
// Names for the codes an EN 16931 invoice writes: document types, units, payment means, VAT
// categories and exemption reasons, allowance and charge reasons, identifier schemes,
// countries and currencies.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellora::codelists {

// The code lists an invoice draws on, each with the official English names of its codes.
enum class CodeList
{
    documentType,            // UNTDID 1001: invoice type (BT-3), attached document type
    referenceQualifier,      // UNTDID 1153: scheme of an invoiced object identifier (BT-18)
    dateFunction,            // UNTDID 2005: VAT point date code as UBL writes it (BT-8)
    eventTime,               // UNTDID 2475: VAT point date code as CII writes it (BT-8)
    textSubject,             // UNTDID 4451: subject of an invoice note (BT-21)
    paymentMeans,            // UNTDID 4461: payment means type (BT-81)
    allowanceReason,         // UNTDID 5189: allowance reason (BT-98, BT-140)
    taxCategory,             // UNTDID 5305: VAT category (BT-95, BT-102, BT-118, BT-151)
    itemType,                // UNTDID 7143: item classification scheme (BT-158)
    chargeReason,            // UNTDID 7161: charge reason (BT-105, BT-145)
    vatExemptionReason,      // VATEX: VAT exemption reason (BT-121)
    electronicAddressScheme, // EAS: scheme of an electronic address (BT-34, BT-49)
    identifierScheme,        // ISO/IEC 6523 ICD: scheme of party and item identifiers
    unitOfMeasure,           // UN/ECE Recommendations 20 and 21 (BT-130, BT-150)
};

// The official English name of `code` in `list`, or nullopt when the list has no such code.
// Codes compare exactly as written (the caller trims them), except VATEX codes, which
// invoices also write in lower case and which therefore compare without regard to case.
std::optional<std::string_view> codeName(CodeList list, std::string_view code);

// How many codes `list` holds.
std::size_t codeCount(CodeList list);

// The name of a country code (ISO 3166-1 alpha-2, plus 1A Kosovo, XI Northern Ireland and AN
// Netherlands Antilles, which EN 16931 allows too) in the language of the ICU locale `locale`
// ("de", "en_GB"); English where ICU has no name in that language. nullopt for a code that
// names no country.
std::optional<std::string> countryName(std::string_view code, std::string_view locale);

// The name of an ISO 4217 currency code ("Euro") in the language of the ICU locale `locale`,
// also for the codes EN 16931 allows beyond ICU's table (ZWG); nullopt for a code without a
// known name.
std::optional<std::string> currencyName(std::string_view code, std::string_view locale);

} // namespace vellora::codelists
