// SPDX-License-Identifier: MIT
// The invoice as EN 16931 models it, whatever the syntax it came in: every business group
// (BG-…) a record, every business term (BT-…) a field, with the German extension's
// sub-invoice lines and third-party payments. Filled from the term tree (terms::typedInvoice);
// a value the file writes but that does not read as its type (a date, a number) is absent
// here and kept as text in the tree.
#pragma once

#include "date.h"
#include "decimal.h"
#include "sharedtext.h"

#include <optional>
#include <string>
#include <vector>

namespace vellora::model {

// An identifier with the scheme it belongs to, as the file writes them.
struct ENIdentifier
{
    std::string value;
    std::optional<std::string> schemeIdentifier;
    std::optional<std::string> schemeVersionIdentifier;

    bool operator==(const ENIdentifier &) const = default;
};

// BG-1
struct ENNote
{
    std::optional<std::string> subjectCode; // BT-21
    std::optional<std::string> note;        // BT-22

    bool operator==(const ENNote &) const = default;
};

// BG-2
struct ENProcessControl
{
    std::optional<std::string> businessProcessType;     // BT-23
    std::optional<std::string> specificationIdentifier; // BT-24

    bool operator==(const ENProcessControl &) const = default;
};

// BG-3
struct ENPrecedingInvoice
{
    std::optional<std::string> reference; // BT-25
    std::optional<Date> issueDate;        // BT-26

    bool operator==(const ENPrecedingInvoice &) const = default;
};

// A postal address: the seller's (BG-5: BT-35, BT-36, BT-162, BT-37, BT-38, BT-39, BT-40),
// the buyer's (BG-8: BT-50 … BT-55, BT-163), the tax representative's (BG-12: BT-64 …
// BT-69, BT-164) and the deliver-to address (BG-15: BT-75 … BT-80, BT-165).
struct ENAddress
{
    std::optional<std::string> line1;              // BT-35, BT-50, BT-64, BT-75
    std::optional<std::string> line2;              // BT-36, BT-51, BT-65, BT-76
    std::optional<std::string> line3;              // BT-162, BT-163, BT-164, BT-165
    std::optional<std::string> city;               // BT-37, BT-52, BT-66, BT-77
    std::optional<std::string> postCode;           // BT-38, BT-53, BT-67, BT-78
    std::optional<std::string> countrySubdivision; // BT-39, BT-54, BT-68, BT-79
    std::optional<std::string> countryCode;        // BT-40, BT-55, BT-69, BT-80

    bool operator==(const ENAddress &) const = default;
};

// The seller's contact (BG-6: BT-41 … BT-43) or the buyer's (BG-9: BT-56 … BT-58).
struct ENContact
{
    std::optional<std::string> contactPoint; // BT-41, BT-56
    std::optional<std::string> telephone;    // BT-42, BT-57
    std::optional<std::string> email;        // BT-43, BT-58

    bool operator==(const ENContact &) const = default;
};

// BG-4
struct ENSeller
{
    std::optional<std::string> name;                         // BT-27
    std::optional<std::string> tradingName;                  // BT-28
    std::vector<ENIdentifier> identifiers;                   // BT-29
    std::optional<ENIdentifier> legalRegistrationIdentifier; // BT-30
    std::optional<ENIdentifier> vatIdentifier;               // BT-31
    std::optional<ENIdentifier> taxRegistrationIdentifier;   // BT-32
    std::optional<std::string> additionalLegalInformation;   // BT-33
    std::optional<ENIdentifier> electronicAddress;           // BT-34
    std::optional<ENAddress> postalAddress;                  // BG-5
    std::optional<ENContact> contact;                        // BG-6

    bool operator==(const ENSeller &) const = default;
};

// BG-7
struct ENBuyer
{
    std::optional<std::string> name;                         // BT-44
    std::optional<std::string> tradingName;                  // BT-45
    std::optional<ENIdentifier> identifier;                  // BT-46
    std::optional<ENIdentifier> legalRegistrationIdentifier; // BT-47
    std::optional<ENIdentifier> vatIdentifier;               // BT-48
    std::optional<ENIdentifier> electronicAddress;           // BT-49
    std::optional<ENAddress> postalAddress;                  // BG-8
    std::optional<ENContact> contact;                        // BG-9

