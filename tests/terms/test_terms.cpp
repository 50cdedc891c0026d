// SPDX-License-Identifier: MIT
// The term tree of small invoices in both syntaxes, the places where a binding is easy to
// get wrong, and the typed model made of it.
#include "parser/termbinding/bindings.h"
#include "parser/velloradocument.h"
#include "parser/xmldocument.h"
#include "terms/catalogue.h"
#include "terms/invoiceterms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace vellora;

namespace {

constexpr std::string_view ublHead =
    R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)";
// Shared opening tag for every CII case, declaring the rsm, ram and udt prefixes that the case
// bodies use.
constexpr std::string_view ciiHead =
    R"(<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
 xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">)";

// Wraps a UBL body in the invoice root so each case only writes the elements it tests. The body is
// not checked, so a malformed body fails later in `read`, not here.
std::string ubl(std::string_view body)
{
    return std::string(ublHead) + std::string(body) + "</Invoice>";
}

// Wraps a CII body in the CrossIndustryInvoice root, like `ubl` does for UBL.
std::string cii(std::string_view body)
{
    return std::string(ciiHead) + std::string(body) + "</rsm:CrossIndustryInvoice>";
}

// Builds the CII transaction in a fixed order: line items (or, through ciiAgreement, a header
// agreement) first, then the header settlement with `settlement` inside it. An empty settlement
// still writes the settlement element, so every CII case has one.
std::string ciiTransaction(std::string_view lines, std::string_view settlement = "")
{
    return "<rsm:SupplyChainTradeTransaction>" + std::string(lines) +
           "<ram:ApplicableHeaderTradeSettlement>" + std::string(settlement) +
           "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction>";
}

// Guideline context naming the extension profile. With it, a CII line's ParentLineID nests that
// line as a sub-invoice line (BG-DEX-01). Without it, the same lines stay flat, as
// CiiParentLineOutsideTheExtensionIsALine shows.
constexpr std::string_view extensionContext =
    "<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>"
    "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0#conformant#"
    "urn:xeinkauf.de:kosit:extension:xrechnung_3.0</ram:ID>"
    "</ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>";

std::string ciiLine(std::string_view id, std::string_view parent, std::string_view name)
{
    std::string line = "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument>"
                       "<ram:LineID>" +
                       std::string(id) + "</ram:LineID>";
    // An empty parent means no ParentLineID element at all, not an empty one.
    if (!parent.empty()) {
        line += "<ram:ParentLineID>" + std::string(parent) + "</ram:ParentLineID>";
    }
    return line + "</ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct><ram:Name>" +
           std::string(name) +
           "</ram:Name></ram:SpecifiedTradeProduct></ram:IncludedSupplyChainTradeLineItem>";
}

// Parses the text and binds its terms, returning nullopt in two ways. Either the XML does not
// parse, or readTerms finds no invoice in it and gives nullopt itself, as NothingWhereNoInvoiceIs
// expects for an Order document.
std::optional<terms::TermTree> read(const std::string &text)
{
    auto parsed = parser::XmlDocument::parse(text);
    // The parse result is a variant. Any alternative other than XmlDocument is a parse failure,
    // and it is folded into nullopt here, so tests only ever see "no tree".
    if (!std::holds_alternative<parser::XmlDocument>(parsed)) {
        return std::nullopt;
    }
    // readTerms gives an optional tree, which is passed on unchanged.
    return parser::termbinding::readTerms(std::get<parser::XmlDocument>(parsed));
}

// "path = value" for every term of the tree, with its scheme where it has one.
std::vector<std::string> flat(const terms::TermTree &tree)
{
    std::vector<std::string> lines;
    for (const terms::FlatTerm &term : terms::flatten(tree)) {
        // The path is what flatten gives, such as "BG-16[1]/BG-17[2]/BT-84". Group indexes count
        // from 1 per group ID, as the cases' expected lines show.
        std::string line = term.path + " = " + std::string(term.term->text());
        // The scheme is appended only when present. So "4000001123452" with scheme 0088 reads
        // "BG-4[1]/BT-29 = 4000001123452 (scheme 0088)", and a term without one has no suffix.
        if (term.term->schemeIdentifier()) {
            line += " (scheme " + *term.term->schemeIdentifier() + ")";
        }
        lines.push_back(line);
    }
    return lines;
}

// One table-driven binding check: an invoice text, the exact lines its tree must contain, and the
// paths that must not appear at all.
struct TermCase
{
    // Used both as the GoogleTest case name and by operator<<, so it must be unique and hold only
    // letters and digits.
    const char *name;
    std::string xml;
    std::vector<std::string> present; // "path = value" lines the tree must hold
    std::vector<std::string> absent;  // paths (up to " = ") the tree must not hold
};

// Lets GoogleTest print a failing parameter by its name instead of dumping its bytes.
std::ostream &operator<<(std::ostream &out, const TermCase &c)
{
    return out << c.name;
}

// Parameterised fixture with no state of its own; each instance runs one TermCase.
class BindingTrap : public testing::TestWithParam<TermCase>
{};

// Checks each case in two halves. Every `present` line must equal some flattened line exactly,
// value and scheme suffix included. No flattened line may have a path equal to any `absent` entry.
TEST_P(BindingTrap, ReadsTheTermsWhereTheStandardBindsThem)
{
    const TermCase &c = GetParam();
    const std::optional<terms::TermTree> tree = read(c.xml);
    // ASSERT, not EXPECT, because a missing tree leaves nothing to compare and dereferencing it
    // would be undefined.
    ASSERT_TRUE(tree.has_value());
    const std::vector<std::string> lines = flat(*tree);
    // The whole tree, indented one line per term, is added to each "missing" message so a failure
    // shows what was read instead.
    std::string all;
    for (const std::string &line : lines) {
        all += "  " + line + "\n";
    }
    for (const std::string &expected : c.present) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << "missing " << expected << "\nread:\n"
            << all;
    }
    // The absent check cuts each line at " = " and compares the whole path. So "BG-25[2]/BT-126"
    // forbids only that path, and deeper paths such as "BG-25[1]/BG-DEX-01[1]/BT-126" still pass.
    for (const std::string &path : c.absent) {
        for (const std::string &line : lines) {
            // A line without " = " would make find return npos, and substr then keeps the whole
            // line. flat always writes the separator, though.
            EXPECT_NE(line.substr(0, line.find(" = ")), path) << "unexpected " << line;
        }
    }
}

