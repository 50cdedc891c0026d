// SPDX-License-Identifier: MIT
// XPath's patterns run on the standard library's ECMAScript engine over code points
// (wchar_t), with character traits that give \d, \s, \w and the general categories
// XPath's meaning through ICU's character properties. The pattern is rewritten only where
// the two syntaxes differ: ".", the categories, and escapes written as hexadecimal
// characters. Over code points, a class is matched by its ranges and properties when a
// character is asked; over bytes (std::regex) each bracket built a table of all 256 bytes
// through the locale when it was compiled, most of what a short run of a CII invoice spent
// on its one pattern.
#include "xpathregex.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <regex>
#include <string>

namespace vellora::rules {

namespace {

static_assert(sizeof(wchar_t) == 4, "patterns are matched over code points");

// The text as code points; a malformed byte sequence as U+FFFD.
std::wstring codePoints(std::string_view utf8)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::wstring out;
    out.reserve(static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        out.push_back(static_cast<wchar_t>(text.char32At(i)));
    }
    return out;
}

// The classes the traits know besides Unicode's general categories (whose masks take the
// low 32 bits).
constexpr std::uint64_t digitClass = std::uint64_t{1} << 32; // \d: Nd
constexpr std::uint64_t spaceClass = std::uint64_t{1} << 33; // \s: space, tab, LF, CR
constexpr std::uint64_t wordClass = std::uint64_t{1} << 34;  // \w: not P, Z or C

struct Category
{
    std::string_view name;
    std::uint32_t mask;
};

// The categories XPath names (not Cs: surrogates are no characters of a text).
constexpr std::array<Category, 36> categories = {{
    {"L", U_GC_L_MASK},   {"Lu", U_GC_LU_MASK}, {"Ll", U_GC_LL_MASK}, {"Lt", U_GC_LT_MASK},
    {"Lm", U_GC_LM_MASK}, {"Lo", U_GC_LO_MASK}, {"M", U_GC_M_MASK},   {"Mn", U_GC_MN_MASK},
    {"Mc", U_GC_MC_MASK}, {"Me", U_GC_ME_MASK}, {"N", U_GC_N_MASK},   {"Nd", U_GC_ND_MASK},
    {"Nl", U_GC_NL_MASK}, {"No", U_GC_NO_MASK}, {"P", U_GC_P_MASK},   {"Pc", U_GC_PC_MASK},
    {"Pd", U_GC_PD_MASK}, {"Ps", U_GC_PS_MASK}, {"Pe", U_GC_PE_MASK}, {"Pi", U_GC_PI_MASK},
    {"Pf", U_GC_PF_MASK}, {"Po", U_GC_PO_MASK}, {"Z", U_GC_Z_MASK},   {"Zs", U_GC_ZS_MASK},
    {"Zl", U_GC_ZL_MASK}, {"Zp", U_GC_ZP_MASK}, {"S", U_GC_S_MASK},   {"Sm", U_GC_SM_MASK},
    {"Sc", U_GC_SC_MASK}, {"Sk", U_GC_SK_MASK}, {"So", U_GC_SO_MASK}, {"C", U_GC_C_MASK},
    {"Cc", U_GC_CC_MASK}, {"Cf", U_GC_CF_MASK}, {"Co", U_GC_CO_MASK}, {"Cn", U_GC_CN_MASK},
}};

std::uint32_t categoryMask(std::wstring_view name)
{
    for (const Category &category : categories) {
        if (name.size() == category.name.size() &&
            std::equal(name.begin(), name.end(), category.name.begin())) {
            return category.mask;
        }
    }
    return 0;
}

// The engine's traits with XPath's classes: the escapes \d, \s, \w (and their negations)
// and the classes "[:Lu:]" the rewritten pattern names for \p{Lu}.
struct XPathTraits : std::regex_traits<wchar_t>
{
    using char_class_type = std::uint64_t;

    template <typename Iterator>
    char_class_type lookup_classname(Iterator first, Iterator last, bool = false) const
    {
        const std::wstring name(first, last);
        if (name.size() == 1) {
            switch (name[0]) {
            case L'd':
            case L'D':
                return digitClass;
            case L's':
            case L'S':
                return spaceClass;
            case L'w':
            case L'W':
                return wordClass;
            default:
                break;
            }
        }
        return categoryMask(name);
    }

