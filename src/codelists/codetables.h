// SPDX-License-Identifier: MIT
// The code lists' tables as compiled into the program (generated from data/codelists).
#pragma once

#include <string_view>

namespace vellora::codelists::detail {

// The text of data/codelists/NAME.tsv, header line included; empty for an unknown name.
std::string_view embeddedTable(std::string_view name);

} // namespace vellora::codelists::detail
