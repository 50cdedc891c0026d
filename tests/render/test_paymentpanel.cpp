// SPDX-License-Identifier: MIT
// The rendering's payment panel: what it shows, decided without a screen, and the codes it
// paints, read back from the exported PDF with a QR decoder.
#include "render/fixtures.h"
#include "support/decimals.h"
#include "support/paymentfixtures.h"

#include "parser/velloradocument.h"
#include "render/pageview.h"
#include "render/paymentpanel.h"
#include "render/pdfexport.h"
#include "sepa/paymentblock.h"
#include "sepa/sepaqrcodeservice.h"
#include "ui/localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using vellora::model::Date;
using vellora::model::PaymentDetails;
using vellora::model::UBLDocumentInfo;
using vellora::model::UBLDocumentType;
using vellora::model::UBLPaymentMeans;
using vellora::render::PaymentPanel;
using vellora::render::PaymentPanels;
using vellora::sepa::SEPAPaymentInfo;
using vellora::sepa::SEPAQRCodeService;
using vellora::testing::decimal;
using vellora::testing::invoicePaidBy;
using vellora::testing::meansTo;

namespace {

// Invoice INV-7 of Muster GmbH over 1234.50 EUR to one account, with its BIC and name.
UBLDocumentInfo invoice()
{
    // The base document every panel case starts from; each case's change only edits the copy it
    // gets, so cases never see one another's edits.
    return invoicePaidBy(
        {meansTo("58", "DE89370400440532013000", "COBADEFFXXX", std::string("Muster Konto"))});
}

// Turns the service's UTF-8 payload text into a QString so it can be compared with the panel's
// payloads.
QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// The value of the panel's row labelled `label`; null when there is none.
QString rowValue(const PaymentPanel &panel, const QString &label)
{
    // Scans the rows in order, so the first row with a matching label wins.
    for (const auto &row : panel.rows) {
        if (row.label == label) {
            return row.value;
        }
    }
    // A null QString here lets an expected `{}` in a case stand for "this row is not shown at
    // all".
    return {};
}

QString localized(const char *key)
{
    // Looks keys up through the translations that initTestCase installs, so expected labels follow
    // the same English texts the panel uses.
    return vellora::ui::localized(key);
}

// One row of the data-driven decisions test: how to alter the base invoice, which account the
// reader picks, and what the resulting panel and its EPC payloads must hold.
struct PanelCase
{
    const char *name;
    // Edits both the document and the extra payment details before the panels are built; an empty
    // lambda keeps the base invoice as it is.
    std::function<void(UBLDocumentInfo &, PaymentDetails &)> change;
    // Passed unchanged to PaymentPanels::forAccount; nullopt leaves the choice to the document.
    std::optional<std::size_t> picked; // an account the reader picks
    QString payee;
    QString amountLabel;
    QString amount;
    QString reference;             // null: no reference row
    // Compared with the first field of each shown account, in order; a failing IBAN is expected
    // ungrouped and a valid one grouped in fours.
    std::vector<QString> accounts; // the IBANs as shown
    // Index of the account expected to carry the chosen flag; nullopt means no account is flagged.
    std::optional<std::size_t> chosen;
    // The full amount's code pays into this account; null: no code at all.
    QString codeAccount;
    std::vector<QString> codeAmounts; // of every code, the full amount's first
    QStringList notices;
    QStringList offers;
};

// Rebuilt on every call, so decisions_data only has to put an index in the QTest table and
// decisions looks up the case, std::function included, by that index.
std::vector<PanelCase> panelCases()
{
    // The three cases whose first or only account is DE00… all expect this exact notice, word for
    // word.
    const QString invalidFirst = QStringLiteral(
        "The account DE00370400440532013000 fails its check digits: ask the seller.");
    return {
        {"invoice with a payee",
         [](UBLDocumentInfo &, PaymentDetails &details) {
             details.payeeName = "Factoring GmbH";
             details.dueDate = Date::fromYearMonthDay(2026, 12, 10);
         },
         std::nullopt,
         "Factoring GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE89 3704 0044 0532 0130 00"},
         0,
         "DE89370400440532013000",
         {"EUR1234.50"},
         {},
         {}},
        {"no payee: the seller",
         [](UBLDocumentInfo &, PaymentDetails &) {},
         std::nullopt,
         "Muster GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE89 3704 0044 0532 0130 00"},
         0,
         "DE89370400440532013000",
         {"EUR1234.50"},
         {},
         {}},
        {"first account fails its check digits: the code for the second",
         [](UBLDocumentInfo &document, PaymentDetails &) {
             // The failing account comes first, so the panel has to skip it and make its code for
             // the French IBAN; the expected code account is that IBAN without spaces.
             document.paymentMeans = {meansTo("58", "DE00370400440532013000"),
                                      meansTo("58", "FR1420041010050500013M02606")};
         },
         std::nullopt,
         "Muster GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE00370400440532013000", "FR14 2004 1010 0505 0001 3M02 606"},
         1,
         "FR1420041010050500013M02606",
         {"EUR1234.50"},
         {invalidFirst},
         {}},
        {"the reader picks the failing account: no code, and why",
         [](UBLDocumentInfo &document, PaymentDetails &) {
             // The same two accounts as the case before, but picked 0 forces the failing one, so
             // no code is made and the notice still explains why.
             document.paymentMeans = {meansTo("58", "DE00370400440532013000"),
                                      meansTo("58", "FR1420041010050500013M02606")};
         },
         0,
         "Muster GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE00370400440532013000", "FR14 2004 1010 0505 0001 3M02 606"},
         std::nullopt,
         {},
         {},
         {invalidFirst},
         {}},
        {"direct debit: no code, with the account and mandate",
         [](UBLDocumentInfo &document, PaymentDetails &details) {
             // The base invoice has exactly one payment means, so front() is it; code 59 is the
             // direct debit this case expects, and it suppresses every code.
             document.paymentMeans.front().paymentMeansCode = "59";
             details.mandateReference = "M-1";
             details.debitedAccount = "DE75512108001245126199";
         },
         std::nullopt,
         "Muster GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE89 3704 0044 0532 0130 00"},
         std::nullopt,
         {},
         {},
         {QStringLiteral("This invoice is collected by direct debit from your account "
                         "DE75 5121 0800 1245 1261 99 under mandate M-1; do not transfer it.")},
         {}},
        {"credit note: credited, no code, no payee, no reference",
         [](UBLDocumentInfo &document, PaymentDetails &details) {
             // Discount terms are added to the credit note as well, yet the case expects no offers
             // and no codes, since nothing is to be paid.
             document.documentType = UBLDocumentType::creditNote;
             details.paymentTerms = "#SKONTO#TAGE=14#PROZENT=2.00#\n";
         },
         std::nullopt,
         {},
         "Amount credited to you",
         QStringLiteral("€1,234.50"),
         {},
         {"DE89 3704 0044 0532 0130 00"},
         std::nullopt,
         {},
         {},
         {QStringLiteral("This is a credit note: the supplier owes you the amount, so there is "
                         "nothing to transfer.")},
         {}},
        {"two cash discounts: a code for each",
         [](UBLDocumentInfo &, PaymentDetails &details) {
             // Two discount lines and one plain text line: 2 % of 1234.50 is 24.69, leaving
             // 1209.81; 3 % is 37.035, and 1197.46 is expected; the codes follow the order of the
             // terms, not their deadlines.
             details.paymentTerms =
                 "#SKONTO#TAGE=14#PROZENT=2.00#\n#SKONTO#TAGE=7#PROZENT=3.00#\nNet 30 days\n";
         },
         std::nullopt,
         "Muster GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE89 3704 0044 0532 0130 00"},
         0,
         "DE89370400440532013000",
         {"EUR1234.50", "EUR1209.81", "EUR1197.46"},
         {},
         {}},
        {"discounts without a code are offered as text",
         [](UBLDocumentInfo &document, PaymentDetails &details) {
             // With only a failing account there is no code for any amount, so the 2 % discount
             // shows up as an offer line worded like a code caption.
             document.paymentMeans = {meansTo("58", "DE00370400440532013000")};
             details.paymentTerms = "#SKONTO#TAGE=14#PROZENT=2.00#\n";
         },
         std::nullopt,
         "Muster GmbH",
         "Amount",
         QStringLiteral("€1,234.50"),
         "INV-7",
         {"DE00370400440532013000"},
         std::nullopt,
         {},
         {},
         {invalidFirst},
         {QStringLiteral("Pay €1,209.81 by Nov 24, 2026 (2\u00A0% discount)")}},
    };
}

