// SPDX-License-Identifier: MIT
// The bindings of EN 16931 to UBL and to CII: an invoice's XML → its term tree.
#pragma once

#include "terms/termtree.h"

#include "parser/xmldocument.h"

#include <optional>

namespace vellora::parser::termbinding {

// The terms of the UBL Invoice (or, with `creditNote`, CreditNote) element `root`.
terms::TermTree readUbl(const parser::XmlNode &root, bool creditNote);

// The terms of the CrossIndustryInvoice element `root`.
terms::TermTree readCii(const parser::XmlNode &root);

// The terms of a parsed UBL document: of its root Invoice or CreditNote element, or else of
// the first one anywhere in it (an invoice in an envelope such as a standard business
// document header). nullopt when there is none. The tree is not changed.
std::optional<terms::TermTree> readUblTerms(const parser::XmlDocument &document);

// The terms of a parsed invoice: a CrossIndustryInvoice root is read as CII, anything else
// as readUblTerms reads it.
std::optional<terms::TermTree> readTerms(const parser::XmlDocument &document);

} // namespace vellora::parser::termbinding
