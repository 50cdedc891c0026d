// SPDX-License-Identifier: MIT
// The functions the engine knows (internal to the rule engine's parser).
#pragma once

#include "expr.h"

#include <optional>
#include <string_view>

namespace vellora::rules {

// A function the engine knows: its name, what it calls, and its numbers of arguments.
struct FunctionSignature
{
    std::string_view name;
    Function function;
    int minArguments;
    int maxArguments;
};

// The function `name` ("concat", "xs:decimal"; without "fn:") calls; nullopt for one the
// engine does not know.
std::optional<FunctionSignature> functionSignature(std::string_view name);

} // namespace vellora::rules
