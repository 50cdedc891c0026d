// SPDX-License-Identifier: MIT
// What the reader must know of a text before it parses it, gathered as the text arrives.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vellora::parser {

// Whether a text is UTF-8, whether it holds a NUL byte and whether it declares entities. A
// file is looked at a piece at a time as it is read, while each piece is at hand, instead of
// in passes over tens of megabytes afterwards.
class TextCheck
{
public:
    // Looks at what `text` holds beyond what was seen before: the text grows between calls,
    // its start unchanged. `complete`: nothing more comes.
    void advance(std::string_view text, bool complete);

    // All of `text` at once.
    static TextCheck of(std::string_view text)
    {
        TextCheck check;
        check.advance(text, true);
        return check;
    }
    // Only the markup questions, for a text known to be UTF-8 already.
    static TextCheck markupOf(std::string_view text)
    {
        TextCheck check;
        check.m_checkUtf8 = false;
        check.advance(text, true);
        return check;
    }

    bool complete() const { return m_complete; }
    // The offset of the first invalid UTF-8 sequence (see model::firstInvalidUtf8Offset).
    std::optional<std::size_t> invalidUtf8At() const { return m_invalidAt; }
    bool holdsNul() const { return m_holdsNul; }
    // "<!ENTITY" stands somewhere in the text.
    bool declaresEntities() const { return m_declaresEntities; }

private:
    void scanMarkup(std::string_view text, std::size_t end);

    bool m_checkUtf8 = true;
    std::size_t m_utf8Next = 0;
    std::optional<std::size_t> m_invalidAt;
    std::size_t m_markupNext = 0;
    bool m_holdsNul = false;
    bool m_declaresEntities = false;
    bool m_complete = false;
};

} // namespace vellora::parser
