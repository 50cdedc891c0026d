// SPDX-License-Identifier: MIT
// Looks through long runs of bytes sixteen at a time (SSE2 on x86-64, NEON on ARM, plain
// code elsewhere): an attachment's Base64 text runs to tens of megabytes, and every pass
// over it counts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace vellora::model::bytescan {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

inline Bytes16 load16(const char *bytes)
{
    Bytes16 block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// A block as two words, for the questions a vector of bytes cannot answer at once.
struct Halves
{
    std::uint64_t low;  // the first eight bytes in memory
    std::uint64_t high; // the last eight
};

inline Halves halves(const Bytes16 &block)
{
    Halves words;
    std::memcpy(&words.low, &block, sizeof words.low);
    std::memcpy(&words.high, reinterpret_cast<const char *>(&block) + sizeof words.low,
                sizeof words.high);
    return words;
}

// The number of lanes of a comparison result (0xFF or 0 per byte) that are set.
inline int countSet(const Bytes16 &marks)
{
    const Halves words = halves(marks);
    return (std::popcount(words.low) + std::popcount(words.high)) / 8;
}

inline bool anySet(const Bytes16 &marks)
{
    const Halves words = halves(marks);
    return (words.low | words.high) != 0;
}

inline bool anyHighBit(const Bytes16 &block)
{
    const Halves words = halves(block);
    return ((words.low | words.high) & 0x8080808080808080ULL) != 0;
}

// The length of the run of ASCII bytes that `text` starts with.
inline std::size_t asciiPrefix(std::string_view text)
{
    const char *const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const Bytes16 any = load16(bytes + i) | load16(bytes + i + 16) | load16(bytes + i + 32) |
                            load16(bytes + i + 48);
        if (anyHighBit(any)) {
            break;
        }
    }
    for (; i + 16 <= size && !anyHighBit(load16(bytes + i)); i += 16) {
    }
    while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) {
        ++i;
    }
    return i;
}

inline bool isAscii(std::string_view text)
{
    return asciiPrefix(text) == text.size();
}

// What a pass over a text learns of it: its length (up to the first NUL, when asked to
// stop there) and, when that much is all ASCII, its number of user-perceived characters,
// where only a CR LF pair makes one character of two bytes.
struct Measure
{
    std::size_t length = 0;
    std::optional<std::size_t> asciiCharacters;
};

namespace detail {

template <bool stopAtNul>
Measure measure(std::string_view text)
{
    const char *const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pairs = 0;
    Bytes16 seen{};
    // One block of sixteen; false at a NUL. A block with a CR in it is compared with itself
    // one byte further on: a pair across two blocks is found from the first of them.
    auto block16 = [&](std::size_t at) {
        const Bytes16 block = load16(bytes + at);
        if (stopAtNul && anySet(block == 0)) {
            return false;
        }
        seen |= block;
        const Bytes16 returns = block == '\r';
        if (anySet(returns)) {
            pairs += static_cast<std::size_t>(countSet(returns & (load16(bytes + at + 1) == '\n')));
        }
        return true;
    };
    std::size_t i = 0;
    // Sixteen bytes four times over at once, unless a CR or a NUL is among them.
    bool ended = false;
    for (; i + 65 <= size && !ended; i += 64) {
        const Bytes16 b0 = load16(bytes + i);
        const Bytes16 b1 = load16(bytes + i + 16);
        const Bytes16 b2 = load16(bytes + i + 32);
        const Bytes16 b3 = load16(bytes + i + 48);
        Bytes16 special = (b0 == '\r') | (b1 == '\r') | (b2 == '\r') | (b3 == '\r');
        if (stopAtNul) {
            special |= (b0 == 0) | (b1 == 0) | (b2 == 0) | (b3 == 0);
        }
        if (!anySet(special)) {
            seen |= b0 | b1 | b2 | b3;
            continue;
        }
        for (std::size_t at = i; at < i + 64; at += 16) {
            if (!block16(at)) {
                i = at;
                ended = true;
                break;
            }
        }
        if (ended) {
            break;
        }
    }
    for (; !ended && i + 17 <= size; i += 16) {
        if (!block16(i)) {
            break;
        }
    }
    bool above = anyHighBit(seen);
    for (; i < size && !(stopAtNul && bytes[i] == '\0'); ++i) {
        above = above || static_cast<unsigned char>(bytes[i]) >= 0x80;
        pairs += i + 1 < size && bytes[i] == '\r' && bytes[i + 1] == '\n' ? 1 : 0;
    }
    Measure result;
    result.length = i;
    if (!above) {
        result.asciiCharacters = i - pairs;
    }
    return result;
}

} // namespace detail

// The number of user-perceived characters of `text` when it is all ASCII; nullopt when a
// byte is above ASCII. One pass.
inline std::optional<std::size_t> asciiCharacterCount(std::string_view text)
{
    return detail::measure<false>(text).asciiCharacters;
}

// The length of the NUL-terminated text in `bounded` (all of it when it holds no NUL), and
// asciiCharacterCount of that much. One pass, never beyond the bounds.
inline Measure measureUpToNul(std::string_view bounded)
{
    return detail::measure<true>(bounded);
}

} // namespace vellora::model::bytescan