// Cases that pin down easily misbound elements. Payment means with the same code share one BG-16
// and gather their accounts as BG-17[1] and BG-17[2], while a card means gets BG-16[2]. A seller
// identifier with scheme SEPA becomes the mandate's BT-90. Allowances and charges go to BG-27 and
// BG-28 separately. An envelope around the invoice is looked through. Sub-lines nest only in an
// extension invoice. A zoned date keeps its day, and text that is not a date stays as written.
// Format-102 dates get dashes, while "2024013" and format 610 stay verbatim.
const TermCase bindingCases[] = {
    // UBL has no element for a note's subject code: the list keeps the text as written (the
    // typed model reads XRechnung's "#CODE#" prefix; see TypedInvoice below).
    {"UblNoteKeepsItsCodePrefix",
     ubl("<cbc:Note>#ADU#Deliver to gate 3</cbc:Note><cbc:Note>#ADDITIONALPROPERTY#a#b#</cbc:Note>"
         "<cbc:Note>Plain</cbc:Note>"),
     {"BG-1[1]/BT-22 = #ADU#Deliver to gate 3", "BG-1[2]/BT-22 = #ADDITIONALPROPERTY#a#b#",
      "BG-1[3]/BT-22 = Plain"},
     {"BG-1[1]/BT-21", "BG-1[2]/BT-21", "BG-1[3]/BT-21"}},
    {"UblSeveralPaymentMeansAndAccounts",
     ubl("<cac:PaymentMeans><cbc:PaymentMeansCode name=\"SEPA\">58</cbc:PaymentMeansCode>"
         "<cbc:PaymentID>REF-1</cbc:PaymentID>"
         "<cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051</cbc:ID>"
         "<cac:FinancialInstitutionBranch><cbc:ID>BYLADEM1001</cbc:ID></"
         "cac:FinancialInstitutionBranch>"
         "</cac:PayeeFinancialAccount></cac:PaymentMeans>"
         "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
         "<cac:PayeeFinancialAccount><cbc:ID>DE75512108001245126199</cbc:ID></"
         "cac:PayeeFinancialAccount>"
         "</cac:PaymentMeans>"
         "<cac:PaymentMeans><cbc:PaymentMeansCode>48</cbc:PaymentMeansCode>"
         "<cac:CardAccount><cbc:PrimaryAccountNumberID>1234</cbc:PrimaryAccountNumberID>"
         "<cbc:NetworkID>VISA</cbc:NetworkID></cac:CardAccount></cac:PaymentMeans>"),
     {"BG-16[1]/BT-81 = 58", "BG-16[1]/BT-82 = SEPA", "BG-16[1]/BT-83 = REF-1",
      "BG-16[1]/BG-17[1]/BT-84 = DE02120300000000202051", "BG-16[1]/BG-17[1]/BT-86 = BYLADEM1001",
      "BG-16[1]/BG-17[2]/BT-84 = DE75512108001245126199", "BG-16[2]/BT-81 = 48",
      "BG-16[2]/BG-18[1]/BT-87 = 1234"},
     {"BG-16[3]/BT-81", "BG-16[2]/BG-17[1]/BT-84"}},
    {"UblDirectDebitCreditorFromTheSeller",
     ubl("<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification>"
         "<cbc:ID schemeID=\"SEPA\">DE98ZZZ09999999999</cbc:ID></cac:PartyIdentification>"
         "<cac:PartyIdentification><cbc:ID schemeID=\"0088\">4000001123452</cbc:ID>"
         "</cac:PartyIdentification></cac:Party></cac:AccountingSupplierParty>"
         "<cac:PaymentMeans><cbc:PaymentMeansCode>59</cbc:PaymentMeansCode><cac:PaymentMandate>"
         "<cbc:ID>MANDATE-7</cbc:ID><cac:PayerFinancialAccount><cbc:ID>DE02500105170137075030</"
         "cbc:ID>"
         "</cac:PayerFinancialAccount></cac:PaymentMandate></cac:PaymentMeans>"),
     {"BG-16[1]/BG-19[1]/BT-89 = MANDATE-7",
      "BG-16[1]/BG-19[1]/BT-90 = DE98ZZZ09999999999 (scheme SEPA)",
      "BG-16[1]/BG-19[1]/BT-91 = DE02500105170137075030",
      "BG-4[1]/BT-29 = 4000001123452 (scheme 0088)"},
     {}},
    {"UblLinePeriodAllowancesChargesAndAttributes",
     ubl("<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity "
         "unitCode=\"H87\">3</cbc:InvoicedQuantity>"
         "<cbc:LineExtensionAmount currencyID=\"EUR\">27.00</cbc:LineExtensionAmount>"
         "<cac:InvoicePeriod><cbc:StartDate>2024-03-01</cbc:StartDate>"
         "<cbc:EndDate>2024-03-31</cbc:EndDate></cac:InvoicePeriod>"
         "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
         "<cbc:AllowanceChargeReason>Discount</cbc:AllowanceChargeReason>"
         "<cbc:Amount currencyID=\"EUR\">3.00</cbc:Amount></cac:AllowanceCharge>"
         "<cac:AllowanceCharge><cbc:ChargeIndicator>true</cbc:ChargeIndicator>"
         "<cbc:AllowanceChargeReasonCode>FC</cbc:AllowanceChargeReasonCode>"
         "<cbc:Amount currencyID=\"EUR\">1.00</cbc:Amount></cac:AllowanceCharge>"
         "<cac:Item><cbc:Name>Paper</cbc:Name>"
         "<cac:CommodityClassification><cbc:ItemClassificationCode listID=\"STI\" "
         "listVersionID=\"19\">44121603</cbc:ItemClassificationCode></cac:CommodityClassification>"
         "<cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent>"
         "</cac:ClassifiedTaxCategory>"
         "<cac:AdditionalItemProperty><cbc:Name>Colour</cbc:Name><cbc:Value>White</cbc:Value>"
         "</cac:AdditionalItemProperty><cac:AdditionalItemProperty><cbc:Name>Size</cbc:Name>"
         "<cbc:Value>A4</cbc:Value></cac:AdditionalItemProperty></cac:Item>"
         "<cac:Price><cbc:PriceAmount currencyID=\"EUR\">9.00</cbc:PriceAmount>"
         "<cbc:BaseQuantity unitCode=\"H87\">1</cbc:BaseQuantity></cac:Price></cac:InvoiceLine>"),
     {"BG-25[1]/BT-126 = 1", "BG-25[1]/BT-129 = 3", "BG-25[1]/BT-130 = H87",
      "BG-25[1]/BG-26[1]/BT-134 = 2024-03-01", "BG-25[1]/BG-26[1]/BT-135 = 2024-03-31",
      "BG-25[1]/BG-27[1]/BT-136 = 3.00", "BG-25[1]/BG-27[1]/BT-139 = Discount",
      "BG-25[1]/BG-28[1]/BT-141 = 1.00", "BG-25[1]/BG-28[1]/BT-145 = FC",
      "BG-25[1]/BG-29[1]/BT-146 = 9.00", "BG-25[1]/BG-29[1]/BT-150 = H87",
      "BG-25[1]/BG-30[1]/BT-151 = S", "BG-25[1]/BG-31[1]/BT-158 = 44121603 (scheme STI)",
      "BG-25[1]/BG-31[1]/BG-32[1]/BT-160 = Colour", "BG-25[1]/BG-31[1]/BG-32[2]/BT-161 = A4"},
     {"BG-25[1]/BG-27[2]/BT-136", "BG-25[1]/BG-28[1]/BT-139"}},
    {"UblInvoiceInAStandardBusinessDocument",
     "<StandardBusinessDocument xmlns=\"http://www.unece.org/cefact/namespaces/"
     "StandardBusinessDocumentHeader\"><StandardBusinessDocumentHeader><HeaderVersion>1.0"
     "</HeaderVersion><DocumentIdentification><InstanceIdentifier>ENV-1</InstanceIdentifier>"
     "</DocumentIdentification></StandardBusinessDocumentHeader>" +
         ubl("<cbc:ID>INV-42</cbc:ID><cbc:IssueDate>2024-03-01</cbc:IssueDate>") +
         "</StandardBusinessDocument>",
     {"BT-1 = INV-42", "BT-2 = 2024-03-01"},
     {}},
    {"UblSubInvoiceLineInAnExtensionInvoice",
     ubl("<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:"
         "xrechnung_3.0#conformant#urn:xeinkauf.de:kosit:extension:xrechnung_3.0"
         "</cbc:CustomizationID><cac:InvoiceLine><cbc:ID>1</cbc:ID><cac:SubInvoiceLine>"
         "<cbc:ID>1.1</cbc:ID><cac:SubInvoiceLine><cbc:ID>1.1.1</cbc:ID><cac:Item><cbc:Name>"
         "Bolt</cbc:Name></cac:Item></cac:SubInvoiceLine></cac:SubInvoiceLine>"
         "<cac:Item><cbc:Name>Kit</cbc:Name></cac:Item></cac:InvoiceLine>"),
     {"BG-25[1]/BT-126 = 1", "BG-25[1]/BG-DEX-01[1]/BT-126 = 1.1",
      "BG-25[1]/BG-DEX-01[1]/BG-DEX-01[1]/BT-126 = 1.1.1",
      "BG-25[1]/BG-DEX-01[1]/BG-DEX-01[1]/BG-DEX-02[1]/BT-153 = Bolt"},
     {"BG-25[2]/BT-126"}},
    {"UblTwoDueDatesTheFirstCounts",
     ubl("<cbc:DueDate>2024-04-01</cbc:DueDate><cbc:DueDate>2024-05-01</cbc:DueDate>"),
     {"BT-9 = 2024-04-01"},
     {}},
    {"UblDateWithAZoneIsTheDay",
     ubl("<cbc:IssueDate>2016-06-27+01:00</cbc:IssueDate><cbc:DueDate>not a date</cbc:DueDate>"),
     {"BT-2 = 2016-06-27", "BT-9 = not a date"},
     {}},
    {"UblCreditNote",
     R"(<CreditNote xmlns="urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
 <cbc:ID>CN-1</cbc:ID><cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>
 <cac:BillingReference><cac:InvoiceDocumentReference><cbc:ID>INV-1</cbc:ID>
 <cbc:IssueDate>2024-01-15</cbc:IssueDate></cac:InvoiceDocumentReference></cac:BillingReference>
 <cac:BillingReference><cac:InvoiceDocumentReference><cbc:ID>INV-2</cbc:ID>
 </cac:InvoiceDocumentReference></cac:BillingReference>
 <cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>
 <cbc:PaymentDueDate>2024-02-01</cbc:PaymentDueDate></cac:PaymentMeans>
 <cac:CreditNoteLine><cbc:ID>1</cbc:ID><cbc:CreditedQuantity unitCode="C62">2</cbc:CreditedQuantity>
 </cac:CreditNoteLine></CreditNote>)",
     {"BT-3 = 381", "BT-9 = 2024-02-01", "BG-3[1]/BT-25 = INV-1", "BG-3[1]/BT-26 = 2024-01-15",
      "BG-3[2]/BT-25 = INV-2", "BG-25[1]/BT-129 = 2", "BG-25[1]/BT-130 = C62"},
     {}},
    {"UblVatTotalsByCurrency",
     ubl("<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
         "<cbc:TaxCurrencyCode>SEK</cbc:TaxCurrencyCode>"
         "<cac:TaxTotal><cbc:TaxAmount currencyID=\"SEK\">250.00</cbc:TaxAmount></cac:TaxTotal>"
         "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">19.00</cbc:TaxAmount>"
         "<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">100.00</cbc:TaxableAmount>"
         "<cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme>"
         "<cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal>"),
     {"BG-22[1]/BT-110 = 19.00", "BG-22[1]/BT-111 = 250.00", "BG-23[1]/BT-116 = 100.00",
      "BG-23[1]/BT-118 = S"},
     {"BG-23[2]/BT-116"}},
    {"CiiDatesOfFormat102",
     cii("<rsm:ExchangedDocument><ram:ID>F-1</ram:ID><ram:TypeCode>380</ram:TypeCode>"
         "<ram:IssueDateTime><udt:DateTimeString format=\"102\">20240301</udt:DateTimeString>"
         "</ram:IssueDateTime></rsm:ExchangedDocument>" +
         ciiTransaction("", "<ram:SpecifiedTradePaymentTerms><ram:DueDateDateTime>"
                            "<udt:DateTimeString format=\"102\">2024013</udt:DateTimeString>"
                            "</ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>"
                            "<ram:SpecifiedTradePaymentTerms><ram:DueDateDateTime>"
                            "<udt:DateTimeString format=\"102\">20240501</udt:DateTimeString>"
                            "</ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>"
                            "<ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString "
                            "format=\"610\">202403</udt:DateTimeString></ram:StartDateTime>"
                            "</ram:BillingSpecifiedPeriod>")),
     {"BT-1 = F-1", "BT-2 = 2024-03-01", "BT-9 = 2024013", "BT-9 = 2024-05-01",
      "BG-14[1]/BT-73 = 202403"},
     {}},
    {"CiiCreditNote",
     cii("<rsm:ExchangedDocument><ram:ID>G-7</ram:ID><ram:TypeCode>381</ram:TypeCode>"
         "<ram:IncludedNote><ram:Content>Return</ram:Content><ram:SubjectCode>AAI</ram:SubjectCode>"
         "</ram:IncludedNote></rsm:ExchangedDocument>" +
         ciiTransaction("", "<ram:InvoiceReferencedDocument><ram:IssuerAssignedID>F-1"
                            "</ram:IssuerAssignedID></ram:InvoiceReferencedDocument>")),
     {"BT-3 = 381", "BG-1[1]/BT-21 = AAI", "BG-1[1]/BT-22 = Return", "BG-3[1]/BT-25 = F-1"},
     {}},
    {"CiiSubInvoiceLineInAnExtensionInvoice",
     cii(std::string(extensionContext) +
         ciiTransaction(ciiLine("1", "", "Kit") + ciiLine("1.1", "1", "Bolt") +
                        ciiLine("1.1.1", "1.1", "Nut") + ciiLine("2", "", "Glue"))),
     {"BG-25[1]/BT-126 = 1", "BG-25[1]/BG-DEX-01[1]/BT-126 = 1.1",
      "BG-25[1]/BG-DEX-01[1]/BG-DEX-02[1]/BT-153 = Bolt",
      "BG-25[1]/BG-DEX-01[1]/BG-DEX-01[1]/BT-126 = 1.1.1", "BG-25[2]/BT-126 = 2"},
     {"BG-25[3]/BT-126", "BG-25[4]/BT-126"}},
    {"CiiParentLineOutsideTheExtensionIsALine",
     cii(ciiTransaction(ciiLine("1", "", "Kit") + ciiLine("1.1", "1", "Bolt"))),
     {"BG-25[1]/BT-126 = 1", "BG-25[2]/BT-126 = 1.1", "BG-25[2]/BG-31[1]/BT-153 = Bolt"},
     {"BG-25[1]/BG-DEX-01[1]/BT-126"}},
};

