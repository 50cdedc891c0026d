// SPDX-License-Identifier: MIT
// The inspector's six tabs, and what fills the content area for each. Titles and icons are
// the interface's.
#pragma once

#include "model/ubldocumentinfo.h"
#include "sepa/sepaqrcodeservice.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vellora::inspector {

// The cases in tab order. The raw text names a tab (and its button) for good.
enum class InspectorTab
{
    document,
    supplier,
    customer,
    totals,
    lines,
    sepa,
};

inline constexpr std::array<InspectorTab, 6> allInspectorTabs{
    InspectorTab::document, InspectorTab::supplier, InspectorTab::customer,
    InspectorTab::totals,   InspectorTab::lines,    InspectorTab::sepa};

// "document", "supplier", "customer", "totals", "lines", "sepa".
std::string_view rawValue(InspectorTab tab);
// Exact and case-sensitive; any other text gives nullopt.
std::optional<InspectorTab> inspectorTabFromRawValue(std::string_view raw);

// Why a tab has nothing to show. The lines tab decides about its own (LinesContent).
enum class EmptyState
{
    noSupplier,    // no supplier party
    noCustomer,    // no customer party
    noTotals,      // no monetary total (a tax total alone is not shown)
    noPaymentInfo, // no SEPA payment info can be derived; see TabContent::noPaymentInfoReason
};

// What fills the content area of a tab.
struct TabContent
{
    enum class Kind
    {
        documentView,
        supplierView,
        customerView,
        totalsView,
        linesView, // the lines view decides about its own empty state
        sepaView,
        emptyState,
    };
    Kind kind = Kind::emptyState;
    std::optional<EmptyState> emptyState;             // for Kind::emptyState
    std::optional<sepa::SEPAPaymentInfo> paymentInfo; // for Kind::sepaView
    // For the SEPA empty state: the first condition the derivation failed.
    std::optional<sepa::NoPaymentInfoReason> noPaymentInfoReason;
    // The same, with the account and mandate its wording names.
    std::optional<sepa::NoPaymentInfo> noPaymentInfo;

    bool operator==(const TabContent &) const = default;
};

// Decides what the tab shows for the model; `parties` names the payee and the direct debit.
// The SEPA payment info is derived anew each time.
TabContent tabContent(InspectorTab tab, const model::UBLDocumentInfo &info,
                      const model::PaymentDetails &parties);

} // namespace vellora::inspector
