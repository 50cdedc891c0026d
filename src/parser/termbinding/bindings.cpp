// SPDX-License-Identifier: MIT
#include "bindings.h"

#include <vector>

namespace vellora::parser::termbinding {

using namespace vellora::terms;

// A document whose node has a CrossIndustryInvoice child is read as CII from the first such child,
// and nothing else is tried. Every other document goes to readUblTerms, so only a document with
// neither syntax's invoice yields nullopt.
std::optional<TermTree> readTerms(const parser::XmlDocument &document)
{
    const std::vector<parser::XmlNode> roots = document.node().children("CrossIndustryInvoice");
    if (!roots.empty()) {
        return readCii(roots.front());
    }
    return readUblTerms(document);
}

std::optional<TermTree> readUblTerms(const parser::XmlDocument &document)
{
    const parser::XmlNode top = document.node();
    // An Invoice root is tried before a CreditNote root, and only when neither is the root is the
    // whole document searched.
    for (const bool creditNote : {false, true}) {
        const std::string_view name = creditNote ? "CreditNote" : "Invoice";
        if (const std::vector<parser::XmlNode> roots = top.children(name); !roots.empty()) {
            return readUbl(roots.front(), creditNote);
        }
    }
    // An envelope: the first Invoice or CreditNote element, whichever comes first.
    std::optional<parser::XmlNode> invoice = top.first("//*[local-name()='Invoice']");
    std::optional<parser::XmlNode> creditNote = top.first("//*[local-name()='CreditNote']");
    if (invoice && creditNote) {
        // Both exist, so the one earlier in document order is kept and the other is cleared. An
        // envelope holding a CreditNote before an Invoice is therefore read as a credit note.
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

} // namespace vellora::parser::termbinding