    bool isctype(wchar_t c, char_class_type classes) const
    {
        const auto point = static_cast<UChar32>(c);
        const std::uint32_t category = U_GET_GC_MASK(point);
        if ((classes & category) != 0) {
            return true;
        }
        if ((classes & digitClass) != 0 && (category & U_GC_ND_MASK) != 0) {
            return true;
        }
        if ((classes & spaceClass) != 0 && (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r')) {
            return true;
        }
        return (classes & wordClass) != 0 &&
               (category & (U_GC_P_MASK | U_GC_Z_MASK | U_GC_C_MASK)) == 0;
    }
};

// A character written as ECMAScript's hexadecimal escape: the same character, whatever it
// means in either syntax.
void appendHex(std::wstring &out, wchar_t c)
{
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    out += L"\\x";
    out += digits[(c >> 4) & 0xF];
    out += digits[c & 0xF];
}

// The pattern in the engine's syntax; nullopt for what this engine does not read.
std::optional<std::wstring> rewrite(std::wstring_view pattern)
{
    std::wstring out;
    out.reserve(pattern.size() + 16);
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        if (c == L'\\') {
            if (++i >= pattern.size()) {
                return std::nullopt;
            }
            const wchar_t escaped = pattern[i];
            switch (escaped) {
            case L'd':
            case L'D':
            case L's':
            case L'S':
            case L'w':
            case L'W':
                out += L'\\';
                out += escaped;
                break;
            case L'n':
                appendHex(out, L'\n');
                break;
            case L'r':
                appendHex(out, L'\r');
                break;
            case L't':
                appendHex(out, L'\t');
                break;
            case L'\\':
            case L'|':
            case L'.':
            case L'-':
            case L'^':
            case L'?':
            case L'*':
            case L'+':
            case L'{':
            case L'}':
            case L'(':
            case L')':
            case L'[':
            case L']':
            case L'$':
                appendHex(out, escaped);
                break;
            case L'p':
            case L'P': {
                if (i + 1 >= pattern.size() || pattern[i + 1] != L'{') {
                    return std::nullopt;
                }
                const std::size_t close = pattern.find(L'}', i + 2);
                if (close == std::wstring_view::npos) {
                    return std::nullopt;
                }
                const std::wstring_view name = pattern.substr(i + 2, close - i - 2);
                if (categoryMask(name) == 0) {
                    return std::nullopt; // a block (IsBasicLatin) or no name XPath knows
                }
                const bool negated = escaped == L'P';
                if (inClass && negated) {
                    return std::nullopt;
                }
                out += inClass ? L"" : (negated ? L"[^" : L"[");
                out += L"[:";
                out += name;
                out += L":]";
                out += inClass ? L"" : L"]";
                i = close;
                break;
            }
            default:
                if (escaped >= L'1' && escaped <= L'9' && !inClass) {
                    out += L'\\';
                    out += escaped; // a back-reference
                    break;
                }
                return std::nullopt; // \i, \c and anything XPath does not know
            }
            continue;
        }
        if (inClass) {
            if (c == L'[') {
                return std::nullopt; // a subtraction ("[a-z-[aeiou]]") or a stray bracket
            }
            if (c == L']') {
                inClass = false;
            }
            out += c;
            continue;
        }
        if (c == L'.') {
            out += L"[^\\n\\r]";
        } else if (c == L'[') {
            inClass = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == L'^') {
                out += L'^';
                ++i;
            }
        } else {
            out += c;
        }
    }
    if (inClass) {
        return std::nullopt;
    }
    return out;
}

} // namespace

struct XPathRegex::Compiled
{
    std::basic_regex<wchar_t, XPathTraits> regex;
};

XPathRegex::XPathRegex(std::unique_ptr<Compiled> compiled) : m_compiled(std::move(compiled)) {}
XPathRegex::XPathRegex(XPathRegex &&) noexcept = default;
XPathRegex &XPathRegex::operator=(XPathRegex &&) noexcept = default;
XPathRegex::~XPathRegex() = default;

std::optional<XPathRegex> XPathRegex::compile(std::string_view pattern)
{
    const std::optional<std::wstring> rewritten = rewrite(codePoints(pattern));
    if (!rewritten) {
        return std::nullopt;
    }
    try {
        return XPathRegex(std::make_unique<Compiled>(
            Compiled{std::basic_regex<wchar_t, XPathTraits>(*rewritten, std::regex::ECMAScript)}));
    } catch (const std::regex_error &) {
        return std::nullopt;
    }
}

bool XPathRegex::search(std::string_view text) const
{
    const std::wstring points = codePoints(text);
    return std::regex_search(points, m_compiled->regex);
}

} // namespace vellora::rules
