// SPDX-License-Identifier: MIT
#include "payment.h"

#include "primitives.h"

namespace vellora::parser {

using namespace model;

// Each match of the document-wide query becomes one record, and every field is read with a
// descendant query from that PaymentMeans, so a field is never taken from another PaymentMeans
// beside it.
std::vector<UBLPaymentMeans> extractPaymentMeans(const XmlNode &document)
{
    std::vector<UBLPaymentMeans> result;
    for (const XmlNode &means : allElements(document, "//*[local-name()='PaymentMeans']")) {
        // The code's text and its name attribute are read with the same query; the card account
        // counts only a PrimaryAccountNumberID directly under a CardAccount.
        result.push_back(UBLPaymentMeans{
            .paymentMeansCode = textValue(means, ".//*[local-name()='PaymentMeansCode']"),
            .paymentMeansCodeName =
                attributeValue(means, ".//*[local-name()='PaymentMeansCode']", "name"),
            .paymentDueDate = dateValue(means, ".//*[local-name()='PaymentDueDate']"),
            .instructionNote = textValue(means, ".//*[local-name()='InstructionNote']"),
            .paymentID = textValue(means, ".//*[local-name()='PaymentID']"),
            .cardAccount = textValue(
                means, ".//*[local-name()='CardAccount']/*[local-name()='PrimaryAccountNumberID']"),
            .payeeFinancialAccount = extractPayeeFinancialAccount(means),
        });
    }
    return result;
}

// The account is searched at any depth below the given element, not only among its children;
// without one the result is nullopt rather than a record with empty fields.
std::optional<UBLPayeeFinancialAccount> extractPayeeFinancialAccount(const XmlNode &paymentMeans)
{
    const std::optional<XmlNode> account =
        firstElement(paymentMeans, ".//*[local-name()='PayeeFinancialAccount']");
    if (!account) {
        return std::nullopt;
    }
    return UBLPayeeFinancialAccount{
        .id = textValue(*account, ".//*[local-name()='ID']"),
        .name = textValue(*account, ".//*[local-name()='Name']"),
        .financialInstitutionBranch = extractFinancialInstitutionBranch(*account),
    };
}

// Works like the account lookup: nullopt when no FinancialInstitutionBranch lies below, otherwise
// its ID and Name from descendant queries.
std::optional<UBLFinancialInstitutionBranch>
extractFinancialInstitutionBranch(const XmlNode &account)
{
    const std::optional<XmlNode> branch =
        firstElement(account, ".//*[local-name()='FinancialInstitutionBranch']");
    if (!branch) {
        return std::nullopt;
    }
    return UBLFinancialInstitutionBranch{
        .id = textValue(*branch, ".//*[local-name()='ID']"),
        .name = textValue(*branch, ".//*[local-name()='Name']"),
    };
}

namespace {

// Turns an empty string into nullopt and passes other values through, so "" and a missing element
// read the same: "" gives nullopt, "DE12" stays "DE12".
std::optional<std::string> nonEmpty(std::optional<std::string> text)
{
    return text && !text->empty() ? std::move(text) : std::nullopt;
}

} // namespace

// Each part is looked up on its own, so a missing element leaves only its own field unset.
PaymentDetails extractPaymentDetails(const XmlNode &document)
{
    PaymentDetails parties;
    if (const std::optional<XmlNode> payee =
            firstElement(document, "//*[local-name()='PayeeParty']")) {
        // The first Name child of a PartyName child, in document order.
        for (const XmlNode &partyName : payee->children("PartyName")) {
            // A PartyName without a Name child is skipped, and the loop stops at the first one
            // that has one, even if that name trims to empty and becomes absent.
            const std::vector<XmlNode> names = partyName.children("Name");
            if (!names.empty()) {
                parties.payeeName = nonEmpty(trimmedText(names.front()));
                break;
            }
        }
    }
    // The invoice's DueDate; a credit note has its due date on the payment means.
    parties.dueDate = dateValue(document, "//*[local-name()='Invoice']/*[local-name()='DueDate']");
    // The Note must be a direct child of a PaymentTerms; its text is not passed through nonEmpty,
    // so an empty Note yields an empty string.
    if (const std::optional<XmlNode> terms =
            firstElement(document, "//*[local-name()='PaymentTerms']/*[local-name()='Note']")) {
        parties.paymentTerms = terms->textContent();
    }
    if (const std::optional<XmlNode> means =
            firstElement(document, "//*[local-name()='PaymentMeans']")) {
        // This runs after the Invoice DueDate lookup, so the payment means' date fills in only
        // when that found nothing.
        if (!parties.dueDate) {
            parties.dueDate = dateValue(*means, ".//*[local-name()='PaymentDueDate']");
        }
        // Both mandate fields come from the first PaymentMeans only, and need ID directly under
        // PaymentMandate, with PayerFinancialAccount between them for the account.
        parties.mandateReference =
            nonEmpty(textValue(*means, ".//*[local-name()='PaymentMandate']/*[local-name()='ID']"));
        parties.debitedAccount =
            nonEmpty(textValue(*means, ".//*[local-name()='PaymentMandate']/"
                                       "*[local-name()='PayerFinancialAccount']/"
                                       "*[local-name()='ID']"));
    }
    return parties;
}

// The query spans the whole document, so the first PaymentTerms in document order is used wherever
// it sits; nullopt only when there is none.
std::optional<UBLPaymentTerms> extractPaymentTerms(const XmlNode &document)
{
    const std::optional<XmlNode> terms = firstElement(document, "//*[local-name()='PaymentTerms']");
    if (!terms) {
        return std::nullopt;
    }
    return UBLPaymentTerms{
        .note = textValue(*terms, ".//*[local-name()='Note']"),
        .paymentMeansID = textValue(*terms, ".//*[local-name()='PaymentMeansID']"),
        .paymentDueDate = dateValue(*terms, ".//*[local-name()='PaymentDueDate']"),
        .installmentDueDate = dateValue(*terms, ".//*[local-name()='InstallmentDueDate']"),
        .penaltyAmount = decimalValue(*terms, ".//*[local-name()='PenaltyAmount']"),
        .settlementPeriod = extractSettlementPeriod(*terms),
    };
}

std::optional<UBLSettlementPeriod> extractSettlementPeriod(const XmlNode &paymentTerms)
{
    const std::optional<XmlNode> period =
        firstElement(paymentTerms, ".//*[local-name()='SettlementPeriod']");
    if (!period) {
        return std::nullopt;
    }
    // The measure's value and its unitCode attribute are read with the same query.
    return UBLSettlementPeriod{
        .durationMeasure = decimalValue(*period, ".//*[local-name()='DurationMeasure']"),
        .durationMeasureUnitCode =
            attributeValue(*period, ".//*[local-name()='DurationMeasure']", "unitCode"),
        .startDate = dateValue(*period, ".//*[local-name()='StartDate']"),
        .endDate = dateValue(*period, ".//*[local-name()='EndDate']"),
    };
}

} // namespace vellora::parser