// Each case's own name becomes its test name, giving names like Terms/BindingTrap.UblCreditNote.
// GoogleTest rejects duplicate or non-identifier names when it registers them.
INSTANTIATE_TEST_SUITE_P(Terms, BindingTrap, testing::ValuesIn(bindingCases),
                         [](const testing::TestParamInfo<TermCase> &info) {
                             return std::string(info.param.name);
                         });

// A term the invoice has once, written more than once: the list shows every occurrence, in
// the order written, and the typed model takes the first.
struct WrittenTwiceCase
{
    // Becomes the test name, like TermCase::name.
    const char *name;
    std::string xml;
    // The first entry's path is the one the test collects, so all entries must share that path,
    // and their order is the order the tree must list them in.
    std::vector<std::string> listed; // "path = value", in this order, and no other of the path
    // Picks the one value the typed model keeps for the repeated term, as text. The lambdas index
    // and dereference into the model directly, so each case must give that part of the model.
    std::function<std::optional<std::string>(const model::ENInvoice &)> model;
    // The value the typed model must keep: the first written occurrence in each case.
    std::string first;
};

// Prints a WrittenTwiceCase by name in GoogleTest failure messages.
std::ostream &operator<<(std::ostream &out, const WrittenTwiceCase &c)
{
    return out << c.name;
}

// Parameterised fixture with no state; each instance runs one WrittenTwiceCase.
class WrittenTwice : public testing::TestWithParam<WrittenTwiceCase>
{};

// Reads one case and checks two things. The tree lists every occurrence of the path, in order, and
// nothing else under it. The typed model built from the same tree keeps only the first.
TEST_P(WrittenTwice, ListsEachAndTheModelKeepsTheFirst)
{
    const WrittenTwiceCase &c = GetParam();
    const std::optional<terms::TermTree> tree = read(c.xml);
    ASSERT_TRUE(tree.has_value());
    // The path under test comes from the first expected line, cut at " = ", so `listed` must not
    // be empty.
    const std::string path = c.listed.front().substr(0, c.listed.front().find(" = "));
    std::vector<std::string> ofPath;
    for (const std::string &line : flat(*tree)) {
        // The comparison is against the exact path, so the same term inside another group
        // (BG-30[2] against BG-30[1]) is not gathered.
        if (line.substr(0, line.find(" = ")) == path) {
            ofPath.push_back(line);
        }
    }
    // Comparing whole vectors checks the count, each value and the written order at once.
    EXPECT_EQ(ofPath, c.listed);
    // typedInvoice builds the model from the whole tree. The case's lambda then picks the single
    // field that must hold the first value.
    EXPECT_EQ(c.model(terms::typedInvoice(*tree)), c.first);
}

// Turns an optional decimal into its text so decimal fields can be compared like the string
// fields. The cases expect the scale to be kept, so 1.00 stays "1.00" and a rate of 6 stays "6".
std::optional<std::string> decimalText(const std::optional<model::Decimal> &value)
{
    return value ? std::optional<std::string>(value->toString()) : std::nullopt;
}

// Wraps party elements in the CII header trade agreement. The cases pass the result as
// ciiTransaction's `lines` argument, so it comes before the settlement.
std::string ciiAgreement(std::string_view parties)
{
    return "<ram:ApplicableHeaderTradeAgreement>" + std::string(parties) +
           "</ram:ApplicableHeaderTradeAgreement>";
}

