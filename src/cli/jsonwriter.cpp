// SPDX-License-Identifier: MIT
#include "jsonwriter.h"

#include "model/text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vellora::cli {

namespace {

constexpr std::size_t chunk = 64 * 1024;

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

// The high bit of every zero byte of `word` is set. A byte above a zero byte may be marked
// as well (the borrow runs on), but never one below the first: the lowest mark is exact.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    return (word - ones) & ~word & highs;
}

// Marks the bytes of `word` that JSON must escape: below 0x20, a quote, a backslash. As with
// zeroBytes, the lowest mark is the first such byte; bytes above ASCII are never marked.
constexpr std::uint64_t escapedBytes(std::uint64_t word)
{
    const std::uint64_t belowBlank = (word - ones * 0x20) & ~word & highs;
    return belowBlank | zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\'));
}

// The index, in memory order, of the first marked byte of a word loaded from memory.
int firstMarked(std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(marks) / 8;
    } else {
        return std::countl_zero(marks) / 8;
    }
}

static_assert(escapedBytes(0x4142434445464748ULL) == 0); // "HGFEDCBA"
static_assert(escapedBytes(0x414243444546470aULL) != 0); // a line break
static_assert(escapedBytes(0x4142434445462248ULL) != 0); // a quote
static_assert(escapedBytes(0x41425c4445464748ULL) != 0); // a backslash
static_assert(escapedBytes(0x2041424344454600ULL) != 0); // a NUL
static_assert(escapedBytes(0x41c3bc4445464748ULL) == 0); // bytes above ASCII pass
static_assert(escapedBytes(0x7f8081a0fffe2120ULL) == 0); // DEL, high bytes, blank, '!'

// Sixteen bytes compared at once (SSE2 on x86-64, NEON on ARM; plain code elsewhere).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The index of the first byte of `bytes` that JSON must escape, or 16 when none must.
int firstEscaped(const Bytes16 &bytes)
{
    const auto marks = (bytes < 0x20) | (bytes == '"') | (bytes == '\\');
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &marks, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char *>(&marks) + 8, sizeof high);
    if (low != 0) {
        return firstMarked(low);
    }
    return high != 0 ? 8 + firstMarked(high) : 16;
}

// Characters a key may be written with as it is.
constexpr std::array<bool, 256> plainKeyCharacters = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c) {
        plain[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    return plain;
}();

// A comma, a line break and the indentation of the deepest levels written in one piece.
constexpr std::size_t indentedLevels = 64;
constexpr auto commaAndIndent = [] {
    std::array<char, 2 + 2 * indentedLevels> text{};
    text.fill(' ');
    text[0] = ',';
    text[1] = '\n';
    return text;
}();

} // namespace

JsonWriter::JsonWriter(std::FILE *out) : m_out(out)
{
    // Writing to a FILE needs a chunk and the longest piece written after it; the buffer
    // is taken once, as the writer is made, and is large enough to come from pages of its
    // own rather than from the heap the document is read into.
    if (m_out) {
        grow(4 * chunk);
    }
}

JsonWriter::~JsonWriter()
{
    flush();
}

void JsonWriter::grow(std::size_t more)
{
    const std::size_t capacity = std::max({m_capacity * 2, m_size + more, chunk + 4096});
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(buffer.get(), m_buffer.get(), m_size);
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

bool JsonWriter::flush()
{
    if (m_out && m_size > 0) {
        if (std::fwrite(m_buffer.get(), 1, m_size, m_out) != m_size) {
            m_failed = true;
        }
        m_size = 0;
    }
    return !m_failed;
}

void JsonWriter::newLine(std::size_t depth, bool comma)
{
    const std::size_t skip = comma ? 0 : 1;
    const std::size_t length = 2 - skip + 2 * depth;
    // The usual depths: a fixed copy of 32 bytes, of which the first `length` count.
    if (depth <= 14) {
        reserve(32);
        std::memcpy(m_buffer.get() + m_size, commaAndIndent.data() + skip, 32);
        m_size += length;
        return;
    }
    if (depth <= indentedLevels) {
        put(commaAndIndent.data() + skip, length);
        return;
    }
    put(commaAndIndent.data() + skip, 2 - skip);
    for (std::size_t level = 0; level < depth; ++level) {
        put("  ", 2);
    }
}

// Inside an array a value starts a new line; after a key it follows on the same one.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_filled.empty()) {
        const bool comma = m_filled.back() != 0;
        m_filled.back() = 1;
        newLine(m_filled.size(), comma);
    }
    if (m_out && m_size >= chunk) {
        flush();
    }
}

