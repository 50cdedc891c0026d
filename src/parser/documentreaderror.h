// SPDX-License-Identifier: MIT
// Why a file could not be opened at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vellora::parser {

// Why a file could not be opened at all. The message names the reason in words the user can
// act on ("is a directory", "not UTF-8: UTF-16 detected").
struct DocumentReadError
{
    enum class Kind
    {
        notFound,
        notRegularFile,
        unreadable,
        notUtf8,
        tooLarge, // more than maxFileSize bytes (filebytes.h)
    };
    Kind kind;
    std::string reason;
    // The reason as values, for a reader that words it in the user's language. For notUtf8:
    // the encoding recognised instead ("UTF-16"), else the offset of the first byte that is not
    // UTF-8. For notRegularFile: whether it is a folder. For unreadable: the system's error
    // number, 0 when the system named none.
    std::optional<std::string> encoding = std::nullopt;
    std::optional<std::size_t> invalidByteAt = std::nullopt;
    bool isFolder = false;
    int systemError = 0;

    bool operator==(const DocumentReadError &) const = default;
};

} // namespace vellora::parser
