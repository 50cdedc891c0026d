// SPDX-License-Identifier: MIT
// vellora-dump over several files: each file read, checked and written out on a small pool
// of threads, the output in the order of the files, exactly as one thread writes it.
#pragma once

#include "jsonwriter.h"

#include "parser/velloradocument.h"

#include <span>
#include <string>

namespace vellora::cli {

inline constexpr int exitValid = 0;
inline constexpr int exitInvalid = 1;
inline constexpr int exitUnreadable = 2;
inline constexpr int exitRuleErrors = 3; // with --findings: a readable invoice breaks a rule

// The exit status of one file read: 2 unreadable, 1 not an invoice, 3 an invoice with a
// finding of severity error, else 0.
int exitStatus(const parser::VelloraDocument::ReadResult &read);

// The exit status of several files: the highest, except that an unreadable file (2) or an
// invalid one (1) outranks rule errors (3), which apply only when no other status does.
int combinedStatus(int a, int b);

// What each file's object holds besides the document's fields.
struct DumpRequest
{
    parser::ReadOptions options;
    bool withTerms = false; // "terms"
    // "findings" go with options.checkRules
};

// The document's fields, and its "terms" and "findings" when `request` asks for them, into
// the object `out` has open: what every file's object holds, one file or many.
void writeRequestedFields(JsonWriter &out, const parser::VelloraDocument &document,
                          const DumpRequest &request);

struct BatchOutcome
{
    int status = exitValid; // combinedStatus of every file
    bool written = true;    // false when the sink refused some of the text
};

// The dump of `files` as one JSON array, laid out as nlohmann's dump(2) lays it out, without
// the final line break: one object per file in the order given, {"file": …, the document's
// fields …} or {"file": …, "error": reason} for a file that cannot be read. The files are
// read on up to `threads` threads (the calling one among them); the text goes to `sink` from
// any of them, one call at a time, in order: a file's object as soon as it and every file
// before it are done, the one written next as it is made. At most a few files ahead of the
// one written next are read, so that a long list never holds many documents at once.
BatchOutcome dumpFiles(std::span<const std::string> files, const DumpRequest &request,
                       unsigned threads, const JsonWriter::Sink &sink);

} // namespace vellora::cli