    bool operator==(const ENBuyer &) const = default;
};

// BG-10
struct ENPayee
{
    std::optional<std::string> name;                         // BT-59
    std::optional<ENIdentifier> identifier;                  // BT-60
    std::optional<ENIdentifier> legalRegistrationIdentifier; // BT-61

    bool operator==(const ENPayee &) const = default;
};

// BG-11
struct ENTaxRepresentative
{
    std::optional<std::string> name;           // BT-62
    std::optional<ENIdentifier> vatIdentifier; // BT-63
    std::optional<ENAddress> postalAddress;    // BG-12

    bool operator==(const ENTaxRepresentative &) const = default;
};

// BG-13
struct ENDelivery
{
    std::optional<std::string> deliverToPartyName;           // BT-70
    std::optional<ENIdentifier> deliverToLocationIdentifier; // BT-71
    std::optional<Date> actualDeliveryDate;                  // BT-72
    std::optional<ENAddress> deliverToAddress;               // BG-15

    bool operator==(const ENDelivery &) const = default;
};

// The invoicing period (BG-14: BT-73, BT-74) or a line's (BG-26: BT-134, BT-135; a
// sub-invoice line's BG-DEX-03).
struct ENPeriod
{
    std::optional<Date> startDate; // BT-73, BT-134
    std::optional<Date> endDate;   // BT-74, BT-135

    bool operator==(const ENPeriod &) const = default;
};

// BG-17
struct ENCreditTransfer
{
    std::optional<ENIdentifier> accountIdentifier;        // BT-84
    std::optional<std::string> accountName;               // BT-85
    std::optional<std::string> serviceProviderIdentifier; // BT-86

    bool operator==(const ENCreditTransfer &) const = default;
};

// BG-18
struct ENPaymentCard
{
    std::optional<std::string> primaryAccountNumber; // BT-87
    std::optional<std::string> holderName;           // BT-88

    bool operator==(const ENPaymentCard &) const = default;
};

// BG-19
struct ENDirectDebit
{
    std::optional<std::string> mandateReference;    // BT-89
    std::optional<ENIdentifier> creditorIdentifier; // BT-90
    std::optional<std::string> debitedAccount;      // BT-91

    bool operator==(const ENDirectDebit &) const = default;
};

// BG-16
struct ENPaymentInstructions
{
    std::optional<std::string> meansTypeCode;         // BT-81
    std::optional<std::string> meansText;             // BT-82
    std::optional<std::string> remittanceInformation; // BT-83
    std::vector<ENCreditTransfer> creditTransfers;    // BG-17
    std::optional<ENPaymentCard> card;                // BG-18
    std::optional<ENDirectDebit> directDebit;         // BG-19

    bool operator==(const ENPaymentInstructions &) const = default;
};

// A document level allowance (BG-20: BT-92 … BT-98) or charge (BG-21: BT-99 … BT-105).
struct ENDocumentAllowanceCharge
{
    std::optional<Decimal> amount;              // BT-92, BT-99
    std::optional<Decimal> baseAmount;          // BT-93, BT-100
    std::optional<Decimal> percentage;          // BT-94, BT-101
    std::optional<std::string> vatCategoryCode; // BT-95, BT-102
    std::optional<Decimal> vatRate;             // BT-96, BT-103
    std::optional<std::string> reason;          // BT-97, BT-104
    std::optional<std::string> reasonCode;      // BT-98, BT-105

