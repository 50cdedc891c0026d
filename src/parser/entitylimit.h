// SPDX-License-Identifier: MIT
// The guard against documents whose entity references stand for far more text than the
// file holds.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <optional>
#include <string>

namespace vellora::parser::detail {

// The most text the entity references of one document may stand for, all counted. The
// parse keeps references as nodes and reading a value expands them, so without a limit a
// small file whose entities refer to each other (the quadratic blow-up, a hundred thousand
// references to a hundred-thousand-character entity) would ask for gigabytes.
constexpr std::size_t maxEntityExpansion = std::size_t{16} << 20;

// When the entity references of `document` stand for more than maxEntityExpansion
// characters, removes every one of them, so that no value expands them, and says why;
// nullopt, and nothing changed, otherwise.
std::optional<std::string> limitEntityExpansion(xmlDoc *document);

} // namespace vellora::parser::detail
