// SPDX-License-Identifier: MIT
// The names of the business groups and terms in the languages the viewer speaks, from
// data/terms/names.tsv (compiled into the program).
#pragma once

#include <optional>
#include <string_view>

namespace vellora::terms {

enum class NameLanguage
{
    english,
    german,
};

// The name of the group or term `id` ("BT-9", "BG-DEX-01", "BT-29-1") in `language`: "Payment
// due date", "Fälligkeitsdatum der Zahlung"; nullopt for an ID the table does not name.
std::optional<std::string_view> termName(std::string_view id, NameLanguage language);

} // namespace vellora::terms
