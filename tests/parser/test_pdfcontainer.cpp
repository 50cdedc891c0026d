// SPDX-License-Identifier: MIT
// Finding the invoice XML among a PDF's embedded files, and opening such a PDF as a document.
#include "parser/pdf/pdfcontainer.h"
#include "parser/velloradocument.h"

#include "support/pdffixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vellora::parser;
using vellora::testsupport::PdfEmbeddedFile;
using vellora::testsupport::pdfWithEmbeddedFiles;

namespace {

const std::string ciiInvoice =
    "<rsm:CrossIndustryInvoice "
    "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
    "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:"
    "100\">"
    "<rsm:ExchangedDocument><ram:ID>FX-1</ram:ID><ram:TypeCode>380</ram:TypeCode>"
    "</rsm:ExchangedDocument></rsm:CrossIndustryInvoice>";
const std::string ublInvoice = "<Invoice><ID>U-1</ID></Invoice>";
const std::string ublCreditNote = "<CreditNote><ID>C-1</ID></CreditNote>";
const std::string unrelatedXml = "<notes><note>not an invoice</note></notes>";
const std::string wrongNamespaceCii =
    "<CrossIndustryInvoice xmlns=\"urn:example:other\"><ID>X</ID></CrossIndustryInvoice>";

struct FindCase
{
    const char *name;
    std::vector<PdfEmbeddedFile> files;
    std::optional<std::string> chosen; // the name found; nullopt: none
    std::string chosenBytes;
};

std::vector<FindCase> findCases()
{
    return {
        {"facturx", {{"factur-x.xml", ciiInvoice, ""}}, "factur-x.xml", ciiInvoice},
        {"only_xrechnung", {{"xrechnung.xml", ciiInvoice, ""}}, "xrechnung.xml", ciiInvoice},
        // The known names go in their own order, not in key order.
        {"facturx_before_xrechnung",
         {{"xrechnung.xml", ublInvoice, "a"}, {"factur-x.xml", ciiInvoice, "b"}},
         "factur-x.xml",
         ciiInvoice},
        {"zugferd_names",
         {{"ZUGFeRD-invoice.xml", ublInvoice, "a"}, {"zugferd-invoice.xml", ciiInvoice, "b"}},
         "zugferd-invoice.xml",
         ciiInvoice},
        // A known name is taken whatever it holds; the outcome then says what it is.
        {"known_name_not_checked",
         {{"factur-x.xml", unrelatedXml, ""}},
         "factur-x.xml",
         unrelatedXml},
        // Letter case counts in the known names: this one is only "some .xml file".
        {"known_name_other_case_needs_invoice_root",
         {{"Factur-X.xml", unrelatedXml, ""}},
         std::nullopt,
         ""},
        {"unrelated_xml_first_is_passed_over",
         {{"a-notes.xml", unrelatedXml, ""}, {"invoice.xml", ublInvoice, ""}},
         "invoice.xml",
         ublInvoice},
        {"other_xml_in_key_order",
         {{"b.xml", ciiInvoice, "b"}, {"a.xml", ublCreditNote, "a"}},
         "a.xml",
         ublCreditNote},
        {"suffix_any_case", {{"RECHNUNG.XML", ciiInvoice, ""}}, "RECHNUNG.XML", ciiInvoice},
        {"cii_root_needs_its_namespace",
         {{"invoice.xml", wrongNamespaceCii, ""}},
         std::nullopt,
         ""},
        {"not_xml_by_name",
         {{"invoice.txt", ciiInvoice, ""}, {"logo.png", "\x89PNG", ""}},
         std::nullopt,
         ""},
        {"no_files", {}, std::nullopt, ""},
        // A file entry without a file name (/UF, /F) is named by its key in the name tree.
        {"key_names_a_nameless_file", {{"", ublInvoice, "data.xml"}}, "data.xml", ublInvoice},
        {"broken_xml_is_no_invoice_root", {{"x.xml", "<<<", ""}}, std::nullopt, ""},
    };
}

class Finding : public testing::TestWithParam<FindCase>
{};

TEST_P(Finding, ChoosesTheInvoiceXml)
{
    const FindCase &c = GetParam();
    const std::optional<pdf::EmbeddedInvoice> found =
        pdf::findEmbeddedInvoice(pdfWithEmbeddedFiles(c.files));
    if (!c.chosen) {
        EXPECT_EQ(found, std::nullopt);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, *c.chosen);
    EXPECT_EQ(found->bytes, c.chosenBytes);
}

INSTANTIATE_TEST_SUITE_P(PdfContainer, Finding, testing::ValuesIn(findCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// A stream that decodes to more than the limit is passed over; one of exactly the limit is
// read. The stored streams are small (compressed), so only decoding could notice.
TEST(PdfContainer, EmbeddedFilesAboveTheLimitArePassedOver)
{
    std::string atLimit = ciiInvoice;
    atLimit.resize(pdf::maxEmbeddedFileSize, ' ');
    const std::string aboveLimit = atLimit + " ";

    const std::string tooLarge = pdfWithEmbeddedFiles({{"factur-x.xml", aboveLimit, ""}});
    EXPECT_LT(tooLarge.size(), std::size_t{1} << 20);
    EXPECT_EQ(pdf::findEmbeddedInvoice(tooLarge), std::nullopt);

    const std::optional<pdf::EmbeddedInvoice> next = pdf::findEmbeddedInvoice(pdfWithEmbeddedFiles(
        {{"factur-x.xml", aboveLimit, ""}, {"xrechnung.xml", ublInvoice, ""}}));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name, "xrechnung.xml");

    const std::optional<pdf::EmbeddedInvoice> exact =
        pdf::findEmbeddedInvoice(pdfWithEmbeddedFiles({{"factur-x.xml", atLimit, ""}}));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->bytes.size(), pdf::maxEmbeddedFileSize);
}

// Damaged and truncated PDFs give nothing or what qpdf could repair; never a crash or a throw.
TEST(PdfContainer, DamagedPdfsFindNothingAndNeverThrow)
{
    EXPECT_EQ(pdf::findEmbeddedInvoice("%PDF-1.7\n"), std::nullopt);
    EXPECT_EQ(pdf::findEmbeddedInvoice("%PDF-1.7\n1 0 obj << /Type /Catalog >>\n%%EOF"),
              std::nullopt);
    EXPECT_EQ(pdf::findEmbeddedInvoice(""), std::nullopt);

    const std::string whole = pdfWithEmbeddedFiles({{"factur-x.xml", ciiInvoice, ""}});
    ASSERT_TRUE(pdf::findEmbeddedInvoice(whole));
    for (const std::size_t cut : {std::size_t{10}, whole.size() / 4, whole.size() / 2,
                                  whole.size() - 40, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::optional<pdf::EmbeddedInvoice> found =
            pdf::findEmbeddedInvoice(std::string_view(whole).substr(0, cut));
        // What comes out of a repaired file is still the embedded file, never other bytes.
        if (found) {
            EXPECT_EQ(found->bytes, ciiInvoice);
        }
    }
    // Every stream's bytes flipped: the structure may survive, the content must not pass
    // for the invoice.
    std::string flipped = whole;
    for (std::size_t at = whole.find("stream"); at != std::string::npos;
         at = flipped.find("stream", at + 200)) {
        for (std::size_t i = at + 8; i < std::min(at + 60, flipped.size()); ++i) {
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
        }
    }
    const std::optional<pdf::EmbeddedInvoice> found = pdf::findEmbeddedInvoice(flipped);
    if (found) {
        EXPECT_NE(found->bytes, ciiInvoice);
    }
}

// Every embedded file is listed with what the PDF says of it, in key order; the invoice is
// marked among them, and a file that cannot be read is listed without content.
TEST(PdfContents, ListsEveryEmbeddedFile)
{
    const std::string deliveryNote = "%PDF-1.7 delivery note";
    const std::string csv = "item;quantity\nscrews;100\n";
    const pdf::PdfContents contents = pdf::readPdf(pdfWithEmbeddedFiles({
        {"factur-x.xml", ciiInvoice, "", "text/xml", "Factur-X invoice"},
        {"delivery-note.pdf", deliveryNote, "", "application/pdf", "Delivery note DN-7"},
        {"quantities.csv", csv, "", "", ""},
    }));
    EXPECT_EQ(contents.files,
              (std::vector<pdf::EmbeddedFile>{
                  {"delivery-note.pdf", "application/pdf", "Delivery note DN-7", deliveryNote},
                  {"factur-x.xml", "text/xml", "Factur-X invoice", ciiInvoice},
                  {"quantities.csv", std::nullopt, std::nullopt, csv},
              }));
    EXPECT_EQ(contents.invoice, 1u);
    EXPECT_EQ(contents.damage, std::nullopt);

    // Without an invoice the files are listed all the same.
    const pdf::PdfContents noInvoice =
        pdf::readPdf(pdfWithEmbeddedFiles({{"notes.txt", "hello", "", "text/plain", ""}}));
    ASSERT_EQ(noInvoice.files.size(), 1u);
    EXPECT_EQ(noInvoice.files[0].mimeType, "text/plain");
    EXPECT_EQ(noInvoice.invoice, std::nullopt);

    const pdf::PdfContents none = pdf::readPdf(pdfWithEmbeddedFiles({}));
    EXPECT_TRUE(none.files.empty());
    EXPECT_EQ(none.invoice, std::nullopt);
    EXPECT_EQ(none.damage, std::nullopt);
}

TEST(PdfContents, AFileOverTheLimitIsListedWithoutContent)
{
    const std::string tooLarge(pdf::maxEmbeddedFileSize + 1, 'x');
    const pdf::PdfContents contents =
        pdf::readPdf(pdfWithEmbeddedFiles({{"big.bin", tooLarge, ""}, {"small.txt", "small", ""}}));
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(contents.files[0].name, "big.bin");
    EXPECT_EQ(contents.files[0].bytes, std::nullopt);
    EXPECT_EQ(contents.files[1].bytes, "small");
}

// A PDF cut short, or one that is not a PDF after its header, is damaged; a sound one is not.
// What can be recovered of a cut file is still listed.
TEST(PdfContents, DamageIsReported)
{
    const std::string whole =
        pdfWithEmbeddedFiles({{"factur-x.xml", ciiInvoice, ""}, {"delivery-note.txt", "DN-7", ""}});
    EXPECT_EQ(pdf::readPdf(whole).damage, std::nullopt);
    for (const std::size_t cut : {std::size_t{10}, whole.size() / 2, whole.size() - 40}) {
        SCOPED_TRACE(cut);
        const pdf::PdfContents contents = pdf::readPdf(std::string_view(whole).substr(0, cut));
        ASSERT_TRUE(contents.damage);
        // What is wrong, not only that something is.
        EXPECT_FALSE(contents.damage->empty());
        EXPECT_NE(*contents.damage, "file is damaged");
        EXPECT_EQ(contents.damage->rfind("Attempting", 0), std::string::npos);
        for (const pdf::EmbeddedFile &file : contents.files) {
            if (file.bytes && file.name == "factur-x.xml") {
                EXPECT_EQ(*file.bytes, ciiInvoice);
            }
        }
    }
    EXPECT_TRUE(pdf::readPdf("%PDF-1.7\n").damage);
    EXPECT_TRUE(pdf::readPdf("").damage);
}

TEST(PdfContainer, OnlyTheSignatureMakesAPdf)
{
    EXPECT_TRUE(pdf::isPdf("%PDF-1.4\n"));
    EXPECT_FALSE(pdf::isPdf(" %PDF-1.4"));
    EXPECT_FALSE(pdf::isPdf("%PDF"));
    EXPECT_FALSE(pdf::isPdf("<?xml version=\"1.0\"?><Invoice/>"));
}

// Opening a PDF as a document: the embedded XML is read like a file of its own; the PDF
// stays what saving writes.
TEST(PdfDocument, ReadsTheEmbeddedInvoiceAndKeepsThePdf)
{
    const std::string pdfBytes = pdfWithEmbeddedFiles({{"factur-x.xml", ciiInvoice, ""}});
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(pdfBytes);
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    const VelloraDocument &document = std::get<VelloraDocument>(read);
    ASSERT_NE(document.ublInfo(), nullptr);
    EXPECT_EQ(document.ublInfo()->documentID, "FX-1");
    EXPECT_EQ(document.syntax(), DocumentSyntax::cii);
    ASSERT_TRUE(document.container());
    EXPECT_EQ(document.container()->format, ContainerFormat::pdf);
    EXPECT_EQ(document.container()->embeddedName, "factur-x.xml");
    EXPECT_EQ(
        document.container()->files,
        (std::vector<pdf::EmbeddedFile>{{"factur-x.xml", std::nullopt, std::nullopt, ciiInvoice}}));
    EXPECT_EQ(document.container()->damage, std::nullopt);
    EXPECT_EQ(document.text(), ciiInvoice);
    EXPECT_EQ(document.fileContents(), pdfBytes);
    EXPECT_EQ(document.damage(), std::nullopt);
    EXPECT_TRUE(document.reachedParser());
}

TEST(PdfDocument, WithoutInvoiceXmlSaysSoAndKeepsThePdf)
{
    const std::string sound = pdfWithEmbeddedFiles({{"logo.png", "\x89PNG", ""}});
    for (const std::string &pdfBytes : {sound, std::string("%PDF-1.7 broken")}) {
        VelloraDocument::ReadResult read = VelloraDocument::fromBytes(pdfBytes);
        ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
        const VelloraDocument &document = std::get<VelloraDocument>(read);
        EXPECT_EQ(document.ublInfo(), nullptr);
        ASSERT_TRUE(document.validationResult());
        ASSERT_NE(document.validationResult()->failure(), nullptr);
        EXPECT_EQ(document.validationResult()->failure()->kind,
                  vellora::model::UBLValidationResult::Invalid::Kind::noEmbeddedInvoice);
        EXPECT_EQ(document.validationResult()->failure()->message,
                  "No e-invoice XML embedded in this PDF");
        ASSERT_TRUE(document.container());
        EXPECT_EQ(document.container()->embeddedName, std::nullopt);
        // The other files are still listed; a broken PDF has none and says it is damaged.
        if (pdfBytes == sound) {
            EXPECT_EQ(document.container()->files,
                      (std::vector<pdf::EmbeddedFile>{
                          {"logo.png", std::nullopt, std::nullopt, "\x89PNG"}}));
            EXPECT_EQ(document.container()->damage, std::nullopt);
        } else {
            EXPECT_TRUE(document.container()->files.empty());
            EXPECT_TRUE(document.container()->damage);
        }
        EXPECT_EQ(document.text(), "");
        EXPECT_EQ(document.fileContents(), pdfBytes);
        EXPECT_EQ(document.damage(), std::nullopt);
        EXPECT_EQ(document.syntax(), std::nullopt);
        EXPECT_FALSE(document.reachedParser());
    }
}

// The embedded XML is held to the rules of an XML file: damage is reported, and bytes that
// are not UTF-8 fail the read as they would in a file of their own.
TEST(PdfDocument, EmbeddedXmlFollowsTheRulesOfAnXmlFile)
{
    const VelloraDocument::ReadResult damaged = VelloraDocument::fromBytes(
        pdfWithEmbeddedFiles({{"factur-x.xml", "<Invoice><ID>D-1</ID>", ""}}));
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(damaged));
    EXPECT_TRUE(std::get<VelloraDocument>(damaged).damage());
    EXPECT_EQ(std::get<VelloraDocument>(damaged).syntax(), DocumentSyntax::ubl);

    const VelloraDocument::ReadResult latin1 = VelloraDocument::fromBytes(
        pdfWithEmbeddedFiles({{"factur-x.xml", "<Invoice><ID>M\xfcller</ID></Invoice>", ""}}));
    ASSERT_TRUE(std::holds_alternative<DocumentReadError>(latin1));
    EXPECT_EQ(std::get<DocumentReadError>(latin1).kind, DocumentReadError::Kind::notUtf8);
}

} // namespace
