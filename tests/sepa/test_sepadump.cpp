// SPDX-License-Identifier: MIT
// The "sepa" object of vellora-dump, read from files the way the viewer reads them.
#include "cli/dumpjson.h"
#include "parser/filebytes.h"
#include "parser/velloradocument.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using vellora::cli::documentJson;
using vellora::cli::Json;
using vellora::parser::VelloraDocument;

// Parses the bytes through the same entry point as a file and returns the full dump JSON. If
// parsing gives anything other than a document, a test failure is recorded.
Json dumpOfBytes(std::string bytes)
{
    auto read = VelloraDocument::fromBytes(std::move(bytes));
    EXPECT_TRUE(std::holds_alternative<VelloraDocument>(read));
    return documentJson(std::get<VelloraDocument>(read));
}

// The macro is a string literal, joined to the file name at compile time.
std::string fixtureText()
{
    auto read = vellora::parser::readFileBytes(VELLORA_TEST_DATA_DIR "/sepa-invoice.xml");
    EXPECT_TRUE(std::holds_alternative<vellora::parser::FileBytes>(read));
    return std::get<vellora::parser::FileBytes>(read).bytes;
}

using Replacements = std::vector<std::pair<std::string, std::string>>;

// The fixture with the first occurrence of each text replaced.
std::string fixtureWith(const Replacements &replacements)
{
    // Each call reads the fixture again, so no case ever sees another case's edits.
    std::string text = fixtureText();
    for (const auto &[from, to] : replacements) {
        // Only the first occurrence is replaced. If a pattern no longer appears, the test fails
        // with that pattern as its message and the text is left unchanged, so the remaining
        // replacements still run.
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

TEST(SepaDump, FixtureInvoiceGivesTheExactPayload)
{
    // Reads through fromFile rather than from bytes, so that the path from disk is covered too.
    auto read = VelloraDocument::fromFile(VELLORA_TEST_DATA_DIR "/sepa-invoice.xml");
    ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read));
    const Json json = documentJson(std::get<VelloraDocument>(read));
    // The document must be valid, so the sepa object is checked on an invoice with nothing wrong
    // in it.
    ASSERT_EQ(json["validation"], "valid");
    const Json &sepa = json["sepa"];
    ASSERT_TRUE(sepa.is_object()) << json.dump(2);

    // Collecting the keys into a vector checks their order, as the dump writes them, not only
    // their presence.
    std::vector<std::string> keys;
    for (const auto &item : sepa.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"serviceTag", "version", "characterSet", "identification",
                                        "bic", "beneficiaryName", "beneficiaryAccount", "amount",
                                        "purpose", "remittanceReference", "remittanceText",
                                        "beneficiaryToOriginatorInfo", "payload"}));

    // The first payment means only; the BIC as written; the name not shortened; the
    // IBAN without blanks and upper-cased; 1190.005 is a double just above the half cent;
    // the seller's remittance information (PaymentID) alone, not the instruction note.
    const std::string payload = "BCD\n002\n1\nSCT\n"
                                "coba de ff xxx\n"
                                "M\xc3\xbcller & S\xc3\xb6hne B\xc3\xbcroausstattung GmbH\n"
                                "DE89370400440532013000\n"
                                "EUR1190.01\n"
                                "\n"
                                "\n"
                                "RE-2024-0815\n";
    // Absent lines are null in the object, although the payload writes them as empty lines.
    const Json expected = {
        {"serviceTag", "BCD"},
        {"version", "002"},
        {"characterSet", "1"},
        {"identification", "SCT"},
        {"bic", "coba de ff xxx"},
        {"beneficiaryName", "M\xc3\xbcller & S\xc3\xb6hne B\xc3\xbcroausstattung GmbH"},
        {"beneficiaryAccount", "DE89370400440532013000"},
        {"amount", "EUR1190.01"},
        {"purpose", nullptr},
        {"remittanceReference", nullptr},
        {"remittanceText", "RE-2024-0815"},
        {"beneficiaryToOriginatorInfo", nullptr},
        {"payload", payload},
    };
    // On failure the message prints the whole sepa object, indented by two.
    EXPECT_EQ(sepa, expected) << sepa.dump(2);
}

