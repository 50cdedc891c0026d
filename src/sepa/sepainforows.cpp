// SPDX-License-Identifier: MIT
#include "sepainforows.h"

#include <string_view>

namespace vellora::sepa {

std::vector<SEPAInfoRow> sepaInfoRows(const SEPAPaymentInfo &info,
                                      const std::optional<std::string> &reference)
{
    std::vector<SEPAInfoRow> rows;
    // The beneficiary and IBAN rows are always added, even when their values are empty.
    rows.push_back({SEPAInfoLabel::beneficiary, info.beneficiaryName});
    rows.push_back({SEPAInfoLabel::iban, info.beneficiaryAccount});
    if (info.bic) {
        rows.push_back({SEPAInfoLabel::bic, *info.bic});
    }
    // The amount is read through a view so the "EUR" prefix can be dropped without copying:
    // "EUR1234.50" becomes "1234.50", then " EUR" is appended. A text without that prefix is kept
    // whole and still gets " EUR".
    std::string_view amount = info.amount;
    if (amount.substr(0, 3) == "EUR") {
        amount.remove_prefix(3);
    }
    rows.push_back({SEPAInfoLabel::amount, std::string(amount) + " EUR"});
    if (reference) {
        rows.push_back({SEPAInfoLabel::paymentReference, *reference});
    }
    return rows;
}

} // namespace vellora::sepa
