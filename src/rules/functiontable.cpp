// SPDX-License-Identifier: MIT
// The functions the engine knows: their numbers of arguments, and the Function each name calls.
#include "functiontable.h"

#include <algorithm>
#include <array>

namespace vellora::rules {

namespace {

// In the order of their names, for a binary search.
constexpr std::array<FunctionSignature, 41> signatures = {{
    {"abs", Function::abs, 1, 1},
    {"avg", Function::avg, 1, 1},
    {"boolean", Function::booleanFunction, 1, 1},
    {"ceiling", Function::ceiling, 1, 1},
    {"concat", Function::concat, 2, 64},
    {"contains", Function::contains, 2, 2},
    {"count", Function::count, 1, 1},
    {"distinct-values", Function::distinctValues, 1, 1},
    {"empty", Function::empty, 1, 1},
    {"ends-with", Function::endsWith, 2, 2},
    {"exists", Function::exists, 1, 1},
    {"false", Function::falseFunction, 0, 0},
    {"floor", Function::floor, 1, 1},
    {"last", Function::last, 0, 0},
    {"local-name", Function::localName, 0, 1},
    {"lower-case", Function::lowerCase, 1, 1},
    {"matches", Function::matches, 2, 3},
    {"name", Function::name, 0, 1},
    {"namespace-uri", Function::namespaceUri, 0, 1},
    {"normalize-space", Function::normalizeSpace, 0, 1},
    {"not", Function::notFunction, 1, 1},
    {"number", Function::number, 0, 1},
    {"position", Function::position, 0, 0},
    {"round", Function::round, 1, 1},
    {"starts-with", Function::startsWith, 2, 2},
    {"string", Function::stringFunction, 0, 1},
    {"string-join", Function::stringJoin, 2, 2},
    {"string-length", Function::stringLength, 0, 1},
    {"substring", Function::substring, 2, 3},
    {"substring-after", Function::substringAfter, 2, 2},
    {"substring-before", Function::substringBefore, 2, 2},
    {"sum", Function::sum, 1, 2},
    {"translate", Function::translate, 3, 3},
    {"true", Function::trueFunction, 0, 0},
    {"upper-case", Function::upperCase, 1, 1},
    {"xs:boolean", Function::xsBoolean, 1, 1},
    {"xs:date", Function::xsDate, 1, 1},
    {"xs:decimal", Function::xsDecimal, 1, 1},
    {"xs:double", Function::xsDouble, 1, 1},
    {"xs:integer", Function::xsInteger, 1, 1},
    {"xs:string", Function::xsString, 1, 1},
}};
static_assert(std::is_sorted(signatures.begin(), signatures.end(),
                             [](const FunctionSignature &a, const FunctionSignature &b) {
                                 return a.name < b.name;
                             }));

} // namespace

std::optional<FunctionSignature> functionSignature(std::string_view name)
{
    const auto found =
        std::lower_bound(signatures.begin(), signatures.end(), name,
                         [](const FunctionSignature &f, std::string_view n) { return f.name < n; });
    return found != signatures.end() && found->name == name ? std::optional(*found) : std::nullopt;
}

std::optional<Function> functionNamed(std::string_view name)
{
    const std::optional<FunctionSignature> signature = functionSignature(name);
    return signature ? std::optional(signature->function) : std::nullopt;
}

} // namespace vellora::rules
