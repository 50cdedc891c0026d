// SPDX-License-Identifier: MIT
// PDFs built by the tests themselves: a one-page document with files embedded in its
// EmbeddedFiles name tree, as a Factur-X or XRechnung PDF carries its invoice XML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellora::testsupport {

struct PdfEmbeddedFile
{
    std::string name;             // the file specification's /UF and /F ("" leaves both out)
    std::string bytes;            // the content, stored flate-compressed
    std::string key;              // the name-tree key; the name when empty
    std::string mimeType = {};    // the stream's /Subtype; "" leaves it out
    std::string description = {}; // the /Desc of its entry; "" leaves it out
};

// The bytes of a one-page PDF that shows `pageText` and embeds `files` (the name tree keeps
// its keys sorted, so readers see them in key order). A text of several lines is shown line
// by line in a smaller size; an empty one shows nothing, as a scanned page holds no text.
// Parentheses and backslashes are not escaped.
std::string pdfWithEmbeddedFiles(const std::vector<PdfEmbeddedFile> &files,
                                 std::string_view pageText = "Invoice");

// The bytes of a one-page PDF that shows `pageText` and names a PDF/A output intent (with a
// profile that is none) and a language in its catalog; with `objectStreams` written as PDF
// 1.5 writers do, objects in object streams and the cross-reference in a stream.
std::string pdfWithOutputIntent(std::string_view pageText, bool objectStreams);

} // namespace vellora::testsupport
