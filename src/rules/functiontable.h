// SPDX-License-Identifier: MIT
// The functions the engine knows (internal to the rule engine's parser).
#pragma once

#include <array>
#include <string_view>

namespace vellora::rules {

// The functions the engine knows, with their numbers of arguments.
struct FunctionSignature
{
    std::string_view name;
    int minArguments;
    int maxArguments;
};

extern const std::array<FunctionSignature, 41> functionSignatures;

} // namespace vellora::rules
