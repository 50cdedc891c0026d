// SPDX-License-Identifier: MIT
// Opening, creating, saving and closing document windows, their menus and drops.
#include "app/content/contentview.h"
#include "app/shell/documentcontroller.h"
#include "app/shell/documentwindow.h"
#include "app/stats/userstatsmanager.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "xmlview/views/asynchighlightedxmlview.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <memory>

using namespace vellora::app::content;
using namespace vellora::app::shell;
using namespace vellora::app::stats;
using namespace vellora::ui;

namespace {

// VELLORA_TEST_DATA_DIR is a string literal pasted in at compile time, so the path is joined
// without any runtime lookup.
QString fixture(const char *name)
{
    return QStringLiteral(VELLORA_TEST_DATA_DIR "/app/") + QLatin1String(name);
}

// A failed read returns a marker instead of empty bytes, so a missing file shows up in the
// comparison rather than matching an empty expectation.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Counts the openings the controller reports.
struct CountingRecorder final
{
    int count = 0;
};

} // namespace

class TestDocumentFramework : public QObject
{
    Q_OBJECT

private:
    // The folder holds both the files the tests write and the settings file set in initTestCase.
    // It lives for the whole test case.
    QTemporaryDir m_dir;
    CountingRecorder m_recorder;
    // Made anew in init and destroyed in cleanup, so no window or recent-file state crosses from
    // one test function to the next.
    std::unique_ptr<DocumentController> m_controller;
    // Every message the controller would show in a dialog, in order. Tests check its size to see
    // how many failures were reported.
    QList<DocumentMessage> m_messages;
    QStringList m_openAnswers; // what the Open dialog answers, one call each: ';'-joined
    // How many times the Open dialog hook ran. Each run consumes one entry of m_openAnswers.
    int m_openDialogs = 0;
    // The path the Save dialog hook returns. Left empty it acts as a cancelled dialog, as
    // saveOfAnUntitledDocumentAsksWhere shows with save returning false.
    QString m_saveAnswer;
    // The path the controller proposed at each Save dialog, one entry per call, so tests can count
    // the dialogs and check the suggested name.
    QStringList m_proposedSavePaths;
    int m_aboutPanels = 0;
    QString m_exportAnswer;
    QStringList m_proposedExportPaths;

