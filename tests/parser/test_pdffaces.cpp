// SPDX-License-Identifier: MIT
// A hybrid PDF's two faces: its pages against its invoice data.
#include "parser/pdf/pdffaces.h"
#include "parser/velloradocument.h"
#include "support/decimals.h"
#include "support/pdffixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vellora::model::Decimal;
using vellora::model::PdfFaceCheck;
using vellora::model::PdfFaceMismatch;
using vellora::parser::ReadOptions;
using vellora::parser::VelloraDocument;
using vellora::testing::decimal;

// One row for ibansInText: a page text and the IBANs expected from it, written without separators
// and listed in the order they first appear in the text, each only once.
struct IbanTextCase
{
    const char *name;
    std::string text;
    std::vector<std::string> ibans;
};

// Found by googletest through argument-dependent lookup, so a failing case is printed by its name
// rather than as the raw bytes of the struct.
void PrintTo(const IbanTextCase &c, std::ostream *os)
{
    *os << c.name;
}

// Blanks, hyphens, full stops and no-break spaces may all part the groups. An account that appears
// twice is reported once. DE88 fails the check digits. A letter directly before the country code
// hides the account. A double blank ends the account early, and the part before it is no IBAN.
const IbanTextCase ibanTextCases[] = {
    {"groups_of_four", "IBAN: DE89 3704 0044 0532 0130 00\n", {"DE89370400440532013000"}},
    {"in_one_piece", "IBAN DE89370400440532013000 BIC COBADEFFXXX", {"DE89370400440532013000"}},
    {"hyphens", "DE89-3704-0044-0532-0130-00", {"DE89370400440532013000"}},
    {"full_stops", "DE89.3704.0044.0532.0130.00", {"DE89370400440532013000"}},
    {"no_break_spaces",
     "DE89\xc2\xa0"
     "3704\xc2\xa0"
     "0044\xc2\xa0"
     "0532\xc2\xa0"
     "0130\xc2\xa0"
     "00",
     {"DE89370400440532013000"}},
    {"bic_after_the_groups",
     "DE89 3704 0044 0532 0130 00 BIC COBADEFFXXX",
     {"DE89370400440532013000"}},
    {"two_accounts_each_once",
     "DE89 3704 0044 0532 0130 00 / FR14 2004 1010 0505 0001 3M02 606 / DE89370400440532013000",
     {"DE89370400440532013000", "FR1420041010050500013M02606"}},
    {"failing_check_digits_is_no_iban", "DE88 3704 0044 0532 0130 00", {}},
    {"inside_a_word_is_no_iban", "XDE89370400440532013000", {}},
    {"two_blanks_end_the_account", "DE89 3704 0044 0532  0130 00", {}},
    {"no_account", "Vielen Dank f\xc3\xbcr Ihren Auftrag.", {}},
};

class IbansInText : public testing::TestWithParam<IbanTextCase>
{};

TEST_P(IbansInText, AreFoundWhateverTheSeparators)
{
    // The whole vector is compared, so order and repeats count as well as which accounts were
    // found.
    EXPECT_EQ(vellora::parser::pdf::ibansInText(GetParam().text), GetParam().ibans);
}

