// SPDX-License-Identifier: MIT
// Compares what a hybrid PDF's pages show with its invoice data: invoice fraud often changes
// only one of the two, the IBAN above all.
#pragma once

#include "model/decimal.h"
#include "model/pdffaces.h"
#include "model/ubldocumentinfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace vellora::parser::pdf {

// Every IBAN the text shows that passes its check digits, without blanks, upper-cased, in
// the order shown, each once. An IBAN starts a word with two capitals and two digits; its
// letters and digits may be split into groups by one blank, no-break space, hyphen or full
// stop each. Where the groups go on (a "BIC" after the account), the longest run that passes
// the check is the IBAN.
std::vector<std::string> ibansInText(std::string_view text);

// Every amount the text shows with two decimals, whichever of full stop or comma is the
// decimal separator, with or without thousands separators (full stop, comma, apostrophe,
// blank, no-break space) in groups of three: "1.234,56", "1,234.56", "1 234,56", "1234.56".
// Signs are not read: the values are not negative.
std::vector<model::Decimal> amountsInText(std::string_view text);

// The pages (`pages`, one text each) against the invoice data: each IBAN on the pages that
// is neither a payee account of the data nor the debited account (details) is a mismatch
// (when the data names any account at all), and so are an invoice number and an amount due
// that no page shows. Nothing is compared when the pages hold no text.
model::PdfFaceCheck compareFaces(const std::vector<std::string> &pages,
                                 const model::UBLDocumentInfo &info,
                                 const model::PaymentDetails &details);

} // namespace vellora::parser::pdf