TEST(SepaDump, CreditorReferenceStandsAloneInLine10)
{
    const Json json = dumpOfBytes(
        fixtureWith({{"<cbc:PaymentID>RE-2024-0815", "<cbc:PaymentID>RF18539007547034"}}));
    EXPECT_EQ(json["sepa"]["remittanceReference"], "RF18539007547034");
    EXPECT_TRUE(json["sepa"]["remittanceText"].is_null());
    EXPECT_EQ(json["sepa"]["payload"],
              "BCD\n002\n1\nSCT\ncoba de ff xxx\n"
              "M\xc3\xbcller & S\xc3\xb6hne B\xc3\xbcroausstattung GmbH\n"
              "DE89370400440532013000\nEUR1190.01\n\nRF18539007547034\n\n");
}

// The payee the invoice names is paid, not the seller; the remittance stays the seller's.
TEST(SepaDump, PayeeIsTheBeneficiary)
{
    // The PayeeParty is inserted right before the first PaymentMeans; the two leading blanks match
    // the fixture's indentation.
    const Json json = dumpOfBytes(
        fixtureWith({{"  <cac:PaymentMeans>", "  <cac:PayeeParty><cac:PartyName><cbc:Name>"
                                              "Factoring GmbH</cbc:Name></cac:PartyName>"
                                              "</cac:PayeeParty>\n  <cac:PaymentMeans>"}}));
    EXPECT_EQ(json["sepa"]["beneficiaryName"], "Factoring GmbH");
    EXPECT_EQ(json["sepa"]["remittanceText"], "RE-2024-0815");
}

// A named set of text replacements that turns the fixture into a document which yields no payment
// info.
struct NoPaymentCase
{
    const char *name;
    Replacements replacements;
};

// gtest prints a parameter through this overload, so a failure shows the case name rather than a
// dump of the struct's bytes.
void PrintTo(const NoPaymentCase &c, std::ostream *os)
{
    *os << c.name;
}

// The opening of the root element. It is replaced together with the closing tag so that the
// document stays well-formed.
const std::string invoiceStart =
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"";

// Every case must still parse, because dumpOfBytes expects a document, and the whitespace of each
// pattern must match the fixture exactly. nothing_to_pay overwrites the first 1190.005 value in
// the fixture with zero.
const NoPaymentCase noPaymentCases[] = {
    {"credit_note",
     {{invoiceStart,
       "<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\""},
      {"</Invoice>", "</CreditNote>"}}},
    {"dollars", {{"<cbc:DocumentCurrencyCode>EUR", "<cbc:DocumentCurrencyCode>USD"}}},
    {"nothing_to_pay", {{">1190.005<", ">0.00<"}}},
    // The second payment means has a complete account, but only the first one counts.
    {"first_means_without_account",
     {{"    <cac:PayeeFinancialAccount>\n"
       "      <cbc:ID> de89 3704 0044 0532 0130 00 </cbc:ID>\n"
       "      <cbc:Name>M\xc3\xbcller &amp; S\xc3\xb6hne</cbc:Name>\n"
       "      <cac:FinancialInstitutionBranch>\n"
       "        <cbc:ID>coba de ff xxx</cbc:ID>\n"
       "      </cac:FinancialInstitutionBranch>\n"
       "    </cac:PayeeFinancialAccount>\n",
       ""}}},
    {"not_ubl", {{"<Invoice xmlns", "<Order xmlns"}, {"</Invoice>", "</Order>"}}},
    // A transfer beside a direct debit or a card payment would pay twice.
    {"direct_debit",
     {{"<cbc:PaymentMeansCode name=\"SEPA credit transfer\">58", "<cbc:PaymentMeansCode>59"}}},
    {"card",
     {{"<cbc:PaymentMeansCode name=\"SEPA credit transfer\">58", "<cbc:PaymentMeansCode>54"}}},
    // No bank accepts an account that fails its check digits.
    {"iban_failing_its_check", {{"de89 3704 0044 0532 0130 00", "de88 3704 0044 0532 0130 00"}}},
};

class SepaDumpNone : public testing::TestWithParam<NoPaymentCase>
{};

TEST_P(SepaDumpNone, SepaIsNull)
{
    const Json json = dumpOfBytes(fixtureWith(GetParam().replacements));
    // The key must be present and null, not missing from the object.
    ASSERT_TRUE(json.contains("sepa"));
    EXPECT_TRUE(json["sepa"].is_null()) << json["sepa"].dump(2);
}

// Names each instance after its case. gtest accepts only letters, digits and underscores in these
// names, so the case names use underscores.
INSTANTIATE_TEST_SUITE_P(Documents, SepaDumpNone, testing::ValuesIn(noPaymentCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
