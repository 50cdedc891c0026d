// SPDX-License-Identifier: MIT
// The embedded files of a PDF, as libqpdf reads them. Kept to C++17 on purpose: qpdf's
// headers do not compile as C++20 with clang (a std::vector of an incomplete type), so the
// one file that includes them is built as C++17, and this header is all the rest sees.
// That file is part of the PDF module (pdflibrary.h), not of the core.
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
    // all gives no files and says why in damage(); so does every PDF when the PDF module
    // (pdflibrary.h) cannot be loaded. Never throws, never nullptr.
    static std::unique_ptr<EmbeddedFiles> open(std::string_view pdf);

    // Defined here, not in a source file: the objects are made in the PDF module and taken
    // apart by the core, and neither links the other.
    virtual ~EmbeddedFiles() = default;
    EmbeddedFiles(const EmbeddedFiles &) = delete;
    EmbeddedFiles &operator=(const EmbeddedFiles &) = delete;

    // Each file's name (its /UF or /F, else its name-tree key), in name-tree key order.
    virtual const std::vector<std::string> &names() const = 0;

    // The /Desc of file `index`'s entry; nullopt without one (or an empty one).
    virtual std::optional<std::string> description(std::size_t index) const = 0;
    // The MIME type the embedded stream names in its /Subtype ("text/csv"); nullopt without.
    virtual std::optional<std::string> mimeType(std::size_t index) const = 0;

    // The first thing qpdf found broken while opening the file and reading its list of
    // embedded files, "message (at byte N)"; nullopt for a sound file. A damaged file is
    // repaired as far as qpdf can: what it holds then may be incomplete.
    virtual const std::optional<std::string> &damage() const = 0;

    // The decoded content of file `index`; nullopt when it embeds no stream, its stream
    // cannot be decoded, or it decodes to more than `limit` bytes (decoding stops there).
    // Never throws.
    virtual std::optional<std::string> decode(std::size_t index, std::size_t limit) const = 0;

protected:
    EmbeddedFiles() = default;
};

// `pdf` with an incremental update appended that restates its catalog without the
// /OutputIntents entry (the colour profile a PDF/A names for its output). A text extractor
// that meets an output intent builds a colour transform from its ICC profile for every page,
// which costs far more than reading the text and changes none of it. nullopt when there is
// nothing to leave out, or when the file is not one to append to safely: encrypted, damaged
// (qpdf had to repair it), or without a cross-reference position at its end; and when the
// PDF module cannot be loaded. Never throws.
std::optional<std::string> withoutOutputIntents(std::string_view pdf);

// The two above as the PDF module implements them with libqpdf (qpdffiles.cpp, which only
// the module is built from).
std::unique_ptr<EmbeddedFiles> openWithQpdf(std::string_view pdf);
std::optional<std::string> withoutOutputIntentsByQpdf(std::string_view pdf);

} // namespace vellora::parser::pdf::detail
