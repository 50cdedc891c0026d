// SPDX-License-Identifier: MIT
// Reading a file's bytes for a document, and looking at them on the way.
#pragma once

#include "documentreaderror.h"
#include "textcheck.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace vellora::parser {

// The largest file read: 512 MiB. Reading one takes several times its size in memory (the
// text, libxml2's tree, the model), more than a desktop can sensibly give; a larger file is
// refused before its first byte is read.
constexpr std::size_t maxFileSize = std::size_t{512} << 20;

// The outcome of a file, or a text, larger than maxFileSize.
DocumentReadError fileTooLarge();

// A file's bytes, and what a TextCheck found in them while they were read: each piece is
// looked at as it arrives, while it is at hand.
struct FileBytes
{
    std::string bytes;
    TextCheck check; // has seen all of `bytes`
};

// The bytes of the regular file at `path`, or why they cannot be had.
std::variant<FileBytes, DocumentReadError> readFileBytes(const std::filesystem::path &path);

} // namespace vellora::parser
