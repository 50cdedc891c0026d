// SPDX-License-Identifier: MIT
// The table of term names as compiled into the program (generated from data/terms).
#pragma once

#include <string_view>

namespace vellora::terms::detail {

// The text of data/terms/NAME.tsv, header line included; empty for an unknown name.
std::string_view embeddedNames(std::string_view name);

} // namespace vellora::terms::detail