// The lines of an EPC payload.
QStringList payloadLines(const QString &payload)
{
    return payload.split(QLatin1Char('\n'));
}

// Every QR code in `image`, as the bytes it carries.
QStringList decodeAll(const QImage &image)
{
    // ZXing's Lum format expects one byte per pixel, hence the conversion to 8-bit grayscale
    // first.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is given as bytesPerLine because Qt pads each scanline, so width alone would
    // skew the rows.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    QStringList payloads;
    // Only QR codes are looked for, so other barcodes on the page cannot add entries.
    for (const ZXing::Result &result :
         ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode))) {
        const ZXing::ByteArray &bytes = result.bytes();
        // Each result's raw bytes are read as UTF-8, matching how the payloads are compared as
        // text.
        payloads << QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()),
                                      static_cast<qsizetype>(bytes.size()));
    }
    // Sorted so the comparison with the expected payloads does not depend on where on the page, or
    // on which page, each code sits.
    payloads.sort();
    return payloads;
}

void writeFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    // A failed open is recorded as a test failure; the bytes are then written unchanged, with no
    // encoding conversion.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // Only the first occurrence is replaced; if `from` is absent the text comes back unchanged.
    const std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

// Lets QTest data columns and QFETCH carry std::size_t indexes.
Q_DECLARE_METATYPE(std::size_t)

