// SPDX-License-Identifier: MIT
// Fuzzes opening a PDF: qpdf's reading of an untrusted file, the walk over its embedded
// files with the decoding limit, and the reading of the XML found there.
#include "parser/pdf/pdfcontainer.h"
#include "parser/velloradocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace vellora::parser;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto found = pdf::findEmbeddedInvoice(bytes);
        found && found->bytes.size() > pdf::maxEmbeddedFileSize) {
        std::abort();
    }
    // Through the document, as a window opens it; the signature is what routes it.
    std::string file = pdf::isPdf(bytes) ? std::string(bytes) : "%PDF-" + std::string(bytes);
    const VelloraDocument::ReadResult read = VelloraDocument::fromBytes(file);
    if (const auto *document = std::get_if<VelloraDocument>(&read)) {
        // Saving must write the PDF as it was read.
        if (document->fileContents() != file || !document->container()) {
            std::abort();
        }
    }
    return 0;
}