    bool operator==(const ENDocumentAllowanceCharge &) const = default;
};

// BG-22
struct ENTotals
{
    std::optional<Decimal> lineNetAmountSum;             // BT-106
    std::optional<Decimal> allowanceSum;                 // BT-107
    std::optional<Decimal> chargeSum;                    // BT-108
    std::optional<Decimal> totalWithoutVat;              // BT-109
    std::optional<Decimal> totalVat;                     // BT-110
    std::optional<Decimal> totalVatInAccountingCurrency; // BT-111
    std::optional<Decimal> totalWithVat;                 // BT-112
    std::optional<Decimal> paidAmount;                   // BT-113
    std::optional<Decimal> roundingAmount;               // BT-114
    std::optional<Decimal> amountDueForPayment;          // BT-115

    bool operator==(const ENTotals &) const = default;
};

// BG-23
struct ENVatBreakdown
{
    std::optional<Decimal> taxableAmount;           // BT-116
    std::optional<Decimal> taxAmount;               // BT-117
    std::optional<std::string> categoryCode;        // BT-118
    std::optional<Decimal> rate;                    // BT-119
    std::optional<std::string> exemptionReason;     // BT-120
    std::optional<std::string> exemptionReasonCode; // BT-121

    bool operator==(const ENVatBreakdown &) const = default;
};

// BT-125: the attached document's content, Base64 as written, shared with the term tree.
struct ENAttachedDocument
{
    SharedText content;
    std::optional<std::string> mimeCode;
    std::optional<std::string> filename;

    bool operator==(const ENAttachedDocument &) const = default;
};

// BG-24
struct ENSupportingDocument
{
    std::optional<std::string> reference;               // BT-122
    std::optional<std::string> description;             // BT-123
    std::optional<std::string> externalLocation;        // BT-124
    std::optional<ENAttachedDocument> attachedDocument; // BT-125

    bool operator==(const ENSupportingDocument &) const = default;
};

// A line allowance (BG-27: BT-136 … BT-140) or charge (BG-28: BT-141 … BT-145); a
// sub-invoice line's (BG-DEX-04, BG-DEX-05).
struct ENLineAllowanceCharge
{
    std::optional<Decimal> amount;         // BT-136, BT-141
    std::optional<Decimal> baseAmount;     // BT-137, BT-142
    std::optional<Decimal> percentage;     // BT-138, BT-143
    std::optional<std::string> reason;     // BT-139, BT-144
    std::optional<std::string> reasonCode; // BT-140, BT-145

    bool operator==(const ENLineAllowanceCharge &) const = default;
};

// BG-29 (a sub-invoice line's BG-DEX-07)
struct ENPrice
{
    std::optional<Decimal> netPrice;                 // BT-146
    std::optional<Decimal> discount;                 // BT-147
    std::optional<Decimal> grossPrice;               // BT-148
    std::optional<Decimal> baseQuantity;             // BT-149
    std::optional<std::string> baseQuantityUnitCode; // BT-150

    bool operator==(const ENPrice &) const = default;
};

// BG-30 (a sub-invoice line's BG-DEX-06)
struct ENLineVat
{
    std::optional<std::string> categoryCode; // BT-151
    std::optional<Decimal> rate;             // BT-152

    bool operator==(const ENLineVat &) const = default;
};

// BG-32 (a sub-invoice line's BG-DEX-08)
struct ENItemAttribute
{
    std::optional<std::string> name;  // BT-160
    std::optional<std::string> value; // BT-161

    bool operator==(const ENItemAttribute &) const = default;
};

// BG-31 (a sub-invoice line's BG-DEX-02)
struct ENItem
{
    std::optional<std::string> name;                     // BT-153
    std::optional<std::string> description;              // BT-154
    std::optional<ENIdentifier> sellersIdentifier;       // BT-155
    std::optional<ENIdentifier> buyersIdentifier;        // BT-156
    std::optional<ENIdentifier> standardIdentifier;      // BT-157
    std::vector<ENIdentifier> classificationIdentifiers; // BT-158
    std::optional<std::string> countryOfOrigin;          // BT-159
    std::vector<ENItemAttribute> attributes;             // BG-32