INSTANTIATE_TEST_SUITE_P(Faces, IbansInText, testing::ValuesIn(ibanTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// One row for amountsInText: a text and the amounts expected from it, written with a full stop as
// the decimal mark and turned into Decimal values by the test.
struct AmountTextCase
{
    const char *name;
    std::string text;
    std::vector<const char *> amounts;
};

void PrintTo(const AmountTextCase &c, std::ostream *os)
{
    *os << c.name;
}

// An amount needs exactly two decimals, and any thousands separator must group by threes
// throughout. A blank or no-break space between digits yields the joined number first and then the
// part after the blank, as in "Pos 12 119,00" giving 12119.00 and then 119.00.
const AmountTextCase amountTextCases[] = {
    {"german_thousands", "Gesamt 1.234,56 EUR", {"1234.56"}},
    {"english_thousands", "Total EUR 1,234.56", {"1234.56"}},
    // A blank may part thousands or two numbers: both readings are kept.
    {"blank_thousands", "1 234,56 \xe2\x82\xac", {"1234.56", "234.56"}},
    {"no_break_space_thousands",
     "1\xc2\xa0"
     "234,56",
     {"1234.56", "234.56"}},
    {"apostrophe_thousands", "CHF 1'234.56", {"1234.56"}},
    {"millions", "1.234.567,89", {"1234567.89"}},
    {"plain", "1234.50", {"1234.50"}},
    {"small", "0,99", {"0.99"}},
    {"one_decimal_is_no_amount", "12,5", {}},
    {"three_decimals_is_no_amount", "12.500", {}},
    {"wrong_grouping_is_no_amount", "1,23,456.00", {}},
    {"mixed_grouping_is_no_amount", "1.234,567.00", {}},
    {"a_number_before_the_amount", "Pos 12 119,00", {"12119.00", "119.00"}},
    {"several", "Netto 1.000,00 USt 190,00 Brutto 1.190,00", {"1000.00", "190.00", "1190.00"}},
};

class AmountsInText : public testing::TestWithParam<AmountTextCase>
{};

TEST_P(AmountsInText, ReadTwoDecimalsWithEitherSeparator)
{
    // The expected strings go through the same decimal() helper, so both sides are Decimal values
    // compared element by element in order.
    std::vector<Decimal> expected;
    for (const char *amount : GetParam().amounts) {
        expected.push_back(decimal(amount));
    }
    EXPECT_EQ(vellora::parser::pdf::amountsInText(GetParam().text), expected);
}

INSTANTIATE_TEST_SUITE_P(Faces, AmountsInText, testing::ValuesIn(amountTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A UBL invoice INV-7 over 1234.50 EUR, payable to DE89 3704 0044 0532 0130 00.
const std::string invoiceXml =
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
    "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
    "<cbc:ID>INV-7</cbc:ID><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
    "<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>Muster GmbH</cbc:Name>"
    "</cac:PartyName></cac:Party></cac:AccountingSupplierParty>"
    "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
    "<cac:PayeeFinancialAccount><cbc:ID>DE89370400440532013000</cbc:ID>"
    "</cac:PayeeFinancialAccount></cac:PaymentMeans>"
    "<cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"EUR\">1234.50</cbc:PayableAmount>"
    "</cac:LegalMonetaryTotal></Invoice>";

// One hybrid-PDF case: the text drawn on the single page, whether that page is expected to count
// as having text, the mismatches expected, and the VL- rules expected among the findings.
struct FaceCase
{
    const char *name;
    std::string pageText;
    bool pagesHaveText;
    // Each mismatch holds the field, the value read from the page, and the value from the invoice
    // data. In these cases the page value is filled only for the IBAN; for the number and the
    // amount it stays nullopt.
    std::vector<PdfFaceMismatch> mismatches;
    std::vector<std::string> rules; // the findings of Vellora's own, in order
};

void PrintTo(const FaceCase &c, std::ostream *os)
{
    *os << c.name;
}

using Field = PdfFaceMismatch::Field;

// A total written as 1.234,50 and an IBAN in one piece still match 1234.50 and the grouped
// account. A different IBAN gives one mismatch carrying both accounts. INV-8 together with
// 1.243,50 gives two mismatches in data order. An empty page gives no mismatches and only
// VL-PDF-TEXT.
const FaceCase faceCases[] = {
    {"same_values",
     "Rechnung INV-7\nZu zahlen: 1234.50 EUR\nIBAN DE89 3704 0044 0532 0130 00",
     true,
     {},
     {}},
    {"total_with_thousands_separator",
     "Rechnung Nr. INV-7\nGesamtbetrag 1.234,50 EUR\nIBAN: DE89370400440532013000",
     true,
     {},
     {}},
    {"different_iban",
     "Rechnung INV-7\nZu zahlen: 1.234,50 EUR\nIBAN DE02 1203 0000 0000 2020 51",
     true,
     {{Field::iban, "DE02120300000000202051", "DE89370400440532013000"}},
     {"VL-PDF-IBAN"}},
    {"other_number_and_amount",
     "Rechnung INV-8\nZu zahlen: 1.243,50 EUR\nIBAN DE89 3704 0044 0532 0130 00",
     true,
     {{Field::invoiceNumber, std::nullopt, "INV-7"}, {Field::amountDue, std::nullopt, "1234.50"}},
     {"VL-PDF-NUMBER", "VL-PDF-AMOUNT"}},
    {"scanned_page_without_text", "", false, {}, {"VL-PDF-TEXT"}},
};

class Faces : public testing::TestWithParam<FaceCase>
{};

TEST_P(Faces, AreComparedAndDifferencesFound)
{
    // The second argument becomes the page text; the invoice is embedded as xrechnung.xml.
    const std::string pdf = vellora::testsupport::pdfWithEmbeddedFiles(
        {{"xrechnung.xml", invoiceXml, ""}}, GetParam().pageText);
    ReadOptions options;
    // Without checkRules, findings() would have nothing for the loop below to read; face
    // comparison itself is left at its default.
    options.checkRules = true;
    const VelloraDocument::ReadResult read = VelloraDocument::fromBytes(pdf, options);
    const auto *document = std::get_if<VelloraDocument>(&read);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->ublInfo(), nullptr);
    // Set here without asking, so comparing faces is on by default for a PDF.
    const std::optional<PdfFaceCheck> &check = document->paymentDetails().pdfFaces;
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->pagesHaveText, GetParam().pagesHaveText);
    EXPECT_EQ(check->mismatches, GetParam().mismatches);

    // Only rules starting with VL- are collected, so findings from other rule sets cannot change
    // the list; every VL- finding must be a warning.
    std::vector<std::string> own;
    for (const auto &finding : *document->findings()) {
        // rfind starting at position 0 only matches at the start, so this tests for a prefix.
        if (finding.rule.rfind("VL-", 0) == 0) {
            own.push_back(finding.rule);
            EXPECT_EQ(finding.severity, vellora::rules::Severity::warning);
        }
    }
    EXPECT_EQ(own, GetParam().rules);
}

INSTANTIATE_TEST_SUITE_P(Faces, Faces, testing::ValuesIn(faceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Faces, FindingNamesBothAccounts)
{
    // The page shows a different account than the data, while the number and the amount (1.234,50
    // against 1234.50) match.
    const std::string pdf = vellora::testsupport::pdfWithEmbeddedFiles(
        {{"xrechnung.xml", invoiceXml, ""}},
        "Rechnung INV-7\n1.234,50 EUR\nIBAN DE02 1203 0000 0000 2020 51");
    ReadOptions options;
    options.checkRules = true;
    const VelloraDocument::ReadResult read = VelloraDocument::fromBytes(pdf, options);
    const auto &findings = *std::get<VelloraDocument>(read).findings();
    const auto iban = std::find_if(findings.begin(), findings.end(),
                                   [](const auto &f) { return f.rule == "VL-PDF-IBAN"; });
    ASSERT_NE(iban, findings.end());
    // The full message is compared, so the wording and the order of both accounts are fixed.
    EXPECT_EQ(iban->message, "The PDF shows IBAN DE02120300000000202051, the invoice data says "
                             "DE89370400440532013000: ask the seller before paying.");
}

TEST(Faces, AccountsAreNotComparedWhenTheDataNamesNone)
{
    // Cuts everything from PaymentMeans up to LegalMonetaryTotal, so the data names no account at
    // all.
    std::string withoutAccount = invoiceXml;
    const std::size_t from = withoutAccount.find("<cac:PaymentMeans>");
    const std::size_t to = withoutAccount.find("<cac:LegalMonetaryTotal>");
    withoutAccount.erase(from, to - from);
    // Read as plain XML only to get the document info, which is then handed to compareFaces
    // directly.
    const vellora::model::UBLDocumentInfo info =
        *std::get<VelloraDocument>(VelloraDocument::fromBytes(withoutAccount)).ublInfo();
    // The page shows DE02, but with no account in the data there is nothing to compare it against.
    // The number and the amount agree, so the result is no mismatch at all.
    const PdfFaceCheck check = vellora::parser::pdf::compareFaces(
        {"Rechnung INV-7 1.234,50 EUR IBAN DE02 1203 0000 0000 2020 51"}, info, {});
    EXPECT_TRUE(check.pagesHaveText);
    EXPECT_TRUE(check.mismatches.empty());
}

TEST(Faces, NotComparedWhenNotAskedNorForAnXmlFile)
{
    ReadOptions options;
    // Turning this off removes the check for a PDF. An XML file read with default options gets
    // none either, since it has no pages.
    options.comparePdfFaces = false;
    const std::string pdf =
        vellora::testsupport::pdfWithEmbeddedFiles({{"xrechnung.xml", invoiceXml, ""}}, "");
    const VelloraDocument::ReadResult fromPdf = VelloraDocument::fromBytes(pdf, options);
    EXPECT_FALSE(std::get<VelloraDocument>(fromPdf).paymentDetails().pdfFaces.has_value());
    const VelloraDocument::ReadResult fromXml = VelloraDocument::fromBytes(invoiceXml);
    EXPECT_FALSE(std::get<VelloraDocument>(fromXml).paymentDetails().pdfFaces.has_value());
}

} // namespace
