// SPDX-License-Identifier: MIT
#include "sepaqrcodeservice.h"

#include "model/ascii.h"
#include "model/decimal.h"
#include "model/iban.h"
#include "model/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

namespace vellora::sepa {

using model::Decimal;
using model::UBLDocumentInfo;
using model::UBLDocumentType;

namespace {

// The only blank that is removed from an IBAN or BIC: U+0020; tabs and other spaces stay.
std::string withoutBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// The payload's lines are separated by line feeds, so a text that spans lines in the
// document (a long name wrapped in the XML, say) would push every later field onto the
// wrong line and the code would pay nothing or the wrong account. Each line break (CR LF,
// CR, LF, VT, FF, NEL, LS, PS) becomes one blank.
std::string onOneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += ' ';
        } else if (text.substr(i, 2) == "\xc2\x85") { // NEL
            out += ' ';
            i += 1;
        } else if (text.substr(i, 3) == "\xe2\x80\xa8" || text.substr(i, 3) == "\xe2\x80\xa9") {
            out += ' '; // line and paragraph separators
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

using model::ascii::isCapital;
using model::ascii::isDigit;
using model::ascii::isLetterOrDigit;

// Whether `text` is a BIC in capitals: four letters A to Z (the bank), two (the country), two
// letters or digits (the location) and optionally three more (the branch), nothing else.
bool hasBICShape(std::string_view text)
{
    if (text.size() != 8 && text.size() != 11) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!(isCapital(c) || (i >= 6 && isDigit(c)))) {
            return false;
        }
    }
    return true;
}

// The amount as the payload writes it must be a payable sum: one cent at least, and no more
// than the EPC format's nine integer digits allow.
bool isPayableAmountText(std::string_view amount)
{
    static const Decimal smallest = *Decimal::fromString("0.01");
    static const Decimal largest = *Decimal::fromString("999999999.99");
    if (amount.substr(0, 3) != "EUR") {
        return false;
    }
    // "inf" and "nan" are no number and fail here.
    const std::optional<Decimal> value = Decimal::fromString(amount.substr(3));
    return value && smallest <= *value && *value <= largest;
}

// The first payment means' code, when there is a first payment means.
std::optional<std::string_view> firstMeansCode(const UBLDocumentInfo &document)
{
    if (document.paymentMeans.empty() || !document.paymentMeans.front().paymentMeansCode) {
        return std::nullopt;
    }
    return std::string_view(*document.paymentMeans.front().paymentMeansCode);
}

} // namespace

bool isDirectDebitCode(std::string_view code)
{
    return code == "49" || code == "59";
}

bool isCardCode(std::string_view code)
{
    return code == "48" || code == "54" || code == "55";
}

bool SEPAQRCodeService::isValidIBAN(std::string_view candidate)
{
    return model::passesIbanCheck(model::compactIban(candidate));
}

std::string SEPAQRCodeService::amountText(double value)
{
    // to_chars with a precision writes what printf does in the "C" locale, exactly rounded,
    // but never consults LC_NUMERIC. The largest double has 309 integer digits.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    return "EUR" + std::string(buffer.data(), result.ptr);
}

bool SEPAQRCodeService::isCreditorReference(std::string_view text)
{
    // "RF", two check digits, 1 to 21 letters or digits.
    if (text.size() < 5 || text.size() > 25 || text.substr(0, 2) != "RF" || !isDigit(text[2]) ||
        !isDigit(text[3])) {
        return false;
    }
    for (char c : text.substr(4)) {
        if (!isLetterOrDigit(c)) {
            return false;
        }
    }
    return model::passesMod97(text);
}

