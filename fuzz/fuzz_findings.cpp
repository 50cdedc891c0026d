// SPDX-License-Identifier: MIT
// Fuzzes the road of `vellora-dump --findings`: a file read with the EN 16931 rule check,
// and its JSON. Every finding names a rule and, when it has one, a line of the text.
#include "cli/dumpjson.h"
#include "parser/velloradocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using vellora::parser::VelloraDocument;
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    vellora::parser::ReadOptions options;
    options.checkRules = true;
    VelloraDocument::ReadResult read = VelloraDocument::fromBytes(bytes, options);
    const auto *document = std::get_if<VelloraDocument>(&read);
    if (!document) {
        return 0;
    }
    if (const auto &findings = document->findings()) {
        const long lines = 1 + std::count(document->text().begin(), document->text().end(), '\n');
        for (const vellora::rules::Finding &finding : *findings) {
            if (finding.rule.empty() ||
                (finding.line && (*finding.line < 1 || *finding.line > lines))) {
                __builtin_trap();
            }
        }
    }
    vellora::cli::JsonWriter out;
    out.beginObject();
    vellora::cli::writeDocumentFields(out, *document);
    vellora::cli::writeFindings(out, *document);
    out.endObject();
    return 0;
}
