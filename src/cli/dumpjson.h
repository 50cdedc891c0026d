// SPDX-License-Identifier: MIT
// The JSON form of a read document, as vellora-dump prints it.
#pragma once

#include "jsonwriter.h"

#include "parser/velloradocument.h"

#include <nlohmann/json.hpp>

namespace vellora::cli {

using Json = nlohmann::ordered_json;

// The fields "validation", "message", "document", "sepa", "damage", "syntax" and
// "container" of a document read from a file, into the object `out` has open. Every record is an
// object of all its fields in declaration order; decimals are exact strings, dates "YYYY-MM-DD",
// absent values null, lists arrays.
void writeDocumentFields(JsonWriter &out, const parser::VelloraDocument &document);

// The field "terms" (vellora-dump --terms): every business term the document fills, as a
// flat list of {"term": path, "value": text, and the attributes it has}; null when no
// document was read.
void writeTermsField(JsonWriter &out, const parser::VelloraDocument &document);

// The field "findings": every EN 16931 rule the document breaks, as document.findings()
// holds them ({"rule", "severity", "message", "businessTerms", "line"} each), or null when
// no document was read.
void writeFindings(JsonWriter &out, const parser::VelloraDocument &document);

// The same as a JSON value: the object holding those seven fields.
Json documentJson(const parser::VelloraDocument &document);

} // namespace vellora::cli
