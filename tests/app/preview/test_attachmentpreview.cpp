// SPDX-License-Identifier: MIT
// The attachment preview: its states, a real PDF rendered page after page, images at their
// size, and the notes that say why something cannot be shown.
#include "app/preview/attachmentpreviewview.h"
#include "app/preview/externalopen.h"
#include "app/preview/imagepreviewview.h"
#include "app/preview/noteview.h"
#include "app/preview/pdfpreviewview.h"
#include "support/paintedfixtures.h"
#include "ui/localization.h"

#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

using namespace vellora::ui;
using namespace vellora::app::preview;
using vellora::model::UBLAttachment;
using vellora::testing::makePdf;
using vellora::testing::makePng;
using vellora::testing::pageColor;
using vellora::testing::wrappedBase64;

// Registers both types as metatypes so that QTest data columns and QFETCH can carry them. The
// optional string columns can then tell an absent value apart from an empty one.
Q_DECLARE_METATYPE(std::optional<std::string>)
Q_DECLARE_METATYPE(vellora::app::preview::PreviewKind)

namespace {

// Builds an attachment with a fixed document ID. The file name defaults to "file". Type and
// content are optional, so a row can leave either absent (std::nullopt) rather than empty.
UBLAttachment attachmentOf(std::optional<std::string> mimeType,
                           std::optional<std::string> embeddedData,
                           std::optional<std::string> filename = "file")
{
    UBLAttachment attachment;
    attachment.documentID = "A1";
    attachment.filename = std::move(filename);
    attachment.mimeType = std::move(mimeType);
    attachment.embeddedData = std::move(embeddedData);
    return attachment;
}

std::string base64Of(const QByteArray &bytes)
{
    // The attachment keeps its content as Base64 text in a std::string, so the fixture's wrapped
    // encoding is converted to match.
    return wrappedBase64(bytes).toStdString();
}

// Shows a preview and waits until it has left the loading state.
template <typename Source>
std::unique_ptr<AttachmentPreviewView> shownPreview(const Source &source,
                                                    QSize size = QSize(600, 500))
{
    auto view = std::make_unique<AttachmentPreviewView>(source);
    view->resize(size);
    view->show();
    // Returns nullptr if the window is never exposed or the kind is still loading when qWaitFor
    // gives up. Callers QVERIFY the result, so a stuck preview fails the test instead of
    // dereferencing null.
    if (!QTest::qWaitForWindowExposed(view.get()) ||
        !QTest::qWaitFor([&] { return view->kind() != PreviewKind::loading; })) {
        return nullptr;
    }
    return view;
}

// Whether a pixel is close to a colour (the renderer smooths edges).
bool near(QRgb pixel, const QColor &color)
{
    // Each channel must differ by at most 23. For example, (190, 50, 150) is near (200, 40, 160)
    // with differences of 10 each, but (176, 40, 160) is not, because the red differs by 24.
    return qAbs(qRed(pixel) - color.red()) < 24 && qAbs(qGreen(pixel) - color.green()) < 24 &&
           qAbs(qBlue(pixel) - color.blue()) < 24;
}

// The first row of `image` in which a run of pixels has `color`, -1 when there is none.
int firstRowOf(const QImage &image, const QColor &color)
{
    // Scans rows top to bottom and resets the run on any pixel that is not near. Twenty adjacent
    // matches are needed in one row, so scattered smoothed edge pixels of a page's colour never
    // count as its first row.
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = near(image.pixel(x, y), color) ? run + 1 : 0;
            if (run >= 20) {
                return y;
            }
        }
    }
    return -1;
}

// A PNG whose header claims a picture of width × height but that holds no pixel data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Starts the header chunk with its type. Width and height follow, each as four bytes, most
    // significant first; for example, width 64 adds 00 00 00 40.
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height}) {
        ihdr.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    }
    // Five single-byte fields complete the header data. No pixel data is ever added, so a decoder
    // sees a valid header and then runs out of input.
    ihdr.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    // Computes the chunk checksum bit by bit over the type and data, the bytes a PNG chunk
    // checksum covers. The expression 0u - (c & 1u) is all ones when the low bit is set and zero
    // otherwise, so the constant is XORed in only for odd values.
    const quint32 crc = [&] {
        quint32 c = 0xffffffffu;
        for (const char byte : ihdr) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k) {
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            }
        }
        return ~c;
    }();
    // Leading fixed bytes, then the chunk, then its checksum, written most significant byte first.
    // Nothing follows the checksum.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d");
    png += ihdr;
    png.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return png;
}

} // namespace

