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

// The number of lanes of a comparison result (0xFF or 0 per byte) that are set.
inline int countSet(const Bytes16 &marks)
{
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &marks, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char *>(&marks) + sizeof low, sizeof high);
    return (std::popcount(low) + std::popcount(high)) / 8;
}

inline bool anySet(const Bytes16 &marks)
{
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &marks, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char *>(&marks) + sizeof low, sizeof high);
    return (low | high) != 0;
}

inline bool anyHighBit(const Bytes16 &block)
{
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &block, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char *>(&block) + sizeof low, sizeof high);
    return ((low | high) & 0x8080808080808080ULL) != 0;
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

// The number of user-perceived characters of `text` when it is all ASCII, where only a CR
// LF pair makes one character of two bytes; nullopt when a byte is above ASCII. One pass.
inline std::optional<std::size_t> asciiCharacterCount(std::string_view text)
{
    const char *const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pairs = 0;
    Bytes16 seen{};
    std::size_t i = 0;
    // A block with a CR in it is compared with itself one byte further on; a pair across
    // two blocks is found from the first of them. Most blocks have none.
    for (; i + 17 <= size; i += 16) {
        const Bytes16 block = load16(bytes + i);
        seen |= block;
        const Bytes16 returns = block == '\r';
        if (anySet(returns)) {
            pairs += static_cast<std::size_t>(
                countSet(returns & (load16(bytes + i + 1) == '\n')));
        }
    }
    bool above = anyHighBit(seen);
    for (; i < size; ++i) {
        above = above || static_cast<unsigned char>(bytes[i]) >= 0x80;
        pairs += i + 1 < size && bytes[i] == '\r' && bytes[i + 1] == '\n' ? 1 : 0;
    }
    if (above) {
        return std::nullopt;
    }
    return size - pairs;
}

} // namespace vellora::model::bytescan