bool SEPAQRCodeService::isValidBIC(const std::optional<std::string> &candidate) const
{
    if (!candidate || candidate->empty()) {
        return false;
    }
    std::string normalised = withoutBlanks(*candidate);
    // Upper-cased as Unicode says (a sharp s becomes two letters); for plain ASCII that is
    // raising a to z.
    if (std::all_of(normalised.begin(), normalised.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::transform(normalised.begin(), normalised.end(), normalised.begin(),
                       model::ascii::toUpper);
    } else {
        normalised = model::upperCased(normalised);
    }
    return hasBICShape(normalised);
}

std::optional<NoPaymentInfoReason>
SEPAQRCodeService::missingPaymentInfoReason(const UBLDocumentInfo &document,
                                            const model::PaymentDetails &parties) const
{
    if (document.documentType == UBLDocumentType::creditNote) {
        return NoPaymentInfoReason::creditNote;
    }
    // A transfer beside a direct debit or a card payment would pay twice.
    if (const std::optional<std::string_view> code = firstMeansCode(document)) {
        if (isDirectDebitCode(*code)) {
            return NoPaymentInfoReason::collectedByDirectDebit;
        }
        if (isCardCode(*code)) {
            return NoPaymentInfoReason::chargedToCard;
        }
    }
    if (document.currency != "EUR") {
        return NoPaymentInfoReason::notInEuro;
    }
    if (document.paymentMeans.empty()) {
        return NoPaymentInfoReason::noPaymentMeans;
    }
    const model::UBLPaymentMeans &means = document.paymentMeans.front();
    if (!means.payeeFinancialAccount || !means.payeeFinancialAccount->id) {
        return NoPaymentInfoReason::noPaymentAccount;
    }
    // A code for an account no bank accepts would look as if it worked.
    if (!isValidIBAN(*means.payeeFinancialAccount->id)) {
        return NoPaymentInfoReason::invalidIban;
    }
    if (!beneficiaryName(document, parties)) {
        return NoPaymentInfoReason::noSupplierName;
    }
    if (!document.monetaryTotal || !document.monetaryTotal->payableAmount) {
        return NoPaymentInfoReason::noPayableAmount;
    }
    if (!isPayableAmountText(amountText(document.monetaryTotal->payableAmount->toDouble()))) {
        return NoPaymentInfoReason::amountOutOfRange;
    }
    return std::nullopt;
}

std::optional<NoPaymentInfo>
SEPAQRCodeService::missingPaymentInfo(const UBLDocumentInfo &document,
                                      const model::PaymentDetails &parties) const
{
    const std::optional<NoPaymentInfoReason> reason = missingPaymentInfoReason(document, parties);
    if (!reason) {
        return std::nullopt;
    }
    NoPaymentInfo missing{*reason, std::nullopt, std::nullopt};
    if (*reason == NoPaymentInfoReason::collectedByDirectDebit) {
        missing.account = parties.debitedAccount;
        missing.mandateReference = parties.mandateReference;
    } else if (*reason == NoPaymentInfoReason::invalidIban) {
        missing.account = onOneLine(*document.paymentMeans.front().payeeFinancialAccount->id);
    }
    return missing;
}

std::optional<std::string> SEPAQRCodeService::beneficiaryName(const UBLDocumentInfo &document,
                                                              const model::PaymentDetails &parties)
{
    if (!document.supplierParty) {
        return std::nullopt;
    }
    // The money goes to the payee (a factor, say), and banks check the name against the
    // account.
    if (parties.payeeName && !parties.payeeName->empty()) {
        return parties.payeeName;
    }
    const model::UBLParty &supplier = *document.supplierParty;
    if (!supplier.partyNames.empty()) {
        return supplier.partyNames.front();
    }
    // Many suppliers are named only by their legal registration name; without it they would
    // get no payment code although name, account and amount are all there.
    if (supplier.legalEntity && supplier.legalEntity->registrationName &&
        !supplier.legalEntity->registrationName->empty()) {
        return supplier.legalEntity->registrationName;
    }
    return std::nullopt;
}

std::optional<std::string> SEPAQRCodeService::paymentReference(const UBLDocumentInfo &document)
{
    if (document.paymentMeans.empty()) {
        return std::nullopt;
    }
    const model::UBLPaymentMeans &means = document.paymentMeans.front();
    // The seller's own remittance information is what it matches payments by.
    if (means.paymentID && !means.paymentID->empty()) {
        return onOneLine(*means.paymentID);
    }
    const std::optional<std::string> &note = means.instructionNote;
    std::string reference = onOneLine(note && !note->empty() ? *note : document.documentID);
    if (reference.empty()) {
        return std::nullopt;
    }
    return reference;
}

std::optional<SEPAPaymentInfo>
SEPAQRCodeService::makePaymentInfo(const UBLDocumentInfo &document,
                                   const model::PaymentDetails &parties) const
{
    // One list of conditions serves both this derivation and the reason there is none.
    if (missingPaymentInfoReason(document, parties)) {
        return std::nullopt;
    }
    const model::UBLPaymentMeans &means = document.paymentMeans.front();
    const model::UBLPayeeFinancialAccount &account = *means.payeeFinancialAccount;
    std::string amount = amountText(document.monetaryTotal->payableAmount->toDouble());

    SEPAPaymentInfo info;
    info.serviceTag = "BCD";
    info.version = "002";
    // Not `= "1"`: GCC 12 at -O3 (the package's build) takes a one-character literal's
    // assignment for an overlapping copy and warns (-Wrestrict, GCC bug 105329).
    info.characterSet.assign(1, '1');
    info.identification = "SCT";
    // The BIC is written as the document has it; only the check looks at it normalised.
    std::optional<std::string> bic;
    if (account.financialInstitutionBranch) {
        bic = account.financialInstitutionBranch->id;
    }
    if (isValidBIC(bic)) {
        info.bic = std::move(bic);
    }
    info.beneficiaryName = std::string(model::leadingCharacters(
        onOneLine(*beneficiaryName(document, parties)), maxBeneficiaryNameCharacters));
    info.beneficiaryAccount = model::compactIban(onOneLine(*account.id));
    info.amount = std::move(amount);

    // The seller's remittance information stands alone: a creditor reference on the structured
    // line, any other text on the unstructured one.
    if (means.paymentID && !means.paymentID->empty()) {
        const std::string remittance = onOneLine(*means.paymentID);
        if (isCreditorReference(remittance)) {
            info.remittanceReference = remittance;
        } else {
            info.remittanceText =
                std::string(model::leadingCharacters(remittance, maxRemittanceTextCharacters));
        }
        return info;
    }
    // Otherwise the payer quotes the instruction note, or else the document number. The
    // structured line takes only a creditor reference a bank can check; anything else is
    // unstructured text, to which the document number is added when the note did not
    // already say it.
    const std::string number = onOneLine(document.documentID);
    const std::optional<std::string> note =
        means.instructionNote ? std::optional(onOneLine(*means.instructionNote)) : std::nullopt;
    const bool hasNote = note && !note->empty();
    const std::string reference = paymentReference(document).value_or(std::string());
    if (isCreditorReference(reference)) {
        info.remittanceReference = reference;
    } else {
        std::string text = reference;
        if (hasNote && *note != number) {
            text += " Invoice: " + number;
        }
        info.remittanceText =
            std::string(model::leadingCharacters(text, maxRemittanceTextCharacters));
    }
    return info;
}

} // namespace vellora::sepa
