// SPDX-License-Identifier: MIT
#include "model/decimal.h"
#include "sepa/sepainforows.h"
#include "sepa/sepaqrcodeservice.h"
#include "sepatestdata.h"
#include "support/decimals.h"

#include "support/scopedlocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

using vellora::model::Decimal;
using vellora::model::PaymentDetails;
using vellora::model::UBLDocumentInfo;
using vellora::model::UBLDocumentType;
using vellora::model::UBLFinancialInstitutionBranch;
using vellora::model::UBLLegalEntity;
using vellora::model::UBLLegalMonetaryTotal;
using vellora::model::UBLParty;
using vellora::model::UBLPayeeFinancialAccount;
using vellora::model::UBLPaymentMeans;
using vellora::sepa::NoPaymentInfo;
using vellora::sepa::NoPaymentInfoReason;
using vellora::sepa::SEPAInfoLabel;
using vellora::sepa::SEPAInfoRow;
using vellora::sepa::SEPAPaymentInfo;
using vellora::sepa::SEPAQRCodeService;
using vellora::sepa::testdata::repeated;

using vellora::testing::decimal;

// An invoice that yields payment info, with a second payment means that must never be used.
UBLDocumentInfo payableInvoice()
{
    // The base invoice of every table below. Each case copies it, changes it and compares the
    // result with payableInvoiceInfo, so any change here must be matched in the shared test data.
    UBLDocumentInfo document;
    document.documentType = UBLDocumentType::invoice;
    document.documentID = "INV-7";
    document.currency = "EUR";
    document.ublVersion = "2.1";
    UBLParty supplier;
    // The first party name becomes the beneficiary; the second never appears in any expected
    // result.
    supplier.partyNames = {"Muster GmbH", "Muster Trading"};
    document.supplierParty = supplier;
    UBLLegalMonetaryTotal total;
    // Written here as 1234.5, it appears in the payload as EUR1234.50.
    total.payableAmount = decimal("1234.5");
    document.monetaryTotal = total;
    UBLPaymentMeans first;
    // Code 58 is one of the codes that allow a transfer; the Mends cases vary it.
    first.paymentMeansCode = "58";
    // Blanks are removed from the account before it is written, giving DE89370400440532013000. The
    // account name is never used as the beneficiary, and the branch identifier is the BIC.
    first.payeeFinancialAccount =
        UBLPayeeFinancialAccount{"DE89 3704 0044 0532 0130 00", "Account name not used",
                                 UBLFinancialInstitutionBranch{"COBADEFFXXX", "Commerzbank"}};
    // The second means holds an RF note, a payment ID and another valid IBAN. Seeing any of them
    // in a result would show that more than the first means was read.
    UBLPaymentMeans second;
    second.instructionNote = "RF18539007547034";
    second.paymentID = "SECOND-MEANS-PAYMENT-ID";
    second.payeeFinancialAccount =
        UBLPayeeFinancialAccount{"FR7630006000011234567890189", std::nullopt,
                                 UBLFinancialInstitutionBranch{"AGRIFRPPXXX", std::nullopt}};
    document.paymentMeans = {first, second};
    return document;
}

// What payableInvoice yields.
SEPAPaymentInfo payableInvoiceInfo()
{
    // payableInvoice and this record must describe the same payment; each case edits a copy of
    // this record to state what it expects.
    return vellora::sepa::testdata::invoicePaymentInfo();
}

UBLPaymentMeans &firstMeans(UBLDocumentInfo &d)
{
    return d.paymentMeans.front();
}

void setAmount(UBLDocumentInfo &d, const char *amount)
{
    // Goes through decimal(), so amounts are given as text and may use exponent form, such as
    // 1.25E+3.
    d.monetaryTotal->payableAmount = decimal(amount);
}

void setBIC(UBLDocumentInfo &d, std::optional<std::string> bic)
{
    // The branch identifier is the BIC candidate; nullopt removes the identifier but keeps the
    // branch.
    firstMeans(d).payeeFinancialAccount->financialInstitutionBranch->id = std::move(bic);
}

void setNote(UBLDocumentInfo &d, std::optional<std::string> note)
{
    // The first means' instruction note, used as the remittance when the payment ID is absent or
    // empty.
    firstMeans(d).instructionNote = std::move(note);
}

// A case changes the invoice and says what the payment info becomes, or that there is none.
struct DerivationCase
{
    // Used as the gtest name of the instance, so it must be unique within its table.
    const char *name;
    // Edits the base invoice in place before the derivation runs.
    std::function<void(UBLDocumentInfo &)> change;
    std::function<void(SEPAPaymentInfo &)> expect; // empty: no payment info
};

void PrintTo(const DerivationCase &c, std::ostream *os)
{
    *os << c.name;
}

// An empty function. Derivation and Mends test for it with !expect and then require that no
// payment info exists.
const auto none = std::function<void(SEPAPaymentInfo &)>();

// Leaves the expected record as the base, for cases whose change must not alter the result.
void asBase(SEPAPaymentInfo &) {}

// Sets the two remittance lines of the expected record.
std::function<void(SEPAPaymentInfo &)> remittance(std::optional<std::string> reference,
                                                  std::optional<std::string> text)
{
    // Captures both values by copy, because the returned function is called after remittance has
    // returned.
    return [=](SEPAPaymentInfo &info) {
        info.remittanceReference = reference;
        info.remittanceText = text;
    };
}

// 133 letters plus the 15-character " Invoice: INV-7" make 148 characters. The cut to 140 keeps
// only 7 characters of the suffix, " Invoic".
const std::string longNote133 = repeated("n", 133);
// "e" with a combining acute accent: one character, two code points, three bytes.
const std::string eAcute = "e\xcc\x81";
// Man, ZWJ, woman, ZWJ, girl: one character (a family emoji) of five code points.
const std::string family =
    "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";

