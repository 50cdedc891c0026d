// SPDX-License-Identifier: MIT
// The inspector panel, its tabs and building blocks, driven without a screen.
#include "inspector/views/inspectorlinesview.h"
#include "inspector/views/inspectorpanel.h"
#include "inspector/views/inspectortexts.h"
#include "inspector/views/inspectortotalsview.h"
#include "sepa/sepainforows.h"
#include "sepa/views/inspectorsepaview.h"
#include "support/decimals.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace vellora::inspector;
using namespace vellora::inspector::views;
using namespace vellora::ui;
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
using vellora::model::UBLLegalMonetaryTotal;
using vellora::model::UBLParty;
using vellora::model::UBLPayeeFinancialAccount;
using vellora::model::UBLPaymentMeans;
using vellora::model::UBLTaxTotal;
using Tab = InspectorPanel::InspectorTab;
using Change = std::function<void(UBLDocumentInfo &)>;

// These declarations let QTest data columns hold the tab enum, the change callback and the empty
// state, because QTest::addColumn stores each value in a QVariant.
Q_DECLARE_METATYPE(Tab)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(vellora::inspector::EmptyState)

namespace {

using vellora::testing::decimal;

// The item is created only when a name is given, so a line built without a name has no item at
// all; the cardless-name check in linesListEveryLineOnceInOrder depends on this. The unit is
// always C62, which is why quantities show as, for example, "2.5 C62".
UBLInvoiceLine invoiceLine(std::string id, std::optional<std::string> name, const char *quantity,
                           const char *amount)
{
    UBLInvoiceLine line;
    line.id = std::move(id);
    if (name) {
        UBLItem item;
        item.name = std::move(name);
        line.item = item;
    }
    line.invoicedQuantity = decimal(quantity);
    line.invoicedQuantityUnitCode = "C62";
    line.lineExtensionAmount = decimal(amount);
    return line;
}

// A complete invoice in euro with parties, totals, two lines and payment data.
UBLDocumentInfo invoice()
{
    UBLDocumentInfo info;
    info.documentID = "INV-7";
    info.currency = "EUR";
    info.ublVersion = "2.1";
    info.issueDate = Date::fromYearMonthDay(2024, 3, 1);
    UBLParty supplier;
    supplier.partyNames = {"Muster GmbH"};
    supplier.postalAddress =
        UBLAddress{"Hauptstraße 1", {}, "Berlin", "10115", {}, UBLCountry{"DE", std::nullopt}};
    supplier.contact = UBLContact{"Erika", {}, "erika@muster.example"};
    info.supplierParty = supplier;
    UBLParty customer;
    customer.partyNames = {"Kunde AG"};
    info.customerParty = customer;
    UBLLegalMonetaryTotal total;
    total.lineExtensionAmount = decimal("1037.39");
    total.payableAmount = decimal("1234.5");
    info.monetaryTotal = total;
    info.taxTotal = UBLTaxTotal{decimal("197.11"), {}};
    // Both lines deliberately share id 1. The lines tests count three rows for three lines, which
    // shows that lines are listed by position and not merged by id.
    info.invoiceLines = {invoiceLine("1", "Widget", "2.500", "25"),
                         invoiceLine("1", "Gadget", "1", "10")};
    UBLPaymentMeans means;
    means.payeeFinancialAccount = UBLPayeeFinancialAccount{"DE89370400440532013000", {}, {}};
    means.instructionNote = "Order 4711";
    // The payable amount 1234.5 and this single means of payment are what the SEPA tab needs. The
    // tab shows the amount as €1,234.50 and the instruction note as the payment reference.
    info.paymentMeans = {means};
    return info;
}

// The label and value texts of every InfoRow below `widget`, in order, "LABEL=value".
QStringList infoRows(const QWidget *widget)
{
    QStringList rows;
    for (const InfoRow *row : widget->findChildren<InfoRow *>()) {
        // InfoRow upper-cases only its label, so entries read like "DOCUMENT TYPE=INVOICE". The
        // value keeps its case.
        rows << row->labelView()->text() + QLatin1Char('=') + row->valueView()->text();
    }
    return rows;
}

// Collects the text of each section header below the widget. Headers upper-case their text, so the
// expected lists hold entries such as "ADDRESS".
QStringList sectionHeaders(const QWidget *widget)
{
    QStringList titles;
    for (const InspectorSectionHeader *header : widget->findChildren<InspectorSectionHeader *>()) {
        titles << header->text();
    }
    return titles;
}

// The interface's name of every value the core hands the inspector, in a fixed order: the
// row labels, the payable amount's label, the lines captions, the tab titles, the SEPA labels.
QStringList coreValueNames()
{
    using vellora::sepa::SEPAInfoLabel;
    QStringList names;
    // The cast assumes the RowLabel values run without gaps from 0 up to roundingAmount. A label
    // placed after roundingAmount would not be reached by this loop.
    for (int i = 0; i <= int(RowLabel::roundingAmount); ++i) {
        names << rowLabelText(RowLabel(i));
    }
    // The order of these appends must match the English–German table in
    // namesOfTheCoresValues_data, because each test row picks its name by index.
    names << payableAmountLabelText() << linesCaptionText(LinesCaption::invoiceLines)
          << linesCaptionText(LinesCaption::creditNoteLines);
    for (InspectorTab tab : allInspectorTabs) {
        names << tabTitleText(tab);
    }
    for (SEPAInfoLabel label : {SEPAInfoLabel::beneficiary, SEPAInfoLabel::iban, SEPAInfoLabel::bic,
                                SEPAInfoLabel::amount, SEPAInfoLabel::paymentReference}) {
        names << vellora::sepa::views::sepaInfoLabelText(label);
    }
    return names;
}

} // namespace

