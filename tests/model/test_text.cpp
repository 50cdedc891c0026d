// SPDX-License-Identifier: MIT
#include "model/text.h"

#include "support/scopedlocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace vm = vellora::model;

namespace {

struct TrimCase
{
    const char *name;
    std::string text;
    std::string expected;
};

// Trimming uses Unicode white space: ASCII tab to carriage return, U+0085, and the Zs, Zl and Zp
// categories, several bytes long in UTF-8. Zero width space and the information separators 0x1C
// and 0x1F are not white space and stay. Split literals such as "\x1f" "a" keep the hex escape
// from swallowing the next letter.
const TrimCase trimCases[] = {
    {"ascii_blanks", "  a b  ", "a b"},
    {"tabs_and_line_breaks", "\t\r\n\v\fvalue\n\r", "value"},
    {"next_line_u0085", "\xc2\x85x\xc2\x85", "x"},
    {"no_break_space_zs", "\xc2\xa0x\xc2\xa0", "x"},
    {"ideographic_space_zs", "\xe3\x80\x80x", "x"},
    {"line_separator_zl", "\xe2\x80\xa8x", "x"},
    {"paragraph_separator_zp", "x\xe2\x80\xa9", "x"},
    {"zero_width_space_kept", "\xe2\x80\x8bx", "\xe2\x80\x8bx"},
    {"inner_kept", " a \n b ", "a \n b"},
    {"only_white", " \n\t ", ""},
    {"empty", "", ""},
    {"umlaut_untouched", " Müller ", "Müller"},
    {"nothing_to_trim", "a b", "a b"},
    {"single_character", "x", "x"},
    {"blank_at_end_only", "ab ", "ab"},
    {"line_break_at_start_only", "\nab", "ab"},
    {"information_separators_kept",
     "\x1f"
     "a\x1c",
     "\x1f"
     "a\x1c"},
    {"non_ascii_at_both_ends_kept", "\xc3\xa4h\xc3\xa4", "\xc3\xa4h\xc3\xa4"},
    {"no_break_space_after_ascii", "ab\xc2\xa0", "ab"},
};

class Trim : public testing::TestWithParam<TrimCase>
{};

TEST_P(Trim, RemovesWhiteSpaceAndLineBreaksAtBothEnds)
{
    EXPECT_EQ(std::string(vm::trimmed(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TrimmingSet, Trim, testing::ValuesIn(trimCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Characters are grapheme clusters: CR LF counts once but LF CR twice, u plus a combining
// diaeresis is one, and two regional indicators make one flag. ß is two bytes but one character,
// so Straße counts 6.
TEST(CharacterCount, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(vm::characterCount(""), 0u);
    EXPECT_EQ(vm::characterCount("abcd"), 4u);
    EXPECT_EQ(vm::characterCount("a\r\nb"), 3u);         // CR LF is one
    EXPECT_EQ(vm::characterCount("a\n\rb"), 4u);         // LF CR is two
    EXPECT_EQ(vm::characterCount("Mu\xcc\x88ller"), 6u); // u + combining diaeresis
    EXPECT_EQ(vm::characterCount("\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa"), 1u); // flag DE
    // The literal is split so that \x9f does not swallow the e into one hex escape.
    EXPECT_EQ(vm::characterCount("Stra\xc3\x9f"
                                 "e"),
              6u);
}

// The cut falls after the given number of clusters: 3 on ab CR LF cd keeps both CR and LF, asking
// for more than there are gives the whole text, and 0 gives an empty one.
TEST(CharacterCount, LeadingCharactersCutsBetweenClusters)
{
    EXPECT_EQ(vm::leadingCharacters("abcdef", 3), "abc");
    EXPECT_EQ(vm::leadingCharacters("ab\r\ncd", 3), "ab\r\n");
    EXPECT_EQ(vm::leadingCharacters("Mu\xcc\x88ller", 2), "Mu\xcc\x88");
    EXPECT_EQ(vm::leadingCharacters("ab", 5), "ab");
    EXPECT_EQ(vm::leadingCharacters("ab", 0), "");
}

TEST(CaseMapping, IsFullAndLocaleIndependent)
{
    // The dotted and dotless i of Turkish must not leak in.
    const vellora::testing::ScopedLocale turkish("tr_TR.UTF-8");
    VELLORA_REQUIRE_LOCALE(turkish, "tr_TR.UTF-8");
    EXPECT_EQ(vm::upperCased("stra\xc3\x9f"
                             "e"),
              "STRASSE");
    EXPECT_EQ(vm::upperCased("caf\xc3\xa9"), "CAF\xc3\x89");
    EXPECT_EQ(vm::upperCased("invoice"), "INVOICE");
    EXPECT_EQ(vm::lowerCased("TRUE"), "true");
    EXPECT_EQ(vm::lowerCased("TITLE"), "title");
}

struct Utf8Case
{
    const char *name;
    std::string bytes;
    std::optional<std::size_t> firstInvalid;
};

// The offset is that of the first byte of the bad sequence, not of the byte where the break shows:
// a three-byte lead cut short by a following a gives 0. In the mixed case 64 a's, a two-byte ü and
// 33 b's put the broken sequence at 64 + 2 + 33 = 99.
const Utf8Case utf8Cases[] = {
    {"ascii", "plain <Invoice/>", std::nullopt},
    {"umlauts",
     "M\xc3\xbcller Stra\xc3\x9f"
     "e",
     std::nullopt},
    {"byte_order_mark", "\xef\xbb\xbf<a/>", std::nullopt},
    {"four_byte_emoji", "\xf0\x9f\x98\x80", std::nullopt},
    {"max_code_point", "\xf4\x8f\xbf\xbf", std::nullopt},
    {"latin1_umlaut", "M\xfcller", 1},
    {"overlong_slash", "a\xc0\xaf", 1},
    {"overlong_three_byte", "\xe0\x80\xaf", 0},
    {"surrogate_d800", "ab\xed\xa0\x80", 2},
    {"above_10ffff", "\xf4\x90\x80\x80", 0},
    {"f5_lead", "\xf5\x80\x80\x80", 0},
    {"truncated_at_end", "abc\xe2\x82", 3},
    {"truncated_before_ascii",
     "\xe2\x82"
     "a",
     0},
    {"lone_continuation", "a\x80", 1},
    {"utf16le_bom", "\xff\xfe<\0a\0", 0},
    // Long ASCII runs are skipped in blocks; a bad byte must be found wherever it falls.
    {"bad_byte_after_long_ascii", std::string(40, 'a') + "\xff", 40},
    {"bad_byte_last_of_a_block", std::string(31, 'a') + "\x80" + std::string(40, 'a'), 31},
    {"bad_byte_after_blocks_and_umlaut",
     std::string(64, 'a') + "\xc3\xbc" + std::string(33, 'b') + "\xc3(", 99},
    {"truncated_after_blocks", std::string(96, 'a') + "\xe2\x82", 96},
    {"long_valid_mixed", std::string(70, 'a') + "\xe2\x82\xac" + std::string(70, 'b'),
     std::nullopt},
};

class Utf8 : public testing::TestWithParam<Utf8Case>
{};

TEST_P(Utf8, IsStrict)
{
    EXPECT_EQ(vm::firstInvalidUtf8Offset(GetParam().bytes), GetParam().firstInvalid);
}

INSTANTIATE_TEST_SUITE_P(Decoding, Utf8, testing::ValuesIn(utf8Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A text that arrives in pieces of any size gets the same answer as the whole text, also
// when a piece ends in the middle of a character.
TEST_P(Utf8, InPiecesAsWhole)
{
    // Each piece size feeds growing prefixes of the text, carrying the resume offset in next;
    // complete is true only for the final prefix, so a character cut at a prefix end is held back
    // until more bytes come or the text is over. With piece 4 on abc plus two bytes of a
    // three-byte character, the first call waits on the unfinished sequence and the second,
    // complete, reports 3.
    const std::string &bytes = GetParam().bytes;
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
        std::optional<std::size_t> invalidAt;
        std::size_t next = 0;
        // Clamping to the size makes the last step land exactly on the end; an empty text runs the
        // outer loop zero times.
        for (std::size_t end = piece;; end = std::min(end + piece, bytes.size())) {
            const bool complete = end == bytes.size();
            const vm::Utf8Check check =
                vm::checkUtf8(std::string_view(bytes).substr(0, end), next, complete);
            next = check.next;
            if (check.invalidAt || complete) {
                invalidAt = check.invalidAt;
                break;
            }
        }
        EXPECT_EQ(invalidAt, GetParam().firstInvalid) << "pieces of " << piece;
    }
}

// The check reads the view only: a byte beyond its end belongs to someone else, even when
// the ASCII runs end exactly there (found by fuzzing: 32 and 64 bytes read one byte past).
TEST(Utf8, NeverLooksPastTheEnd)
{
    // Sizes sit on and beside 8, 32, 64 and 96 byte boundaries; the 0xFF just past the view would
    // be reported if it were read.
    for (const std::size_t size : {0U, 7U, 8U, 31U, 32U, 33U, 64U, 96U}) {
        const std::string buffer = std::string(size, 'a') + "\xff";
        EXPECT_EQ(vm::firstInvalidUtf8Offset(std::string_view(buffer).substr(0, size)),
                  std::nullopt)
            << size << " bytes";
    }
}

// The s suffix keeps the embedded NULs, which would otherwise end each text at the first one.
// UTF-16 is recognised from a byte order mark in either order or from NULs alternating with ASCII;
// Latin-1 bytes give nothing.
TEST(ForeignEncoding, RecognisesUtf16)
{
    using namespace std::string_literals;
    EXPECT_EQ(vm::guessForeignEncoding("\xff\xfe<\0?\0"s), "UTF-16");
    EXPECT_EQ(vm::guessForeignEncoding("\xfe\xff\0<\0?"s), "UTF-16");
    EXPECT_EQ(vm::guessForeignEncoding("<\0?\0x\0m\0l\0"s), "UTF-16");
    EXPECT_EQ(vm::guessForeignEncoding("\0<\0?\0x"s), "UTF-16");
    EXPECT_EQ(vm::guessForeignEncoding("<?xml version"), std::nullopt);
    EXPECT_EQ(vm::guessForeignEncoding("M\xfcller"), std::nullopt);
}

} // namespace
