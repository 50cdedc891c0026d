// SPDX-License-Identifier: MIT
#include "parser/ublparser.h"
#include "parser/velloradocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

using namespace vellora::model;
using vellora::parser::UBLParser;

namespace {

// Returns the parsed header of a valid result. On an invalid one it records a non-fatal failure
// with the parser's message and returns a static default-constructed info, so the caller's later
// expectations still run instead of dereferencing an absent value.
const UBLDocumentInfo &validInfo(const UBLValidationResult &result)
{
    if (!result.isValid()) {
        ADD_FAILURE() << "invalid: " << *result.message();
        static const UBLDocumentInfo empty;
        return empty;
    }
    return *result.documentInfo();
}

TEST(UBLParser, EmptyInvoiceElementHasTheDefaults)
{
    // A bare root element with no children is still a valid invoice. Each text field falls back to
    // "Unknown" rather than to an empty string, and the issue date stays absent.
    const UBLValidationResult result = UBLParser().parse("<Invoice/>");
    const UBLDocumentInfo &info = validInfo(result);
    EXPECT_EQ(info.documentType, UBLDocumentType::invoice);
    EXPECT_EQ(info.documentID, "Unknown");
    EXPECT_EQ(info.currency, "Unknown");
    EXPECT_EQ(info.ublVersion, "Unknown");
    EXPECT_FALSE(info.issueDate);
    // Comparing against a default-built info with only these four fields set checks every other
    // member at once.
    UBLDocumentInfo expected;
    expected.documentType = UBLDocumentType::invoice;
    expected.documentID = expected.currency = expected.ublVersion = "Unknown";
    EXPECT_EQ(info, expected); // every optional none, every list empty
}

// The ID has a blank on each side, and the billing reference holds a second ID and IssueDate. The
// header test expects "INV-7" and 2024-03-01, so blanks are trimmed and the reference's values,
// which come later in document order, are not taken.
constexpr const char *namespacedInvoice = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
  xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
  xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:UBLVersionID>2.1</cbc:UBLVersionID>
  <cbc:ID> INV-7 </cbc:ID>
  <cbc:IssueDate>2024-03-01</cbc:IssueDate>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:BillingReference><cac:InvoiceDocumentReference>
    <cbc:ID>OLD-1</cbc:ID><cbc:IssueDate>2023-12-01</cbc:IssueDate>
  </cac:InvoiceDocumentReference></cac:BillingReference>
</Invoice>)";

// The same content as namespacedInvoice with every prefix and namespace declaration removed, so
// the two parses must produce equal infos.
constexpr const char *plainInvoice = R"(<Invoice>
  <UBLVersionID>2.1</UBLVersionID>
  <ID> INV-7 </ID>
  <IssueDate>2024-03-01</IssueDate>
  <DocumentCurrencyCode>EUR</DocumentCurrencyCode>
  <BillingReference><InvoiceDocumentReference>
    <ID>OLD-1</ID><IssueDate>2023-12-01</IssueDate>
  </InvoiceDocumentReference></BillingReference>
</Invoice>)";

TEST(UBLParser, ReadsTheHeaderFields)
{
    const UBLValidationResult result = UBLParser().parse(namespacedInvoice);
    const UBLDocumentInfo &info = validInfo(result);
    EXPECT_EQ(info.documentID, "INV-7");
    EXPECT_EQ(info.issueDate, Date::fromYearMonthDay(2024, 3, 1));
    EXPECT_EQ(info.currency, "EUR");
    EXPECT_EQ(info.ublVersion, "2.1");
}

TEST(UBLParser, NoNamespaceReadsExactlyLikeNamespaced)
{
    const UBLValidationResult plain = UBLParser().parse(plainInvoice);
    const UBLValidationResult namespaced = UBLParser().parse(namespacedInvoice);
    // Each text is parsed separately and the whole info is compared, so any field that depended on
    // the namespace would differ here.
    EXPECT_EQ(validInfo(plain), validInfo(namespaced));
}

// One row of the parameterized header test. issueDate is held as an ISO string, and nullopt means
// the parser must find no valid date.
struct HeaderCase
{
    const char *name;
    const char *xml;
    UBLDocumentType type;
    std::string documentID;
    std::optional<std::string> issueDate;
    std::string currency;
};

