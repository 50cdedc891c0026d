// SPDX-License-Identifier: MIT
#include "tabrows.h"

#include "model/text.h"
#include "valueformat.h"

namespace vellora::inspector {

namespace {

// Appends a row only when the optional holds a value; a present but empty string still gives a row
// with empty text.
void addIfPresent(std::vector<InfoRowData> &rows, RowLabel label,
                  const std::optional<std::string> &value)
{
    if (value) {
        rows.push_back({label, *value});
    }
}

// An absent amount gives no row. A present one always gives a row, because formatCurrency falls
// back to plain text such as "1234.5 Unknown" when the currency is not a three-letter code.
void addAmount(std::vector<InfoRowData> &rows, RowLabel label,
               const std::optional<model::Decimal> &amount, std::string_view currency,
               const std::string &locale)
{
    if (amount) {
        rows.push_back({label, formatCurrency(currency, *amount, locale)});
    }
}

// Serves invoice and credit-note lines alike through their shared `item` and `lineExtensionAmount`
// members. Quantity and unit are passed in because the two line types name them differently.
// Without an item, the name stays nullopt. The currency is always the document's.
template <typename Line>
DocumentLineRow lineRow(const Line &line, const std::optional<model::Decimal> &quantity,
                        const std::optional<std::string> &unitCode, const std::string &currency)
{
    DocumentLineRow row;
    if (line.item) {
        row.itemName = line.item->name;
    }
    row.quantity = quantity;
    row.unitCode = unitCode;
    row.amount = line.lineExtensionAmount;
    row.currency = currency;
    return row;
}

} // namespace

// The rows come in a fixed order: type, ID, optional issue date, currency, optional UBL version.
// Type, ID and currency are always present, even when empty.
std::vector<InfoRowData> documentRows(const model::UBLDocumentInfo &info, const std::string &locale)
{
    std::vector<InfoRowData> rows;
    // The model's raw document-type text is upper-cased for display.
    rows.push_back({RowLabel::documentType, model::upperCased(model::rawValue(info.documentType))});
    rows.push_back({RowLabel::documentId, info.documentID});
    if (info.issueDate) {
        rows.push_back({RowLabel::issueDate, formatIssueDate(*info.issueDate, locale)});
    }
    rows.push_back({RowLabel::currency, info.currency});
    if (!info.ublVersion.empty()) {
        rows.push_back({RowLabel::ublVersion, info.ublVersion});
    }
    return rows;
}

PartyContent partyContent(const model::UBLParty &party)
{
    PartyContent content;
    // Only the first of several party names is shown.
    if (!party.partyNames.empty()) {
        content.rows.push_back({RowLabel::partyName, party.partyNames.front()});
    }
    if (party.legalEntity) {
        addIfPresent(content.rows, RowLabel::registrationName, party.legalEntity->registrationName);
        addIfPresent(content.rows, RowLabel::companyId, party.legalEntity->companyID);
    }
    if (party.partyTaxScheme) {
        addIfPresent(content.rows, RowLabel::vatId, party.partyTaxScheme->companyID);
    }
    // The block exists whenever a postal address does, even if every piece is absent; its vectors
    // are then empty and countryName is nullopt.
    if (const auto &address = party.postalAddress) {
        AddressBlock block;
        // Iterating over pointers to the optionals lets both street fields share one test, and
        // keeps street name before additional street name.
        for (const auto *line : {&address->streetName, &address->additionalStreetName}) {
            if (*line) {
                block.streetLines.push_back(**line);
            }
        }
        for (const auto *piece : {&address->postalZone, &address->cityName}) {
            if (*piece) {
                block.postalCityRow.push_back(**piece);
            }
        }
        // A country given only by a code leaves countryName empty.
        if (address->country) {
            block.countryName = address->country->name;
        }
        content.address = std::move(block);
    }
    // A contact with neither phone nor email still yields an empty vector, which differs from
    // nullopt for the view.
    if (const auto &contact = party.contact) {
        std::vector<InfoRowData> rows;
        addIfPresent(rows, RowLabel::phone, contact->telephone);
        addIfPresent(rows, RowLabel::email, contact->electronicMail);
        content.contact = std::move(rows);
    }
    return content;
}

// The rows come in a fixed order: line extension, tax exclusive, tax amount (only with a tax
// total), tax inclusive, allowance, charge, prepaid, rounding. Each row appears only when its
// amount is present.
TotalsContent totalsContent(const model::UBLLegalMonetaryTotal &total,
                            const std::optional<model::UBLTaxTotal> &taxTotal,
                            std::string_view currency, const std::string &locale)
{
    TotalsContent content;
    auto &rows = content.rows;
    addAmount(rows, RowLabel::lineExtensionAmount, total.lineExtensionAmount, currency, locale);
    addAmount(rows, RowLabel::taxExclusiveAmount, total.taxExclusiveAmount, currency, locale);
    if (taxTotal) {
        addAmount(rows, RowLabel::taxAmount, taxTotal->taxAmount, currency, locale);
    }
    addAmount(rows, RowLabel::taxInclusiveAmount, total.taxInclusiveAmount, currency, locale);
    addAmount(rows, RowLabel::allowanceTotalAmount, total.allowanceTotalAmount, currency, locale);
    addAmount(rows, RowLabel::chargeTotalAmount, total.chargeTotalAmount, currency, locale);
    addAmount(rows, RowLabel::prepaidAmount, total.prepaidAmount, currency, locale);
    addAmount(rows, RowLabel::roundingAmount, total.payableRoundingAmount, currency, locale);
    // The payable amount is kept out of `rows` so that it can be drawn apart after the divider.
    if (total.payableAmount) {
        content.payableAmount = formatCurrency(currency, *total.payableAmount, locale);
    }
    return content;
}

// Rounds half to even to at most two fraction digits, so 0.125 gives "0.12". Without a unit code
// the text still ends in the blank: 2.5 gives "2.5 ".
std::optional<std::string> DocumentLineRow::quantityText(const std::string &locale) const
{
    if (!quantity) {
        return std::nullopt;
    }
    return formatNumber(*quantity, 2, locale) + ' ' + unitCode.value_or(std::string());
}

std::optional<std::string> DocumentLineRow::amountText(const std::string &locale) const
{
    if (!amount) {
        return std::nullopt;
    }
    return formatCurrency(currency, *amount, locale);
}

// Invoice lines win; credit-note lines are read only when there are no invoice lines. With
// neither, caption stays nullopt and rows stays empty, which the lines view takes as its empty
// state.
LinesContent linesContent(const model::UBLDocumentInfo &info)
{
    LinesContent content;
    if (!info.invoiceLines.empty()) {
        content.caption = LinesCaption::invoiceLines;
        // Reserving the exact count avoids regrowing the vector on long invoices.
        content.rows.reserve(info.invoiceLines.size());
        for (const model::UBLInvoiceLine &line : info.invoiceLines) {
            content.rows.push_back(
                lineRow(line, line.invoicedQuantity, line.invoicedQuantityUnitCode, info.currency));
        }
    } else if (!info.creditNoteLines.empty()) {
        content.caption = LinesCaption::creditNoteLines;
        content.rows.reserve(info.creditNoteLines.size());
        for (const model::UBLCreditNoteLine &line : info.creditNoteLines) {
            content.rows.push_back(
                lineRow(line, line.creditedQuantity, line.creditedQuantityUnitCode, info.currency));
        }
    }
    return content;
}

} // namespace vellora::inspector
