// SPDX-License-Identifier: MIT
// The SEPA tab on screen: the code it shows scans to the exact payload.
#include "inspector/views/inspectorpanel.h"
#include "parser/ublparser.h"
#include "sepa/views/inspectorsepaview.h"
#include "sepatestdata.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"
#include "ui/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ZXing/ReadBarcode.h>

using vellora::inspector::InspectorTab;
using vellora::inspector::views::InspectorPanel;
using vellora::model::PaymentDetails;
using vellora::model::UBLDocumentInfo;
using vellora::model::UBLPayeeFinancialAccount;
using vellora::model::UBLPaymentMeans;
using vellora::sepa::SEPAPaymentInfo;
using vellora::sepa::SEPAQRCodeService;
using vellora::sepa::views::InspectorSEPAView;
using vellora::sepa::views::QRCodeView;
using vellora::ui::InfoRow;

namespace {

// Gives nullopt both when the file cannot be opened and when the parser yields no document info,
// so the calling test skips in either case instead of failing; the whole file is read into memory
// and handed to the parser as a view over those bytes.
std::optional<UBLDocumentInfo> readCorpusInvoice(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const auto result = vellora::parser::UBLParser().parse(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!result.documentInfo()) {
        return std::nullopt;
    }
    return *result.documentInfo();
}

// The bytes a decoder reads from the picture: ZXing's raw bytes of the QR symbol.
QByteArray decodeWithZXing(const QImage &image)
{
    // The ZXing view below is declared as Lum, one byte per pixel, so the picture must first
    // become 8-bit grey, whatever format the grab or the PNG loader produced.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride comes from bytesPerLine rather than width, because Qt pads each scan line to
    // a multiple of four bytes: a 197-pixel-wide grey image has 200 bytes per line.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    // Only QR symbols are looked for, so no other barcode-like pattern in a grabbed panel can be
    // returned in place of the code.
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    // An unreadable picture gives an empty array, so callers see a mismatch in their comparison
    // instead of reading from an invalid result.
    if (!result.isValid()) {
        return {};
    }
    const ZXing::ByteArray &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Invoice INV-7 of Muster GmbH over 1234.50 EUR to DE89 3704 0044 0532 0130 00.
UBLDocumentInfo payableDocument()
{
    UBLDocumentInfo document;
    document.documentID = "INV-7";
    document.currency = "EUR";
    vellora::model::UBLParty supplier;
    supplier.partyNames = {"Muster GmbH"};
    document.supplierParty = supplier;
    vellora::model::UBLLegalMonetaryTotal total;
    total.payableAmount = vellora::model::Decimal::fromString("1234.50");
    document.monetaryTotal = total;
    UBLPaymentMeans means;
    means.paymentMeansCode = "58";
    // The account carries a branch with a BIC. rowsFollowThePaymentBlock resets that branch to get
    // the case without a BIC row, and other tests overwrite the id to try other IBANs.
    means.payeeFinancialAccount = UBLPayeeFinancialAccount{
        "DE89370400440532013000", std::nullopt,
        vellora::model::UBLFinancialInstitutionBranch{"COBADEFFXXX", std::nullopt}};
    // The list holds exactly one payment means, so front() is valid in every test that starts from
    // this document; tests that need several accounts copy this entry and replace the list.
    document.paymentMeans = {means};
    return document;
}

// Each InfoRow becomes "label=value" in the order findChildren returns them, so the expected lists
// check both which rows exist and their order, e.g. "IBAN=DE89 3704 0044 0532 0130 00".
QStringList rowTexts(const QWidget &view)
{
    QStringList rows;
    for (const InfoRow *row : view.findChildren<InfoRow *>()) {
        rows << row->labelView()->text() + QLatin1Char('=') + row->valueView()->text();
    }
    return rows;
}

} // namespace

class TestInspectorSEPAView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The en_US default locale fixes how amounts and dates are written, which is why expected
        // rows read "€1,234.50" and "Nov 24, 2026".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // English translations make both localized() keys and the literal English reason texts in
        // later tests match what the widgets show.
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
    }

    // The panel's SEPA tab for a real invoice, grabbed from the screen and scanned.
    void codeOnScreenScansToThePayload_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dark");
        // The same Belgian invoice runs under both palettes, so the code has to scan on a light
        // and on a dark background.
        const QString corpus = QStringLiteral(VELLORA_SHARED_DIR "/corpus/ubl/phive-ublbe/");
        QTest::newRow("Belgian invoice, light")
            << corpus + QStringLiteral("UBLBE_BE0000000196_V01-15000019.xml") << false;
        QTest::newRow("Belgian invoice, dark")
            << corpus + QStringLiteral("UBLBE_BE0000000196_V01-15000019.xml") << true;
        // The sample with umlauts shows that non-ASCII text still reaches the scanned bytes
        // unchanged, since the comparison is byte for byte with payloadText().
        QTest::newRow("sample invoice with umlauts")
            << QStringLiteral(VELLORA_SOURCE_DIR "/examples/sample-invoice.xml") << false;
    }

    // The expected payload comes from the service first. Then the whole panel is shown, the SEPA
    // tab is selected, and the panel is grabbed, saved as PNG and decoded from that file, so
    // layout, palette and the PNG round trip all lie between the service and the compared bytes.
    void codeOnScreenScansToThePayload()
    {
        QFETCH(QString, file);
        QFETCH(bool, dark);
        const std::optional<UBLDocumentInfo> info = readCorpusInvoice(file);
        if (!info) {
            // A missing file and an unparsable one both skip the row, because readCorpusInvoice
            // returns nullopt for both.
            QSKIP("the invoice is not there to read");
        }
        const std::optional<SEPAPaymentInfo> payment =
            SEPAQRCodeService().makePaymentInfo(*info, {});
        QVERIFY(payment);
        const QByteArray payload = QByteArray::fromStdString(payment->payloadText());

        InspectorPanel panel(*info);
        if (dark) {
            // The palette is set before show, so the first exposed frame already uses the dark
            // colours.
            panel.setPalette(vellora::ui::theme::darkPalette());
        }
        // At this fixed panel size the code view must come out at exactly 196 by 196, checked
        // below.
        panel.resize(300, 700);
        panel.show();
        // Grabbing before the window is exposed could render a panel without its final geometry;
        // waiting gives the layout real sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setSelectedTab(InspectorTab::sepa);
        // The search is limited to the panel's content widget, which after setSelectedTab holds
        // the SEPA tab's code view.
        auto *code = panel.content()->findChild<QRCodeView *>();
        QVERIFY(code);
        // Pinning the size makes a change in QRCodeView's sizing fail here, and not only through a
        // failed scan.
        QCOMPARE(code->size(), QSize(196, 196));

        // The whole panel is grabbed, not just the code view, so the decoder has to find the
        // symbol among the other widgets, as it would in a screenshot.
        const QImage picture = panel.grab().toImage();
        // QTemporaryDir deletes the PNG and its directory when the test function returns.
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("sepa-tab.png"));
        // PNG is lossless, so the file holds exactly the grabbed pixels that are decoded next.
        QVERIFY(picture.save(png));
        // ZXing reads the saved picture, as a phone reads the screen.
        QCOMPARE(decodeWithZXing(QImage(png)), payload);

        // zbar too, where it is installed.
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // An empty path means zbarimg is not installed, and this second decoder check is left out
        // without failing the row.
        if (!zbar.isEmpty()) {
            QProcess process;
            process.start(zbar, {QStringLiteral("-q"), QStringLiteral("--raw"),
                                 QStringLiteral("-Sbinary"), QStringLiteral("--nodbus"), png});
            // The 10000 ms limit turns a hanging zbarimg into a failure instead of a blocked test
            // run.
            QVERIFY(process.waitForFinished(10000));
            // In binary mode zbar prints the symbol's bytes and nothing else.
            QCOMPARE(process.readAllStandardOutput(), payload);
        }
    }

    // Whole pixels per module: every pixel of the code is pure black or pure white.
    void modulesAreSharp()
    {
        const SEPAPaymentInfo info = vellora::sepa::testdata::invoicePaymentInfo();
        // The view is built straight from the payload text, outside any panel, so its grab shows
        // the widget at its own size.
        QRCodeView code(QString::fromStdString(info.payloadText()));
        // RGB32 lets every pixel be compared directly with qRgb black and white; any other value,
        // such as an anti-aliased or scaled module edge, counts as grey.
        const QImage picture = code.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int grey = 0;
        // Pixels inside the padding band on each side are not checked; only the area within it
        // must be pure black or white.
        for (int y = QRCodeView::padding; y < picture.height() - QRCodeView::padding; ++y) {
            for (int x = QRCodeView::padding; x < picture.width() - QRCodeView::padding; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255)) {
                    ++grey;
                }
            }
        }
        // A single grey pixel fails the test, so the module size has to stay a whole number of
        // pixels.
        QCOMPARE(grey, 0);
        // The sharp picture must also decode to the payload, so a widget painted all white or all
        // black cannot pass the pixel check alone.
        QCOMPARE(decodeWithZXing(picture), QByteArray::fromStdString(info.payloadText()));
    }

    // For a credit note, the amount row is labelled as credited and the payment reference row is
    // gone; without the branch, only the BIC row disappears.
    void rowsFollowThePaymentBlock_data()
    {
        QTest::addColumn<bool>("withBIC");
        QTest::addColumn<bool>("creditNote");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("invoice with BIC and due date")
            << true << false
            << QStringList{"BENEFICIARY=Muster GmbH", "IBAN=DE89 3704 0044 0532 0130 00",
                           "BIC=COBADEFFXXX",         "AMOUNT=€1,234.50",
                           "DUE DATE=Nov 24, 2026",   "PAYMENT REFERENCE=INV-7"};
        QTest::newRow("invoice without BIC")
            << false << false
            << QStringList{"BENEFICIARY=Muster GmbH", "IBAN=DE89 3704 0044 0532 0130 00",
                           "AMOUNT=€1,234.50", "DUE DATE=Nov 24, 2026", "PAYMENT REFERENCE=INV-7"};
        QTest::newRow("credit note: credited, no reference")
            << true << true
            << QStringList{"BENEFICIARY=Muster GmbH", "IBAN=DE89 3704 0044 0532 0130 00",
                           "BIC=COBADEFFXXX", "AMOUNT CREDITED TO YOU=€1,234.50",
                           "DUE DATE=Nov 24, 2026"};
    }

    // The rows must match in order, then either the code and scan instruction exist, or, for a
    // credit note, neither does and a reason label takes their place.
    void rowsFollowThePaymentBlock()
    {
        QFETCH(bool, withBIC);
        QFETCH(bool, creditNote);
        QFETCH(QStringList, rows);
        UBLDocumentInfo document = payableDocument();
        if (!withBIC) {
            // Resetting the branch is what removes the BIC; front() is valid because
            // payableDocument always has one payment means.
            document.paymentMeans.front().payeeFinancialAccount->financialInstitutionBranch.reset();
        }
        if (creditNote) {
            document.documentType = vellora::model::UBLDocumentType::creditNote;
        }
        PaymentDetails details;
        // The DUE DATE row comes from the payment details, not the document; the optional from
        // fromYearMonthDay is assigned without unwrapping.
        details.dueDate = vellora::model::Date::fromYearMonthDay(2026, 11, 24);
        InspectorSEPAView view(document, details);
        QCOMPARE(rowTexts(view), rows);
        auto *instruction = view.findChild<QLabel *>(QStringLiteral("scanInstruction"));
        // A credit note has nothing to pay, so it must have neither the code view nor the
        // scanInstruction label, only the noCodeReason label.
        if (creditNote) {
            // Nothing to pay: no code, and the reason says so.
            QVERIFY(!view.codeView());
            QVERIFY(!instruction);
            auto *reason = view.findChild<QLabel *>(QStringLiteral("noCodeReason"));
            QVERIFY(reason);
            QCOMPARE(reason->text(), vellora::ui::localized("sepa.reason.credit_note"));
            // No label may start with "Pay", which rules out a discount offer such as "Pay
            // €1,209.81 by ..." on a credit note; QVERIFY2 prints the offending text.
            for (const QLabel *label : view.findChildren<QLabel *>()) {
                QVERIFY2(!label->text().startsWith(QLatin1String("Pay")),
                         qPrintable(label->text()));
            }
            // The early return keeps the code checks below for invoices only.
            return;
        }
        QVERIFY(view.codeView());
        QVERIFY(instruction);
        QCOMPARE(instruction->text(), vellora::ui::localized("sepa.scan_instruction"));
        // The decoded code must equal the service's payload for the same document and details, so
        // the view may not alter or reformat it.
        QCOMPARE(decodeWithZXing(view.codeView()->grab().toImage()),
                 QByteArray::fromStdString(
                     SEPAQRCodeService().makePaymentInfo(document, details)->payloadText()));
    }

    // The copy button puts the IBAN as a banking app's field takes it on the clipboard.
    void copyButtonCopiesTheIban()
    {
        UBLDocumentInfo document = payableDocument();
        // The id is set in lower case with spaces to show that the copy is normalized, not taken
        // as written.
        document.paymentMeans.front().payeeFinancialAccount->id = "de89 3704 0044 0532 0130 00";
        InspectorSEPAView view(document, {});
        auto *copy = view.findChild<QToolButton *>(QStringLiteral("copyIban"));
        QVERIFY(copy);
        // Clearing first keeps a value left on the clipboard from elsewhere from satisfying the
        // comparison.
        QGuiApplication::clipboard()->clear();
        copy->click();
        // The expected text is upper case without spaces, unlike both the id as written and the
        // grouped display form.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("DE89370400440532013000"));
    }

    // Several accounts: the code is made for the first usable one, the picker makes it for
    // another; a first account that fails its check says so.
    void accountPickerMakesTheCodeForTheChosenAccount()
    {
        UBLDocumentInfo document = payableDocument();
        // DE88 in place of DE89 breaks the check digits, so the first account fails while the FR
        // and NO accounts below pass.
        document.paymentMeans.front().payeeFinancialAccount->id = "DE88 3704 0044 0532 0130 00";
        // The copies keep the first entry's payment means code; only the account differs, and
        // these two have no BIC.
        UBLPaymentMeans second = document.paymentMeans.front();
        second.payeeFinancialAccount =
            UBLPayeeFinancialAccount{"FR1420041010050500013M02606", std::nullopt, std::nullopt};
        UBLPaymentMeans third = document.paymentMeans.front();
        third.payeeFinancialAccount =
            UBLPayeeFinancialAccount{"NO9386011117947", std::nullopt, std::nullopt};
        document.paymentMeans = {document.paymentMeans.front(), second, third};

        InspectorSEPAView view(document, {});
        auto *picker = view.findChild<QComboBox *>(QStringLiteral("accountPicker"));
        QVERIFY(picker);
        QCOMPARE(picker->count(), 3);
        // Index 1, the first account that passes, is selected without any choice being made.
        QCOMPARE(picker->currentIndex(), 1);
        auto *reason = view.findChild<QLabel *>(QStringLiteral("noCodeReason"));
        QVERIFY(reason);
        // The document-level reason names the failing first account in groups of four, even though
        // a code is shown for another account.
        QCOMPARE(reason->text(), QStringLiteral("The account DE88 3704 0044 0532 0130 00 fails its "
                                                "check digits: ask the seller."));
        QVERIFY(view.codeView());
        // Searching for the IBAN between line breaks matches a whole payload line, not a fragment
        // of a longer one.
        QVERIFY(decodeWithZXing(view.codeView()->grab().toImage())
                    .contains("\nFR1420041010050500013M02606\n"));

        // chooseAccount(2) must both remake the code for the NO account and move the picker to
        // index 2, which the next lines check.
        view.chooseAccount(2);
        QVERIFY(view.codeView());
        QVERIFY(decodeWithZXing(view.codeView()->grab().toImage()).contains("\nNO9386011117947\n"));
        QCOMPARE(view.findChild<QComboBox *>(QStringLiteral("accountPicker"))->currentIndex(), 2);

        // The failed account can be picked too: then there is no code, and why.
        view.chooseAccount(0);
        // Choosing the failing account leaves no code, and its reason goes to the accountNoCode
        // label, not to noCodeReason.
        QVERIFY(!view.codeView());
        auto *accountReason = view.findChild<QLabel *>(QStringLiteral("accountNoCode"));
        QVERIFY(accountReason);
        QVERIFY(accountReason->text().contains(QLatin1String("DE88 3704")));
    }

    // Each accepted cash discount is offered with a code of its own; a refused one is shown
    // as written, with a note, and gets no code.
    void discountsHaveTheirOwnCodes()
    {
        UBLDocumentInfo document = payableDocument();
        // Issue date 10 Nov 2026 plus TAGE=14 gives the pay-by date 24 Nov 2026 shown in the
        // offer.
        document.issueDate = vellora::model::Date::fromYearMonthDay(2026, 11, 10);
        PaymentDetails details;
        // One entry is accepted (2.00); the other is refused for its decimal comma (1,00). The
        // free-text line alone becomes termsText.
        details.paymentTerms = "Zahlbar in 30 Tagen netto.\n#SKONTO#TAGE=14#PROZENT=2.00#\n"
                               "#SKONTO#TAGE=21#PROZENT=1,00#\n";
        InspectorSEPAView view(document, details);
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("termsText"))->text(),
                 QStringLiteral("Zahlbar in 30 Tagen netto."));
        const QList<QLabel *> offers = view.findChildren<QLabel *>(QStringLiteral("discountOffer"));
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.front()->text(),
                 QStringLiteral("Pay €1,209.81 by Nov 24, 2026 (2\u00A0% discount)"));
        const QList<QRCodeView *> codes =
            view.findChildren<QRCodeView *>(QStringLiteral("discountCode"));
        // Only the accepted discount gets a discountCode view; the refused one gets none.
        QCOMPARE(codes.size(), 1);
        const QByteArray full = decodeWithZXing(view.codeView()->grab().toImage());
        const QByteArray discounted = decodeWithZXing(codes.front()->grab().toImage());
        // The same transfer but for its amount.
        QByteArray expected = full;
        // The discounted payload must be the full one with only its amount line swapped, so every
        // other field, the reference included, stays identical.
        expected.replace("\nEUR1234.50\n", "\nEUR1209.81\n");
        QCOMPARE(discounted, expected);
        // Guards against both views decoding to the same bytes, for example both empty.
        QVERIFY(full != discounted);

        // As written, with a chance to break the line after each "#".
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("refusedDiscount"))
                     ->text()
                     .remove(QChar(0x200B)),
                 QStringLiteral("#SKONTO#TAGE=21#PROZENT=1,00#"));
        // The note beside a refused entry names its fault in words, here the decimal comma.
        QVERIFY(view.findChild<QLabel *>(QStringLiteral("discountNote"))
                    ->text()
                    .contains(QLatin1String("a decimal comma")));
    }

    // What a hybrid PDF's pages show against its data comes first, in words.
    void pdfFaceWarningsLeadTheTab()
    {
        using vellora::model::PdfFaceMismatch;
        PaymentDetails details;
        // Each mismatch gives the field, the PDF's value and the data's value; a nullopt PDF value
        // produces the "do not show" wording instead of "shows".
        details.pdfFaces = vellora::model::PdfFaceCheck{
            true,
            {{PdfFaceMismatch::Field::iban, "DE02120300000000202051", "DE89370400440532013000"},
             {PdfFaceMismatch::Field::amountDue, std::nullopt, "1234.50"}}};
        InspectorSEPAView view(payableDocument(), details);
        QStringList warnings;
        for (const QLabel *label : view.findChildren<QLabel *>(QStringLiteral("pdfFaceWarning"))) {
            warnings << label->text();
        }
        // The warnings come in mismatch order, with the IBANs grouped in fours and the amount as
        // written in the data.
        QCOMPARE(warnings,
                 QStringList({"The PDF shows IBAN DE02 1203 0000 0000 2020 51, the invoice data "
                              "says DE89 3704 0044 0532 0130 00: ask the seller before paying.",
                              "The PDF's pages do not show the amount due 1234.50 of the invoice "
                              "data: ask the seller before paying."}));

        // A check whose first field is false gives only the no-text message, while nullopt or a
        // true check without mismatches gives no warning at all.
        details.pdfFaces = vellora::model::PdfFaceCheck{false, {}};
        QCOMPARE(vellora::sepa::views::pdfFaceTexts(details.pdfFaces),
                 QStringList{vellora::ui::localized("sepa.faces.no_text")});
        QVERIFY(vellora::sepa::views::pdfFaceTexts(std::nullopt).isEmpty());
        QVERIFY(
            vellora::sepa::views::pdfFaceTexts(vellora::model::PdfFaceCheck{true, {}}).isEmpty());
    }

    // The reasons without a code name the account and mandate where the document has them.
    void noCodeTexts_data()
    {
        // The reason travels as an int and is cast back in noCodeTexts; an empty QString stands
        // for an absent account or mandate.
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("mandate");
        QTest::addColumn<QString>("text");
        using R = vellora::sepa::NoPaymentInfoReason;
        QTest::newRow("direct debit with account and mandate")
            << int(R::collectedByDirectDebit) << "DE02120300000000202051"
            << "M-1"
            << "This invoice is collected by direct debit from your account "
               "DE02 1203 0000 0000 2020 51 under mandate M-1; do not transfer it.";
        // An account that is not an IBAN is quoted as written, without grouping into fours.
        QTest::newRow("direct debit from an account that is no IBAN, as written")
            << int(R::collectedByDirectDebit) << "98765432" << QString()
            << "This invoice is collected by direct debit from your account "
               "98765432; do not transfer it.";
        QTest::newRow("direct debit with mandate")
            << int(R::collectedByDirectDebit) << QString() << "M-1"
            << "This invoice is collected by direct debit under mandate M-1; do not transfer it.";
        QTest::newRow("direct debit alone")
            << int(R::collectedByDirectDebit) << QString() << QString()
            << "This invoice is collected by direct debit; do not transfer it.";
        QTest::newRow("card")
            << int(R::chargedToCard) << QString() << QString()
            << "This invoice is charged to your payment card; do not transfer it.";
        // The invalid-IBAN text quotes the account as given, even a short one like "DE12 3456".
        QTest::newRow("failed IBAN") << int(R::invalidIban) << "DE12 3456" << QString()
                                     << "The account DE12 3456 fails its check digits: ask the "
                                        "seller.";
    }

    void noCodeTexts()
    {
        QFETCH(int, reason);
        QFETCH(QString, account);
        QFETCH(QString, mandate);
        QFETCH(QString, text);
        // Both optionals start empty and are filled only from non-empty columns, so each row tests
        // the wording with and without an account and a mandate.
        vellora::sepa::NoPaymentInfo missing{
            static_cast<vellora::sepa::NoPaymentInfoReason>(reason), std::nullopt, std::nullopt};
        if (!account.isEmpty()) {
            missing.account = account.toStdString();
        }
        if (!mandate.isEmpty()) {
            missing.mandateReference = mandate.toStdString();
        }
        QCOMPARE(vellora::sepa::views::noPaymentInfoText(missing), text);
    }
};

QTEST_MAIN(TestInspectorSEPAView)
#include "test_inspectorsepaview.moc"
