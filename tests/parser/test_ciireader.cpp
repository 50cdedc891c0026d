// SPDX-License-Identifier: MIT
// The CII reader: which documents it reads, the places where CII differs from UBL in ways
// that mislead a reader built like the UBL one, and one invoice written in both syntaxes.
#include "parser/cii/ciireader.h"
#include "parser/velloradocument.h"

#include "sepa/sepaqrcodeservice.h"
#include "support/decimals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vellora;
using namespace vellora::model;
using parser::DocumentSyntax;
using parser::VelloraDocument;
using vellora::testing::decimal;

namespace {

// These are the prefix declarations for rsm, ram and udt, placed on the root by cii() and by the
// bare-root case. The leading space is needed because the string is appended right after the
// element name.
constexpr const char *namespaces =
    " xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\""
    " xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
    "ReusableAggregateBusinessInformationEntity:100\""
    " xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\"";

// A Cross Industry Invoice with the given parts; the profile's ID comes first, as in every
// real file, and the line items before the header, as the schema orders them.
std::string cii(const std::string &exchanged, const std::string &lines,
                const std::string &agreement, const std::string &delivery,
                const std::string &settlement)
{
    // Each argument is pasted raw inside its container element. An empty argument therefore still
    // writes the container, empty. For example, a delivery of "" gives an empty
    // ApplicableHeaderTradeDelivery, which the empty-delivery case relies on. A CII fixture's line
    // items are the lines argument, placed before the header agreement.
    return std::string("<rsm:CrossIndustryInvoice") + namespaces + ">" +
           "<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter>"
           "<ram:ID>urn:cen.eu:en16931:2017</ram:ID>"
           "</ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>" +
           "<rsm:ExchangedDocument>" + exchanged + "</rsm:ExchangedDocument>" +
           "<rsm:SupplyChainTradeTransaction>" + lines + "<ram:ApplicableHeaderTradeAgreement>" +
           agreement + "</ram:ApplicableHeaderTradeAgreement><ram:ApplicableHeaderTradeDelivery>" +
           delivery + "</ram:ApplicableHeaderTradeDelivery><ram:ApplicableHeaderTradeSettlement>" +
           settlement +
           "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction>"
           "</rsm:CrossIndustryInvoice>";
}

// Writes the exchanged document's ID INV-7, the type code and the issue date. The date text and
// the format attribute are pasted unchanged, so cases can pass malformed dates. Passing "" as
// format writes a DateTimeString with no format attribute; the default keeps its leading space so
// the attribute follows the element name.
std::string issued(const std::string &typeCode, const std::string &dateText = "20240301",
                   const std::string &format = " format=\"102\"")
{
    return "<ram:ID>INV-7</ram:ID><ram:TypeCode>" + typeCode +
           "</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString" + format + ">" + dateText +
           "</udt:DateTimeString></ram:IssueDateTime>";
}

// Wraps whatever party content a case needs in a SellerTradeParty.
std::string seller(const std::string &inside)
{
    return "<ram:SellerTradeParty>" + inside + "</ram:SellerTradeParty>";
}

// Every case starts its header settlement with this currency. Without it the currency reads as
// "Unknown", as the bare-root case shows, and amounts without their own currency would have none
// to take.
const std::string euro = "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>";

// Writes one line item with the given LineID. Its agreement and settlement are pasted raw, so a
// line can carry its own references, allowances or periods, which the header reads must not pick
// up.
std::string line(const std::string &id, const std::string &agreement = "",
                 const std::string &settlement = "")
{
    return "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument>"
           "<ram:LineID>" +
           id +
           "</ram:LineID></ram:AssociatedDocumentLineDocument>"
           "<ram:SpecifiedLineTradeAgreement>" +
           agreement + "</ram:SpecifiedLineTradeAgreement><ram:SpecifiedLineTradeSettlement>" +
           settlement +
           "</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>";
}

// Writes an allowance, since the charge indicator is false, with an amount and a reason but no
// currency. The header-reads case shows that the reader fills in the invoice currency.
std::string allowance(const std::string &amount, const std::string &reason)
{
    return "<ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false"
           "</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>" +
           amount + "</ram:ActualAmount><ram:Reason>" + reason +
           "</ram:Reason>"
           "</ram:SpecifiedTradeAllowanceCharge>";
}

// Writes a billing period with only a start date in format 102. It can be put in a line's
// settlement or in the header's.
std::string period(const std::string &start)
{
    return "<ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString format=\"102\">" +
           start + "</udt:DateTimeString></ram:StartDateTime></ram:BillingSpecifiedPeriod>";
}

// A monetary summation holding only the due payable amount. The payment-means cases add it next to
// their accounts.
const std::string payableTotal = "<ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
                                 "<ram:DuePayableAmount>119.00</ram:DuePayableAmount>"
                                 "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>";

// Parses the text through the same entry point the application uses. If the result is not a
// document or has no model, the test is marked failed without stopping, and a default model is
// returned, so the case's own checks still run and report. The syntax check catches a fixture that
// fell to the UBL reader.
UBLDocumentInfo readCii(const std::string &text)
{
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(text);
    const auto *document = std::get_if<VelloraDocument>(&read);
    if (!document || !document->ublInfo()) {
        ADD_FAILURE() << "the fixture was not read as a document";
        return {};
    }
    EXPECT_EQ(document->syntax(), DocumentSyntax::cii);
    return *document->ublInfo();
}

// --- Which reader a document goes to -------------------------------------------------------

struct DetectionCase
{
    // This name also becomes the gtest parameter name, so it may hold only letters, digits and
    // underscores, and must be unique.
    const char *name;
    std::string text;
    // std::nullopt for a refused document, where no reader was chosen.
    std::optional<DocumentSyntax> syntax;
    const char *message; // the invalid outcome's; nullptr for a valid one
    // Compared with reachedParser(). Only rows that reached a reader expect true; refused rows
    // expect false.
    bool counted;        // an opening the usage statistics count
};

// Accepted rows expect a syntax, no message and a model. Refused rows expect no syntax, the exact
// refusal message and no model. The two CII rows differ only in using a prefix or the default
// namespace, which shows detection goes by namespace and local name rather than by prefix.
const DetectionCase detectionCases[] = {
    {"cii_with_prefixes", cii(issued("380"), "", "", "", euro), DocumentSyntax::cii, nullptr, true},
    {"cii_in_the_default_namespace",
     "<CrossIndustryInvoice xmlns=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
     "<ExchangedDocument><ID>D-1</ID></ExchangedDocument></CrossIndustryInvoice>",
     DocumentSyntax::cii, nullptr, true},
    // A CII root that holds an Invoice element is still CII: the root decides.
    {"cii_root_wins_over_an_invoice_element_inside",
     cii(issued("380"), "", "<ram:Invoice/>", "", euro), DocumentSyntax::cii, nullptr, true},
    {"zugferd_1_is_refused",
     "<rsm:CrossIndustryDocument xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\">"
     "<rsm:HeaderExchangedDocument><ram:ID xmlns:ram=\"urn:x\">Z-1</ram:ID>"
     "</rsm:HeaderExchangedDocument></rsm:CrossIndustryDocument>",
     std::nullopt, "Unsupported format: ZUGFeRD 1.0", false},
    // The name alone is not enough: the namespace must be the CII one.
    {"cross_industry_invoice_in_another_namespace",
     "<x:CrossIndustryInvoice xmlns:x=\"urn:example\"><x:ID>1</x:ID></x:CrossIndustryInvoice>",
     std::nullopt, "Not a valid UBL document", false},
    {"order_x_is_no_invoice",
     "<rsm:SCRDMCCBDACIOMessageStructure "
     "xmlns:rsm=\"urn:un:unece:uncefact:data:SCRDMCCBDACIOMessageStructure:100\"/>",
     std::nullopt, "Not a valid UBL document", false},
    {"ubl_invoice", "<Invoice><ID>U-1</ID></Invoice>", DocumentSyntax::ubl, nullptr, true},
};

// An empty fixture. TEST_P draws its DetectionCase from the table through ValuesIn.
class Detection : public ::testing::TestWithParam<DetectionCase>
{};

TEST_P(Detection, TheRootElementChoosesTheReader)
{
    const DetectionCase &c = GetParam();
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(c.text);
    // fromBytes returns a VelloraDocument even for refused input and records the refusal in its
    // validation result, so every row must get a document here.
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    const VelloraDocument &document = std::get<VelloraDocument>(read);
    EXPECT_EQ(document.syntax(), c.syntax);
    EXPECT_EQ(document.reachedParser(), c.counted);
    // Every row, accepted or refused, carries a validation result; only a refused one has a
    // message.
    ASSERT_TRUE(document.validationResult());
    if (c.message) {
        ASSERT_NE(document.validationResult()->message(), nullptr);
        EXPECT_EQ(*document.validationResult()->message(), c.message);
        EXPECT_EQ(document.ublInfo(), nullptr);
    } else {
        EXPECT_NE(document.ublInfo(), nullptr);
    }
}

// The generator names each instance after its case, for example
// CiiReader/Detection.TheRootElementChoosesTheReader/zugferd_1_is_refused.
INSTANTIATE_TEST_SUITE_P(CiiReader, Detection, ::testing::ValuesIn(detectionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The table's ZUGFeRD row uses a prefix, while this one uses the default namespace. It also checks
// the failure kind rather than only the message text.
TEST(CiiReaderDetection, ZugferdOneIsAnUnsupportedFormat)
{
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(
        "<CrossIndustryDocument xmlns=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>");
    // std::get throws std::bad_variant_access if the bytes did not give a document, so a failure
    // here ends the test with an exception.
    const auto &outcome = std::get<VelloraDocument>(read).validationResult();
    ASSERT_TRUE(outcome && outcome->failure());
    EXPECT_EQ(outcome->failure()->kind, UBLValidationResult::Invalid::Kind::unsupportedFormat);
}

// --- The pitfalls ---------------------------------------------------------------------------

struct PitfallCase
{
    const char *name;
    std::string text;
    // Runs the case's expectations on the model the CII reader produced.
    std::function<void(const UBLDocumentInfo &)> check;
};

// The payer's direct-debit account, which must never end up as the payee's account.
const std::string debtorAccount = "<ram:PayerPartyDebtorFinancialAccount><ram:IBANID>"
                                  "DE02120300000000202051</ram:IBANID>"
                                  "</ram:PayerPartyDebtorFinancialAccount>";
// The seller's account, the only one that may become the payee's account.
const std::string creditorAccount = "<ram:PayeePartyCreditorFinancialAccount><ram:IBANID>"
                                    "DE89370400440532013000</ram:IBANID>"
                                    "</ram:PayeePartyCreditorFinancialAccount>";

// Writes a payment means whose type code is fixed to 59, direct debit as described below, so the
// QR service gives no payment code until a case changes the code.
std::string means(const std::string &inside)
{
    return "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>59</ram:TypeCode>" + inside +
           "</ram:SpecifiedTradeSettlementPaymentMeans>";
}

// Wraps Date::fromYearMonthDay, which returns an optional, so expected dates compare directly with
// the model's optional dates.
std::optional<Date> day(int y, unsigned m, unsigned d)
{
    return Date::fromYearMonthDay(y, m, d);
}

// A seller with a legal name and a trading name, used by the payment-means cases.
const std::string namedSeller =
    seller("<ram:Name>Muster GmbH</ram:Name><ram:SpecifiedLegalOrganization>"
           "<ram:TradingBusinessName>Muster</ram:TradingBusinessName>"
           "</ram:SpecifiedLegalOrganization>");

// Every type-code case is the same invoice with one line; only the type code changes. isCreditNote
// and isInvoice can therefore tell from which line list holds line "1" how the document was
// classed.
std::string typeCase(const std::string &code)
{
    return cii(issued(code), line("1"), "", "", euro);
}

// For a credit note the single line must be in creditNoteLines and invoiceLines must stay empty.
// The reverse holds for isInvoice.
void isCreditNote(const UBLDocumentInfo &d)
{
    EXPECT_EQ(d.documentType, UBLDocumentType::creditNote);
    EXPECT_TRUE(d.invoiceLines.empty());
    ASSERT_EQ(d.creditNoteLines.size(), 1u);
    EXPECT_EQ(d.creditNoteLines[0].id, "1");
}

void isInvoice(const UBLDocumentInfo &d)
{
    EXPECT_EQ(d.documentType, UBLDocumentType::invoice);
    EXPECT_TRUE(d.creditNoteLines.empty());
    ASSERT_EQ(d.invoiceLines.size(), 1u);
    EXPECT_EQ(d.invoiceLines[0].id, "1");
}

// A document with no lines, where only the issue-date text and format vary, so each date case
// tests the date reading alone.
std::string dateCase(const std::string &text, const std::string &format = " format=\"102\"")
{
    return cii(issued("380", text, format), "", "", "", euro);
}

// Each case reads a CII file and checks the fields where a reader built like the UBL one would go
// wrong, such as order, nesting, repeated elements or different date syntax.
const PitfallCase pitfallCases[] = {
    // The first ID of every file is the profile's; the number is the exchanged document's.
    {"document_id_is_not_the_profile_id", cii(issued("380"), "", "", "", euro),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.documentID, "INV-7"); }},
    {"document_id_missing_is_unknown",
     cii("<ram:TypeCode>380</ram:TypeCode>", line("1"), "", "", euro),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.documentID, "Unknown"); }},
    // Lines come before the header: each header value is the header's, not a line's.
    {"header_reads_are_anchored_after_the_lines",
     cii(issued("380"),
         line("1",
              "<ram:BuyerOrderReferencedDocument><ram:IssuerAssignedID>LINE-ORDER"
              "</ram:IssuerAssignedID><ram:LineID>4</ram:LineID></ram:BuyerOrderReferencedDocument>"
              "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>OBJ-1</ram:IssuerAssignedID>"
              "<ram:URIID>urn:line</ram:URIID></ram:AdditionalReferencedDocument>",
              allowance("1.00", "line")),
         "<ram:BuyerOrderReferencedDocument><ram:IssuerAssignedID>PO-9</ram:IssuerAssignedID>"
         "</ram:BuyerOrderReferencedDocument><ram:AdditionalReferencedDocument>"
         "<ram:IssuerAssignedID>DOC-1</ram:IssuerAssignedID><ram:TypeCode>916</ram:TypeCode>"
         "<ram:AttachmentBinaryObject mimeCode=\"application/pdf\" filename=\"a.pdf\"> QUJD "
         "</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>",
         "", euro + allowance("5.00", "header")),
     [](const UBLDocumentInfo &d) {
         // The line's own BuyerOrderReferencedDocument comes first in the file, but the header
         // reference PO-9 must be the one taken.
         ASSERT_TRUE(d.orderReference);
         EXPECT_EQ(d.orderReference->id, "PO-9");
         // The line's AdditionalReferencedDocument, OBJ-1, gives no attachment; only the header's
         // counts.
         ASSERT_EQ(d.attachments.size(), 1u);
         EXPECT_EQ(d.attachments[0].documentID, "DOC-1");
         EXPECT_EQ(d.attachments[0].filename, "a.pdf");
         // The blanks around the embedded text in the file are trimmed off.
         EXPECT_EQ(d.attachments[0].embeddedData, SharedText("QUJD"));
         // The 916 type code in the file is not carried into documentTypeCode.
         EXPECT_EQ(d.attachments[0].documentTypeCode, std::nullopt);
         // The header's allowance first, then the line's, each with the invoice currency.
         ASSERT_EQ(d.allowanceCharges.size(), 2u);
         EXPECT_EQ(d.allowanceCharges[0].allowanceChargeReason, "header");
         EXPECT_EQ(d.allowanceCharges[1].allowanceChargeReason, "line");
         EXPECT_EQ(d.allowanceCharges[1].amountCurrencyID, "EUR");
         EXPECT_EQ(d.allowanceCharges[0].chargeIndicator, false);
         ASSERT_EQ(d.invoiceLines.size(), 1u);
         // The line's order line reference comes from its own BuyerOrderReferencedDocument, where
         // LineID is "4".
         ASSERT_TRUE(d.invoiceLines[0].orderLineReference);
         EXPECT_EQ(d.invoiceLines[0].orderLineReference->lineID, "4");
     }},
    // The buyer's direct-debit account is never the payee's, whichever comes first.
    {"buyer_iban_alone_is_no_payee_account",
     cii(issued("380"), "", namedSeller, "", euro + means(debtorAccount) + payableTotal),
     [](const UBLDocumentInfo &d) {
         // With only the debtor account there is no payee account, and so there is no QR payment
         // either.
         ASSERT_EQ(d.paymentMeans.size(), 1u);
         EXPECT_EQ(d.paymentMeans[0].payeeFinancialAccount, std::nullopt);
         EXPECT_EQ(sepa::SEPAQRCodeService().makePaymentInfo(d, {}), std::nullopt);
     }},
    {"buyer_iban_before_the_sellers_is_passed_over",
     cii(issued("380"), "", namedSeller, "",
         euro + means(debtorAccount + creditorAccount) + payableTotal),
     [](const UBLDocumentInfo &d) {
         // The debtor account comes first in the file, yet the payee account is the creditor's.
         ASSERT_EQ(d.paymentMeans.size(), 1u);
         ASSERT_TRUE(d.paymentMeans[0].payeeFinancialAccount);
         EXPECT_EQ(d.paymentMeans[0].payeeFinancialAccount->id, "DE89370400440532013000");
         // Collected by direct debit (59): no transfer code at all.
         EXPECT_EQ(sepa::SEPAQRCodeService().makePaymentInfo(d, {}), std::nullopt);
         // Were it a transfer, the code would pay the seller's account.
         UBLDocumentInfo transfer = d;
         // The code is changed on a copy, so d keeps code 59 for anything that follows.
         transfer.paymentMeans[0].paymentMeansCode = "58";
         const auto payment = sepa::SEPAQRCodeService().makePaymentInfo(transfer, {});
         ASSERT_TRUE(payment);
         // The payload must contain the creditor's IBAN and must not contain the debtor's.
         EXPECT_NE(payment->payloadText().find("DE89370400440532013000"), std::string::npos);
         EXPECT_EQ(payment->payloadText().find("DE02120300000000202051"), std::string::npos);
     }},
    // Credit notes share the root with invoices: the type code tells them apart.
    {"type_381_is_a_credit_note", typeCase("381"), isCreditNote},
    {"type_81_is_a_credit_note", typeCase("81"), isCreditNote},
    {"type_380_is_an_invoice", typeCase("380"), isInvoice},
    {"type_384_corrected_invoice_is_an_invoice", typeCase("384"), isInvoice},
    {"type_code_padded_with_blanks", typeCase(" 381 "), isCreditNote},
    {"no_type_code_is_an_invoice", cii("<ram:ID>X</ram:ID>", line("1"), "", "", euro), isInvoice},
    // Dates are YYYYMMDD in format 102 and must be real days.
    {"date_format_102", dateCase("20240301"),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.issueDate, day(2024, 3, 1)); }},
    {"date_without_format_read_as_102", dateCase("20240229", ""),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.issueDate, day(2024, 2, 29)); }},
    {"date_not_a_real_day", dateCase("20230229"),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.issueDate, std::nullopt); }},
    {"date_in_another_format", dateCase("202403", " format=\"610\""),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.issueDate, std::nullopt); }},
    {"date_written_the_ubl_way", dateCase("2024-03-01", ""),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.issueDate, std::nullopt); }},
    {"date_with_seven_digits", dateCase("2024031"),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.issueDate, std::nullopt); }},
    // A party's contact e-mail comes before its endpoint; the VAT registration is preferred.
    {"endpoint_is_not_the_contact_email",
     cii(issued("380"), "",
         seller("<ram:Name>Muster GmbH</ram:Name><ram:DefinedTradeContact>"
                "<ram:DepartmentName>Sales</ram:DepartmentName>"
                "<ram:EmailURIUniversalCommunication><ram:URIID>mail@example.org</ram:URIID>"
                "</ram:EmailURIUniversalCommunication></ram:DefinedTradeContact>"
                "<ram:URIUniversalCommunication><ram:URIID schemeID=\"EM\">in@example.org"
                "</ram:URIID></ram:URIUniversalCommunication>"
                "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">201/113/40209</ram:ID>"
                "</ram:SpecifiedTaxRegistration><ram:SpecifiedTaxRegistration>"
                "<ram:ID schemeID=\"VA\">DE123456789</ram:ID></ram:SpecifiedTaxRegistration>"),
         "", euro),
     [](const UBLDocumentInfo &d) {
         // The endpoint comes from the party's URIUniversalCommunication with its scheme EM, not
         // from the contact e-mail written earlier.
         ASSERT_TRUE(d.supplierParty);
         EXPECT_EQ(d.supplierParty->endpointID, "in@example.org");
         EXPECT_EQ(d.supplierParty->endpointSchemeID, "EM");
         ASSERT_TRUE(d.supplierParty->contact);
         // With no person name, the contact's name is the department name.
         EXPECT_EQ(d.supplierParty->contact->name, "Sales");
         EXPECT_EQ(d.supplierParty->contact->electronicMail, "mail@example.org");
         ASSERT_TRUE(d.supplierParty->partyTaxScheme);
         // The FC registration comes first, but the VA one supplies the company ID. The tax scheme
         // becomes "VAT" with an empty second member.
         EXPECT_EQ(d.supplierParty->partyTaxScheme->companyID, "DE123456789");
         EXPECT_EQ(d.supplierParty->partyTaxScheme->taxScheme, (UBLTaxScheme{"VAT", {}}));
         // The legal name is the legal entity's; there is no trading name.
         EXPECT_TRUE(d.supplierParty->partyNames.empty());
         ASSERT_TRUE(d.supplierParty->legalEntity);
         EXPECT_EQ(d.supplierParty->legalEntity->registrationName, "Muster GmbH");
     }},
    // The header delivery must be written and is often empty: then there is no delivery.
    {"empty_delivery_is_no_delivery", cii(issued("380"), "", "", "", euro),
     [](const UBLDocumentInfo &d) { EXPECT_EQ(d.delivery, std::nullopt); }},
    {"ship_to_party_makes_a_delivery",
     cii(issued("380"), "", "",
         "<ram:ShipToTradeParty><ram:GlobalID schemeID=\"0088\">4000001000005</ram:GlobalID>"
         "<ram:Name>Depot</ram:Name></ram:ShipToTradeParty>",
         euro),
     [](const UBLDocumentInfo &d) {
         // The ShipToTradeParty's GlobalID fills both the delivery ID and its location, and its
         // name becomes the party's only name. The file gives no address, so there is none.
         ASSERT_TRUE(d.delivery);
         EXPECT_EQ(d.delivery->id, "4000001000005");
         EXPECT_EQ(d.delivery->deliveryLocation, "4000001000005");
         ASSERT_TRUE(d.delivery->deliveryParty);
         EXPECT_EQ(d.delivery->deliveryParty->partyNames, std::vector<std::string>{"Depot"});
         EXPECT_EQ(d.delivery->deliveryAddress, std::nullopt);
     }},
    // Two tax totals: the one in the invoice currency, even when it comes second.
    {"tax_total_in_the_invoice_currency",
     cii(issued("380"), "", "", "",
         euro + "<ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
                "<ram:TaxTotalAmount currencyID=\"SEK\">210.00</ram:TaxTotalAmount>"
                "<ram:TaxTotalAmount currencyID=\"EUR\">19.00</ram:TaxTotalAmount>"
                "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>"),
     [](const UBLDocumentInfo &d) {
         // The SEK amount comes first, but the EUR amount is taken because it matches
         // InvoiceCurrencyCode.
         ASSERT_TRUE(d.taxTotal);
         EXPECT_EQ(d.taxTotal->taxAmount, decimal("19.00"));
     }},
    // Without a header period the first period a line has; the due-date type goes into it.
    {"invoice_period_falls_back_to_a_line",
     cii(issued("380"),
         line("1") + line("2", "", period("20240105")) + line("3", "", period("20240201")), "", "",
         euro + "<ram:ApplicableTradeTax><ram:DueDateTypeCode>72</ram:DueDateTypeCode>"
                "</ram:ApplicableTradeTax>"),
     [](const UBLDocumentInfo &d) {
         ASSERT_TRUE(d.invoicePeriod);
         EXPECT_EQ(d.invoicePeriod->startDate, day(2024, 1, 5));
         EXPECT_EQ(d.invoicePeriod->descriptionCode, "432");
     }},
    {"header_invoice_period_wins",
     cii(issued("380"), line("1", "", period("20240105")), "", "", euro + period("20240301")),
     [](const UBLDocumentInfo &d) {
         // The header's own period wins over the line's. It has no description code, because this
         // case writes no due-date type code.
         ASSERT_TRUE(d.invoicePeriod);
         EXPECT_EQ(d.invoicePeriod->startDate, day(2024, 3, 1));
         EXPECT_EQ(d.invoicePeriod->descriptionCode, std::nullopt);
     }},
    // The due date is a credit note's payment means' date; an invoice shows none.
    {"credit_note_due_date_in_every_payment_means",
     cii(issued("381"), "", "", "",
         euro + means("") + means("") +
             "<ram:SpecifiedTradePaymentTerms><ram:DueDateDateTime><udt:DateTimeString "
             "format=\"102\">20240331</udt:DateTimeString></ram:DueDateDateTime>"
             "</ram:SpecifiedTradePaymentTerms>"),
     [](const UBLDocumentInfo &d) {
         // Both payment means receive the terms' due date of 20240331, because the document type
         // code is 381.
         ASSERT_EQ(d.paymentMeans.size(), 2u);
         EXPECT_EQ(d.paymentMeans[0].paymentDueDate, day(2024, 3, 31));
         EXPECT_EQ(d.paymentMeans[1].paymentDueDate, day(2024, 3, 31));
         // Terms holding a due date only have no text: no payment terms.
         EXPECT_EQ(d.paymentTerms, std::nullopt);
     }},
    {"invoice_due_date_not_shown",
     cii(issued("380"), "", "", "",
         euro + means("") +
             "<ram:SpecifiedTradePaymentTerms><ram:Description>30 days</ram:Description>"
             "<ram:DueDateDateTime><udt:DateTimeString format=\"102\">20240331"
             "</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>"),
     [](const UBLDocumentInfo &d) {
         // For the 380 invoice neither the payment means nor the payment terms carry the due date,
         // but the terms keep their description as the note.
         ASSERT_EQ(d.paymentMeans.size(), 1u);
         EXPECT_EQ(d.paymentMeans[0].paymentDueDate, std::nullopt);
         ASSERT_TRUE(d.paymentTerms);
         EXPECT_EQ(d.paymentTerms->note, "30 days");
         EXPECT_EQ(d.paymentTerms->paymentDueDate, std::nullopt);
     }},
    // A file with nothing but its root still reads, with the usual placeholders.
    {"bare_root", std::string("<rsm:CrossIndustryInvoice") + namespaces + "/>",
     [](const UBLDocumentInfo &d) {
         // Even with only a root, the reader gives a model, not a refusal. Missing text fields
         // read as "Unknown", and missing records stay empty.
         EXPECT_EQ(d.documentType, UBLDocumentType::invoice);
         EXPECT_EQ(d.documentID, "Unknown");
         EXPECT_EQ(d.currency, "Unknown");
         EXPECT_EQ(d.ublVersion, "Unknown");
         EXPECT_EQ(d.supplierParty, std::nullopt);
         EXPECT_EQ(d.monetaryTotal, std::nullopt);
         EXPECT_TRUE(d.invoiceLines.empty());
     }},
};