// Repeated terms: both a contact's person and department go to BT-41; several global IDs go to
// BT-46 and hide the plain ID; an IBAN and a proprietary ID are both BT-84, in whichever order
// they are written. Two UBL payment means with the same code merge, and their duplicate PaymentID
// REF-1 is listed once. The last two cases read one item with two VAT categories: the first group
// holds the category S and the rate 6.
const WrittenTwiceCase writtenTwiceCases[] = {
    {"CiiContactPersonAndDepartment",
     cii(ciiTransaction(ciiAgreement(
         "<ram:SellerTradeParty><ram:Name>S</ram:Name><ram:DefinedTradeContact>"
         "<ram:PersonName>Ann Smith</ram:PersonName><ram:DepartmentName>Sales</ram:DepartmentName>"
         "</ram:DefinedTradeContact></ram:SellerTradeParty>"))),
     {"BG-4[1]/BG-6[1]/BT-41 = Ann Smith", "BG-4[1]/BG-6[1]/BT-41 = Sales"},
     [](const model::ENInvoice &i) { return i.seller->contact->contactPoint; },
     "Ann Smith"},
    {"CiiBuyerGlobalIdsWinOverItsId",
     cii(ciiTransaction(
         ciiAgreement("<ram:BuyerTradeParty><ram:ID>339420</ram:ID>"
                      "<ram:GlobalID schemeID=\"0088\">4000001000005</ram:GlobalID>"
                      "<ram:GlobalID schemeID=\"0060\">DUNS-1</ram:GlobalID><ram:Name>B</ram:Name>"
                      "</ram:BuyerTradeParty>"))),
     {"BG-7[1]/BT-46 = 4000001000005 (scheme 0088)", "BG-7[1]/BT-46 = DUNS-1 (scheme 0060)"},
     [](const model::ENInvoice &i) { return std::optional(i.buyer->identifier->value); },
     "4000001000005"},
    {"CiiBuyerElectronicAddresses",
     cii(ciiTransaction(ciiAgreement(
         "<ram:BuyerTradeParty><ram:Name>B</ram:Name><ram:URIUniversalCommunication>"
         "<ram:URIID schemeID=\"EM\">a@example.org</ram:URIID></ram:URIUniversalCommunication>"
         "<ram:URIUniversalCommunication><ram:URIID schemeID=\"0088\">4000001000005</ram:URIID>"
         "</ram:URIUniversalCommunication></ram:BuyerTradeParty>"))),
     {"BG-7[1]/BT-49 = a@example.org (scheme EM)", "BG-7[1]/BT-49 = 4000001000005 (scheme 0088)"},
     [](const model::ENInvoice &i) { return std::optional(i.buyer->electronicAddress->value); },
     "a@example.org"},
    {"CiiIbanAndProprietaryId",
     cii(ciiTransaction("",
                        "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>58</ram:TypeCode>"
                        "<ram:PayeePartyCreditorFinancialAccount><ram:IBANID>DE02120300000000202051"
                        "</ram:IBANID><ram:ProprietaryID>LOCAL-7</ram:ProprietaryID>"
                        "</ram:PayeePartyCreditorFinancialAccount>"
                        "</ram:SpecifiedTradeSettlementPaymentMeans>")),
     {"BG-16[1]/BG-17[1]/BT-84 = DE02120300000000202051", "BG-16[1]/BG-17[1]/BT-84 = LOCAL-7"},
     [](const model::ENInvoice &i) {
         // Here the IBAN is written first, so the model's account identifier is the IBAN.
         return std::optional(i.paymentInstructions[0].creditTransfers[0].accountIdentifier->value);
     },
     "DE02120300000000202051"},
    {"CiiProprietaryIdWrittenBeforeTheIban",
     cii(ciiTransaction(
         "",
         "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>58</ram:TypeCode>"
         "<ram:PayeePartyCreditorFinancialAccount><ram:ProprietaryID>LOCAL-7</ram:ProprietaryID>"
         "<ram:IBANID>DE02120300000000202051</ram:IBANID>"
         "</ram:PayeePartyCreditorFinancialAccount>"
         "</ram:SpecifiedTradeSettlementPaymentMeans>")),
     {"BG-16[1]/BG-17[1]/BT-84 = LOCAL-7", "BG-16[1]/BG-17[1]/BT-84 = DE02120300000000202051"},
     [](const model::ENInvoice &i) {
         // The same two IDs in the other order. The model keeps the proprietary ID because it is
         // written first, not because of what kind of ID it is.
         return std::optional(i.paymentInstructions[0].creditTransfers[0].accountIdentifier->value);
     },
     "LOCAL-7"},
    {"CiiAccountingAccounts",
     cii(ciiTransaction("", "<ram:ReceivableSpecifiedTradeAccountingAccount><ram:ID>4711</ram:ID>"
                            "</ram:ReceivableSpecifiedTradeAccountingAccount>"
                            "<ram:ReceivableSpecifiedTradeAccountingAccount><ram:ID>4712</ram:ID>"
                            "</ram:ReceivableSpecifiedTradeAccountingAccount>")),
     {"BT-19 = 4711", "BT-19 = 4712"},
     [](const model::ENInvoice &i) { return i.buyerAccountingReference; },
     "4711"},
    {"CiiDueDateCodeInTwoVatBreakdowns",
     cii(ciiTransaction("",
                        "<ram:ApplicableTradeTax><ram:DueDateTypeCode>5</ram:DueDateTypeCode>"
                        "</ram:ApplicableTradeTax><ram:ApplicableTradeTax>"
                        "<ram:DueDateTypeCode>29</ram:DueDateTypeCode></ram:ApplicableTradeTax>")),
     {"BT-8 = 5", "BT-8 = 29"},
     [](const model::ENInvoice &i) { return i.taxPointDateCode; },
     "5"},
    {"CiiSeveralPaymentTermsDueDates",
     cii(ciiTransaction(
         "", "<ram:SpecifiedTradePaymentTerms><ram:Description>2 % within 7 days"
             "</ram:Description><ram:DueDateDateTime><udt:DateTimeString format=\"102\">"
             "20240308</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>"
             "<ram:SpecifiedTradePaymentTerms><ram:Description>Net 30</ram:Description>"
             "<ram:DueDateDateTime><udt:DateTimeString format=\"102\">20240331</udt:DateTimeString>"
             "</ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>")),
     {"BT-9 = 2024-03-08", "BT-9 = 2024-03-31"},
     [](const model::ENInvoice &i) {
         // The due date is compared by its day. 20240308 is the first written, so the day must be
         // 8, not 31 from 20240331; a missing date gives nullopt and fails the match.
         return i.paymentDueDate ? std::optional(std::to_string(i.paymentDueDate->day()))
                                 : std::nullopt;
     },
     "8"},
    {"CiiSeveralPaymentTermsDescriptions",
     cii(ciiTransaction("",
                        "<ram:SpecifiedTradePaymentTerms><ram:Description>2 % within 7 days"
                        "</ram:Description></ram:SpecifiedTradePaymentTerms>"
                        "<ram:SpecifiedTradePaymentTerms><ram:Description>Net 30</ram:Description>"
                        "</ram:SpecifiedTradePaymentTerms>")),
     {"BT-20 = 2 % within 7 days", "BT-20 = Net 30"},
     [](const model::ENInvoice &i) { return i.paymentTerms; },
     "2 % within 7 days"},
    {"CiiLineNotes",
     cii(ciiTransaction(
         "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument>"
         "<ram:LineID>1</ram:LineID><ram:IncludedNote><ram:Content>Fragile</ram:Content>"
         "</ram:IncludedNote><ram:IncludedNote><ram:Content>Keep dry</ram:Content>"
         "</ram:IncludedNote></ram:AssociatedDocumentLineDocument>"
         "</ram:IncludedSupplyChainTradeLineItem>")),
     {"BG-25[1]/BT-127 = Fragile", "BG-25[1]/BT-127 = Keep dry"},
     [](const model::ENInvoice &i) { return i.lines[0].note; },
     "Fragile"},
    {"CiiPriceAllowances",
     cii(ciiTransaction(
         "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument>"
         "<ram:LineID>1</ram:LineID></ram:AssociatedDocumentLineDocument>"
         "<ram:SpecifiedLineTradeAgreement><ram:GrossPriceProductTradePrice>"
         "<ram:ChargeAmount>10.00</ram:ChargeAmount><ram:AppliedTradeAllowanceCharge>"
         "<ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator>"
         "<ram:ActualAmount>1.00</ram:ActualAmount></ram:AppliedTradeAllowanceCharge>"
         "<ram:AppliedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false"
         "</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>0.50</ram:ActualAmount>"
         "</ram:AppliedTradeAllowanceCharge></ram:GrossPriceProductTradePrice>"
         "</ram:SpecifiedLineTradeAgreement></ram:IncludedSupplyChainTradeLineItem>")),
     {"BG-25[1]/BG-29[1]/BT-147 = 1.00", "BG-25[1]/BG-29[1]/BT-147 = 0.50"},
     [](const model::ENInvoice &i) { return decimalText(i.lines[0].price->discount); },
     "1.00"},
    {"UblPartyNames",
     ubl("<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>Muster</cbc:Name>"
         "</cac:PartyName><cac:PartyName><cbc:Name>Muster Shop</cbc:Name></cac:PartyName>"
         "</cac:Party></cac:AccountingSupplierParty>"),
     {"BG-4[1]/BT-28 = Muster", "BG-4[1]/BT-28 = Muster Shop"},
     [](const model::ENInvoice &i) { return i.seller->tradingName; },
     "Muster"},
    {"UblBuyerPartyIdentifications",
     ubl("<cac:AccountingCustomerParty><cac:Party><cac:PartyIdentification>"
         "<cbc:ID schemeID=\"0088\">4000001000005</cbc:ID></cac:PartyIdentification>"
         "<cac:PartyIdentification><cbc:ID>C-17</cbc:ID></cac:PartyIdentification>"
         "</cac:Party></cac:AccountingCustomerParty>"),
     {"BG-7[1]/BT-46 = 4000001000005 (scheme 0088)", "BG-7[1]/BT-46 = C-17"},
     [](const model::ENInvoice &i) { return std::optional(i.buyer->identifier->value); },
     "4000001000005"},
    {"UblTaxTotalsInOneCurrency",
     ubl("<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
         "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">19.00</cbc:TaxAmount></cac:TaxTotal>"
         "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">19.50</cbc:TaxAmount></cac:TaxTotal>"),
     {"BG-22[1]/BT-110 = 19.00", "BG-22[1]/BT-110 = 19.50"},
     [](const model::ENInvoice &i) { return decimalText(i.totals->totalVat); },
     "19.00"},
    {"UblPaymentIdsOfOneMeansOfPayment",
     ubl("<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
         "<cbc:PaymentID>REF-1</cbc:PaymentID><cbc:PaymentID>REF-2</cbc:PaymentID>"
         "</cac:PaymentMeans><cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
         "<cbc:PaymentID>REF-1</cbc:PaymentID><cbc:PaymentID>REF-3</cbc:PaymentID>"
         "</cac:PaymentMeans>"),
     {"BG-16[1]/BT-83 = REF-1", "BG-16[1]/BT-83 = REF-2", "BG-16[1]/BT-83 = REF-3"},
     [](const model::ENInvoice &i) { return i.paymentInstructions[0].remittanceInformation; },
     "REF-1"},
    {"UblLineNotesAndPaymentTerms",
     ubl("<cac:PaymentTerms><cbc:Note>Net 30</cbc:Note></cac:PaymentTerms>"
         "<cac:PaymentTerms><cbc:Note>2 % within 7 days</cbc:Note></cac:PaymentTerms>"),
     {"BT-20 = Net 30", "BT-20 = 2 % within 7 days"},
     [](const model::ENInvoice &i) { return i.paymentTerms; },
     "Net 30"},
    {"UblTwoVatCategoriesOfOneItem",
     ubl("<cac:InvoiceLine><cbc:ID>1</cbc:ID><cac:Item><cbc:Name>Tea</cbc:Name>"
         "<cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>6</cbc:Percent>"
         "</cac:ClassifiedTaxCategory><cac:ClassifiedTaxCategory><cbc:ID>E</cbc:ID>"
         "</cac:ClassifiedTaxCategory></cac:Item></cac:InvoiceLine>"),
     {"BG-25[1]/BG-30[1]/BT-151 = S"},
     [](const model::ENInvoice &i) { return i.lines[0].vat->categoryCode; },
     "S"},
    {"UblTwoVatCategoriesOfOneItemSecondGroup",
     ubl("<cac:InvoiceLine><cbc:ID>1</cbc:ID><cac:Item><cbc:Name>Tea</cbc:Name>"
         "<cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>6</cbc:Percent>"
         "</cac:ClassifiedTaxCategory><cac:ClassifiedTaxCategory><cbc:ID>E</cbc:ID>"
         "</cac:ClassifiedTaxCategory></cac:Item></cac:InvoiceLine>"),
     {"BG-25[1]/BG-30[2]/BT-151 = E"},
     [](const model::ENInvoice &i) { return decimalText(i.lines[0].vat->rate); },
     "6"},
};

// Names each WrittenTwice test after its case, as for BindingTrap.
INSTANTIATE_TEST_SUITE_P(Terms, WrittenTwice, testing::ValuesIn(writtenTwiceCases),
                         [](const testing::TestParamInfo<WrittenTwiceCase> &info) {
                             return std::string(info.param.name);
                         });

// A UBL note's "#CODE#" prefix is XRechnung's way of writing the subject code: the typed
// model reads it (and only in UBL, only as three capital letters between two "#"); the term
// list keeps the text as written (UblNoteKeepsItsCodePrefix above).
TEST(TypedInvoice, ReadsTheSubjectCodeInFrontOfAUblNote)
{
    // Five UBL notes cover one edge each. The first has a code and spaces that should be trimmed,
    // the second a two-letter code, the third a lower-case code. The fourth has the code at the
    // end instead of the front, and the fifth has a code with no text after it.
    const std::optional<terms::TermTree> tree =
        read(ubl("<cbc:Note>#ADU# Deliver to gate 3 </cbc:Note><cbc:Note>#AD#short</cbc:Note>"
                 "<cbc:Note>#adu#lower</cbc:Note><cbc:Note>Plain #ADU#</cbc:Note>"
                 "<cbc:Note>#ADU#</cbc:Note>"));
    ASSERT_TRUE(tree);
    // The subject code is read here, in the typed model. The term tree still holds each note text
    // exactly as written.
    const model::ENInvoice invoice = terms::typedInvoice(*tree);
    // Only three capital letters at the very start count as a code. The rest of the note, trimmed,
    // becomes the text, so "#ADU# Deliver to gate 3 " gives the code ADU and the text "Deliver to
    // gate 3", and "#ADU#" gives ADU with an empty text. The other three notes keep their full
    // text with no code.
    const std::vector<model::ENNote> expected = {
        {"ADU", "Deliver to gate 3"},
        {std::nullopt, "#AD#short"},
        {std::nullopt, "#adu#lower"},
        {std::nullopt, "Plain #ADU#"},
        {"ADU", ""},
    };
    // One vector comparison also checks that the notes stay in written order and that none is
    // dropped.
    EXPECT_EQ(invoice.notes, expected);

    // The same prefix in a CII note must stay part of the text, because the model reads the prefix
    // only in UBL.
    const std::optional<terms::TermTree> inCii =
        read(cii("<rsm:ExchangedDocument><ram:IncludedNote><ram:Content>#ADU#Deliver</ram:Content>"
                 "</ram:IncludedNote></rsm:ExchangedDocument>"));
    ASSERT_TRUE(inCii);
    const model::ENInvoice ciiInvoice = terms::typedInvoice(*inCii);
    ASSERT_EQ(ciiInvoice.notes.size(), 1u);
    EXPECT_EQ(ciiInvoice.notes[0], (model::ENNote{std::nullopt, "#ADU#Deliver"}))
        << "a CII note has its own element for the code";
}

// A chain of lines, each the parent of the next, nests no deeper than 64 sub-invoice lines:
// the next line starts a line of its own, so that no file can make the reading recurse
// without end.
TEST(TermTree, SubInvoiceLinesNestSixtyFourDeepAtMost)
{
    // Builds a chain of 200 CII lines, L0 to L199, each naming the previous one as its parent.
    // Without a cap this chain would nest 199 levels deep.
    std::string lines = ciiLine("L0", "", "Item 0");
    for (int i = 1; i < 200; ++i) {
        lines += ciiLine("L" + std::to_string(i), "L" + std::to_string(i - 1),
                         "Item " + std::to_string(i));
    }
    const std::optional<terms::TermTree> tree =
        read(cii(std::string(extensionContext) + ciiTransaction(lines)));
    ASSERT_TRUE(tree);
    // Once a chain is 64 sub-lines deep, the next line begins a new top-level line. L0 holds L1 to
    // L64, L65 starts again, and so on: 200 lines give tops at L0, L65, L130 and L195, the last
    // holding only L196 to L199.
    const std::vector<const terms::Group *> top = tree->invoice.groupsOf("BG-25");
    ASSERT_EQ(top.size(), 4u); // L0, L65, L130, L195
    // The second top-level line is L65, the first line after the 64-deep cap.
    EXPECT_EQ(top[1]->term("BT-126")->value, "L65");
    std::size_t depth = 0;
    // The assignment in the condition moves down to the first BG-DEX-01 child on each pass and
    // stops at the first group without one, so `depth` counts the nesting levels under L0.
    for (const terms::Group *g = top[0]; (g = g->group("BG-DEX-01"));) {
        ++depth;
    }
    // L1 through L64 make exactly 64 levels under L0.
    EXPECT_EQ(depth, 64u);
    // The typed model has one line per top-level BG-25, so the sub-lines under each do not add to
    // the count.
    EXPECT_EQ(terms::typedInvoice(*tree).lines.size(), 4u);
}

// IDs are compared by length, address and last character before their text: equal texts
// at other addresses are the same ID, texts that differ anywhere are not.
TEST(TermTree, FindsTermsAndGroupsByTheirIdWhereverItIsHeld)
{
    // These IDs are std::string copies, so their characters live at other addresses than the
    // literals stored in the group. A lookup that compared only addresses would miss them.
    const std::string heldElsewhere[] = {"BT-126", "BT-127", "BG-25", "BT-1"};
    terms::Group group;
    // BT-136 has the same length and last character as BT-126, and BT-1 is a prefix of both. Any
    // comparison that stopped short of the full text would confuse them.
    for (const char *id : {"BT-126", "BT-136", "BT-127", "BT-1"}) {
        terms::Term term;
        term.id = id;
        term.value = std::string("value of ") + id;
        group.terms.push_back(term);
    }
    // Two child groups, so that BG-25 is found even when it is not the first group and BG-2 cannot
    // match either one by prefix.
    group.groups.push_back(terms::Group{"BG-26", 1, std::nullopt, {}, {}});
    group.groups.push_back(terms::Group{"BG-25", 1, std::nullopt, {}, {}});
    for (const std::string &id : heldElsewhere) {
        SCOPED_TRACE(id);
        // Term and group lookups are separate. A BT ID must find a term and no group, and a BG ID
        // must find a group and no term.
        const terms::Term *term = group.term(std::string_view(id));
        const terms::Group *found = group.group(std::string_view(id));
        if (id.starts_with("BG")) {
            EXPECT_EQ(term, nullptr);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->id, id);
        } else {
            ASSERT_NE(term, nullptr);
            EXPECT_EQ(term->value, "value of " + id);
            EXPECT_EQ(found, nullptr);
        }
    }
    // Each absent ID nearly matches one that is held. BT-12 and BG-2 are prefixes, BT-1260 is
    // longer, and BT-116 and BT-226 have the same length and last character as BT-126 but differ
    // inside. The empty ID is also checked.
    for (const std::string_view absent : {"BT-12", "BT-116", "BT-226", "BT-1260", "", "BG-2"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(group.term(absent), nullptr);
        EXPECT_EQ(group.group(absent), nullptr);
    }
    // An empty literal and a default string_view count as the same ID.
    EXPECT_TRUE(terms::sameId("", std::string_view()));
    // termsOf also takes a std::string and returns every term with that ID. There is only one
    // BT-127, so the result has one entry.
    EXPECT_EQ(group.termsOf(std::string("BT-127")).size(), 1u);
}

TEST(TermTree, KeepsTheLineOfEachElement)
{
    const std::optional<terms::TermTree> tree =
        read(ubl("\n<cbc:ID>INV-1</cbc:ID>\n\n<cbc:IssueDate>2024-03-01</cbc:IssueDate>"));
    ASSERT_TRUE(tree);
    ASSERT_NE(tree->invoice.term("BT-1"), nullptr);
    // Lines are counted from 1, as in a text editor.
    EXPECT_EQ(tree->invoice.term("BT-1")->line, 4u);
    EXPECT_EQ(tree->invoice.term("BT-2")->line, 6u);

    // Beyond line 65,535 as well, where libxml2 alone gives one number for all lines.
    const std::optional<terms::TermTree> tall =
        read(ubl("\n<cbc:ID>INV-1</cbc:ID>" + std::string(70000, '\n') +
                 "<cbc:IssueDate>2024-03-01</cbc:IssueDate>"));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->invoice.term("BT-1")->line, 4u);
    EXPECT_EQ(tall->invoice.term("BT-2")->line, 70004u);
}