// Stands in for the desktop's handler of file URLs.
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    // Every URL handed to the slot, in order. The tests expect exactly one per trigger.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this slot by the name "open" given to setUrlHandler, so the name and
    // signature must stay as they are.
    void open(const QUrl &url) { opened << url; }
};

// Each private slot is a test. A slot ending in _data supplies the rows for the test of the same
// name.
class TestAttachmentPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English translations make the literal strings compared below, such as "Loading…", "3
        // pages" and the note titles, match. Messages are compared through localized keys instead.
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
    }

    void startsLoadingAndDrawsThatFirst()
    {
        // Before it is shown, the view has not started decoding, and its kind is already loading.
        AttachmentPreviewView view(
            attachmentOf("application/pdf", base64Of(makePdf(1)), "invoice.pdf"));
        QCOMPARE(view.kind(), PreviewKind::loading);
        view.resize(400, 300);
        view.show();
        // Shown: loading, with the decoding still to come.
        QCOMPARE(view.kind(), PreviewKind::loading);
        QWidget *loading = view.content();
        QCOMPARE(loading->objectName(), QStringLiteral("previewLoading"));
        QCOMPARE(loading->findChild<QLabel *>(QStringLiteral("loadingLabel"))->text(),
                 QStringLiteral("Loading…"));
        // Paints of the loading indicator, counted until the outcome replaces it.
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // The bool adds 0 or 1, so only Paint events are counted. Returning false lets
                // every event, paint included, reach the widget.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        loading->installEventFilter(&counter);
        // The spy must exist before waiting. wait() runs the event loop until loaded is emitted or
        // the wait times out.
        QSignalSpy loaded(&view, &AttachmentPreviewView::loaded);
        QVERIFY(loaded.wait());
        QCOMPARE(view.kind(), PreviewKind::pdf);
        // At least one paint of the loading widget happened before the outcome replaced it, so the
        // indicator was drawn before decoding finished.
        QVERIFY(counter.paints > 0);
    }

    void showingAgainLoadsAgain()
    {
        auto view = shownPreview(attachmentOf("image/png", base64Of(makePng(QSize(10, 10)))));
        QVERIFY(view);
        QCOMPARE(view->kind(), PreviewKind::image);
        // Hiding and showing again starts a new load. The kind drops back to loading at once and
        // returns to image only after the event loop runs.
        view->hide();
        view->show();
        QCOMPARE(view->kind(), PreviewKind::loading);
        QTRY_COMPARE(view->kind(), PreviewKind::image);
    }

    void viewGoneBeforeItsTaskRuns()
    {
        auto view = std::make_unique<AttachmentPreviewView>(
            attachmentOf("application/pdf", base64Of(makePdf(1))));
        view->show();
        view.reset(); // the scheduled decoding must not touch the freed view
        // Past the moment the decoding was due: a pause as long, started after it, has ended.
        bool past = false;
        // Nothing about the view is asserted. The test passes by reaching this timer without a
        // crash from a task that ran on the destroyed view.
        QTimer::singleShot(AttachmentPreviewView::paintWaitMs, [&past] { past = true; });
        QVERIFY(QTest::qWaitFor([&past] { return past; }));
    }

    // Content that is present but undecodable gives an error with the triangle symbol. A missing
    // type, a type with no preview, or absent content gives the unsupported note with the doc
    // symbol.
    void notes_data()
    {
        QTest::addColumn<std::optional<std::string>>("mimeType");
        QTest::addColumn<std::optional<std::string>>("embeddedData");
        QTest::addColumn<PreviewKind>("kind");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        using S = std::optional<std::string>;
        const std::string png = base64Of(makePng(QSize(8, 8)));
        const QString decodeFailed = localized("error.attachment_decode_failed");
        const QString unsupported = localized("error.unsupported_format");
        // "$" is outside the Base64 alphabet, so decoding fails and the PDF is never opened.
        QTest::newRow("pdf, invalid base64") << S("application/pdf") << S("JVBE$$")
                                             << PreviewKind::error << "exclamationmark.triangle"
                                             << "Something Went Wrong" << decodeFailed;
        // An empty string counts as a failed decode. Absent content, in the last row, is
        // unsupported instead.
        QTest::newRow("pdf, empty content")
            << S("application/pdf") << S("") << PreviewKind::error << "exclamationmark.triangle"
            << "Something Went Wrong" << decodeFailed;
        // A declared type with no preview fails to decode even when the bytes are a valid PNG, so
        // the declared type, not the content, chooses the decoder.
        QTest::newRow("webp with valid content")
            << S("image/webp") << S(png) << PreviewKind::error << "exclamationmark.triangle"
            << "Something Went Wrong" << decodeFailed;
        // Without a type there is no preview at all, even though the content is a valid image.
        QTest::newRow("no type") << S() << S(png) << PreviewKind::unsupported << "doc"
                                 << "Preview Not Available" << unsupported;
        // The content is valid Base64 here, so the unsupported result comes from the type alone.
        QTest::newRow("zip archive")
            << S("application/zip") << S("UEsDBA==") << PreviewKind::unsupported << "doc"
            << "Preview Not Available" << unsupported;
        QTest::newRow("pdf without content")
            << S("application/pdf") << S() << PreviewKind::unsupported << "doc"
            << "Preview Not Available" << unsupported;
    }

    void notes()
    {
        QFETCH(std::optional<std::string>, mimeType);
        QFETCH(std::optional<std::string>, embeddedData);
        QFETCH(PreviewKind, kind);
        QFETCH(QString, symbol);
        QFETCH(QString, title);
        QFETCH(QString, message);

        auto view = shownPreview(attachmentOf(mimeType, embeddedData));
        QVERIFY(view);
        QCOMPARE(view->kind(), kind);
        // Every row here ends in a note, so the content widget must be a NoteView.
        auto *note = qobject_cast<NoteView *>(view->content());
        QVERIFY(note);
        QCOMPARE(note->symbol(), symbol);
        QCOMPARE(note->title(), title);
        QCOMPARE(note->message(), message);
        // Notes offer nothing to hand to another application.
        QVERIFY(!view->openExternallyAction());
    }

    void pdfPagesRenderInOrder()
    {
        // Three pages, fitted to a narrow view tall enough to show them all.
        auto view = shownPreview(attachmentOf("APPLICATION/PDF", base64Of(makePdf(3)), "three.pdf"),
                                 QSize(300, 1400));
        QVERIFY(view);
        QCOMPARE(view->kind(), PreviewKind::pdf);
        auto *pdf = qobject_cast<PDFPreviewView *>(view->content());
        QVERIFY(pdf);
        QVERIFY(pdf->isReadable());
        QCOMPARE(pdf->pageCount(), 3);
        QCOMPARE(pdf->pageCountLabel()->text(), QStringLiteral("3 pages"));
        QCOMPARE(pdf->pdfView()->pageMode(), QPdfView::PageMode::MultiPage);
        QCOMPARE(pdf->pdfView()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        QVERIFY(view->openExternallyAction());

        // Pages render in the background: wait until every page shows its colour.
        QImage shot;
        // Grabs the viewport again and again for up to 10 seconds, because pages render
        // asynchronously. The last grab stays in shot for the checks below.
        QVERIFY(QTest::qWaitFor(
            [&] {
                shot = pdf->pdfView()->viewport()->grab().toImage();
                return firstRowOf(shot, pageColor(0)) >= 0 && firstRowOf(shot, pageColor(1)) >= 0 &&
                       firstRowOf(shot, pageColor(2)) >= 0;
            },
            10000));
        const int first = firstRowOf(shot, pageColor(0));
        const int second = firstRowOf(shot, pageColor(1));
        const int third = firstRowOf(shot, pageColor(2));
        // Page colours appear top to bottom in page order. On failure, the three rows are printed.
        QVERIFY2(first < second && second < third,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(first).arg(second).arg(third)));
        // Fitted to the width: the coloured block of a page spans most of the view.
        int run = 0;
        // Counts near pixels in the row two below the first page's top, whether or not they are
        // adjacent. With a 300-pixel-wide grab, more than 210 must match.
        for (int x = 0; x < shot.width(); ++x) {
            run += near(shot.pixel(x, first + 2), pageColor(0));
        }
        QVERIFY2(run > shot.width() * 0.7, qPrintable(QString::number(run)));
    }

    void pdfFileShowsAsAnEmbeddedPdfWithoutCopy()
    {
        // The opened file itself, read in place: the preview shows the bytes it was handed.
        const QByteArray owner = makePdf(2);
        // fromRawData wraps owner's buffer without copying. owner outlives both file and view
        // because all three are locals of this test.
        const PdfFile file{QStringLiteral("rechnung.pdf"),
                           QByteArray::fromRawData(owner.constData(), owner.size())};
        auto view = shownPreview(file, QSize(300, 900));
        QVERIFY(view);
        QVERIFY(view->pdfFile());
        QCOMPARE(*view->pdfFile(), file);
        // A file source exposes pdfFile() and no attachment(). The attachment source does the
        // opposite.
        QVERIFY(!view->attachment());
        QCOMPARE(view->kind(), PreviewKind::pdf);
        auto *pdf = qobject_cast<PDFPreviewView *>(view->content());
        QVERIFY(pdf);
        QVERIFY(pdf->isReadable());
        QCOMPARE(pdf->pageCount(), 2);
        // The same bytes in memory, not equal text.
        QCOMPARE(static_cast<const void *>(pdf->data().constData()),
                 static_cast<const void *>(owner.constData()));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return firstRowOf(pdf->pdfView()->viewport()->grab().toImage(), pageColor(0)) >= 0;
            },
            10000));

        // Handed to the desktop under the file's own name.
        DesktopRecorder desktop;
        // Replaces the desktop's file handler only around the trigger. It is unset at once so that
        // later tests are unaffected.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        QVERIFY(view->openExternallyAction());
        view->openExternallyAction()->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(QFileInfo(desktop.opened.front().toLocalFile()).fileName(),
                 QStringLiteral("rechnung.pdf"));
        // The file handed out holds the same bytes as the source.
        QFile copy(desktop.opened.front().toLocalFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), owner);
    }

    // Empty bytes give the error note. Non-empty bytes that are not a readable PDF still give the
    // PDF pane, which shows its own unreadable note.
    void pdfFileThatCannotBeShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PreviewKind>("kind");
        QTest::newRow("empty file") << QByteArray() << PreviewKind::error;
        QTest::newRow("damaged PDF") << QByteArray("%PDF-1.7\n garbage") << PreviewKind::pdf;
    }

    void pdfFileThatCannotBeShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(PreviewKind, kind);
        auto view = shownPreview(PdfFile{QStringLiteral("x.pdf"), bytes});
        QVERIFY(view);
        QCOMPARE(view->kind(), kind);
        if (kind == PreviewKind::error) {
            auto *note = qobject_cast<NoteView *>(view->content());
            QVERIFY(note);
            QCOMPARE(note->message(), localized("error.attachment_decode_failed"));
        } else {
            auto *pdf = qobject_cast<PDFPreviewView *>(view->content());
            QVERIFY(pdf);
            // Said so in the pane, as for a damaged attachment.
            QTRY_VERIFY(pdf->unreadableNote());
            QVERIFY(pdf->unreadableNote()->isVisible());
        }
    }

    void pageCountSpeaksOfOnePage()
    {
        // The singular form is used for a single page, as opposed to the "3 pages" checked above.
        auto view = shownPreview(attachmentOf("application/pdf", base64Of(makePdf(1))));
        QVERIFY(view);
        auto *pdf = qobject_cast<PDFPreviewView *>(view->content());
        QVERIFY(pdf);
        QCOMPARE(pdf->pageCountLabel()->text(), QStringLiteral("1 page"));
    }

    void zoomStepsAndFit()
    {
        auto view = shownPreview(attachmentOf("application/pdf", base64Of(makePdf(2))));
        QVERIFY(view);
        auto *pdf = qobject_cast<PDFPreviewView *>(view->content());
        QVERIFY(pdf);
        QPdfView *pdfView = pdf->pdfView();
        // The expected base factor comes from page 0's point size, the viewport width, the margins
        // and the horizontal DPI. Each zoom step multiplies or divides this base by 1.25.
        const qreal fit =
            fitToWidthFactor(pdf->document()->pagePointSize(0), pdfView->viewport()->width(),
                             pdfView->documentMargins(), pdfView->logicalDpiX());

        // Zooming in from fit-to-width switches to a custom zoom of fit × 1.25, for example 0.9 ×
        // 1.25 = 1.125.
        pdf->zoomInAction()->trigger();
        QCOMPARE(pdfView->zoomMode(), QPdfView::ZoomMode::Custom);
        QVERIFY(qFuzzyCompare(pdfView->zoomFactor(), fit * 1.25));
        pdf->zoomInAction()->trigger();
        QVERIFY(qFuzzyCompare(pdfView->zoomFactor(), fit * 1.25 * 1.25));
        // One step out divides by 1.25 and returns to fit × 1.25.
        pdf->zoomOutAction()->trigger();
        QVERIFY(qFuzzyCompare(pdfView->zoomFactor(), fit * 1.25));
        pdf->fitWidthAction()->trigger();
        QCOMPARE(pdfView->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        // From the fitted width, zooming out starts at the fitted factor, not at 100 %.
        // The scroll bars settle for the new width: the layout requests are posted events.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Recomputed because the viewport width can change once the scroll bars settle for the
        // fitted layout.
        const qreal fitAgain =
            fitToWidthFactor(pdf->document()->pagePointSize(0), pdfView->viewport()->width(),
                             pdfView->documentMargins(), pdfView->logicalDpiX());
        pdf->zoomOutAction()->trigger();
        QVERIFY(qFuzzyCompare(pdfView->zoomFactor(), fitAgain / 1.25));

        // The keys of the actions.
        QCOMPARE(pdf->zoomInAction()->shortcut(), QKeySequence(QKeySequence::ZoomIn));
        QCOMPARE(pdf->zoomOutAction()->shortcut(), QKeySequence(QKeySequence::ZoomOut));
        // There is no standard key for fitting the width, so the binding is Ctrl+0.
        QCOMPARE(pdf->fitWidthAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        // Shortcuts reach the actions only while the window is active.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTest::keyClick(view.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(pdfView->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        // Ctrl+Plus leaves fit mode, which shows that the key reached the zoom-in action.
        QTest::keyClick(view.get(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(pdfView->zoomMode(), QPdfView::ZoomMode::Custom);
    }

    void zoomLimits_data()
    {
        QTest::addColumn<qreal>("factor");
        QTest::addColumn<qreal>("in");
        QTest::addColumn<qreal>("out");
        // Steps of 1.25, for example 1.0 gives 1.25 in and 0.8 out. At 8.0, zooming in stays at
        // 8.0, and out gives 6.4. At 0.11, zooming in gives 0.1375, but out would give 0.088, so
        // it is clamped to 0.1.
        QTest::newRow("100 %") << 1.0 << 1.25 << 0.8;
        QTest::newRow("at the top") << 8.0 << 8.0 << 6.4;
        QTest::newRow("near the bottom") << 0.11 << 0.1375 << 0.1;
    }

    void zoomLimits()
    {
        QFETCH(qreal, factor);
        QFETCH(qreal, in);
        QFETCH(qreal, out);
        // qFuzzyCompare compares relative to size. No expected value here is zero, where it would
        // not work.
        QVERIFY(qFuzzyCompare(zoomedIn(factor), in));
        QVERIFY(qFuzzyCompare(zoomedOut(factor), out));
    }

    void unreadablePdfSaysSo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a pdf") << QByteArray("these bytes are no PDF at all");
        QByteArray truncated = makePdf(2);
        // A third of a two-page PDF keeps a valid start but loses the rest.
        truncated.truncate(truncated.size() / 3);
        QTest::newRow("cut off") << truncated;
    }

    void unreadablePdfSaysSo()
    {
        QFETCH(QByteArray, bytes);
        auto view = shownPreview(attachmentOf("application/pdf", base64Of(bytes)));
        QVERIFY(view);
        // An unreadable PDF keeps the PDF kind. The failure is shown inside the pane, not as an
        // error note.
        QCOMPARE(view->kind(), PreviewKind::pdf);
        auto *pdf = qobject_cast<PDFPreviewView *>(view->content());
        QVERIFY(pdf);
        QTRY_VERIFY(pdf->unreadableNote());
        QVERIFY(!pdf->isReadable());
        QCOMPARE(pdf->unreadableNote()->title(), QStringLiteral("Unable to Display PDF"));
        QVERIFY(pdf->unreadableNote()->isVisible());
        // While the note is shown, the page view is hidden and zooming is disabled.
        QVERIFY(!pdf->pdfView()->isVisible());
        QVERIFY(!pdf->zoomInAction()->isEnabled());
        // Another viewer may read what this one cannot.
        QVERIFY(view->openExternallyAction());
    }

    void openWithDefaultApplication_data()
    {
        QTest::addColumn<std::optional<std::string>>("mimeType");
        QTest::addColumn<std::optional<std::string>>("filename");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("pdf") << std::optional<std::string>("application/pdf")
                             << std::optional<std::string>("invoice.pdf") << makePdf(1)
                             << "invoice.pdf";
        // The directories in the name are dropped, and the extension is replaced by the type's, so
        // "../../autostart/run.desktop" is handed out as "run.png".
        QTest::newRow("hostile name, png type")
            << std::optional<std::string>("image/png")
            << std::optional<std::string>("../../autostart/run.desktop") << makePng(QSize(4, 4))
            << "run.png";
    }

    void openWithDefaultApplication()
    {
        QFETCH(std::optional<std::string>, mimeType);
        QFETCH(std::optional<std::string>, filename);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileName);

        // The desktop's handler for files, replaced: it records what it is handed.
        DesktopRecorder desktop;
        // Installed before the view exists, so the one trigger below is recorded.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
        auto view = shownPreview(attachmentOf(mimeType, base64Of(bytes), filename));
        QVERIFY(view);
        QVERIFY(view->openExternallyAction());
        view->openExternallyAction()->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        QCOMPARE(desktop.opened.size(), 1);
        const QString path = desktop.opened.front().toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), fileName);
        // The copy lies inside the private temporary folder, not beside the attachment's claimed
        // path.
        QVERIFY(path.startsWith(privateTemporaryFolder() + QLatin1Char('/')));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    void pngShowsAtItsSize()
    {
        const QByteArray png = makePng(QSize(37, 23), QColor(200, 40, 160));
        // An upper-case type still selects the image preview.
        auto view = shownPreview(attachmentOf("image/PNG", base64Of(png)), QSize(400, 300));
        QVERIFY(view);
        QCOMPARE(view->kind(), PreviewKind::image);
        auto *image = qobject_cast<ImagePreviewView *>(view->content());
        QVERIFY(image);
        QVERIFY(image->isDecoded());
        QCOMPARE(image->imageSize(), QSize(37, 23));
        // The pixmap keeps the image's own size and is not scaled to the 400×300 view.
        QCOMPARE(image->imageLabel()->pixmap().size(), QSize(37, 23));
        // Smaller than the area: centred, nothing to scroll.
        QCOMPARE(image->scrollArea()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(image->scrollArea()->verticalScrollBar()->maximum(), 0);
        const QImage shot = image->scrollArea()->viewport()->grab().toImage();
        // Counts every near pixel in the viewport. Exactly 37 × 23 = 851 shows no scaling and no
        // stray colour outside the image.
        int coloured = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                coloured += near(shot.pixel(x, y), QColor(200, 40, 160));
            }
        }
        QCOMPARE(coloured, 37 * 23);
        // Maps the label's centre into viewport coordinates. A tolerance of one pixel allows
        // rounding when the sizes are odd.
        const QPoint centre = image->imageLabel()->mapTo(image->scrollArea()->viewport(),
                                                         image->imageLabel()->rect().center());
        QVERIFY(qAbs(centre.x() - shot.width() / 2) <= 1);
        QVERIFY(qAbs(centre.y() - shot.height() / 2) <= 1);
        QVERIFY(view->openExternallyAction());
    }

    void largeImageScrollsBothWays()
    {
        // An image much larger than the view must scroll on both axes.
        auto view = shownPreview(attachmentOf("image/png", base64Of(makePng(QSize(1500, 1200)))),
                                 QSize(400, 300));
        QVERIFY(view);
        auto *image = qobject_cast<ImagePreviewView *>(view->content());
        QVERIFY(image);
        QCOMPARE(image->imageLabel()->pixmap().size(), QSize(1500, 1200));
        QTRY_VERIFY(image->scrollArea()->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(image->scrollArea()->verticalScrollBar()->isVisible());
        // A scroll bar's maximum is the content size minus the viewport size. The bounds leave
        // room for bars and frame, for example 1500 − 400 = 1100 > 1000.
        QVERIFY(image->scrollArea()->horizontalScrollBar()->maximum() > 1000);
        QVERIFY(image->scrollArea()->verticalScrollBar()->maximum() > 800);
    }

    void unreadableImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not an image") << QByteArray("plain words, no picture");
        QTest::newRow("png header without pixels") << pngClaiming(64, 64);
        // The header claims 10¹⁰ pixels, 40 GB at 4 bytes each. Decoding must fail without trying
        // to allocate that much.
        QTest::newRow("decompression bomb, 100000 x 100000") << pngClaiming(100000, 100000);
    }

    void unreadableImage()
    {
        QFETCH(QByteArray, bytes);
        // The timer bounds the whole show-and-wait at 5 seconds, so an attempt to decode the
        // claimed size fails the test by time as well.
        QElapsedTimer timer;
        timer.start();
        auto view = shownPreview(attachmentOf("image/png", base64Of(bytes)));
        QVERIFY(view);
        QVERIFY(timer.elapsed() < 5000);
        // An unreadable image keeps the image kind, with its note inside the image pane.
        QCOMPARE(view->kind(), PreviewKind::image);
        auto *image = qobject_cast<ImagePreviewView *>(view->content());
        QVERIFY(image);
        QVERIFY(!image->isDecoded());
        QCOMPARE(image->unreadableNote()->symbol(), QStringLiteral("photo"));
        QCOMPARE(image->unreadableNote()->title(), QStringLiteral("Unable to Display Image"));
        // Unlike a decoded image, an unreadable one offers nothing to open elsewhere.
        QVERIFY(!view->openExternallyAction());
    }

    void allocationLimitIsApplied_data()
    {
        QTest::addColumn<int>("limitMB");
        QTest::addColumn<bool>("decoded");
        // 1200 × 1000 pixels of 4 bytes: 4.8 MB once decoded, from a file of a few KB.
        QTest::newRow("within the limit") << 16 << true;
        QTest::newRow("over the limit") << 2 << false;
    }

    void allocationLimitIsApplied()
    {
        QFETCH(int, limitMB);
        QFETCH(bool, decoded);
        const QByteArray png = makePng(QSize(1200, 1000));
        // The file stays under 100 KB, so any rejection comes from the decoded size and not from
        // the file size.
        QVERIFY(png.size() < 100 * 1024);
        // The free decoder and the view are checked with the same limit and must agree.
        QCOMPARE(decodeImage(png, limitMB).has_value(), decoded);
        ImagePreviewView view(png, nullptr, limitMB);
        QCOMPARE(view.isDecoded(), decoded);
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because Q_OBJECT
// classes are defined in this .cpp.
QTEST_MAIN(TestAttachmentPreview)
#include "test_attachmentpreview.moc"
