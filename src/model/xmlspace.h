// SPDX-License-Identifier: MIT
// White space as XML and XPath count it: blank, tab, line feed and carriage return.
#pragma once

#include <string>
#include <string_view>

namespace vellora::model {

inline bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// `text` without white space at either end.
inline std::string_view trimXmlSpace(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// XPath's normalize-space: trimmed, every inner run of white space one blank.
inline std::string normalizeSpace(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (const char c : text) {
        if (isXmlSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += c;
    }
    return out;
}

} // namespace vellora::model
