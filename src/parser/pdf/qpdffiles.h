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
    // The embedded files of `pdf`, which must outlive the result. A PDF qpdf cannot open at
    // all gives no files and says why in damage(). Never throws, never nullptr.
    static std::unique_ptr<EmbeddedFiles> open(std::string_view pdf);

    ~EmbeddedFiles();
    EmbeddedFiles(const EmbeddedFiles &) = delete;
    EmbeddedFiles &operator=(const EmbeddedFiles &) = delete;

    // Each file's name (its /UF or /F, else its name-tree key), in name-tree key order.
    const std::vector<std::string> &names() const;

    // The /Desc of file `index`'s entry; nullopt without one (or an empty one).
    std::optional<std::string> description(std::size_t index) const;
    // The MIME type the embedded stream names in its /Subtype ("text/csv"); nullopt without.
    std::optional<std::string> mimeType(std::size_t index) const;

    // The first thing qpdf found broken while opening the file and reading its list of
    // embedded files, "message (at byte N)"; nullopt for a sound file. A damaged file is
    // repaired as far as qpdf can: what it holds then may be incomplete.
    const std::optional<std::string> &damage() const;

    // The decoded content of file `index`; nullopt when it embeds no stream, its stream
    // cannot be decoded, or it decodes to more than `limit` bytes (decoding stops there).
    // Never throws.
    std::optional<std::string> decode(std::size_t index, std::size_t limit) const;

private:
    struct Private;
    explicit EmbeddedFiles(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

// `pdf` with an incremental update appended that restates its catalog without the
// /OutputIntents entry (the colour profile a PDF/A names for its output). A text extractor
// that meets an output intent builds a colour transform from its ICC profile for every page,
// which costs far more than reading the text and changes none of it. nullopt when there is
// nothing to leave out, or when the file is not one to append to safely: encrypted, damaged
// (qpdf had to repair it), or without a cross-reference position at its end. Never throws.
std::optional<std::string> withoutOutputIntents(std::string_view pdf);

} // namespace vellora::parser::pdf::detail
