// SPDX-License-Identifier: MIT
#include "model/bytescan.h"
#include "model/text.h"
#include "parser/primitives.h"
#include "parser/references.h"
#include "parserfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace vellora::model;
using namespace vellora::parser;
using namespace vellora::parser::testing;

namespace {

// Parsed on the first call and kept in a function-local static for the rest of the run, so every
// ReferenceFields case reads the same model instead of parsing references.xml again.
const UBLDocumentInfo &referencesModel()
{
    static const UBLDocumentInfo info = parseModel(readFixture("references.xml"));
    return info;
}

// Each case names one field of the references fixture and the text expected there, and
// std::nullopt expects the field to be absent. Values are compared as written: 1E+2 and the +01:00
// offset stay as they are. Both address_is_the_delivery_partys and delivery_party_address_too
// expect Hamburg. The presence(...) cases check a whole sub-object rather than one text field.
const FieldCase referenceCases[] = {
    {"period_start", FIELD(d.invoicePeriod.value().startDate), "2024-01-01"},
    {"period_end", FIELD(d.invoicePeriod.value().endDate), "2024-01-31"},
    {"period_description_code", FIELD(d.invoicePeriod.value().descriptionCode), "35"},
    {"period_without_duration", FIELD(d.invoicePeriod.value().durationMeasure), std::nullopt},

    {"order_id", FIELD(d.orderReference.value().id), "PO-1"},
    {"order_sales_order_id", FIELD(d.orderReference.value().salesOrderID), "SO-1"},
    {"order_issue_date", FIELD(d.orderReference.value().issueDate), "2023-12-24"},

    {"billing_first_only", FIELD(d.billingReference.value().invoiceDocumentReference.value().id),
     "INV-OLD"},
    {"billing_uuid", FIELD(d.billingReference.value().invoiceDocumentReference.value().uuid),
     "3f2504e0-4f89-11d3-9a0c-0305e82c3301"},
    {"billing_issue_date",
     FIELD(d.billingReference.value().invoiceDocumentReference.value().issueDate), "2023-11-30"},
    {"billing_type_code",
     FIELD(d.billingReference.value().invoiceDocumentReference.value().invoiceTypeCode), "380"},
    {"billing_description",
     FIELD(d.billingReference.value().invoiceDocumentReference.value().documentDescription),
     "Corrected invoice"},

    {"contract_id", FIELD(d.contractReference.value().id), "CON-1"},
    {"contract_uuid", FIELD(d.contractReference.value().uuid), "c-uuid"},
    {"contract_issue_date", FIELD(d.contractReference.value().issueDate), "2022-01-01"},
    {"contract_type", FIELD(d.contractReference.value().contractType), "Framework"},
    {"contract_description", FIELD(d.contractReference.value().documentDescription),
     "Framework agreement"},

    {"project_id", FIELD(d.projectReference.value().id), "PRJ-1"},
    {"project_uuid", FIELD(d.projectReference.value().uuid), "p-uuid"},
    {"project_issue_date", FIELD(d.projectReference.value().issueDate), "2021-06-30"},

    {"delivery_id_from_location", FIELD(d.delivery.value().id), "LOC-1"},
    {"delivery_location", FIELD(d.delivery.value().deliveryLocation), "LOC-1"},
    {"delivery_quantity", FIELD(d.delivery.value().quantity), "12"},
    {"delivery_minimum", FIELD(d.delivery.value().minimumQuantity), "10"},
    {"delivery_maximum_exponent", FIELD(d.delivery.value().maximumQuantity), "1E+2"},
    {"actual_date", FIELD(d.delivery.value().actualDeliveryDate), "2024-01-15"},
    {"actual_time_as_written", FIELD(d.delivery.value().actualDeliveryTime), "10:30:00+01:00"},
    {"latest_date", FIELD(d.delivery.value().latestDeliveryDate), "2024-01-20"},
    {"latest_time", FIELD(d.delivery.value().latestDeliveryTime), "18:00:00"},
    {"tracking_id", FIELD(d.delivery.value().trackingID), "TRACK-42"},
    {"address_is_the_delivery_partys", FIELD(d.delivery.value().deliveryAddress.value().cityName),
     "Hamburg"},
    {"address_street", FIELD(d.delivery.value().deliveryAddress.value().streetName), "Dock 4"},
    {"address_country",
     FIELD(d.delivery.value().deliveryAddress.value().country.value().identificationCode), "DE"},
    {"delivery_party_name", FIELD(d.delivery.value().deliveryParty.value().partyNames.at(0)),
     "Warehouse North"},
    {"delivery_party_address_too",
     FIELD(d.delivery.value().deliveryParty.value().postalAddress.value().cityName), "Hamburg"},
    {"requested_start", FIELD(d.delivery.value().requestedDeliveryPeriod.value().startDate),
     "2024-01-10"},
    {"requested_end", FIELD(d.delivery.value().requestedDeliveryPeriod.value().endDate),
     "2024-01-12"},
    {"requested_description", FIELD(d.delivery.value().requestedDeliveryPeriod.value().description),
     "Mornings only"},
    {"promised_duration", FIELD(d.delivery.value().promisedDeliveryPeriod.value().durationMeasure),
     "3"},
    {"promised_unit",
     FIELD(d.delivery.value().promisedDeliveryPeriod.value().durationMeasureUnitCode), "DAY"},
    {"promised_without_start", FIELD(d.delivery.value().promisedDeliveryPeriod.value().startDate),
     std::nullopt},
    {"estimated_missing", FIELD(presence(d.delivery.value().estimatedDeliveryPeriod)),
     std::nullopt},
};

// Holds no state of its own: each parameter carries its own accessor and expected value, and
// fieldCaseName turns the case name into the test name.
class ReferenceFields : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(ReferenceFields, ReadsTheField)
{
    // Applies the case's accessor to the shared model and compares the optional result. An absent
    // field only matches a case that expects std::nullopt.
    EXPECT_EQ(GetParam().field(referencesModel()), GetParam().expected);
}

// gtest requires the generated names to be unique and made of letters, digits and underscores, so
// every case name in referenceCases must meet that rule.
INSTANTIATE_TEST_SUITE_P(Fixture, ReferenceFields, ::testing::ValuesIn(referenceCases),
                         fieldCaseName);

// Documents without a document-level element take the first one inside a line.
const FieldCase fromLineCases[] = {
    {"invoice_period_from_first_line_with_one", FIELD(d.invoicePeriod.value().startDate),
     "2024-06-01"},
    {"order_reference_from_order_line_reference", FIELD(d.orderReference.value().id), "PO-L"},
    {"line_order_reference_has_sales_order_id_at_document_level",
     FIELD(d.orderReference.value().salesOrderID), "SO-L"},
    {"delivery_from_line", FIELD(d.delivery.value().id), "DEL-L"},
    {"delivery_own_id_before_location", FIELD(d.delivery.value().deliveryLocation), "LOC-L"},
    {"delivery_without_party", FIELD(presence(d.delivery.value().deliveryParty)), std::nullopt},
    {"delivery_without_address", FIELD(presence(d.delivery.value().deliveryAddress)), std::nullopt},
    {"billing_without_invoice_reference",
     FIELD(presence(d.billingReference.value().invoiceDocumentReference)), std::nullopt},
    {"no_contract", FIELD(presence(d.contractReference)), std::nullopt},
    {"no_project", FIELD(presence(d.projectReference)), std::nullopt},
};

constexpr const char *fromLineXml = R"(<Invoice>
  <ID>L-1</ID>
  <BillingReference><AdditionalDocumentReference><ID>X</ID></AdditionalDocumentReference></BillingReference>
  <InvoiceLine><ID>1</ID></InvoiceLine>
  <InvoiceLine><ID>2</ID>
    <InvoicePeriod><StartDate>2024-06-01</StartDate></InvoicePeriod>
    <OrderLineReference><LineID>1</LineID>
      <OrderReference><ID>PO-L</ID><SalesOrderID>SO-L</SalesOrderID></OrderReference>
    </OrderLineReference>
    <Delivery><ID>DEL-L</ID><DeliveryLocation><ID>LOC-L</ID></DeliveryLocation></Delivery>
  </InvoiceLine>
  <InvoiceLine><ID>3</ID><InvoicePeriod><StartDate>2024-07-01</StartDate></InvoicePeriod></InvoiceLine>
</Invoice>)";