    bool operator==(const ENItem &) const = default;
};

// BG-25, or a sub-invoice line (BG-DEX-01) under its line.
struct ENLine
{
    std::optional<std::string> identifier;                 // BT-126
    std::optional<std::string> note;                       // BT-127
    std::optional<ENIdentifier> objectIdentifier;          // BT-128
    std::optional<Decimal> quantity;                       // BT-129
    std::optional<std::string> quantityUnitCode;           // BT-130
    std::optional<Decimal> netAmount;                      // BT-131
    std::optional<std::string> purchaseOrderLineReference; // BT-132
    std::optional<std::string> buyerAccountingReference;   // BT-133
    std::optional<ENPeriod> period;                        // BG-26
    std::vector<ENLineAllowanceCharge> allowances;         // BG-27
    std::vector<ENLineAllowanceCharge> charges;            // BG-28
    std::optional<ENPrice> price;                          // BG-29
    std::optional<ENLineVat> vat;                          // BG-30
    std::optional<ENItem> item;                            // BG-31
    std::vector<ENLine> subLines;                          // BG-DEX-01

    bool operator==(const ENLine &) const = default;
};

// BG-DEX-09
struct ENThirdPartyPayment
{
    std::optional<std::string> type;        // BT-DEX-001
    std::optional<Decimal> amount;          // BT-DEX-002
    std::optional<std::string> description; // BT-DEX-003

    bool operator==(const ENThirdPartyPayment &) const = default;
};

// The invoice (or credit note).
struct ENInvoice
{
    std::optional<std::string> number;                    // BT-1
    std::optional<Date> issueDate;                        // BT-2
    std::optional<std::string> typeCode;                  // BT-3
    std::optional<std::string> currencyCode;              // BT-5
    std::optional<std::string> vatAccountingCurrencyCode; // BT-6
    std::optional<Date> taxPointDate;                     // BT-7
    std::optional<std::string> taxPointDateCode;          // BT-8
    std::optional<Date> paymentDueDate;                   // BT-9
    std::optional<std::string> buyerReference;            // BT-10
    std::optional<std::string> projectReference;          // BT-11
    std::optional<std::string> contractReference;         // BT-12
    std::optional<std::string> purchaseOrderReference;    // BT-13
    std::optional<std::string> salesOrderReference;       // BT-14
    std::optional<std::string> receivingAdviceReference;  // BT-15
    std::optional<std::string> despatchAdviceReference;   // BT-16
    std::optional<std::string> tenderOrLotReference;      // BT-17
    std::optional<ENIdentifier> invoicedObjectIdentifier; // BT-18
    std::optional<std::string> buyerAccountingReference;  // BT-19
    std::optional<std::string> paymentTerms;              // BT-20
    std::vector<ENNote> notes;                            // BG-1
    std::optional<ENProcessControl> processControl;       // BG-2
    std::vector<ENPrecedingInvoice> precedingInvoices;    // BG-3
    std::optional<ENSeller> seller;                       // BG-4
    std::optional<ENBuyer> buyer;                         // BG-7
    std::optional<ENPayee> payee;                         // BG-10
    std::optional<ENTaxRepresentative> taxRepresentative; // BG-11
    std::optional<ENDelivery> delivery;                   // BG-13
    std::optional<ENPeriod> invoicingPeriod;              // BG-14
    // BG-16: one for each means of payment. The standard has one; a UBL invoice may offer
    // several (PaymentMeans of different codes), and none is dropped.
    std::vector<ENPaymentInstructions> paymentInstructions; // BG-16
    std::vector<ENDocumentAllowanceCharge> allowances;      // BG-20
    std::vector<ENDocumentAllowanceCharge> charges;         // BG-21
    std::optional<ENTotals> totals;                         // BG-22
    std::vector<ENVatBreakdown> vatBreakdown;               // BG-23
    std::vector<ENSupportingDocument> supportingDocuments;  // BG-24
    std::vector<ENLine> lines;                              // BG-25
    std::vector<ENThirdPartyPayment> thirdPartyPayments;    // BG-DEX-09

    bool operator==(const ENInvoice &) const = default;
};

} // namespace vellora::model
