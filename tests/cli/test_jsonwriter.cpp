// SPDX-License-Identifier: MIT
// JsonWriter must lay text out byte for byte as nlohmann's dump(2) did before it.
#include "cli/jsonwriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
using vellora::cli::JsonWriter;

// Writes `value` through the writer, container by container.
void replay(JsonWriter &out, const Json &value)
{
    if (value.is_object()) {
        out.beginObject();
        for (const auto &[key, item] : value.items()) {
            out.key(key);
            replay(out, item);
        }
        out.endObject();
    } else if (value.is_array()) {
        out.beginArray();
        for (const Json &item : value) {
            replay(out, item);
        }
        out.endArray();
    } else if (value.is_null()) {
        out.null();
    } else if (value.is_boolean()) {
        out.boolean(value.get<bool>());
    } else if (value.is_number_integer()) {
        out.integer(value.get<std::int64_t>());
    } else {
        out.string(value.get_ref<const std::string &>());
    }
}

std::string dumped(const Json &value)
{
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

struct LayoutCase
{
    const char *name;
    Json value;
};

const LayoutCase layoutCases[] = {
    {"empty_object", Json::object()},
    {"empty_array", Json::array()},
    {"scalars_in_order",
     Json{{"z", nullptr}, {"a", true}, {"m", false}, {"n", -42}, {"big", 9007199254740993LL}}},
    {"nested_empty_containers", Json{{"list", Json::array()},
                                     {"record", Json::object()},
                                     {"x", Json::array({Json::object()})}}},
    {"nested_records",
     Json{{"lines", Json::array({Json{{"id", "1"}, {"item", Json{{"name", "Pen"}}}},
                                 Json{{"id", "2"}, {"item", nullptr}}})}}},
    {"array_of_scalars", Json::array({1, "two", nullptr, false})},
    {"escapes", Json{{"quote\"key", "a\"b\\c/d\b\f\n\r\t"}}},
    {"control_characters", Json::array({std::string("\x01\x1f\x7f", 3), std::string("\0x", 2)})},
    {"non_ascii_as_is", Json{{"name", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80"}}},
    {"invalid_utf8_replaced",
     Json::array({std::string("ok\xff"), std::string("\xc3("), std::string("\xe2\x82")})},
    // Indentation is written in one piece up to some depth: objects and arrays nested
    // across those depths, each with a comma before a later member.
    {"deep_nesting",
     [] {
         Json value = Json{{"leaf", 1}, {"next", "x"}};
         for (int depth = 0; depth < 70; ++depth) {
             value = depth % 2 ? Json{{"a", nullptr}, {"b", value}} : Json::array({1, value});
         }
         return value;
     }()},
    // Texts are scanned sixteen bytes at a time: each character that needs escaping, at every
    // place within and across those blocks, beside bytes above ASCII and DEL.
    {"escapes_at_every_offset",
     [] {
         Json texts = Json::array();
         for (const char *special : {"\"", "\\", "\n", "\x01", "\x1f", "\t\r"}) {
             for (std::size_t before = 0; before <= 17; ++before) {
                 texts.push_back(std::string(before, 'a') + special + "\x7f\xc3\xbc" +
                                 std::string(before % 9, 'b') + special);
             }
         }
         return texts;
     }()},
};

class Layout : public testing::TestWithParam<LayoutCase>
{};

TEST_P(Layout, MatchesNlohmannDump)
{
    JsonWriter out;
    replay(out, GetParam().value);
    EXPECT_EQ(out.text(), dumped(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(JsonWriter, Layout, testing::ValuesIn(layoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A text is copied whole and then looked at a block of sixteen at a time, including bytes
// past its end, which whatever was written there before (a key's block, an indentation's)
// must not touch: texts of every length from 0 to 80 (short ones are copied first, longer
// ones looked at as they are written), after a key checked at build time,
// plain, ending in a byte above ASCII, and with a character to escape last.
TEST(JsonWriter, TextsOfEveryLengthAfterPlainKeys)
{
    Json expected = Json::object();
    JsonWriter out;
    out.beginObject();
    for (std::size_t length = 0; length <= 80; ++length) {
        const std::string plain(length, 'p');
        const std::string above = length == 0 ? std::string() : plain.substr(1) + "\xc3\xbc";
        const std::string escaped = length == 0 ? std::string() : plain.substr(1) + "\n";
        const Json texts = Json::array({plain, above, escaped});
        expected["k" + std::to_string(length)] = texts;
        out.key("k" + std::to_string(length));
        out.beginArray();
        for (const Json &text : texts) {
            out.string(text.get_ref<const std::string &>());
        }
        out.endArray();
    }
    out.plainKey("itemClassificationCodeListVersionID");
    out.string("x");
    expected["itemClassificationCodeListVersionID"] = "x";
    for (std::size_t length = 0; length <= 80; ++length) {
        out.plainKey("value");
        out.string(std::string(length, 'v'));
    }
    out.endObject();
    // The object keeps the last "value" only; the text written has all of them.
    std::string text = dumped(expected);
    text.erase(text.size() - 2); // "\n}"
    for (std::size_t length = 0; length <= 80; ++length) {
        text += ",\n  \"value\": \"" + std::string(length, 'v') + "\"";
    }
    text += "\n}";
    EXPECT_EQ(out.text(), text);
}

// An object of text members written in one call is laid out as the calls one by one lay it
// out: at the top, in arrays at several depths (the indentation written in one piece and
// beyond it), after a key, empty, and with texts to escape, above ASCII, with bad bytes and
// longer than a chunk.
TEST(JsonWriter, TextObjectIsLaidOutAsItsMembersOneByOne)
{
    using vellora::cli::PlainKey;
    using vellora::cli::TextMember;
    const std::string longText(70 * 1024, 'L');
    const std::vector<std::vector<TextMember>> objects = {
        {{"term", "BG-25[1]/BT-126"}, {"value", "1"}},
        {},
        {{"value", ""}},
        {{"term", "BT-22"}, {"value", "line\nbreak \"quoted\" \\ \x01"}},
        {{"a", "M\xc3\xbcller \xe2\x82\xac"}, {"b", "bad \xff byte"}, {"c", longText}},
    };
    auto write = [&objects](JsonWriter &out, bool inOneCall) {
        for (const std::vector<TextMember> &members : objects) {
            if (inOneCall) {
                out.textObject(members);
                continue;
            }
            out.beginObject();
            for (const TextMember &member : members) {
                out.plainKey(member.key);
                out.string(member.text);
            }
            out.endObject();
        }
    };
    for (const std::size_t depth : {0u, 1u, 2u, 14u, 15u, 70u}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        std::string texts[2];
        for (const bool inOneCall : {false, true}) {
            JsonWriter out;
            for (std::size_t level = 0; level < depth; ++level) {
                out.beginArray();
            }
            out.beginObject();
            out.plainKey("first");
            write(out, inOneCall);
            out.endObject();
            out.beginArray();
            write(out, inOneCall);
            out.endArray();
            for (std::size_t level = 0; level < depth; ++level) {
                out.endArray();
            }
            texts[inOneCall ? 1 : 0] = std::string(out.text());
        }
        EXPECT_EQ(texts[1], texts[0]);
    }
    // And the same as nlohmann's, for one object.
    JsonWriter out;
    out.beginArray();
    out.textObject(objects[3]);
    out.textObject(objects[1]);
    out.endArray();
    EXPECT_EQ(out.text(), dumped(Json::array(
                              {Json{{"term", "BT-22"}, {"value", "line\nbreak \"quoted\" \\ \x01"}},
                               Json::object()})));
}

// All that was written to `file`, from its start.
std::string readBack(std::FILE *file)
{
    std::rewind(file);
    std::string written;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        written.append(buffer, n);
    }
    return written;
}

// Through a FILE the text goes out in pieces; what arrives is the same text.
TEST(JsonWriter, WritesLargeOutputToAFileInPieces)
{
    Json value = Json::array();
    for (int i = 0; i < 5000; ++i) {
        value.push_back(Json{{"id", std::to_string(i)}, {"note", "line\nbreak \"quoted\""}});
    }
    // One text of several chunks (an attachment's Base64), with escapes and multi-byte
    // characters falling on every kind of boundary.
    std::string longText;
    while (longText.size() < 300 * 1024) {
        longText += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\r\n\"\\\x01 M\xc3\xbcller \xe2\x82\xac";
    }
    value.push_back(Json{{"embeddedData", longText}});
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    {
        JsonWriter out(file.get());
        replay(out, value);
        EXPECT_LT(out.text().size(), 80u * 1024) << "the text is held instead of written";
        EXPECT_TRUE(out.flush());
    }
    EXPECT_EQ(readBack(file.get()), dumped(value));
}

// A text of several chunks is checked for bad bytes only from its first piece above ASCII
// on; wherever a bad byte falls, the text written is nlohmann's with the byte replaced.
TEST(JsonWriter, LongTextsWithBadBytesAreReplacedWherever)
{
    const std::size_t chunk = 64 * 1024;
    const std::string ascii(3 * chunk + 5, 'Q');
    const std::vector<std::pair<const char *, std::string>> texts = {
        {"bad_in_the_first_piece", "\xff" + ascii},
        {"bad_after_ascii_pieces", ascii + "\xff tail"},
        {"bad_after_a_valid_piece_above_ascii",
         std::string(chunk + 3, 'a') + "M\xc3\xbcller" + std::string(chunk, 'b') + "\xc3("},
        {"character_across_pieces", std::string(chunk - 1, 'c') + "\xe2\x82\xac" + ascii},
        {"cut_short_at_the_end", ascii + "\xe2\x82"},
        {"valid_above_ascii_only_late", ascii + "\xf0\x9f\x98\x80\n\"end\""},
    };
    for (const auto &[name, text] : texts) {
        const Json value = Json::array({text, "after"});
        JsonWriter inMemory;
        replay(inMemory, value);
        EXPECT_EQ(inMemory.text(), dumped(value)) << name;

        std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::tmpfile(), &std::fclose);
        ASSERT_TRUE(file);
        {
            JsonWriter out(file.get());
            replay(out, value);
            EXPECT_TRUE(out.flush());
        }
        EXPECT_EQ(readBack(file.get()), dumped(value)) << name;
    }
}

// A write the FILE refuses is reported, not passed over.
TEST(JsonWriter, ReportsAFailedWrite)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> full(std::fopen("/dev/full", "w"),
                                                          &std::fclose);
    if (!full) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    std::setvbuf(full.get(), nullptr, _IONBF, 0);
    JsonWriter out(full.get());
    out.string("text");
    EXPECT_FALSE(out.flush());
}

// An array put together from several writers' texts, each writer resuming it where the
// one before left off, reads as the array written by one; a sink takes the text in pieces
// as a FILE does, and a piece it refuses is reported.
TEST(JsonWriter, ResumesAnArrayOpenedElsewhereThroughASink)
{
    std::string longText(200 * 1024, 'x');
    longText += "\"end\"";
    const Json elements[] = {
        Json{{"file", "a.xml"}, {"list", Json::array({1, 2})}},
        Json::object(),
        Json{{"file", "b.xml"}, {"embeddedData", longText}},
        Json::array({Json::object(), "text"}),
    };
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
        SCOPED_TRACE(count);
        std::string text = "[";
        std::size_t pieces = 0;
        for (std::size_t i = 0; i < count; ++i) {
            JsonWriter out([&](std::string_view piece) {
                ++pieces;
                text += piece;
                return true;
            });
            out.resumeArray(i > 0);
            replay(out, elements[i]);
            EXPECT_TRUE(out.flush());
        }
        text += "\n]";
        Json expected = Json::array();
        for (std::size_t i = 0; i < count; ++i) {
            expected.push_back(elements[i]);
        }
        EXPECT_EQ(text, dumped(expected));
        if (count == 4) {
            EXPECT_GT(pieces, count) << "the long text was held instead of written in pieces";
        }
    }

    int calls = 0;
    JsonWriter refusing([&](std::string_view) { return ++calls > 1; });
    refusing.string("text");
    EXPECT_FALSE(refusing.flush());
    refusing.string("more");
    EXPECT_FALSE(refusing.flush()) << "a refused piece is forgotten by the next flush";
    EXPECT_EQ(calls, 2);
}

} // namespace