// Same shape as ReferenceFields, but reads fromLineXml instead of the fixture file.
class FromLine : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(FromLine, TakesTheFirstInsideALine)
{
    // Parses the short text anew for every case, unlike the cached referencesModel.
    EXPECT_EQ(GetParam().field(parseModel(fromLineXml)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixture, FromLine, ::testing::ValuesIn(fromLineCases), fieldCaseName);

TEST(References, MissingElementsGiveNone)
{
    // The smallest invoice: each reference comes back empty and the attachment list is empty,
    // rather than the parse failing.
    const UBLDocumentInfo info = parseModel("<Invoice><ID>1</ID></Invoice>");
    EXPECT_FALSE(info.orderReference);
    EXPECT_FALSE(info.billingReference);
    EXPECT_FALSE(info.contractReference);
    EXPECT_FALSE(info.projectReference);
    EXPECT_FALSE(info.delivery);
    EXPECT_FALSE(info.invoicePeriod);
    EXPECT_TRUE(info.attachments.empty());
}

// Calls the extractor directly on a Delivery node. EndpointID and Contact exist only under
// DeliveryParty, and the schemeID attribute must arrive as endpointSchemeID.
TEST(References, DeliveryPartyIsReadRelativeToTheDeliveryParty)
{
    const XmlDocument document =
        parseXml("<Delivery><DeliveryParty><EndpointID schemeID=\"0088\">E</EndpointID>"
                 "<Contact><Name>C</Name></Contact></DeliveryParty></Delivery>");
    // The local-name() test matches the element whatever namespace prefix it carries. The size
    // assertion guards the index below.
    const std::vector<XmlNode> deliveries = document.node().select("//*[local-name()='Delivery']");
    ASSERT_EQ(deliveries.size(), 1U);
    const std::optional<UBLParty> party = extractDeliveryParty(deliveries[0]);
    ASSERT_TRUE(party);
    EXPECT_EQ(party->endpointID, "E");
    EXPECT_EQ(party->endpointSchemeID, "0088");
    ASSERT_TRUE(party->contact);
    EXPECT_EQ(party->contact->name, "C");
}

// Two InvoiceDocumentReference elements exist: a sibling outside BillingReference with ID
// "outside", and one inside it that has only an invalid date.
TEST(References, InvoiceDocumentReferenceReadsBelowTheBillingReference)
{
    const XmlDocument document =
        parseXml("<Root><InvoiceDocumentReference><ID>outside</ID></InvoiceDocumentReference>"
                 "<BillingReference><InvoiceDocumentReference><IssueDate>2024-13-01</IssueDate>"
                 "</InvoiceDocumentReference></BillingReference></Root>");
    const std::vector<XmlNode> billing =
        document.node().select("//*[local-name()='BillingReference']");
    ASSERT_EQ(billing.size(), 1U);
    const std::optional<UBLInvoiceDocumentReference> reference =
        extractInvoiceDocumentReference(billing[0]);
    ASSERT_TRUE(reference);
    // Finding "outside" here would mean the lookup left the BillingReference node it was given.
    EXPECT_EQ(reference->id, std::nullopt);
    EXPECT_EQ(reference->issueDate, std::nullopt); // month 13: no date
}

// ----------------------------------------------------------------------------------------
// Attachments

// The attachment fields the parser fills from the XML, without the random id.
struct AttachmentCase
{
    // Becomes the gtest test name, so it must be unique and use only identifier characters.
    const char *name;
    // Not optional: a reference without an ID is expected as "Unknown", as in the no_id_is_unknown
    // case.
    std::string documentID;
    std::optional<std::string> filename;
    std::optional<std::string> mimeType;
    // The trimmed Base64 text with its inner line breaks kept. An empty element gives an empty
    // string, not std::nullopt.
    std::optional<std::string> embeddedData;
    std::optional<std::string> documentTypeCode;
    std::optional<std::string> documentDescription;
    // The URI text. An empty URI still counts as an external reference and gives "", as in
    // empty_uri_is_external.
    std::optional<std::string> externalReference;
};

// In the order of attachments.xml, which also holds two references that yield nothing
// (no Attachment element; an Attachment with neither content nor URI).
const AttachmentCase attachmentCases[] = {
    {"embedded_pdf_trimmed_inner_breaks_kept", "PDF-1", "invoice.pdf", "application/pdf",
     "JVBERi0xLjQK\n        JSVFT0YK", "916", "Timesheet", std::nullopt},
    {"embedded_empty_text", "EMPTY", "blank.png", "image/png", "", std::nullopt, std::nullopt,
     std::nullopt},
    {"external_only", "LINK", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
     "https://example.com/files/contract.pdf"},
    {"no_id_is_unknown", "Unknown", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
     "Anonymous", "https://example.com/a"},
    {"embedded_wins_over_external", "BOTH", "data.csv", "text/csv", "YSxiCg==", std::nullopt,
     std::nullopt, std::nullopt},
    {"attributes_as_written_missing_absent", "RAW", " scan 1.jpg ", std::nullopt, "/9j/",
     std::nullopt, std::nullopt, std::nullopt},
    {"empty_uri_is_external", "EMPTY-URI", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
     std::nullopt, ""},
};

// The parameter is an index into attachmentCases, so each case is compared with the attachment at
// the same position in document order.
class Attachments : public ::testing::TestWithParam<std::size_t>
{
protected:
    // Runs once before the suite's first test, so all seven cases share one parse of
    // attachments.xml.
    static void SetUpTestSuite()
    {
        s_attachments =
            new std::vector<UBLAttachment>(parseModel(readFixture("attachments.xml")).attachments);
    }
    // Runs after the suite's last test. Resetting the pointer to null leaves no dangling pointer
    // behind.
    static void TearDownTestSuite()
    {
        delete s_attachments;
        s_attachments = nullptr;
    }
    // Non-null only between SetUpTestSuite and TearDownTestSuite.
    static std::vector<UBLAttachment> *s_attachments;
};

std::vector<UBLAttachment> *Attachments::s_attachments = nullptr;

TEST_P(Attachments, ReadsTheReference)
{
    const AttachmentCase &expected = attachmentCases[GetParam()];
    // Checked before indexing, because a skipped reference that left a gap would shift every later
    // case onto the wrong attachment. The fixture holds 9 references, and 2 of them yield nothing,
    // so 7 attachments match the 7 cases.
    ASSERT_EQ(s_attachments->size(), std::size(attachmentCases))
        << "references without an attachment must be skipped without a gap";
    const UBLAttachment &actual = (*s_attachments)[GetParam()];
    EXPECT_EQ(actual.documentID, expected.documentID);
    EXPECT_EQ(actual.filename, expected.filename);
    EXPECT_EQ(actual.mimeType, expected.mimeType);
    EXPECT_EQ(actual.embeddedData, expected.embeddedData);
    // No case expects a documentType. The fixture's code, such as 916, goes to documentTypeCode.
    EXPECT_EQ(actual.documentType, std::nullopt);
    EXPECT_EQ(actual.documentTypeCode, expected.documentTypeCode);
    EXPECT_EQ(actual.documentDescription, expected.documentDescription);
    EXPECT_EQ(actual.externalReference, expected.externalReference);
    // Never both, never neither.
    EXPECT_NE(actual.embeddedData.has_value(), actual.externalReference.has_value());
    // The id is generated at parse time, so the cases cannot hold it. The test only requires it to
    // differ from a default-constructed Uuid.
    EXPECT_NE(actual.id, Uuid());
}

// Range yields the indices 0 to 6, and the lambda names each test after the case at that index.
INSTANTIATE_TEST_SUITE_P(Fixture, Attachments,
                         ::testing::Range<std::size_t>(0, std::size(attachmentCases)),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                             return std::string(attachmentCases[info.param].name);
                         });

// Parsing the same text twice must give the same content with new identities.
TEST(AttachmentIdentity, FreshDistinctIdsAtEveryParse)
{
    const std::string text = readFixture("attachments.xml");
    const std::vector<UBLAttachment> first = parseModel(text).attachments;
    const std::vector<UBLAttachment> second = parseModel(text).attachments;
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());

