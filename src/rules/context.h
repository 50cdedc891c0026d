// SPDX-License-Identifier: MIT
// What an expression is evaluated against (internal to the rule engine's evaluator).
#pragma once

#include "xpath.h"

namespace vellora::rules {

struct Evaluator::Context
{
    const Item *item = nullptr; // nullptr: no context item
    std::size_t position = 1;
    std::size_t size = 1;
    // In-scope variables, innermost last.
    std::vector<std::pair<const std::string *, const Sequence *>> *variables = nullptr;
};

} // namespace vellora::rules
