// SPDX-License-Identifier: MIT
#include "textcheck.h"

#include "model/bytescan.h"
#include "model/text.h"

#include <algorithm>

namespace vellora::parser {

namespace {

constexpr std::string_view entityDeclaration = "<!ENTITY";

} // namespace

void TextCheck::advance(std::string_view text, bool complete)
{
    if (m_checkUtf8 && !m_invalidAt) {
        const model::Utf8Check utf8 = model::checkUtf8(text, m_utf8Next, complete);
        m_invalidAt = utf8.invalidAt;
        m_utf8Next = utf8.next;
    }
    // Text that is not UTF-8 is not parsed: the markup questions do not arise.
    m_complete = complete;
    if (m_invalidAt) {
        return;
    }
    // A '<' near the end may begin a declaration that the next piece finishes.
    const std::size_t end = complete ? text.size()
                                     : (text.size() >= entityDeclaration.size()
                                            ? text.size() - entityDeclaration.size() + 1
                                            : 0);
    if (end > m_markupNext) {
        scanMarkup(text, end);
        m_markupNext = end;
    }
}

// Looks at the bytes from m_markupNext up to `end` for a NUL, and at each '<' among them for
// "<!ENTITY", which may run past `end` into the rest of `text`. What is looked for is the '!':
// markup has a '<' every few bytes, but a '!' only in declarations, comments and CDATA, so
// nearly every block of sixteen bytes holds none. A '!' at `end` is looked at by the next
// call, whose range begins there; its '<' lies in this one.
void TextCheck::scanMarkup(std::string_view text, std::size_t end)
{
    using model::bytescan::Bytes16;
    if (m_holdsNul && m_declaresEntities) {
        return;
    }
    auto look = [&](std::size_t at) {
        if (text[at] == '\0') {
            m_holdsNul = true;
        } else if (text[at] == '!' && at > 0 &&
                   text.substr(at - 1, entityDeclaration.size()) == entityDeclaration) {
            m_declaresEntities = true;
        }
    };
    std::size_t i = m_markupNext;
    for (; i + 16 <= end; i += 16) {
        const Bytes16 block = model::bytescan::load16(text.data() + i);
        const Bytes16 marks = (block == 0) | (block == '!');
        if (!model::bytescan::anySet(marks)) {
            continue;
        }
        for (std::size_t lane = 0; lane < 16; ++lane) {
            if (marks[lane]) {
                look(i + lane);
            }
        }
        if (m_holdsNul && m_declaresEntities) {
            return;
        }
    }
    for (; i < end; ++i) {
        look(i);
    }
}

} // namespace vellora::parser