    std::set<Uuid> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Same content, new identity: the two parses' attachments are not equal.
        EXPECT_EQ(first[i].documentID, second[i].documentID);
        EXPECT_EQ(first[i].embeddedData, second[i].embeddedData);
        EXPECT_NE(first[i].id, second[i].id);
        // Attachment equality includes the id, so attachments with equal content from two parses
        // still compare unequal.
        EXPECT_NE(first[i], second[i]);
        ids.insert(first[i].id);
        ids.insert(second[i].id);
    }
    // Every id must be distinct, both within a parse and across the two parses. With the fixture's
    // 7 attachments the set must hold 14 ids.
    EXPECT_EQ(ids.size(), 2 * first.size());
}

// Copies of the model (views keep some, the sidebar keeps its rows) share an attachment's
// Base64 text instead of copying it; equal texts made apart are still equal.
TEST(AttachmentContent, CopiesShareTheBytes)
{
    const std::string text = readFixture("attachments.xml");
    const UBLDocumentInfo info = parseModel(text);
    ASSERT_FALSE(info.attachments.empty());
    // The first attachment is the PDF-1 case, which has embedded data, as the assertion below
    // requires.
    const UBLAttachment &original = info.attachments.front();
    ASSERT_TRUE(original.embeddedData);

    // Two levels of copying, the whole model and then its attachment vector, must both keep
    // sharing the same bytes.
    const UBLDocumentInfo copy = info;
    const std::vector<UBLAttachment> rows = copy.attachments;
    // sharesBytesWith tests for the same storage, which content equality alone would not show.
    EXPECT_TRUE(rows.front().embeddedData->sharesBytesWith(*original.embeddedData));
    EXPECT_EQ(rows.front(), original);

    // A second parse builds its own storage, yet its text compares equal to the first, as the two
    // checks below show.
    const UBLAttachment reparsed = parseModel(text).attachments.front();
    EXPECT_FALSE(reparsed.embeddedData->sharesBytesWith(*original.embeddedData));
    EXPECT_EQ(reparsed.embeddedData, original.embeddedData);
}