TEST(TermTree, NothingWhereNoInvoiceIs)
{
    // Well-formed XML whose root is not an invoice is parsed, but readTerms returns nullopt for
    // it.
    EXPECT_FALSE(read("<Order><ID>1</ID></Order>").has_value());
}

// Reads a whole fixture file from the data directory set at build time, in binary mode so line
// endings are kept. A file that cannot be opened gives empty text.
std::string fileText(const std::string &name)
{
    std::ifstream in(std::string(VELLORA_TEST_DATA_DIR) + "/terms/" + name, std::ios::binary);
    std::stringstream text;
    // Copies the whole stream buffer at once, with no line-by-line reading that could change line
    // endings.
    text << in.rdbuf();
    return text.str();
}

// The same invoice written in UBL and in CII: the bindings put every value in the same term,
// so the two trees list the same terms and make the same typed model. What the syntaxes
// write differently is the VAT identifier's scheme, which only CII states ("VA").
TEST(BothSyntaxes, TheSameInvoiceGivesTheSameTermsAndModel)
{
    // twin-ubl.xml and twin-cii.xml hold the same invoice, one in each syntax.
    const std::optional<terms::TermTree> ubl = read(fileText("twin-ubl.xml"));
    const std::optional<terms::TermTree> cii = read(fileText("twin-cii.xml"));
    ASSERT_TRUE(ubl && cii);
    EXPECT_EQ(ubl->syntax, terms::TermSyntax::ubl);
    EXPECT_EQ(cii->syntax, terms::TermSyntax::cii);
    // Both lists are sorted so that the comparison ignores the order in which each syntax writes
    // its elements.
    std::vector<std::string> ublTerms = flat(*ubl);
    std::vector<std::string> ciiTerms = flat(*cii);
    std::sort(ublTerms.begin(), ublTerms.end());
    std::sort(ciiTerms.begin(), ciiTerms.end());
    // CII states the seller VAT ID's scheme and UBL does not. This line is rewritten without its
    // scheme so the two lists can match; the ASSERT makes sure the scheme is really there first.
    const auto vat =
        std::find(ciiTerms.begin(), ciiTerms.end(), "BG-4[1]/BT-31 = DE123456789 (scheme VA)");
    ASSERT_NE(vat, ciiTerms.end());
    *vat = "BG-4[1]/BT-31 = DE123456789";
    // The note's subject code: CII has an element for it, UBL writes it in front of the text.
    const auto code = std::find(ciiTerms.begin(), ciiTerms.end(), "BG-1[1]/BT-21 = AAI");
    // The CII note's separate subject code is removed from the list...
    ASSERT_NE(code, ciiTerms.end());
    ciiTerms.erase(code);
    // ...and written back in front of the note text as "#AAI#", the way the UBL twin holds it in
    // BT-22.
    const auto note = std::find(ciiTerms.begin(), ciiTerms.end(), "BG-1[1]/BT-22 = Thank you");
    ASSERT_NE(note, ciiTerms.end());
    *note = "BG-1[1]/BT-22 = #AAI#Thank you";
    // The rewrite changed the text of an element, so the list is sorted again before the
    // comparison.
    std::sort(ciiTerms.begin(), ciiTerms.end());
    // After those two changes, the two lists must be equal line for line.
    EXPECT_EQ(ublTerms, ciiTerms);
    // More than 70 terms, so that the test cannot pass on two nearly empty trees.
    EXPECT_GT(ublTerms.size(), 70u);

    model::ENInvoice fromUbl = terms::typedInvoice(*ubl);
    model::ENInvoice fromCii = terms::typedInvoice(*cii);
    ASSERT_TRUE(fromCii.seller && fromCii.seller->vatIdentifier);
    EXPECT_EQ(fromCii.seller->vatIdentifier->schemeIdentifier, "VA");
    // The only model difference left is the VAT identifier's scheme. It is reset on the CII side
    // after checking it was "VA".
    fromCii.seller->vatIdentifier->schemeIdentifier.reset();
    // Uses the model's == operator, with EXPECT_TRUE because only the result is checked here.
    EXPECT_TRUE(fromUbl == fromCii);
    // A few of the values, so that equal does not mean equally empty.
    EXPECT_EQ(fromUbl.paymentDueDate, model::Date::fromYearMonthDay(2024, 3, 31));
    ASSERT_EQ(fromUbl.notes.size(), 1u);
    EXPECT_EQ(fromUbl.notes[0].subjectCode, "AAI");
    ASSERT_EQ(fromUbl.paymentInstructions.size(), 1u);
    EXPECT_EQ(fromUbl.paymentInstructions[0].creditTransfers.size(), 2u);
    ASSERT_TRUE(fromUbl.invoicingPeriod);
    // The end date is 29 February 2024 (2024 is a leap year), which the date parser must accept.
    EXPECT_EQ(fromUbl.invoicingPeriod->endDate, model::Date::fromYearMonthDay(2024, 2, 29));
    ASSERT_EQ(fromUbl.lines.size(), 1u);
    ASSERT_TRUE(fromUbl.lines[0].price);
    EXPECT_EQ(fromUbl.lines[0].price->grossPrice, model::Decimal::fromString("60.00"));
    EXPECT_EQ(fromUbl.lines[0].allowances.size(), 1u);
    ASSERT_TRUE(fromUbl.payee);
    EXPECT_EQ(fromUbl.payee->name, "Factor Bank");
}

