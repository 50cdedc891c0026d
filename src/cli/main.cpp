// SPDX-License-Identifier: MIT
// vellora-dump FILE...: reads each file exactly as the viewer opens a document and prints
// what it holds as JSON.
#include "batch.h"
#include "dumpjson.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using vellora::cli::exitUnreadable;
using vellora::cli::exitValid;
constexpr int exitUsage = 64;

constexpr std::string_view usage =
    "usage: vellora-dump [--help] [--version] [--terms] [--findings] FILE...";

using vellora::parser::DocumentReadError;
using vellora::parser::VelloraDocument;

// Writes the final line break; a failed write (a full disk, a closed pipe) now or before
// fails the run rather than passing for a complete dump.
int finish(bool written, int status)
{
    if (!written || std::fputs("\n", stdout) < 0 || std::fflush(stdout) != 0) {
        std::cerr << "vellora-dump: cannot write the output\n";
        return exitUnreadable;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> files;
    vellora::parser::ReadOptions options;
    bool optionsEnded = false;
    bool withTerms = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            std::cout << usage << "\n"
                      << "Reads each invoice or credit note FILE (UBL or CII XML, or a Factur-X /\n"
                      << "ZUGFeRD PDF with its XML embedded) as the viewer opens it and\n"
                      << "prints its outcome, model and SEPA payment data as JSON.\n"
                      << "--terms adds \"terms\": every EN 16931 business term the file fills.\n"
                      << "--findings adds every EN 16931 rule the invoice breaks.\n"
                      << "Exit status: 0 valid, 1 invalid, 2 unreadable, 3 (with --findings)\n"
                      << "an invoice that breaks a rule of severity error, 64 wrong usage.\n";
            return exitValid;
        } else if (!optionsEnded && (argument == "--version" || argument == "-v")) {
            std::cout << "vellora-dump " VELLORA_VERSION "\n";
            return exitValid;
        } else if (!optionsEnded && argument == "--terms") {
            withTerms = true;
        } else if (!optionsEnded && argument == "--findings") {
            options.checkRules = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            std::cerr << "vellora-dump: unknown option " << argument << "\n" << usage << "\n";
            return exitUsage;
        } else {
            files.emplace_back(argument);
        }
    }
    if (files.empty()) {
        std::cerr << usage << "\n";
        return exitUsage;
    }

    // The JSON goes out in chunks as it is written, never as one text of the whole dump.
    // The writer is made before anything is read, so that its buffer is in place before the
    // document's many small pieces are; it hands standard output whole chunks, which need
    // no second buffer (one taken after the read would have the heap tidied first).
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The terms are read only when they are printed.
    options.readTerms = withTerms;
    options.comparePdfFaces = options.checkRules;
    const vellora::cli::DumpRequest request{options, withTerms};
    if (files.size() == 1) {
        vellora::cli::JsonWriter out(stdout);
        const VelloraDocument::ReadResult read = VelloraDocument::fromFile(files.front(), options);
        if (const auto *error = std::get_if<DocumentReadError>(&read)) {
            std::cerr << "vellora-dump: " << files.front() << ": " << error->reason << "\n";
            return exitUnreadable;
        }
        out.beginObject();
        vellora::cli::writeRequestedFields(out, std::get<VelloraDocument>(read), request);
        out.endObject();
        // The document is not taken apart record by record (a large invoice's terms and
        // lines are hundreds of thousands of them, a fortieth of the run): the process ends
        // here, its memory going back whole. Everything is written out by finish(). Under
        // AddressSanitizer it is taken apart as usual, for the leak check at exit to see.
#if defined(__SANITIZE_ADDRESS__)
        return finish(out.flush(), vellora::cli::exitStatus(read));
#else
        std::_Exit(finish(out.flush(), vellora::cli::exitStatus(read)));
#endif
    }

    // Several files are read on as many threads as there are cores (not more than files),
    // each file's object written out in order as soon as it and those before it are done.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const vellora::cli::BatchOutcome outcome =
        vellora::cli::dumpFiles(files, request, threads, [](std::string_view text) {
            return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        });
    return finish(outcome.written, outcome.status);
}
