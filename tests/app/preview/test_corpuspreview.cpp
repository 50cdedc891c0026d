// SPDX-License-Identifier: MIT
// Every embedded attachment of the shared invoice corpus, previewed: none may crash or hang,
// and each ends in one state. Prints how many ended in which.
#include "app/preview/attachmentpreviewview.h"
#include "app/preview/imagepreviewview.h"
#include "app/preview/pdfpreviewview.h"
#include "parser/velloradocument.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace vellora::app::preview;
using vellora::parser::VelloraDocument;

// Parses every UBL XML file under the shared corpus and opens an AttachmentPreviewView for each
// attachment that carries embedded data. Each view must emit loaded within ten seconds and must
// then be in a kind other than loading. A PDF view must also become readable or show an unreadable
// note. The test tallies one label per outcome and tracks the slowest preview, prints the tally,
// and checks that it accounts for every embedded attachment. Files that fail to parse or lack UBL
// info are skipped, not failed.
class TestCorpusPreview : public QObject
{
    Q_OBJECT

private slots:
    void everyAttachmentPreviews()
    {
        // The source directory is a compile-time string literal joined to the relative path, and a
        // missing corpus skips the test instead of failing it.
        const QString corpus = QStringLiteral(VELLORA_SOURCE_DIR "/../shared/corpus/ubl");
        if (!QFileInfo(corpus).isDir()) {
            QSKIP("the shared corpus is not here");
        }
        QStringList files;
        QDirIterator it(corpus, {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        // Sorting fixes the order of previews, so a failure names the same file on every run.
        files.sort();
        QVERIFY(!files.isEmpty());

        QMap<QString, int> outcomes;
        int embedded = 0;
        qint64 slowest = 0;
        for (const QString &file : files) {
            auto read = VelloraDocument::fromFile(file.toStdString());
            // A read that yields anything other than a document is skipped and not counted.
            if (!std::holds_alternative<VelloraDocument>(read)) {
                continue;
            }
            const VelloraDocument &document = std::get<VelloraDocument>(read);
            if (!document.ublInfo()) {
                continue;
            }
            for (const auto &attachment : document.ublInfo()->attachments) {
                if (!attachment.embeddedData) {
                    continue;
                }
                ++embedded;
                QElapsedTimer timer;
                timer.start();
                AttachmentPreviewView view(attachment);
                view.resize(600, 700);
                // The spy is attached before show() so that a loaded signal emitted while the view
                // is shown is not missed.
                QSignalSpy loaded(&view, &AttachmentPreviewView::loaded);
                view.show();
                // The file name is the failure message, so a hang points to its source.
                QVERIFY2(loaded.wait(10000), qPrintable(file));
                QString outcome;
                switch (view.kind()) {
                case PreviewKind::pdf: {
                    auto *pdf = qobject_cast<PDFPreviewView *>(view.content());
                    // A PDF keeps working after loaded, so this waits up to ten seconds for it to
                    // be either readable or marked unreadable.
                    QTRY_VERIFY_WITH_TIMEOUT(pdf->isReadable() || pdf->unreadableNote(), 10000);
                    outcome = pdf->isReadable() ? QStringLiteral("PDF")
                                                : QStringLiteral("PDF, unreadable");
                    break;
                }
                case PreviewKind::image:
                    outcome = qobject_cast<ImagePreviewView *>(view.content())->isDecoded()
                                  ? QStringLiteral("image")
                                  : QStringLiteral("image, unreadable");
                    break;
                case PreviewKind::text:
                    // Text counts as shown when the content is a QPlainTextEdit or contains one.
                    outcome = qobject_cast<QPlainTextEdit *>(view.content()) ||
                                      view.content()->findChild<QPlainTextEdit *>()
                                  ? QStringLiteral("text")
                                  : QStringLiteral("text, not shown");
                    break;
                case PreviewKind::external:
                    outcome = QStringLiteral("external");
                    break;
                case PreviewKind::unsupported:
                    outcome = QStringLiteral("unsupported");
                    break;
                case PreviewKind::error:
                    outcome = QStringLiteral("error");
                    break;
                case PreviewKind::loading:
                    // QFAIL returns from the test, so this case does not fall through.
                    QFAIL(qPrintable(file + QStringLiteral(": still loading")));
                }
                // Missing keys start at zero, so the first "image" sets outcomes["image"] to 1.
                ++outcomes[outcome];
                // The time runs from construction through classification, including the PDF wait.
                slowest = std::max(slowest, timer.elapsed());
            }
        }

        std::printf("embedded attachments: %d in %lld files; slowest preview %lld ms\n", embedded,
                    static_cast<long long>(files.size()), static_cast<long long>(slowest));
        int counted = 0;
        for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it) {
            std::printf("  %-18s %d\n", qPrintable(it.key()), it.value());
            counted += it.value();
        }
        QCOMPARE(counted, embedded);
        // This keeps a corpus with no embedded attachments from passing with nothing checked.
        QVERIFY(embedded > 0);
    }
};

QTEST_MAIN(TestCorpusPreview)
#include "test_corpuspreview.moc"