TEST(TypedInvoice, HoldsWhatReadsAsItsTypeAndNothingElse)
{
    // Each element tests one conversion: an ID with spaces, the impossible date 2024-02-30, a
    // decimal comma in "1,19", and a fractional quantity of 2.5.
    const std::optional<terms::TermTree> tree = read(
        ubl("<cbc:ID> INV-9 </cbc:ID><cbc:IssueDate>2024-02-30</cbc:IssueDate>"
            "<cbc:DueDate>2024-04-01</cbc:DueDate><cbc:BuyerReference>04011000-12345-67"
            "</cbc:BuyerReference><cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>"
            "Muster GmbH</cbc:Name></cac:PartyName></cac:Party></cac:AccountingSupplierParty>"
            "<cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"EUR\">1,19</cbc:PayableAmount>"
            "<cbc:TaxExclusiveAmount currencyID=\"EUR\">100.00</cbc:TaxExclusiveAmount>"
            "</cac:LegalMonetaryTotal>"
            "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode=\"C62\">2.5"
            "</cbc:InvoicedQuantity></cac:InvoiceLine>"));
    ASSERT_TRUE(tree);
    const model::ENInvoice invoice = terms::typedInvoice(*tree);
    // Spaces around the ID text are trimmed in the model.
    EXPECT_EQ(invoice.number, "INV-9");
    // Text that is not a valid date leaves the model's date empty instead of being adjusted to
    // another day, while the tree below still keeps "2024-02-30" as written.
    EXPECT_FALSE(invoice.issueDate.has_value()) << "no 30 February";
    EXPECT_EQ(tree->invoice.term("BT-2")->value, "2024-02-30");
    EXPECT_EQ(invoice.paymentDueDate, model::Date::fromYearMonthDay(2024, 4, 1));
    EXPECT_EQ(invoice.buyerReference, "04011000-12345-67");
    ASSERT_TRUE(invoice.seller);
    EXPECT_EQ(invoice.seller->tradingName, "Muster GmbH");
    ASSERT_TRUE(invoice.totals);
    // "1,19" uses a decimal comma, so it does not read as a decimal and the amount is left empty.
    // The point-separated "100.00" next to it does read.
    EXPECT_FALSE(invoice.totals->amountDueForPayment.has_value()) << "a decimal comma";
    EXPECT_EQ(invoice.totals->totalWithoutVat, model::Decimal::fromString("100.00"));
    ASSERT_EQ(invoice.lines.size(), 1u);
    // Quantities keep fractions, so "2.5" reads as a decimal, not a whole number.
    EXPECT_EQ(invoice.lines[0].quantity, model::Decimal::fromString("2.5"));
    EXPECT_EQ(invoice.lines[0].quantityUnitCode, "C62");
}

