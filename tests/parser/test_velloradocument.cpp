// SPDX-License-Identifier: MIT
#include "parser/filebytes.h"
#include "parser/velloradocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vellora::parser;
using namespace std::string_literals;

namespace {

// Declares ISO-8859-1 but holds only ASCII bytes, so it is also valid UTF-8 and must open.
constexpr const char *asciiInvoice =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Invoice><ID>INV-1</ID>"
    "<AccountingSupplierParty><Party><PartyName><Name>Mueller</Name></PartyName></Party>"
    "</AccountingSupplierParty></Invoice>\n";

// One row of the decoding test. opens says whether fromBytes must return a document, and
// reasonPart is searched for anywhere inside the error's reason.
struct DecodeCase
{
    const char *name;
    std::string bytes;
    bool opens;
    const char *reasonPart; // for failures: a piece of the reason shown to the user
};

// Offsets in the reasons count from zero. The ISO-8859-1 declaration is 43 bytes and
// "<Invoice><ID>M" adds 14, so the stray byte sits at 57. "<Invoice>" is 9 bytes and "<Invoice/>"
// 10, which gives the other offsets. The s suffix makes std::string literals, so the embedded zero
// bytes of the UTF-16 rows are kept.
const DecodeCase decodeCases[] = {
    {"ascii_only_latin1_declaration", asciiInvoice, true, ""},
    {"latin1_umlaut_fails",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Invoice><ID>M\xfcller</ID></Invoice>", false,
     "invalid byte sequence at byte 57"},
    {"utf8_umlaut_opens", "<Invoice><ID>M\xc3\xbcller</ID></Invoice>", true, ""},
    {"utf8_byte_order_mark_opens", "\xef\xbb\xbf<Invoice><ID>BOM</ID></Invoice>", true, ""},
    {"utf16le_with_bom_fails", "\xff\xfe<\0I\0n\0v\0/\0>\0"s, false, "UTF-16"},
    {"utf16be_with_bom_fails", "\xfe\xff\0<\0I\0n\0v\0/\0>"s, false, "UTF-16"},
    {"utf16le_without_bom_fails", "<\0I\0n\0v\0o\0i\0c\0e\0/\0>\0"s, false, "UTF-16"},
    {"overlong_fails", "<Invoice>\xc0\xbc</Invoice>", false, "byte 9"},
    {"surrogate_fails", "<Invoice>\xed\xa0\x80</Invoice>", false, "byte 9"},
    {"above_10ffff_fails", "<Invoice>\xf4\x90\x80\x80</Invoice>", false, "byte 9"},
    {"truncated_fails", "<Invoice/>\xe2\x82", false, "byte 10"},
};

class Decoding : public testing::TestWithParam<DecodeCase>
{};

TEST_P(Decoding, OnlyStrictUtf8Opens)
{
    const DecodeCase &c = GetParam();
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(c.bytes);
    if (c.opens) {
        ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read))
            << std::get<DocumentReadError>(read).reason;
        // An opened document's text must equal the input bytes exactly, a leading byte-order mark
        // included.
        EXPECT_EQ(std::get<VelloraDocument>(read).text(), c.bytes);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<DocumentReadError>(read));
    const DocumentReadError &error = std::get<DocumentReadError>(read);
    // Every failing row must be of kind notUtf8, whatever the specific defect in the bytes.
    EXPECT_EQ(error.kind, DocumentReadError::Kind::notUtf8);
    EXPECT_NE(error.reason.find(c.reasonPart), std::string::npos) << error.reason;
}