// Reading a document uses its tree up: the attachments' texts are moved out of the tree at
// the end instead of copied. The result must be exactly the copying reader's, also when one
// embedded element lies inside another's text or two references share one.
struct ConsumingCase
{
    // Used only as the printed and generated test name.
    const char *name;
    std::string text;
};

// A 60-character text that recurs in the cases below. withBlocks finds each copy of it and
// replaces that copy with base64Block.
const std::string base64Line = "JVBERi0xLjQKJcOkw7zDtsOfCjIgMCBvYmoKPDwvTGVuZ3RoIDMgMCBSPj4K";

// Each text is read both by the consuming parse and by the copying extraction in ConsumingRead.
// The tests below reach consumingCases[3] (nested_references_share_one_object) by position, so the
// order of the entries matters.
const ConsumingCase consumingCases[] = {
    {"fixture_attachments", readFixture("attachments.xml")},
    {"trimmed_with_inner_breaks",
     "<Invoice><AdditionalDocumentReference><ID>A</ID><Attachment>"
     "<EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\">\n  " +
         base64Line + "\n  " + base64Line +
         "  \n</EmbeddedDocumentBinaryObject></Attachment>"
         "</AdditionalDocumentReference></Invoice>"},
    {"short_text_stays_in_the_node",
     "<Invoice><AdditionalDocumentReference><ID>S</ID><Attachment>"
     "<EmbeddedDocumentBinaryObject>QUJD</EmbeddedDocumentBinaryObject></Attachment>"
     "</AdditionalDocumentReference></Invoice>"},
    // The outer reference's first embedded object is the inner one's: both share it.
    {"nested_references_share_one_object",
     "<Invoice><AdditionalDocumentReference><ID>OUTER</ID><Attachment><Note>"
     "<AdditionalDocumentReference><ID>INNER</ID><Attachment><EmbeddedDocumentBinaryObject>" +
         base64Line +
         "</EmbeddedDocumentBinaryObject></Attachment>"
         "</AdditionalDocumentReference></Note></Attachment></AdditionalDocumentReference>"
         "</Invoice>"},
    // The outer object's text includes the inner object's, which is moved out: the outer
    // one is read before.
    {"object_inside_an_object",
     "<Invoice><AdditionalDocumentReference><ID>OUTER</ID><Attachment>"
     "<EmbeddedDocumentBinaryObject>" +
         base64Line +
         "<X><AdditionalDocumentReference>"
         "<ID>INNER</ID><Attachment><EmbeddedDocumentBinaryObject>" +
         base64Line +
         "QUJD</EmbeddedDocumentBinaryObject></Attachment></AdditionalDocumentReference></X>"
         "</EmbeddedDocumentBinaryObject></Attachment></AdditionalDocumentReference></Invoice>"},
    // A note that holds an attachment is read before the attachment's text is moved.
    {"note_around_an_attachment",
     "<Invoice><InvoiceLine><ID>1</ID><Note>before <AdditionalDocumentReference><ID>N</ID>"
     "<Attachment><EmbeddedDocumentBinaryObject>" +
         base64Line +
         "</EmbeddedDocumentBinaryObject></Attachment></AdditionalDocumentReference> after"
         "</Note></InvoiceLine></Invoice>"},
};