// An empty fixture over PitfallCase.
class Pitfalls : public ::testing::TestWithParam<PitfallCase>
{};

TEST_P(Pitfalls, ReadAsTheUblTwinWouldBe)
{
    // If the fixture cannot be read, readCii has already marked a failure, and check then runs on
    // a default model.
    GetParam().check(readCii(GetParam().text));
}

// Each instance is named after its case, so a failing pitfall names itself in the test output.
INSTANTIATE_TEST_SUITE_P(CiiReader, Pitfalls, ::testing::ValuesIn(pitfallCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- One invoice in both syntaxes ----------------------------------------------------------

constexpr const char *ublTwin = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
 <cbc:ID>TW-2024-01</cbc:ID>
 <cbc:IssueDate>2024-03-01</cbc:IssueDate>
 <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
 <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
 <cac:InvoicePeriod><cbc:StartDate>2024-02-01</cbc:StartDate><cbc:EndDate>2024-02-29</cbc:EndDate></cac:InvoicePeriod>
 <cac:OrderReference><cbc:ID>PO-77</cbc:ID></cac:OrderReference>
 <cac:AccountingSupplierParty><cac:Party>
  <cbc:EndpointID schemeID="EM">billing@muster.example</cbc:EndpointID>
  <cac:PartyName><cbc:Name>Muster</cbc:Name></cac:PartyName>
  <cac:PostalAddress><cbc:StreetName>Hauptstr. 1</cbc:StreetName><cbc:CityName>Berlin</cbc:CityName>
   <cbc:PostalZone>10115</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyTaxScheme><cbc:CompanyID>DE123456789</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  <cac:PartyLegalEntity><cbc:RegistrationName>Muster GmbH</cbc:RegistrationName><cbc:CompanyID schemeID="0204">HRB 1</cbc:CompanyID></cac:PartyLegalEntity>
  <cac:Contact><cbc:Name>Anna</cbc:Name><cbc:Telephone>+49 30 1</cbc:Telephone><cbc:ElectronicMail>anna@muster.example</cbc:ElectronicMail></cac:Contact>
 </cac:Party></cac:AccountingSupplierParty>
 <cac:AccountingCustomerParty><cac:Party>
  <cac:PostalAddress><cbc:CityName>Hamburg</cbc:CityName><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyLegalEntity><cbc:RegistrationName>Kunde AG</cbc:RegistrationName></cac:PartyLegalEntity>
 </cac:Party></cac:AccountingCustomerParty>
 <cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode><cbc:PaymentID>TW-2024-01</cbc:PaymentID>
  <cac:PayeeFinancialAccount><cbc:ID>DE89370400440532013000</cbc:ID><cbc:Name>Muster GmbH</cbc:Name>
   <cac:FinancialInstitutionBranch><cbc:ID>COBADEFFXXX</cbc:ID></cac:FinancialInstitutionBranch></cac:PayeeFinancialAccount>
 </cac:PaymentMeans>
 <cac:PaymentTerms><cbc:Note>14 days net</cbc:Note></cac:PaymentTerms>
 <cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:AllowanceChargeReason>Loyalty</cbc:AllowanceChargeReason>
  <cbc:Amount currencyID="EUR">10.00</cbc:Amount>
  <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory>
 </cac:AllowanceCharge>
 <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">17.10</cbc:TaxAmount>
  <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">90.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">17.10</cbc:TaxAmount>
   <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory>
  </cac:TaxSubtotal>
 </cac:TaxTotal>
 <cac:LegalMonetaryTotal>
  <cbc:LineExtensionAmount currencyID="EUR">100.00</cbc:LineExtensionAmount>
  <cbc:TaxExclusiveAmount currencyID="EUR">90.00</cbc:TaxExclusiveAmount>
  <cbc:TaxInclusiveAmount currencyID="EUR">107.10</cbc:TaxInclusiveAmount>
  <cbc:AllowanceTotalAmount currencyID="EUR">10.00</cbc:AllowanceTotalAmount>
  <cbc:PayableAmount currencyID="EUR">107.10</cbc:PayableAmount>
 </cac:LegalMonetaryTotal>
 <cac:InvoiceLine>
  <cbc:ID>1</cbc:ID>
  <cbc:InvoicedQuantity unitCode="HUR">4</cbc:InvoicedQuantity>
  <cbc:LineExtensionAmount currencyID="EUR">100.00</cbc:LineExtensionAmount>
  <cac:Item><cbc:Description>Hours of consulting</cbc:Description><cbc:Name>Consulting</cbc:Name>
   <cac:SellersItemIdentification><cbc:ID>C-1</cbc:ID></cac:SellersItemIdentification>
   <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory>
  </cac:Item>
  <cac:Price><cbc:PriceAmount currencyID="EUR">25.00</cbc:PriceAmount><cbc:BaseQuantity unitCode="HUR">1</cbc:BaseQuantity></cac:Price>
 </cac:InvoiceLine>
</Invoice>
)";

// The same invoice as ublTwin, written the CII way. Each value sits in CII's own place and order:
// the line item's product before its price, the postcode before the street, the BIC in its own
// institution element, and amounts without currency except the tax total. The header delivery is
// empty, matching ublTwin's lack of one.
constexpr const char *ciiTwin = R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
 xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">
 <rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
 <rsm:ExchangedDocument><ram:ID>TW-2024-01</ram:ID><ram:TypeCode>380</ram:TypeCode>
  <ram:IssueDateTime><udt:DateTimeString format="102">20240301</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
 <rsm:SupplyChainTradeTransaction>
  <ram:IncludedSupplyChainTradeLineItem>
   <ram:AssociatedDocumentLineDocument><ram:LineID>1</ram:LineID></ram:AssociatedDocumentLineDocument>
   <ram:SpecifiedTradeProduct><ram:SellerAssignedID>C-1</ram:SellerAssignedID><ram:Name>Consulting</ram:Name><ram:Description>Hours of consulting</ram:Description></ram:SpecifiedTradeProduct>
   <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>25.00</ram:ChargeAmount><ram:BasisQuantity unitCode="HUR">1</ram:BasisQuantity></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
   <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="HUR">4</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
   <ram:SpecifiedLineTradeSettlement>
    <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>100.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
   </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:ApplicableHeaderTradeAgreement>
   <ram:SellerTradeParty><ram:Name>Muster GmbH</ram:Name>
    <ram:SpecifiedLegalOrganization><ram:ID schemeID="0204">HRB 1</ram:ID><ram:TradingBusinessName>Muster</ram:TradingBusinessName></ram:SpecifiedLegalOrganization>
    <ram:DefinedTradeContact><ram:PersonName>Anna</ram:PersonName><ram:TelephoneUniversalCommunication><ram:CompleteNumber>+49 30 1</ram:CompleteNumber></ram:TelephoneUniversalCommunication>
     <ram:EmailURIUniversalCommunication><ram:URIID>anna@muster.example</ram:URIID></ram:EmailURIUniversalCommunication></ram:DefinedTradeContact>
    <ram:PostalTradeAddress><ram:PostcodeCode>10115</ram:PostcodeCode><ram:LineOne>Hauptstr. 1</ram:LineOne><ram:CityName>Berlin</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
    <ram:URIUniversalCommunication><ram:URIID schemeID="EM">billing@muster.example</ram:URIID></ram:URIUniversalCommunication>
    <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE123456789</ram:ID></ram:SpecifiedTaxRegistration>
   </ram:SellerTradeParty>
   <ram:BuyerTradeParty><ram:Name>Kunde AG</ram:Name>
    <ram:PostalTradeAddress><ram:CityName>Hamburg</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
   </ram:BuyerTradeParty>
   <ram:BuyerOrderReferencedDocument><ram:IssuerAssignedID>PO-77</ram:IssuerAssignedID></ram:BuyerOrderReferencedDocument>
  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery/>
  <ram:ApplicableHeaderTradeSettlement>
   <ram:PaymentReference>TW-2024-01</ram:PaymentReference>
   <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
   <ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>58</ram:TypeCode>
    <ram:PayeePartyCreditorFinancialAccount><ram:IBANID>DE89370400440532013000</ram:IBANID><ram:AccountName>Muster GmbH</ram:AccountName></ram:PayeePartyCreditorFinancialAccount>
    <ram:PayeeSpecifiedCreditorFinancialInstitution><ram:BICID>COBADEFFXXX</ram:BICID></ram:PayeeSpecifiedCreditorFinancialInstitution>
   </ram:SpecifiedTradeSettlementPaymentMeans>
   <ram:ApplicableTradeTax><ram:CalculatedAmount>17.10</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>90.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
   <ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString format="102">20240201</udt:DateTimeString></ram:StartDateTime>
    <ram:EndDateTime><udt:DateTimeString format="102">20240229</udt:DateTimeString></ram:EndDateTime></ram:BillingSpecifiedPeriod>
   <ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator>
    <ram:ActualAmount>10.00</ram:ActualAmount><ram:Reason>Loyalty</ram:Reason>
    <ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:CategoryTradeTax>
   </ram:SpecifiedTradeAllowanceCharge>
   <ram:SpecifiedTradePaymentTerms><ram:Description>14 days net</ram:Description></ram:SpecifiedTradePaymentTerms>
   <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
    <ram:LineTotalAmount>100.00</ram:LineTotalAmount><ram:AllowanceTotalAmount>10.00</ram:AllowanceTotalAmount>
    <ram:TaxBasisTotalAmount>90.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">17.10</ram:TaxTotalAmount>
    <ram:GrandTotalAmount>107.10</ram:GrandTotalAmount><ram:DuePayableAmount>107.10</ram:DuePayableAmount>
   </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
  </ram:ApplicableHeaderTradeSettlement>
 </rsm:SupplyChainTradeTransaction>
</rsm:CrossIndustryInvoice>
)";

