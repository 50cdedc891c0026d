// SPDX-License-Identifier: MIT
#include "codelists.h"

#include "codetables.h"

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace vellora::codelists {

namespace {

using Entry = std::pair<std::string_view, std::string_view>; // code, name

// Each list's name for the embedded table it is read from; the switch names every enumerator, so
// the empty view is returned only for a value outside the enum.
constexpr std::string_view tableName(CodeList list)
{
    switch (list) {
    case CodeList::documentType:
        return "untdid-1001";
    case CodeList::referenceQualifier:
        return "untdid-1153";
    case CodeList::dateFunction:
        return "untdid-2005";
    case CodeList::eventTime:
        return "untdid-2475";
    case CodeList::textSubject:
        return "untdid-4451";
    case CodeList::paymentMeans:
        return "untdid-4461";
    case CodeList::allowanceReason:
        return "untdid-5189";
    case CodeList::taxCategory:
        return "untdid-5305";
    case CodeList::itemType:
        return "untdid-7143";
    case CodeList::chargeReason:
        return "untdid-7161";
    case CodeList::vatExemptionReason:
        return "vatex";
    case CodeList::electronicAddressScheme:
        return "eas";
    case CodeList::identifierScheme:
        return "iso6523-icd";
    case CodeList::unitOfMeasure:
        return "rec20-units";
    }
    return {};
}

// Upper-cases byte by byte, through unsigned char so that bytes above 127 reach std::toupper as
// valid arguments; codeName uses it only for VATEX codes.
std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The rows of an embedded TSV below its header, sorted by code. The views point into the
// embedded text, which lives as long as the program.
std::vector<Entry> readTable(std::string_view text)
{
    // Each line runs to the next '\n' or to the end, so a last line without a break is still read.
    // The first line is dropped as the header. Empty lines and lines without a tab are dropped
    // too. The code is the text before the first tab and the name is everything after it. For
    // example, "code\tname\nB\ty\nA\tx" gives (A, x), (B, y).
    std::vector<Entry> entries;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (std::exchange(header, false) || line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    // find() searches with lower_bound, so the rows must be in code order; rows sharing a code
    // stay next to each other, and the first one wins.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// unitOfMeasure must stay the last enumerator, and the enumerators must run from 0 without gaps:
// the loop in table() casts each index back to a CodeList.
constexpr std::size_t listCount = static_cast<std::size_t>(CodeList::unitOfMeasure) + 1;
// The two supplements follow the lists.
constexpr std::size_t countrySupplement = listCount;
constexpr std::size_t currencySupplement = listCount + 1;

// `index` must be below listCount + 2; it is not checked.
const std::vector<Entry> &table(std::size_t index)
{
    // Read once, on first use, from any thread.
    static const std::array<std::vector<Entry>, listCount + 2> tables = [] {
        std::array<std::vector<Entry>, listCount + 2> result;
        for (std::size_t i = 0; i < listCount; ++i) {
            result[i] = readTable(detail::embeddedTable(tableName(static_cast<CodeList>(i))));
        }
        result[countrySupplement] = readTable(detail::embeddedTable("country-supplement"));
        result[currencySupplement] = readTable(detail::embeddedTable("currency-supplement"));
        return result;
    }();
    return tables[index];
}

const std::vector<Entry> &table(CodeList list)
{
    return table(static_cast<std::size_t>(list));
}

// Binary search on the code alone, compared byte for byte and so case-sensitive; a miss or a near
// match such as "EA" for "EAS" gives nullopt.
std::optional<std::string_view> find(const std::vector<Entry> &entries, std::string_view code)
{
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), code,
                         [](const Entry &entry, std::string_view c) { return entry.first < c; });
    if (it == entries.end() || it->first != code) {
        return std::nullopt;
    }
    return it->second;
}

// Names EN 16931 needs where ICU has none, or a different meaning (ICU reads the withdrawn
// AN as Curaçao): English from the supplement tables, German written here.
struct Supplement
{
    std::string_view code;
    std::string_view german;
};
constexpr std::array countrySupplementGerman{
    Supplement{"1A", "Kosovo"},
    Supplement{"AN", "Niederländische Antillen"},
    Supplement{"XI", "Vereinigtes Königreich (Nordirland)"},
};
constexpr std::array currencySupplementGerman{
    Supplement{"CNH", "Renminbi (Offshore)"},
    Supplement{"ZWG", "Simbabwe-Gold"},
};

// Matches "de", "de_AT" and "de-CH", but not "deu" or "dex".
bool isGerman(std::string_view locale)
{
    return locale.substr(0, 2) == "de" &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '-');
}

// A code counts only when the English supplement table holds it. The German name replaces the
// English one when the locale is German and the code is in `german`. A German locale asking for a
// code without a German entry still gets the English name.
template <std::size_t N>
std::optional<std::string> supplementName(std::size_t supplement,
                                          const std::array<Supplement, N> &german,
                                          std::string_view code, std::string_view locale)
{
    const std::optional<std::string_view> english = find(table(supplement), code);
    if (!english) {
        return std::nullopt;
    }
    if (isGerman(locale)) {
        for (const Supplement &entry : german) {
            if (entry.code == code) {
                return std::string(entry.german);
            }
        }
    }
    return std::string(*english);
}

// Only upper-case ASCII letters and digits of exactly `length` characters pass, so "de" or "eu" is
// rejected before any lookup.
bool isAsciiCode(std::string_view code, std::size_t length)
{
    return code.size() == length && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

std::string toUtf8(const icu::UnicodeString &text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace

// VATEX codes are looked up after upper-casing, so lower- and upper-case spellings find the same
// row; every other list compares the code as given.
std::optional<std::string_view> codeName(CodeList list, std::string_view code)
{
    if (list == CodeList::vatExemptionReason) {
        return find(table(list), upper(code));
    }
    return find(table(list), code);
}

std::size_t codeCount(CodeList list)
{
    return table(list).size();
}

std::optional<std::string> countryName(std::string_view code, std::string_view locale)
{
    if (!isAsciiCode(code, 2)) {
        return std::nullopt;
    }
    // The supplement is asked before ICU, so AN gets the supplement's name rather than ICU's
    // reading of it.
    if (auto name = supplementName(countrySupplement, countrySupplementGerman, code, locale)) {
        return name;
    }
    bool known = false;
    // Only codes in ICU's ISO country list reach the display-name lookup; any other two-character
    // code gives nullopt.
    for (const char *const *country = uloc_getISOCountries(); *country != nullptr; ++country) {
        if (code == *country) {
            known = true;
            break;
        }
    }
    if (!known) {
        return std::nullopt;
    }
    const std::string region(code);
    icu::UnicodeString name;
    // An undetermined language with `code` as its region, its country shown in the requested
    // locale.
    icu::Locale("und", region.c_str())
        .getDisplayCountry(icu::Locale(std::string(locale).c_str()), name);
    return toUtf8(name);
}

std::optional<std::string> currencyName(std::string_view code, std::string_view locale)
{
    if (!isAsciiCode(code, 3)) {
        return std::nullopt;
    }
    // The code is converted to UTF-16 and NUL-terminated, as ucurr_getName takes it.
    icu::UnicodeString isoCode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(code.data(), static_cast<int32_t>(code.size())));
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const std::string localeId(locale);
    const UChar *name = ucurr_getName(isoCode.getTerminatedBuffer(), localeId.c_str(),
                                      UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    // ICU answers an unknown code with the code itself and a warning.
    if (U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING && name != nullptr) {
        return toUtf8(icu::UnicodeString(name, length));
    }
    // Reached when ICU fails or falls back to the code itself, so that codes such as CNH or ZWG
    // still get a name from the supplement.
    return supplementName(currencySupplement, currencySupplementGerman, code, locale);
}

} // namespace vellora::codelists
