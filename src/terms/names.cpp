// SPDX-License-Identifier: MIT
#include "names.h"

#include "embeddednames.h"

#include <string>
#include <unordered_map>

namespace vellora::terms {

namespace {

struct Names
{
    std::string_view english, german;
};

// The table read once: ID → names, views into the embedded text.
const std::unordered_map<std::string_view, Names> &table()
{
    // Built on the first call, which C++ makes thread-safe, and kept for the program's life. The
    // keys and names are views into the embedded text, not copies.
    static const std::unordered_map<std::string_view, Names> names = [] {
        std::unordered_map<std::string_view, Names> out;
        const std::string_view text = detail::embeddedNames("names");
        // Each line after the header holds an ID, a tab, the English name, a tab and the German
        // name. Text without any line break leaves the table empty.
        std::size_t at = text.find('\n'); // the header line
        // The check on at + 1 stops at a final line break instead of reading an empty last line.
        while (at != std::string_view::npos && at + 1 < text.size()) {
            const std::size_t start = at + 1;
            at = text.find('\n', start);
            const std::string_view line =
                text.substr(start, at == std::string_view::npos ? text.size() - start : at - start);
            const std::size_t tab1 = line.find('\t');
            const std::size_t tab2 =
                tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
            // A line with fewer than two tabs, such as a blank one, is skipped.
            if (tab2 == std::string_view::npos) {
                continue;
            }
            // emplace keeps the first entry of a repeated ID. The German name is everything after
            // the second tab.
            out.emplace(line.substr(0, tab1),
                        Names{line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
        }
        return out;
    }();
    return names;
}

} // namespace

std::optional<std::string_view> termName(std::string_view id, NameLanguage language)
{
    const auto found = table().find(id);
    if (found == table().end()) {
        return std::nullopt;
    }
    return language == NameLanguage::german ? found->second.german : found->second.english;
}

} // namespace vellora::terms