// Each row follows the rule that the first matching element in document order wins. An empty first
// ID yields "" even though "X" follows, an ID inside UBLExtensions beats the header ID after it,
// and an Invoice nested in a CreditNote makes the document an invoice. Unclosed tags and stray
// text after the root still give a valid result.
const HeaderCase headerCases[] = {
    {"no_id_is_unknown", "<Invoice><IssueDate>2024-01-15</IssueDate></Invoice>",
     UBLDocumentType::invoice, "Unknown", "2024-01-15", "Unknown"},
    {"empty_first_id_is_empty", "<Invoice><ID/><ID>X</ID></Invoice>", UBLDocumentType::invoice, "",
     std::nullopt, "Unknown"},
    {"german_issue_date_is_none",
     "<Invoice><ID>A</ID><IssueDate>15.01.2024</IssueDate>"
     "<DocumentCurrencyCode>EUR</DocumentCurrencyCode></Invoice>",
     UBLDocumentType::invoice, "A", std::nullopt, "EUR"},
    {"earlier_extension_id_wins",
     "<Invoice><UBLExtensions><UBLExtension><ID>EXT-1</ID></UBLExtension></UBLExtensions>"
     "<ID>INV-1</ID></Invoice>",
     UBLDocumentType::invoice, "EXT-1", std::nullopt, "Unknown"},
    {"envelope_around_invoice",
     "<Envelope><Header><Sender>s</Sender></Header><Body><Invoice><ID>E-1</ID></Invoice>"
     "</Body></Envelope>",
     UBLDocumentType::invoice, "E-1", std::nullopt, "Unknown"},
    {"credit_note", "<CreditNote><ID>CN-1</ID></CreditNote>", UBLDocumentType::creditNote, "CN-1",
     std::nullopt, "Unknown"},
    {"both_kinds_invoice_wins", "<CreditNote><ID>B-1</ID><Invoice/></CreditNote>",
     UBLDocumentType::invoice, "B-1", std::nullopt, "Unknown"},
    {"repaired_unclosed_tags", "<Invoice><ID>R-1</ID><IssueDate>2024-02-02</IssueDate>",
     UBLDocumentType::invoice, "R-1", "2024-02-02", "Unknown"},
    {"stray_text_after_root", "<Invoice><ID>S-1</ID></Invoice> trailing junk <",
     UBLDocumentType::invoice, "S-1", std::nullopt, "Unknown"},
};

class HeaderFields : public testing::TestWithParam<HeaderCase>
{};

TEST_P(HeaderFields, FirstMatchInDocumentOrder)
{
    const HeaderCase &c = GetParam();
    const UBLValidationResult result = UBLParser().parse(c.xml);
    const UBLDocumentInfo &info = validInfo(result);
    EXPECT_EQ(info.documentType, c.type);
    EXPECT_EQ(info.documentID, c.documentID);
    // The parsed Date is mapped to its ISO string and an absent date stays absent, so one
    // comparison covers both the value and its presence.
    EXPECT_EQ(info.issueDate ? std::optional(info.issueDate->toIsoString()) : std::nullopt,
              c.issueDate);
    EXPECT_EQ(info.currency, c.currency);
}

// The row's name becomes the test name, so every name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(UBLParser, HeaderFields, testing::ValuesIn(headerCases),
                         [](const auto &info) { return std::string(info.param.name); });

// For the noInvoiceOrCreditNote kind, messagePrefix is the whole expected message. For notXml it
// is only the opening, and the XML layer's own description follows it.
struct FailureCase
{
    const char *name;
    const char *text;
    UBLValidationResult::Invalid::Kind kind;
    const char *messagePrefix;
};

constexpr auto notXml = UBLValidationResult::Invalid::Kind::notXml;
constexpr auto noDocument = UBLValidationResult::Invalid::Kind::noInvoiceOrCreditNote;

// Empty, blank-only and byte-order-mark-only input never reach an element and count as notXml.
// Well-formed XML without an element named exactly "Invoice" or "CreditNote" is
// noInvoiceOrCreditNote: matching is case sensitive, and an attribute of that name does not count.
const FailureCase failureCases[] = {
    {"empty_text", "", notXml, "Failed to parse XML: "},
    {"white_space_only", " \n\t ", notXml, "Failed to parse XML: "},
    {"not_xml", "Hello, world!", notXml, "Failed to parse XML: "},
    {"byte_order_mark_only", "\xef\xbb\xbf", notXml, "Failed to parse XML: "},
    {"no_invoice_element", "<Order><ID>1</ID></Order>", noDocument,
     "Invalid UBL document: Root element must be 'Invoice' or 'CreditNote'"},
    {"lower_case_invoice", "<invoice/>", noDocument,
     "Invalid UBL document: Root element must be 'Invoice' or 'CreditNote'"},
    {"invoice_only_as_attribute", "<Doc Invoice=\"1\"/>", noDocument,
     "Invalid UBL document: Root element must be 'Invoice' or 'CreditNote'"},
    // An undeclared prefix is not namespace-well-formed: the XML layer keeps "ubl:Invoice"
    // whole as the local name, so no Invoice element is found.
    {"undeclared_prefix", "<ubl:Invoice><cbc:ID>N</cbc:ID></ubl:Invoice>", noDocument,
     "Invalid UBL document: Root element must be 'Invoice' or 'CreditNote'"},
};

