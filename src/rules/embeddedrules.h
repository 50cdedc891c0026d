// SPDX-License-Identifier: MIT
// The files of data/rules, compiled in.
#pragma once

#include <string_view>

namespace vellora::rules::detail {

// The text of the embedded file `name` ("ubl" or "cii" for the Schematron rules,
// "messages" for messages.tsv); empty for another name.
std::string_view embeddedRules(std::string_view name);

} // namespace vellora::rules::detail
