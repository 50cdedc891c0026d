// SPDX-License-Identifier: MIT
#include "filebytes.h"

#include "largeblock.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vellora::parser {

DocumentReadError fileTooLarge()
{
    return DocumentReadError{DocumentReadError::Kind::tooLarge,
                             "too large: files of more than " + std::to_string(maxFileSize >> 20) +
                                 " MiB are not read"};
}

std::variant<FileBytes, DocumentReadError> readFileBytes(const std::filesystem::path &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        if (status.type() == std::filesystem::file_type::not_found ||
            error == std::errc::no_such_file_or_directory) {
            return DocumentReadError{DocumentReadError::Kind::notFound, "no such file"};
        }
        DocumentReadError unreadable{DocumentReadError::Kind::unreadable, error.message()};
        unreadable.systemError = error.value();
        return unreadable;
    }
    if (std::filesystem::is_directory(status)) {
        DocumentReadError folder{DocumentReadError::Kind::notRegularFile, "is a folder"};
        folder.isFolder = true;
        return folder;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return DocumentReadError{DocumentReadError::Kind::notRegularFile, "not a regular file"};
    }

    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        const int number = errno;
        DocumentReadError unreadable{DocumentReadError::Kind::unreadable,
                                     number != 0 ? std::strerror(number) : "cannot be read"};
        unreadable.systemError = number;
        return unreadable;
    }
    // Checked before reading, so that a huge file costs nothing: not its memory, nor the
    // time to read it.
    if (const auto size = std::filesystem::file_size(path, error); !error && size > maxFileSize) {
        return fileTooLarge();
    }
    FileBytes read;
    std::string &bytes = read.bytes;
    // Room for the whole file at once: growing the text piece by piece would need up to
    // twice its size.
    if (const auto size = std::filesystem::file_size(path, error); !error) {
        bytes.reserve(static_cast<std::size_t>(size));
        // The whole room is written: readied at once.
        prepareForWriting(bytes.data(), bytes.capacity());
    }
    char buffer[1 << 16];
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
        read.check.advance(bytes, false);
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > maxFileSize) {
            return fileTooLarge();
        }
    }
    if (stream.bad()) {
        return DocumentReadError{DocumentReadError::Kind::unreadable, "read error"};
    }
    read.check.advance(bytes, true);
    return read;
}

} // namespace vellora::parser
