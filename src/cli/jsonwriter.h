// SPDX-License-Identifier: MIT
// Writes JSON text as it goes, laid out exactly as nlohmann::json's dump(2) lays it out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::cli {

namespace detail {
// Never defined as constexpr: a call in a constant evaluation makes it fail, which is how a
// key literal that would need escaping stops the build.
inline void keyNeedsEscaping() {}
} // namespace detail

// A key written as it is: a literal of ASCII letters and digits only, checked while the
// program is built, so that writing it needs no look at its characters.
class PlainKey
{
public:
    consteval PlainKey(const char *text) : m_text(text)
    {
        for (const char c : m_text) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
                detail::keyNeedsEscaping();
            }
        }
    }
    constexpr std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};

// Objects and arrays open and close explicitly; inside an object, key() comes before each
// value. The text is indented by two blanks per level, "key": value pairs and array
// elements one per line, empty containers as {} and []. Strings are escaped as nlohmann
// escapes them (without ensure_ascii); a string that is not valid UTF-8 has its bad bytes
// replaced by U+FFFD as nlohmann's "replace" error handler does.
//
// With a FILE the text goes out in chunks of about 64 KiB, so a dump of any size needs no
// more memory than that; without one it is kept in text().
class JsonWriter
{
public:
    explicit JsonWriter(std::FILE *out = nullptr);
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    // key() for a name checked while the program was built.
    void plainKey(PlainKey name);

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void string(std::string_view text);

    // The text written so far (without a FILE: all of it).
    std::string_view text() const { return {m_buffer.get(), m_size}; }
    // Writes out what is held; false when the FILE reported an error.
    bool flush();

private:
    void beforeValue();
    // A line break and the indentation of `depth`, after a comma when `comma`.
    void newLine(std::size_t depth, bool comma = false);
    void open(char bracket);
    void close(char bracket);
    void quoted(std::string_view text);
    // Writes `"name": ` for a name that needs no escaping.
    void putPlainKey(std::string_view name);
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

    std::FILE *m_out;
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