void JsonWriter::open(char bracket)
{
    beforeValue();
    put(bracket);
    m_filled.push_back(0);
}

void JsonWriter::close(char bracket)
{
    const bool filled = m_filled.back() != 0;
    m_filled.pop_back();
    if (filled) {
        newLine(m_filled.size());
    }
    put(bracket);
}

void JsonWriter::beginObject()
{
    open('{');
}
void JsonWriter::endObject()
{
    close('}');
}
void JsonWriter::beginArray()
{
    open('[');
}
void JsonWriter::endArray()
{
    close(']');
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    // Keys are the record's field names: plain ASCII letters, written as they are.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return plainKeyCharacters[static_cast<unsigned char>(c)];
    });
    if (plain) {
        putPlainKey(name);
    } else {
        quoted(name);
        put(": ", 2);
        m_afterKey = true;
    }
}

void JsonWriter::plainKey(PlainKey name)
{
    beforeValue();
    putPlainKey(name.text());
}

void JsonWriter::putPlainKey(std::string_view name)
{
    reserve(name.size() + 4);
    char *at = m_buffer.get() + m_size;
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    std::memcpy(at, "\": ", 3);
    m_size += name.size() + 4;
    m_afterKey = true;
}

void JsonWriter::null()
{
    beforeValue();
    put("null", 4);
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    value ? put("true", 4) : put("false", 5);
}

void JsonWriter::integer(std::int64_t value)
{
    beforeValue();
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    put(digits, static_cast<std::size_t>(written.ptr - digits));
}

void JsonWriter::string(std::string_view text)
{
    beforeValue();
    quoted(text);
}

void JsonWriter::quoted(std::string_view text)
{
    // A text longer than a chunk goes out piece by piece, so that an attachment's megabytes
    // are never held a second time; its bytes are then known to be valid UTF-8 beforehand.
    if (m_out && text.size() > chunk && !model::firstInvalidUtf8Offset(text)) {
        put('"');
        for (std::size_t at = 0; at < text.size(); at += chunk) {
            flush();
            escape(text.substr(at, chunk));
        }
        put('"');
        return;
    }
    const std::size_t start = m_size;
    reserve(text.size() + 2);
    put('"');
    const bool asciiOnly = escape(text);
    put('"');
    if (!asciiOnly && model::firstInvalidUtf8Offset(text)) {
        // Rare (file names given on the command line): let nlohmann replace the bad bytes
        // exactly as its dump would.
        m_size = start;
        put(nlohmann::json(std::string(text))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

bool JsonWriter::escape(std::string_view text)
{
    const char *const bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t seen = 0; // every byte or-ed together: tells whether any was above ASCII
    Bytes16 seen16{};       // the same for the bytes looked at sixteen at a time
    std::size_t plain = 0;  // start of the run of characters copied as they are
    std::size_t i = 0;
    while (true) {
        // Find the next character to escape sixteen, then eight bytes at a time, then one by
        // one: an attachment's text is megabytes of characters that need none.
        bool found = false;
        while (i + 16 <= size) {
            Bytes16 bytes16;
            std::memcpy(&bytes16, bytes + i, sizeof bytes16);
            seen16 |= bytes16;
            const int at = firstEscaped(bytes16);
            i += static_cast<std::size_t>(at);
            if (at < 16) {
                found = true;
                break;
            }
        }
        while (!found && i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            seen |= word;
            if (const std::uint64_t marks = escapedBytes(word)) {
                i += static_cast<std::size_t>(firstMarked(marks));
                found = true;
            } else {
                i += 8;
            }
        }
        for (; !found && i < size; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            seen |= c;
            if (c < 0x20 || c == '"' || c == '\\') {
                found = true;
                break;
            }
        }
        if (!found) {
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        put(bytes + plain, i - plain);
        plain = ++i;
        switch (c) {
        case '"':
            put("\\\"", 2);
            break;
        case '\\':
            put("\\\\", 2);
            break;
        case '\b':
            put("\\b", 2);
            break;
        case '\f':
            put("\\f", 2);
            break;
        case '\n':
            put("\\n", 2);
            break;
        case '\r':
            put("\\r", 2);
            break;
        case '\t':
            put("\\t", 2);
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            put(escaped, sizeof escaped);
        }
        }
    }
    put(bytes + plain, size - plain);
    std::uint64_t seenLow;
    std::uint64_t seenHigh;
    std::memcpy(&seenLow, &seen16, sizeof seenLow);
    std::memcpy(&seenHigh, reinterpret_cast<const char *>(&seen16) + 8, sizeof seenHigh);
    return ((seen | seenLow | seenHigh) & highs) == 0;
}

} // namespace vellora::cli