class ParseFailures : public testing::TestWithParam<FailureCase>
{};

TEST_P(ParseFailures, GiveTheInvalidOutcome)
{
    const FailureCase &c = GetParam();
    const UBLValidationResult result = UBLParser().parse(c.text);
    // Fatal, so failure() and message() are never read from a valid result.
    ASSERT_FALSE(result.isValid());
    ASSERT_NE(result.failure(), nullptr);
    EXPECT_EQ(result.failure()->kind, c.kind);
    const std::string &message = *result.message();
    // rfind with position 0 can only match at the start, so this is a starts-with check.
    EXPECT_EQ(message.rfind(c.messagePrefix, 0), 0u) << message;
    // An XML-layer failure must carry text after the prefix; the other kind must equal the prefix
    // exactly.
    if (std::string(c.messagePrefix) == "Failed to parse XML: ") {
        EXPECT_GT(message.size(), std::string(c.messagePrefix).size())
            << "the XML layer's description is missing";
    } else {
        EXPECT_EQ(message, c.messagePrefix);
    }

    // A document reads its text through the same parser: the same case, told in the
    // document's own words, and not counted as an opening.
    const auto read = vellora::parser::VelloraDocument::fromBytes(c.text);
    ASSERT_TRUE(std::holds_alternative<vellora::parser::VelloraDocument>(read));
    const auto &document = std::get<vellora::parser::VelloraDocument>(read);
    ASSERT_NE(document.validationResult()->failure(), nullptr);
    EXPECT_EQ(document.validationResult()->failure()->kind, c.kind);
    EXPECT_EQ(*document.validationResult()->message(), "Not a valid UBL document");
    EXPECT_FALSE(document.reachedParser());
}

