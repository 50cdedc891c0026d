// SPDX-License-Identifier: MIT
// The tokens of XPath text (internal to the rule engine's parser).
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::rules {

struct Token
{
    enum class Type
    {
        end,
        name, // a QName, "prefix:*" or "*"
        number,
        string,
        variable, // "$name"
        symbol,   // ( ) [ ] , / // @ . .. :: = != < <= > >= + - | * ...
    };
    Type type = Type::end;
    // The token's text in the expression's text (a string's value without its quotes; one
    // with doubled quotes in it is kept by the Tokenizer); a variable's name without "$".
    std::string_view text;
    std::size_t start = 0; // where the token begins in the text
    std::size_t end = 0;   // one past where it ends
    // The type and a text of up to seven bytes in one number, which the parser compares
    // with the words and symbols it looks for; 0 for a longer text.
    std::uint64_t tag = 0;

    static constexpr std::uint64_t tagOf(Type type, std::string_view text)
    {
        if (text.size() > 7) {
            return 0;
        }
        std::uint64_t tag = (std::uint64_t{static_cast<std::uint8_t>(type)} << 60) |
                            (std::uint64_t{text.size()} << 56);
        for (std::size_t i = 0; i < text.size(); ++i) {
            tag |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
        }
        return tag;
    }
};

// Cuts XPath text into tokens, which refer to the text and to the Tokenizer. Throws a
// std::string with the reason for text it cannot read.
class Tokenizer
{
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}
    Tokenizer(const Tokenizer &) = delete;
    Tokenizer &operator=(const Tokenizer &) = delete;

    // Every token of the text, the last of type end, in `tokens` (emptied first: a parser
    // reuses its buffer).
    void all(std::vector<Token> &tokens);

private:
    Token next();
    std::string_view readName();
    // One past the name characters from `from` on.
    std::size_t skipName(std::size_t from) const;

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_tokenStart = 0;
    std::forward_list<std::string> m_unquoted; // strings whose doubled quotes were made single
};

} // namespace vellora::rules
