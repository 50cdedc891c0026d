// SPDX-License-Identifier: MIT
// XPath's regular expressions (internal to the rule engine): a pattern in XPath's syntax,
// matched against a text as matches() does (without flags), with XPath's meaning of the
// escapes: \d any decimal digit of Unicode (Nd), \s the four XML blanks, \w any character
// but punctuation, separators and others, \i and \c XML's name characters, \p{..} and
// \P{..} Unicode's general categories, "." any character but a line feed or a carriage
// return, and ^ and $ the ends of the whole text.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace vellora::rules {

class XPathRegex
{
public:
    // The pattern compiled, or nullopt when it is not one this engine reads (outside XPath's
    // syntax, or a character class subtraction or a block name, which no rule uses).
    static std::optional<XPathRegex> compile(std::string_view pattern);

    XPathRegex(XPathRegex &&) noexcept;
    XPathRegex &operator=(XPathRegex &&) noexcept;
    ~XPathRegex();

    // Whether some part of the UTF-8 `text` matches. Safe on several threads at once.
    bool search(std::string_view text) const;

private:
    struct Compiled;
    explicit XPathRegex(std::unique_ptr<Compiled> compiled);
    std::unique_ptr<Compiled> m_compiled;
};

} // namespace vellora::rules