// Every case starts from payableInvoice. The amount cases show that the decimal becomes a double
// printed with two places. So 2.675, stored just below, gives 2.67; 99.999 carries to 100.00;
// 0.004 writes 0.00 and is refused as zero; and 999999999.995 rounds to 1000000000.00, past the
// largest payable amount, 999999999.99.
const DerivationCase derivationCases[] = {
    {"complete_invoice", [](UBLDocumentInfo &) {}, asBase},

    // Document kind and currency.
    {"usd_gives_none", [](UBLDocumentInfo &d) { d.currency = "USD"; }, none},
    {"lower_case_eur_gives_none", [](UBLDocumentInfo &d) { d.currency = "eur"; }, none},
    {"unknown_currency_gives_none", [](UBLDocumentInfo &d) { d.currency = "Unknown"; }, none},
    {"credit_note_gives_none",
     [](UBLDocumentInfo &d) { d.documentType = UBLDocumentType::creditNote; }, none},

    // The payable amount, as the payload writes it.
    {"amount_zero_gives_none", [](UBLDocumentInfo &d) { setAmount(d, "0"); }, none},
    {"amount_negative_zero_gives_none", [](UBLDocumentInfo &d) { setAmount(d, "-0"); }, none},
    {"amount_negative_gives_none", [](UBLDocumentInfo &d) { setAmount(d, "-12.5"); }, none},
    {"amount_99_999_rounds_up", [](UBLDocumentInfo &d) { setAmount(d, "99.999"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR100.00"; }},
    {"amount_2_675_rounds_as_the_double", [](UBLDocumentInfo &d) { setAmount(d, "2.675"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR2.67"; }},
    {"amount_one_million", [](UBLDocumentInfo &d) { setAmount(d, "1000000"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR1000000.00"; }},
    {"amount_exponent_form", [](UBLDocumentInfo &d) { setAmount(d, "1.25E+3"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR1250.00"; }},
    {"amount_largest", [](UBLDocumentInfo &d) { setAmount(d, "999999999.99"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR999999999.99"; }},
    {"amount_rounding_down_to_largest", [](UBLDocumentInfo &d) { setAmount(d, "999999999.994"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR999999999.99"; }},
    {"amount_rounding_up_past_largest_gives_none",
     [](UBLDocumentInfo &d) { setAmount(d, "999999999.995"); }, none},
    {"amount_one_billion_gives_none", [](UBLDocumentInfo &d) { setAmount(d, "1000000000"); }, none},
    {"amount_beyond_double_range_gives_none", [](UBLDocumentInfo &d) { setAmount(d, "1E+400"); },
     none},
    {"amount_0_004_writes_zero_and_gives_none", [](UBLDocumentInfo &d) { setAmount(d, "0.004"); },
     none},
    {"amount_0_005_rounds_to_one_cent", [](UBLDocumentInfo &d) { setAmount(d, "0.005"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR0.01"; }},
    {"amount_one_cent", [](UBLDocumentInfo &d) { setAmount(d, "0.01"); },
     [](SEPAPaymentInfo &i) { i.amount = "EUR0.01"; }},

    // Missing data.
    {"no_payment_means_gives_none", [](UBLDocumentInfo &d) { d.paymentMeans.clear(); }, none},
    {"first_means_without_account_gives_none_despite_second",
     [](UBLDocumentInfo &d) { firstMeans(d).payeeFinancialAccount.reset(); }, none},
    {"first_account_without_id_gives_none_despite_second",
     [](UBLDocumentInfo &d) { firstMeans(d).payeeFinancialAccount->id.reset(); }, none},
    {"empty_account_id_gives_none",
     [](UBLDocumentInfo &d) { firstMeans(d).payeeFinancialAccount->id = ""; }, none},
    {"no_supplier_gives_none", [](UBLDocumentInfo &d) { d.supplierParty.reset(); }, none},
    {"supplier_without_names_gives_none",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.clear(); }, none},
    // Without a party name the supplier is named by its legal registration name.
    {"legal_name_when_no_party_name",
     [](UBLDocumentInfo &d) {
         // With no party names left, the beneficiary falls back to the legal entity's registration
         // name; the entity's other fields are not used.
         d.supplierParty->partyNames.clear();
         d.supplierParty->legalEntity = UBLLegalEntity{"Muster Holding GmbH", "HRB 1", {}, {}};
     },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = "Muster Holding GmbH"; }},
    {"party_name_wins_over_legal_name",
     [](UBLDocumentInfo &d) {
         // The party names are kept, so the legal name is ignored and the expected record stays
         // the base.
         d.supplierParty->legalEntity = UBLLegalEntity{"Muster Holding GmbH", {}, {}, {}};
     },
     [](SEPAPaymentInfo &) {}},
    {"legal_name_on_one_line_and_cut_to_70",
     [](UBLDocumentInfo &d) {
         d.supplierParty->partyNames.clear();
         // The CR LF pair becomes a single blank, which makes "Muster Holding " 15 characters. 70
         // of the 85 characters are kept, leaving 55 x.
         d.supplierParty->legalEntity =
             UBLLegalEntity{"Muster\r\nHolding " + repeated("x", 70), {}, {}, {}};
     },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = "Muster Holding " + repeated("x", 55); }},
    {"empty_legal_name_gives_none",
     [](UBLDocumentInfo &d) {
         d.supplierParty->partyNames.clear();
         // An empty registration name counts as no name, so the supplier has none.
         d.supplierParty->legalEntity = UBLLegalEntity{"", "HRB 1", {}, {}};
     },
     none},
    {"legal_entity_without_name_gives_none",
     [](UBLDocumentInfo &d) {
         d.supplierParty->partyNames.clear();
         // A legal entity whose name is absent gives no name either.
         d.supplierParty->legalEntity = UBLLegalEntity{{}, "HRB 1", {}, {}};
     },
     none},
    {"no_monetary_total_gives_none", [](UBLDocumentInfo &d) { d.monetaryTotal.reset(); }, none},
    {"no_payable_amount_gives_none",
     [](UBLDocumentInfo &d) { d.monetaryTotal->payableAmount.reset(); }, none},

    // IBAN: blanks (U+0020 only) removed, then upper-cased; it must pass its check digits.
    {"iban_lower_case_with_blanks",
     [](UBLDocumentInfo &d) {
         // Blanks are removed and letters upper-cased, so this gives the base account exactly.
         firstMeans(d).payeeFinancialAccount->id = "de89 3704 0044 0532 0130 00";
     },
     asBase},
    {"iban_with_tabs_or_no_break_spaces_gives_none",
     [](UBLDocumentInfo &d) {
         // The literal is split because 0 is a hex digit that would join the escape before it.
         // Only U+0020 blanks are removed, so neither the tab nor the multi-byte space is removed,
         // and the check fails.
         firstMeans(d).payeeFinancialAccount->id = "DE89\t370400440532\xc2\xa0"
                                                   "013000";
     },
     none},
    {"iban_wrong_check_digits_gives_none",
     [](UBLDocumentInfo &d) {
         // Check digits 88 instead of 89 fail the mod-97 check, so there is no payment info.
         firstMeans(d).payeeFinancialAccount->id = "DE88 3704 0044 0532 0130 00";
     },
     none},

    // BIC: checked normalised, written as extracted, dropped silently when invalid.
    {"bic_lower_case_with_blanks_kept_as_written",
     [](UBLDocumentInfo &d) { setBIC(d, "abcd de ff"); },
     [](SEPAPaymentInfo &i) { i.bic = "abcd de ff"; }},
    {"bic_eight_characters", [](UBLDocumentInfo &d) { setBIC(d, "COBADEFF"); },
     [](SEPAPaymentInfo &i) { i.bic = "COBADEFF"; }},
    {"bic_nine_characters_dropped", [](UBLDocumentInfo &d) { setBIC(d, "COBADEFFX"); },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},
    {"bic_ten_characters_dropped", [](UBLDocumentInfo &d) { setBIC(d, "COBADEFFXX"); },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},
    {"bic_digit_in_bank_code_dropped", [](UBLDocumentInfo &d) { setBIC(d, "C0BADEFFXXX"); },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},
    {"bic_digit_in_country_dropped", [](UBLDocumentInfo &d) { setBIC(d, "COBAD3FF"); },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},
    {"bic_empty_dropped", [](UBLDocumentInfo &d) { setBIC(d, ""); },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},
    {"bic_absent", [](UBLDocumentInfo &d) { setBIC(d, std::nullopt); },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},
    {"no_branch",
     [](UBLDocumentInfo &d) {
         firstMeans(d).payeeFinancialAccount->financialInstitutionBranch.reset();
     },
     [](SEPAPaymentInfo &i) { i.bic.reset(); }},

    // Remittance: an RF creditor reference in line 10, anything else in line 11.
    {"no_note_document_number_in_line_11", [](UBLDocumentInfo &) {},
     remittance(std::nullopt, "INV-7")},
    {"empty_note_counts_as_none", [](UBLDocumentInfo &d) { setNote(d, ""); },
     remittance(std::nullopt, "INV-7")},
    {"note_equal_to_document_number", [](UBLDocumentInfo &d) { setNote(d, "INV-7"); },
     remittance(std::nullopt, "INV-7")},
    {"note_different_from_number_adds_invoice_text",
     [](UBLDocumentInfo &d) { setNote(d, "Order 4711"); },
     remittance(std::nullopt, "Order 4711 Invoice: INV-7")},
    {"note_rf_reference_in_line_10_alone",
     [](UBLDocumentInfo &d) { setNote(d, "RF18539007547034"); },
     remittance("RF18539007547034", std::nullopt)},
    {"note_rf_reference_with_lower_case_letters",
     [](UBLDocumentInfo &d) { setNote(d, "RF05abcXYZ123"); },
     remittance("RF05abcXYZ123", std::nullopt)},
    {"note_rf_reference_with_blanks_is_text",
     [](UBLDocumentInfo &d) { setNote(d, "RF18 5390 0754 7034"); },
     remittance(std::nullopt, "RF18 5390 0754 7034 Invoice: INV-7")},
    {"note_rf_reference_wrong_check_digits_is_text",
     [](UBLDocumentInfo &d) { setNote(d, "RF19539007547034"); },
     remittance(std::nullopt, "RF19539007547034 Invoice: INV-7")},
    {"note_rf_reference_lower_case_prefix_is_text",
     [](UBLDocumentInfo &d) { setNote(d, "rf18539007547034"); },
     remittance(std::nullopt, "rf18539007547034 Invoice: INV-7")},
    {"note_rf_reference_of_25_characters",
     [](UBLDocumentInfo &d) { setNote(d, "RF40123456789012345678901"); },
     remittance("RF40123456789012345678901", std::nullopt)},
    {"note_rf_reference_of_26_characters_is_text",
     [](UBLDocumentInfo &d) { setNote(d, "RF191234567890123456789012"); },
     remittance(std::nullopt, "RF191234567890123456789012 Invoice: INV-7")},
    {"document_number_rf_reference_without_note",
     [](UBLDocumentInfo &d) { d.documentID = "RF79INV7"; }, remittance("RF79INV7", std::nullopt)},
    {"note_equal_to_rf_document_number",
     [](UBLDocumentInfo &d) {
         d.documentID = "RF79INV7";
         // A note equal to the number adds nothing, so the result matches the previous case.
         setNote(d, "RF79INV7");
     },
     remittance("RF79INV7", std::nullopt)},
    {"empty_document_number_without_note", [](UBLDocumentInfo &d) { d.documentID = ""; },
     remittance(std::nullopt, "")},

    // Line breaks inside a field become blanks, so every field stays on its own line.
    {"name_wrapped_in_the_document",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.front() = "Muster\n  GmbH\r\n& Co"; },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = "Muster   GmbH & Co"; }},
    {"iban_with_line_breaks_gives_none",
     [](UBLDocumentInfo &d) {
         // This gives no payment info, even though dropping the breaks would leave the valid base
         // account.
         firstMeans(d).payeeFinancialAccount->id = "DE89\r\n37040044\n0532013000";
     },
     none},
    {"note_with_line_separators",
     [](UBLDocumentInfo &d) {
         // The literal is split wherever a hex digit would extend an escape. Each of the five
         // separators, multi-byte ones included, becomes one blank, and then the invoice text is
         // appended.
         setNote(d, "Order\xe2\x80\xa8"
                    "4711\xc2\x85"
                    "A\vB\fC\rD");
     },
     remittance(std::nullopt, "Order 4711 A B C D Invoice: INV-7")},
    {"document_number_with_line_break", [](UBLDocumentInfo &d) { d.documentID = "INV\n7"; },
     remittance(std::nullopt, "INV 7")},
    {"note_equal_to_number_after_joining_lines",
     [](UBLDocumentInfo &d) {
         d.documentID = "INV\n7";
         setNote(d, "INV\r7");
     },
     remittance(std::nullopt, "INV 7")},

    // Cuts in user-perceived characters.
    {"name_of_70_characters_kept",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.front() = repeated("x", 70); },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = repeated("x", 70); }},
    {"name_cut_to_70_characters",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.front() = repeated("x", 75); },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = repeated("x", 70); }},
    {"name_cut_keeps_combining_marks",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.front() = repeated(eAcute, 71); },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = repeated(eAcute, 70); }},
    {"name_cut_keeps_emoji_sequences",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.front() = repeated(family, 72); },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = repeated(family, 70); }},
    {"name_not_trimmed",
     [](UBLDocumentInfo &d) { d.supplierParty->partyNames.front() = " Muster "; },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = " Muster "; }},
    {"line_11_of_140_characters_kept", [](UBLDocumentInfo &d) { setNote(d, repeated("n", 125)); },
     remittance(std::nullopt, repeated("n", 125) + " Invoice: INV-7")},
    {"line_11_cut_inside_invoice_text", [](UBLDocumentInfo &d) { setNote(d, longNote133); },
     remittance(std::nullopt, longNote133 + " Invoic")},
    {"line_11_cut_note_alone", [](UBLDocumentInfo &d) { setNote(d, repeated("n", 150)); },
     remittance(std::nullopt, repeated("n", 140))},
    {"line_11_cut_keeps_combining_marks",
     [](UBLDocumentInfo &d) { setNote(d, repeated(eAcute, 141)); },
     remittance(std::nullopt, repeated(eAcute, 140))},
    {"line_11_cut_keeps_emoji_sequences",
     [](UBLDocumentInfo &d) { setNote(d, repeated(family, 139)); },
     remittance(std::nullopt, repeated(family, 139) + " ")},
};

// The cuts count user-perceived characters. 71 accented letters of two code points each are cut to
// 70. 139 family sequences plus the blank that opens the suffix fill 140. 125 letters plus the
// 15-character suffix are exactly 140 and are kept whole.
class Derivation : public testing::TestWithParam<DerivationCase>
{};

TEST_P(Derivation, YieldsTheExpectedPaymentInfo)
{
    UBLDocumentInfo document = payableInvoice();
    GetParam().change(document);
    // An empty PaymentDetails supplies no payee, mandate or debited account, so the document alone
    // decides.
    const std::optional<SEPAPaymentInfo> info = SEPAQRCodeService().makePaymentInfo(document, {});
    // There is a reason for the missing payment info exactly when there is none.
    EXPECT_EQ(SEPAQRCodeService().missingPaymentInfoReason(document, {}).has_value(),
              !info.has_value());
    // An empty expect function marks a case that must yield no payment info.
    if (!GetParam().expect) {
        // gtest builds the streamed message only when the expectation fails, which is exactly when
        // info holds a value.
        EXPECT_FALSE(info.has_value()) << info->payloadText();
        return;
    }
    SEPAPaymentInfo expected = payableInvoiceInfo();
    GetParam().expect(expected);
    ASSERT_TRUE(info.has_value());
    // Both payloads are printed on failure, so that the differing line can be seen.
    EXPECT_EQ(*info, expected) << info->payloadText() << "\n---\n" << expected.payloadText();
    EXPECT_EQ(info->payloadText(), expected.payloadText());
    // Lines 10 and 11 are never both filled; purpose and line 12 are never filled.
    EXPECT_FALSE(info->remittanceReference && info->remittanceText);
    EXPECT_FALSE(info->purpose.has_value());
    EXPECT_FALSE(info->beneficiaryToOriginatorInfo.has_value());
    // Whatever the document's texts hold, the payload has twelve lines.
    const std::string payload = info->payloadText();
    // Eleven line feeds make twelve lines with no trailing line feed, even when a text held line
    // breaks.
    EXPECT_EQ(std::count(payload.begin(), payload.end(), '\n'), 11);
}

INSTANTIATE_TEST_SUITE_P(Sepa, Derivation, testing::ValuesIn(derivationCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The payment code's mends: who is paid, with which remittance, and when no code is made at
// all. Each case changes the invoice and its parties, and says what the code becomes or why
// there is none.
struct MendCase
{
    const char *name;
    // Edits the invoice and the PaymentDetails of the parties, which start empty.
    std::function<void(UBLDocumentInfo &, PaymentDetails &)> change;
    std::function<void(SEPAPaymentInfo &)> expect; // empty: no payment info
    std::optional<NoPaymentInfo> missing;          // set exactly when `expect` is empty
};

void PrintTo(const MendCase &c, std::ostream *os)
{
    *os << c.name;
}

// Sets the first means' payment means code, which is compared as a whole string, so 590 is not 59.
void setMeansCode(UBLDocumentInfo &d, const char *code)
{
    firstMeans(d).paymentMeansCode = code;
}

// Sets the seller's payment ID, which wins over the note as the remittance.
void setPaymentID(UBLDocumentInfo &d, std::optional<std::string> id)
{
    firstMeans(d).paymentID = std::move(id);
}

// The expected report for a direct debit. The debited account and the mandate reference come from
// PaymentDetails and are absent when a case sets none.
NoPaymentInfo directDebit(std::optional<std::string> account, std::optional<std::string> mandate)
{
    return {NoPaymentInfoReason::collectedByDirectDebit, std::move(account), std::move(mandate)};
}

// Card payments report neither an account nor a mandate.
const NoPaymentInfo card{NoPaymentInfoReason::chargedToCard, std::nullopt, std::nullopt};

// The account is reported exactly as written, blanks included.
NoPaymentInfo failedIban(std::string account)
{
    return {NoPaymentInfoReason::invalidIban, std::move(account), std::nullopt};
}

// Codes 49 and 59 report a direct debit, and 48, 54 and 55 a card; 58, 30, 1, 590 and no code at
// all allow the transfer. A credit note is named before a direct debit, a direct debit before a
// foreign currency, and a failed IBAN before a missing supplier.
const MendCase mendCases[] = {
    // Payment means that collect the amount themselves: a transfer would pay twice.
    {"means_49_direct_debit",
     [](UBLDocumentInfo &d, PaymentDetails &p) {
         // The mandate and the debited account of the parties are both carried into the report.
         setMeansCode(d, "49");
         p.mandateReference = "MANDATE-1";
         p.debitedAccount = "DE02120300000000202051";
     },
     none, directDebit("DE02120300000000202051", "MANDATE-1")},
    {"means_59_sepa_direct_debit_with_creditor_account",
     [](UBLDocumentInfo &d, PaymentDetails &p) {
         // Only the mandate is set, so the report has no account; the invoice's own account is not
         // reported.
         setMeansCode(d, "59");
         p.mandateReference = "MANDATE-1";
     },
     none, directDebit(std::nullopt, "MANDATE-1")},
    {"means_59_without_mandate_nor_account",
     [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "59"); }, none,
     directDebit(std::nullopt, std::nullopt)},
    {"means_48_card", [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "48"); }, none,
     card},
    {"means_54_credit_card", [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "54"); },
     none, card},
    {"means_55_debit_card", [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "55"); },
     none, card},
    {"means_58_sepa_transfer", [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "58"); },
     asBase, std::nullopt},
    {"means_30_credit_transfer",
     [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "30"); }, asBase, std::nullopt},
    {"means_1_not_defined", [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "1"); },
     asBase, std::nullopt},
    {"means_590_is_no_direct_debit",
     [](UBLDocumentInfo &d, PaymentDetails &) { setMeansCode(d, "590"); }, asBase, std::nullopt},
    {"no_means_code",
     [](UBLDocumentInfo &d, PaymentDetails &) { firstMeans(d).paymentMeansCode.reset(); }, asBase,
     std::nullopt},
    {"only_the_first_means_counts",
     [](UBLDocumentInfo &d, PaymentDetails &) { d.paymentMeans.back().paymentMeansCode = "59"; },
     asBase, std::nullopt},
    {"direct_debit_credit_note_is_named_a_credit_note",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // The credit note is named, even though the means is a direct debit.
         setMeansCode(d, "59");
         d.documentType = UBLDocumentType::creditNote;
     },
     none, NoPaymentInfo{NoPaymentInfoReason::creditNote, std::nullopt, std::nullopt}},
    {"direct_debit_in_dollars_is_named_a_direct_debit",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // The direct debit is named, even though the currency is not euro.
         setMeansCode(d, "49");
         d.currency = "USD";
     },
     none, directDebit(std::nullopt, std::nullopt)},

    // The account must be an IBAN that passes its check digits.
    {"account_not_an_iban",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // A text that starts with a word fails the IBAN check and is reported unchanged.
         firstMeans(d).payeeFinancialAccount->id = "IBAN32423940";
     },
     none, failedIban("IBAN32423940")},
    {"account_number_only",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // A national account number without a country or check digits fails too.
         firstMeans(d).payeeFinancialAccount->id = "98765432";
     },
     none, failedIban("98765432")},
    {"account_one_digit_off_named_as_written",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // One changed digit breaks the mod-97 check, and the report keeps the blanks of the
         // input.
         firstMeans(d).payeeFinancialAccount->id = "DE89 3704 0044 0532 0130 01";
     },
     none, failedIban("DE89 3704 0044 0532 0130 01")},
    {"account_without_iban_and_without_supplier_is_named_for_the_account",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // The failed IBAN is named, although the supplier is missing as well.
         firstMeans(d).payeeFinancialAccount->id = "12345";
         d.supplierParty.reset();
     },
     none, failedIban("12345")},
    {"foreign_iban_passes",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // A foreign IBAN written with blanks passes and is written without them.
         firstMeans(d).payeeFinancialAccount->id = "FR76 3000 6000 0112 3456 7890 189";
     },
     [](SEPAPaymentInfo &i) { i.beneficiaryAccount = "FR7630006000011234567890189"; },
     std::nullopt},

    // The payee is paid when the invoice names one.
    {"payee_named_is_the_beneficiary",
     [](UBLDocumentInfo &, PaymentDetails &p) { p.payeeName = "Factoring GmbH"; },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = "Factoring GmbH"; }, std::nullopt},
    {"no_payee_keeps_the_supplier", [](UBLDocumentInfo &, PaymentDetails &) {}, asBase,
     std::nullopt},
    {"empty_payee_keeps_the_supplier",
     [](UBLDocumentInfo &, PaymentDetails &p) { p.payeeName = ""; }, asBase, std::nullopt},
    {"payee_names_a_supplier_without_name",
     [](UBLDocumentInfo &d, PaymentDetails &p) {
         // The payee name stands in for the missing supplier name.
         d.supplierParty->partyNames.clear();
         p.payeeName = "Factoring GmbH";
     },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = "Factoring GmbH"; }, std::nullopt},
    {"payee_without_supplier_gives_none",
     [](UBLDocumentInfo &d, PaymentDetails &p) {
         // Without any supplier party the payee does not help, and the reason is noSupplierName.
         d.supplierParty.reset();
         p.payeeName = "Factoring GmbH";
     },
     none, NoPaymentInfo{NoPaymentInfoReason::noSupplierName, std::nullopt, std::nullopt}},
    {"payee_cut_to_70_on_one_line",
     [](UBLDocumentInfo &, PaymentDetails &p) {
         // The line break becomes a blank, so "Factor GmbH " takes 12 characters and 58 of the 70
         // x fit.
         p.payeeName = "Factor\nGmbH " + repeated("x", 70);
     },
     [](SEPAPaymentInfo &i) { i.beneficiaryName = "Factor GmbH " + repeated("x", 58); },
     std::nullopt},

    // The seller's remittance information stands alone, whatever the note says.
    {"remittance_text_on_line_11_alone",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         setPaymentID(d, "Deb. 12345 / Fact. 9876543");
         setNote(d, "Order 4711");
     },
     remittance(std::nullopt, "Deb. 12345 / Fact. 9876543"), std::nullopt},
    {"remittance_rf_reference_on_line_10",
     [](UBLDocumentInfo &d, PaymentDetails &) { setPaymentID(d, "RF18539007547034"); },
     remittance("RF18539007547034", std::nullopt), std::nullopt},
    {"remittance_rf_reference_wrong_check_digits_on_line_11",
     [](UBLDocumentInfo &d, PaymentDetails &) { setPaymentID(d, "RF19539007547034"); },
     remittance(std::nullopt, "RF19539007547034"), std::nullopt},
    {"remittance_rf_reference_with_blanks_on_line_11",
     [](UBLDocumentInfo &d, PaymentDetails &) { setPaymentID(d, "RF18 5390 0754 7034"); },
     remittance(std::nullopt, "RF18 5390 0754 7034"), std::nullopt},
    {"remittance_wins_over_an_rf_note",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // The payment ID wins, even though the note is a valid RF reference.
         setPaymentID(d, "Deb. 12345");
         setNote(d, "RF18539007547034");
     },
     remittance(std::nullopt, "Deb. 12345"), std::nullopt},
    {"empty_remittance_falls_back_to_the_note",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // An empty payment ID counts as absent, so the note and its invoice text are used.
         setPaymentID(d, "");
         setNote(d, "Order 4711");
     },
     remittance(std::nullopt, "Order 4711 Invoice: INV-7"), std::nullopt},
    {"no_remittance_falls_back_to_the_document_number",
     [](UBLDocumentInfo &d, PaymentDetails &) { setPaymentID(d, std::nullopt); },
     remittance(std::nullopt, "INV-7"), std::nullopt},
    {"second_means_remittance_never_used",
     [](UBLDocumentInfo &d, PaymentDetails &) {
         // A valid RF payment ID on the second means changes nothing.
         d.paymentMeans.back().paymentID = "RF18539007547034";
     },
     asBase, std::nullopt},
    {"remittance_cut_to_140",
     [](UBLDocumentInfo &d, PaymentDetails &) { setPaymentID(d, repeated("r", 150)); },
     remittance(std::nullopt, repeated("r", 140)), std::nullopt},
    {"remittance_on_one_line",
     [](UBLDocumentInfo &d, PaymentDetails &) { setPaymentID(d, "Deb. 12345\nFact. 9"); },
     remittance(std::nullopt, "Deb. 12345 Fact. 9"), std::nullopt},
    {"payee_and_remittance_together",
     [](UBLDocumentInfo &d, PaymentDetails &p) {
         p.payeeName = "Factoring GmbH";
         setPaymentID(d, "RF18539007547034");
     },
     [](SEPAPaymentInfo &i) {
         i.beneficiaryName = "Factoring GmbH";
         i.remittanceReference = "RF18539007547034";
         i.remittanceText.reset();
     },
     std::nullopt},
};

