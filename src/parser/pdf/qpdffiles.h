// SPDX-License-Identifier: MIT
// The embedded files of a PDF, as libqpdf reads them. Kept to C++17 on purpose: qpdf's
// headers do not compile as C++20 with clang (a std::vector of an incomplete type), so the
// one file that includes them is built as C++17, and this header is all the rest sees.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::pdf::detail {

class EmbeddedFiles
{
public:
    // The embedded files of `pdf`, which must outlive the result; nullptr when qpdf cannot
    // open it. Never throws.
    static std::unique_ptr<EmbeddedFiles> open(std::string_view pdf);

    ~EmbeddedFiles();
    EmbeddedFiles(const EmbeddedFiles &) = delete;
    EmbeddedFiles &operator=(const EmbeddedFiles &) = delete;

    // Each file's name (its /UF or /F, else its name-tree key), in name-tree key order.
    const std::vector<std::string> &names() const;

    // The decoded content of file `index`; nullopt when it embeds no stream, its stream
    // cannot be decoded, or it decodes to more than `limit` bytes (decoding stops there).
    // Never throws.
    std::optional<std::string> decode(std::size_t index, std::size_t limit) const;

private:
    struct Private;
    explicit EmbeddedFiles(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace vellora::parser::pdf::detail
