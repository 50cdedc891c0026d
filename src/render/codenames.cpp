// SPDX-License-Identifier: MIT
#include "render/codenames.h"

#include <QtGlobal>

namespace vellora::render {

namespace {

// The codes real invoices write, by their official English name: each has a German name in
// the text table's context "Codes".
constexpr const char *names[] = {
    QT_TRANSLATE_NOOP("Codes", "piece"),
    QT_TRANSLATE_NOOP("Codes", "one"),
    QT_TRANSLATE_NOOP("Codes", "each"),
    QT_TRANSLATE_NOOP("Codes", "Piece"),
    QT_TRANSLATE_NOOP("Codes", "month"),
    QT_TRANSLATE_NOOP("Codes", "kilowatt hour"),
    QT_TRANSLATE_NOOP("Codes", "day"),
    QT_TRANSLATE_NOOP("Codes", "litre"),
    QT_TRANSLATE_NOOP("Codes", "metre"),
    QT_TRANSLATE_NOOP("Codes", "number of articles"),
    QT_TRANSLATE_NOOP("Codes", "hour"),
    QT_TRANSLATE_NOOP("Codes", "cubic metre"),
    QT_TRANSLATE_NOOP("Codes", "kilowatt"),
    QT_TRANSLATE_NOOP("Codes", "kilogram"),
    QT_TRANSLATE_NOOP("Codes", "tonne (metric ton)"),
    QT_TRANSLATE_NOOP("Codes", "square metre"),
    QT_TRANSLATE_NOOP("Codes", "Box"),
    QT_TRANSLATE_NOOP("Codes", "year"),
    QT_TRANSLATE_NOOP("Codes", "lump sum"),
    QT_TRANSLATE_NOOP("Codes", "set"),
    QT_TRANSLATE_NOOP("Codes", "minute [unit of time]"),
    QT_TRANSLATE_NOOP("Codes", "week"),
    QT_TRANSLATE_NOOP("Codes", "kilometre"),
    QT_TRANSLATE_NOOP("Codes", "Commercial invoice"),
    QT_TRANSLATE_NOOP("Codes", "Credit note"),
    QT_TRANSLATE_NOOP("Codes", "Corrected invoice"),
    QT_TRANSLATE_NOOP("Codes", "Self-billed invoice"),
    QT_TRANSLATE_NOOP("Codes", "Partial invoice"),
    QT_TRANSLATE_NOOP("Codes", "Self billed credit note"),
    QT_TRANSLATE_NOOP("Codes", "Tax invoice"),
    QT_TRANSLATE_NOOP("Codes", "Instrument not defined"),
    QT_TRANSLATE_NOOP("Codes", "In cash"),
    QT_TRANSLATE_NOOP("Codes", "Cheque"),
    QT_TRANSLATE_NOOP("Codes", "Credit transfer"),
    QT_TRANSLATE_NOOP("Codes", "Debit transfer"),
    QT_TRANSLATE_NOOP("Codes", "Payment to bank account"),
    QT_TRANSLATE_NOOP("Codes", "Bank card"),
    QT_TRANSLATE_NOOP("Codes", "Direct debit"),
    QT_TRANSLATE_NOOP("Codes", "Standing agreement"),
    QT_TRANSLATE_NOOP("Codes", "SEPA credit transfer"),
    QT_TRANSLATE_NOOP("Codes", "SEPA direct debit"),
    QT_TRANSLATE_NOOP("Codes", "Mutually defined"),
    QT_TRANSLATE_NOOP("Codes", "Standard rate"),
    QT_TRANSLATE_NOOP("Codes", "Zero rated goods"),
    QT_TRANSLATE_NOOP("Codes", "Exempt from tax"),
    QT_TRANSLATE_NOOP("Codes", "VAT Reverse Charge"),
    QT_TRANSLATE_NOOP("Codes", "VAT exempt for EEA intra-community supply of goods and services"),
    QT_TRANSLATE_NOOP("Codes", "Free export item, tax not charged"),
    QT_TRANSLATE_NOOP("Codes", "Services outside scope of tax"),
    QT_TRANSLATE_NOOP("Codes", "General information"),
    QT_TRANSLATE_NOOP("Codes", "Note"),
    QT_TRANSLATE_NOOP("Codes", "Regulatory information"),
    QT_TRANSLATE_NOOP("Codes", "Price conditions"),
    QT_TRANSLATE_NOOP("Codes", "Supplier remarks"),
    QT_TRANSLATE_NOOP("Codes", "Payment information"),
    QT_TRANSLATE_NOOP("Codes", "Payment detail/remittance information"),
    QT_TRANSLATE_NOOP("Codes", "Tax declaration"),
    QT_TRANSLATE_NOOP("Codes", "Discount"),
    QT_TRANSLATE_NOOP("Codes", "Special rebate"),
    QT_TRANSLATE_NOOP("Codes", "Freight service"),
    QT_TRANSLATE_NOOP("Codes", "Other services"),
    QT_TRANSLATE_NOOP("Codes", "Invoice document issue date time"),
    QT_TRANSLATE_NOOP("Codes", "Delivery date/time, actual"),
    QT_TRANSLATE_NOOP("Codes", "Paid to date"),
    // Electronic address and identifier schemes.
    QT_TRANSLATE_NOOP("Codes", "EAN Location Code"),
    QT_TRANSLATE_NOOP("Codes", "Electronic mail (SMPT)"),
    QT_TRANSLATE_NOOP("Codes", "GTIN - Global Trade Item Number"),
    QT_TRANSLATE_NOOP("Codes", "German Leitweg ID"),
    QT_TRANSLATE_NOOP("Codes", "National e-Invoicing Framework"),
    QT_TRANSLATE_NOOP("Codes", "Singapore UEN identifier"),
    QT_TRANSLATE_NOOP("Codes", "Singapore Nationwide E-lnvoice Framework"),
    QT_TRANSLATE_NOOP("Codes", "Australian Business Number (ABN) Scheme"),
    QT_TRANSLATE_NOOP("Codes", "Data Universal Numbering System (D-U-N-S Number)"),
    QT_TRANSLATE_NOOP("Codes", "UAE Tax Identification Number (TIN)"),
    QT_TRANSLATE_NOOP("Codes", "Standard Company Code"),
    QT_TRANSLATE_NOOP("Codes", "Corporate Number of The Social Security and Tax Number System"),
    QT_TRANSLATE_NOOP("Codes", "Serbia VAT number"),
    QT_TRANSLATE_NOOP("Codes", "Greece VAT number"),
    QT_TRANSLATE_NOOP("Codes", "Oman Value Added Tax Identification Number (VATIN)"),
    QT_TRANSLATE_NOOP("Codes", "European Business Identifier (EBID)"),
    QT_TRANSLATE_NOOP("Codes", "Numéro d'identification suisse des enterprises (IDE), Swiss Unique "
                               "Business Identification Number (UIDB)"),
    QT_TRANSLATE_NOOP("Codes", "File Transfer Protocol"),
    QT_TRANSLATE_NOOP("Codes", "Norwegian Telecommunications Authority's, NTA'S, EDI, identifier "
                               "scheme (EDIRA compliant)"),
    QT_TRANSLATE_NOOP(
        "Codes", "Vereniging van Kamers van Koophandel en Fabrieken in Nederland (Association of "
                 "Chambers of Commerce and Industry in the Netherlands), Scheme (EDIRA compliant)"),
};

} // namespace

// The span covers every entry of the array, in its order, and stays valid for the whole run
// because the array is static. QT_TRANSLATE_NOOP only marks each string for the translation tools
// and leaves the plain English literal in place. A caller therefore gets untranslated keys and
// must look each one up under the context "Codes" to show the German name. Entries that differ
// only in case, such as "piece" and "Piece", are separate keys.
std::span<const char *const> translatedCodeNames()
{
    return names;
}

} // namespace vellora::render
