// SPDX-License-Identifier: MIT
// The QR image of a payload decodes back to the payload's exact UTF-8 bytes.
#include "sepa/qrmatrix.h"
#include "sepa/sepapaymentinfo.h"
#include "sepa/views/qrimage.h"
#include "sepatestdata.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <ZXing/ReadBarcode.h>

#include <string>

using vellora::sepa::QRMatrix;
using vellora::sepa::SEPAPaymentInfo;
using vellora::sepa::views::makeQRImage;
using vellora::sepa::views::qrModulePixels;
namespace testdata = vellora::sepa::testdata;

// Registers std::string as a Qt metatype so that the data table and QFETCH can carry each payload
// as raw UTF-8 bytes, the same bytes the final comparison checks.
Q_DECLARE_METATYPE(std::string)

namespace {

// The image on a white border of four modules, the quiet zone a scanner needs.
QImage withQuietZone(const QImage &code)
{
    // Four modules of qrModulePixels each; with the 10-pixel modules the round trip checks, that
    // is 40 pixels on every side.
    const int margin = 4 * qrModulePixels;
    QImage framed(code.width() + 2 * margin, code.height() + 2 * margin, QImage::Format_Grayscale8);
    // A new QImage holds uninitialised pixels, so the frame is filled white before the symbol is
    // painted into its middle.
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, code);
    return framed;
}

// Converts the image to 8-bit grey so that each pixel is one luminance byte, wraps that buffer in
// a ZXing view and asks the reader for QR codes only.
ZXing::Result decode(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the pixels of gray, so gray must outlive the read. bytesPerLine is passed
    // as the row stride because QImage pads each scan line to 32 bits, so a width of 250 pixels is
    // stored in 252 bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    return ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
}

} // namespace

class TestQRImage : public QObject
{
    Q_OBJECT

private slots:
    // Each row derives a payload from the shared test invoice with some fields changed and stores
    // payloadText(). The rows cover multi-byte text, empty optional lines, a creditor reference,
    // the longest fields and an all-empty record.
    void roundTrip_data()
    {
        QTest::addColumn<std::string>("payload");

        QTest::newRow("plain invoice") << testdata::invoicePaymentInfo().payloadText();

        SEPAPaymentInfo umlauts = testdata::invoicePaymentInfo();
        // The literal is split because a hex escape takes every hex digit that follows it, and
        // without the break the escape would swallow the e of the next word.
        umlauts.beneficiaryName = "M\xc3\xbcller & S\xc3\xb6hne Stra\xc3\x9f"
                                  "enbau GmbH";
        // The literal is split for the same reason: f is a hex digit and would join the escape
        // before it.
        umlauts.remittanceText = "R\xc3\xa9"
                                 "f\xc3\xa9rence \xc3\x84nderung Invoice: INV-7";
        QTest::newRow("umlauts in the name") << umlauts.payloadText();

        SEPAPaymentInfo empty = testdata::invoicePaymentInfo();
        // Both optional lines stay in the payload as empty lines, so the line count does not
        // change.
        empty.bic.reset();
        empty.remittanceText.reset();
        QTest::newRow("empty optional lines") << empty.payloadText();

        SEPAPaymentInfo structured = testdata::invoicePaymentInfo();
        structured.remittanceText.reset();
        structured.remittanceReference = "RF18539007547034";
        QTest::newRow("creditor reference in line 10") << structured.payloadText();

        // The longest fields the derivation writes, in characters of several bytes each.
        SEPAPaymentInfo longest = testdata::invoicePaymentInfo();
        longest.beneficiaryName = testdata::repeated("\xc3\x9c", 70);   // Ü, 2 bytes
        longest.beneficiaryAccount = "MT84MALT011000012345MTLCAST001S"; // 31 characters
        // Nine integer digits with two decimals, the largest amount the derivation accepts.
        longest.amount = "EUR999999999.99";
        // 139 accented letters of three bytes each, plus the three-byte euro sign, make 140
        // characters in 420 bytes.
        longest.remittanceText = testdata::repeated("e\xcc\x81", 139) + "\xe2\x82\xac"; // é + €
        QTest::newRow("maximal lengths") << longest.payloadText();

        SEPAPaymentInfo emoji = testdata::invoicePaymentInfo();
        emoji.beneficiaryName = "Caf\xc3\xa9 \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa \xe2\x98\x95";
        QTest::newRow("emoji and flags") << emoji.payloadText();

        // A default record writes eleven line feeds and nothing else, and even that must encode
        // and scan.
        QTest::newRow("all lines empty") << SEPAPaymentInfo().payloadText();
    }

