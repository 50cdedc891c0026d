// SPDX-License-Identifier: MIT
// Payment means with the payee's account and branch; payment terms.
#pragma once

#include "date.h"
#include "decimal.h"
#include "pdffaces.h"

#include <optional>
#include <string>

namespace vellora::model {

struct UBLFinancialInstitutionBranch
{
    std::optional<std::string> id; // the BIC
    std::optional<std::string> name;

    bool operator==(const UBLFinancialInstitutionBranch &) const = default;
};

struct UBLPayeeFinancialAccount
{
    std::optional<std::string> id; // the IBAN
    std::optional<std::string> name;
    std::optional<UBLFinancialInstitutionBranch> financialInstitutionBranch;

    bool operator==(const UBLPayeeFinancialAccount &) const = default;
};

struct UBLPaymentMeans
{
    std::optional<std::string> paymentMeansCode; // as written; no code list applied
    std::optional<std::string> paymentMeansCodeName;
    std::optional<Date> paymentDueDate;
    std::optional<std::string> instructionNote;
    std::optional<std::string> paymentID;
    std::optional<std::string> cardAccount;
    std::optional<UBLPayeeFinancialAccount> payeeFinancialAccount;

    bool operator==(const UBLPaymentMeans &) const = default;
};

// What paying an invoice needs besides its payment means: who is paid when it is not the
// seller, how a seller that collects the amount itself does so, when and on which terms.
// Read beside the model (VelloraDocument::paymentDetails) rather than in it, whose fields
// are the dump's.
struct PaymentDetails
{
    std::optional<std::string> payeeName;        // BT-59, trimmed; nullopt when absent or empty
    std::optional<std::string> mandateReference; // BT-89, trimmed; nullopt when absent or empty
    std::optional<std::string> debitedAccount;   // BT-91: the buyer's account the seller debits
    std::optional<Date> dueDate;                 // BT-9
    // BT-20 exactly as written, line breaks and blanks at its ends included: XRechnung's
    // cash discounts need the line break after each entry.
    std::optional<std::string> paymentTerms;
    // For a hybrid PDF whose pages were compared with its invoice data: what came out.
    // nullopt for an XML file, and when the read did not compare (ReadOptions).
    std::optional<PdfFaceCheck> pdfFaces;

    bool operator==(const PaymentDetails &) const = default;
};

struct UBLSettlementPeriod
{
    std::optional<Decimal> durationMeasure;
    std::optional<std::string> durationMeasureUnitCode;
    std::optional<Date> startDate;
    std::optional<Date> endDate;

    bool operator==(const UBLSettlementPeriod &) const = default;
};

struct UBLPaymentTerms
{
    std::optional<std::string> note;
    std::optional<std::string> paymentMeansID;
    std::optional<Date> paymentDueDate;
    std::optional<Date> installmentDueDate;
    std::optional<Decimal> penaltyAmount;
    std::optional<UBLSettlementPeriod> settlementPeriod;

    bool operator==(const UBLPaymentTerms &) const = default;
};

} // namespace vellora::model
