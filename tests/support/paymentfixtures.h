// SPDX-License-Identifier: MIT
// Invoices built in memory for the tests of what is paid, to whom and how.
#pragma once

#include "model/ubldocumentinfo.h"
#include "support/decimals.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellora::testing {

// A payment means of UNTDID 4461 `code` naming `account`, with a BIC and an account name when
// given.
inline model::UBLPaymentMeans meansTo(const char *code, const char *account,
                                      std::optional<std::string> bic = std::nullopt,
                                      std::optional<std::string> name = std::nullopt)
{
    model::UBLPaymentMeans means;
    means.paymentMeansCode = code;
    means.payeeFinancialAccount = model::UBLPayeeFinancialAccount{
        account, std::move(name),
        bic ? std::optional(model::UBLFinancialInstitutionBranch{bic, std::nullopt})
            : std::nullopt};
    return means;
}

// Invoice INV-7 of Muster GmbH over 1234.50 EUR, issued on 10 Nov 2026, paid by `means`.
inline model::UBLDocumentInfo invoicePaidBy(std::vector<model::UBLPaymentMeans> means)
{
    model::UBLDocumentInfo document;
    document.documentID = "INV-7";
    document.issueDate = model::Date::fromYearMonthDay(2026, 11, 10);
    document.currency = "EUR";
    model::UBLParty supplier;
    supplier.partyNames = {"Muster GmbH"};
    document.supplierParty = supplier;
    model::UBLLegalMonetaryTotal total;
    total.payableAmount = decimal("1234.50");
    document.monetaryTotal = total;
    document.paymentMeans = std::move(means);
    return document;
}

} // namespace vellora::testing
