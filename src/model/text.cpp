// SPDX-License-Identifier: MIT
#include "text.h"

#include "bytescan.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace vellora::model {

namespace {

using bytescan::isAscii;

struct UTextCloser
{
    void operator()(UText *text) const { utext_close(text); }
};

// Calls `visit(offset)` with the byte offset of every grapheme boundary after the start, in
// order, until it returns false.
template <typename Visit>
void forEachGraphemeBoundary(std::string_view text, Visit visit)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    std::unique_ptr<icu::BreakIterator> breaker(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        return;
    }
    breaker->setText(utext.get(), status);
    if (U_FAILURE(status)) {
        return;
    }
    for (int32_t boundary = breaker->next(); boundary != icu::BreakIterator::DONE;
         boundary = breaker->next()) {
        if (!visit(static_cast<std::size_t>(boundary))) {
            return;
        }
    }
}

} // namespace

bool isTrimmedCharacter(char32_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) {
        return true;
    }
    const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR ||
           category == U_PARAGRAPH_SEPARATOR;
}

std::string_view trimmed(std::string_view text)
{
    // Most values neither start nor end with white space: an ASCII character at each end
    // that is no tab, line break, form feed or blank settles it.
    auto keptAscii = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && !(byte >= 0x09 && byte <= 0x0D) && byte != 0x20;
    };
    if (text.empty() || (keptAscii(text.front()) && keptAscii(text.back()))) {
        return text;
    }
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isTrimmedCharacter(static_cast<char32_t>(c))) {
            break;
        }
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isTrimmedCharacter(static_cast<char32_t>(c))) {
            break;
        }
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::size_t characterCount(std::string_view text)
{
    if (const std::optional<std::size_t> count = bytescan::asciiCharacterCount(text)) {
        return *count;
    }
    std::size_t count = 0;
    forEachGraphemeBoundary(text, [&count](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string_view leadingCharacters(std::string_view text, std::size_t count)
{
    if (count == 0) {
        return text.substr(0, 0);
    }
    std::size_t end = text.size();
    std::size_t seen = 0;
    if (isAscii(text)) {
        std::size_t i = 0;
        while (i < text.size() && seen < count) {
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            ++seen;
        }
        return text.substr(0, i);
    }
    forEachGraphemeBoundary(text, [&](std::size_t boundary) {
        if (++seen == count) {
            end = boundary;
            return false;
        }
        return true;
    });
    return text.substr(0, end);
}

std::string upperCased(std::string_view text)
{
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string lowerCased(std::string_view text)
{
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::optional<std::size_t> firstInvalidUtf8Offset(std::string_view bytes)
{
    return checkUtf8(bytes, 0, true).invalidAt;
}

Utf8Check checkUtf8(std::string_view bytes, std::size_t from, bool complete)
{
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    std::size_t offset = from;
    while (offset < bytes.size()) {
        // Runs of ASCII, which is most of an invoice (and all of an attachment's Base64),
        // sixteen bytes and more at a time.
        offset += bytescan::asciiPrefix(bytes.substr(offset));
        if (offset == bytes.size()) {
            break;
        }
        const std::size_t remaining = bytes.size() - offset;
        // A character takes at most four bytes: fewer may be the start of one that the
        // next piece ends.
        if (!complete && remaining < 4) {
            return {std::nullopt, offset};
        }
        // ICU's macros take 32-bit lengths: a window of eight bytes at a time.
        const auto length = static_cast<int32_t>(remaining < 8 ? remaining : 8);
        int32_t i = 0;
        UChar32 c = 0;
        // U8_NEXT rejects overlong forms, surrogates, values above U+10FFFF and truncation.
        U8_NEXT(data + offset, i, length, c);
        if (c < 0) {
            return {offset, offset};
        }
        offset += static_cast<std::size_t>(i);
    }
    return {std::nullopt, bytes.size()};
}

std::optional<std::string> guessForeignEncoding(std::string_view bytes)
{
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        return "UTF-16";
    }
    // "<?xml" in UTF-16 without a byte-order mark has a zero byte beside every ASCII byte.
    if (bytes.size() >= 4 && ((bytes[0] == '\0' && bytes[1] != '\0' && bytes[2] == '\0') ||
                              (bytes[0] != '\0' && bytes[1] == '\0' && bytes[3] == '\0'))) {
        return "UTF-16";
    }
    return std::nullopt;
}

} // namespace vellora::model