INSTANTIATE_TEST_SUITE_P(VelloraDocument, Decoding, testing::ValuesIn(decodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// valid is what the stored parse result must report; counted is what reachedParser() must return.
struct OutcomeCase
{
    const char *name;
    std::string text;
    bool valid;
    bool counted; // an opening the usage statistics count
};

// Only texts with an Invoice or CreditNote element, also one inside an envelope, are valid and
// counted. Empty, blank, plain and other XML texts still open as documents but are neither.
const OutcomeCase outcomeCases[] = {
    {"empty_file", "", false, false},
    {"white_space", " \n \n", false, false},
    {"not_xml", "Dear customer, please pay.", false, false},
    {"xml_without_invoice", "<?xml version=\"1.0\"?><Order><ID>1</ID></Order>", false, false},
    {"valid_invoice", asciiInvoice, true, true},
    {"credit_note", "<CreditNote><ID>CN</ID></CreditNote>", true, true},
    {"envelope_with_invoice", "<Envelope><Body><Invoice><ID>E</ID></Invoice></Body></Envelope>",
     true, true},
};

class Outcome : public testing::TestWithParam<OutcomeCase>
{};

TEST_P(Outcome, IsStoredAndCountedOnlyForUbl)
{
    const OutcomeCase &c = GetParam();
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(c.text);
    // Decodable text always yields a document here, even when it is not UBL.
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    const VelloraDocument &document = std::get<VelloraDocument>(read);
    ASSERT_TRUE(document.validationResult().has_value());
    EXPECT_EQ(document.validationResult()->isValid(), c.valid);
    // ublInfo() is non-null exactly when the stored result is valid.
    EXPECT_EQ(document.ublInfo() != nullptr, c.valid);
    if (c.valid) {
        // A pointer comparison: the info handed out is the one held inside the stored validation
        // result.
        EXPECT_EQ(document.ublInfo(), document.validationResult()->documentInfo());
    } else {
        EXPECT_EQ(*document.validationResult()->message(), "Not a valid UBL document");
        // The case a caller branches on: was there XML at all?
        using Kind = vellora::model::UBLValidationResult::Invalid::Kind;
        // For these rows, a text without any '<' is the notXml case and every other invalid text
        // is noInvoiceOrCreditNote. This shortcut holds only for the table above.
        EXPECT_EQ(document.validationResult()->failure()->kind,
                  c.text.find('<') == std::string::npos ? Kind::notXml
                                                        : Kind::noInvoiceOrCreditNote);
    }
    EXPECT_EQ(document.reachedParser(), c.counted);
    EXPECT_EQ(document.text(), c.text);

    // The document reads its text through its parser: the parser's model, or the parser's
    // failure in the document's own words.
    const vellora::model::UBLValidationResult parsed = UBLParser().parse(c.text);
    // A separate parse of the same text must agree with what the document stored: the same info
    // when valid, the same failure kind otherwise.
    ASSERT_EQ(parsed.isValid(), c.valid);
    if (c.valid) {
        EXPECT_EQ(*document.ublInfo(), *parsed.documentInfo());
    } else {
        EXPECT_EQ(document.validationResult()->failure()->kind, parsed.failure()->kind);
    }
}

INSTANTIATE_TEST_SUITE_P(VelloraDocument, Outcome, testing::ValuesIn(outcomeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VelloraDocument, NewDocumentHasGreetingAndNoOutcome)
{
    // A default document holds a fixed greeting as its text, has no outcome and is not counted.
    const VelloraDocument document;
    EXPECT_EQ(document.text(), "Hello, world!");
    EXPECT_EQ(document.ublInfo(), nullptr);
    EXPECT_FALSE(document.validationResult().has_value());
    EXPECT_FALSE(document.reachedParser());
}

TEST(VelloraDocument, SavingWritesTheBytesThatWereRead)
{
    // Line endings, a byte-order mark, trailing blanks and non-ASCII text all survive.
    const std::string bytes =
        "\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<Invoice>\r\n  <ID> M\xc3\xbcller </ID>  \r\n"
        "</Invoice>\r\n\r\n   ";
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(bytes);
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    // fileContents() returns the read bytes unchanged, with CR LF endings, the byte-order mark and
    // trailing blanks, while the model's ID below is trimmed of its surrounding blanks.
    EXPECT_EQ(std::get<VelloraDocument>(read).fileContents(), bytes);
    EXPECT_EQ(std::get<VelloraDocument>(read).ublInfo()->documentID, "M\xc3\xbcller");
}

// Gives each test a folder in the system temp directory, named with the process ID, and removes it
// after the test.
class FileReading : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder =
            std::filesystem::temp_directory_path() / ("vellora-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Owner permissions are set again before removal, so the folder's mode cannot stop
        // remove_all.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_folder);
    }
    // Writes in binary mode, so no line-ending translation takes place. The stream is a temporary,
    // so it is flushed and closed before the path is returned.
    std::filesystem::path write(const std::string &name, const std::string &bytes)
    {
        const auto path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path m_folder;
};

TEST_F(FileReading, ReadsARegularFile)
{
    // The blanks in the file name check that such a path opens like any other.
    const auto path = write("invoice with blanks.xml", asciiInvoice);
    VelloraDocument::ReadResult read = VelloraDocument::fromFile(path);
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    EXPECT_EQ(std::get<VelloraDocument>(read).ublInfo()->documentID, "INV-1");
}

TEST_F(FileReading, FailsWithAReasonForWhatIsNoFile)
{
    // On an unexpected success it records a failure and returns a default error, so the checks
    // after it still run and fail instead of reading an absent error.
    auto kindOf = [](const std::filesystem::path &path) {
        VelloraDocument::ReadResult read = VelloraDocument::fromFile(path);
        EXPECT_TRUE(std::holds_alternative<DocumentReadError>(read)) << path;
        return std::holds_alternative<DocumentReadError>(read) ? std::get<DocumentReadError>(read)
                                                               : DocumentReadError{};
    };
    const DocumentReadError missing = kindOf(m_folder / "missing.xml");
    EXPECT_EQ(missing.kind, DocumentReadError::Kind::notFound);
    EXPECT_EQ(missing.reason, "no such file");

    const DocumentReadError folder = kindOf(m_folder);
    EXPECT_EQ(folder.kind, DocumentReadError::Kind::notRegularFile);
    EXPECT_EQ(folder.reason, "is a folder");

    // A named pipe exists but is not a regular file, so it must get the same kind as a folder.
    const auto fifo = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(kindOf(fifo).kind, DocumentReadError::Kind::notRegularFile);
}

TEST_F(FileReading, UnreadableFileFails)
{
    // Permission bits do not stop the superuser, so this check could not fail as root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const auto path = write("locked.xml", asciiInvoice);
    // All permission bits are cleared, so opening for reading fails for the owner too.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    VelloraDocument::ReadResult read = VelloraDocument::fromFile(path);
    ASSERT_TRUE(std::holds_alternative<DocumentReadError>(read));
    EXPECT_EQ(std::get<DocumentReadError>(read).kind, DocumentReadError::Kind::unreadable);
}

} // namespace

namespace {

constexpr std::string_view wholeInvoice =
    "<?xml version=\"1.0\"?>\n"
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"\n"
    "         xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"
    "  <cbc:ID>INV-7</cbc:ID>\n"
    "  <cbc:IssueDate>2024-03-01</cbc:IssueDate>\n"
    "  <cbc:Note lang=\"de\">Danke</cbc:Note>\n"
    "</Invoice>\n";

// The invoice cut short just after `marker` (or, with offset -1, just before its last byte).
std::string cutAfter(std::string_view marker, int offset = 0)
{
    const std::size_t at = wholeInvoice.find(marker);
    return std::string(wholeInvoice.substr(0, at + marker.size() + offset));
}

// Builds an invoice nested depth levels deep, counting Invoice itself as the first level, so
// nested(256) puts 255 "<a>" elements inside Invoice.
std::string nested(int depth)
{
    std::string text = "<Invoice><ID>D</ID>";
    // For nested(257), "<Invoice><ID>D</ID>" takes 19 columns and the 256th "<a>" fills columns
    // 785 to 787, which is the column the damage message expects.
    for (int i = 0; i < depth - 1; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth - 1; ++i) {
        text += "</a>";
    }
    return text + "</Invoice>";
}

struct DamageCase
{
    std::string name;
    std::string text;
    // nullopt for well-formed XML; else how the damage text begins.
    std::optional<std::string> damage;
    // The document ID read from what could be recovered; nullopt when there is no model.
    std::optional<std::string> documentID;
};

std::vector<DamageCase> damageCases()
{
    // Well-formed text gives no damage. Cut or broken text gives a message, mostly beginning "line
    // L, column C: ", and a model is kept whenever an Invoice element could be recovered. Empty
    // and non-XML texts give damage but no model, and an Order gives neither.
    return {
        {"well_formed", std::string(wholeInvoice), std::nullopt, "INV-7"},
        {"well_formed_bom_and_comment",
         "\xef\xbb\xbf<!-- sent by mail -->\n<Invoice><ID>B</ID></Invoice>", std::nullopt, "B"},
        // A relative namespace name is only a warning.
        {"relative_namespace_is_no_damage", "<Invoice xmlns=\"invoice\"><ID>R</ID></Invoice>",
         std::nullopt, "R"},
        {"not_an_invoice_but_well_formed", "<Order><ID>1</ID></Order>", std::nullopt, std::nullopt},
        {"cut_in_the_declaration", cutAfter("<?xml ver"), "line 1, column ", std::nullopt},
        // libxml2 still makes an Invoice element of the cut start tag: a model without values.
        {"cut_in_the_root_start_tag", cutAfter("xmlns:cbc=\"urn:oasis"), "line ", "Unknown"},
        {"cut_after_the_id", cutAfter("</cbc:ID>"), "line 4, column 25: ", "INV-7"},
        {"cut_inside_a_date", cutAfter("2024-03"), "line 5, column ", "INV-7"},
        {"cut_inside_an_attribute", cutAfter("lang=\"d"), "line 6, column ", "INV-7"},
        {"cut_before_the_last_bracket", cutAfter("</Invoice>", -1), "line 7, column ", "INV-7"},
        {"broken_end_tag", "<Invoice><ID>1</I></Invoice>",
         "line 1, column 19: Opening and ending tag mismatch: ID line 1 and I", "1"},
        // The element keeps "cbc:ID" as its name, so no ID is read.
        {"undeclared_prefix", "<Invoice><cbc:ID>P</cbc:ID></Invoice>",
         "line 1, column 17: Namespace prefix cbc on ID is not defined", "Unknown"},
        {"empty", "", "Document is empty", std::nullopt},
        {"only_a_byte_order_mark", "\xef\xbb\xbf", "line 1, column 1: Document is empty",
         std::nullopt},
        {"not_xml", "Dear customer, please pay.", "line 1, column 1: Start tag expected",
         std::nullopt},
        {"nesting_at_the_limit", nested(256), std::nullopt, "D"},
        {"nesting_beyond_the_limit", nested(257),
         "line 1, column 787: elements nested deeper than 256 levels", "D"},
        // With an entity declared libxml2 keeps its own depth limit; its words are replaced.
        {"nesting_beyond_the_limit_with_entities",
         "<!DOCTYPE Invoice [<!ENTITY e \"x\">]>" + nested(300), "line 1, column ", "D"},
    };
}

// Makes gtest print only the case name for a parameter instead of dumping its bytes, which matters
// for the long nested and cut texts.
void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name;
}

class Damage : public testing::TestWithParam<DamageCase>
{};

TEST_P(Damage, IsTheFirstXmlErrorAndTheRecoveredModelStays)
{
    const DamageCase &c = GetParam();
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(c.text);
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    const VelloraDocument &document = std::get<VelloraDocument>(read);
    if (c.damage) {
        ASSERT_TRUE(document.damage().has_value());
        EXPECT_TRUE(document.damage()->starts_with(*c.damage)) << *document.damage();
        // Every damaged nesting case, also the one with an entity where libxml2's own limit
        // applies, must end with the same wording.
        if (c.name.find("nesting") != std::string::npos) {
            EXPECT_TRUE(document.damage()->ends_with(": elements nested deeper than 256 levels"))
                << *document.damage();
        }
    } else {
        EXPECT_EQ(document.damage(), std::nullopt) << *document.damage();
    }
    // A model exists exactly for the rows that name a document ID.
    ASSERT_EQ(document.ublInfo() != nullptr, c.documentID.has_value());
    if (c.documentID) {
        EXPECT_EQ(document.ublInfo()->documentID, *c.documentID);
    }
}

INSTANTIATE_TEST_SUITE_P(VelloraDocument, Damage, testing::ValuesIn(damageCases()),
                         [](const auto &info) { return info.param.name; });

TEST(VelloraDocument, NewDocumentIsNotDamaged)
{
    EXPECT_EQ(VelloraDocument().damage(), std::nullopt);
}

} // namespace

TEST_F(FileReading, FileAboveTheSizeLimitIsRefusedBeforeReading)
{
    // A sparse file: as large as the limit allows, and one byte more, without using the disk.
    const auto atLimit = write("at-limit.xml", "");
    // The file is sized to exactly maxFileSize and must still be read in full.
    std::filesystem::resize_file(atLimit, VelloraDocument::maxFileSize);
    std::variant<FileBytes, DocumentReadError> bytes = readFileBytes(atLimit);
    ASSERT_TRUE(std::holds_alternative<FileBytes>(bytes));
    EXPECT_EQ(std::get<FileBytes>(bytes).bytes.size(), VelloraDocument::maxFileSize);
    // Assigning {} makes the variant hold a default FileBytes, so the large buffer read above is
    // given up before the next file is tried.
    bytes = {};

    const auto above = write("above-limit.xml", "");
    std::filesystem::resize_file(above, VelloraDocument::maxFileSize + 1);
    // One byte more is refused with tooLarge, and the test name says this happens before reading.
    VelloraDocument::ReadResult read = VelloraDocument::fromFile(above);
    ASSERT_TRUE(std::holds_alternative<DocumentReadError>(read));
    EXPECT_EQ(std::get<DocumentReadError>(read).kind, DocumentReadError::Kind::tooLarge);
    EXPECT_EQ(std::get<DocumentReadError>(read).reason,
              "too large: files of more than 512 MiB are not read");
}

namespace {

// An invoice whose second line's start tag stands on line `lineOfSecond` of the text (blank
// lines push it there); the second line's price is negative, which breaks BR-27 there. With
// `declareEntity` the text declares an entity, which makes the reader walk the finished
// tree instead of numbering the elements as they are made.
std::string invoiceWithLateLine(std::size_t lineOfSecond, bool declareEntity)
{
    // Builds one complete InvoiceLine ending in a newline, so each line element starts on its own
    // text line. Only its ID and price differ.
    auto line = [](const char *id, const char *price) {
        return std::string("<cac:InvoiceLine><cbc:ID>") + id +
               "</cbc:ID><cbc:InvoicedQuantity unitCode=\"C62\">1</cbc:InvoicedQuantity>"
               "<cbc:LineExtensionAmount currencyID=\"EUR\">10.00</cbc:LineExtensionAmount>"
               "<cac:Item><cbc:Name>Paper</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID>"
               "<cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>"
               "</cac:ClassifiedTaxCategory></cac:Item><cac:Price>"
               "<cbc:PriceAmount currencyID=\"EUR\">" +
               price + "</cbc:PriceAmount></cac:Price></cac:InvoiceLine>\n";
    };
    std::string text = "<?xml version=\"1.0\"?>\n";
    if (declareEntity) {
        text += "<!DOCTYPE Invoice [<!ENTITY seller \"Seller\">]>\n";
    }
    text +=
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"
        "<cbc:ID>LATE-1</cbc:ID>\n<cbc:IssueDate>2024-03-01</cbc:IssueDate>\n"
        "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>\n";
    text += line("1", "10.00");
    const auto linesSoFar = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // Pads with blank lines so that lineOfSecond - 1 newlines precede the second line; for 65536
    // without the entity, that is 65529 blank lines after the 6 already counted. lineOfSecond must
    // exceed linesSoFar, or the unsigned difference wraps.
    text.append(lineOfSecond - 1 - linesSoFar, '\n');
    text += line("2", "-10.00");
    text += "</Invoice>\n";
    return text;
}

// One row of the written-value test: the raw XML placed inside cbc:ID and cbc:Note, and the term
// values expected from them.
struct WrittenValueCase
{
    const char *name;
    const char *id;   // what stands inside cbc:ID
    const char *note; // what stands inside cbc:Note
    const char *expectedId;
    const char *expectedNote;
};

// Blanks that stand before a CDATA section, a comment or an element are part of the text as
// written: a value holds them whether or not the invoice is checked as well.
const WrittenValueCase writtenValueCases[] = {
    {"plain", "INV-1", "Hello", "INV-1", "Hello"},
    {"blanks_before_cdata", "  <![CDATA[INV-1]]>", "\n  <![CDATA[Hello]]>", "  INV-1", "\n  Hello"},
    {"blanks_before_comment", "  <!-- number -->INV-1", "  <!-- c -->Hello", "  INV-1", "  Hello"},
    {"blanks_around_an_element", "INV-1", "  <cbc:X>in</cbc:X>  Hello", "INV-1", "  in  Hello"},
    {"only_blanks_and_an_element", "INV-1", "\n  <cbc:X/>\n", "INV-1", "\n  \n"},
};

class WrittenValue : public ::testing::TestWithParam<WrittenValueCase>
{};

// The expected values show that CDATA contents and the text of nested elements join the
// surrounding text, while comments and markup add nothing.
TEST_P(WrittenValue, IsTheSameWithAndWithoutTheRuleCheck)
{
    const WrittenValueCase &c = GetParam();
    const std::string text =
        std::string("<?xml version=\"1.0\"?>\n"
                    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
                    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:"
                    "CommonBasicComponents-2\">\n  <cbc:ID>") +
        c.id + "</cbc:ID>\n  <cbc:IssueDate>2024-03-01</cbc:IssueDate>\n  <cbc:Note>" + c.note +
        "</cbc:Note>\n</Invoice>\n";
    // The same text is read once without and once with the rule check, and both reads must give
    // the same values, so neither path may trim or drop the blanks.
    for (const bool checked : {false, true}) {
        ReadOptions options;
        options.checkRules = checked;
        const VelloraDocument::ReadResult read = VelloraDocument::fromBytes(text, options);
        ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
        const VelloraDocument &document = std::get<VelloraDocument>(read);
        ASSERT_TRUE(document.terms().has_value());
        const vellora::terms::Group &invoice = document.terms()->tree.invoice;
        // BT-1 is read directly from the invoice group and BT-22 from the first BG-1 group, using
        // the codes as the term tree names them.
        const vellora::terms::Term *id = invoice.term("BT-1");
        const std::vector<const vellora::terms::Group *> notes = invoice.groupsOf("BG-1");
        ASSERT_NE(id, nullptr);
        ASSERT_FALSE(notes.empty());
        const vellora::terms::Term *note = notes.front()->term("BT-22");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(id->value, c.expectedId) << "checked: " << checked;
        EXPECT_EQ(note->value, c.expectedNote) << "checked: " << checked;
    }
}

INSTANTIATE_TEST_SUITE_P(VelloraDocument, WrittenValue, ::testing::ValuesIn(writtenValueCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct LateLineCase
{
    const char *name;
    std::size_t line;
    bool declareEntity;
};

// The lines straddle 65,535, the largest 16-bit value: one below it, exactly at it, the first
// beyond it, and far beyond it, once with an entity declared as well.
const LateLineCase lateLineCases[] = {
    {"below_sixteen_bits", 65534, false},       {"last_line_libxml2_keeps_itself", 65535, false},
    {"first_line_beyond", 65536, false},        {"far_beyond", 140000, false},
    {"far_beyond_with_entities", 140000, true},
};

class LateLine : public ::testing::TestWithParam<LateLineCase>
{};

INSTANTIATE_TEST_SUITE_P(Lines, LateLine, ::testing::ValuesIn(lateLineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The line of a term and of a finding is the line the element stands on, beyond 65,535 too
// (libxml2 keeps lines in 16 bits unless told otherwise).
TEST_P(LateLine, TermsAndFindingsNameTheElementsLine)
{
    const LateLineCase &c = GetParam();
    ReadOptions options;
    // Both the term tree and the rule check are requested, since the test checks the line numbers
    // in each.
    options.readTerms = true;
    options.checkRules = true;
    const VelloraDocument::ReadResult read =
        VelloraDocument::fromBytes(invoiceWithLateLine(c.line, c.declareEntity), options);
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    const VelloraDocument &document = std::get<VelloraDocument>(read);

    ASSERT_TRUE(document.terms().has_value());
    const auto lines = document.terms()->tree.invoice.groupsOf("BG-25");
    ASSERT_EQ(lines.size(), 2u);
    // The first InvoiceLine's line follows from the fixed header: 6, or 7 when the DOCTYPE adds a
    // line.
    EXPECT_EQ(lines[0]->line, std::optional<std::uint32_t>(c.declareEntity ? 7u : 6u));
    EXPECT_EQ(lines[1]->line, std::optional<std::uint32_t>(static_cast<std::uint32_t>(c.line)));
    // BT-146 in BG-29 of the second line is the negative price, and its term must carry the same
    // line as its line group.
    const vellora::terms::Term *price = lines[1]->group("BG-29")->term("BT-146");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->value, "-10.00");
    EXPECT_EQ(price->line, std::optional<std::uint32_t>(static_cast<std::uint32_t>(c.line)));

    ASSERT_TRUE(document.findings().has_value());
    std::vector<long> brokenAt;
    for (const vellora::rules::Finding &finding : *document.findings()) {
        if (finding.rule == "BR-27") {
            // A finding without a line is recorded as 0, so it fails the comparison instead of
            // being skipped.
            brokenAt.push_back(finding.line.value_or(0));
        }
    }
    // Exactly one BR-27 finding is expected, and it must sit on the second line's text line.
    EXPECT_EQ(brokenAt, std::vector<long>{static_cast<long>(c.line)});
}

// The payee and direct debit, read beside the model from UBL and CII alike.
struct PartiesCase
{
    const char *name;
    std::string text;
    vellora::model::PaymentDetails expected;
};

void PrintTo(const PartiesCase &c, std::ostream *os)
{
    *os << c.name;
}

// Builds the expected payment details with every argument defaulting to absent, so details() is
// the case where nothing is read.
vellora::model::PaymentDetails details(std::optional<std::string> payee = std::nullopt,
                                       std::optional<std::string> mandate = std::nullopt,
                                       std::optional<std::string> debited = std::nullopt,
                                       std::optional<vellora::model::Date> due = std::nullopt,
                                       std::optional<std::string> terms = std::nullopt)
{
    vellora::model::PaymentDetails out;
    out.payeeName = std::move(payee);
    out.mandateReference = std::move(mandate);
    out.debitedAccount = std::move(debited);
    out.dueDate = due;
    out.paymentTerms = std::move(terms);
    return out;
}

// ciiOpen and ciiClose wrap content placed directly inside ApplicableHeaderTradeSettlement, where
// the CII rows put their payee, payment means and terms.
const std::string ciiOpen =
    "<rsm:CrossIndustryInvoice "
    "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
    "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:"
    "100\"><rsm:ExchangedDocument><ram:ID>C-1</ram:ID><ram:TypeCode>380</ram:TypeCode>"
    "</rsm:ExchangedDocument><rsm:SupplyChainTradeTransaction>"
    "<ram:ApplicableHeaderTradeSettlement>";
const std::string ciiClose =
    "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction>"
    "</rsm:CrossIndustryInvoice>";

// The UBL rows show which elements are read: only the first PayeeParty, its first direct PartyName
// that holds a Name, only the first PaymentMeans, and the invoice-level DueDate or, for a credit
// note, PaymentDueDate. Payee names are trimmed and blank ones count as absent, while payment
// terms keep their text as written.
const PartiesCase partiesCases[] = {
    {"ubl_without_payee", "<Invoice><ID>1</ID></Invoice>", details()},
    {"ubl_payee_name_trimmed",
     "<Invoice><ID>1</ID><PayeeParty><PartyIdentification><ID>P1</ID></PartyIdentification>"
     "<PartyName><Name> Factoring GmbH\n</Name></PartyName></PayeeParty></Invoice>",
     details("Factoring GmbH")},
    {"ubl_first_payee_party_only",
     "<Invoice><PayeeParty><PartyName/></PayeeParty>"
     "<PayeeParty><PartyName><Name>Second</Name></PartyName></PayeeParty></Invoice>",
     details()},
    {"ubl_first_party_name_with_a_name",
     "<Invoice><PayeeParty><PartyName/><PartyName><Name>Factor</Name></PartyName></PayeeParty>"
     "</Invoice>",
     details("Factor")},
    {"ubl_empty_payee_name_is_absent",
     "<Invoice><PayeeParty><PartyName><Name> </Name></PartyName></PayeeParty></Invoice>",
     details()},
    {"ubl_payee_name_nested_deeper_is_not_read",
     "<Invoice><PayeeParty><Party><PartyName><Name>Deep</Name></PartyName></Party></PayeeParty>"
     "</Invoice>",
     details()},
    {"ubl_direct_debit_mandate_and_account",
     "<Invoice><PaymentMeans><PaymentMeansCode>59</PaymentMeansCode><PaymentMandate>"
     "<ID>MANDATE-1</ID><PayerFinancialAccount><ID>DE02120300000000202051</ID>"
     "</PayerFinancialAccount></PaymentMandate></PaymentMeans></Invoice>",
     details(std::nullopt, "MANDATE-1", "DE02120300000000202051")},
    {"ubl_invoice_due_date_and_terms_as_written",
     "<Invoice><DueDate>2026-11-24</DueDate><PaymentTerms><Note>\n#SKONTO#TAGE=14#PROZENT=2.00#\n"
     "</Note></PaymentTerms></Invoice>",
     details(std::nullopt, std::nullopt, std::nullopt,
             vellora::model::Date::fromYearMonthDay(2026, 11, 24),
             "\n#SKONTO#TAGE=14#PROZENT=2.00#\n")},
    {"ubl_credit_note_due_date_on_the_payment_means",
     "<CreditNote><PaymentMeans><PaymentDueDate>2026-12-01</PaymentDueDate></PaymentMeans>"
     "</CreditNote>",
     details(std::nullopt, std::nullopt, std::nullopt,
             vellora::model::Date::fromYearMonthDay(2026, 12, 1), std::nullopt)},
    {"ubl_line_due_date_is_not_the_invoices",
     "<Invoice><InvoiceLine><DueDate>2026-11-24</DueDate></InvoiceLine></Invoice>", details()},
    {"ubl_mandate_of_the_second_means_not_read",
     "<Invoice><PaymentMeans><PaymentMeansCode>58</PaymentMeansCode></PaymentMeans>"
     "<PaymentMeans><PaymentMandate><ID>M2</ID></PaymentMandate></PaymentMeans></Invoice>",
     details()},
    {"cii_payee_and_direct_debit",
     ciiOpen +
         "<ram:PayeeTradeParty><ram:Name>Factoring GmbH</ram:Name></ram:PayeeTradeParty>"
         "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>59</ram:TypeCode>"
         "<ram:PayerPartyDebtorFinancialAccount><ram:IBANID>DE02120300000000202051</ram:IBANID>"
         "</ram:PayerPartyDebtorFinancialAccount></ram:SpecifiedTradeSettlementPaymentMeans>"
         "<ram:SpecifiedTradePaymentTerms><ram:Description>x</ram:Description>"
         "</ram:SpecifiedTradePaymentTerms><ram:SpecifiedTradePaymentTerms>"
         "<ram:DirectDebitMandateID>MANDATE-1</ram:DirectDebitMandateID>"
         "</ram:SpecifiedTradePaymentTerms>" +
         ciiClose,
     details("Factoring GmbH", "MANDATE-1", "DE02120300000000202051", std::nullopt, "x")},
    {"cii_due_date_and_terms_as_written",
     ciiOpen +
         "<ram:SpecifiedTradePaymentTerms><ram:Description>#SKONTO#TAGE=14#PROZENT=2.00#\n  "
         "</ram:Description><ram:DueDateDateTime><udt:DateTimeString "
         "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\" "
         "format=\"102\">20261124</udt:DateTimeString></ram:DueDateDateTime>"
         "</ram:SpecifiedTradePaymentTerms>" +
         ciiClose,
     details(std::nullopt, std::nullopt, std::nullopt,
             vellora::model::Date::fromYearMonthDay(2026, 11, 24),
             "#SKONTO#TAGE=14#PROZENT=2.00#\n  ")},
    {"cii_without_payee", ciiOpen + ciiClose, details()},
    {"cii_seller_is_no_payee",
     "<rsm:CrossIndustryInvoice "
     "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
     "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:"
     "100\"><rsm:SupplyChainTradeTransaction><ram:ApplicableHeaderTradeAgreement>"
     "<ram:SellerTradeParty><ram:Name>Seller</ram:Name></ram:SellerTradeParty>"
     "</ram:ApplicableHeaderTradeAgreement></rsm:SupplyChainTradeTransaction>"
     "</rsm:CrossIndustryInvoice>",
     details()},
};

class Parties : public testing::TestWithParam<PartiesCase>
{};

TEST_P(Parties, AreReadBesideTheModel)
{
    const VelloraDocument::ReadResult read = VelloraDocument::fromBytes(GetParam().text);
    const auto *document = std::get_if<VelloraDocument>(&read);
    ASSERT_NE(document, nullptr);
    // Every row, the CII ones included, must give a model before the payment details are compared.
    ASSERT_NE(document->ublInfo(), nullptr);
    // In the CII rows, the terms text comes from the first SpecifiedTradePaymentTerms and the
    // mandate from a later one, the format-102 string 20261124 becomes 2026-11-24, and a seller is
    // never taken as payee.
    EXPECT_EQ(document->paymentDetails(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(VelloraDocument, Parties, testing::ValuesIn(partiesCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
