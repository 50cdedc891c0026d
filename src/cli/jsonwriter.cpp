// SPDX-License-Identifier: MIT
#include "jsonwriter.h"

#include "model/ascii.h"
#include "model/bytescan.h"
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

// The index, in memory order, of the first marked byte of a word loaded from memory.
int firstMarked(std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(marks) / 8;
    } else {
        return std::countl_zero(marks) / 8;
    }
}

using model::bytescan::Bytes16;

// The index of the first set lane of a comparison result that has one.
int firstSet(const Bytes16 &marks)
{
    const auto [low, high] = model::bytescan::halves(marks);
    return low != 0 ? firstMarked(low) : 8 + firstMarked(high);
}

// Writes the escape of `c` (a control character, a quote or a backslash) at `out`; returns
// the end of what it wrote.
char *writeEscaped(char *out, unsigned char c)
{
    char second = 0;
    switch (c) {
    case '"':
        second = '"';
        break;
    case '\\':
        second = '\\';
        break;
    case '\b':
        second = 'b';
        break;
    case '\f':
        second = 'f';
        break;
    case '\n':
        second = 'n';
        break;
    case '\r':
        second = 'r';
        break;
    case '\t':
        second = 't';
        break;
    default: {
        static constexpr char hex[] = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        std::memcpy(out, escaped, sizeof escaped);
        return out + sizeof escaped;
    }
    }
    out[0] = '\\';
    out[1] = second;
    return out + 2;
}

// Characters a key may be written with as it is.
constexpr std::array<bool, 256> plainKeyCharacters = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c) {
        plain[c] = model::ascii::isLetterOrDigit(static_cast<char>(c));
    }
    return plain;
}();

// The lanes of `block` that hold a byte JSON escapes: a control character (below 0x20: its
// three high bits clear, which is one test where "below" would take several), a quote or a
// backslash.
Bytes16 toEscape(const Bytes16 &block)
{
    return ((block & 0xE0) == 0) | (block == '"') | (block == '\\');
}

} // namespace

JsonWriter::JsonWriter(std::FILE *out)
    : JsonWriter(out ? Sink([out](std::string_view text) {
          return std::fwrite(text.data(), 1, text.size(), out) == text.size();
      })
                     : Sink())
{}

JsonWriter::JsonWriter(Sink sink) : m_sink(std::move(sink)), m_streams(bool(m_sink))
{
    // Writing out needs a chunk and the longest piece written after it; the buffer is taken
    // once, as the writer is made, and is large enough to come from pages of its own rather
    // than from the heap the document is read into.
    if (m_streams) {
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
    if (m_size > 0) { // the first buffer has nothing to take over (and no address)
        std::memcpy(buffer.get(), m_buffer.get(), m_size);
    }
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

bool JsonWriter::flush()
{
    if (m_streams && m_size > 0) {
        if (!m_sink(std::string_view(m_buffer.get(), m_size))) {
            m_failed = true;
        }
        m_size = 0;
    }
    return !m_failed;
}

void JsonWriter::deepNewLine(std::size_t depth, bool comma)
{
    using detail::commaAndIndent;
    const std::size_t skip = comma ? 0 : 1;
    if (depth <= detail::indentedLevels) {
        put(commaAndIndent.data() + skip, 2 - skip + 2 * depth);
        return;
    }
    put(commaAndIndent.data() + skip, 2 - skip);
    for (std::size_t level = 0; level < depth; ++level) {
        put("  ", 2);
    }
}

void JsonWriter::textObject(std::span<const TextMember> members)
{
    beforeValue();
    // The members' depth: one below the containers open now, as if this one were open too.
    const std::size_t depth = m_filled.size() + 1;
    put('{');
    if (members.empty()) {
        put('}');
        return;
    }
    bool comma = false;
    for (const TextMember &member : members) {
        newLine(depth, comma);
        comma = true;
        reserve(PlainKey::room);
        std::memcpy(m_buffer.get() + m_size, member.key.written(), PlainKey::room);
        m_size += member.key.writtenLength();
        quotedText(member.text);
    }
    newLine(depth - 1);
    put('}');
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

void JsonWriter::quoted(std::string_view text)
{
    put('"');
    // A text longer than a chunk goes out piece by piece, so that an attachment's megabytes
    // are never held a second time.
    bool checked = false;
    for (std::size_t at = 0; at < text.size() || at == 0; at += chunk) {
        if (m_streams && at > 0) {
            flush();
        }
        const std::size_t pieceStart = m_size;
        const std::string_view piece = text.substr(at, chunk);
        if (escape(piece) || checked) {
            continue;
        }
        // The first piece with bytes above ASCII: from here on the text must be UTF-8. What
        // came before was ASCII, which nlohmann writes as escape() does.
        checked = true;
        const std::string_view rest = text.substr(at);
        if (model::firstInvalidUtf8Offset(rest)) {
            // Rare (file names given on the command line): let nlohmann replace the bad
            // bytes exactly as its dump would, without its quotes.
            m_size = pieceStart;
            const std::string replaced =
                nlohmann::json(std::string(rest))
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            put(replaced.data() + 1, replaced.size() - 2);
            break;
        }
    }
    put('"');
}

bool JsonWriter::escape(std::string_view text)
{
    const char *const bytes = text.data();
    const std::size_t size = text.size();
    // Each byte takes at most six ("\u001f"), and a block of sixteen is stored whole before
    // it is known how many of them count.
    reserve(size * 6 + 16);
    char *const start = m_buffer.get() + m_size;
    Bytes16 seen{}; // every byte or-ed together: tells whether any was above ASCII
    std::size_t i = 0;
    // Most texts are short and need no escape: such a text is copied whole, and the copy
    // looked through sixteen bytes at a time for a byte to escape, so that it costs one copy
    // and a block or two instead of a look at every byte. Sixteen zero bytes after the copy
    // make the last block readable whatever the length: a mark among them only ends the
    // look, and they have no bit above ASCII. A long text (an attachment's megabytes) is
    // looked at once, as it is written below.
    if (size <= 64) {
        if (size > 0) { // an empty view may have no address
            std::memcpy(start, bytes, size);
        }
        std::memset(start + size, 0, 16);
        for (; i < size; i += 16) {
            const Bytes16 block = model::bytescan::load16(start + i);
            seen |= block;
            const Bytes16 marks = toEscape(block);
            if (model::bytescan::anySet(marks)) {
                i += static_cast<std::size_t>(firstSet(marks));
                break;
            }
        }
        if (i >= size) {
            m_size += size;
            return !model::bytescan::anyHighBit(seen);
        }
    }
    // From the first byte to escape on (a long text: from its start), the text is written
    // sixteen bytes at a time, each escape where it falls.
    char *out = start + i;
    while (i + 16 <= size) {
        const Bytes16 block = model::bytescan::load16(bytes + i);
        seen |= block;
        std::memcpy(out, &block, sizeof block);
        const Bytes16 marks = toEscape(block);
        if (!model::bytescan::anySet(marks)) {
            i += 16;
            out += 16;
            continue;
        }
        const int at = firstSet(marks);
        out = writeEscaped(out + at, static_cast<unsigned char>(bytes[i + at]));
        i += static_cast<std::size_t>(at) + 1;
    }
    bool above = model::bytescan::anyHighBit(seen);
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        above = above || c >= 0x80;
        if (c < 0x20 || c == '"' || c == '\\') {
            out = writeEscaped(out, c);
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    m_size = static_cast<std::size_t>(out - m_buffer.get());
    return !above;
}

} // namespace vellora::cli
