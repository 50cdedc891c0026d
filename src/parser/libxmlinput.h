// SPDX-License-Identifier: MIT
// How a text reaches libxml2's parser: where it stands, or in pieces.
#pragma once

#include <libxml/parser.h>

#include <optional>
#include <string_view>

namespace vellora::parser::detail {

// The two roads of a text into libxml2; both give the same tree and the same errors.
enum class TextRoad
{
    // libxml2 reads the text where it stands, without a copy of its own. The byte after the
    // text must be readable and NUL, as libxml2 needs of a buffer it does not own, and the
    // text must hold no NUL byte of its own.
    inPlace,
    // Handed over in pieces of at most 64 KiB, as a file would be; any text.
    inPieces,
};

// Runs the parse of `context` over `text` with libxml2's `options`, the text read as UTF-8
// whatever its declaration names (with XML_PARSE_IGNORE_ENC among the options). Returns the
// document libxml2 built, now the caller's, or null; nullopt when the parse could not start
// for want of memory.
std::optional<xmlDoc *> parseText(xmlParserCtxt *context, std::string_view text, TextRoad road,
                                  int options);

} // namespace vellora::parser::detail
