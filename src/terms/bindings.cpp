// SPDX-License-Identifier: MIT
#include "bindings.h"

#include "binding.h"

namespace vellora::terms {

namespace detail {

// Adds a note's BT-22 term to `group`, preceded by a BT-21 term when the text, after leading
// spaces, tabs and line breaks, starts with "#", three letters A–Z and "#". For example, "
// #ADU#Trainer" gives BT-21 "ADU" and BT-22 "Trainer".
void ublNote(Group &group, const parser::XmlNode &note)
{
    Term term = termOf("BT-22", note, noAttributes);
    const std::string &text = term.value;
    std::size_t begin = 0;
    while (begin < text.size() &&
           (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\n' || text[begin] == '\r')) {
        ++begin;
    }
    const auto isCapital = [&](std::size_t i) { return text[i] >= 'A' && text[i] <= 'Z'; };
    // The size check comes first so that the reads in isCapital and at begin + 4 stay inside the
    // text. A text of only blanks leaves begin equal to its size and fails here.
    if (text.size() >= begin + 5 && text[begin] == '#' && isCapital(begin + 1) &&
        isCapital(begin + 2) && isCapital(begin + 3) && text[begin + 4] == '#') {
        Term code;
        code.id = "BT-21";
        code.value = text.substr(begin + 1, 3);
        code.line = term.line;
        group.terms.push_back(std::move(code));
        // Removes the leading blanks together with the prefix, and keeps the rest untrimmed.
        // `text` aliases term.value, so it is not read after this.
        term.value.erase(0, begin + 5);
    }
    group.terms.push_back(std::move(term));
}

} // namespace detail

// Looks, in turn, for a CrossIndustryInvoice, an Invoice and a CreditNote directly under the
// document node, and reads the first one found. Only when none is there does it search the whole
// document.
std::optional<TermTree> readTerms(const parser::XmlDocument &document)
{
    const parser::XmlNode top = document.node();
    if (!top.children("CrossIndustryInvoice").empty()) {
        return readCii(top.children("CrossIndustryInvoice").front());
    }
    for (const bool creditNote : {false, true}) {
        const std::string_view name = creditNote ? "CreditNote" : "Invoice";
        if (const std::vector<parser::XmlNode> roots = top.children(name); !roots.empty()) {
            return readUbl(roots.front(), creditNote);
        }
    }
    // An envelope: the first Invoice or CreditNote element, whichever comes first.
    std::optional<parser::XmlNode> invoice = top.first("//*[local-name()='Invoice']");
    std::optional<parser::XmlNode> creditNote = top.first("//*[local-name()='CreditNote']");
    // When the document holds both an Invoice and a CreditNote, the one at the smaller position is
    // read. On equal positions the Invoice is read.
    if (invoice && creditNote) {
        if (*creditNote->position() < *invoice->position()) {
            invoice.reset();
        } else {
            creditNote.reset();
        }
    }
    if (invoice) {
        return readUbl(*invoice, false);
    }
    if (creditNote) {
        return readUbl(*creditNote, true);
    }
    return std::nullopt;
}

} // namespace vellora::terms
