// SPDX-License-Identifier: MIT
// What the reader learns of a text before it parses it, the same whether the text arrives
// whole or in pieces of any size, whatever a piece boundary cuts.
#include "parser/textcheck.h"
#include "parser/velloradocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using vellora::parser::TextCheck;

namespace {

// The text's first invalid UTF-8 byte offset, if any, plus whether it holds a NUL byte and whether
// it contains the exact text <!ENTITY.
struct Expected
{
    std::optional<std::size_t> invalidUtf8At;
    bool holdsNul;
    bool declaresEntities;
};

struct CheckCase
{
    const char *name;
    std::string text;
    Expected expected;
};

// Forty bytes placed ahead of the markers, so piece sizes cut them at every position. The offsets
// in the cases follow from it: in invalid_utf8, M sits at 40 and the bad byte at 41.
const std::string filler(40, 'x');

// Only the uppercase <!ENTITY with nothing between its characters counts: <!ENTIT, <!entity and <
// !ENTITY do not.
const std::vector<CheckCase> checkCases = {
    {"plain", "<a>" + filler + "</a>", {std::nullopt, false, false}},
    {"declaration", "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;</a>", {std::nullopt, false, true}},
    {"declaration_at_the_end", filler + "<!ENTITY", {std::nullopt, false, true}},
    {"declaration_cut_short", filler + "<!ENTIT", {std::nullopt, false, false}},
    {"declaration_first", "<!ENTITY" + filler, {std::nullopt, false, true}},
    {"exclamations_elsewhere",
     "!ENTITY<a>Hello!" + filler + "<!-- ! --><![CDATA[!]]>< !ENTITY<!entity</a>!",
     {std::nullopt, false, false}},
    {"declaration_after_comments",
     "<!-- a --><!--!-->" + filler + "!<!ENTITY",
     {std::nullopt, false, true}},
    {"nul", "<a>" + filler + std::string(1, '\0') + "</a>", {std::nullopt, true, false}},
    {"nul_and_declaration", std::string(1, '\0') + filler + "<!ENTITY", {std::nullopt, true, true}},
    {"umlaut_across_pieces", filler + "M\xc3\xbcller<!ENTITY", {std::nullopt, false, true}},
    {"invalid_utf8", filler + "M\xfcller", {41, false, false}},
    {"truncated_at_the_end", filler + "\xe2\x82", {40, false, false}},
};

void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}

// The NUL and entity flags are compared only when the text is valid UTF-8. For invalid text only
// the offset is expected.
void expectFound(const TextCheck &check, const Expected &expected)
{
    EXPECT_TRUE(check.complete());
    EXPECT_EQ(check.invalidUtf8At(), expected.invalidUtf8At);
    if (!expected.invalidUtf8At) {
        EXPECT_EQ(check.holdsNul(), expected.holdsNul);
        EXPECT_EQ(check.declaresEntities(), expected.declaresEntities);
    }
}

class Check : public testing::TestWithParam<CheckCase>
{};

// Each advance receives the whole prefix read so far, not only the new piece. For a 10-byte text
// and pieces of 4, the calls get 4 and 8 bytes, then all 10 with true.
TEST_P(Check, WholeOrInPieces)
{
    const CheckCase &c = GetParam();
    expectFound(TextCheck::of(c.text), c.expected);
    for (std::size_t piece = 1; piece <= c.text.size(); ++piece) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        TextCheck check;
        // Stops short of the full length, so only the call below marks the text complete.
        for (std::size_t end = std::min(piece, c.text.size()); end < c.text.size();
             end = std::min(end + piece, c.text.size())) {
            check.advance(std::string_view(c.text).substr(0, end), false);
        }
        check.advance(c.text, true);
        expectFound(check, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(TextCheck, Check, testing::ValuesIn(checkCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file is checked as it is read, in pieces of 64 KiB: an entity declaration across the
// first boundary still keeps the guard against entity blow-ups on (20 MB of references
// here, which it cuts off as damage), and a bad byte after it is still found.
TEST(TextCheck, FileReadInPiecesReadsAsItsBytes)
{
    using vellora::parser::VelloraDocument;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "vellora-textcheck.xml";
    std::string references;
    for (int i = 0; i < 200; ++i) {
        references += "&b;";
    }
    const std::string blowUp = "<!ENTITY b \"" + std::string(100'000, 'b') +
                               "\">]>"
                               "<Invoice><ID>v</ID><Note>" +
                               references + "</Note></Invoice>";
    for (const std::string &tail :
         {blowUp, std::string("<!ENTITY e \"v\">]><Invoice><ID>\xff</ID></Invoice>")}) {
        std::string text = "<!DOCTYPE Invoice [<!-- ";
        // The leading text is 24 bytes, and the c padding brings the comment's end to byte 65,533.
        // <!ENTITY then starts 3 bytes before the 65,536 boundary: <!E falls in the first piece
        // and the rest in the second.
        text += std::string(65536 - 3 - 4 - text.size(), 'c') + " -->" + tail;
        ASSERT_EQ(text.substr(65536 - 3, 8), "<!ENTITY");
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        const VelloraDocument::ReadResult fromFile = VelloraDocument::fromFile(path);
        const VelloraDocument::ReadResult fromBytes = VelloraDocument::fromBytes(text);
        // Reading the file and reading the bytes must end in the same alternative, either a
        // document or an error.
        ASSERT_EQ(fromFile.index(), fromBytes.index());
        if (const auto *error = std::get_if<vellora::parser::DocumentReadError>(&fromFile)) {
            EXPECT_EQ(error->reason,
                      std::get<vellora::parser::DocumentReadError>(fromBytes).reason);
            // For an error only the reasons are compared, and the loop moves on to the next tail.
            continue;
        }
        const auto &a = std::get<VelloraDocument>(fromFile);
        const auto &b = std::get<VelloraDocument>(fromBytes);
        ASSERT_TRUE(a.ublInfo() && b.ublInfo());
        EXPECT_EQ(a.ublInfo()->documentID, b.ublInfo()->documentID);
        // The 200 references to a 100,000-byte entity would expand to 20 MB. The reader must cut
        // them off and report damage.
        EXPECT_TRUE(a.damage()) << "the references were cut off";
        EXPECT_EQ(a.damage(), b.damage());
    }
    std::filesystem::remove(path);
}

} // namespace
