// SPDX-License-Identifier: MIT
// Why a file could not be opened at all.
#pragma once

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

    bool operator==(const DocumentReadError &) const = default;
};

} // namespace vellora::parser