// Reads both texts through fromBytes, so each goes to its own reader. The resulting models must be
// equal, and so must the QR payments built from them.
TEST(CiiReaderTwin, OneInvoiceInBothSyntaxesGivesTheSameModel)
{
    VelloraDocument::ReadResult ublRead = VelloraDocument::fromBytes(ublTwin);
    VelloraDocument::ReadResult ciiRead = VelloraDocument::fromBytes(ciiTwin);
    // std::get throws if either text did not give a document, which ends the test with an
    // exception.
    const VelloraDocument &ubl = std::get<VelloraDocument>(ublRead);
    const VelloraDocument &cii = std::get<VelloraDocument>(ciiRead);
    ASSERT_NE(ubl.ublInfo(), nullptr);
    ASSERT_NE(cii.ublInfo(), nullptr);
    EXPECT_EQ(ubl.syntax(), DocumentSyntax::ubl);
    EXPECT_EQ(cii.syntax(), DocumentSyntax::cii);
    const UBLDocumentInfo &u = *ubl.ublInfo();
    const UBLDocumentInfo &c = *cii.ublInfo();

    // Record by record first, so a difference names its place.
    EXPECT_EQ(c.documentID, u.documentID);
    // Each record is compared on its own before the whole model, so a difference names the record
    // that holds it.
    EXPECT_EQ(c.issueDate, u.issueDate);
    EXPECT_EQ(c.currency, u.currency);
    EXPECT_EQ(c.supplierParty, u.supplierParty);
    EXPECT_EQ(c.customerParty, u.customerParty);
    EXPECT_EQ(c.monetaryTotal, u.monetaryTotal);
    EXPECT_EQ(c.taxTotal, u.taxTotal);
    EXPECT_EQ(c.invoiceLines, u.invoiceLines);
    EXPECT_EQ(c.paymentMeans, u.paymentMeans);
    EXPECT_EQ(c.paymentTerms, u.paymentTerms);
    EXPECT_EQ(c.allowanceCharges, u.allowanceCharges);
    EXPECT_EQ(c.orderReference, u.orderReference);
    EXPECT_EQ(c.delivery, u.delivery);
    EXPECT_EQ(c.invoicePeriod, u.invoicePeriod);
    // The whole-model comparison also covers every field not compared one by one above.
    EXPECT_EQ(c, u);
    // The fixture is not trivially equal: it carries the values compared.
    ASSERT_EQ(c.invoiceLines.size(), 1u);
    ASSERT_TRUE(c.supplierParty && c.supplierParty->partyTaxScheme);

    // Both models go through the QR service with the same empty options, so the equal payloads
    // show that equal models give the same payment code.
    const auto ublPayment = sepa::SEPAQRCodeService().makePaymentInfo(u, {});
    const auto ciiPayment = sepa::SEPAQRCodeService().makePaymentInfo(c, {});
    ASSERT_TRUE(ublPayment && ciiPayment);
    EXPECT_EQ(ciiPayment->payloadText(), ublPayment->payloadText());
}

} // namespace