// gtest prints parameters through PrintTo. Printing only the name keeps failure messages free of
// the long texts.
void PrintTo(const ConsumingCase &c, std::ostream *out)
{
    *out << c.name;
}

// Parameterised by ConsumingCase, and instantiated twice: with the texts as they are and with
// their large variants.
class ConsumingRead : public ::testing::TestWithParam<ConsumingCase>
{};

TEST_P(ConsumingRead, GivesTheCopyingReadersModel)
{
    const std::string &text = GetParam().text;
    // The consuming path parses and moves the attachment texts out of its own tree.
    const UBLValidationResult consumed = UBLParser().parse(text);
    ASSERT_TRUE(consumed.isValid());
    const XmlDocument tree = parseXml(text);
    // The copying path runs on a separately parsed tree that stays intact, giving the reference
    // model.
    UBLDocumentInfo copied = UBLParser().extractDocumentInfo(tree, UBLDocumentType::invoice);

    // A copy, so the random ids can be overwritten before the comparison.
    UBLDocumentInfo moved = *consumed.documentInfo();
    ASSERT_EQ(moved.attachments.size(), copied.attachments.size());
    ASSERT_FALSE(moved.attachments.empty());
    for (std::size_t i = 0; i < moved.attachments.size(); ++i) {
        moved.attachments[i].id = copied.attachments[i].id; // random at every read
    }
    // Compares the whole model, not only the attachments. Notes and other fields read around a
    // moved text must also match the copying reader.
    EXPECT_EQ(moved, copied);
}

