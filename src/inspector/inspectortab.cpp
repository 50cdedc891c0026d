// SPDX-License-Identifier: MIT
#include "inspectortab.h"

#include "sepa/paymentblock.h"

namespace vellora::inspector {

namespace {

// Builds an empty-state content that carries only its reason; the two SEPA explanation fields stay
// nullopt until the SEPA branch of tabContent fills them.
TabContent emptyContent(EmptyState state)
{
    TabContent content;
    content.kind = TabContent::Kind::emptyState;
    content.emptyState = state;
    return content;
}

// Builds a view of the given kind with every optional left empty, so two plain view contents of
// one kind compare equal under the defaulted operator==.
TabContent viewContent(TabContent::Kind kind)
{
    TabContent content;
    content.kind = kind;
    return content;
}

} // namespace

// Each of the six enumerators maps to fixed text; the empty result after the switch is reached
// only by a value outside them, such as one cast from an integer.
std::string_view rawValue(InspectorTab tab)
{
    switch (tab) {
    case InspectorTab::document:
        return "document";
    case InspectorTab::supplier:
        return "supplier";
    case InspectorTab::customer:
        return "customer";
    case InspectorTab::totals:
        return "totals";
    case InspectorTab::lines:
        return "lines";
    case InspectorTab::sepa:
        return "sepa";
    }
    return {};
}

// A linear search through allInspectorTabs comparing against rawValue, so only the six texts
// rawValue produces map back; "Sepa" or an empty string gives nullopt.
std::optional<InspectorTab> inspectorTabFromRawValue(std::string_view raw)
{
    for (InspectorTab tab : allInspectorTabs) {
        if (rawValue(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

// The supplier, customer and totals tabs each depend on one optional of the model, the document
// and lines tabs always get their view, and only the SEPA tab looks at `parties`.
TabContent tabContent(InspectorTab tab, const model::UBLDocumentInfo &info,
                      const model::PaymentDetails &parties)
{
    using Kind = TabContent::Kind;
    switch (tab) {
    case InspectorTab::document:
        return viewContent(Kind::documentView);
    case InspectorTab::supplier:
        return info.supplierParty ? viewContent(Kind::supplierView)
                                  : emptyContent(EmptyState::noSupplier);
    case InspectorTab::customer:
        return info.customerParty ? viewContent(Kind::customerView)
                                  : emptyContent(EmptyState::noCustomer);
    case InspectorTab::totals:
        // A tax total alone is not shown: the totals view needs the monetary total.
        return info.monetaryTotal ? viewContent(Kind::totalsView)
                                  : emptyContent(EmptyState::noTotals);
    case InspectorTab::lines:
        return viewContent(Kind::linesView);
    case InspectorTab::sepa: {
        // The service is used only to explain a failure; the payment itself comes from
        // paymentBlock.
        const sepa::SEPAQRCodeService service;
        // The first account that yields a code, when the document's own first does not.
        if (std::optional<sepa::SEPAPaymentInfo> payment = sepa::paymentBlock(info, parties).code) {
            TabContent content = viewContent(Kind::sepaView);
            content.paymentInfo = std::move(payment);
            return content;
        }
        // No code could be made: the explanation comes from missingPaymentInfo, and its reason is
        // copied out so both fields agree. If it returns nullopt, both stay empty while the kind
        // is still emptyState with noPaymentInfo.
        TabContent content = emptyContent(EmptyState::noPaymentInfo);
        content.noPaymentInfo = service.missingPaymentInfo(info, parties);
        if (content.noPaymentInfo) {
            content.noPaymentInfoReason = content.noPaymentInfo->reason;
        }
        return content;
    }
    }
    // Reached only by a value outside the six enumerators; it falls back to the document view.
    return viewContent(Kind::documentView);
}

} // namespace vellora::inspector