INSTANTIATE_TEST_SUITE_P(UBLParser, ParseFailures, testing::ValuesIn(failureCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Namespaces are not checked: every document with an Invoice or CreditNote element in any
// namespace, or in none, is read.
struct NamespaceCase
{
    const char *name;
    const char *xml;
};

const NamespaceCase namespaceCases[] = {
    {"ubl_default_namespace",
     "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"><ID>N</ID>"
     "</Invoice>"},
    {"no_namespace_at_all", "<Invoice><ID>N</ID></Invoice>"},
    {"unusual_prefixes",
     "<inv:Invoice xmlns:inv=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
     "xmlns:b=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
     "<b:ID>N</b:ID></inv:Invoice>"},
    {"soap_envelope",
     "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>"
     "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"><ID>N</ID>"
     "</Invoice></s:Body></s:Envelope>"},
    {"invoice_in_credit_note_namespace",
     "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\"><ID>N</ID>"
     "</Invoice>"},
    {"foreign_namespace", "<Invoice xmlns=\"urn:example:invoices\"><ID>N</ID></Invoice>"},
    {"cbc_prefix_bound_elsewhere",
     "<Invoice xmlns:cbc=\"urn:example:basic\"><cbc:ID>N</cbc:ID></Invoice>"},
};

class NamespaceRule : public testing::TestWithParam<NamespaceCase>
{};

TEST_P(NamespaceRule, EveryNamespaceIsRead)
{
    const UBLValidationResult result = UBLParser().parse(GetParam().xml);
    ASSERT_TRUE(result.isValid()) << *result.message();
    EXPECT_EQ(result.documentInfo()->documentID, "N");
}

INSTANTIATE_TEST_SUITE_P(UBLParser, NamespaceRule, testing::ValuesIn(namespaceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UBLParser, OneParserServesManyParses)
{
    // The same const parser serves both calls. The second result's ID and type show that nothing
    // from the first parse carries over.
    const UBLParser parser;
    const auto first = parser.parse("<Invoice><ID>1</ID></Invoice>");
    const auto second = parser.parse("<CreditNote><ID>2</ID></CreditNote>");
    EXPECT_EQ(first.documentInfo()->documentID, "1");
    EXPECT_EQ(second.documentInfo()->documentID, "2");
    EXPECT_EQ(second.documentInfo()->documentType, UBLDocumentType::creditNote);
}

TEST(UBLParser, EncodingDeclarationIsOverriddenByUtf8)
{
    // The text is UTF-8 whatever the declaration says; an ISO-8859-1 declaration must not
    // turn "ü" into two characters.
    const auto result = UBLParser().parse(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Invoice><ID>M\xc3\xbcller</ID>"
        "</Invoice>");
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(result.documentInfo()->documentID, "M\xc3\xbcller");
}

TEST(UBLParser, ExternalEntitiesAreNotFetched)
{
    // The DOCTYPE declares an external entity. The expected ID "AB" shows that the reference
    // expands to nothing instead of to the named file's contents.
    const auto result = UBLParser().parse(
        "<?xml version=\"1.0\"?><!DOCTYPE Invoice [<!ENTITY x SYSTEM \"/etc/hostname\">]>"
        "<Invoice><ID>A&x;B</ID></Invoice>");
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(result.documentInfo()->documentID, "AB");
}

TEST(UBLParser, LargeEmbeddedContentKeepsWhatFollowsIt)
{
    // A text node above libxml2's default 10 MB limit must not cut the document short.
    std::string xml = "<Invoice><ID>BIG</ID><Attachment><Data>";
    // 12,000,000 bytes of text, above the 10 MB limit named above. The date and currency written
    // after it must still be read.
    xml.append(12 * 1000 * 1000, 'A');
    xml += "</Data></Attachment><IssueDate>2024-05-06</IssueDate>"
           "<DocumentCurrencyCode>EUR</DocumentCurrencyCode></Invoice>";
    const auto result = UBLParser().parse(xml);
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(result.documentInfo()->issueDate, Date::fromYearMonthDay(2024, 5, 6));
    EXPECT_EQ(result.documentInfo()->currency, "EUR");
}

TEST(UBLParser, EntityExpansionBombStaysSmall)
{
    // Ten levels of ten-fold expansion would be 3 GB of text; the parse must refuse to
    // build it and still come back at once.
    std::string declarations = "<!ENTITY l0 \"lollollollollollollollollollol\">";
    for (int i = 1; i < 10; ++i) {
        std::string value;
        for (int j = 0; j < 10; ++j) {
            value += "&l" + std::to_string(i - 1) + ";";
        }
        declarations += "<!ENTITY l" + std::to_string(i) + " \"" + value + "\">";
    }
    const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE Invoice [" + declarations +
                            "]><Invoice><ID>&l9;</ID><DocumentCurrencyCode>EUR"
                            "</DocumentCurrencyCode></Invoice>";
    const auto result = UBLParser().parse(xml);
    ASSERT_TRUE(result.isValid());
    // The result must stay valid while the ID stays below 1,000,000 bytes, far below the full
    // expansion.
    EXPECT_LT(result.documentInfo()->documentID.size(), 1000u * 1000u);
}

} // namespace

// The text is UTF-8 whatever its declaration names, also in the parts of a long text that
// the XML layer reads long after the declaration.
struct EncodingCase
{
    const char *name;
    std::string text;
};

// 71,680 bytes of filler placed before the ID, so the ID lies well past the start of the text.
const std::string padding(70 * 1024, 'x'); // beyond the first piece the XML layer reads

// Every text holds the same UTF-8 bytes for the ID. The cases differ only in the declared
// encoding, a byte-order mark, and whether the ID lies beyond the padding.
const EncodingCase encodingCases[] = {
    {"latin1_declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                        "<Invoice><ID>M\xc3\xbcller</ID></Invoice>"},
    {"latin1_declared_name_far_below",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Invoice><Note>" + padding +
         "</Note><ID>M\xc3\xbcller</ID></Invoice>"},
    {"utf16_declared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                       "<Invoice><ID>M\xc3\xbcller</ID></Invoice>"},
    {"byte_order_mark_name_far_below", "\xef\xbb\xbf<?xml version=\"1.0\"?><Invoice><Note>" +
                                           padding + "</Note><ID>M\xc3\xbcller</ID></Invoice>"},
};

class Encoding : public testing::TestWithParam<EncodingCase>
{};

TEST_P(Encoding, TextIsReadAsUtf8)
{
    const UBLValidationResult result = UBLParser().parse(GetParam().text);
    ASSERT_TRUE(result.isValid()) << *result.message();
    EXPECT_EQ(result.documentInfo()->documentID, "M\xc3\xbcller");
}

INSTANTIATE_TEST_SUITE_P(UBLParser, Encoding, testing::ValuesIn(encodingCases),
                         [](const auto &info) { return std::string(info.param.name); });
