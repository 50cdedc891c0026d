// SPDX-License-Identifier: MIT
// An invoice's business terms, as read: the tree of terms and the typed model made of it.
#pragma once

#include "termtree.h"

#include "model/eninvoice.h"

namespace vellora::terms {

struct InvoiceTerms
{
    TermTree tree;
    model::ENInvoice invoice;

    bool operator==(const InvoiceTerms &) const = default;
};

// The typed model of the terms in `tree`. Where the tree holds a term the invoice has once
// more than once, the first counts. Dates and numbers that do not read as such are absent
// from it (the tree keeps their text); texts are trimmed of blanks and line breaks. A UBL
// note's text that begins with "#", three capital letters and "#" gives the note's subject
// code and the text after it.
model::ENInvoice typedInvoice(const TermTree &tree);

// The terms of `tree` with the typed model made of them.
InvoiceTerms invoiceTerms(TermTree tree);

} // namespace vellora::terms
