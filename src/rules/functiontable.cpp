// SPDX-License-Identifier: MIT
// The functions the engine knows: their numbers of arguments, and the Function each name calls.
#include "functiontable.h"
#include "expr.h"

#include <map>

namespace vellora::rules {

const std::array<FunctionSignature, 41> functionSignatures = {{
    {"true", 0, 0},
    {"false", 0, 0},
    {"not", 1, 1},
    {"exists", 1, 1},
    {"empty", 1, 1},
    {"count", 1, 1},
    {"sum", 1, 2},
    {"boolean", 1, 1},
    {"string", 0, 1},
    {"number", 0, 1},
    {"normalize-space", 0, 1},
    {"upper-case", 1, 1},
    {"lower-case", 1, 1},
    {"contains", 2, 2},
    {"starts-with", 2, 2},
    {"ends-with", 2, 2},
    {"string-length", 0, 1},
    {"concat", 2, 64},
    {"substring", 2, 3},
    {"substring-after", 2, 2},
    {"substring-before", 2, 2},
    {"matches", 2, 3},
    {"abs", 1, 1},
    {"round", 1, 1},
    {"floor", 1, 1},
    {"ceiling", 1, 1},
    {"name", 0, 1},
    {"local-name", 0, 1},
    {"distinct-values", 1, 1},
    {"position", 0, 0},
    {"last", 0, 0},
    {"string-join", 2, 2},
    {"translate", 3, 3},
    {"xs:decimal", 1, 1},
    {"xs:date", 1, 1},
    {"xs:boolean", 1, 1},
    {"xs:string", 1, 1},
    {"xs:integer", 1, 1},
    {"xs:double", 1, 1},
    {"avg", 1, 1},
    {"namespace-uri", 0, 1},
}};

std::optional<Function> functionNamed(std::string_view name)
{
    static const std::map<std::string, Function, std::less<>> byName = {
        {"true", Function::trueFunction},
        {"false", Function::falseFunction},
        {"not", Function::notFunction},
        {"exists", Function::exists},
        {"empty", Function::empty},
        {"count", Function::count},
        {"sum", Function::sum},
        {"boolean", Function::booleanFunction},
        {"string", Function::stringFunction},
        {"number", Function::number},
        {"normalize-space", Function::normalizeSpace},
        {"upper-case", Function::upperCase},
        {"lower-case", Function::lowerCase},
        {"contains", Function::contains},
        {"starts-with", Function::startsWith},
        {"ends-with", Function::endsWith},
        {"string-length", Function::stringLength},
        {"concat", Function::concat},
        {"substring", Function::substring},
        {"substring-after", Function::substringAfter},
        {"substring-before", Function::substringBefore},
        {"matches", Function::matches},
        {"abs", Function::abs},
        {"round", Function::round},
        {"floor", Function::floor},
        {"ceiling", Function::ceiling},
        {"name", Function::name},
        {"local-name", Function::localName},
        {"distinct-values", Function::distinctValues},
        {"position", Function::position},
        {"last", Function::last},
        {"string-join", Function::stringJoin},
        {"translate", Function::translate},
        {"xs:decimal", Function::xsDecimal},
        {"xs:date", Function::xsDate},
        {"xs:boolean", Function::xsBoolean},
        {"xs:string", Function::xsString},
        {"xs:integer", Function::xsInteger},
        {"xs:double", Function::xsDouble},
        {"avg", Function::avg},
        {"namespace-uri", Function::namespaceUri},
    };
    const auto found = byName.find(name);
    return found != byName.end() ? std::optional<Function>(found->second) : std::nullopt;
}

} // namespace vellora::rules