    void roundTrip()
    {
        QFETCH(std::string, payload);
        // The size is passed explicitly so that the conversion reads exactly the payload's bytes.
        const QString text =
            QString::fromUtf8(payload.data(), static_cast<qsizetype>(payload.size()));
        const std::optional<QImage> image = makeQRImage(text);
        QVERIFY(image.has_value());
        QVERIFY(!image->isNull());

        // Each module is a sharp 10 by 10 pixel square of the encoder's matrix, no border.
        const std::optional<QRMatrix> matrix = QRMatrix::encode(payload);
        QVERIFY(matrix.has_value());
        // The side length is modules times module pixels, which shows that the image carries no
        // quiet zone of its own.
        QCOMPARE(image->width(), matrix->size() * qrModulePixels);
        QCOMPARE(image->height(), matrix->size() * qrModulePixels);
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                // Integer division maps a pixel to its module: with 10-pixel modules, pixel (25,
                // 7) belongs to module (2, 0).
                const QRgb expected = matrix->isDark(x / qrModulePixels, y / qrModulePixels)
                                          ? qRgb(0, 0, 0)
                                          : qRgb(255, 255, 255);
                // QFAIL stops at the first wrong pixel rather than reporting hundreds of failures
                // for one misdrawn module.
                if (image->pixel(x, y) != expected) {
                    QFAIL(qPrintable(
                        QStringLiteral("pixel %1,%2 is not its module's colour").arg(x).arg(y)));
                }
            }
        }
        // The finder pattern's corner: the symbol starts at the image's edge.
        QCOMPARE(image->pixel(0, 0), qRgb(0, 0, 0));

        // The quiet zone is added only for scanning, because the image itself ends at the symbol's
        // edge.
        const ZXing::Result result = decode(withQuietZone(*image));
        QVERIFY2(result.isValid(), "the code does not scan");
        QCOMPARE(result.format(), ZXing::BarcodeFormat::QRCode);
        // Error-correction level M is the level that the capacity limits in the other tests
        // assume.
        QCOMPARE(QString::fromStdString(result.ecLevel()), QStringLiteral("M"));
        const ZXing::ByteArray &bytes = result.bytes();
        // The decoder's bytes are compared unconverted, so a payload encoded as anything other
        // than its exact UTF-8 would fail here.
        const std::string decoded(bytes.begin(), bytes.end());
        QCOMPARE(QByteArray::fromStdString(decoded), QByteArray::fromStdString(payload));
    }

    void noImageWithoutCode_data()
    {
        QTest::addColumn<QString>("text");
        // An empty text yields no image at all.
        QTest::newRow("empty text") << QString();
        // Version 40 at level M holds 2331 bytes of 8-bit data.
        QTest::newRow("2332 bytes") << QString(2332, QLatin1Char('x'));
        // Each of these characters is two bytes in UTF-8, so 1166 characters make 2332 bytes, one
        // past the limit, even though the count of characters is far below it.
        QTest::newRow("1166 two-byte characters") << QString(1166, QChar(0x00FC));
    }

    void noImageWithoutCode()
    {
        QFETCH(QString, text);
        QVERIFY(!makeQRImage(text).has_value());
    }

    void largestSymbol()
    {
        // 2331 bytes exactly fill version 40, whose side is 4 × 40 + 17 = 177 modules.
        const std::optional<QImage> image = makeQRImage(QString(2331, QLatin1Char('x')));
        QVERIFY(image.has_value());
        QCOMPARE(image->width(), 177 * qrModulePixels);
        // 1165 two-byte characters are 2330 bytes and still fit in version 40.
        const std::optional<QImage> umlauts = makeQRImage(QString(1165, QChar(0x00FC)));
        QVERIFY(umlauts.has_value());
        QCOMPARE(umlauts->width(), 177 * qrModulePixels);
    }

    void bytesNotCharacters()
    {
        // A name with umlauts needs more bytes than characters: the symbol must hold the
        // UTF-8 bytes, so 1100 umlauts (2200 bytes) need a larger symbol than 1100 letters.
        const std::optional<QImage> letters = makeQRImage(QString(1100, QLatin1Char('u')));
        const std::optional<QImage> umlauts = makeQRImage(QString(1100, QChar(0x00FC)));
        QVERIFY(letters.has_value() && umlauts.has_value());
        // QR symbols are square, so comparing widths compares symbol sizes.
        QVERIFY(umlauts->width() > letters->width());
    }
};

// Runs the test slots under a core application, without a GUI application object.
QTEST_GUILESS_MAIN(TestQRImage)
#include "test_qrimage.moc"