namespace {

// Reading a document uses its tree up, as a UBL read does: the attachments' texts are moved
// out of the tree at the end instead of copied. The model must be exactly the copying
// reader's; a text held in one piece of its own leaves the tree, any other stays.
struct ConsumingCase
{
    // This name also names the gtest instance.
    const char *name;
    // Pasted unchanged between the start and end tags, including blanks, line breaks and CDATA.
    std::string object; // the AttachmentBinaryObject's content as written
    // Whether reading empties this node's text in the tree.
    bool leavesTheTree;
};

// 100,000 characters, long enough to fall in the "block of its own" case, in contrast to the
// 200-character medium text.
const std::string bigBase64 = std::string(100'000, 'Q');

// Only the two rows with one unbroken text, large or medium, expect the tree's text to be emptied.
// The CDATA row splits its text into two pieces, so it stays in the tree, as do the short and
// empty rows.
const ConsumingCase consumingCases[] = {
    // A block of its own, which changes owner.
    {"large_text_with_breaks", "\n  " + bigBase64 + "\n  " + bigBase64 + "  \n", true},
    // A piece among the tree's: copied out, and gone from the tree all the same.
    {"medium_text", " " + std::string(200, 'Q') + " ", true},
    // Kept inside its node: copied, the tree unchanged.
    {"short_text", " QUJD ", false},
    {"text_in_pieces", "QU<![CDATA[JD]]>" + bigBase64, false},
    {"empty", "", false},
};

// gtest finds this PrintTo through argument-dependent lookup, so messages about a case show its
// name instead of a byte dump of a struct holding strings of 100,000 characters.
void PrintTo(const ConsumingCase &c, std::ostream *out)
{
    *out << c.name;
}

// An empty fixture over ConsumingCase.
class ConsumingRead : public ::testing::TestWithParam<ConsumingCase>
{};

TEST_P(ConsumingRead, GivesTheCopyingReadersModel)
{
    const ConsumingCase &c = GetParam();
    // An embedded PDF attachment whose content is the case's text exactly as written.
    const std::string embedded =
        "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>EMB</ram:IssuerAssignedID>"
        "<ram:TypeCode>916</ram:TypeCode><ram:Name>Timesheet</ram:Name>"
        "<ram:AttachmentBinaryObject mimeCode=\"application/pdf\" filename=\"t.pdf\">" +
        c.object + "</ram:AttachmentBinaryObject></ram:AdditionalReferencedDocument>";
    // An external-only attachment whose URI has blanks around it. The reader trims them, as
    // checked below.
    const std::string external =
        "<ram:AdditionalReferencedDocument><ram:IssuerAssignedID>EXT</ram:IssuerAssignedID>"
        "<ram:URIID> https://example.com/t </ram:URIID></ram:AdditionalReferencedDocument>";
    // Both attachments sit in the header agreement, after the one line item.
    const std::string text = cii(issued("380"), line("1"), embedded + external, "", euro);
    // One tree serves both readers. The copying reader must run first, because the consuming read
    // takes texts out of the tree.
    auto parsed = parser::XmlDocument::parse(text);
    ASSERT_TRUE(std::holds_alternative<parser::XmlDocument>(parsed));
    parser::XmlDocument &tree = std::get<parser::XmlDocument>(parsed);
    const UBLDocumentInfo copied = parser::cii::readDocumentInfo(tree);
    // std::move only casts here; the tree stays usable for the check at the end, because read
    // binds the document by reference.
    const UBLDocumentInfo moved = parser::cii::read(std::move(tree));

    ASSERT_EQ(moved.attachments.size(), 2u);
    ASSERT_EQ(copied.attachments.size(), 2u);
    // Every attachment field is compared, including estimatedSize, so taking a text out of the
    // tree must change neither what is stored nor how large it is reported to be.
    for (std::size_t i = 0; i < 2; ++i) {
        const UBLAttachment &m = moved.attachments[i];
        const UBLAttachment &k = copied.attachments[i];
        EXPECT_EQ(m.documentID, k.documentID);
        EXPECT_EQ(m.filename, k.filename);
        EXPECT_EQ(m.mimeType, k.mimeType);
        EXPECT_EQ(m.embeddedData, k.embeddedData);
        EXPECT_EQ(m.estimatedSize(), k.estimatedSize());
        EXPECT_EQ(m.documentTypeCode, k.documentTypeCode);
        EXPECT_EQ(m.documentDescription, k.documentDescription);
        EXPECT_EQ(m.externalReference, k.externalReference);
    }
    EXPECT_EQ(moved.attachments[1].externalReference, "https://example.com/t");
    // The rest of the model is the copying reader's too.
    UBLDocumentInfo movedRest = moved;
    UBLDocumentInfo copiedRest = copied;
    movedRest.attachments.clear();
    copiedRest.attachments.clear();
    EXPECT_EQ(movedRest, copiedRest);

    // The tree is used up: an object whose text was taken reads empty now. (read binds the
    // document by reference; it is not moved from.)
    const std::optional<parser::XmlNode> object =
        tree.node().first("//*[local-name()='AttachmentBinaryObject']");
    ASSERT_TRUE(object);
    // The text must read empty when it was taken or was written empty, and must be unchanged
    // otherwise. For example, short_text keeps " QUJD ", so it is not empty, while medium_text
    // reads empty.
    EXPECT_EQ(object->textContent().empty(), c.leavesTheTree || c.object.empty());
}

// Each instance is named after its case, for example .../large_text_with_breaks.
INSTANTIATE_TEST_SUITE_P(CiiReader, ConsumingRead, ::testing::ValuesIn(consumingCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
