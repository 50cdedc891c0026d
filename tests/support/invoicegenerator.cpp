// SPDX-License-Identifier: MIT
#include "support/invoicegenerator.h"

#include <string>

namespace vellora::testing {

namespace {

// Standard Base64 with '=' padding, wrapped at 76 characters per line. For "Ma" the triple is
// 5071104, whose groups give 19, 22 and 4, so the output is "TWE=".
std::string base64(const std::string &bytes)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each 57 input bytes become a 76-character line plus one newline, so this reserves the padded
    // output length, one newline per 57 bytes and one spare character.
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 57 + 1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned b0 = static_cast<unsigned char>(bytes[i]);
        const unsigned b1 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned b2 = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        const unsigned triple = (b0 << 16) | (b1 << 8) | b2;
        out += alphabet[(triple >> 18) & 63];
        out += alphabet[(triple >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[triple & 63] : '=';
        column += 4;
        // A line break after every 19 groups (57 input bytes). When the input length is a multiple
        // of 57, the output ends with a newline; empty input gives an empty string.
        if (column == 76) { // MIME line length
            out += '\n';
            column = 0;
        }
    }
    return out;
}

// Deterministic filler that starts with a PDF header line, so every run and both generators embed
// identical attachment bytes.
std::string pdfLikeBytes(std::size_t size)
{
    std::string bytes = "%PDF-1.4\n";
    // A linear congruential generator with a fixed seed; unsigned arithmetic wraps modulo 2^32,
    // and each appended byte is bits 16 to 23 of the new state.
    unsigned state = 12345;
    while (bytes.size() < size) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    // Cuts the one byte the loop may add past `size`; for sizes below the 9-byte header, it also
    // shortens the header itself.
    bytes.resize(size);
    return bytes;
}

} // namespace

// The order is header fields, the optional attachment, supplier, customer, payment means, tax
// total, monetary total and then the lines. The totals are fixed text and stay the same whatever
// `lines` is.
std::string generateInvoice(std::size_t lines, std::size_t attachmentBytes)
{
    std::string xml;
    // A capacity estimate: about 2000 bytes of fixed text, up to 1400 per line, and the
    // attachment's Base64 growth of 4/3 plus its newlines.
    xml.reserve(2000 + lines * 1400 + attachmentBytes * 4 / 3 + attachmentBytes / 50);
    xml += R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
 <cbc:UBLVersionID>2.1</cbc:UBLVersionID>
 <cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0</cbc:CustomizationID>
 <cbc:ID>BENCH-0001</cbc:ID>
 <cbc:IssueDate>2026-01-15</cbc:IssueDate>
 <cbc:DueDate>2026-02-14</cbc:DueDate>
 <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
 <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
)";
    // The attachment reference sits right after DocumentCurrencyCode and before the parties; with
    // zero bytes the element is left out entirely.
    if (attachmentBytes > 0) {
        xml += R"( <cac:AdditionalDocumentReference>
  <cbc:ID>ATT-1</cbc:ID>
  <cac:Attachment>
   <cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="scan.pdf">)";
        // The Base64 keeps its line breaks, so the element's text spans many lines when the
        // attachment is larger than 57 bytes.
        xml += base64(pdfLikeBytes(attachmentBytes));
        xml += R"(</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment>
 </cac:AdditionalDocumentReference>
)";
    }
    xml += R"( <cac:AccountingSupplierParty><cac:Party>
  <cbc:EndpointID schemeID="0088">4012345000009</cbc:EndpointID>
  <cac:PartyName><cbc:Name>Muster Bürobedarf GmbH</cbc:Name></cac:PartyName>
  <cac:PostalAddress><cbc:StreetName>Hauptstraße 1</cbc:StreetName><cbc:CityName>Berlin</cbc:CityName>
   <cbc:PostalZone>10115</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyTaxScheme><cbc:CompanyID>DE123456789</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  <cac:PartyLegalEntity><cbc:RegistrationName>Muster Bürobedarf GmbH</cbc:RegistrationName></cac:PartyLegalEntity>
 </cac:Party></cac:AccountingSupplierParty>
 <cac:AccountingCustomerParty><cac:Party>
  <cac:PartyName><cbc:Name>Beispiel AG</cbc:Name></cac:PartyName>
  <cac:PostalAddress><cbc:CityName>München</cbc:CityName><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
 </cac:Party></cac:AccountingCustomerParty>
 <cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode><cbc:PaymentID>BENCH-0001</cbc:PaymentID>
  <cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051</cbc:ID>
   <cac:FinancialInstitutionBranch><cbc:ID>BYLADEM1001</cbc:ID></cac:FinancialInstitutionBranch></cac:PayeeFinancialAccount>
 </cac:PaymentMeans>
 <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">19.00</cbc:TaxAmount>
  <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">100.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">19.00</cbc:TaxAmount>
   <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory>
  </cac:TaxSubtotal></cac:TaxTotal>
 <cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">100.00</cbc:LineExtensionAmount>
  <cbc:TaxExclusiveAmount currencyID="EUR">100.00</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">119.00</cbc:TaxInclusiveAmount>
  <cbc:PayableAmount currencyID="EUR">119.00</cbc:PayableAmount></cac:LegalMonetaryTotal>
)";
    // Lines are numbered from 1, and the number is repeated in the line ID, the description, the
    // item name and the SKU, so each line's text is distinct.
    for (std::size_t i = 1; i <= lines; ++i) {
        const std::string n = std::to_string(i);
        xml += " <cac:InvoiceLine>\n  <cbc:ID>" + n + "</cbc:ID>\n";
        xml += R"(  <cbc:InvoicedQuantity unitCode="C62">2.500</cbc:InvoicedQuantity>
  <cbc:LineExtensionAmount currencyID="EUR">25.00</cbc:LineExtensionAmount>
  <cac:Item><cbc:Description>Recycled paper, 500 sheets, line )" +
               n + R"(</cbc:Description><cbc:Name>Paper A4 )" + n + R"(</cbc:Name>
   <cac:SellersItemIdentification><cbc:ID>SKU-)" +
               n + R"(</cbc:ID></cac:SellersItemIdentification>
   <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory>
   <cac:AdditionalItemProperty><cbc:Name>Colour</cbc:Name><cbc:Value>White</cbc:Value></cac:AdditionalItemProperty>
  </cac:Item>
  <cac:Price><cbc:PriceAmount currencyID="EUR">10.00</cbc:PriceAmount><cbc:BaseQuantity unitCode="C62">1</cbc:BaseQuantity></cac:Price>
 </cac:InvoiceLine>
)";
    }
    // Closes the root after the last line; with `lines` = 0 the document has no InvoiceLine but
    // stays complete.
    xml += "</Invoice>\n";
    return xml;
}

