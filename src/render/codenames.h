// SPDX-License-Identifier: MIT
// The code names the rendering shows in German: the names of the codes real invoices use
// (units, document types, payment means, VAT categories, note subjects, reasons, the schemes
// of electronic addresses and identifiers), translated in the text table under the context
// "Codes" with the official English name as the key.
#pragma once

#include <span>

namespace vellora::render {

// The official English names that have a German name in the text table.
std::span<const char *const> translatedCodeNames();

} // namespace vellora::render