TEST(TypedInvoice, KeepsEveryMeansOfPayment)
{
    // Two means of payment with different codes, a credit transfer and a card. They must stay two
    // separate instructions in written order.
    const std::optional<terms::TermTree> tree =
        read(ubl("<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
                 "<cac:PayeeFinancialAccount><cbc:ID>DE02120300000000202051</cbc:ID>"
                 "</cac:PayeeFinancialAccount></cac:PaymentMeans>"
                 "<cac:PaymentMeans><cbc:PaymentMeansCode>48</cbc:PaymentMeansCode>"
                 "<cac:CardAccount><cbc:PrimaryAccountNumberID>1234</cbc:PrimaryAccountNumberID>"
                 "</cac:CardAccount></cac:PaymentMeans>"));
    ASSERT_TRUE(tree);
    const model::ENInvoice invoice = terms::typedInvoice(*tree);
    // The model keeps both instructions, not just the first one the way it does for repeated
    // single-valued terms.
    ASSERT_EQ(invoice.paymentInstructions.size(), 2u);
    EXPECT_EQ(invoice.paymentInstructions[0].meansTypeCode, "58");
    ASSERT_EQ(invoice.paymentInstructions[0].creditTransfers.size(), 1u);
    EXPECT_EQ(invoice.paymentInstructions[0].creditTransfers[0].accountIdentifier->value,
              "DE02120300000000202051");
    EXPECT_EQ(invoice.paymentInstructions[1].meansTypeCode, "48");
    // The card number sits in its own card part of the second instruction, not in creditTransfers.
    ASSERT_TRUE(invoice.paymentInstructions[1].card);
    EXPECT_EQ(invoice.paymentInstructions[1].card->primaryAccountNumber, "1234");
}

TEST(TypedInvoice, NestsSubInvoiceLinesUnderTheirLine)
{
    const std::optional<terms::TermTree> tree =
        read(cii(std::string(extensionContext) +
                 ciiTransaction(ciiLine("1", "", "Kit") + ciiLine("1.1", "1", "Bolt"))));
    ASSERT_TRUE(tree);
    const model::ENInvoice invoice = terms::typedInvoice(*tree);
    ASSERT_EQ(invoice.lines.size(), 1u);
    ASSERT_EQ(invoice.lines[0].subLines.size(), 1u);
    EXPECT_EQ(invoice.lines[0].subLines[0].identifier, "1.1");
    ASSERT_TRUE(invoice.lines[0].subLines[0].item);
    EXPECT_EQ(invoice.lines[0].subLines[0].item->name, "Bolt");
}

TEST(TypedInvoice, SharesTheAttachedDocumentWithTheTree)
{
    const std::optional<terms::TermTree> tree =
        read(ubl("<cac:AdditionalDocumentReference><cbc:ID>Doc</cbc:ID><cac:Attachment>"
                 "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/csv\" filename=\"a.csv\">"
                 "QUJD</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>"
                 "</cac:AdditionalDocumentReference>"));
    ASSERT_TRUE(tree);
    // invoiceTerms wraps the tree. Calling invoice() on the result gives the typed model built
    // from it.
    const terms::InvoiceTerms terms = terms::invoiceTerms(*tree);
    ASSERT_EQ(terms.invoice().supportingDocuments.size(), 1u);
    // The attachment's content, MIME code and filename come from the element text and its mimeCode
    // and filename attributes.
    const auto &attached = terms.invoice().supportingDocuments[0].attachedDocument;
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->content, "QUJD");
    EXPECT_EQ(attached->mimeCode, "text/csv");
    EXPECT_EQ(attached->filename, "a.csv");
    const terms::Term *term = terms.tree.invoice.group("BG-24")->term("BT-125");
    ASSERT_TRUE(term && term->details && term->details->content);
    // The model and the tree's BT-125 term refer to the same content bytes, so the embedded
    // document is held once and not copied.
    EXPECT_TRUE(term->details->content->sharesBytesWith(attached->content));
    // text() and mimeCode() read the same details, so the term shows the same content and MIME
    // code as the model.
    EXPECT_EQ(term->text(), "QUJD");
    EXPECT_EQ(term->mimeCode(), "text/csv");
}

