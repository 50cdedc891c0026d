// SPDX-License-Identifier: MIT
// Cuts XPath text into tokens: names, numbers, string literals, variables and symbols.
#include "xpathlexer.h"

#include "model/ascii.h"

#include <array>
#include <cstdint>

namespace vellora::rules {

namespace {

using model::ascii::isDigit;

// What each byte may be in a name: 1 its first character, 2 a later one. A byte of a
// multi-byte UTF-8 character counts as a letter.
constexpr std::array<std::uint8_t, 256> nameBytes = [] {
    // The table is built at compile time, so each name check is a single load and mask instead of
    // a chain of character tests.
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // The helpers see the same byte that isNameStart and isNameChar later use as an index
        // through unsigned char.
        const char ch = static_cast<char>(c);
        const bool start = model::ascii::isLetter(ch) || ch == '_' || c >= 0x80;
        // Because '-' and '.' continue a name, "a-b" and "a.b" are each one name token, and a
        // subtraction between names needs a blank or another break before the '-'.
        const bool later = start || isDigit(ch) || ch == '-' || ch == '.';
        table[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((start ? 1 : 0) | (later ? 2 : 0));
    }
    return table;
}();

bool isNameStart(char c)
{
    // The cast to unsigned char sends bytes above 0x7F to entries 128 to 255 instead of a negative
    // index.
    return (nameBytes[static_cast<unsigned char>(c)] & 1) != 0;
}

bool isNameChar(char c)
{
    return (nameBytes[static_cast<unsigned char>(c)] & 2) != 0;
}

bool isBlank(char c)
{
    // Only these four bytes separate tokens; any other control byte reaches the symbol switch and
    // is rejected there.
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

} // namespace

// The span and tag are set here rather than in next(), because next() records the start after
// skipping blanks and leaves m_at one past the token. The end token is pushed too, so a parser
// always has a last token to peek at.
void Tokenizer::all(std::vector<Token> &tokens)
{
    tokens.clear();
    for (;;) {
        Token token = next();
        // For the end token both start and end equal the text's size, since next() has skipped
        // every trailing blank.
        token.start = m_tokenStart;
        token.end = m_at;
        // The tag packs the type and up to seven bytes into one number, so the parser's tests are
        // single integer compares.
        token.tag = Token::tagOf(token.type, token.text);
        const bool end = token.type == Token::Type::end;
        tokens.push_back(token);
        if (end) {
            return;
        }
    }
}

Token Tokenizer::next()
{
    const char *const text = m_text.data();
    const std::size_t size = m_text.size();
    // An empty or all-blank text falls straight through to the end token.
    while (m_at < size && isBlank(text[m_at])) {
        ++m_at;
    }
    m_tokenStart = m_at;
    if (m_at >= size) {
        return Token{};
    }
    const char c = m_text[m_at];
    if (c == '\'' || c == '"') {
        // start is the first byte after the opening quote; only the same kind of quote ends the
        // literal, so "it's" needs no doubling.
        const std::size_t start = ++m_at;
        bool doubled = false;
        for (;;) {
            const std::size_t quote = m_text.find(c, m_at);
            if (quote == std::string_view::npos) {
                throw std::string("unterminated string");
            }
            // A quote followed by another of its kind stays inside the literal: in 'it''s' the
            // scan jumps over the pair and stops at the final quote.
            if (quote + 1 < m_text.size() && m_text[quote + 1] == c) {
                doubled = true;
                m_at = quote + 2;
                continue;
            }
            m_at = quote + 1;
            break;
        }
        // The view leaves out both enclosing quotes; for 'it''s' it still reads it''s until the
        // loop below undoes the doubling.
        std::string_view value = m_text.substr(start, m_at - 1 - start);
        if (doubled) {
            // A forward_list never moves its nodes, so the std::string and its buffer stay where
            // the returned view points for as long as the Tokenizer lives.
            std::string &unquoted = m_unquoted.emplace_front();
            for (std::size_t i = 0; i < value.size(); ++i) {
                unquoted += value[i];
                i += value[i] == c ? 1 : 0; // the second of a doubled quote
            }
            value = unquoted;
        }
        return Token{Token::Type::string, value};
    }
    // ".5" begins a number, while "." or ".." alone falls through to the symbols.
    if (isDigit(c) || (c == '.' && m_at + 1 < m_text.size() && isDigit(m_text[m_at + 1]))) {
        const std::size_t start = m_at;
        // Digits and dots run together as one token; the parser then tells integer, decimal and
        // double apart by the text.
        while (m_at < m_text.size() && (isDigit(m_text[m_at]) || m_text[m_at] == '.')) {
            ++m_at;
        }
        // An exponent with an optional sign makes "1.5e-3" one token; "1e" with no digits after it
        // also ends here and is rejected when the parser converts it.
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) {
                ++m_at;
            }
            while (m_at < m_text.size() && isDigit(m_text[m_at])) {
                ++m_at;
            }
        }
        return Token{Token::Type::number, m_text.substr(start, m_at - start)};
    }
    if (c == '$') {
        ++m_at;
        // The name must follow the '$' at once, so "$ x" throws.
        return Token{Token::Type::variable, readName()};
    }
    if (isNameStart(c)) {
        const std::size_t start = m_at;
        // The first byte is already known to start a name, so skipping resumes at the byte after
        // it.
        m_at = skipName(m_at + 1);
        // prefix:local or prefix:*, but not the axis separator "::"
        if (m_at + 1 < m_text.size() && m_text[m_at] == ':' && m_text[m_at + 1] != ':') {
            // For example, "cbc:ID" and "xs:*" are one token each, while "child::x" stops at
            // "child" and leaves "::" to the pair symbols.
            if (m_text[m_at + 1] == '*') {
                m_at += 2;
            } else if (isNameStart(m_text[m_at + 1])) {
                m_at = skipName(m_at + 2);
            }
        }
        return Token{Token::Type::name, m_text.substr(start, m_at - start)};
    }
    // Two-byte symbols are tried before single ones, so "<=" is not read as "<" followed by "=".
    if (m_at + 1 < m_text.size()) {
        const char second = m_text[m_at + 1];
        const bool pair = (c == '/' && second == '/') || (c == ':' && second == ':') ||
                          (c == '.' && second == '.') ||
                          ((c == '!' || c == '<' || c == '>') && second == '=') ||
                          (c == '<' && second == '<') || (c == '>' && second == '>');
        if (pair) {
            m_at += 2;
            return Token{Token::Type::symbol, m_text.substr(m_at - 2, 2)};
        }
    }
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case ',':
    case '/':
    case '@':
    case '.':
    case '=':
    case '<':
    case '>':
    case '+':
    case '-':
    case '|':
    case '*':
        ++m_at;
        return Token{Token::Type::symbol, m_text.substr(m_at - 1, 1)};
    default:
        // Any other byte ends the reading, including a '!' that has no '=' after it and a ':' that
        // belongs to no name or "::".
        throw std::string("unexpected character '") + c + "'";
    }
}

std::size_t Tokenizer::skipName(std::size_t from) const
{
    const char *at = m_text.data() + from;
    const char *const end = m_text.data() + m_text.size();
    // When from is already at the end of the text, the loop does not run and from comes back
    // unchanged.
    while (at < end && isNameChar(*at)) {
        ++at;
    }
    return static_cast<std::size_t>(at - m_text.data());
}

std::string_view Tokenizer::readName()
{
    const std::size_t start = m_at;
    // A variable's name takes no prefix here: in "$p:x" only "p" is read, and the following ':'
    // then fails as a lone character.
    if (m_at < m_text.size() && isNameStart(m_text[m_at])) {
        ++m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at])) {
            ++m_at;
        }
    }
    if (start == m_at) {
        throw std::string("a name was expected");
    }
    return m_text.substr(start, m_at - start);
}

} // namespace vellora::rules