class Mends : public testing::TestWithParam<MendCase>
{};

TEST_P(Mends, PayThePayeeWithTheSellersReferenceOrSayWhyNot)
{
    UBLDocumentInfo document = payableInvoice();
    PaymentDetails parties;
    GetParam().change(document, parties);
    const SEPAQRCodeService service;
    const std::optional<SEPAPaymentInfo> info = service.makePaymentInfo(document, parties);
    const std::optional<NoPaymentInfo> missing = service.missingPaymentInfo(document, parties);
    // The full report must match, including the account and the mandate it names.
    EXPECT_EQ(missing, GetParam().missing);
    // The reason alone must be the report's reason, or none when payment info is made.
    EXPECT_EQ(service.missingPaymentInfoReason(document, parties),
              missing ? std::optional(missing->reason) : std::nullopt);
    if (!GetParam().expect) {
        EXPECT_FALSE(info.has_value()) << info->payloadText();
        return;
    }
    SEPAPaymentInfo expected = payableInvoiceInfo();
    GetParam().expect(expected);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info, expected) << info->payloadText() << "\n---\n" << expected.payloadText();
}

INSTANTIATE_TEST_SUITE_P(Sepa, Mends, testing::ValuesIn(mendCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ISO 13616 on the account as written.
struct IbanCase
{
    const char *name;
    // Passed as written, so the check itself must remove blanks and accept lower case.
    const char *candidate;
    bool valid;
};

void PrintTo(const IbanCase &c, std::ostream *os)
{
    *os << c.name;
}

// The valid IBANs here run from 15 characters to 31. The check rejects 36 characters, a bare
// country with check digits, digits in the country and letters in the check digits. Hyphens and
// tabs are not removed, so they fail.
const IbanCase ibanCases[] = {
    {"german", "DE89370400440532013000", true},
    {"german_in_groups_of_four", "DE89 3704 0044 0532 0130 00", true},
    {"lower_case", "de89370400440532013000", true},
    {"french_with_letters_in_the_account", "FR1420041010050500013M02606", true},
    {"maltese_31_characters", "MT84MALT011000012345MTLCAST001S", true},
    {"norwegian_15_characters", "NO9386011117947", true},
    {"wrong_check_digits", "DE88370400440532013000", false},
    {"digits_swapped", "DE89370400440532010300", false},
    {"no_country", "89370400440532013000", false},
    {"country_of_digits", "1289370400440532013000", false},
    {"check_digits_of_letters", "DEAB370400440532013000", false},
    {"hyphen_inside", "DE89-3704-0044-0532-0130-00", false},
    {"tab_inside", "DE89\t370400440532013000", false},
    {"country_and_check_digits_only", "DE89", false},
    {"longer_than_34", "DE8937040044053201300012345678901234", false},
    {"empty", "", false},
    {"word_iban", "IBAN32423940", false},
};

class IbanCheck : public testing::TestWithParam<IbanCase>
{};

TEST_P(IbanCheck, PassesTheMod97CheckOnlyForAnIban)
{
    // isValidIBAN is static and needs no service object.
    EXPECT_EQ(SEPAQRCodeService::isValidIBAN(GetParam().candidate), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Candidates, IbanCheck, testing::ValuesIn(ibanCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Payload, IsTwelveLinesJoinedByLineFeeds)
{
    // An empty PaymentDetails, so the base invoice alone decides.
    const std::optional<SEPAPaymentInfo> info =
        SEPAQRCodeService().makePaymentInfo(payableInvoice(), {});
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->payloadText(), "BCD\n002\n1\nSCT\nCOBADEFFXXX\nMuster GmbH\n"
                                   "DE89370400440532013000\nEUR1234.50\n\n\nINV-7\n");
}

TEST(Payload, KeepsEmptyTrailingLinesAndAddsNoFinalLineFeed)
{
    SEPAPaymentInfo bare;
    // Even the header lines come from the record's fields: a default record writes eleven
    // empty-line separators and nothing else.
    EXPECT_EQ(bare.payloadText(), std::string(11, '\n'));

    SEPAPaymentInfo full = payableInvoiceInfo();
    full.purpose = "GDDS";
    full.remittanceReference = "RF18539007547034";
    full.remittanceText = "text";
    full.beneficiaryToOriginatorInfo = "last";
    const std::string payload = full.payloadText();
    EXPECT_EQ(std::count(payload.begin(), payload.end(), '\n'), 11);
    // The last line follows the eleventh line feed directly, with no final line feed.
    EXPECT_EQ(payload.substr(payload.size() - 5), "\nlast");

    SEPAPaymentInfo withoutBic = payableInvoiceInfo();
    withoutBic.bic.reset();
    const std::string shortPayload = withoutBic.payloadText();
    EXPECT_EQ(std::count(shortPayload.begin(), shortPayload.end(), '\n'), 11);
    EXPECT_EQ(shortPayload.back(), '\n'); // line 12 is empty, not dropped
}

TEST(Payload, AbsentAndEmptyLinesWriteTheSame)
{
    SEPAPaymentInfo absent = payableInvoiceInfo();
    absent.bic.reset();
    SEPAPaymentInfo empty = absent;
    empty.bic = "";
    empty.purpose = "";
    empty.remittanceReference = "";
    empty.beneficiaryToOriginatorInfo = "";
    // The records differ, because an absent line and an empty one compare unequal, yet their
    // payloads are identical.
    EXPECT_NE(absent, empty);
    EXPECT_EQ(absent.payloadText(), empty.payloadText());
}

struct BICCase
{
    const char *name;
    // Optional, so that an absent BIC is checked the same way as a written one.
    std::optional<std::string> candidate;
    bool valid;
};

void PrintTo(const BICCase &c, std::ostream *os)
{
    *os << c.name;
}

// Blanks around and inside are removed and letters upper-cased. What remains must be 8 or 11
// characters, the first six letters A to Z and the rest letters or digits. Tabs and line feeds are
// not removed. Upper-casing can change the length, as the sharp s and ligature cases show.
const BICCase bicCases[] = {
    {"absent", std::nullopt, false},
    {"empty", "", false},
    {"blanks_only", "   ", false},
    {"eight", "COBADEFF", true},
    {"eleven", "COBADEFFXXX", true},
    {"location_digits", "COBADE12", true},
    {"branch_digits", "COBADEFF123", true},
    {"lower_case", "cobadeff", true},
    {"blanks_inside", "abcd de ff", true},
    {"blanks_around", " COBADEFF ", true},
    {"seven", "COBADEF", false},
    {"nine", "COBADEFFX", false},
    {"ten", "COBADEFFXX", false},
    {"twelve", "COBADEFFXXXX", false},
    {"digit_in_bank_code", "C0BADEFF", false},
    {"digit_in_country", "COBAD3FF", false},
    {"hyphen", "COBA-DEFF", false},
    {"tab_is_not_removed", "COBA\tDEFF", false},
    {"umlaut_is_no_letter_a_to_z",
     "\xc3\x84"
     "BCDDEFF",
     false},
    // Upper-casing sharp s gives two letters, so eight written characters become nine.
    {"sharp_s_grows_to_nine",
     "co\xc3\x9f"
     "adeff",
     false},
    {"sharp_s_grows_to_eleven",
     "co\xc3\x9f"
     "adeffxx",
     true},
    // A ligature upper-cases to two capitals A to Z: seven written characters become eight.
    {"ligature_ff_grows_to_eight", "cobade\xef\xac\x80", true},
    {"fullwidth_letters", "\xef\xbc\xa3OBADEFF", false},
    {"letters_in_location_and_branch", "COBADEAZXYZ", true},
    {"digit_last_of_country", "COBAD1FFXXX", false},
    {"lower_case_eleven_with_digits", "cobadeff1a2", true},
    {"trailing_line_feed", "COBADEFF\n", false},
    {"line_feed_inside", "COBA\nDEFF", false},
};

class BICCheck : public testing::TestWithParam<BICCase>
{};

TEST_P(BICCheck, AcceptsOnlyBankCountryLocationAndBranch)
{
    // isValidBIC is called on an instance, unlike the static IBAN check.
    EXPECT_EQ(SEPAQRCodeService().isValidBIC(GetParam().candidate), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Candidates, BICCheck, testing::ValuesIn(bicCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct ReferenceCase
{
    const char *name;
    std::string text;
    bool valid;
};

void PrintTo(const ReferenceCase &c, std::ostream *os)
{
    *os << c.name;
}

// A creditor reference is an upper-case RF, two check digits and 1 to 21 letters or digits of
// either case, 5 to 25 characters in all, and it must pass mod 97. Nothing is removed, so blanks,
// hyphens and a trailing blank all fail.
const ReferenceCase referenceCases[] = {
    {"iso_example", "RF18539007547034", true},
    {"lower_case_letters", "RF05abcXYZ123", true},
    {"upper_case_letters", "RF05ABCXYZ123", true},
    {"one_character", "RF83X", true},
    {"twenty_one_characters", "RF47AAAAAAAAAAAAAAAAAAAAA", true},
    {"twenty_two_characters", "RF57AAAAAAAAAAAAAAAAAAAAAA", false},
    {"twenty_two_digits", "RF191234567890123456789012", false},
    {"nothing_after_check_digits", "RF18", false},
    {"wrong_check_digits", "RF19539007547034", false},
    {"lower_case_prefix", "rf18539007547034", false},
    {"blanks_in_groups", "RF18 5390 0754 7034", false},
    {"trailing_blank", "RF18539007547034 ", false},
    {"letter_as_check_digit", "RFA8539007547034", false},
    {"hyphen", "RF18-539007547034", false},
    {"umlaut", "RF18539007547\xc3\xb6", false},
    {"no_prefix", "18539007547034", false},
    {"empty", "", false},
    {"invoice_number", "INV-7", false},
};

class CreditorReference : public testing::TestWithParam<ReferenceCase>
{};

TEST_P(CreditorReference, PassesTheMod97Check)
{
    // isCreditorReference is static and checks the text exactly as given.
    EXPECT_EQ(SEPAQRCodeService::isCreditorReference(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(References, CreditorReference, testing::ValuesIn(referenceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The reference output: snprintf formats the value as EUR with two decimals while the C locale is
// in effect.
std::string printfInCLocale(double value)
{
    const vellora::testing::ScopedLocale c("C");
    // 512 bytes hold the largest double: 3 letters, 309 integer digits, a point, two decimals and
    // the terminator, 316 bytes in all.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "EUR%.2f", value);
    return buffer;
}

struct AmountCase
{
    const char *name;
    double value;
    const char *expected;
};

void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << c.name;
}

const AmountCase amountCases[] = {
    {"below_tie_2_675", 2.675, "EUR2.67"},
    {"carry_99_999", 99.999, "EUR100.00"},
    {"above_tie_0_005", 0.005, "EUR0.01"},
    {"below_half_cent", 0.004, "EUR0.00"},
    {"exact_tie_even_down", 0.125, "EUR0.12"},
    {"exact_tie_even_up", 0.375, "EUR0.38"},
    {"plain", 1234.5, "EUR1234.50"},
    {"no_grouping", 1000000.0, "EUR1000000.00"},
    {"largest_payable", 999999999.99, "EUR999999999.99"},
    {"past_largest", 999999999.995, "EUR1000000000.00"},
    {"negative", -12.5, "EUR-12.50"},
    {"zero", 0.0, "EUR0.00"},
    {"negative_zero", -0.0, "EUR-0.00"},
    {"huge", 1e300, nullptr},
    {"largest_double", std::numeric_limits<double>::max(), nullptr},
    {"infinity", std::numeric_limits<double>::infinity(), "EURinf"},
    {"negative_infinity", -std::numeric_limits<double>::infinity(), "EUR-inf"},
};

class AmountText : public testing::TestWithParam<AmountCase>
{};

TEST_P(AmountText, WritesWhatPrintfWritesInTheCLocale)
{
    // amountText must match printf in the C locale for every value.
    const std::string text = SEPAQRCodeService::amountText(GetParam().value);
    EXPECT_EQ(text, printfInCLocale(GetParam().value));
    // A null expected text means the value is checked against printf alone, because its hundreds
    // of digits are not spelled out.
    if (GetParam().expected) {
        EXPECT_EQ(text, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, AmountText, testing::ValuesIn(amountCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The amount must not pick up the decimal comma of the user's locale. LOCPATH lets the test
// runner supply a de_DE locale built for the test where the system has none.
TEST(LocaleIndependence, GermanLocaleWritesAFullStop)
{
    // Switches to the German locale for the rest of this test.
    const vellora::testing::ScopedLocale german("de_DE.UTF-8");
    VELLORA_REQUIRE_LOCALE(german, "de_DE.UTF-8");
    char buffer[32];
    // The German locale must really write a decimal comma, or the test would show nothing.
    std::snprintf(buffer, sizeof buffer, "%.2f", 2.5);
    ASSERT_STREQ(buffer, "2,50") << "the locale is set but does not use a decimal comma";

    UBLDocumentInfo document = payableInvoice();
    // 2.675 must still become EUR2.67, written with a full stop.
    setAmount(document, "2.675");
    setBIC(document, "cobadeff"); // upper-casing and the BIC check ignore the locale too
    const std::optional<SEPAPaymentInfo> info = SEPAQRCodeService().makePaymentInfo(document, {});
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->amount, "EUR2.67");
    EXPECT_EQ(info->bic, "cobadeff");
    // amountText called directly must ignore the locale as well.
    EXPECT_EQ(SEPAQRCodeService::amountText(1234.5), "EUR1234.50");
}

// Why there is no payment info: the first condition that fails, in the derivation's order.
struct ReasonCase
{
    const char *name;
    std::function<void(UBLDocumentInfo &)> change;
    std::optional<NoPaymentInfoReason> reason;
};

void PrintTo(const ReasonCase &c, std::ostream *os)
{
    *os << c.name;
}

// The cases that change two things fix the order of the checks: credit note before currency,
// currency before payment means, payment means before the supplier, and supplier before the
// amount. Amounts are checked after rounding, so 0.004 becomes zero and fails, while 0.01 and
// 999999999.99 pass.
const ReasonCase reasonCases[] = {
    {"payable_invoice_has_none", [](UBLDocumentInfo &) {}, std::nullopt},
    {"credit_note", [](UBLDocumentInfo &d) { d.documentType = UBLDocumentType::creditNote; },
     NoPaymentInfoReason::creditNote},
    {"credit_note_in_dollars_is_named_a_credit_note",
     [](UBLDocumentInfo &d) {
         // Both the document kind and the currency fail, and the credit note is named.
         d.documentType = UBLDocumentType::creditNote;
         d.currency = "USD";
     },
     NoPaymentInfoReason::creditNote},
    {"dollars", [](UBLDocumentInfo &d) { d.currency = "USD"; }, NoPaymentInfoReason::notInEuro},
    {"unknown_currency", [](UBLDocumentInfo &d) { d.currency = "Unknown"; },
     NoPaymentInfoReason::notInEuro},
    {"dollars_without_payment_means_is_named_for_the_currency",
     [](UBLDocumentInfo &d) {
         // The currency is named before the missing payment means.
         d.currency = "USD";
         d.paymentMeans.clear();
     },
     NoPaymentInfoReason::notInEuro},
    {"no_payment_means", [](UBLDocumentInfo &d) { d.paymentMeans.clear(); },
     NoPaymentInfoReason::noPaymentMeans},
    {"no_payment_means_nor_supplier",
     [](UBLDocumentInfo &d) {
         // The missing payment means are named before the missing supplier.
         d.paymentMeans.clear();
         d.supplierParty.reset();
     },
     NoPaymentInfoReason::noPaymentMeans},
    {"first_means_without_account",
     [](UBLDocumentInfo &d) { firstMeans(d).payeeFinancialAccount.reset(); },
     NoPaymentInfoReason::noPaymentAccount},
    {"first_means_account_without_id",
     [](UBLDocumentInfo &d) { firstMeans(d).payeeFinancialAccount->id.reset(); },
     NoPaymentInfoReason::noPaymentAccount},
    {"no_supplier", [](UBLDocumentInfo &d) { d.supplierParty.reset(); },
     NoPaymentInfoReason::noSupplierName},
    {"supplier_without_name", [](UBLDocumentInfo &d) { d.supplierParty->partyNames.clear(); },
     NoPaymentInfoReason::noSupplierName},
    {"supplier_without_name_nor_total",
     [](UBLDocumentInfo &d) {
         // The missing supplier name is named before the missing total.
         d.supplierParty->partyNames.clear();
         d.monetaryTotal.reset();
     },
     NoPaymentInfoReason::noSupplierName},
    {"no_monetary_total", [](UBLDocumentInfo &d) { d.monetaryTotal.reset(); },
     NoPaymentInfoReason::noPayableAmount},
    {"no_payable_amount", [](UBLDocumentInfo &d) { d.monetaryTotal->payableAmount.reset(); },
     NoPaymentInfoReason::noPayableAmount},
    {"zero_amount", [](UBLDocumentInfo &d) { setAmount(d, "0"); },
     NoPaymentInfoReason::amountOutOfRange},
    {"negative_amount", [](UBLDocumentInfo &d) { setAmount(d, "-12.5"); },
     NoPaymentInfoReason::amountOutOfRange},
    {"half_a_cent_rounds_to_zero", [](UBLDocumentInfo &d) { setAmount(d, "0.004"); },
     NoPaymentInfoReason::amountOutOfRange},
    {"one_billion", [](UBLDocumentInfo &d) { setAmount(d, "1000000000"); },
     NoPaymentInfoReason::amountOutOfRange},
    {"one_cent_is_payable", [](UBLDocumentInfo &d) { setAmount(d, "0.01"); }, std::nullopt},
    {"largest_amount_is_payable", [](UBLDocumentInfo &d) { setAmount(d, "999999999.99"); },
     std::nullopt},
};

class MissingPaymentInfoReason : public testing::TestWithParam<ReasonCase>
{};

TEST_P(MissingPaymentInfoReason, NamesTheFirstFailedCondition)
{
    UBLDocumentInfo document = payableInvoice();
    GetParam().change(document);
    const SEPAQRCodeService service;
    EXPECT_EQ(service.missingPaymentInfoReason(document, {}), GetParam().reason);
    // There is a reason exactly when makePaymentInfo yields nothing.
    EXPECT_EQ(service.makePaymentInfo(document, {}).has_value(), !GetParam().reason.has_value());
}

INSTANTIATE_TEST_SUITE_P(Sepa, MissingPaymentInfoReason, testing::ValuesIn(reasonCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The reference the payer quotes, and that the payload carries.
struct PaymentReferenceCase
{
    const char *name;
    std::function<void(UBLDocumentInfo &)> change;
    // nullopt when the payer has nothing to quote.
    std::optional<std::string> reference;
};

void PrintTo(const PaymentReferenceCase &c, std::ostream *os)
{
    *os << c.name;
}

// The reference is the payment ID if it is not empty, else the note if it is not empty, else the
// document number. It is joined onto one line, but it is never cut and gets no invoice suffix.
const PaymentReferenceCase paymentReferenceCases[] = {
    {"rf_reference_in_the_note", [](UBLDocumentInfo &d) { setNote(d, "RF18539007547034"); },
     "RF18539007547034"},
    {"free_note_without_the_invoice_text", [](UBLDocumentInfo &d) { setNote(d, "Order 4711"); },
     "Order 4711"},
    {"no_note_gives_the_document_number", [](UBLDocumentInfo &d) { setNote(d, std::nullopt); },
     "INV-7"},
    {"empty_note_gives_the_document_number", [](UBLDocumentInfo &d) { setNote(d, ""); }, "INV-7"},
    {"note_equal_to_the_number", [](UBLDocumentInfo &d) { setNote(d, "INV-7"); }, "INV-7"},
    {"note_on_one_line", [](UBLDocumentInfo &d) { setNote(d, "Order\n4711"); }, "Order 4711"},
    {"long_note_uncut", [](UBLDocumentInfo &d) { setNote(d, repeated("n", 200)); },
     repeated("n", 200)},
    {"empty_number_without_note_gives_none",
     [](UBLDocumentInfo &d) {
         setNote(d, std::nullopt);
         d.documentID.clear();
     },
     std::nullopt},
    {"no_payment_means_gives_none", [](UBLDocumentInfo &d) { d.paymentMeans.clear(); },
     std::nullopt},
    {"remittance_information_wins_over_the_note",
     [](UBLDocumentInfo &d) {
         // The seller's payment ID wins over a free note.
         setNote(d, "Order 4711");
         firstMeans(d).paymentID = "Deb. 12345 / Fact. 9876543";
     },
     "Deb. 12345 / Fact. 9876543"},
    {"empty_remittance_information_gives_the_note",
     [](UBLDocumentInfo &d) {
         // An empty payment ID counts as absent, so the note is used.
         setNote(d, "Order 4711");
         firstMeans(d).paymentID = "";
     },
     "Order 4711"},
    {"second_means_note_never_used",
     [](UBLDocumentInfo &d) {
         // The second means' RF note is ignored, and the document number is used instead.
         setNote(d, std::nullopt);
         d.paymentMeans.back().instructionNote = "RF18539007547034";
     },
     "INV-7"},
};

class PaymentReference : public testing::TestWithParam<PaymentReferenceCase>
{};

TEST_P(PaymentReference, IsTheRemittanceOrTheNoteOrElseTheDocumentNumber)
{
    UBLDocumentInfo document = payableInvoice();
    GetParam().change(document);
    // paymentReference is static and reads only the document.
    const std::optional<std::string> reference = SEPAQRCodeService::paymentReference(document);
    EXPECT_EQ(reference, GetParam().reference);
    // The payload carries the same reference: alone in line 10 as a creditor reference, or at
    // the start of line 11.
    const std::optional<SEPAPaymentInfo> info = SEPAQRCodeService().makePaymentInfo(document, {});
    if (info && reference) {
        const std::string carried =
            info->remittanceReference.value_or(info->remittanceText.value_or(std::string()));
        EXPECT_EQ(carried.substr(0, std::min<std::size_t>(reference->size(), 140)),
                  reference->substr(0, 140));
    }
}

INSTANTIATE_TEST_SUITE_P(Sepa, PaymentReference, testing::ValuesIn(paymentReferenceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows beside the QR code.
struct InfoRowsCase
{
    const char *name;
    std::function<void(SEPAPaymentInfo &)> change;
    std::optional<std::string> reference;
    std::vector<SEPAInfoRow> rows;
};

void PrintTo(const InfoRowsCase &c, std::ostream *os)
{
    *os << c.name;
}

const InfoRowsCase infoRowsCases[] = {
    {"all_five_rows",
     asBase,
     "INV-7",
     {{SEPAInfoLabel::beneficiary, "Muster GmbH"},
      {SEPAInfoLabel::iban, "DE89370400440532013000"},
      {SEPAInfoLabel::bic, "COBADEFFXXX"},
      {SEPAInfoLabel::amount, "1234.50 EUR"},
      {SEPAInfoLabel::paymentReference, "INV-7"}}},
    {"without_bic_four_rows",
     [](SEPAPaymentInfo &i) { i.bic.reset(); },
     "INV-7",
     {{SEPAInfoLabel::beneficiary, "Muster GmbH"},
      {SEPAInfoLabel::iban, "DE89370400440532013000"},
      {SEPAInfoLabel::amount, "1234.50 EUR"},
      {SEPAInfoLabel::paymentReference, "INV-7"}}},
    {"bic_as_extracted",
     [](SEPAPaymentInfo &i) { i.bic = "abcd de ff"; },
     std::nullopt,
     {{SEPAInfoLabel::beneficiary, "Muster GmbH"},
      {SEPAInfoLabel::iban, "DE89370400440532013000"},
      {SEPAInfoLabel::bic, "abcd de ff"},
      {SEPAInfoLabel::amount, "1234.50 EUR"}}},
    {"amount_once_with_two_decimals",
     [](SEPAPaymentInfo &i) {
         i.amount = "EUR99.50";
         i.remittanceText = "Order 4711 Invoice: INV-7";
     },
     "Order 4711",
     {{SEPAInfoLabel::beneficiary, "Muster GmbH"},
      {SEPAInfoLabel::iban, "DE89370400440532013000"},
      {SEPAInfoLabel::bic, "COBADEFFXXX"},
      {SEPAInfoLabel::amount, "99.50 EUR"},
      {SEPAInfoLabel::paymentReference, "Order 4711"}}},
};

class SEPAInfoRows : public testing::TestWithParam<InfoRowsCase>
{};

TEST_P(SEPAInfoRows, ListTheRowsInOrder)
{
    SEPAPaymentInfo info = payableInvoiceInfo();
    GetParam().change(info);
    // Comparing vectors checks the order of the rows as well as their content.
    EXPECT_EQ(vellora::sepa::sepaInfoRows(info, GetParam().reference), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Sepa, SEPAInfoRows, testing::ValuesIn(infoRowsCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
