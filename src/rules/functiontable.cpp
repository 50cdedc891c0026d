// SPDX-License-Identifier: MIT
// The functions the engine knows: their numbers of arguments, and the Function each name calls.
#include "functiontable.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vellora::rules {

namespace {

// In the order of their names.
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
// Where a name is looked for first in the table below: the rules' parsing asks for a
// function about a thousand times, and a binary search of the names by their text cost
// some 600 instructions a time.
constexpr std::size_t slotOf(std::string_view name)
{
    return (name.size() * 7 + static_cast<unsigned char>(name.front()) * 3 +
            static_cast<unsigned char>(name.back())) %
           128;
}

// Per slot, 1 + the index of the signature there (open addressing), 0 for none.
constexpr std::array<std::uint8_t, 128> bySlot = [] {
    std::array<std::uint8_t, 128> table{};
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        std::size_t slot = slotOf(signatures[i].name);
        while (table[slot] != 0) {
            slot = (slot + 1) % table.size();
        }
        table[slot] = static_cast<std::uint8_t>(i + 1);
    }
    return table;
}();

} // namespace

std::optional<FunctionSignature> functionSignature(std::string_view name)
{
    if (name.empty()) {
        return std::nullopt;
    }
    for (std::size_t slot = slotOf(name);; slot = (slot + 1) % bySlot.size()) {
        const std::uint8_t entry = bySlot[slot];
        if (entry == 0) {
            return std::nullopt;
        }
        if (signatures[entry - 1].name == name) {
            return signatures[entry - 1];
        }
    }
}

std::optional<Function> functionNamed(std::string_view name)
{
    const std::optional<FunctionSignature> signature = functionSignature(name);
    return signature ? std::optional(signature->function) : std::nullopt;
}

} // namespace vellora::rules
