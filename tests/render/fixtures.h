// SPDX-License-Identifier: MIT
// Small invoices for the rendering's tests: each shows one decision of the layout; and the
// text a laid-out page shows.
#pragma once

#include "render/pages.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellora::testing {

// A UBL invoice (or, with `creditNote`, a credit note) with two parties (electronic addresses
// and an identifier with their schemes), a note holding markup, one line of `unitCode` with a
// sub-invoice line, a VAT breakdown with an exemption reason, an allowance, totals, an IBAN and
// an extension value that no term holds.
inline std::string renderingFixture(bool creditNote = false, const std::string &unitCode = "H87")
{
    // The four names switch together between the invoice and the credit-note form, so that the
    // root element, its namespace, the line element and its quantity element always match; a
    // CreditNote root holding an InvoiceLine would be a document of neither form.
    const std::string root = creditNote ? "CreditNote" : "Invoice";
    const std::string line = creditNote ? "CreditNoteLine" : "InvoiceLine";
    const std::string quantity = creditNote ? "CreditedQuantity" : "InvoicedQuantity";
    // The type code is spliced in as a whole element just after the due date: the credit note gets
    // 381 in CreditNoteTypeCode, the invoice 380 in InvoiceTypeCode.
    const std::string type = creditNote ? "<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>"
                                        : "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>";
    // Built by joining raw literals with the names above: `root` goes into the opening tag, the
    // default namespace and the closing tag, and `quantity` into both tags of the main line and of
    // the sub-line. `unitCode` reaches only the main line; the sub-line keeps H87 whatever is
    // passed. The sums agree: line amount 1235.50 less the allowance of 5.00 gives 1230.50
    // taxable, exempt at 0 percent, so 0.00 tax and 1230.50 payable, and 3 × 411.8333 = 1235.4999
    // rounds to the line amount. The note's escaped tags parse to literal text, not elements.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<)" + root +
           R"( xmlns="urn:oasis:names:specification:ubl:schema:xsd:)" + root + R"(-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
 xmlns:ext="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2">
<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent><Shop><Till>Till 7</Till></Shop></ext:ExtensionContent></ext:UBLExtension></ext:UBLExtensions>
<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0#conformant#urn:xeinkauf.de:kosit:extension:xrechnung_3.0</cbc:CustomizationID>
<cbc:ID>INV-42</cbc:ID>
<cbc:IssueDate>2024-03-01</cbc:IssueDate>
<cbc:DueDate>2024-03-31</cbc:DueDate>
)" + type + R"(
<cbc:Note>Thanks &lt;b&gt;a lot&lt;/b&gt;</cbc:Note>
<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
<cbc:BuyerReference>04011000-12345-03</cbc:BuyerReference>
<cac:AccountingSupplierParty><cac:Party>
 <cbc:EndpointID schemeID="EM">seller@example.com</cbc:EndpointID>
 <cac:PostalAddress><cbc:StreetName>Hauptstr. 1</cbc:StreetName><cbc:CityName>Berlin</cbc:CityName><cbc:PostalZone>10115</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
 <cac:PartyTaxScheme><cbc:CompanyID>DE123456789</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
 <cac:PartyLegalEntity><cbc:RegistrationName>Seller GmbH</cbc:RegistrationName></cac:PartyLegalEntity>
</cac:Party></cac:AccountingSupplierParty>
<cac:AccountingCustomerParty><cac:Party>
 <cbc:EndpointID schemeID="0088">4000001000005</cbc:EndpointID>
 <cac:PartyIdentification><cbc:ID schemeID="QQ99">B-77</cbc:ID></cac:PartyIdentification>
 <cac:PostalAddress><cbc:CityName>Wien</cbc:CityName><cac:Country><cbc:IdentificationCode>AT</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
 <cac:PartyLegalEntity><cbc:RegistrationName>Buyer AG</cbc:RegistrationName></cac:PartyLegalEntity>
</cac:Party></cac:AccountingCustomerParty>
<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode><cac:PayeeFinancialAccount><cbc:ID>DE75512108001245126199</cbc:ID></cac:PayeeFinancialAccount></cac:PaymentMeans>
<cac:PaymentTerms><cbc:Note>30 days net</cbc:Note></cac:PaymentTerms>
<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:AllowanceChargeReasonCode>95</cbc:AllowanceChargeReasonCode><cbc:Amount currencyID="EUR">5.00</cbc:Amount><cac:TaxCategory><cbc:ID>E</cbc:ID><cbc:Percent>0</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:AllowanceCharge>
<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">0.00</cbc:TaxAmount>
 <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">1230.50</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">0.00</cbc:TaxAmount><cac:TaxCategory><cbc:ID>E</cbc:ID><cbc:Percent>0</cbc:Percent><cbc:TaxExemptionReasonCode>VATEX-EU-132</cbc:TaxExemptionReasonCode><cbc:TaxExemptionReason>Exempt</cbc:TaxExemptionReason><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
</cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">1235.50</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="EUR">1230.50</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">1230.50</cbc:TaxInclusiveAmount><cbc:AllowanceTotalAmount currencyID="EUR">5.00</cbc:AllowanceTotalAmount><cbc:PayableAmount currencyID="EUR">1230.50</cbc:PayableAmount></cac:LegalMonetaryTotal>
<cac:)" + line +
           R"(><cbc:ID>1</cbc:ID><cbc:Note>Line note</cbc:Note><cbc:)" + quantity +
           R"( unitCode=")" + unitCode + R"(">3</cbc:)" + quantity +
           R"(><cbc:LineExtensionAmount currencyID="EUR">1235.50</cbc:LineExtensionAmount>
 <cac:Item><cbc:Name>Widget</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>E</cbc:ID><cbc:Percent>0</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory><cac:AdditionalItemProperty><cbc:Name>Colour</cbc:Name><cbc:Value>Blue</cbc:Value></cac:AdditionalItemProperty></cac:Item>
 <cac:Price><cbc:PriceAmount currencyID="EUR">411.8333</cbc:PriceAmount></cac:Price>
 <cac:SubInvoiceLine><cbc:ID>1.1</cbc:ID><cbc:)" +
           quantity + R"( unitCode="H87">1</cbc:)" + quantity +
           R"(><cbc:LineExtensionAmount currencyID="EUR">100.00</cbc:LineExtensionAmount><cac:Item><cbc:Name>Part</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>E</cbc:ID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount currencyID="EUR">100</cbc:PriceAmount></cac:Price></cac:SubInvoiceLine>
</cac:)" + line +
           R"(>
</)" + root +
           R"(>
)";
}

// The line (1-based) of `xml` on which `needle` first occurs; 0 when it does not.
inline std::uint32_t lineOf(std::string_view xml, std::string_view needle)
{
    const std::size_t at = xml.find(needle);
    if (at == std::string_view::npos) {
        return 0;
    }
    // `std::count` returns a signed difference; the count is never negative here, so the cast only
    // narrows it to the width the tests compare against.
    return static_cast<std::uint32_t>(std::count(xml.begin(), xml.begin() + at, '\n') + 1);
}

// The texts of page `page` (0-based), one run a line.
inline QString pageText(const render::InvoicePages &pages, int page)
{
    // Runs are taken in the order `InvoicePages::pageText` returns them, so a message wrapped over
    // several runs shows up as several lines. A page without runs gives an empty string, and
    // callers test the result with `contains`.
    QStringList texts;
    for (const render::TextRun &run : pages.pageText(page)) {
        texts << run.text;
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace vellora::testing
