// SPDX-License-Identifier: MIT
// An invoice's business terms, as read: the tree of terms and the typed model made of it.
#pragma once

#include "termtree.h"

#include "model/eninvoice.h"

#include <memory>
#include <mutex>

namespace vellora::terms {

// The typed model of the terms in `tree`. Where the tree holds a term the invoice has once
// more than once, the first counts. Dates and numbers that do not read as such are absent
// from it (the tree keeps their text); texts are trimmed of blanks and line breaks. A UBL
// note's text that begins with "#", three capital letters and "#" gives the note's subject
// code and the text after it.
model::ENInvoice typedInvoice(const TermTree &tree);

struct InvoiceTerms
{
    TermTree tree;

    // typedInvoice(tree), made the first time it is asked for (from any thread) and kept:
    // the rendering, the output and the checks read the tree, and a reader that never asks
    // is spared the typed model's time and memory (on a 10,000-line invoice a tenth of the
    // read). Copies share it; `tree` is not changed once the terms are made.
    const model::ENInvoice &invoice() const;

    // The typed model is a function of the tree.
    friend bool operator==(const InvoiceTerms &a, const InvoiceTerms &b)
    {
        return a.tree == b.tree;
    }

private:
    struct Typed
    {
        std::once_flag made;
        model::ENInvoice invoice;
    };
    std::shared_ptr<Typed> m_typed = std::make_shared<Typed>();
};

// The terms of `tree`, whose typed model is made when asked for.
InvoiceTerms invoiceTerms(TermTree tree);

} // namespace vellora::terms
