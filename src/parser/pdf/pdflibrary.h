// SPDX-License-Identifier: MIT
// The PDF module: libqpdf and Poppler are used from a shared object of Vellora's own,
// libvellora-pdf.so, loaded the first time a PDF is read. A process that reads XML only
// never loads them nor the thirty-odd libraries they bring (nss, gnutls, freetype, lcms …),
// whose dynamic linking took a third of a short run's instructions.
#pragma once

#include "qpdffiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellora::parser::pdf::detail {

// What the module provides. Its one exported function, pdfLibraryEntry, returns it.
struct PdfLibrary
{
    // pdfLibraryInterface of the module's build: a module of another shape is refused.
    std::uint32_t interface;
    std::unique_ptr<EmbeddedFiles> (*openEmbeddedFiles)(std::string_view pdf);
    std::optional<std::string> (*withoutOutputIntents)(std::string_view pdf);
    // As pageTexts (pagetext.h) says.
    std::optional<std::vector<std::string>> (*pageTexts)(std::string_view pdf);
};

// Changes whenever PdfLibrary or EmbeddedFiles changes shape.
inline constexpr std::uint32_t pdfLibraryInterface = 1;
// Found through the programs' run path: beside them in the build folder, in the package's
// library folder once installed.
inline constexpr const char *pdfLibraryFile = "libvellora-pdf.so";
inline constexpr const char *pdfLibraryEntry = "vellora_pdf_library";

// A module loaded: the handle, which unloads it when the last copy goes, and its functions.
struct PdfModule
{
    std::shared_ptr<void> handle;
    const PdfLibrary *library;
};

// Loads the module `file` ("libvellora-pdf.so" or a path) and checks its entry and interface.
// The reason it cannot be used, for a person to read, when it cannot: "libvellora-pdf.so
// (Vellora's PDF reader) cannot be loaded: …". Never throws.
std::variant<PdfModule, std::string> loadPdfModule(const char *file);

// This process's module, loaded at the first call (from any thread) and kept until the
// process ends; or why it cannot be used.
const std::variant<PdfModule, std::string> &pdfModule();

// What EmbeddedFiles::open gives when the module cannot be used: no files, and `problem` as
// the damage.
std::unique_ptr<EmbeddedFiles> withoutFiles(std::string problem);

} // namespace vellora::parser::pdf::detail