// QtTest runs these private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name. Translations are installed on the shared application
// instance, so a test that switches to German switches back to English before later tests read any
// text.
class TestInspectorViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An en_US default locale fixes the formats the expected strings are written in. Dates
        // show as "Mar 1, 2024" and euro amounts as "€1,037.39".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The check requires the value returned for English to be non-empty; otherwise the whole
        // suite stops here.
        QVERIFY(!vellora::ui::installTranslations(*QCoreApplication::instance(),
                                                  QLocale(QLocale::English))
                     .isEmpty());
    }

    // What the interface calls each value the core hands it, in English and German: labels
    // with a key come from the tables, the inspector's fixed wording reads the same in both.
    void namesOfTheCoresValues_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // The English text doubles as each row's name, and the index selects the entry of
        // coreValueNames at the same position.
        const std::pair<const char *, const char *> names[] = {
            {"Document type", "Dokumentart"},
            {"Document number", "Dokumentnummer"},
            {"Issue date", "Rechnungsdatum"},
            {"Currency", "Währung"},
            {"UBL version", "UBL-Version"},
            {"Name", "Name"},
            {"Registered name", "Eingetragener Name"},
            {"Company ID", "Registernummer"},
            {"VAT ID", "USt-IdNr."},
            {"Phone", "Telefon"},
            {"Email", "E-Mail"},
            {"Sum of line amounts", "Summe der Positionen"},
            {"Total without tax", "Gesamtbetrag ohne Steuer"},
            {"Tax Amount", "Tax Amount"},
            {"Total with tax", "Gesamtbetrag mit Steuer"},
            {"Allowances", "Nachlässe"},
            {"Charges", "Zuschläge"},
            {"Prepaid amount", "Vorausbezahlter Betrag"},
            {"Rounding amount", "Rundungsbetrag"},
            {"Amount due", "Zahlbetrag"},
            {"Invoice Lines", "Invoice Lines"},
            {"Credit Note Lines", "Credit Note Lines"},
            {"Document", "Dokument"},
            {"Supplier", "Lieferant"},
            {"Customer", "Kunde"},
            {"Totals", "Totals"},
            {"Lines", "Lines"},
            {"SEPA", "SEPA"},
            {"Beneficiary", "Empfänger"},
            {"IBAN", "IBAN"},
            {"BIC", "BIC"},
            {"Amount", "Betrag"},
            {"Payment reference", "Verwendungszweck"},
        };
        // Stops before any row is created when the table and coreValueNames differ in length, so
        // neither can grow without the other.
        QCOMPARE(std::size(names), std::size_t(coreValueNames().size()));
        for (int i = 0; i < int(std::size(names)); ++i) {
            QTest::newRow(names[i].first)
                << i << QString::fromUtf8(names[i].first) << QString::fromUtf8(names[i].second);
        }
    }

    void namesOfTheCoresValues()
    {
        QFETCH(int, index);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QCOMPARE(coreValueNames().at(index), english);
        // English is reinstalled before the German name is compared. QCOMPARE returns from the
        // slot on failure, and comparing last means a mismatch cannot leave German installed for
        // the tests that follow.
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(QLocale::German));
        const QString inGerman = coreValueNames().at(index);
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
        QCOMPARE(inGerman, german);
    }

    void emptyStatesOfTheCore_data()
    {
        QTest::addColumn<EmptyState>("state");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // A null QString stands for "no message" and is turned into an empty optional in
        // emptyStatesOfTheCore. An empty literal would not be null, so it would not mean the same
        // thing.
        QTest::newRow("supplier") << EmptyState::noSupplier << "info.circle"
                                  << "No supplier information" << QString();
        QTest::newRow("customer") << EmptyState::noCustomer << "info.circle"
                                  << "No customer information" << QString();
        QTest::newRow("totals") << EmptyState::noTotals << "info.circle"
                                << "No totals information" << QString();
        QTest::newRow("sepa") << EmptyState::noPaymentInfo << "qrcode"
                              << "No SEPA Payment Info"
                              << "This UBL document does not contain the required payment "
                                 "information (IBAN, amount, beneficiary) to generate a SEPA QR "
                                 "code.";
    }

    void emptyStatesOfTheCore()
    {
        QFETCH(EmptyState, state);
        QFETCH(QString, symbol);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // A null QString is turned into an empty optional so it can be compared with
        // EmptyStateTexts::message, which is an optional.
        const std::optional<QString> expectedMessage =
            message.isNull() ? std::nullopt : std::optional<QString>(message);
        // The same fixed wording in both languages.
        for (const QLocale::Language language : {QLocale::English, QLocale::German}) {
            vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(language));
            const EmptyStateTexts texts = emptyStateTexts(state);
            QCOMPARE(texts.symbol, symbol);
            QCOMPARE(texts.title, title);
            QCOMPARE(texts.message, expectedMessage);
        }
        // Switches back to English so that noLinesTexts and the tests after this one read English
        // text.
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
        // The braced struct needs its own parentheses because QCOMPARE is a macro and would
        // otherwise split its arguments at the commas.
        QCOMPARE(noLinesTexts(), (EmptyStateTexts{QStringLiteral("list.bullet"),
                                                  QStringLiteral("No line items"), std::nullopt}));
    }

    void tabSymbols()
    {
        QStringList symbols;
        for (InspectorTab tab : allInspectorTabs) {
            symbols << tabSymbol(tab);
        }
        // The symbols follow the order of allInspectorTabs, one symbol per tab. The extra
        // parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(symbols, (QStringList{"doc.text", "building.2", "person.crop.circle",
                                       "dollarsign.circle", "list.bullet.rectangle", "qrcode"}));
    }

    void infoRowUpperCasesItsLabelOnly_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shownLabel");
        // ß becomes SS, so the label grows by one character. This shows that upper-casing uses
        // full Unicode mapping rather than mapping one character to one.
        QTest::newRow("sharp s becomes SS") << "Straße"
                                            << "Hauptstraße 1"
                                            << "STRASSE";
        QTest::newRow("accents kept") << "Société générale"
                                      << "x"
                                      << "SOCIÉTÉ GÉNÉRALE";
        // Upper-cased without the Turkish rules, i must become a plain I. This gives IBAN, not a
        // form with a dotted capital İ.
        QTest::newRow("dotted i without Turkish rules") << "iban"
                                                        << "x"
                                                        << "IBAN";
        QTest::newRow("empty value keeps its line") << "Note"
                                                    << ""
                                                    << "NOTE";
    }

    void infoRowUpperCasesItsLabelOnly()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, shownLabel);
        InfoRow row(label, value);
        QCOMPARE(row.labelView()->text(), shownLabel);
        QCOMPARE(row.valueView()->text(), value);
        // The value can be selected with both the mouse and the keyboard so that it can be copied,
        // while the label cannot be selected.
        QVERIFY(row.valueView()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(row.valueView()->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(!row.labelView()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // A row with an empty value must still keep height for the value. The row must also be
        // taller than its label alone, which shows that the value takes space of its own.
        QVERIFY(row.valueView()->minimumHeight() > 0);
        QCOMPARE(row.sizeHint().height() > row.labelView()->sizeHint().height(), true);
    }

    void infoRowValueCanBeCopied()
    {
        InfoRow row(QStringLiteral("IBAN"), QStringLiteral("DE89370400440532013000"));
        // Key events and focus reach the label only once a real window is exposed, so the row is
        // shown and the test waits for it.
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        row.valueView()->setFocus();
        QTest::keySequence(row.valueView(), QKeySequence::SelectAll);
        QCOMPARE(row.valueView()->selectedText(), QStringLiteral("DE89370400440532013000"));
        // Clearing the clipboard first guarantees that the text found after Copy comes from this
        // copy and not from anything left there earlier.
        QApplication::clipboard()->clear();
        QTest::keySequence(row.valueView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("DE89370400440532013000"));
    }

    void sectionHeaderLooksLikeALabel()
    {
        // The header upper-cases its text the same way InfoRow does ("straße" becomes "STRASSE").
        // It also uses the same font and foreground role as a row label, so both look alike.
        InspectorSectionHeader header(QStringLiteral("Anschrift straße"));
        QCOMPARE(header.text(), QStringLiteral("ANSCHRIFT STRASSE"));
        InfoRow row(QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(header.font(), row.labelView()->font());
        QCOMPARE(header.foregroundRole(), row.labelView()->foregroundRole());
    }

    void emptyStateShowsTheMessageOnlyWhenGiven()
    {
        InspectorEmptyStateView plain(QStringLiteral("info.circle"), QStringLiteral("Nothing"));
        // Without a message no message label is created at all: the view holds exactly one QLabel,
        // and messageView returns null.
        QVERIFY(!plain.messageView());
        QCOMPARE(plain.findChildren<QLabel *>().size(), 1);
        InspectorEmptyStateView withMessage(QStringLiteral("qrcode"), QStringLiteral("Nothing"),
                                            QStringLiteral("Because."));
        QVERIFY(withMessage.messageView());
        QCOMPARE(withMessage.messageView()->text(), QStringLiteral("Because."));
        // Without a message the view is shorter: no gap is kept for it.
        QVERIFY(plain.sizeHint().height() < withMessage.sizeHint().height());
    }

    void tabBarListsTheSixTabsInOrder()
    {
        InspectorPanel panel(invoice());
        // Object names stay the same in every language, so the buttons are matched by name and
        // position. A new panel starts on the document tab.
        const QStringList names{"document", "supplier", "customer", "totals", "lines", "sepa"};
        const QStringList titles{"Document", "Supplier", "Customer", "Totals", "Lines", "SEPA"};
        // The check assumes findChildren returns the buttons in the order the bar created them.
        const auto buttons = panel.tabBar()->findChildren<InspectorTabButton *>();
        QCOMPARE(buttons.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(buttons[i]->objectName(), names[i]);
            QCOMPARE(buttons[i]->text(), titles[i]);
        }
        QCOMPARE(panel.selectedTab(), Tab::document);
        QVERIFY(panel.tabBar()->button(Tab::document)->isSelected());
        QVERIFY(!panel.tabBar()->button(Tab::sepa)->isSelected());
    }

    void clickingATabSelectsIt()
    {
        InspectorPanel panel(invoice());
        panel.resize(300, 700);
        panel.show();
        // The spy counts selectedTabChanged signals. A click on a new tab must emit exactly one,
        // and the later click on the tab already selected must emit none.
        QSignalSpy changed(&panel, &InspectorPanel::selectedTabChanged);
        QTest::mouseClick(panel.tabBar()->button(Tab::totals), Qt::LeftButton);
        QCOMPARE(panel.selectedTab(), Tab::totals);
        QVERIFY(panel.tabBar()->button(Tab::totals)->isSelected());
        QVERIFY(!panel.tabBar()->button(Tab::document)->isSelected());
        // Selecting the totals tab replaces the panel's content with an InspectorTotalsView.
        QVERIFY(qobject_cast<InspectorTotalsView *>(panel.content()));
        QCOMPARE(changed.count(), 1);
        // The selected tab again changes nothing, not even the content.
        QWidget *content = panel.content();
        QTest::mouseClick(panel.tabBar()->button(Tab::totals), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(panel.content(), content);
    }

    void creditNoteHasTheSameTabs()
    {
        UBLDocumentInfo note = invoice();
        note.documentType = UBLDocumentType::creditNote;
        InspectorPanel invoicePanel(invoice());
        InspectorPanel notePanel(note);
        for (InspectorTab tab : allInspectorTabs) {
            // A credit note must show the same six tab titles as an invoice; only the data behind
            // the tabs differs.
            QCOMPARE(notePanel.tabBar()->button(tab)->text(),
                     invoicePanel.tabBar()->button(tab)->text());
        }
    }

    // Each tab's rows, captions and empty states, as the panel shows them.
    void tabShowsItsRows_data()
    {
        QTest::addColumn<Tab>("tab");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("emptyTitle");

        // The "none" change leaves the invoice unchanged, so the row shows the data exactly as
        // invoice() builds it.
        const Change none = [](UBLDocumentInfo &) {};
        QTest::newRow("document invoice")
            << Tab::document << none
            << QStringList{"DOCUMENT TYPE=INVOICE", "DOCUMENT NUMBER=INV-7",
                           "ISSUE DATE=Mar 1, 2024", "CURRENCY=EUR", "UBL VERSION=2.1"}
            << QStringList{} << QString();
        // Without a date and with an empty version, the two rows disappear rather than show empty
        // values, leaving three rows instead of five.
        QTest::newRow("document credit note without date or version")
            << Tab::document << Change([](UBLDocumentInfo &d) {
                   d.documentType = UBLDocumentType::creditNote;
                   d.issueDate.reset();
                   d.ublVersion.clear();
               })
            << QStringList{"DOCUMENT TYPE=CREDITNOTE", "DOCUMENT NUMBER=INV-7", "CURRENCY=EUR"}
            << QStringList{} << QString();
        // The address and the contact appear under their own section headers. Of the supplier's
        // data, only the name and the email appear as InfoRows.
        QTest::newRow("supplier with address and contact")
            << Tab::supplier << none
            << QStringList{"NAME=Muster GmbH", "EMAIL=erika@muster.example"}
            << QStringList{"ADDRESS", "CONTACT"} << QString();
        QTest::newRow("customer name only")
            << Tab::customer << none << QStringList{"NAME=Kunde AG"} << QStringList{} << QString();
        QTest::newRow("supplier missing")
            << Tab::supplier << Change([](UBLDocumentInfo &d) { d.supplierParty.reset(); })
            << QStringList{} << QStringList{} << "No supplier information";
        QTest::newRow("customer missing")
            << Tab::customer << Change([](UBLDocumentInfo &d) { d.customerParty.reset(); })
            << QStringList{} << QStringList{} << "No customer information";
        // The payable amount is not an InfoRow, so only the sum of the lines and the tax amount
        // appear as rows. The tax amount comes from the tax total, not from the monetary total.
        QTest::newRow("totals with tax amount")
            << Tab::totals << none
            << QStringList{"SUM OF LINE AMOUNTS=€1,037.39", "TAX AMOUNT=€197.11"} << QStringList{}
            << QString();
        QTest::newRow("totals without tax total")
            << Tab::totals << Change([](UBLDocumentInfo &d) { d.taxTotal.reset(); })
            << QStringList{"SUM OF LINE AMOUNTS=€1,037.39"} << QStringList{} << QString();
        // A tax total on its own is not enough: without the monetary total the totals tab shows
        // its empty state.
        QTest::newRow("tax total without monetary total")
            << Tab::totals << Change([](UBLDocumentInfo &d) { d.monetaryTotal.reset(); })
            << QStringList{} << QStringList{} << "No totals information";
        QTest::newRow("lines empty")
            << Tab::lines << Change([](UBLDocumentInfo &d) { d.invoiceLines.clear(); })
            << QStringList{} << QStringList{} << "No line items";
        // The IBAN is shown in groups of four characters, the amount with two decimals, and the
        // instruction note as the payment reference.
        QTest::newRow("sepa rows with the note as reference")
            << Tab::sepa << none
            << QStringList{"BENEFICIARY=Muster GmbH", "IBAN=DE89 3704 0044 0532 0130 00",
                           "AMOUNT=€1,234.50", "PAYMENT REFERENCE=Order 4711"}
            << QStringList{} << QString();
        QTest::newRow("sepa empty for a credit note")
            << Tab::sepa
            << Change([](UBLDocumentInfo &d) { d.documentType = UBLDocumentType::creditNote; })
            << QStringList{} << QStringList{} << "No SEPA Payment Info";
    }

    // Each row starts from a fresh invoice, applies its change and builds a new panel. An expected
    // title of QString() means no empty state view may appear.
    void tabShowsItsRows()
    {
        QFETCH(Tab, tab);
        QFETCH(Change, change);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, headers);
        QFETCH(QString, emptyTitle);
        UBLDocumentInfo info = invoice();
        change(info);
        InspectorPanel panel(info);
        panel.setSelectedTab(tab);
        QCOMPARE(panel.selectedTab(), tab);
        QWidget *content = panel.content();
        QVERIFY(content);
        QCOMPARE(infoRows(content), rows);
        QCOMPARE(sectionHeaders(content), headers);
        auto *empty = content->findChild<InspectorEmptyStateView *>();
        QCOMPARE(empty ? empty->titleView()->text() : QString(), emptyTitle);
    }

    void sepaEmptyStateSaysWhy_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("credit note")
            << Change([](UBLDocumentInfo &d) { d.documentType = UBLDocumentType::creditNote; })
            << "This is a credit note: the supplier owes you the amount, so there is nothing to "
               "transfer.";
        QTest::newRow("dollars") << Change([](UBLDocumentInfo &d) { d.currency = "USD"; })
                                 << "The amounts are not in euro; a SEPA code transfers euro only.";
        QTest::newRow("no account") << Change([](UBLDocumentInfo &d) {
            // front() is valid here because invoice() always sets exactly one means of payment.
            d.paymentMeans.front().payeeFinancialAccount.reset();
        }) << "The first means of payment names no account (IBAN).";
        // 1E+9 is 1,000,000,000, which is above the largest allowed amount of 999,999,999.99.
        QTest::newRow("amount too large")
            << Change([](UBLDocumentInfo &d) { d.monetaryTotal->payableAmount = decimal("1E+9"); })
            << "The amount to pay is not between 0.01 and 999,999,999.99 euro.";
    }

    // The SEPA empty state shows the general message for every reason, and the specific reason in
    // a separate detail view.
    void sepaEmptyStateSaysWhy()
    {
        QFETCH(Change, change);
        QFETCH(QString, reason);
        UBLDocumentInfo info = invoice();
        change(info);
        InspectorPanel panel(info);
        panel.setSelectedTab(Tab::sepa);
        auto *empty = panel.content()->findChild<InspectorEmptyStateView *>();
        QVERIFY(empty);
        QCOMPARE(empty->icon(), QStringLiteral("qrcode"));
        QCOMPARE(empty->titleView()->text(), QStringLiteral("No SEPA Payment Info"));
        QVERIFY(empty->messageView());
        QVERIFY(empty->messageView()->text().startsWith(
            QStringLiteral("This UBL document does not contain the required payment")));
        QVERIFY(empty->detailView());
        QCOMPARE(empty->detailView()->text(), reason);
    }

    void everyReasonHasAnEnglishAndGermanText()
    {
        using vellora::sepa::NoPaymentInfoReason;
        const NoPaymentInfoReason reasons[] = {
            NoPaymentInfoReason::creditNote,      NoPaymentInfoReason::notInEuro,
            NoPaymentInfoReason::noPaymentMeans,  NoPaymentInfoReason::noPaymentAccount,
            NoPaymentInfoReason::noSupplierName,  NoPaymentInfoReason::noPayableAmount,
            NoPaymentInfoReason::amountOutOfRange};
        for (const QLocale &locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
            vellora::ui::installTranslations(*QCoreApplication::instance(), locale);
            QSet<QString> texts;
            for (NoPaymentInfoReason reason : reasons) {
                const QString text = vellora::sepa::views::noPaymentInfoReasonText(reason);
                // The check rejects any text that starts with "sepa.", printing the offending text
                // if one does.
                QVERIFY2(!text.startsWith(QLatin1String("sepa.")), qPrintable(text));
                texts.insert(text);
            }
            // Seven reasons must give seven different texts in each language, so no two reasons
            // share a wording.
            QCOMPARE(texts.size(), int(std::size(reasons)));
        }
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
    }

    void totalsEndWithThePayableAmount_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("payable");
        QTest::newRow("payable shown bold")
            << Change([](UBLDocumentInfo &) {}) << QStringLiteral("€1,234.50");
        QTest::newRow("no payable ends with the divider")
            << Change([](UBLDocumentInfo &d) { d.monetaryTotal->payableAmount.reset(); })
            << QString();
    }

    void totalsEndWithThePayableAmount()
    {
        QFETCH(Change, change);
        QFETCH(QString, payable);
        UBLDocumentInfo info = invoice();
        change(info);
        // The totals view is built directly from the monetary total, the optional tax total and
        // the currency, without a panel. Exactly one divider appears whether or not there is a
        // payable amount.
        InspectorTotalsView view(*info.monetaryTotal, info.taxTotal, info.currency);
        QCOMPARE(view.findChildren<Divider *>().size(), 1);
        if (payable.isNull()) {
            // Without a payable amount there is no payable view, and the divider is the view's
            // last element.
            QVERIFY(!view.payableAmountView());
            return;
        }
        QVERIFY(view.payableAmountView());
        QCOMPARE(view.payableAmountView()->text(), payable);
        QVERIFY(view.payableAmountView()->font().bold());
        // The payable label must belong to this view, and a label reading "AMOUNT DUE" must sit
        // among the view's labels.
        QVERIFY(view.findChildren<QLabel *>().contains(view.payableAmountView()));
        const auto labels = view.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
            return label->text() == QStringLiteral("AMOUNT DUE");
        }));
    }

    void linesListEveryLineOnceInOrder()
    {
        UBLDocumentInfo info = invoice();
        // The added line has no item and a negative amount. It shares id 1 with the two lines from
        // invoice().
        info.invoiceLines.push_back(invoiceLine("1", std::nullopt, "3", "-1.5"));
        InspectorLinesView view(info);
        QVERIFY(view.listView());
        const DocumentLinesModel *model = view.linesModel();
        QCOMPARE(model->rowCount(), 4); // the caption and three lines, two sharing the id 1
        QCOMPARE(model->index(0).data().toString(), QStringLiteral("Invoice Lines"));
        QVERIFY(model->index(0).data(DocumentLinesModel::IsCaptionRole).toBool());
        const QStringList names{"Widget", "Gadget", QString()};
        // The quantity "2.500" is shown as "2.5", with trailing zeros dropped. Amounts get two
        // decimals, and a negative amount shows its minus sign before the euro sign, as in
        // "-€1.50".
        const QStringList quantities{"2.5 C62", "1 C62", "3 C62"};
        const QStringList amounts{"€25.00", "€10.00", "-€1.50"};
        for (int i = 0; i < 3; ++i) {
            const QModelIndex index = model->index(i + 1);
            // The line without an item has a null name, which compares equal to the empty QString
            // in the expected list.
            QCOMPARE(index.data(DocumentLinesModel::ItemNameRole).toString(), names[i]);
            QCOMPARE(index.data(DocumentLinesModel::QuantityTextRole).toString(), quantities[i]);
            QCOMPARE(index.data(DocumentLinesModel::AmountTextRole).toString(), amounts[i]);
        }
        // The line without an item has no name line: its card is lower.
        LineCardDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 100);
        QVERIFY(delegate.sizeHint(option, model->index(3)).height() <
                delegate.sizeHint(option, model->index(1)).height());
    }

    void creditNoteLinesHaveTheirCaption()
    {
        UBLDocumentInfo info = invoice();
        info.documentType = UBLDocumentType::creditNote;
        info.invoiceLines.clear();
        // The credit note line sets only its quantity: it has no unit, no amount and no item.
        UBLCreditNoteLine line;
        line.creditedQuantity = decimal("2");
        info.creditNoteLines = {line};
        InspectorLinesView view(info);
        QCOMPARE(view.linesModel()->index(0).data().toString(),
                 QStringLiteral("Credit Note Lines"));
        // Neither amount nor unit: "2 " and no amount.
        QCOMPARE(view.linesModel()->index(1).data(DocumentLinesModel::QuantityTextRole).toString(),
                 QStringLiteral("2 "));
        // The check accepts either an invalid QVariant or a null string for the missing amount.
        QVERIFY(view.linesModel()->index(1).data(DocumentLinesModel::AmountTextRole).isNull() ||
                view.linesModel()
                    ->index(1)
                    .data(DocumentLinesModel::AmountTextRole)
                    .toString()
                    .isNull());
    }

    void longItemNamesStopAfterTwoLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short name one line") << "Widget" << 1 << false;
        QTest::newRow("two lines") << "Espresso machine service annual maintenance" << 2 << false;
        QTest::newRow("long name ends in an ellipsis")
            << QStringLiteral("Espresso machine service, annual maintenance with descaling, "
                              "filter change, and a full inspection of every seal and valve")
            << 2 << true;
        QTest::newRow("one endless word") << QString(200, QLatin1Char('x')) << 2 << true;
    }

    void longItemNamesStopAfterTwoLines()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        QFont font = QApplication::font();
        font.setPointSize(12);
        // The width fits "Espresso machine service " plus 4 pixels, so the two-line name breaks
        // right after "service". A fixed 12-point font keeps the width independent of the system's
        // default font size.
        const int width =
            QFontMetrics(font).horizontalAdvance(QStringLiteral("Espresso machine service ")) + 4;
        const QStringList drawn = LineCardDelegate::nameLines(name, font, width);
        QCOMPARE(drawn.size(), lines);
        // U+2026 is the ellipsis character. It ends the last drawn line only when the name had to
        // be cut.
        QCOMPARE(drawn.last().endsWith(QChar(0x2026)), elided);
        // Every drawn line must fit the width, including the 200-character name that has no space
        // to break at.
        for (const QString &line : drawn) {
            QVERIFY(QFontMetrics(font).horizontalAdvance(line) <= width);
        }
    }

    // Ten thousand lines: the tab is on screen quickly and scrolls to the end.
    void tenThousandLinesShowFast()
    {
        UBLDocumentInfo info = invoice();
        info.invoiceLines.clear();
        for (int i = 0; i < 10000; ++i) {
            // Ids cycle from 0 to 6, so many lines share an id. The names are numbered so that the
            // last line can be identified.
            info.invoiceLines.push_back(invoiceLine(
                std::to_string(i % 7), "Item number " + std::to_string(i), "1", "9.99"));
        }
        InspectorPanel panel(info);
        panel.resize(300, 800);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The timed span covers switching to the lines tab, processing the pending events and
        // painting the panel once, which must take less than one second.
        QElapsedTimer timer;
        timer.start();
        panel.setSelectedTab(Tab::lines);
        QApplication::processEvents();
        panel.repaint();
        const qint64 shown = timer.elapsed();
        QVERIFY2(shown < 1000, qPrintable(QString::number(shown)));
        auto *view = qobject_cast<InspectorLinesView *>(panel.content());
        QVERIFY(view && view->listView());
        QScrollBar *bar = view->listView()->verticalScrollBar();
        // QTRY_VERIFY keeps waiting until the scroll range has been computed, because the list's
        // layout may finish after the events processed above.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        const QModelIndex last =
            view->listView()->indexAt(QPoint(150, view->listView()->viewport()->height() - 20));
        QCOMPARE(last.row(), 10000);
        QCOMPARE(last.data(DocumentLinesModel::ItemNameRole).toString(),
                 QStringLiteral("Item number 9999"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs the slots. The moc include is
// required because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestInspectorViews)
#include "test_inspectorviews.moc"
