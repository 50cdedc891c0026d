// SPDX-License-Identifier: MIT
// Writes JSON text as it goes, laid out exactly as nlohmann::json's dump(2) lays it out.
#pragma once

#include "model/ascii.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::cli {

namespace detail {
// Never defined as constexpr: a call in a constant evaluation makes it fail, which is how a
// key literal that would need escaping, or is too long to be held written out, stops the
// build.
inline void keyNeedsEscaping() {}
inline void keyTooLong() {}

// A comma, a line break and the indentation of the deepest levels written in one piece.
constexpr std::size_t indentedLevels = 64;
constexpr auto commaAndIndent = [] {
    std::array<char, 2 + 2 * indentedLevels> text{};
    text.fill(' ');
    text[0] = ',';
    text[1] = '\n';
    return text;
}();
} // namespace detail

// A key written as it is: a literal of ASCII letters and digits only, checked while the
// program is built, so that writing it needs no look at its characters. It holds its text
// as written, quotes, colon and blank included, in a block of fixed size: writing it is one
// copy of a known length, which the compiler does in a few moves.
class PlainKey
{
public:
    // The written key's room: the longest key of the dump has 35 characters.
    static constexpr std::size_t room = 48;

    consteval PlainKey(const char *text) : m_text(text)
    {
        for (const char c : m_text) {
            if (!model::ascii::isLetterOrDigit(c)) {
                detail::keyNeedsEscaping();
            }
        }
        if (m_text.size() + 4 > room) {
            detail::keyTooLong();
        }
        std::size_t at = 0;
        m_written[at++] = '"';
        for (const char c : m_text) {
            m_written[at++] = c;
        }
        for (const char c : std::string_view("\": ")) {
            m_written[at++] = c;
        }
        m_writtenLength = static_cast<unsigned char>(at);
    }
    constexpr std::string_view text() const { return m_text; }
    // `"text": `, followed by unspecified bytes up to room.
    constexpr const char *written() const { return m_written.data(); }
    constexpr std::size_t writtenLength() const { return m_writtenLength; }

private:
    std::string_view m_text;
    std::array<char, room> m_written{};
    unsigned char m_writtenLength = 0;
};

// A member of an object whose values are all texts (JsonWriter::textObject).
struct TextMember
{
    PlainKey key;
    std::string_view text;
};

// Objects and arrays open and close explicitly; inside an object, key() comes before each
// value. The text is indented by two blanks per level, "key": value pairs and array
// elements one per line, empty containers as {} and []. Strings are escaped as nlohmann
// escapes them (without ensure_ascii); a string that is not valid UTF-8 has its bad bytes
// replaced by U+FFFD as nlohmann's "replace" error handler does.
//
// With a FILE or a sink the text goes out in chunks of about 64 KiB, so a dump of any size
// needs no more memory than that; without either it is kept in text().
class JsonWriter
{
public:
    // Takes each chunk of text as it is written out; false when it could not be written.
    using Sink = std::function<bool(std::string_view)>;

    explicit JsonWriter(std::FILE *out = nullptr);
    explicit JsonWriter(Sink sink);
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    // Carries on inside an array that was opened elsewhere (another writer's text, written
    // before this one's): values come one level in, after a comma when `filled`, the array
    // holding elements already. The array is closed elsewhere too.
    void resumeArray(bool filled) { m_filled.push_back(filled ? 1 : 0); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view name);
    // key() for a name checked while the program was built.
    void plainKey(const PlainKey &name)
    {
        beforeValue();
        reserve(PlainKey::room);
        std::memcpy(m_buffer.get() + m_size, name.written(), PlainKey::room);
        m_size += name.writtenLength();
        m_afterKey = true;
    }

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void string(std::string_view text)
    {
        beforeValue();
        quotedText(text);
    }

    // An object of text members, {"key": "text", …}, laid out as beginObject, plainKey,
    // string and endObject would lay it out, in one call: a dump holds a great many such
    // small records (every business term is one), and the calls' bookkeeping was most of
    // their cost.
    void textObject(std::span<const TextMember> members);

    // The text written so far (without a FILE: all of it).
    std::string_view text() const { return {m_buffer.get(), m_size}; }
    // Writes out what is held; false when the FILE or the sink reported an error, now or
    // before.
    bool flush();

private:
    // Inside an array a value starts a new line; after a key it follows on the same one.
    // Called for every key and value: inline, with the rare work out of line.
    void beforeValue()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_filled.empty()) {
            unsigned char &filled = m_filled.back();
            const bool comma = filled != 0;
            filled = 1;
            newLine(m_filled.size(), comma);
        }
        if (m_streams && m_size >= chunk) {
            flush();
        }
    }
    // A line break and the indentation of `depth`, after a comma when `comma`.
    void newLine(std::size_t depth, bool comma = false)
    {
        // The usual depths: a fixed copy of 32 bytes, of which the first `length` count.
        if (depth <= 14) {
            const std::size_t skip = comma ? 0 : 1;
            reserve(32);
            std::memcpy(m_buffer.get() + m_size, detail::commaAndIndent.data() + skip, 32);
            m_size += 2 - skip + 2 * depth;
            return;
        }
        deepNewLine(depth, comma);
    }
    void deepNewLine(std::size_t depth, bool comma);
    void open(char bracket)
    {
        beforeValue();
        put(bracket);
        m_filled.push_back(0);
    }
    void close(char bracket)
    {
        const bool filled = m_filled.back() != 0;
        m_filled.pop_back();
        if (filled) {
            newLine(m_filled.size());
        }
        put(bracket);
    }
    void quoted(std::string_view text);
    // The text in quotes, escaped.
    void quotedText(std::string_view text)
    {
        // The usual text, one piece of ASCII: its escape between quotes. Any other goes
        // the long way, which checks UTF-8 and writes a long text piece by piece.
        if (text.size() <= chunk) {
            const std::size_t start = m_size;
            put('"');
            if (escape(text)) {
                put('"');
                return;
            }
            m_size = start;
        }
        quoted(text);
    }
    // Writes `"name": ` for a name that needs no escaping.
    void putPlainKey(std::string_view name);
    // The size of the pieces written to a FILE.
    static constexpr std::size_t chunk = 64 * 1024;
    // Appends `text` escaped, without quotes; true when it held only ASCII.
    bool escape(std::string_view text);

    // Room for `more` bytes after what is held.
    void reserve(std::size_t more)
    {
        if (m_capacity - m_size < more) {
            grow(more);
        }
    }
    void grow(std::size_t more);
    void put(char c)
    {
        reserve(1);
        m_buffer[m_size++] = c;
    }
    void put(const char *bytes, std::size_t length)
    {
        reserve(length);
        std::memcpy(m_buffer.get() + m_size, bytes, length);
        m_size += length;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }

    Sink m_sink;
    bool m_streams = false; // whether the text goes to m_sink in chunks
    // The text not yet written out: the first m_size bytes of m_capacity.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    // For each open container, whether it holds anything yet; and whether a key was just
    // written, so that its value follows on the same line.
    std::vector<unsigned char> m_filled;
    bool m_afterKey = false;
    bool m_failed = false;
};

} // namespace vellora::cli
