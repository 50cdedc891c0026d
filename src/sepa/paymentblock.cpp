// SPDX-License-Identifier: MIT
#include "paymentblock.h"

#include "model/iban.h"

namespace vellora::sepa {

using model::UBLDocumentInfo;

namespace {

// The reasons that belong to the document as a whole: no other account changes them.
bool concernsTheDocument(NoPaymentInfoReason reason)
{
    // Only noPaymentAccount and invalidIban give false; for those two, paymentBlock goes on and
    // tries each account in turn.
    return reason != NoPaymentInfoReason::noPaymentAccount &&
           reason != NoPaymentInfoReason::invalidIban;
}

// What SEPAQRCodeService reads of a document, with the payment means `first` put first and
// the payable amount `amount`: nothing else is copied (lines and attachments can be large).
UBLDocumentInfo codeSource(const UBLDocumentInfo &document, std::size_t first,
                           const std::optional<model::Decimal> &amount)
{
    UBLDocumentInfo source;
    source.documentType = document.documentType;
    source.documentID = document.documentID;
    source.currency = document.currency;
    source.supplierParty = document.supplierParty;
    source.monetaryTotal = document.monetaryTotal;
    // The amount replaces payableAmount only when the document has a monetary total; without one,
    // the copy has no total and the amount is dropped.
    if (source.monetaryTotal && amount) {
        source.monetaryTotal->payableAmount = amount;
    }
    // Requires first < paymentMeans.size(). The chosen means comes first, then the rest in
    // document order: first 2 of three gives 2, 0, 1.
    source.paymentMeans.push_back(document.paymentMeans[first]);
    for (std::size_t i = 0; i < document.paymentMeans.size(); ++i) {
        if (i != first) {
            source.paymentMeans.push_back(document.paymentMeans[i]);
        }
    }
    return source;
}

// Each LF, CR or tab becomes one space, so the length stays the same and the text fits on one
// line.
std::string onOneLine(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

std::string ibanInGroups(std::string_view iban)
{
    // After compacting, a space goes before every fourth character: "DE89370400440532013000"
    // becomes "DE89 3704 0044 0532 0130 00".
    const std::string compact = model::compactIban(iban);
    std::string grouped;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            grouped += ' ';
        }
        grouped += compact[i];
    }
    return grouped;
}

PaymentBlock paymentBlock(const UBLDocumentInfo &document, const model::PaymentDetails &details,
                          std::optional<std::size_t> account)
{
    const SEPAQRCodeService service;
    PaymentBlock block;
    block.direction = document.documentType == model::UBLDocumentType::creditNote
                          ? PaymentDirection::credited
                          : PaymentDirection::pay;
    block.payee = SEPAQRCodeService::beneficiaryName(document, details);
    block.currency = document.currency;
    if (document.monetaryTotal) {
        block.amount = document.monetaryTotal->payableAmount;
    }
    block.dueDate = details.dueDate;
    block.reference = SEPAQRCodeService::paymentReference(document);
    if (details.paymentTerms) {
        block.terms = readPaymentTerms(*details.paymentTerms);
    }
    // Only payment means with an account id become accounts. paymentMeansIndex maps an account
    // back to its means: if means 0 has no account, account 0 is means 1.
    for (std::size_t i = 0; i < document.paymentMeans.size(); ++i) {
        const std::optional<model::UBLPayeeFinancialAccount> &payee =
            document.paymentMeans[i].payeeFinancialAccount;
        if (!payee || !payee->id) {
            continue;
        }
        PaymentAccount entry;
        entry.written = onOneLine(*payee->id);
        entry.isValidIBAN = SEPAQRCodeService::isValidIBAN(*payee->id);
        // Only a valid IBAN is shown in groups. Anything else is shown as written.
        entry.display = entry.isValidIBAN ? ibanInGroups(*payee->id) : entry.written;
        if (payee->financialInstitutionBranch &&
            service.isValidBIC(payee->financialInstitutionBranch->id)) {
            entry.bic = payee->financialInstitutionBranch->id;
        }
        entry.name = payee->name;
        entry.paymentMeansIndex = i;
        block.accounts.push_back(std::move(entry));
    }

    block.noCode = service.missingPaymentInfo(document, details);
    // A credit note, a direct debit or a card: no account is paid by transfer.
    if (block.noCode && concernsTheDocument(block.noCode->reason)) {
        return block;
    }
    // index is a position in block.accounts, not in paymentMeans.
    const auto codeFor = [&](std::size_t index, const std::optional<model::Decimal> &amount) {
        return service.makePaymentInfo(
            codeSource(document, block.accounts[index].paymentMeansIndex, amount), details);
    };
    // A requested account that is in range is kept as chosen even when no code comes of it. One
    // out of range is ignored, and the first account that yields a code is used instead.
    if (account && *account < block.accounts.size()) {
        block.chosenAccount = account;
        block.code = codeFor(*account, std::nullopt);
    } else {
        for (std::size_t i = 0; i < block.accounts.size() && !block.code; ++i) {
            if (std::optional<SEPAPaymentInfo> code = codeFor(i, std::nullopt)) {
                block.chosenAccount = i;
                block.code = std::move(code);
            }
        }
    }
    // paymentReference reads the copy, so the reference is read again with the chosen account's
    // means put first.
    if (block.chosenAccount) {
        block.reference = SEPAQRCodeService::paymentReference(codeSource(
            document, block.accounts[*block.chosenAccount].paymentMeansIndex, std::nullopt));
    }

    // Without a payable amount there is nothing to discount, so no discount options are built.
    if (!block.amount) {
        return block;
    }
    for (const PaymentTermsPart &part : block.terms) {
        if (!part.discount) {
            continue;
        }
        std::optional<DiscountOption> option =
            discountOption(*part.discount, *block.amount, document.issueDate);
        if (!option) {
            continue;
        }
        PaymentDiscount discount{std::move(*option), std::nullopt};
        // code is only ever set together with chosenAccount, so the dereference holds. Each
        // discount gets its own code for the reduced amountToPay, drawn on the same account.
        if (block.code) {
            discount.code = codeFor(*block.chosenAccount, discount.option.amountToPay);
        }
        block.discounts.push_back(std::move(discount));
    }
    return block;
}

} // namespace vellora::sepa
