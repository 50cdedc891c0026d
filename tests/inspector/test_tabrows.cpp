// SPDX-License-Identifier: MIT
#include "inspector/inspectortab.h"
#include "inspector/tabrows.h"
#include "support/decimals.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vellora::inspector {

// Readable failures for the row types.
void PrintTo(const InfoRowData &row, std::ostream *os)
{
    *os << '{' << static_cast<int>(row.label) << ": " << row.value << '}';
}

} // namespace vellora::inspector

namespace {

using namespace vellora::inspector;
using vellora::model::Date;
using vellora::model::Decimal;
using vellora::model::UBLAddress;
using vellora::model::UBLContact;
using vellora::model::UBLCountry;
using vellora::model::UBLCreditNoteLine;
using vellora::model::UBLDocumentInfo;
using vellora::model::UBLDocumentType;
using vellora::model::UBLInvoiceLine;
using vellora::model::UBLItem;
using vellora::model::UBLLegalEntity;
using vellora::model::UBLLegalMonetaryTotal;
using vellora::model::UBLParty;
using vellora::model::UBLPartyTaxScheme;
using vellora::model::UBLPayeeFinancialAccount;
using vellora::model::UBLPaymentMeans;
using vellora::model::UBLTaxTotal;
using vellora::sepa::NoPaymentInfoReason;

using vellora::testing::decimal;

// Locale handed to every row builder below; the expected texts such as "Mar 1, 2024" and
// "€1,000.00" hold only for this locale.
const std::string enUS = "en_US";

using Rows = std::vector<InfoRowData>;

// --- Tabs -------------------------------------------------------------------------------

TEST(InspectorTabs, HaveTheirRawTextsInOrder)
{
    // The texts must follow allInspectorTabs index by index, since the loop pairs them by position
    // and checks the mapping both ways.
    const char *expected[] = {"document", "supplier", "customer", "totals", "lines", "sepa"};
    // ASSERT rather than EXPECT, so the loop never reads past the six entries of expected when the
    // counts differ.
    ASSERT_EQ(allInspectorTabs.size(), std::size(expected));
    for (std::size_t i = 0; i < allInspectorTabs.size(); ++i) {
        const InspectorTab tab = allInspectorTabs[i];
        EXPECT_EQ(rawValue(tab), expected[i]);
        EXPECT_EQ(inspectorTabFromRawValue(expected[i]), tab);
    }
    // The lookup is exact: a different case, the empty string and a trailing blank all give
    // nullopt.
    EXPECT_EQ(inspectorTabFromRawValue("Document"), std::nullopt);
    EXPECT_EQ(inspectorTabFromRawValue(""), std::nullopt);
    EXPECT_EQ(inspectorTabFromRawValue("sepa "), std::nullopt);
}

// A complete invoice: parties, totals, lines and payment data for a QR code.
UBLDocumentInfo completeInvoice()
{
    // Every tab case starts from this invoice, and each change lambda removes a single piece of
    // it, so each case isolates the one condition that turns a view into an empty state.
    UBLDocumentInfo info;
    info.documentID = "INV-7";
    info.currency = "EUR";
    info.ublVersion = "2.1";
    info.issueDate = Date::fromYearMonthDay(2024, 3, 1);
    UBLParty supplier;
    supplier.partyNames = {"Muster GmbH"};
    info.supplierParty = supplier;
    UBLParty customer;
    customer.partyNames = {"Kunde AG"};
    info.customerParty = customer;
    UBLLegalMonetaryTotal total;
    // Payable 1234.5 in EUR is what TabContents expects to see again as "EUR1234.50" in the
    // payment info.
    total.payableAmount = decimal("1234.5");
    info.monetaryTotal = total;
    UBLPaymentMeans means;
    // Clearing this account is what makes sepa_without_account fall back to an empty state.
    means.payeeFinancialAccount = UBLPayeeFinancialAccount{"DE89370400440532013000", {}, {}};
    // Exactly one payment means, so the change lambdas can reach it through front().
    info.paymentMeans = {means};
    return info;
}

// One row of the tab table: kind is the expected TabContent kind, while emptyState and reason are
// expected only for empty states, and empty braces stand for nullopt.
struct TabContentCase
{
    const char *name;
    InspectorTab tab;
    // Runs on a fresh completeInvoice before tabContent is asked.
    std::function<void(UBLDocumentInfo &)> change;
    TabContent::Kind kind;
    std::optional<EmptyState> emptyState;
    std::optional<NoPaymentInfoReason> reason;
};

// Lets gtest name a failing parameter by its case name instead of dumping its bytes.
void PrintTo(const TabContentCase &c, std::ostream *os)
{
    *os << c.name;
}

// Shared no-op change for cases that test the complete invoice as built.
const auto unchanged = [](UBLDocumentInfo &) {};
using Kind = TabContent::Kind;
// All three SEPA empty cases share this empty state and differ only in their NoPaymentInfoReason.
const EmptyState noSEPA = EmptyState::noPaymentInfo;

// The document case replaces the whole invoice with a default one and still expects the document
// view, so that tab has no empty state.
const TabContentCase tabContentCases[] = {
    {"document_always",
     InspectorTab::document,
     [](UBLDocumentInfo &d) { d = UBLDocumentInfo(); },
     Kind::documentView,
     {},
     {}},
    {"supplier_present", InspectorTab::supplier, unchanged, Kind::supplierView, {}, {}},
    {"supplier_absent",
     InspectorTab::supplier,
     [](UBLDocumentInfo &d) { d.supplierParty.reset(); },
     Kind::emptyState,
     EmptyState::noSupplier,
     {}},
    {"customer_present", InspectorTab::customer, unchanged, Kind::customerView, {}, {}},
    {"customer_absent",
     InspectorTab::customer,
     [](UBLDocumentInfo &d) { d.customerParty.reset(); },
     Kind::emptyState,
     EmptyState::noCustomer,
     {}},
    {"totals_without_tax_total", InspectorTab::totals, unchanged, Kind::totalsView, {}, {}},
    {"tax_total_alone_is_empty",
     InspectorTab::totals,
     [](UBLDocumentInfo &d) {
         // The totals view depends on the monetary total: with it gone, a tax total alone still
         // yields noTotals.
         d.monetaryTotal.reset();
         d.taxTotal = UBLTaxTotal{decimal("19"), {}};
     },
     Kind::emptyState,
     EmptyState::noTotals,
     {}},
    {"lines_without_lines_still_the_lines_view",
     InspectorTab::lines,
     unchanged,
     Kind::linesView,
     {},
     {}},
    {"sepa_with_payment_data", InspectorTab::sepa, unchanged, Kind::sepaView, {}, {}},
    {"sepa_credit_note", InspectorTab::sepa,
     [](UBLDocumentInfo &d) { d.documentType = UBLDocumentType::creditNote; }, Kind::emptyState,
     noSEPA, NoPaymentInfoReason::creditNote},
    {"sepa_without_account", InspectorTab::sepa,
     [](UBLDocumentInfo &d) { d.paymentMeans.front().payeeFinancialAccount.reset(); },
     Kind::emptyState, noSEPA, NoPaymentInfoReason::noPaymentAccount},
    {"sepa_without_payable_amount", InspectorTab::sepa,
     [](UBLDocumentInfo &d) { d.monetaryTotal->payableAmount.reset(); }, Kind::emptyState, noSEPA,
     NoPaymentInfoReason::noPayableAmount},
};

class TabContents : public testing::TestWithParam<TabContentCase>
{};

TEST_P(TabContents, DecideBetweenViewAndEmptyState)
{
    const TabContentCase &c = GetParam();
    UBLDocumentInfo info = completeInvoice();
    // The change is applied before tabContent runs, so the content reflects the edited invoice.
    c.change(info);
    const TabContent content = tabContent(c.tab, info, {});
    EXPECT_EQ(content.kind, c.kind);
    EXPECT_EQ(content.emptyState, c.emptyState);
    EXPECT_EQ(content.noPaymentInfoReason, c.reason);
    // Payment info is present exactly when the kind is sepaView, so no empty state carries stray
    // payment data.
    EXPECT_EQ(content.paymentInfo.has_value(), c.kind == Kind::sepaView);
    if (content.paymentInfo) {
        // Code first, then two fraction digits with no grouping: 1234.5 becomes "EUR1234.50",
        // unlike the locale-formatted amounts on the totals tab.
        EXPECT_EQ(content.paymentInfo->amount, "EUR1234.50");
    }
}

// The case name becomes the test name, so each name has to be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Inspector, TabContents, testing::ValuesIn(tabContentCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Document tab -----------------------------------------------------------------------

struct DocumentCase
{
    const char *name;
    std::function<void(UBLDocumentInfo &)> change;
    // Expected rows in their exact order; the comparison is of whole vectors.
    Rows rows;
};

void PrintTo(const DocumentCase &c, std::ostream *os)
{
    *os << c.name;
}

// Rows come in a fixed order (type, ID, issue date, currency, UBL version). A missing issue date
// or an empty UBL version drops its row, while an empty document ID still gets a row with an empty
// value.
const DocumentCase documentCases[] = {
    {"invoice_all_rows",
     unchanged,
     {{RowLabel::documentType, "INVOICE"},
      {RowLabel::documentId, "INV-7"},
      {RowLabel::issueDate, "Mar 1, 2024"},
      {RowLabel::currency, "EUR"},
      {RowLabel::ublVersion, "2.1"}}},
    {"credit_note_type",
     [](UBLDocumentInfo &d) { d.documentType = UBLDocumentType::creditNote; },
     {{RowLabel::documentType, "CREDITNOTE"},
      {RowLabel::documentId, "INV-7"},
      {RowLabel::issueDate, "Mar 1, 2024"},
      {RowLabel::currency, "EUR"},
      {RowLabel::ublVersion, "2.1"}}},
    {"no_issue_date_four_rows",
     [](UBLDocumentInfo &d) { d.issueDate.reset(); },
     {{RowLabel::documentType, "INVOICE"},
      {RowLabel::documentId, "INV-7"},
      {RowLabel::currency, "EUR"},
      {RowLabel::ublVersion, "2.1"}}},
    {"empty_ubl_version_no_row",
     [](UBLDocumentInfo &d) { d.ublVersion.clear(); },
     {{RowLabel::documentType, "INVOICE"},
      {RowLabel::documentId, "INV-7"},
      {RowLabel::issueDate, "Mar 1, 2024"},
      {RowLabel::currency, "EUR"}}},
    {"fill_ins_shown",
     [](UBLDocumentInfo &d) {
         // Fill-in texts such as "Unknown" are shown as written and are not dropped like empty
         // values.
         d.documentID = "Unknown";
         d.currency = "Unknown";
         d.ublVersion = "Unknown";
     },
     {{RowLabel::documentType, "INVOICE"},
      {RowLabel::documentId, "Unknown"},
      {RowLabel::issueDate, "Mar 1, 2024"},
      {RowLabel::currency, "Unknown"},
      {RowLabel::ublVersion, "Unknown"}}},
    {"empty_id_still_a_row",
     [](UBLDocumentInfo &d) { d.documentID.clear(); },
     {{RowLabel::documentType, "INVOICE"},
      {RowLabel::documentId, ""},
      {RowLabel::issueDate, "Mar 1, 2024"},
      {RowLabel::currency, "EUR"},
      {RowLabel::ublVersion, "2.1"}}},
};

class DocumentRows : public testing::TestWithParam<DocumentCase>
{};

TEST_P(DocumentRows, ListTheHeaderFields)
{
    UBLDocumentInfo info = completeInvoice();
    GetParam().change(info);
    // The locale only affects the issue date, which formats 2024-03-01 as "Mar 1, 2024".
    EXPECT_EQ(documentRows(info, enUS), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Inspector, DocumentRows, testing::ValuesIn(documentCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Party tabs -------------------------------------------------------------------------

UBLParty fullParty()
{
    // Every field is filled, so each party case removes one piece and states its expectation as an
    // edit of fullPartyContent.
    UBLParty party;
    party.endpointID = "0088:4000001000005";
    // Two names, yet only the first one becomes the party name row.
    party.partyNames = {"Muster GmbH", "Muster Trading"};
    // Only the first two fields reach the rows, as registration name and company ID; the last two
    // fields show up in no expected row.
    party.legalEntity = UBLLegalEntity{"Muster GmbH & Co. KG", "HRB 1234", "0204", "GmbH"};
    party.partyTaxScheme = UBLPartyTaxScheme{"DE123456789", {}};
    // Of these fields, "Berlin-Mitte" and the country code "DE" appear nowhere in
    // fullPartyContent; the country is shown by its name.
    party.postalAddress =
        UBLAddress{"Hauptstraße 1", "Hinterhaus",   "Berlin",
                   "10115",         "Berlin-Mitte", UBLCountry{"DE", "Deutschland"}};
    // The contact name never becomes a row; only the phone and the email do.
    party.contact = UBLContact{"Erika Muster", "+49 30 123456", "erika@muster.example"};
    return party;
}

struct PartyCase
{
    const char *name;
    // Edits the full party before partyContent runs.
    std::function<void(UBLParty &)> change;
    std::function<void(PartyContent &)> expect; // changes the full party's content
};

void PrintTo(const PartyCase &c, std::ostream *os)
{
    *os << c.name;
}

// Expected content for the unchanged fullParty, which every case edits through its expect lambda.
PartyContent fullPartyContent()
{
    PartyContent content;
    content.rows = {{RowLabel::partyName, "Muster GmbH"},
                    {RowLabel::registrationName, "Muster GmbH & Co. KG"},
                    {RowLabel::companyId, "HRB 1234"},
                    {RowLabel::vatId, "DE123456789"}};
    // The street lines come first, then postal zone before city ("10115", "Berlin"), then the
    // country name.
    content.address =
        AddressBlock{{"Hauptstraße 1", "Hinterhaus"}, {"10115", "Berlin"}, "Deutschland"};
    content.contact =
        Rows{{RowLabel::phone, "+49 30 123456"}, {RowLabel::email, "erika@muster.example"}};
    return content;
}

const PartyCase partyCases[] = {
    {"full_party_first_name_only", [](UBLParty &) {}, [](PartyContent &) {}},
    {"no_names_no_name_row", [](UBLParty &p) { p.partyNames.clear(); },
     [](PartyContent &c) { c.rows.erase(c.rows.begin()); }},
    {"legal_form_alone_no_legal_rows",
     [](UBLParty &p) {
         // With registration name and company ID empty, both legal rows vanish and only the name
         // and VAT rows remain.
         p.legalEntity = UBLLegalEntity{{}, {}, "0204", "GmbH"};
     },
     [](PartyContent &c) {
         c.rows = {{RowLabel::partyName, "Muster GmbH"}, {RowLabel::vatId, "DE123456789"}};
     }},
    {"tax_scheme_without_company_id", [](UBLParty &p) { p.partyTaxScheme->companyID.reset(); },
     [](PartyContent &c) { c.rows.pop_back(); }},
    {"country_by_code_alone_no_country_line",
     [](UBLParty &p) {
         // A country with a code but no name leaves the address without a country line, since the
         // code is never shown.
         p.postalAddress->country = UBLCountry{"DE", std::nullopt};
     },
     [](PartyContent &c) { c.address->countryName.reset(); }},
    {"empty_address_still_a_section", [](UBLParty &p) { p.postalAddress = UBLAddress{}; },
     [](PartyContent &c) { c.address = AddressBlock{}; }},
    {"city_without_postal_zone",
     [](UBLParty &p) {
         // Without a postal zone the city stands alone on its line; without a street name the
         // additional street becomes the only street line.
         p.postalAddress->postalZone.reset();
         p.postalAddress->streetName.reset();
     },
     [](PartyContent &c) {
         c.address = AddressBlock{{"Hinterhaus"}, {"Berlin"}, "Deutschland"};
     }},
    {"no_address_no_section", [](UBLParty &p) { p.postalAddress.reset(); },
     [](PartyContent &c) { c.address.reset(); }},
    {"contact_name_alone_section_without_rows",
     [](UBLParty &p) {
         // A contact with only a name is still a section, but one with zero rows, unlike a missing
         // contact, which has no section.
         p.contact = UBLContact{"Erika Muster", {}, {}};
     },
     [](PartyContent &c) { c.contact = Rows{}; }},
    {"email_alone", [](UBLParty &p) { p.contact->telephone.reset(); },
     [](PartyContent &c) {
         c.contact = Rows{{RowLabel::email, "erika@muster.example"}};
     }},
    {"no_contact_no_section", [](UBLParty &p) { p.contact.reset(); },
     [](PartyContent &c) { c.contact.reset(); }},
    {"empty_party_nothing", [](UBLParty &p) { p = UBLParty{}; },
     [](PartyContent &c) { c = PartyContent{}; }},
};

class PartyRows : public testing::TestWithParam<PartyCase>
{};

TEST_P(PartyRows, ListRowsAddressAndContact)
{
    // Each run takes fresh copies, so the lambdas never leak changes into other cases.
    UBLParty party = fullParty();
    GetParam().change(party);
    PartyContent expected = fullPartyContent();
    GetParam().expect(expected);
    const PartyContent content = partyContent(party);
    // Comparing the three parts separately makes a failure name the part that differs.
    EXPECT_EQ(content.rows, expected.rows);
    EXPECT_EQ(content.address, expected.address);
    EXPECT_EQ(content.contact, expected.contact);
}

INSTANTIATE_TEST_SUITE_P(Inspector, PartyRows, testing::ValuesIn(partyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Totals tab -------------------------------------------------------------------------

UBLLegalMonetaryTotal fullTotal()
{
    // Written precision does not matter: "1000" and "1000.00" both show as "€1,000.00".
    UBLLegalMonetaryTotal total;
    total.lineExtensionAmount = decimal("1000");
    total.taxExclusiveAmount = decimal("1000.00");
    total.taxInclusiveAmount = decimal("1190");
    total.allowanceTotalAmount = decimal("10");
    total.chargeTotalAmount = decimal("20");
    total.prepaidAmount = decimal("100");
    total.payableRoundingAmount = decimal("0.01");
    // The payable amount never appears among the rows; it comes back separately as payableAmount.
    total.payableAmount = decimal("1090.01");
    return total;
}

struct TotalsCase
{
    const char *name;
    std::function<void(UBLLegalMonetaryTotal &)> change;
    // Its amount becomes the taxAmount row, placed between the tax-exclusive and tax-inclusive
    // rows.
    std::optional<UBLTaxTotal> taxTotal;
    // The document's currency code; it chooses the symbol, and an unknown code gives plain text.
    const char *currency;
    Rows rows;
    std::optional<std::string> payable;
};

void PrintTo(const TotalsCase &c, std::ostream *os)
{
    *os << c.name;
}

// The rows keep a fixed order, and any absent amount drops its row; the payable amount is reported
// on its own, and nullopt when absent.
const TotalsCase totalsCases[] = {
    {"all_rows_in_order",
     [](UBLLegalMonetaryTotal &) {},
     UBLTaxTotal{decimal("190"), {}},
     "EUR",
     {{RowLabel::lineExtensionAmount, "€1,000.00"},
      {RowLabel::taxExclusiveAmount, "€1,000.00"},
      {RowLabel::taxAmount, "€190.00"},
      {RowLabel::taxInclusiveAmount, "€1,190.00"},
      {RowLabel::allowanceTotalAmount, "€10.00"},
      {RowLabel::chargeTotalAmount, "€20.00"},
      {RowLabel::prepaidAmount, "€100.00"},
      {RowLabel::roundingAmount, "€0.01"}},
     "€1,090.01"},
    {"payable_alone",
     [](UBLLegalMonetaryTotal &t) {
         // Resetting to a default total leaves only the payable amount, so no rows appear and the
         // payable is "€5.00".
         t = UBLLegalMonetaryTotal{};
         t.payableAmount = decimal("5");
     },
     std::nullopt,
     "EUR",
     {},
     "€5.00"},
    {"without_payable_ends_with_the_divider",
     [](UBLLegalMonetaryTotal &t) {
         // Without a payable amount the content still has its rows, but payableAmount is nullopt.
         t = UBLLegalMonetaryTotal{};
         t.taxInclusiveAmount = decimal("5");
     },
     std::nullopt,
     "EUR",
     {{RowLabel::taxInclusiveAmount, "€5.00"}},
     std::nullopt},
    {"tax_total_without_amount_no_tax_row",
     [](UBLLegalMonetaryTotal &t) {
         // A tax total whose amount is nullopt adds no tax row.
         t = UBLLegalMonetaryTotal{};
         t.payableAmount = decimal("5");
     },
     UBLTaxTotal{std::nullopt, {}},
     "EUR",
     {},
     "€5.00"},
    {"document_currency_used",
     [](UBLLegalMonetaryTotal &t) {
         // The currency argument, not the locale, picks the symbol: USD gives "$0.95" and "$5.00".
         t = UBLLegalMonetaryTotal{};
         t.payableAmount = decimal("5");
     },
     UBLTaxTotal{decimal("0.95"), {}},
     "USD",
     {{RowLabel::taxAmount, "$0.95"}},
     "$5.00"},
    {"unknown_currency_plain",
     [](UBLLegalMonetaryTotal &t) {
         // An unknown code falls back to the raw decimal text, a blank and the code, so 5.5 stays
         // "5.5 Unknown" without padding.
         t = UBLLegalMonetaryTotal{};
         t.payableAmount = decimal("5.5");
     },
     std::nullopt,
     "Unknown",
     {},
     "5.5 Unknown"},
};

class TotalsRows : public testing::TestWithParam<TotalsCase>
{};

TEST_P(TotalsRows, ListAmountsThenThePayable)
{
    UBLLegalMonetaryTotal total = fullTotal();
    GetParam().change(total);
    // The locale is passed separately from the currency, and only decides the separators.
    const TotalsContent content =
        totalsContent(total, GetParam().taxTotal, GetParam().currency, enUS);
    EXPECT_EQ(content.rows, GetParam().rows);
    EXPECT_EQ(content.payableAmount, GetParam().payable);
}

INSTANTIATE_TEST_SUITE_P(Inspector, TotalsRows, testing::ValuesIn(totalsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Lines tab --------------------------------------------------------------------------

UBLInvoiceLine invoiceLine(std::string id, std::optional<std::string> name,
                           std::optional<const char *> quantity,
                           std::optional<std::string> unitCode, std::optional<const char *> amount)
{
    // Sets only the fields it is given; a nullopt name leaves the item unset rather than creating
    // an item without a name.
    UBLInvoiceLine line;
    line.id = std::move(id);
    if (name) {
        UBLItem item;
        item.name = name;
        line.item = item;
    }
    if (quantity) {
        line.invoicedQuantity = decimal(*quantity);
    }
    // The unit code is copied as it is, nullopt included.
    line.invoicedQuantityUnitCode = std::move(unitCode);
    if (amount) {
        line.lineExtensionAmount = decimal(*amount);
    }
    return line;
}

TEST(LinesContent, InvoiceLinesInOrderAlsoWithSharedIds)
{
    UBLDocumentInfo info = completeInvoice();
    // Two lines share the ID "1" and one has an empty ID; all three rows must survive in their
    // given order.
    info.invoiceLines = {invoiceLine("1", "Widget", "2.500", "C62", "25"),
                         invoiceLine("1", "Gadget", "1", std::nullopt, "10"),
                         invoiceLine("", std::nullopt, std::nullopt, "H87", std::nullopt)};
    const LinesContent content = linesContent(info);
    EXPECT_EQ(content.caption, LinesCaption::invoiceLines);
    // ASSERT, so the indexing below stays in range.
    ASSERT_EQ(content.rows.size(), 3u);
    EXPECT_EQ(content.rows[0].itemName, "Widget");
    EXPECT_EQ(content.rows[1].itemName, "Gadget");
    EXPECT_EQ(content.rows[2].itemName, std::nullopt);
    for (const DocumentLineRow &row : content.rows) {
        // Rows take the document currency, since lines here carry none of their own.
        EXPECT_EQ(row.currency, "EUR");
    }
}

TEST(LinesContent, CreditNoteLines)
{
    UBLDocumentInfo info = completeInvoice();
    // The credit-note type makes linesContent read creditNoteLines and caption them as such.
    info.documentType = UBLDocumentType::creditNote;
    UBLCreditNoteLine line;
    line.id = "1";
    line.creditedQuantity = decimal("3");
    line.creditedQuantityUnitCode = "HUR";
    line.lineExtensionAmount = decimal("-30");
    // An item without a name still gives the row a nullopt itemName.
    line.item = UBLItem{};
    info.creditNoteLines = {line};
    const LinesContent content = linesContent(info);
    EXPECT_EQ(content.caption, LinesCaption::creditNoteLines);
    ASSERT_EQ(content.rows.size(), 1u);
    // Fields in order: item name, quantity, unit code, amount and document currency.
    const DocumentLineRow expected{std::nullopt, decimal("3"), "HUR", decimal("-30"), "EUR"};
    EXPECT_EQ(content.rows[0], expected);
    EXPECT_EQ(content.rows[0].quantityText(enUS), "3 HUR");
    // A negative amount keeps its sign before the currency symbol: -30 becomes "-€30.00".
    EXPECT_EQ(content.rows[0].amountText(enUS), "-€30.00");
}

TEST(LinesContent, NoLinesNoCaption)
{
    // With no lines there is no caption and there are no rows, while TabContents still picks the
    // lines view.
    const LinesContent content = linesContent(completeInvoice());
    EXPECT_EQ(content.caption, std::nullopt);
    EXPECT_TRUE(content.rows.empty());
}

struct LineTextCase
{
    const char *name;
    DocumentLineRow row;
    std::optional<std::string> quantity;
    std::optional<std::string> amount;
};

void PrintTo(const LineTextCase &c, std::ostream *os)
{
    *os << c.name;
}

// Quantities are shown with at most two fraction digits, grouped and without trailing zeros, then
// a blank and the raw unit code: "2.500" becomes "2.5 C62". A missing unit still leaves the blank,
// and a missing value gives nullopt.
const LineTextCase lineTextCases[] = {
    {"quantity_with_unit",
     {"Widget", decimal("2.500"), "C62", decimal("25"), "EUR"},
     "2.5 C62",
     "€25.00"},
    {"quantity_without_unit_ends_with_blank",
     {"Widget", decimal("2.5"), std::nullopt, decimal("25"), "EUR"},
     "2.5 ",
     "€25.00"},
    {"quantity_grouped_and_rounded",
     {{}, decimal("1234.567"), "KGM", {}, "EUR"},
     "1,234.57 KGM",
     std::nullopt},
    {"unit_code_raw_not_translated", {{}, decimal("1"), "XPP", {}, "EUR"}, "1 XPP", std::nullopt},
    {"neither_quantity_nor_amount", {"Widget", {}, "C62", {}, "EUR"}, std::nullopt, std::nullopt},
    {"amount_in_document_currency",
     {{}, {}, {}, decimal("1000"), "GBP"},
     std::nullopt,
     "£1,000.00"},
};

class LineTexts : public testing::TestWithParam<LineTextCase>
{};

TEST_P(LineTexts, FormatQuantityAndAmount)
{
    // Both texts take the locale, which decides grouping and the decimal sign.
    EXPECT_EQ(GetParam().row.quantityText(enUS), GetParam().quantity);
    EXPECT_EQ(GetParam().row.amountText(enUS), GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(Inspector, LineTexts, testing::ValuesIn(lineTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