// The typed model is made once, when first asked for, from whichever thread asks first,
// and is the one typedInvoice gives; copies of the terms share it.
TEST(TypedInvoice, IsMadeOnceWhenAskedAndSharedByCopies)
{
    const std::optional<terms::TermTree> tree =
        read(ubl("<cbc:ID>INV-7</cbc:ID><cbc:IssueDate>2024-03-01</cbc:IssueDate>"));
    ASSERT_TRUE(tree);
    // Copying the terms lets the threads below reach one shared model through two different
    // objects.
    const terms::InvoiceTerms terms = terms::invoiceTerms(*tree);
    const terms::InvoiceTerms copy = terms;
    // One slot per thread, so no two threads write the same element and no lock is needed.
    std::vector<const model::ENInvoice *> seen(8);
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // Even-numbered threads ask the original and odd-numbered ones the copy, all at about
            // the same time. Each stores the address of the model it got back.
            threads.emplace_back([&, i] { seen[i] = &(i % 2 ? copy : terms).invoice(); });
        }
        // All threads are joined before `seen` is read, so every pointer has been written and the
        // threads are done.
        for (std::thread &thread : threads) {
            thread.join();
        }
    }
    // All eight addresses are equal: one model was built and both objects handed it out.
    for (const model::ENInvoice *invoice : seen) {
        EXPECT_EQ(invoice, seen.front());
    }
    // The shared model equals one built directly by typedInvoice from the same tree.
    EXPECT_EQ(*seen.front(), terms::typedInvoice(*tree));
    EXPECT_EQ(seen.front()->number, std::optional<std::string>("INV-7"));
    // Terms made apart from the same tree are equal, each with a typed model of its own.
    const terms::InvoiceTerms again = terms::invoiceTerms(*tree);
    // Terms built separately from the same tree compare equal...
    EXPECT_EQ(again, terms);
    // ...but each has its own model, at a different address from the shared one.
    EXPECT_NE(&again.invoice(), seen.front());
}

TEST(VelloraDocumentTerms, ReadInTheSameReadAsTheModel)
{
    // Cases are UBL, CII, XML that is not an invoice, and text that is not XML. Terms are expected
    // only for the two invoices.
    const struct
    {
        std::string text;
        bool hasTerms;
    } cases[] = {
        {ubl("<cbc:ID>U-1</cbc:ID>"), true},
        {cii("<rsm:ExchangedDocument><ram:ID>C-1</ram:ID></rsm:ExchangedDocument>"), true},
        {"<Order/>", false},
        {"not xml", false},
    };
    for (const auto &c : cases) {
        // fromBytes gives a VelloraDocument for all four cases, "not xml" included. Only terms()
        // shows whether an invoice was found.
        auto read = parser::VelloraDocument::fromBytes(c.text);
        ASSERT_TRUE(std::holds_alternative<parser::VelloraDocument>(read));
        const auto &document = std::get<parser::VelloraDocument>(read);
        // Terms exist only for the two invoices. For each of them the typed model must hold the
        // invoice number, U-1 or C-1.
        EXPECT_EQ(document.terms().has_value(), c.hasTerms) << c.text;
        if (c.hasTerms) {
            EXPECT_TRUE(document.terms()->invoice().number.has_value());
        }
        // A read that skips the terms reads the same model without them.
        auto skipped = parser::VelloraDocument::fromBytes(c.text, {.readTerms = false});
        ASSERT_TRUE(std::holds_alternative<parser::VelloraDocument>(skipped));
        const auto &without = std::get<parser::VelloraDocument>(skipped);
        // With readTerms set to false there are never terms, not even for the invoices.
        EXPECT_FALSE(without.terms().has_value()) << c.text;
        // Skipping terms must not change the syntax that is detected.
        EXPECT_EQ(without.syntax(), document.syntax()) << c.text;
        // Only whether UBL info exists is compared, not its contents; it must be present in both
        // reads or absent in both.
        EXPECT_EQ(without.ublInfo() != nullptr, document.ublInfo() != nullptr) << c.text;
    }
}

TEST(Catalogue, HoldsEveryTermOnceUnderAGroupItHolds)
{
    // Collects every ID seen, to catch one listed twice and to check the numbering below.
    std::set<std::string_view> ids;
    for (const terms::TermInfo &info : terms::catalogue()) {
        // insert().second is false for an ID seen before, so each ID appearing twice in the
        // catalogue fails once.
        EXPECT_TRUE(ids.insert(info.id).second) << "twice: " << info.id;
        EXPECT_FALSE(info.name.empty()) << info.id;
        if (!info.parent.empty()) {
            // A parent must be a catalogue entry of group type. ASSERT stops this test before a
            // null parent is read.
            const terms::TermInfo *parent = terms::findTerm(info.parent);
            ASSERT_NE(parent, nullptr) << info.id;
            EXPECT_EQ(parent->type, terms::DataType::group) << info.id;
        }
    }
    // EN 16931 numbers its terms BT-1 … BT-165 (there is no BT-4) and its groups BG-1 …
    // BG-32.
    for (int n = 1; n <= 165; ++n) {
        // BT-4 is skipped because the catalogue must not hold it, as findTerm("BT-4") checks
        // below.
        if (n != 4) {
            EXPECT_TRUE(ids.count("BT-" + std::to_string(n))) << n;
        }
    }
    // Every group number from 1 to 32 must also be in the catalogue.
    for (int n = 1; n <= 32; ++n) {
        EXPECT_TRUE(ids.count("BG-" + std::to_string(n))) << n;
    }
    // A number that does not exist gives null from findTerm.
    EXPECT_EQ(terms::findTerm("BT-4"), nullptr);
    ASSERT_NE(terms::findTerm("BT-9"), nullptr);
    // One known entry is checked by name and type, so that the catalogue's contents are tested and
    // not just its size.
    EXPECT_EQ(terms::findTerm("BT-9")->name, "Payment due date");
    EXPECT_EQ(terms::findTerm("BT-9")->type, terms::DataType::date);
}

TEST(Catalogue, NamesEveryTermTheBindingsRead)
{
    // Every term and group a binding puts into a tree is in the catalogue, so that a
    // label or a rule can be found for it.
    const std::string everything = ubl(
        "<cbc:CustomizationID>urn:xeinkauf.de:kosit:extension:xrechnung_3.0</cbc:CustomizationID>"
        "<cbc:Note>#AAI#x</cbc:Note><cac:InvoiceLine><cbc:ID>1</cbc:ID><cac:SubInvoiceLine>"
        "<cbc:ID>2</cbc:ID><cac:Item><cbc:Name>n</cbc:Name></cac:Item></cac:SubInvoiceLine>"
        "</cac:InvoiceLine><cac:PrepaidPayment><cbc:ID>x</cbc:ID></cac:PrepaidPayment>");
    // One UBL invoice with a note code, a sub-invoice line under an extension ID, and a prepaid
    // payment. It brings in terms and groups that a plain invoice never would.
    const std::optional<terms::TermTree> tree = read(everything);
    ASSERT_TRUE(tree);
    // Walks the tree with an explicit stack, starting at the root, so every nested group and term
    // is checked at any depth.
    std::vector<const terms::Group *> groups = {&tree->invoice};
    while (!groups.empty()) {
        const terms::Group *group = groups.back();
        groups.pop_back();
        // The root group has an empty ID and is not a catalogue entry, so it is skipped. Every
        // other group must be in the catalogue.
        if (!group->id.empty()) {
            EXPECT_NE(terms::findTerm(group->id), nullptr) << group->id;
        }
        for (const terms::Term &term : group->terms) {
            // Each term of the group must also be in the catalogue.
            EXPECT_NE(terms::findTerm(term.id), nullptr) << term.id;
        }
        // Children are pushed after the group is checked, so they are visited later in the walk.
        for (const terms::Group &child : group->groups) {
            groups.push_back(&child);
        }
    }
}

} // namespace
