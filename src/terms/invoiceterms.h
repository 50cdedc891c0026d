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

// The typed model of the terms in `tree`. Dates and numbers that do not read as such are
// absent from it (the tree keeps their text); texts are trimmed of blanks and line breaks.
model::ENInvoice typedInvoice(const TermTree &tree);

// The terms of `tree` with the typed model made of them.
InvoiceTerms invoiceTerms(TermTree tree);

} // namespace vellora::terms
