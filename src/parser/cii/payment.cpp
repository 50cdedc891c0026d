// SPDX-License-Identifier: MIT
#include "payment.h"

#include "paths.h"

namespace vellora::parser::cii {

using namespace model;

std::vector<UBLPaymentMeans> paymentMeans(const XmlNode &settlement, UBLDocumentType type)
{
    const std::optional<std::string> reference = text(settlement, {"PaymentReference"});
    // The due date belongs to each payment means of a credit note; an invoice shows none,
    // as its UBL twin holds it where the model does not read it.
    const std::optional<Date> due =
        type == UBLDocumentType::creditNote
            ? date(settlement, {"SpecifiedTradePaymentTerms", "DueDateDateTime"})
            : std::nullopt;
    std::vector<UBLPaymentMeans> out;
    for (const XmlNode &m : settlement.children("SpecifiedTradeSettlementPaymentMeans")) {
        UBLPaymentMeans means;
        means.paymentMeansCode = text(m, {"TypeCode"});
        means.paymentMeansCodeName = text(m, {"Information"});
        means.paymentDueDate = due;
        means.paymentID = reference;
        means.cardAccount = text(m, {"ApplicableTradeSettlementFinancialCard", "ID"});
        // The seller's account and, beside it, its bank. Never the buyer's direct-debit
        // account (PayerPartyDebtorFinancialAccount), whose IBANID has the same name.
        const std::optional<XmlNode> account = first(m, {"PayeePartyCreditorFinancialAccount"});
        const std::optional<XmlNode> bank =
            first(m, {"PayeeSpecifiedCreditorFinancialInstitution"});
        if (account || bank) {
            UBLPayeeFinancialAccount payee;
            if (account) {
                payee.id = textEither(*account, {"IBANID"}, {"ProprietaryID"});
                payee.name = text(*account, {"AccountName"});
            }
            if (bank) {
                payee.financialInstitutionBranch =
                    UBLFinancialInstitutionBranch{text(*bank, {"BICID"}), std::nullopt};
            }
            means.payeeFinancialAccount = std::move(payee);
        }
        out.push_back(std::move(means));
    }
    return out;
}

namespace {

std::optional<std::string> nonEmpty(std::optional<std::string> text)
{
    return text && !text->empty() ? std::move(text) : std::nullopt;
}

} // namespace

PaymentDetails paymentDetails(const XmlNode &settlement)
{
    PaymentDetails parties;
    parties.payeeName = nonEmpty(text(settlement, {"PayeeTradeParty", "Name"}));
    for (const XmlNode &terms : settlement.children("SpecifiedTradePaymentTerms")) {
        if (!parties.mandateReference) {
            parties.mandateReference = nonEmpty(text(terms, {"DirectDebitMandateID"}));
        }
        if (!parties.dueDate) {
            parties.dueDate = date(terms, {"DueDateDateTime"});
        }
        if (!parties.paymentTerms) {
            if (const std::optional<XmlNode> description = first(terms, {"Description"})) {
                parties.paymentTerms = description->textContent();
            }
        }
    }
    parties.debitedAccount =
        nonEmpty(text(settlement, {"SpecifiedTradeSettlementPaymentMeans",
                                   "PayerPartyDebtorFinancialAccount", "IBANID"}));
    return parties;
}

std::optional<UBLPaymentTerms> paymentTerms(const XmlNode &settlement)
{
    // A UBL PaymentTerms holds the terms' text only: the first terms with a description.
    for (const XmlNode &terms : settlement.children("SpecifiedTradePaymentTerms")) {
        if (std::optional<std::string> note = text(terms, {"Description"})) {
            UBLPaymentTerms out;
            out.note = std::move(note);
            return out;
        }
    }
    return std::nullopt;
}

} // namespace vellora::parser::cii