class PaymentPanelTest : public QObject
{
    Q_OBJECT

private:
    // Holds the XML fixtures, the exported PDFs and the rasterised pages; the directory is removed
    // with the test object.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The expected strings use US formats such as €1,234.50 and Nov 24, 2026, so the default
        // locale is fixed before any panel is built.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Installs English translations on the running application, which QTEST_MAIN creates.
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale::English);
    }

    // An account is called an IBAN only where it is written as one: a Bankgiro number or a
    // domestic account is an account, an IBAN failing its check digits is still an IBAN.
    void accountLabelSaysWhatTheAccountIs()
    {
        UBLDocumentInfo document = invoice();
        // Four accounts in this order: a domestic number, a failing IBAN, a lower-case spaced
        // IBAN, and a code-30 value that begins with the letters IBAN.
        document.paymentMeans = {meansTo("30", "22224444"), meansTo("58", "DE00370400440532013000"),
                                 meansTo("58", "de89 3704 0044 0532 0130 00"),
                                 meansTo("30", "IBAN32423940")};
        const PaymentPanels panels = vellora::render::paymentPanels(
            document, PaymentDetails{}, vellora::render::LayoutOptions{});
        QStringList labels;
        for (const auto &account : panels.standard.accounts) {
            // Each account's first field is the account itself, and its label is what is checked.
            labels << account.fields.front().label;
        }
        QCOMPARE(labels, QStringList({"Account", "IBAN", "IBAN", "Account"}));
    }

    void decisions_data()
    {
        // Only an index goes into the data table; the case itself is looked up again in decisions.
        QTest::addColumn<std::size_t>("index");
        const std::vector<PanelCase> cases = panelCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << i;
        }
    }

    void decisions()
    {
        QFETCH(std::size_t, index);
        // Copied from a fresh table, since the table is not kept between rows.
        const PanelCase c = panelCases()[index];
        UBLDocumentInfo document = invoice();
        PaymentDetails details;
        c.change(document, details);
        const PaymentPanels panels =
            vellora::render::paymentPanels(document, details, vellora::render::LayoutOptions{});
        // With picked unset this is the panel for the document's own choice; otherwise the one for
        // the picked account.
        const PaymentPanel &panel = panels.forAccount(c.picked);

        // The credited flag must be set exactly for credit notes, not for any other document in
        // the table.
        QCOMPARE(panel.credited, document.documentType == UBLDocumentType::creditNote);
        QCOMPARE(rowValue(panel, localized("sepa.beneficiary")), c.payee);
        QCOMPARE(rowValue(panel, c.amountLabel), c.amount);
        QCOMPARE(rowValue(panel, localized("sepa.payment_reference")), c.reference);
        if (panel.credited) {
            // Nothing in a credit note's panel asks the reader to pay.
            for (const auto &row : panel.rows) {
                // Any row label containing "pay", in any case, would ask the reader of a credit
                // note to pay.
                QVERIFY2(!row.label.contains(QLatin1String("Pay"), Qt::CaseInsensitive),
                         qPrintable(row.label));
            }
        }
        QCOMPARE(panel.accounts.size(), c.accounts.size());
        for (std::size_t i = 0; i < c.accounts.size(); ++i) {
            QCOMPARE(panel.accounts[i].fields.front().value, c.accounts[i]);
            // A nullopt chosen compares unequal to every index, so no account may carry the chosen
            // flag then.
            QCOMPARE(panel.accounts[i].chosen, c.chosen == i);
        }
        QCOMPARE(panel.notices, c.notices);
        QCOMPARE(panel.offers, c.offers);

        QCOMPARE(panel.codes.size(), c.codeAmounts.size());
        for (std::size_t i = 0; i < c.codeAmounts.size(); ++i) {
            const QStringList lines = payloadLines(panel.codes[i].payload);
            // Every code must be a full EPC payload of twelve lines, not just the fields checked
            // below.
            QCOMPARE(lines.size(), 12);
            QCOMPARE(lines[6], c.codeAccount);
            QCOMPARE(lines[7], c.codeAmounts[i]);
            // The name line of every code must match the expected payee, whether or not the code
            // is for a discount.
            QCOMPARE(lines[5], c.payee);
            QVERIFY(!panel.codes[i].caption.isEmpty());
        }
        // Only for codes of the document's own choice; a picked account may differ from what the
        // service would choose.
        if (!c.codeAmounts.empty() && !c.picked) {
            // The full amount's code is the payment code the document gives.
            const std::optional<SEPAPaymentInfo> code =
                c.chosen == 0u ? SEPAQRCodeService().makePaymentInfo(document, details)
                               : std::nullopt;
            if (code) {
                QCOMPARE(panel.codes.front().payload, qs(code->payloadText()));
            }
            // The full amount's code carries the general scan instruction, while discount codes
            // carry the captions checked in discountCaptions.
            QCOMPARE(panel.codes.front().caption, localized("sepa.scan_instruction"));
        }
    }

    void discountCaptions()
    {
        UBLDocumentInfo document = invoice();
        PaymentDetails details;
        // Two discounts, of 14 and 21 days, make three codes: the full amount first, then one per
        // discount in the order of the terms.
        details.paymentTerms = "#SKONTO#TAGE=14#PROZENT=2.00#\n#SKONTO#TAGE=21#PROZENT=3.00#\n";
        const PaymentPanel panel =
            vellora::render::paymentPanels(document, details, vellora::render::LayoutOptions{})
                .standard;
        // The 14 and 21 days reach Nov 24 and Dec 1, which both fit an issue date of Nov 10, 2026,
        // since November has 30 days.
        QCOMPARE(panel.codes.size(), 3u);
        // Counted from the issue date, across the month's end.
        QCOMPARE(panel.codes[1].caption,
                 QStringLiteral("Pay €1,209.81 by Nov 24, 2026 (2\u00A0% discount)"));
        QCOMPARE(panel.codes[2].caption,
                 QStringLiteral("Pay €1,197.46 by Dec 1, 2026 (3\u00A0% discount)"));
        // A discount's code differs from the full one in its amount only.
        QStringList full = payloadLines(panel.codes[0].payload);
        QStringList discounted = payloadLines(panel.codes[1].payload);
        full.removeAt(7);
        discounted.removeAt(7);
        QCOMPARE(discounted, full);
    }

    void accountDetailsAndPicking()
    {
        UBLDocumentInfo document = invoice();
        // A second account with its own BIC, so picking it has to change both the IBAN line and
        // the BIC line of the code.
        document.paymentMeans.push_back(meansTo("30", "AT611904300234573201", "BKAUATWWXXX"));
        const PaymentPanels panels = vellora::render::paymentPanels(
            document, PaymentDetails{}, vellora::render::LayoutOptions{});
        // Without a pick, the first account is the document's choice, and one panel is built for
        // each account.
        QCOMPARE(panels.standardAccount, std::optional<std::size_t>(0));
        QCOMPARE(panels.byAccount.size(), 2u);
        const auto &first = panels.standard.accounts[0].fields;
        // Three fields for the first account: the IBAN, then the BIC and the account name, each
        // tagged with its business term.
        QCOMPARE(first.size(), 3u);
        QCOMPARE(first[1].value, QStringLiteral("COBADEFFXXX"));
        QCOMPARE(first[1].term, QStringLiteral("BT-86"));
        QCOMPARE(first[2].value, QStringLiteral("Muster Konto"));
        QCOMPARE(first[2].term, QStringLiteral("BT-85"));
        // Out of range: the document's own choice.
        QCOMPARE(panels.forAccount(7), panels.standard);
        QCOMPARE(panels.forAccount(0), panels.standard);
        // Picking the second account moves the chosen flag and points the first code at that
        // account's IBAN and BIC.
        const PaymentPanel &second = panels.forAccount(1);
        QVERIFY(!second.accounts[0].chosen);
        QVERIFY(second.accounts[1].chosen);
        QCOMPARE(payloadLines(second.codes.front().payload)[6],
                 QStringLiteral("AT611904300234573201"));
        QCOMPARE(payloadLines(second.codes.front().payload)[4], QStringLiteral("BKAUATWWXXX"));
    }

    // What the page shows of the panel, as Find and the context menu's copy of a single value
    // see it; and the codes made for another account when the reader picks it.
    void pageTextAndPicking()
    {
        const QString file = m_dir.filePath(QStringLiteral("picking.xml"));
        // Inserts a new payment means before the fixture's first one, so the AT account becomes
        // the first account and the document's choice.
        writeFile(file,
                  replaced(vellora::testing::renderingFixture(), "<cac:PaymentMeans>",
                           "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
                           "<cac:PayeeFinancialAccount><cbc:ID>AT611904300234573201</cbc:ID>"
                           "</cac:PayeeFinancialAccount></cac:PaymentMeans><cac:PaymentMeans>"));
        vellora::parser::ReadOptions read;
        // Business terms are read along with the document, so text runs carry terms such as BT-84
        // that chosenIban looks for.
        read.readTerms = true;
        auto result = vellora::parser::VelloraDocument::fromFile(file.toStdString(), read);
        // std::get throws if fromFile returned its error alternative instead of a document, so a
        // parse failure ends the test there.
        const auto &document = std::get<vellora::parser::VelloraDocument>(result);
        auto made = vellora::render::invoiceLayout(document, vellora::render::LayoutOptions{});
        const auto layout =
            std::get<std::shared_ptr<const vellora::render::InvoiceLayout>>(std::move(made));
        // The rest of the test reads the payment panel's text, so the layout must contain one.
        QVERIFY(layout->payment);

        // The runs of every page, in order, and the value after a label's run.
        const auto runsOf = [](const vellora::render::InvoicePages &pages) {
            std::vector<vellora::render::TextRun> runs;
            for (int page = 0; page < pages.pageCount(); ++page) {
                // Pages are visited in order, so the runs keep the reading order the helpers below
                // rely on.
                const auto more = pages.pageText(page);
                runs.insert(runs.end(), more.begin(), more.end());
            }
            return runs;
        };
        const auto valueAfter = [](const std::vector<vellora::render::TextRun> &runs,
                                   const QString &label) {
            for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
                if (runs[i].text == label) {
                    // A run's value, not its text, is what the copy action yields, so a grouped
                    // IBAN or a reference is compared in the form a payer types.
                    return runs[i + 1].value;
                }
            }
            return QString();
        };
        const QString codeNote = localized("render.code_account");
        const auto chosenIban = [&](const std::vector<vellora::render::TextRun> &runs) {
            // The IBAN run just above the note that the codes pay into its account.
            QString iban;
            for (const auto &run : runs) {
                // A BT-84 run with a space is a grouped, valid IBAN; the last one seen before the
                // code note is the chosen account.
                if (run.term == QLatin1String("BT-84") && run.text.contains(QLatin1Char(' '))) {
                    iban = run.value;
                }
                // Stops at the first code note, so accounts listed after it are never taken.
                if (run.text == codeNote) {
                    return iban;
                }
            }
            return QString();
        };

        vellora::render::PageSetup setup;
        const vellora::render::InvoicePages pages(layout, setup);
        const auto runs = runsOf(pages);
        // The reference and the IBAN copy as a payer types them.
        QCOMPARE(valueAfter(runs, localized("sepa.payment_reference")), QStringLiteral("INV-42"));
        // The AT account inserted at the front is the document's choice, and its value copies
        // without spaces.
        QCOMPARE(chosenIban(runs), QStringLiteral("AT611904300234573201"));

        vellora::render::InvoicePageView view(layout, vellora::terms::NameLanguage::english);
        // A fresh view has no pick of its own, so it shows the document's choice.
        QCOMPARE(view.paymentAccount(), std::optional<std::size_t>());
        view.setPaymentAccount(1);
        QCOMPARE(view.paymentAccount(), std::optional<std::size_t>(1));
        // Picking index 1, the fixture's original account, rebuilds the pages with the code note
        // under DE75….
        QCOMPARE(chosenIban(runsOf(view.pages())), QStringLiteral("DE75512108001245126199"));
    }

    // Each file exported to PDF, its first pages rasterised: the codes read back are exactly
    // the payment block's, and a credit note shows none.
    void pdfCodesScan_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("codes");
        QTest::addColumn<QStringList>("texts");
        const std::string invoice = vellora::testing::renderingFixture();
        // Two discount lines replace the fixture's payment note; with this fixture the expected
        // 1205.89 and 1193.58 fit a total of 1230.50 (2 % and 3 % off), and dates of Mar 15 and
        // Mar 31 fit an issue date of Mar 1, 2024.
        const std::string skonto = replaced(
            invoice, "<cbc:Note>30 days net</cbc:Note>",
            "<cbc:Note>#SKONTO#TAGE=14#PROZENT=2.00#\n#SKONTO#TAGE=30#PROZENT=3.00#\n</cbc:Note>");
        // A failing DE00 account is put in front, so the one code must pay into the fixture's
        // valid account, with a notice about the failing one.
        const std::string twoAccounts =
            replaced(invoice, "<cac:PaymentMeans>",
                     "<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"
                     "<cac:PayeeFinancialAccount><cbc:ID>DE00512108001245126199</cbc:ID>"
                     "</cac:PayeeFinancialAccount></cac:PaymentMeans><cac:PaymentMeans>");
        // Both replacements hit only the first match: the payment means code becomes 59, and a
        // mandate is added after the account, inside the same payment means.
        const std::string debit =
            replaced(replaced(invoice, "<cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>",
                              "<cbc:PaymentMeansCode>59</cbc:PaymentMeansCode>"),
                     "</cac:PayeeFinancialAccount></cac:PaymentMeans>",
                     "</cac:PayeeFinancialAccount><cac:PaymentMandate><cbc:ID>MANDATE-9</cbc:ID>"
                     "</cac:PaymentMandate></cac:PaymentMeans>");
        // Each entry names the file, its XML, how many codes the PDF must show, and phrases its
        // extracted text must contain.
        const struct
        {
            const char *name;
            std::string xml;
            int codes;
            QStringList texts;
        } files[] = {
            {"invoice.xml",
             invoice,
             1,
             {QStringLiteral("Scan this code with your banking app to pay the invoice."),
              QStringLiteral("The payment codes are made for this account.")}},
            {"skonto.xml",
             skonto,
             3,
             {QStringLiteral("Pay €1,205.89 by Mar 15, 2024 (2 % discount)"),
              QStringLiteral("Pay €1,193.58 by Mar 31, 2024 (3 % discount)")}},
            {"two-accounts.xml",
             twoAccounts,
             1,
             {QStringLiteral("The account DE00512108001245126199 fails its check digits")}},
            {"direct-debit.xml",
             debit,
             0,
             {QStringLiteral("collected by direct debit"), QStringLiteral("MANDATE-9")}},
            {"credit-note.xml",
             vellora::testing::renderingFixture(true),
             0,
             {QStringLiteral("Amount credited to you"), QStringLiteral("nothing to transfer")}},
        };
        // The files are written while the data is being built, so each row only carries a path.
        for (const auto &file : files) {
            const QString path = m_dir.filePath(QString::fromUtf8(file.name));
            writeFile(path, file.xml);
            QTest::newRow(file.name) << path << file.codes << file.texts;
        }
    }

    void pdfCodesScan()
    {
        QFETCH(QString, file);
        QFETCH(int, codes);
        QFETCH(QStringList, texts);
        // Rasterising needs pdftoppm; without it the row is skipped rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            QSKIP("pdftoppm (poppler-utils) is not installed");
        }
        const QString pdf = file + QStringLiteral(".pdf");
        // The English language with the German country gives English wording on A4 pages, per the
        // note.
        const QLocale english(QLocale::English, QLocale::Germany); // A4, English words
        // An empty optional means the export reported no failure.
        QCOMPARE(vellora::render::exportPdf(file, pdf, english),
                 std::optional<vellora::render::ExportFailure>());

        // What the payment block says its codes are.
        vellora::parser::ReadOptions read;
        read.readTerms = true;
        auto result = vellora::parser::VelloraDocument::fromFile(file.toStdString(), read);
        const auto &document = std::get<vellora::parser::VelloraDocument>(result);
        // The expected payloads come straight from the payment block, so the PDF is checked
        // against the same data the panel draws from.
        const vellora::sepa::PaymentBlock block =
            vellora::sepa::paymentBlock(*document.ublInfo(), document.paymentDetails());
        QStringList expected;
        // The full amount's code and each discount's code count, but a discount without a code
        // adds nothing.
        if (block.code) {
            expected << qs(block.code->payloadText());
        }
        for (const auto &discount : block.discounts) {
            if (discount.code) {
                expected << qs(discount.code->payloadText());
            }
        }
        expected.sort();
        // Ties the payment block to the table, so a fixture edit that did not take effect fails
        // here first.
        QCOMPARE(expected.size(), codes);

        const QString prefix = file + QStringLiteral(".page");
        QProcess raster;
        // At 200 dpi pdftoppm writes one PNG per page, each named from the prefix with the page
        // number added.
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"),
                                                  QStringLiteral("-png"), pdf, prefix});
        // The wait is bounded at two minutes, so a hung rasteriser fails the row instead of
        // blocking the run.
        QVERIFY(raster.waitForFinished(120000));
        QCOMPARE(raster.exitCode(), 0);
        QStringList decoded;
        const QFileInfo base(prefix);
        for (const QString &page :
             QDir(base.path())
                 .entryList({base.fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
            decoded << decodeAll(QImage(base.path() + QLatin1Char('/') + page));
        }
        decoded.sort();
        // Sorted on both sides, so every code on every page must match a payload and no code may
        // be extra.
        QCOMPARE(decoded, expected);

        QProcess text;
        // With "-" as its output, pdftotext writes the text to standard output.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        // simplified() folds line breaks and no-break spaces into single spaces, so phrases
        // wrapped across lines, or "2 % discount", still match.
        const QString shown = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const QString &expectedText : texts) {
            QVERIFY2(shown.contains(expectedText), qPrintable(expectedText));
        }
    }
};

// QTEST_MAIN creates the application object that initTestCase installs translations on, then runs
// the slots in order.
QTEST_MAIN(PaymentPanelTest)
#include "test_paymentpanel.moc"
