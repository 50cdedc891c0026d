// SPDX-License-Identifier: MIT
// A hybrid PDF's two faces: what its pages show against its invoice data.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellora::model {

// One value the pages do not show as the invoice data has it.
struct PdfFaceMismatch
{
    enum class Field
    {
        iban,          // the pages show an IBAN the invoice data does not name
        invoiceNumber, // the pages do not show the invoice number
        amountDue,     // the pages do not show the amount due
    };
    Field field;
    // What the pages show instead: the IBAN without blanks; nullopt where they show nothing
    // that could be told apart (a number or amount that is missing).
    std::optional<std::string> onPage;
    std::string inData; // the data's value: IBAN without blanks, number, amount as written

    bool operator==(const PdfFaceMismatch &) const = default;
};

struct PdfFaceCheck
{
    // False when the pages hold no text at all (a scanned PDF): nothing could be compared.
    bool pagesHaveText = false;
    std::vector<PdfFaceMismatch> mismatches;

    bool operator==(const PdfFaceCheck &) const = default;
};

} // namespace vellora::model
