// SPDX-License-Identifier: MIT
// Writes realistic UBL and CII invoices of any size in memory, for the tests and the
// benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace vellora::testing {

// An invoice with parties, totals and payment data and `lines` invoice lines, each with an
// item, a price, a classified tax category and an additional property. With
// `attachmentBytes` > 0 it embeds a PDF-like attachment of that many bytes as Base64.
std::string generateInvoice(std::size_t lines, std::size_t attachmentBytes = 0);

// The same invoice as a UN/CEFACT Cross Industry Invoice (EN 16931 profile): the same
// parties, totals, payment data and lines (item, net price, line tax category, one product
// characteristic), the lines before the header's agreement and settlement as CII orders
// them. With `attachmentBytes` > 0 the header's agreement embeds the same attachment.
std::string generateCiiInvoice(std::size_t lines, std::size_t attachmentBytes = 0);

} // namespace vellora::testing
