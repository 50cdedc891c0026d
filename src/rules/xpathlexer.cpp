// SPDX-License-Identifier: MIT
// Cuts XPath text into tokens: names, numbers, string literals, variables and symbols.
#include "xpathlexer.h"

#include <array>

namespace vellora::rules {

namespace {

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

std::vector<Token> Tokenizer::all()
{
    std::vector<Token> tokens;
    for (;;) {
        Token token = next();
        token.start = m_tokenStart;
        token.end = m_at;
        const bool end = token.type == Token::Type::end;
        tokens.push_back(std::move(token));
        if (end) {
            return tokens;
        }
    }
}

Token Tokenizer::next()
{
    while (m_at < m_text.size() &&
           std::string_view(" \t\r\n").find(m_text[m_at]) != std::string_view::npos) {
        ++m_at;
    }
    m_tokenStart = m_at;
    if (m_at >= m_text.size()) {
        return Token{};
    }
    const char c = m_text[m_at];
    if (c == '\'' || c == '"') {
        std::string value;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size()) {
                throw std::string("unterminated string");
            }
            if (m_text[m_at] == c) {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == c) {
                    value += c;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            value += m_text[m_at++];
        }
        return Token{Token::Type::string, value};
    }
    if ((c >= '0' && c <= '9') || (c == '.' && m_at + 1 < m_text.size() &&
                                   m_text[m_at + 1] >= '0' && m_text[m_at + 1] <= '9')) {
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               ((m_text[m_at] >= '0' && m_text[m_at] <= '9') || m_text[m_at] == '.')) {
            ++m_at;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) {
                ++m_at;
            }
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
                ++m_at;
            }
        }
        return Token{Token::Type::number, std::string(m_text.substr(start, m_at - start))};
    }
    if (c == '$') {
        ++m_at;
        return Token{Token::Type::variable, readName()};
    }
    if (isNameStart(c)) {
        std::string name = readName();
        // prefix:local or prefix:*, but not the axis separator "::"
        if (m_at + 1 < m_text.size() && m_text[m_at] == ':' && m_text[m_at + 1] != ':') {
            if (m_text[m_at + 1] == '*') {
                m_at += 2;
                return Token{Token::Type::name, name + ":*"};
            }
            if (isNameStart(m_text[m_at + 1])) {
                ++m_at;
                name += ':';
                name += readName();
            }
        }
        return Token{Token::Type::name, name};
    }
    static constexpr std::array<std::string_view, 8> pairs = {
        "//", "::", "..", "!=", "<=", ">=", "<<", ">>"};
    for (const std::string_view pair : pairs) {
        if (m_text.substr(m_at, 2) == pair) {
            m_at += 2;
            return Token{Token::Type::symbol, std::string(pair)};
        }
    }
    if (std::string_view("()[],/@.=<>+-|*").find(c) != std::string_view::npos) {
        ++m_at;
        return Token{Token::Type::symbol, std::string(1, c)};
    }
    throw std::string("unexpected character '") + c + "'";
}

std::string Tokenizer::readName()
{
    const std::size_t start = m_at;
    if (m_at < m_text.size() && isNameStart(m_text[m_at])) {
        ++m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at])) {
            ++m_at;
        }
    }
    if (start == m_at) {
        throw std::string("a name was expected");
    }
    return std::string(m_text.substr(start, m_at - start));
}

} // namespace vellora::rules