    // Writes test input below the temporary folder and returns its full path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            // qFatal ends the whole run, so no test goes on with a partly written input file.
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Recent files land in a preference file of this test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // Without this, closing the last document window in a test, as closingAWindowDeletesIt
        // does, would make the application quit.
        QApplication::setQuitOnLastWindowClosed(false);
        setUpIconTheme(QApplication::palette());
    }

    // QtTest runs init before every test function, so each one starts with no answers queued,
    // nothing counted and a fresh controller.
    void init()
    {
        // A test that installs a language, such as aboutItemIsTitledByItsKey, would otherwise
        // leave it in place. The later tests expect the untranslated texts and keys.
        removeTranslations(*QCoreApplication::instance());
        m_recorder.count = 0;
        m_messages.clear();
        m_openAnswers.clear();
        m_openDialogs = 0;
        m_saveAnswer.clear();
        m_proposedSavePaths.clear();
        m_aboutPanels = 0;
        m_exportAnswer.clear();
        m_proposedExportPaths.clear();
        // The callback is how the controller reports an opening. Here it only bumps the counter
        // the tests compare against.
        m_controller = std::make_unique<DocumentController>([this] { ++m_recorder.count; });
        // Recent files are kept in the preference store, as recentFilesMenu shows, so earlier
        // tests' entries would otherwise appear in this one's list.
        m_controller->clearRecentFiles();
        // The hooks replace the real dialogs in this order: open, save, message, about panel and
        // export. None of them blocks, so the tests run without user input.
        m_controller->setDialogs({
            [this](QWidget *) {
                ++m_openDialogs;
                // Each call takes the next queued answer. For example, "a.xml;b.xml" yields two
                // paths, and an empty queue yields an empty list, which acts as cancel.
                return m_openAnswers.isEmpty()
                           ? QStringList()
                           : m_openAnswers.takeFirst().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            },
            [this](QWidget *, const QString &proposed) {
                m_proposedSavePaths << proposed;
                return m_saveAnswer;
            },
            [this](QWidget *, const DocumentMessage &message) { m_messages << message; },
            [this](QWidget *) { ++m_aboutPanels; },
            [this](QWidget *, const QString &proposed) {
                m_proposedExportPaths << proposed;
                return m_exportAnswer;
            },
        });
    }

    // Destroying the controller after each test also ends the windows' link to the counters and
    // lists of this test object, which init resets for the next test.
    void cleanup() { m_controller.reset(); }

    void fileFiltersKeepTheirPatternsInEveryLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English);
        QTest::newRow("German") << QLocale(QLocale::German);
    }

    void fileFiltersKeepTheirPatternsInEveryLanguage()
    {
        // The dialog filters by the patterns in parentheses: a translation must keep them.
        QFETCH(QLocale, locale);
        // The filters are built while the locale's table is installed. The table is removed again
        // before any comparison, because a failing QCOMPARE returns early and would leave it in
        // place.
        installTranslations(*QCoreApplication::instance(), locale);
        const QStringList filters = documentFileFilters();
        removeTranslations(*QCoreApplication::instance());
        // Three filters in this order: documents, text files, then every file.
        QCOMPARE(filters.size(), 3);
        QVERIFY2(filters[0].endsWith(QLatin1String("(*.xml *.ubl *.pdf)")), qPrintable(filters[0]));
        QVERIFY2(filters[1].endsWith(QLatin1String("(*.txt)")), qPrintable(filters[1]));
        QVERIFY2(filters[2].endsWith(QLatin1String("(*)")), qPrintable(filters[2]));
    }

    void unreadableFilesGiveAMessageAndNoWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written to the file; null: see `kind`
        QTest::addColumn<QString>("kind");     // "file", "missing", "folder"
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("because"); // how the message ends

        // The apostrophe is the typographic one, and the comparison is exact.
        const QString format = QStringLiteral("because it isn’t in the correct format.");
        // A byte-order mark, then each ASCII character followed by a zero byte, the layout of
        // little-endian UTF-16.
        QByteArray utf16("\xff\xfe", 2);
        for (char c : QByteArray("<Invoice><ID>1</ID></Invoice>")) {
            utf16.append(c).append('\0');
        }
        QTest::newRow("UTF-16 with byte-order mark") << "utf16.xml" << utf16 << "file"
                                                     << "not UTF-8: UTF-16 detected" << format;
        // Byte 14 counts from zero: "<Invoice>" is 9 bytes and "<ID>" 4 more, and "M" is byte 13,
        // so the Latin-1 umlaut sits at byte 14.
        QTest::newRow("ISO-8859-1 with umlaut")
            << "latin1.xml" << QByteArray("<Invoice><ID>M\xfcller</ID></Invoice>") << "file"
            << "not UTF-8: invalid byte sequence at byte 14" << format;
        QTest::newRow("missing file") << "missing.xml" << QByteArray() << "missing"
                                      << "no such file"
                                      << "because there is no such file.";
        QTest::newRow("folder") << "folder.xml" << QByteArray() << "folder"
                                << "is a folder"
                                << "because it isn’t a file.";
    }

    void unreadableFilesGiveAMessageAndNoWindow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, because);
        // Only a "file" row writes its bytes, and a "folder" row makes a folder of that name. A
        // "missing" row leaves the path empty on disk.
        QString path = m_dir.filePath(name);
        if (kind == QLatin1String("file")) {
            path = writeFile(name, bytes);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        }

        // A file that cannot be read returns no window and reports exactly one message. That
        // message gives the file name and ends with the row's `because` text.
        QCOMPARE(m_controller->openFile(path), nullptr);
        QVERIFY(m_controller->windows().isEmpty());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.front().text,
                 QStringLiteral("The file “%1” couldn’t be opened %2").arg(name, because));
        QCOMPARE(m_messages.front().reason, reason);
        // A failed opening is neither counted nor added to the recent files.
        QCOMPARE(m_recorder.count, 0);
        QVERIFY(m_controller->recentFiles().isEmpty());
    }

    void openedDocumentsAreCountedOnceEach_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("valid invoice")
            << fixture("two-attachments.xml") << 1 << "two-attachments.xml";
        // The non-UBL row has a count of 0. The file still opens and gets a window, but the
        // controller does not report it as an opening.
        QTest::newRow("not UBL") << fixture("not-ubl.xml") << 0 << "not-ubl.xml";
    }

    void openedDocumentsAreCountedOnceEach()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QString, title);
        DocumentWindow *window = m_controller->openFile(path);
        QVERIFY(window);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->filePath(), path);
        QCOMPARE(m_recorder.count, count);
        QCOMPARE(m_controller->recentFiles(), QStringList{path});

        // Opening it again brings the same window forward; nothing more is read or counted.
        QCOMPARE(m_controller->openFile(path), window);
        QCOMPARE(m_controller->windows().size(), 1);
        QCOMPARE(m_recorder.count, count);
    }

    // The file is read off the UI thread: while a large invoice is read, the event loop keeps
    // running (a timer fires), and the window that opens holds the whole model.
    void readingLeavesTheEventLoopRunning()
    {
        // 40000 invoice lines make the file large enough that reading it spans several 1 ms timer
        // intervals.
        QByteArray text = "<Invoice><ID>BIG</ID>";
        for (int i = 0; i < 40000; ++i) {
            text += "<InvoiceLine><ID>" + QByteArray::number(i) +
                    "</ID><InvoicedQuantity unitCode=\"C62\">1</InvoicedQuantity>"
                    "<Item><Name>Pen</Name></Item></InvoiceLine>";
        }
        text += "</Invoice>";
        const QString path = writeFile(QStringLiteral("large.xml"), text);

        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        // The tick count rises only while an event loop runs. Ticks counted during openFile
        // therefore show that openFile kept processing events while the read ran elsewhere.
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start();
        DocumentWindow *window = m_controller->openFile(path);
        // The timer stops before the checks, so only ticks from the opening itself are counted.
        timer.stop();

        QVERIFY(window);
        QVERIFY(window->document().ublInfo());
        // invoiceLines is a standard container, so the expected size is a std::size_t for QCOMPARE
        // to accept the comparison.
        QCOMPARE(window->document().ublInfo()->invoiceLines.size(), std::size_t{40000});
        QVERIFY2(ticks > 0, "the UI thread was blocked for the whole read");
        QCOMPARE(m_recorder.count, 1);
    }

    void newDocumentIsUntitledAndNotCounted()
    {
        DocumentWindow *window = m_controller->newDocument();
        QCOMPARE(window->windowTitle(), QStringLiteral("Untitled"));
        QVERIFY(window->filePath().isEmpty());
        // A new document opens in the source layout with the text "Hello, world!", which
        // saveAsWritesIdenticalBytes also expects as its saved bytes.
        QCOMPARE(window->contentView()->layoutKind(), ContentLayout::source);
        QCOMPARE(window->contentView()->sourceView()->toPlainText(),
                 QStringLiteral("Hello, world!"));
        QCOMPARE(m_recorder.count, 0);
        // The New menu item makes another one.
        window->findChild<QAction *>(QStringLiteral("newAction"))->trigger();
        QCOMPARE(m_controller->windows().size(), 2);
    }

    void windowsShowTheirToolBar()
    {
        DocumentWindow *window = m_controller->openFile(fixture("two-attachments.xml"));
        QToolBar *toolBar = window->findChild<QToolBar *>(QStringLiteral("documentToolBar"));
        QVERIFY(toolBar);
        // The toolbar belongs to the window itself and sits in the top area.
        QCOMPARE(toolBar->parent(), window);
        QCOMPARE(window->toolBarArea(toolBar), Qt::TopToolBarArea);
        QVERIFY(toolBar->isVisible());
        // A null popup menu means right-clicking the window's toolbar area offers no menu to hide
        // the toolbar.
        QCOMPARE(window->createPopupMenu(), nullptr);
    }

    void startOpensEachNamedFile()
    {
        // Three named paths: two readable files and one absent. The result is two windows and one
        // message, and no Open dialog because files were named.
        QVERIFY(m_controller->start({fixture("two-attachments.xml"), fixture("not-ubl.xml"),
                                     m_dir.filePath(QStringLiteral("absent.xml"))}));
        QCOMPARE(m_openDialogs, 0);
        QCOMPARE(m_controller->windows().size(), 2);
        QCOMPARE(m_messages.size(), 1);
    }

    // `running` is start's result, `dialogs` the number of Open dialog calls, and `windows` the
    // number left open afterwards.
    void startWithoutFilesAsks_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("windows");
        QTest::newRow("cancelled: the program ends") << QStringList{} << false << 1 << 0;
        QTest::newRow("one file chosen")
            << QStringList{fixture("no-attachments.xml")} << true << 1 << 1;
        QTest::newRow("two files chosen")
            << QStringList{fixture("no-attachments.xml") + ";" + fixture("not-ubl.xml")} << true
            << 1 << 2;
        QTest::newRow("unreadable, then cancelled")
            << QStringList{fixture("missing.xml")} << false << 2 << 0;
        // The first dialog answers with a file that cannot be read, so start shows a message and
        // asks again. The second answer opens one window, giving 2 dialogs, 1 window and a true
        // result.
        QTest::newRow("unreadable, then a good one")
            << QStringList{fixture("missing.xml"), fixture("not-ubl.xml")} << true << 2 << 1;
    }

    void startWithoutFilesAsks()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, running);
        QFETCH(int, dialogs);
        QFETCH(int, windows);
        m_openAnswers = answers;
        QCOMPARE(m_controller->start({}), running);
        QCOMPARE(m_openDialogs, dialogs);
        QCOMPARE(m_controller->windows().size(), windows);
    }

    void saveAsWritesIdenticalBytes_data()
    {
        QTest::addColumn<QString>("source"); // empty: a new document
        QTest::newRow("valid invoice") << fixture("two-attachments.xml");
        QTest::newRow("not UBL") << fixture("not-ubl.xml");
        QTest::newRow("new document") << QString();
    }

    void saveAsWritesIdenticalBytes()
    {
        QFETCH(QString, source);
        DocumentWindow *window =
            source.isEmpty() ? m_controller->newDocument() : m_controller->openFile(source);
        // A new document saves its "Hello, world!" text, and an opened file saves exactly the
        // bytes it was read from.
        const QByteArray expected =
            source.isEmpty() ? QByteArray("Hello, world!") : contentsOf(source);
        // The data tag keeps each row's target apart, for example "copy-not UBL.xml".
        m_saveAnswer = m_dir.filePath(QStringLiteral("copy-%1.xml").arg(QTest::currentDataTag()));

        QVERIFY(window->findChild<QAction *>(QStringLiteral("saveAsAction")));
        window->findChild<QAction *>(QStringLiteral("saveAsAction"))->trigger();
        // Save As asks exactly once, even when the window already has a path.
        QCOMPARE(m_proposedSavePaths.size(), 1);
        QCOMPARE(contentsOf(m_saveAnswer), expected);
        // After saving, the window takes the new path, its file name as the title, and the top
        // place in the recent files.
        QCOMPARE(window->filePath(), m_saveAnswer);
        QCOMPARE(window->windowTitle(), QFileInfo(m_saveAnswer).fileName());
        QCOMPARE(m_controller->recentFiles().value(0), m_saveAnswer);
        QVERIFY(m_messages.isEmpty());
    }

    void saveOfAnUntitledDocumentAsksWhere()
    {
        DocumentWindow *window = m_controller->newDocument();
        // Cancelled: nothing written, still untitled.
        QVERIFY(!m_controller->save(window));
        QCOMPARE(m_proposedSavePaths.size(), 1);
        // An untitled document is proposed under the name "Untitled.xml".
        QVERIFY(m_proposedSavePaths.front().endsWith(QLatin1String("/Untitled.xml")));
        QVERIFY(window->filePath().isEmpty());
        // Confirmed: written; the next Save goes to the same file without asking.
        m_saveAnswer = m_dir.filePath(QStringLiteral("greeting.txt"));
        QVERIFY(m_controller->save(window));
        QCOMPARE(contentsOf(m_saveAnswer), QByteArray("Hello, world!"));
        // The file is removed before the next Save, so finding the text again proves that Save
        // wrote it anew.
        QFile::remove(m_saveAnswer);
        window->findChild<QAction *>(QStringLiteral("saveAction"))->trigger();
        // Still two: the cancelled save asked once and the confirmed save once, and the Save
        // action reused the path without asking.
        QCOMPARE(m_proposedSavePaths.size(), 2);
        QCOMPARE(contentsOf(m_saveAnswer), QByteArray("Hello, world!"));
    }

    void failedSaveLeavesTheFileAndSays()
    {
        DocumentWindow *window = m_controller->openFile(fixture("not-ubl.xml"));
        const QString target = m_dir.filePath(QStringLiteral("no-such-folder/copy.xml"));
        // The target's folder does not exist, so the write fails. The window keeps its old path
        // and no file appears.
        QVERIFY(!m_controller->saveTo(window, target));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.front().text,
                 QStringLiteral("The document “copy.xml” couldn’t be saved."));
        // The reason text comes from the failed write and is not fixed, so only its presence is
        // checked.
        QVERIFY(!m_messages.front().reason.isEmpty());
        QCOMPARE(window->filePath(), fixture("not-ubl.xml"));
        QVERIFY(!QFile::exists(target));
    }

    void menusAndShortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        // Texts carry '&' before the mnemonic letter, and items that open a dialog end with '…'.
        QTest::newRow("New") << "newAction"
                             << "&New" << QKeySequence(QStringLiteral("Ctrl+N"));
        QTest::newRow("Open") << "openAction"
                              << "&Open…" << QKeySequence(QStringLiteral("Ctrl+O"));
        QTest::newRow("Close") << "closeAction"
                               << "&Close" << QKeySequence(QStringLiteral("Ctrl+W"));
        QTest::newRow("Save") << "saveAction"
                              << "&Save" << QKeySequence(QStringLiteral("Ctrl+S"));
        QTest::newRow("Save As") << "saveAsAction"
                                 << "Save &As…" << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
        // The export item has no shortcut, so an empty key sequence is expected.
        QTest::newRow("Export Invoice XML") << "exportInvoiceXmlAction"
                                            << "Export Invoice XML…" << QKeySequence();
        QTest::newRow("Quit") << "quitAction"
                              << "&Quit" << QKeySequence(QStringLiteral("Ctrl+Q"));
        QTest::newRow("Copy") << "copyAction"
                              << "&Copy" << QKeySequence(QStringLiteral("Ctrl+C"));
        QTest::newRow("Select All") << "selectAllAction"
                                    << "Select &All" << QKeySequence(QStringLiteral("Ctrl+A"));
    }

    void menusAndShortcuts()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        // A new document's window is enough, since every window gets the same menus whatever it
        // shows.
        DocumentWindow *window = m_controller->newDocument();
        auto *found = window->findChild<QAction *>(action);
        QVERIFY(found);
        QCOMPARE(found->text(), text);
        QCOMPARE(found->shortcut(), shortcut);
    }

    void menuBarOrder()
    {
        DocumentWindow *window = m_controller->newDocument();
        QStringList menus;
        for (QAction *action : window->menuBar()->actions()) {
            menus << action->text();
        }
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));
        QStringList file;
        for (QAction *action : window->findChild<QMenu *>(QStringLiteral("fileMenu"))->actions()) {
            // Separators are recorded as "-", so the layout of the menu is compared along with its
            // items.
            file << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        // "render.export_pdf" and the print items appear as their keys because init removed every
        // translation table, just as "app.about" does below.
        QCOMPARE(file, (QStringList{"&New", "&Open…", "Open &Recent", "-", "&Close", "&Save",
                                    "Save &As…", "Export Invoice XML…", "render.export_pdf", "-",
                                    "render.print_preview", "render.print", "-", "&Quit"}));
    }

    void aboutItemIsTitledByItsKey()
    {
        // No table installed: the key shows itself.
        DocumentWindow *window = m_controller->newDocument();
        auto *help = window->findChild<QMenu *>(QStringLiteral("helpMenu"));
        QCOMPARE(help->actions().size(), 1);
        QCOMPARE(help->actions().front()->text(), QStringLiteral("app.about"));
        // Triggering the item calls the about hook instead of showing a real panel.
        help->actions().front()->trigger();
        QCOMPARE(m_aboutPanels, 1);

        // With the English table, its text.
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
        // Only a window built after the table is installed is checked, since its actions take
        // their text from the table when they are made.
        DocumentWindow *english = m_controller->newDocument();
        QCOMPARE(english->findChild<QMenu *>(QStringLiteral("helpMenu"))->actions().front()->text(),
                 QStringLiteral("About Vellora"));
    }

    void aboutTextNamesEveryFormatTheViewerReads_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("phrases");
        // The English row also checks the version from the VELLORA_VERSION macro. The German row
        // checks a German phrase instead.
        QTest::newRow("English") << QLocale(QLocale::English)
                                 << QStringList({"UBL", "UN/CEFACT CII", "Factur-X/ZUGFeRD",
                                                 "EN 16931", "Version " VELLORA_VERSION});
        QTest::newRow("German") << QLocale(QLocale::German)
                                << QStringList({"UBL", "UN/CEFACT CII", "Factur-X/ZUGFeRD",
                                                "EN 16931", "Prüft sie offline"});
    }
    void aboutTextNamesEveryFormatTheViewerReads()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, phrases);
        installTranslations(*QCoreApplication::instance(), locale);
        const QString text = aboutText();
        for (const QString &phrase : phrases) {
            QVERIFY2(text.contains(phrase),
                     qPrintable(phrase + QStringLiteral(" not in: ") + text));
        }
        // Not the wording that named UBL alone.
        QVERIFY(!text.contains(QStringLiteral("UBL invoices")));
        // The German counterpart of the wording above.
        QVERIFY(!text.contains(QStringLiteral("UBL-Rechnungen")));
    }

    void recentFilesMenu()
    {
        m_controller->openFile(fixture("not-ubl.xml"));
        DocumentWindow *window = m_controller->openFile(fixture("no-attachments.xml"));
        // The most recently opened file comes first.
        QCOMPARE(m_controller->recentFiles(),
                 (QStringList{fixture("no-attachments.xml"), fixture("not-ubl.xml")}));
        // Kept in the preference store, across controllers.
        DocumentController other([this] { ++m_recorder.count; });
        QCOMPARE(other.recentFiles().size(), 2);

        auto *recent = window->findChild<QMenu *>(QStringLiteral("recentMenu"));
        // The signal is emitted by hand, so the entries can be read without showing the menu. The
        // check relies on the menu filling itself when aboutToShow is emitted.
        emit recent->aboutToShow();
        QStringList texts;
        for (QAction *action : recent->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        QCOMPARE(texts, (QStringList{fixture("no-attachments.xml"), fixture("not-ubl.xml"), "-",
                                     "Clear Menu"}));
        // Choosing an entry whose window was closed opens it again.
        m_controller->windows().front()->close();
        // QTRY waits because the closed window leaves the controller's list through the event
        // loop.
        QTRY_COMPARE(m_controller->windows().size(), 1);
        // The second entry is not-ubl.xml, which was opened first.
        recent->actions().at(1)->trigger();
        QCOMPARE(m_controller->windows().size(), 2);

        // The Clear entry is found by its object name, not by its position after the separator.
        for (QAction *action : recent->actions()) {
            if (action->objectName() == QLatin1String("clearRecentAction")) {
                action->trigger();
            }
        }
        QVERIFY(m_controller->recentFiles().isEmpty());
    }

    void recentFilesAreCapped()
    {
        QStringList paths;
        // Opening two files more than the cap makes the first two drop off the list.
        for (int i = 0; i < DocumentController::maximumRecentFiles + 2; ++i) {
            // The content is readable XML but not an invoice, which is enough to count as an
            // opening for the recent list.
            paths << writeFile(QStringLiteral("r%1.xml").arg(i), "<Order/>");
        }
        m_controller->openFiles(paths);
        QCOMPARE(m_controller->recentFiles().size(), DocumentController::maximumRecentFiles);
        // Newest first: the last path opened heads the list.
        QCOMPARE(m_controller->recentFiles().front(), paths.back());
    }

    void droppedFilesOpen()
    {
        DocumentWindow *window = m_controller->newDocument();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fixture("two-attachments.xml")),
                      QUrl(QStringLiteral("https://example.com/remote.xml")),
                      QUrl::fromLocalFile(fixture("not-ubl.xml"))});
        // Only local files are kept, in their original order. The https address is left out.
        QCOMPARE(droppedFiles(&data),
                 (QStringList{fixture("two-attachments.xml"), fixture("not-ubl.xml")}));

        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        // The drop uses the same data, so both local files open next to the new document.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        QVERIFY(drop.isAccepted());
        // Three windows: the new document and the two dropped files. QTRY waits in case the drop
        // opens them through the event loop.
        QTRY_COMPARE(m_controller->windows().size(), 3);
        // Only the valid invoice counts, as in openedDocumentsAreCountedOnceEach.
        QCOMPARE(m_recorder.count, 1);

        // Text without files is not taken.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                                Qt::NoModifier);
        // A QEvent starts out accepted, so the flag is cleared first. Otherwise the check below
        // would pass even if the window ignored the event.
        refused.setAccepted(false);
        QApplication::sendEvent(window, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void copyAndSelectAllActOnTheFocusedText()
    {
        DocumentWindow *window = m_controller->openFile(fixture("not-ubl.xml"));
        window->show();
        // The window must be active before the source view can take the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPlainTextEdit *source = window->contentView()->sourceView();
        source->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), source);
        // Clearing first means that leftover clipboard text from an earlier test cannot make the
        // comparison pass.
        QApplication::clipboard()->clear();
        window->findChild<QAction *>(QStringLiteral("selectAllAction"))->trigger();
        window->findChild<QAction *>(QStringLiteral("copyAction"))->trigger();
        // Select All followed by Copy puts the whole file, decoded as UTF-8, on the clipboard.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromUtf8(contentsOf(fixture("not-ubl.xml"))));
    }

    void keyboardReachesTheSourceViews()
    {
        using vellora::xmlview::XMLViewMode;
        DocumentWindow *window = m_controller->openFile(fixture("not-ubl.xml"));
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *source = window->contentView()->xmlSourceView();
        // Ctrl+2 switches the XML source to the tree view, Ctrl+1 back to raw text, and Ctrl+F
        // moves focus to its find field.
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(source->viewMode(), XMLViewMode::tree);
        QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(source->viewMode(), XMLViewMode::raw);
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(source->findField()->hasFocus());
        window->close();

        // A valid invoice: Ctrl+U shows its source in the detail area, and hides it again.
        window = m_controller->openFile(fixture("two-attachments.xml"));
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        ContentView *content = window->contentView();
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier); // no source on show yet
        QCOMPARE(content->xmlSourceView()->viewMode(), XMLViewMode::raw);
        // Ctrl+U toggles the XML source. Once it is shown, Ctrl+2 reaches it.
        QTest::keyClick(window, Qt::Key_U, Qt::ControlModifier);
        QVERIFY(content->isXmlSourceShown());
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(content->xmlSourceView()->viewMode(), XMLViewMode::tree);
        QTest::keyClick(window, Qt::Key_U, Qt::ControlModifier);
        QVERIFY(!content->isXmlSourceShown());
        // Hiding the source brings the detail content back.
        QVERIFY(content->detailContent()->isVisible());
        window->close();
    }

    void closingAWindowDeletesIt()
    {
        DocumentWindow *window = m_controller->openFile(fixture("two-attachments.xml"));
        // A QPointer turns null once the window is deleted. QTRY waits in case the deletion
        // happens later through the event loop.
        QPointer<DocumentWindow> watched = window;
        window->findChild<QAction *>(QStringLiteral("closeAction"))->trigger();
        QTRY_VERIFY(watched.isNull());
        QVERIFY(m_controller->windows().isEmpty());
    }
};

// QTEST_MAIN builds a QApplication, which the windows, clipboard and key events need.
QTEST_MAIN(TestDocumentFramework)
#include "test_documentframework.moc"