// Unlike generateInvoice, the line items come first inside SupplyChainTradeTransaction, then the
// header agreement, delivery and settlement follow. The attachment goes inside the agreement after
// the buyer, and the amounts are the same fixed values.
std::string generateCiiInvoice(std::size_t lines, std::size_t attachmentBytes)
{
    std::string xml;
    // A slightly larger estimate than the UBL one, since the CII fixed text and each line item are
    // longer.
    xml.reserve(2500 + lines * 1500 + attachmentBytes * 4 / 3 + attachmentBytes / 50);
    xml += R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
 xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100"
 xmlns:qdt="urn:un:unece:uncefact:data:standard:QualifiedDataType:100">
 <rsm:ExchangedDocumentContext>
  <ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter>
 </rsm:ExchangedDocumentContext>
 <rsm:ExchangedDocument>
  <ram:ID>BENCH-0001</ram:ID>
  <ram:TypeCode>380</ram:TypeCode>
  <ram:IssueDateTime><udt:DateTimeString format="102">20260115</udt:DateTimeString></ram:IssueDateTime>
 </rsm:ExchangedDocument>
 <rsm:SupplyChainTradeTransaction>
)";
    // As in the UBL lines, the 1-based number appears in LineID, SellerAssignedID, Name and
    // Description.
    for (std::size_t i = 1; i <= lines; ++i) {
        const std::string n = std::to_string(i);
        xml += "  <ram:IncludedSupplyChainTradeLineItem>\n   "
               "<ram:AssociatedDocumentLineDocument><ram:LineID>" +
               n + "</ram:LineID></ram:AssociatedDocumentLineDocument>\n";
        xml += R"(   <ram:SpecifiedTradeProduct>
    <ram:SellerAssignedID>SKU-)" +
               n + R"(</ram:SellerAssignedID>
    <ram:Name>Paper A4 )" +
               n + R"(</ram:Name>
    <ram:Description>Recycled paper, 500 sheets, line )" +
               n + R"(</ram:Description>
    <ram:ApplicableProductCharacteristic><ram:Description>Colour</ram:Description><ram:Value>White</ram:Value></ram:ApplicableProductCharacteristic>
   </ram:SpecifiedTradeProduct>
   <ram:SpecifiedLineTradeAgreement>
    <ram:NetPriceProductTradePrice><ram:ChargeAmount>10.00</ram:ChargeAmount><ram:BasisQuantity unitCode="C62">1</ram:BasisQuantity></ram:NetPriceProductTradePrice>
   </ram:SpecifiedLineTradeAgreement>
   <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="C62">2.500</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
   <ram:SpecifiedLineTradeSettlement>
    <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>25.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
   </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
)";
    }
    xml += R"(  <ram:ApplicableHeaderTradeAgreement>
   <ram:SellerTradeParty>
    <ram:Name>Muster Bürobedarf GmbH</ram:Name>
    <ram:SpecifiedLegalOrganization><ram:TradingBusinessName>Muster Bürobedarf GmbH</ram:TradingBusinessName></ram:SpecifiedLegalOrganization>
    <ram:PostalTradeAddress><ram:PostcodeCode>10115</ram:PostcodeCode><ram:LineOne>Hauptstraße 1</ram:LineOne><ram:CityName>Berlin</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
    <ram:URIUniversalCommunication><ram:URIID schemeID="0088">4012345000009</ram:URIID></ram:URIUniversalCommunication>
    <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE123456789</ram:ID></ram:SpecifiedTaxRegistration>
   </ram:SellerTradeParty>
   <ram:BuyerTradeParty>
    <ram:Name>Beispiel AG</ram:Name>
    <ram:PostalTradeAddress><ram:CityName>München</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
   </ram:BuyerTradeParty>
)";
    if (attachmentBytes > 0) {
        xml += R"(   <ram:AdditionalReferencedDocument>
    <ram:IssuerAssignedID>ATT-1</ram:IssuerAssignedID>
    <ram:TypeCode>916</ram:TypeCode>
    <ram:AttachmentBinaryObject mimeCode="application/pdf" filename="scan.pdf">)";
        xml += base64(pdfLikeBytes(attachmentBytes));
        xml += R"(</ram:AttachmentBinaryObject>
   </ram:AdditionalReferencedDocument>
)";
    }
    // Closes the agreement opened before the parties; this has to follow the optional attachment
    // so that the attachment stays nested inside it.
    xml += R"(  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery/>
  <ram:ApplicableHeaderTradeSettlement>
   <ram:PaymentReference>BENCH-0001</ram:PaymentReference>
   <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
   <ram:SpecifiedTradeSettlementPaymentMeans>
    <ram:TypeCode>58</ram:TypeCode>
    <ram:PayeePartyCreditorFinancialAccount><ram:IBANID>DE02120300000000202051</ram:IBANID></ram:PayeePartyCreditorFinancialAccount>
    <ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>BYLADEM1001</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution>
   </ram:SpecifiedTradeSettlementPaymentMeans>
   <ram:ApplicableTradeTax><ram:CalculatedAmount>19.00</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>100.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
   <ram:SpecifiedTradePaymentTerms><ram:DueDateDateTime><udt:DateTimeString format="102">20260214</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>
   <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
    <ram:LineTotalAmount>100.00</ram:LineTotalAmount><ram:TaxBasisTotalAmount>100.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">19.00</ram:TaxTotalAmount>
    <ram:GrandTotalAmount>119.00</ram:GrandTotalAmount><ram:DuePayableAmount>119.00</ram:DuePayableAmount>
   </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
  </ram:ApplicableHeaderTradeSettlement>
 </rsm:SupplyChainTradeTransaction>
</rsm:CrossIndustryInvoice>
)";
    return xml;
}

} // namespace vellora::testing
