// SPDX-License-Identifier: MIT
// The sixteen-bytes-at-a-time scans against the same questions answered byte by byte, with
// the interesting bytes at every place within and across the blocks.
#include "model/bytescan.h"
#include "model/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace bs = vellora::model::bytescan;

namespace {

std::size_t asciiPrefixOneByOne(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
    }
    return i;
}

std::optional<std::size_t> asciiCountOneByOne(std::string_view text)
{
    if (asciiPrefixOneByOne(text) != text.size()) {
        return std::nullopt;
    }
    return vellora::model::characterCount(text);
}

// Texts of 0 to 70 bytes with one or two special bytes at every offset.
std::vector<std::string> samples()
{
    std::vector<std::string> texts;
    for (const std::string special :
         {"\r\n", "\r", "\n", "\xc3\xbc", "\x80", "\r\r\n", "<", "\n\r"}) {
        for (std::size_t before = 0; before <= 34; ++before) {
            for (const std::size_t after : {0, 1, 15, 16, 17, 35}) {
                texts.push_back(std::string(before, 'a') + special + std::string(after, 'b'));
            }
        }
    }
    for (std::size_t size = 0; size <= 70; ++size) {
        texts.emplace_back(size, 'Q');
    }
    return texts;
}

TEST(ByteScan, AgreesWithTheScanOneByteAtATime)
{
    for (const std::string &text : samples()) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(bs::asciiPrefix(text), asciiPrefixOneByOne(text));
        EXPECT_EQ(bs::isAscii(text), asciiPrefixOneByOne(text) == text.size());
        EXPECT_EQ(bs::asciiCharacterCount(text), asciiCountOneByOne(text));
    }
}

// The length up to the first NUL, never looking past the bounds it is given, and the count
// of what comes before the NUL.
TEST(ByteScan, MeasuresUpToTheNul)
{
    for (const std::string &text : samples()) {
        SCOPED_TRACE(testing::PrintToString(text));
        for (const std::size_t room : {std::size_t{1}, std::size_t{16}, std::size_t{40}}) {
            // The NUL, then bytes that would change the answer if they were looked at.
            const std::string bounded = text + std::string(1, '\0') + std::string(room, '\xff');
            const bs::Measure measure = bs::measureUpToNul(bounded);
            EXPECT_EQ(measure.length, text.size());
            EXPECT_EQ(measure.asciiCharacters, asciiCountOneByOne(text));
        }
        // Without a NUL the bounds end the text.
        const bs::Measure unbounded =
            bs::measureUpToNul(std::string_view(text + "\xff").substr(0, text.size()));
        EXPECT_EQ(unbounded.length, text.size());
        EXPECT_EQ(unbounded.asciiCharacters, asciiCountOneByOne(text));
    }
}

} // namespace