// Prefixed Attachments to keep these apart from the LargeAttachments instantiation below.
INSTANTIATE_TEST_SUITE_P(Attachments, ConsumingRead, ::testing::ValuesIn(consumingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AttachmentContent, NestedReferencesShareTheMovedBytes)
{
    // consumingCases[3] nests the INNER reference inside OUTER's Attachment. Both must list the
    // same embedded object, in document order.
    const UBLDocumentInfo info = parseModel(consumingCases[3].text);
    ASSERT_EQ(info.attachments.size(), 2u);
    ASSERT_TRUE(info.attachments[0].embeddedData && info.attachments[1].embeddedData);
    // The first attachment, OUTER, carries the inner object's text as its own.
    EXPECT_EQ(*info.attachments[0].embeddedData, base64Line);
    EXPECT_TRUE(
        info.attachments[0].embeddedData->sharesBytesWith(*info.attachments[1].embeddedData));
}

// Which texts can change owner: one piece of text the tree allocated on its own.
struct TakeCase
{
    // Used only as the printed and generated test name.
    const char *name;
    // Inserted raw between <e> and </e>, so markup such as CDATA or character references is
    // parsed.
    std::string element; // the content of <e>…</e>
    // Whether canTakeText must answer true and takeTrimmedText must succeed. The test checks that
    // the two always agree.
    bool takeable;
};

// Only the long plain text and the text joined around a character reference can be taken. A short
// text, an empty element, text mixed with a child element and a CDATA section must all stay in the
// tree.
const TakeCase takeCases[] = {
    {"long_text", "  " + base64Line + "\n", true},
    {"short_text_inside_the_node", "QUJD", false},
    {"empty", "", false},
    {"text_and_element", base64Line + "<x/>", false},
    {"cdata", "<![CDATA[" + base64Line + "]]>", false},
    {"character_reference_joins_the_text", base64Line + "&#65;" + base64Line, true},
};

void PrintTo(const TakeCase &c, std::ostream *out)
{
    *out << c.name;
}

// The case's content read as <r><e>…</e></r>, and its <e>.
class TakeFromElement : public ::testing::TestWithParam<TakeCase>
{
protected:
    // An assertion failure here skips the test body, so the body may dereference element without
    // checking it.
    void SetUp() override
    {
        document.emplace(parseXml("<r><e>" + GetParam().element + "</e></r>"));
        element = document->node().first("//*[local-name()='e']");
        ASSERT_TRUE(element);
    }

    // Optional because the document can be built only in SetUp, once GetParam is known.
    std::optional<XmlDocument> document;
    std::optional<XmlNode> element;
};

// Runs takeCases; TakeLargeText runs the large cases on the same fixture.
class TakeText : public TakeFromElement
{};

TEST_P(TakeText, MovesOnlyAPieceOfItsOwn)
{
    const TakeCase &c = GetParam();
    // Taken before the take, because a successful take empties the node.
    const std::string before = trimmedText(*element);
    // canTakeText must predict the outcome of takeTrimmedText exactly.
    EXPECT_EQ(document->canTakeText(*element), c.takeable);
    const std::optional<vellora::model::SharedText> taken = document->takeTrimmedText(*element);
    EXPECT_EQ(taken.has_value(), c.takeable);
    if (taken) {
        EXPECT_EQ(*taken, before);
        // After a take the node's text is empty, and a second take is refused.
        EXPECT_EQ(element->textContent(), "") << "the tree still holds the text";
        EXPECT_FALSE(document->canTakeText(*element));
    } else {
        // A refused take must leave the node's trimmed text unchanged.
        EXPECT_EQ(trimmedText(*element), before) << "the tree lost a text it kept";
    }
}

// Prefixed XmlDocument, since this tests that class's take functions.
INSTANTIATE_TEST_SUITE_P(XmlDocument, TakeText, ::testing::ValuesIn(takeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A large text has a block of its own in the tree's memory: it changes owner without a
// copy of its bytes, and the characters the attachment's size is estimated from are
// counted on the way. The consuming read with such texts gives the copying reader's model.
const std::string base64Block = [] {
    std::string block;
    // Appends whole lines until the block reaches 100,000 bytes. With 60-byte lines that takes
    // 1,667 copies, or 100,020 bytes.
    while (block.size() < 100'000) {
        block += base64Line;
    }
    return block;
}();

// The next search starts after the inserted block. Starting anywhere inside it would find the
// block's own copies of base64Line and keep replacing them.
std::string withBlocks(std::string text)
{
    for (std::size_t at = text.find(base64Line); at != std::string::npos;
         at = text.find(base64Line, at + base64Block.size())) {
        text.replace(at, base64Line.size(), base64Block);
    }
    return text;
}

// Keeps only the cases that contain base64Line and enlarges them. short_text_stays_in_the_node has
// none, so it is dropped.
const std::vector<ConsumingCase> largeConsumingCases = [] {
    std::vector<ConsumingCase> cases;
    for (const ConsumingCase &c : consumingCases) {
        if (c.text.find(base64Line) != std::string::npos) {
            cases.push_back({c.name, withBlocks(c.text)});
        }
    }
    return cases;
}();

// The same test as before, now with texts large enough to take a block of their own in the tree.
INSTANTIATE_TEST_SUITE_P(LargeAttachments, ConsumingRead, ::testing::ValuesIn(largeConsumingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AttachmentContent, NestedReferencesShareTheMovedBlock)
{
    // The same nesting as NestedReferencesShareTheMovedBytes, but with the block in place of the
    // short line.
    const UBLDocumentInfo info = parseModel(withBlocks(consumingCases[3].text));
    ASSERT_EQ(info.attachments.size(), 2u);
    ASSERT_TRUE(info.attachments[0].embeddedData && info.attachments[1].embeddedData);
    EXPECT_EQ(*info.attachments[0].embeddedData, base64Block);
    EXPECT_TRUE(
        info.attachments[0].embeddedData->sharesBytesWith(*info.attachments[1].embeddedData));
}

// All of these must be takeable. They add CR LF line ends and bytes above ASCII to the block.
const TakeCase largeTakeCases[] = {
    {"long_text", "  " + base64Block + "\n", true},
    {"character_reference_joins_the_text", base64Block + "&#65;" + base64Block, true},
    {"lines_ending_in_cr_lf", "\r\n  " + base64Line + "\r\n" + base64Block + "\r\n\r\n", true},
    {"above_ascii", " M\xc3\xbcller \xe2\x82\xac" + base64Block + "e\xcc\x81 ", true},
};

class TakeLargeText : public TakeFromElement
{};

TEST_P(TakeLargeText, ChangesOwnerWithoutACopy)
{
    // The text as the tree holds it. kept is the trimmed range of it that a take must hand over.
    const std::optional<std::string_view> inTree = element->textView();
    ASSERT_TRUE(inTree);
    const std::string_view kept = vellora::model::trimmed(*inTree);
    const std::optional<vellora::model::SharedText> taken = document->takeTrimmedText(*element);
    ASSERT_TRUE(taken);
    // The same address proves the bytes were handed over and not copied: the taken text starts at
    // the first non-blank byte inside the tree's block.
    EXPECT_EQ(taken->data(), kept.data()) << "the bytes were copied";
    EXPECT_EQ(taken->size(), kept.size());
    // The count made on the way is the count made afresh; only ASCII is counted on the way.
    if (const std::optional<std::size_t> known = taken->knownCharacterCount()) {
        EXPECT_EQ(*known, vellora::model::characterCount(*taken));
    } else {
        EXPECT_FALSE(vellora::model::bytescan::isAscii(*taken));
    }
}

// Prefixed XmlDocument, like TakeText.
INSTANTIATE_TEST_SUITE_P(XmlDocument, TakeLargeText, ::testing::ValuesIn(largeTakeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AttachmentReference, WithoutAttachmentElementYieldsNothing)
{
    const XmlDocument document = parseXml(readFixture("attachments.xml"));
    const std::vector<XmlNode> references =
        document.node().select("//*[local-name()='AdditionalDocumentReference']");
    // All 9 references in the fixture, in document order. Indices 0 and 6 are the two that yield
    // nothing.
    ASSERT_EQ(references.size(), 9U);
    EXPECT_EQ(extractAttachment(references[0]), std::nullopt); // REF-ONLY
    EXPECT_EQ(extractAttachment(references[6]), std::nullopt); // HOLLOW
    const std::optional<UBLAttachment> pdf = extractAttachment(references[1]);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->documentID, "PDF-1");
    // 29 × 0.75 is 21.75, so the expected 21 shows the estimate is rounded down.
    EXPECT_EQ(pdf->estimatedSize(), 21); // 29 characters (with the inner break) × 0.75
}

// The empty DocumentReference in the line yields nothing. LINE-DOC comes first because it appears
// earlier in the text, even though LATE sits at document level.
TEST(AttachmentReference, NestedReferencesAreListedInDocumentOrder)
{
    // A reference inside a line counts as well, after the earlier ones.
    const std::vector<UBLAttachment> attachments = parseModel(R"(<Invoice>
  <InvoiceLine><ID>1</ID><DocumentReference/>
    <AdditionalDocumentReference><ID>LINE-DOC</ID>
      <Attachment><ExternalReference><URI>u2</URI></ExternalReference></Attachment>
    </AdditionalDocumentReference>
  </InvoiceLine>
  <AdditionalDocumentReference><ID>LATE</ID>
    <Attachment><ExternalReference><URI>u3</URI></ExternalReference></Attachment>
  </AdditionalDocumentReference>
</Invoice>)")
                                                       .attachments;
    ASSERT_EQ(attachments.size(), 2U);
    EXPECT_EQ(attachments[0].documentID, "LINE-DOC");
    EXPECT_EQ(attachments[1].documentID, "LATE");
}

} // namespace
