// SPDX-License-Identifier: MIT
#include "codelists/codelists.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>

namespace {

using vellora::codelists::codeCount;
using vellora::codelists::CodeList;
using vellora::codelists::codeName;
using vellora::codelists::countryName;
using vellora::codelists::currencyName;

// One row of the code name table. The name becomes the test's name, so it must be unique and hold
// only letters, digits and underscores. An empty optional in expected means the code must not be
// named.
struct CodeCase
{
    const char *name;
    CodeList list;
    std::string_view code;
    std::optional<std::string_view> expected;
};

// Google Test finds this overload by argument-dependent lookup and uses it to print the parameter
// in failure messages. A failing row then shows as its name, such as credit_note, rather than as
// the raw bytes of the struct.
void PrintTo(const CodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class CodeNameTest : public testing::TestWithParam<CodeCase>
{};

TEST_P(CodeNameTest, NamesTheCode)
{
    const CodeCase &c = GetParam();
    // codeName returns an optional, so this one comparison checks both outcomes. A known code must
    // give exactly the expected name, and an unknown code must give no value at all, not an empty
    // string.
    EXPECT_EQ(codeName(c.list, c.code), c.expected);
}

// Unit codes are matched with their exact case, so h87 is not found, while VATEX codes are found
// in either case. A code with a leading blank, an empty code and the word code itself all give no
// name.
const CodeCase codeCases[] = {
    {"commercial_invoice", CodeList::documentType, "380", "Commercial invoice"},
    {"credit_note", CodeList::documentType, "381", "Credit note"},
    {"corrected_invoice", CodeList::documentType, "384", "Corrected invoice"},
    {"unknown_document_type", CodeList::documentType, "999999", std::nullopt},
    {"piece", CodeList::unitOfMeasure, "H87", "piece"},
    {"one", CodeList::unitOfMeasure, "C62", "one"},
    {"hour", CodeList::unitOfMeasure, "HUR", "hour"},
    {"rec21_unit_with_x_prefix", CodeList::unitOfMeasure, "XPP", "Piece"},
    {"units_are_case_sensitive", CodeList::unitOfMeasure, "h87", std::nullopt},
    {"sepa_credit_transfer", CodeList::paymentMeans, "58", "SEPA credit transfer"},
    {"sepa_direct_debit", CodeList::paymentMeans, "59", "SEPA direct debit"},
    {"standard_rate", CodeList::taxCategory, "S", "Standard rate"},
    {"reverse_charge", CodeList::taxCategory, "AE", "VAT Reverse Charge"},
    {"last_row_of_a_table", CodeList::taxCategory, "Z", "Zero rated goods"},
    {"vatex_as_written", CodeList::vatExemptionReason, "VATEX-EU-AE", "Reverse charge"},
    {"vatex_in_lower_case", CodeList::vatExemptionReason, "vatex-eu-ae", "Reverse charge"},
    {"eas_leitweg", CodeList::electronicAddressScheme, "0204", "Leitweg-ID"},
    {"icd_gln", CodeList::identifierScheme, "0088", "EAN Location Code"},
    {"allowance_discount", CodeList::allowanceReason, "95", "Discount"},
    {"charge_packing", CodeList::chargeReason, "ABL", "Additional packaging"},
    {"vat_point_issue_date_ubl", CodeList::dateFunction, "3", "Invoice document issue date time"},
    {"vat_point_issue_date_cii", CodeList::eventTime, "5", "Date of invoice"},
    {"text_subject", CodeList::textSubject, "AAI", "General information"},
    {"item_type_cpv", CodeList::itemType, "STI", "CPV (Common Procurement Vocabulary)"},
    {"reference_qualifier", CodeList::referenceQualifier, "AAA",
     "Order acknowledgement document identifier"},
    {"empty_code", CodeList::paymentMeans, "", std::nullopt},
    {"code_with_blank", CodeList::paymentMeans, " 58", std::nullopt},
    {"header_is_no_code", CodeList::paymentMeans, "code", std::nullopt},
};

// The lambda turns each row's name into its test name, for example
// CodeLists/CodeNameTest.NamesTheCode/credit_note.
INSTANTIATE_TEST_SUITE_P(CodeLists, CodeNameTest, testing::ValuesIn(codeCases),
                         [](const testing::TestParamInfo<CodeCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CodeListsTest, EveryListHoldsEveryRowOfItsTable)
{
    // Rows of data/codelists/*.tsv below the header.
    const std::pair<CodeList, std::size_t> counts[] = {
        {CodeList::documentType, 830},      {CodeList::referenceQualifier, 818},
        {CodeList::dateFunction, 816},      {CodeList::eventTime, 65},
        {CodeList::textSubject, 401},       {CodeList::paymentMeans, 84},
        {CodeList::allowanceReason, 105},   {CodeList::taxCategory, 22},
        {CodeList::itemType, 185},          {CodeList::chargeReason, 178},
        {CodeList::vatExemptionReason, 88}, {CodeList::electronicAddressScheme, 115},
        {CodeList::identifierScheme, 242},  {CodeList::unitOfMeasure, 2542},
    };
    // Each pair checks one list. Adding or removing a row in a table means changing its number
    // here.
    for (const auto &[list, count] : counts) {
        // The list is streamed as its integer value, so a failing check says which list has the
        // wrong count.
        EXPECT_EQ(codeCount(list), count) << static_cast<int>(list);
    }
}

// One row of the country and currency tables. The locale may be a bare language such as de or a
// language with a region such as de_DE. An empty optional in expected means the code must not be
// named.
struct PlaceCase
{
    const char *name;
    std::string_view code;
    std::string_view locale;
    std::optional<std::string> expected;
};

// Prints only the case name in failure messages, in the same way as the overload for CodeCase.
void PrintTo(const PlaceCase &c, std::ostream *out)
{
    *out << c.name;
}

class CountryNameTest : public testing::TestWithParam<PlaceCase>
{};

TEST_P(CountryNameTest, NamesTheCountry)
{
    // countryName's result is compared as a whole optional, so a wrong name and a missing name
    // both fail.
    EXPECT_EQ(countryName(GetParam().code, GetParam().locale), GetParam().expected);
}

// Only two upper-case letters name a country. The rows de, DEU and the empty string all expect no
// name. The codes 1A and XI get names in both English and German.
const PlaceCase countryCases[] = {
    {"germany_en", "DE", "en", "Germany"},
    {"germany_de", "DE", "de", "Deutschland"},
    {"germany_de_DE", "DE", "de_DE", "Deutschland"},
    {"france_de", "FR", "de", "Frankreich"},
    {"kosovo_en16931_code", "1A", "en", "Kosovo"},
    {"northern_ireland_en", "XI", "en", "United Kingdom (Northern Ireland)"},
    {"northern_ireland_de", "XI", "de", "Vereinigtes Königreich (Nordirland)"},
    // ICU would read the withdrawn AN as Curaçao.
    {"netherlands_antilles", "AN", "en", "Netherlands Antilles"},
    {"lower_case_is_no_code", "de", "en", std::nullopt},
    {"unknown_code", "QQ", "en", std::nullopt},
    {"three_letters", "DEU", "en", std::nullopt},
    {"empty", "", "en", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Countries, CountryNameTest, testing::ValuesIn(countryCases),
                         [](const testing::TestParamInfo<PlaceCase> &info) {
                             return std::string(info.param.name);
                         });

class CurrencyNameTest : public testing::TestWithParam<PlaceCase>
{};

TEST_P(CurrencyNameTest, NamesTheCurrency)
{
    EXPECT_EQ(currencyName(GetParam().code, GetParam().locale), GetParam().expected);
}

// A currency code must be exactly three upper-case letters: EU, EURO and eur all give no name. ZWG
// checks that the German name differs from the English one.
const PlaceCase currencyCases[] = {
    {"euro_en", "EUR", "en", "Euro"},
    {"euro_de", "EUR", "de", "Euro"},
    {"swiss_franc_de", "CHF", "de", "Schweizer Franken"},
    {"zimbabwe_gold_en", "ZWG", "en", "Zimbabwe Gold"},
    {"zimbabwe_gold_de", "ZWG", "de", "Simbabwe-Gold"},
    {"unknown_code", "ABC", "en", std::nullopt},
    {"lower_case", "eur", "en", std::nullopt},
    {"two_letters", "EU", "en", std::nullopt},
    {"four_letters", "EURO", "en", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyNameTest, testing::ValuesIn(currencyCases),
                         [](const testing::TestParamInfo<PlaceCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CodeListsTest, NamesDoNotDependOnTheProcessLocale)
{
    // Passing a null pointer only queries the current locale. The returned string may be
    // overwritten by the next setlocale call, so it is copied before the locale is switched. A
    // null result falls back to "C".
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // If the Turkish locale is not installed, setlocale returns null and leaves the locale
    // unchanged, and the checks then run under the previous locale.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_EQ(codeName(CodeList::vatExemptionReason, "vatex-eu-ic"),
              codeName(CodeList::vatExemptionReason, "VATEX-EU-IC"));
    EXPECT_EQ(countryName("IT", "en"), "Italy");
    // EXPECT_EQ does not return on failure, so the locale is always restored here. Later tests in
    // the same binary then run under the locale they started with.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
