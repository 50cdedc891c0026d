// SPDX-License-Identifier: MIT
// Invoices that come inside a PDF (Factur-X, ZUGFeRD): what the window decides for them, and
// the window itself with PDFs built in the test.
#include "app/content/contentstate.h"
#include "app/content/contentview.h"
#include "app/content/inspectorcolumn.h"
#include "app/content/previewstylesidebar.h"
#include "app/preview/attachmentpreviewview.h"
#include "app/preview/attachmentsaver.h"
#include "app/preview/pdfpreviewview.h"
#include "app/shell/documentcontroller.h"
#include "app/shell/documentwindow.h"
#include "parser/velloradocument.h"
#include "support/pdffixtures.h"
#include "ui/localization.h"
#include "ui/symbols.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vellora::app::content;
using namespace vellora::app::shell;
using namespace vellora::ui;
using vellora::app::preview::AttachmentPreviewView;
using vellora::app::preview::PDFPreviewView;
using vellora::app::preview::PreviewKind;
using vellora::app::preview::SaveInteraction;
using vellora::app::preview::SavePanel;
using vellora::parser::VelloraDocument;

namespace {

// Resolves the name against VELLORA_TEST_DATA_DIR and stops the whole run with qFatal when the
// file cannot be opened. The namespace constants below call it before any test slot exists, so a
// QVERIFY could not report the failure there.
QByteArray readData(const char *name)
{
    QFile file(QStringLiteral(VELLORA_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("fixture %s cannot be read", name);
    }
    return file.readAll();
}

// A CII invoice with one attachment (timesheet.csv) and a UBL invoice with two.
const std::string ciiInvoice = readData("app/cii-invoice.xml").toStdString();
// These constants are read once, when the program starts, and every test below shares them
// unchanged. The UBL invoice is INV-1001 with its two attachments, and the CII invoice is
// FX-2024-17 with timesheet.csv.
const std::string ublInvoice = readData("app/two-attachments.xml").toStdString();
// A ZUGFeRD 1.0 invoice, which is refused, under the name ZUGFeRD 1.0 gave it.
const std::string zugferd1 = readData("packaging/zugferd1-invoice.xml").toStdString();

// Takes the list by value so that each name and its bytes can be moved into a PdfEmbeddedFile,
// with the third member left value-initialised. Files keep the order given, and an empty list
// gives a PDF with no embedded files, as the "PDF without embedded files" row uses.
std::string pdfWith(std::vector<std::pair<std::string, std::string>> files)
{
    std::vector<vellora::testsupport::PdfEmbeddedFile> embedded;
    // The structured binding refers into the local copy of the list, so moving out of it leaves
    // the caller's list untouched.
    for (auto &[name, bytes] : files) {
        embedded.push_back({std::move(name), std::move(bytes), {}});
    }
    return vellora::testsupport::pdfWithEmbeddedFiles(embedded);
}

// Bytes that start as a PDF and are nothing of the kind after the header.
const std::string damagedPdf = "%PDF-1.7\n1 0 obj << /Type /Catalog /Names 2 0 R >>\nendo";

// Parses the bytes and stops the run with qFatal when the read gives an error instead of a
// document, so data rows may only hold inputs that open. The damaged PDF is one such input. The
// document is moved out of the variant rather than copied.
VelloraDocument documentOf(const std::string &bytes)
{
    auto read = VelloraDocument::fromBytes(bytes);
    if (!std::holds_alternative<VelloraDocument>(read)) {
        qFatal("the fixture does not open");
    }
    return std::get<VelloraDocument>(std::move(read));
}

// What the sidebar lists, one word per row: "pdf:" and the opened file's name, "file:" and the
// name of a file it embeds, the attachment's name.
QStringList entryKinds(const std::vector<SidebarEntry> &entries)
{
    // Each item is tested in this order: document file, embedded file, invoice, attachment. The
    // first test that matches decides the word. An item that matches none becomes "?", and so does
    // an attachment without a filename, so a mismatch shows up in the QCOMPARE.
    QStringList kinds;
    for (const SidebarEntry &entry : entries) {
        if (entry.item.isDocumentFile()) {
            kinds << QStringLiteral("pdf:") + entry.row.name;
        } else if (entry.item.embeddedFileIndex()) {
            kinds << QStringLiteral("file:") + entry.row.name;
        } else if (entry.item.isInvoice()) {
            kinds << QStringLiteral("invoice:") + entry.row.name;
        } else if (const auto *attachment = entry.item.attachmentValue()) {
            kinds << QString::fromStdString(attachment->filename.value_or("?"));
        } else {
            kinds << QStringLiteral("?");
        }
    }
    return kinds;
}

// Gives an empty array when the file cannot be opened, so a comparison with the expected bytes
// fails as a test failure instead of aborting the run.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString labelText(const QWidget *bar, const char *name)
{
    const auto *label = bar ? bar->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Each test gets a new DocumentController whose dialogs are replaced by lambdas. The lambdas
// answer from the member fields and record what they are shown, so a test sets an answer, calls
// the controller and then inspects the records.
class TestPdfWindow : public QObject
{
    Q_OBJECT

private:
    // Holds the settings and every file the tests write; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Created in init and destroyed in cleanup, so each test starts with a controller that has
    // opened nothing.
    std::unique_ptr<DocumentController> m_controller;
    // Every message the controller would have shown; the tests expect it to stay empty except
    // where a failure is provoked.
    QList<DocumentMessage> m_messages;
    // The path the save dialog callback returns, which saveAs writes to.
    QString m_saveAnswer;
    // The path the export dialog callback returns; an empty answer is treated as cancelled, as the
    // export test shows.
    QString m_exportAnswer;
    // Every path the export dialog was offered, in order; it stays empty when no export dialog was
    // opened.
    QStringList m_proposedExportPaths;

    // Writes under m_dir and returns the full path, because the controller opens files by path. A
    // failed open or a short write stops the run.
    QString writeFile(const QString &name, const std::string &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    // Runs once before every other test slot.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Sends the user-scope native settings into the temporary folder, so the tests neither
        // read nor change the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // Without this, closing a test's window could end the application while later tests still
        // need it.
        QApplication::setQuitOnLastWindowClosed(false);
        // With no translations installed, the invoice rows show the untranslated key, which is why
        // the expected names contain "render.invoice_numbered".
        removeTranslations(*QCoreApplication::instance());
        setUpIconTheme(QApplication::palette());
    }

    // Runs before each test, so answers and records never carry over from the previous test.
    void init()
    {
        m_messages.clear();
        m_saveAnswer.clear();
        m_exportAnswer.clear();
        m_proposedExportPaths.clear();
        // The controller has no parent, so only the unique_ptr owns it.
        m_controller = std::make_unique<DocumentController>(nullptr);
        // Five callbacks in order. The first and fourth answer nothing, the second returns
        // m_saveAnswer, the third records the message, and the fifth records the proposed path and
        // returns m_exportAnswer.
        m_controller->setDialogs({
            [](QWidget *) { return QStringList(); },
            [this](QWidget *, const QString &) { return m_saveAnswer; },
            [this](QWidget *, const DocumentMessage &message) { m_messages << message; },
            [](QWidget *) {},
            [this](QWidget *, const QString &proposed) {
                // Recorded before answering, so a cancelled export still shows which path was
                // offered.
                m_proposedExportPaths << proposed;
                return m_exportAnswer;
            },
        });
    }

    // Destroys the controller after each test, whether the test passed or not.
    void cleanup() { m_controller.reset(); }

    // The decisions for every kind of document a window can be given.
    void decisions_data()
    {
        // One row per kind of input, checked against the pure decision functions without opening a
        // window.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ContentLayout>("layout");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("inspector");
        QTest::addColumn<bool>("xmlSource");
        QTest::addColumn<QString>("noticeTitle"); // empty: no notice
        QTest::addColumn<QString>("noticeDetail");
        QTest::addColumn<QString>("exportName"); // empty: no export

        // Converts a fixture string to the QByteArray the "bytes" column holds.
        const auto bytes = [](const std::string &text) { return QByteArray::fromStdString(text); };
        // Notice title and detail pairs. The first pair is for a readable PDF with no invoice; the
        // second is for a damaged PDF, whose readable part holds no invoice.
        const QString noInvoice = QStringLiteral("No e-invoice XML embedded in this PDF");
        const QString shownAsPrinted =
            QStringLiteral("The PDF is shown as printed; it holds no invoice data.");
        const QString notInReadablePart =
            QStringLiteral("No e-invoice XML found in the part of this PDF that could be read");
        const QString shownAsFarAsItCan =
            QStringLiteral("The PDF is shown as far as it can be; it gives no invoice data.");

        // No text table is installed here: the invoice's row shows the key of its word.
        QTest::newRow("UBL invoice as XML: the invoice first")
            << bytes(ublInvoice) << ContentLayout::split
            << QStringList{"invoice:render.invoice_numbered INV-1001", "invoice-1001.pdf",
                           "delivery.png"}
            << true << true << QString() << QString() << QString();
        // XML that parses but is no invoice gets the source layout, no sidebar rows, no inspector
        // and no notice, and it still offers its source.
        QTest::newRow("XML that is no invoice")
            << readData("app/not-ubl.xml") << ContentLayout::source << QStringList{} << false
            << true << QString() << QString() << QString();
        // Export is offered under the embedded file's own name.
        QTest::newRow(
            "Factur-X PDF: the PDF, the invoice, its files, then the invoice's attachment")
            << bytes(pdfWith({{"factur-x.xml", ciiInvoice}})) << ContentLayout::split
            << QStringList{"pdf:in.pdf", "invoice:render.invoice_numbered FX-2024-17",
                           "file:factur-x.xml", "timesheet.csv"}
            << true << true << QString() << QString() << "factur-x.xml";
        // The same CII invoice under another name is still found; only the file row and the export
        // name change.
        QTest::newRow("XRechnung XML only")
            << bytes(pdfWith({{"xrechnung.xml", ciiInvoice}})) << ContentLayout::split
            << QStringList{"pdf:in.pdf", "invoice:render.invoice_numbered FX-2024-17",
                           "file:xrechnung.xml", "timesheet.csv"}
            << true << true << QString() << QString() << "xrechnung.xml";
        // invoice-ubl.xml is expected before notes.txt although notes.txt is embedded first. The
        // UBL invoice's two attachments follow the embedded files.
        QTest::newRow("UBL invoice in a PDF, beside an unrelated file")
            << bytes(pdfWith({{"notes.txt", "not xml"}, {"invoice-ubl.xml", ublInvoice}}))
            << ContentLayout::split
            << QStringList{"pdf:in.pdf",           "invoice:render.invoice_numbered INV-1001",
                           "file:invoice-ubl.xml", "file:notes.txt",
                           "invoice-1001.pdf",     "delivery.png"}
            << true << true << QString() << QString() << "invoice-ubl.xml";
        // Only the PDF row is listed; with no invoice there is no inspector, no source and no
        // export, but there is a notice.
        QTest::newRow("PDF without embedded files")
            << bytes(pdfWith({})) << ContentLayout::split << QStringList{"pdf:in.pdf"} << false
            << false << noInvoice << shownAsPrinted << QString();
        // The unrelated file is listed, yet the decisions are those of a PDF without invoice.
        QTest::newRow("PDF with an unrelated file only")
            << bytes(pdfWith({{"notes.txt", "plain text"}})) << ContentLayout::split
            << QStringList{"pdf:in.pdf", "file:notes.txt"} << false << false << noInvoice
            << shownAsPrinted << QString();
        // The damaged bytes still open, since documentOf does not stop the run; they give one row
        // and the second notice pair.
        QTest::newRow("damaged PDF")
            << bytes(damagedPdf) << ContentLayout::split << QStringList{"pdf:in.pdf"} << false
            << false << notInReadablePart << shownAsFarAsItCan << QString();
        // The refused invoice gives no inspector, but its XML is still offered as source and for
        // export under its embedded name. The notice names the unsupported format.
        QTest::newRow("ZUGFeRD 1.0 PDF: refused, its XML still there")
            << bytes(pdfWith({{"ZUGFeRD-invoice.xml", zugferd1}})) << ContentLayout::split
            << QStringList{"pdf:in.pdf", "file:ZUGFeRD-invoice.xml"} << false << true
            << "Unsupported format: ZUGFeRD 1.0"
            << "Embedded invoice XML: ZUGFeRD-invoice.xml"
            << "ZUGFeRD-invoice.xml";
    }

    // Checks each decision function on one parsed document against the row's expectations.
    void decisions()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ContentLayout, layout);
        QFETCH(QStringList, entries);
        QFETCH(bool, inspector);
        QFETCH(bool, xmlSource);
        QFETCH(QString, noticeTitle);
        QFETCH(QString, noticeDetail);
        QFETCH(QString, exportName);
        const VelloraDocument document = documentOf(bytes.toStdString());

        QCOMPARE(contentLayout(document), layout);
        // "in.pdf" is the name the PDF row takes; sources without a PDF produce no such row.
        const std::vector<SidebarEntry> sidebar =
            sidebarEntries(document, QStringLiteral("in.pdf"));
        QCOMPARE(entryKinds(sidebar), entries);
        // The first row is selected: the PDF when there is one, else the invoice.
        const InitialSelection initial = initialSelection(sidebar);
        // An empty sidebar, as for XML that is no invoice, leaves nothing selected.
        QCOMPARE(initial.selection.has_value(), !entries.isEmpty());
        if (initial.selection) {
            // The selection must be the first row's item, and Download must be enabled for it.
            QCOMPARE(*initial.selection, sidebar.front().item);
            QVERIFY(isDownloadEnabled(initial.selection));
        }
        QCOMPARE(isInspectorAvailable(document), inspector);
        QCOMPARE(isXmlSourceAvailable(document), xmlSource);
        const std::optional<ContainerNotice> notice = containerNotice(document);
        // An empty expected title means the document must have no notice at all.
        QCOMPARE(notice.has_value(), !noticeTitle.isEmpty());
        if (notice) {
            QCOMPARE(notice->title, noticeTitle);
            QCOMPARE(notice->detail, noticeDetail);
        }
        // An empty expected name means export must not be offered.
        QCOMPARE(canExportInvoiceXml(document), !exportName.isEmpty());
        if (!exportName.isEmpty()) {
            QCOMPARE(exportedInvoiceXmlName(document), exportName);
        }
    }

    void exportedNameIsMadeSafe_data()
    {
        QTest::addColumn<QString>("embeddedName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("folders in the name") << "../../.config/autostart/invoice.xml"
                                             << "invoice.xml";
        QTest::newRow("bidirectional control")
            << QString::fromUtf8("bill\u202Elmx.xml") << "billlmx.xml";
    }

    void exportedNameIsMadeSafe()
    {
        // A file of any name is read when its root is an invoice's.
        QFETCH(QString, embeddedName);
        QFETCH(QString, proposed);
        // The invoice is embedded under the hostile name; the CII root is what makes it found.
        const VelloraDocument document =
            documentOf(pdfWith({{embeddedName.toStdString(), ciiInvoice}}));
        QVERIFY(canExportInvoiceXml(document));
        QCOMPARE(exportedInvoiceXmlName(document), proposed);
    }

    // Opens a Factur-X PDF through the controller and checks the window's sidebar, preview,
    // inspector, source and export action.
    void facturXWindowShowsThePdfAndTheInvoice()
    {
        const std::string pdf = pdfWith({{"factur-x.xml", ciiInvoice}});
        // The PDF is written to disk first, because the controller opens a path; the window title
        // then follows that file name.
        DocumentWindow *window =
            m_controller->openFile(writeFile(QStringLiteral("rechnung.pdf"), pdf));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("rechnung.pdf"));
        ContentView *view = window->contentView();
        QCOMPARE(view->layoutKind(), ContentLayout::split);
        // An invoice was found and the PDF reads cleanly, so neither the container bar nor the
        // damage bar is created.
        QVERIFY(!view->containerBar());
        QVERIFY(!view->damageBar());

        // The sidebar: the PDF under the file's name, its invoice, the file it embeds, then the
        // invoice's attachment.
        const AttachmentListModel *rows = view->sidebar()->listModel();
        // Four rows: the PDF, the invoice, the embedded XML and the invoice's attachment.
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(rows->index(0).data().toString(), QStringLiteral("rechnung.pdf"));
        // The row's first detail names the file type.
        QCOMPARE(rows->row(0).detail.value(0), QStringLiteral("PDF"));
        QCOMPARE(rows->index(1).data().toString(),
                 QStringLiteral("render.invoice_numbered FX-2024-17"));
        QCOMPARE(rows->index(2).data().toString(), QStringLiteral("factur-x.xml"));
        QCOMPARE(rows->index(3).data().toString(), QStringLiteral("timesheet.csv"));
        QCOMPARE(view->selectedSidebarItem(), std::optional(SidebarItem::documentFile()));
        // The list view's selection must agree with the view's selected item, so row 0 is
        // highlighted.
        QCOMPARE(view->sidebar()->listView()->selectionModel()->selectedRows().value(0).row(), 0);
        QVERIFY(view->downloadAction()->isEnabled());

        // Previewed as an embedded PDF is, over the document's own bytes.
        auto *preview = qobject_cast<AttachmentPreviewView *>(view->detailContent());
        QVERIFY(preview);
        QVERIFY(preview->pdfFile());
        QCOMPARE(preview->pdfFile()->name, QStringLiteral("rechnung.pdf"));
        // The same bytes in memory, not equal text.
        QCOMPARE(static_cast<const void *>(preview->pdfFile()->bytes.constData()),
                 static_cast<const void *>(window->document().fileContents().data()));
        // Polled, because the preview's kind may only be known after events have been processed.
        QTRY_COMPARE(preview->kind(), PreviewKind::pdf);
        auto *pages = qobject_cast<PDFPreviewView *>(preview->content());
        QVERIFY(pages);
        QVERIFY(pages->isReadable());
        QVERIFY(pages->pageCount() >= 1);
        // The same bytes in memory, not equal text.
        QCOMPARE(static_cast<const void *>(pages->data().constData()),
                 static_cast<const void *>(window->document().fileContents().data()));

        // The inspector shows the model, the source the embedded XML.
        QVERIFY(view->informationAction()->isEnabled());
        // The inspector is enabled, so toggling it must give it content.
        view->toggleInspector();
        QVERIFY(view->inspectorColumn()->content());
        QVERIFY(view->xmlSourceAction()->isEnabled());
        view->xmlSourceAction()->trigger();
        // The source view shows the embedded XML text exactly, not the PDF, once it has loaded.
        QTRY_COMPARE(view->sourceView()->toPlainText(), QString::fromStdString(ciiInvoice));
        QVERIFY(
            window->findChild<QAction *>(QStringLiteral("exportInvoiceXmlAction"))->isEnabled());
        window->close();
    }

    // Save As, Save, Download and Export on one Factur-X window, including a cancelled export and
    // a failed one.
    void savingWritesThePdfAndExportTheXml()
    {
        const std::string pdf = pdfWith({{"factur-x.xml", ciiInvoice}});
        const QString opened = writeFile(QStringLiteral("rechnung.pdf"), pdf);
        DocumentWindow *window = m_controller->openFile(opened);
        QVERIFY(window);

        // Save As: the PDF, byte for byte; the sidebar's row takes the new name.
        m_saveAnswer = m_dir.filePath(QStringLiteral("kopie.pdf"));
        // saveAs asks the second dialog callback for its path and then writes there.
        QVERIFY(m_controller->saveAs(window));
        QCOMPARE(readFile(m_saveAnswer), QByteArray::fromStdString(pdf));
        // After Save As, the PDF's sidebar row takes the new file name.
        QCOMPARE(window->contentView()->sidebar()->listModel()->index(0).data().toString(),
                 QStringLiteral("kopie.pdf"));
        // The preview on show stays as it is; Download proposes the new name.
        const QPointer<QWidget> preview = window->contentView()->detailContent();
        std::vector<SavePanel> panels;
        SaveInteraction interaction;
        // Returning no location cancels the download, so only the panel is recorded and nothing is
        // written.
        interaction.chooseLocation = [&panels](const SavePanel &panel) {
            panels.push_back(panel);
            return std::optional<QString>();
        };
        window->contentView()->setSaveInteraction(interaction);
        window->contentView()->downloadAction()->trigger();
        QCOMPARE(panels.size(), std::size_t(1));
        QCOMPARE(panels.front().proposedName, QStringLiteral("kopie.pdf"));
        // Save without a dialog writes to the current path, which is now kopie.pdf, and must leave
        // the shown preview widget in place.
        QVERIFY(m_controller->save(window));
        QCOMPARE(window->contentView()->detailContent(), preview.data());
        QCOMPARE(readFile(m_saveAnswer), QByteArray::fromStdString(pdf));

        // Export: proposed beside the PDF under its embedded name; the XML as embedded.
        m_exportAnswer = m_dir.filePath(QStringLiteral("exported.xml"));
        // The action goes through the fifth dialog callback. The proposed path puts the embedded
        // name in the folder of the current file.
        window->findChild<QAction *>(QStringLiteral("exportInvoiceXmlAction"))->trigger();
        QCOMPARE(m_proposedExportPaths,
                 QStringList{m_dir.filePath(QStringLiteral("factur-x.xml"))});
        QCOMPARE(readFile(m_exportAnswer), QByteArray::fromStdString(ciiInvoice));
        // The window still shows the PDF it was saved as.
        QCOMPARE(window->filePath(), m_saveAnswer);
        // Neither saving nor exporting produced a message.
        QVERIFY(m_messages.isEmpty());

        // Cancelled: nothing written. Into a folder that is not there: said so.
        m_exportAnswer.clear();
        // An empty answer cancels: false is returned, no message is added and nothing is written.
        QVERIFY(!m_controller->exportInvoiceXml(window));
        m_exportAnswer = m_dir.filePath(QStringLiteral("no-such-folder/x.xml"));
        // The folder does not exist, so the export fails and adds exactly one message. The message
        // names only the file, and no file is created.
        QVERIFY(!m_controller->exportInvoiceXml(window));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.front().text,
                 QStringLiteral("The document “x.xml” couldn’t be saved."));
        QVERIFY(!QFile::exists(m_exportAnswer));
        window->close();
    }

    // Download on the selected PDF row proposes the opened file's name and writes its bytes
    // unchanged.
    void downloadOnThePdfSavesItUnchanged()
    {
        const std::string pdf = pdfWith({{"factur-x.xml", ciiInvoice}});
        DocumentWindow *window = m_controller->openFile(writeFile(QStringLiteral("r.pdf"), pdf));
        QVERIFY(window);
        std::vector<SavePanel> panels;
        std::ostringstream out;
        const QString target = m_dir.filePath(QStringLiteral("downloaded.pdf"));
        SaveInteraction interaction;
        // Returning the target makes the download write there.
        interaction.chooseLocation = [&](const SavePanel &panel) {
            panels.push_back(panel);
            return std::optional(target);
        };
        // The status line goes to this stream, so the test can compare it exactly, trailing
        // newline included.
        interaction.out = &out;
        window->contentView()->setSaveInteraction(interaction);
        window->contentView()->downloadAction()->trigger();
        QCOMPARE(panels.size(), std::size_t(1));
        QCOMPARE(panels.front().proposedName, QStringLiteral("r.pdf"));
        QCOMPARE(readFile(target), QByteArray::fromStdString(pdf));
        QCOMPARE(out.str(), std::string("Successfully saved: downloaded.pdf\n"));
        window->close();
    }

    // Readable is false only for the damaged bytes. Rows counts the PDF plus each embedded file:
    // one, or two with data.xml.
    void pdfWithoutInvoiceStillShowsThePdf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        const QString none = QStringLiteral("No e-invoice XML embedded in this PDF");
        QTest::newRow("no embedded files")
            << QByteArray::fromStdString(pdfWith({})) << true << 1 << none;
        QTest::newRow("an unrelated XML file")
            << QByteArray::fromStdString(pdfWith({{"data.xml", "<order/>"}})) << true << 2 << none;
        QTest::newRow("damaged PDF")
            << QByteArray::fromStdString(damagedPdf) << false << 1
            << QStringLiteral("No e-invoice XML found in the part of this PDF that could be read");
    }

    // Each of these PDFs opens into a window showing the PDF, with a notice, with no inspector,
    // source or export, and it saves unchanged.
    void pdfWithoutInvoiceStillShowsThePdf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(int, rows);
        QFETCH(QString, title);
        const QString path = writeFile(QStringLiteral("scan.pdf"), bytes.toStdString());
        DocumentWindow *window = m_controller->openFile(path);
        QVERIFY2(window, "a PDF without invoice XML opens");
        // Opening a PDF without invoice is not a failure, so no message is shown.
        QVERIFY(m_messages.isEmpty());
        ContentView *view = window->contentView();
        QCOMPARE(view->layoutKind(), ContentLayout::split);
        // Every row here has a container bar, whose title is the notice title.
        QVERIFY(view->containerBar());
        QCOMPARE(labelText(view->containerBar(), "containerTitle"), title);
        // A damaged PDF says so, as a damaged XML file does; a sound one has no such bar.
        QCOMPARE(view->damageBar() != nullptr, !readable);
        if (!readable) {
            QCOMPARE(
                labelText(view->damageBar(), "damageTitle"),
                QStringLiteral("This PDF is damaged. Only the part that could be read is shown."));
            // Only the start of the reason is fixed; the error text after it depends on the bytes.
            QVERIFY(labelText(view->damageBar(), "damageReason").startsWith("First error: "));
        }
        QCOMPARE(view->sidebar()->listModel()->rowCount(), rows);
        QCOMPARE(view->selectedSidebarItem(), std::optional(SidebarItem::documentFile()));
        QVERIFY(view->downloadAction()->isEnabled());
        // Nothing to inspect, no source, nothing to export.
        QVERIFY(!view->informationAction()->isEnabled());
        // Toggling does nothing while the inspector is unavailable.
        view->toggleInspector();
        QVERIFY(!view->showInspector());
        QVERIFY(!view->xmlSourceAction()->isEnabled());
        QVERIFY(
            !window->findChild<QAction *>(QStringLiteral("exportInvoiceXmlAction"))->isEnabled());
        // The refused export opens no dialog, so no path was proposed.
        QVERIFY(!m_controller->exportInvoiceXml(window));
        QVERIFY(m_proposedExportPaths.isEmpty());

        auto *preview = qobject_cast<AttachmentPreviewView *>(view->detailContent());
        QVERIFY(preview);
        QTRY_COMPARE(preview->kind(), PreviewKind::pdf);
        auto *pages = qobject_cast<PDFPreviewView *>(preview->content());
        QVERIFY(pages);
        // A readable PDF must end up readable, and a damaged one must show an unreadable note
        // instead of failing to open.
        if (readable) {
            QTRY_VERIFY(pages->isReadable());
        } else {
            QTRY_VERIFY(pages->unreadableNote());
        }

        // Save writes it back unchanged.
        m_saveAnswer = m_dir.filePath(QStringLiteral("scan-copy.pdf"));
        // Save As writes the bytes as read, damaged ones included.
        QVERIFY(m_controller->saveAs(window));
        QCOMPARE(readFile(m_saveAnswer), bytes);
        window->close();
    }

    // A Factur-X PDF that carries a delivery note besides its invoice: every file it embeds is
    // listed, previewed by its type and saved as it was embedded.
    void facturXWithADeliveryNote()
    {
        // A PDF with no embedded files, built by the same helper, used as the content of one
        // embedded file.
        const std::string deliveryNote =
            vellora::testsupport::pdfWithEmbeddedFiles({}, "Delivery note DN-7");
        // The fourth field is the MIME type and the fifth is what row 2 later shows as its
        // description. packing-list.bin gives neither.
        const std::string pdf = vellora::testsupport::pdfWithEmbeddedFiles({
            {"factur-x.xml", ciiInvoice, "", "text/xml", "Factur-X invoice"},
            {"delivery-note.pdf", deliveryNote, "", "application/pdf", "Delivery note DN-7"},
            {"packing-list.bin", std::string("\x01\x02\x03", 3), ""},
        });
        DocumentWindow *window =
            m_controller->openFile(writeFile(QStringLiteral("rechnung.pdf"), pdf));
        QVERIFY(window);
        ContentView *view = window->contentView();
        QVERIFY(!view->damageBar());
        const AttachmentListModel *rows = view->sidebar()->listModel();
        // Six rows: the PDF, the invoice, three embedded files and the invoice's attachment.
        QCOMPARE(rows->rowCount(), 6);
        // The PDF, its invoice, then the files it embeds and the invoice's attachment.
        QCOMPARE(rows->index(1).data().toString(),
                 QStringLiteral("render.invoice_numbered FX-2024-17"));
        // delivery-note.pdf is listed before factur-x.xml although it was embedded second.
        QCOMPARE(rows->index(2).data().toString(), QStringLiteral("delivery-note.pdf"));
        QCOMPARE(rows->row(2).detail.value(0), QStringLiteral("PDF"));
        QCOMPARE(rows->row(2).description, QStringLiteral("Delivery note DN-7"));
        QCOMPARE(rows->index(2).data(AttachmentListModel::DescriptionRole).toString(),
                 QStringLiteral("Delivery note DN-7"));
        QCOMPARE(rows->index(3).data().toString(), QStringLiteral("factur-x.xml"));
        QCOMPARE(rows->row(3).detail.value(0), QStringLiteral("XML"));
        QCOMPARE(rows->index(4).data().toString(), QStringLiteral("packing-list.bin"));
        QCOMPARE(rows->index(5).data().toString(), QStringLiteral("timesheet.csv"));
        // The opened PDF stays what is selected first.
        QCOMPARE(view->selectedSidebarItem(), std::optional(SidebarItem::documentFile()));

        // The delivery note: its pages, its description above them.
        view->setSelectedSidebarItem(SidebarItem::embeddedFile(0));
        QVERIFY(view->downloadAction()->isEnabled());
        auto *preview = qobject_cast<AttachmentPreviewView *>(view->detailContent());
        QVERIFY(preview);
        QVERIFY(preview->containedFile());
        QCOMPARE(preview->description(), QStringLiteral("Delivery note DN-7"));
        // The description is both returned by the preview and shown in the label named
        // previewDescription above the pages.
        QCOMPARE(labelText(preview, "previewDescription"), QStringLiteral("Delivery note DN-7"));
        QTRY_COMPARE(preview->kind(), PreviewKind::pdf);
        auto *pages = qobject_cast<PDFPreviewView *>(preview->content());
        QVERIFY(pages);
        QTRY_VERIFY(pages->isReadable());

        // Saved byte for byte under its own name.
        std::vector<SavePanel> panels;
        std::ostringstream out;
        const QString target = m_dir.filePath(QStringLiteral("dn.pdf"));
        SaveInteraction interaction;
        interaction.chooseLocation = [&](const SavePanel &panel) {
            panels.push_back(panel);
            return std::optional(target);
        };
        interaction.out = &out;
        view->setSaveInteraction(interaction);
        // Download proposes the embedded name and writes the delivery note's bytes as embedded.
        view->downloadAction()->trigger();
        QCOMPARE(panels.size(), std::size_t(1));
        QCOMPARE(panels.front().proposedName, QStringLiteral("delivery-note.pdf"));
        QCOMPARE(readFile(target), QByteArray::fromStdString(deliveryNote));
        QCOMPARE(out.str(), std::string("Successfully saved: dn.pdf\n"));

        // The invoice XML as text.
        view->setSelectedSidebarItem(SidebarItem::embeddedFile(1));
        preview = qobject_cast<AttachmentPreviewView *>(view->detailContent());
        QVERIFY(preview);
        QTRY_COMPARE(preview->kind(), PreviewKind::text);
        auto *text = qobject_cast<QPlainTextEdit *>(preview->content());
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QString::fromStdString(ciiInvoice));

        // A file of no known type says so and offers Save, which saves it.
        view->setSelectedSidebarItem(SidebarItem::embeddedFile(2));
        preview = qobject_cast<AttachmentPreviewView *>(view->detailContent());
        QVERIFY(preview);
        QTRY_COMPARE(preview->kind(), PreviewKind::unsupported);
        auto *save = preview->findChild<QPushButton *>(QStringLiteral("previewSaveButton"));
        QVERIFY(save);
        // The click reuses the interaction set above, so a second panel is recorded and the three
        // bytes overwrite dn.pdf.
        save->click();
        QCOMPARE(panels.size(), std::size_t(2));
        QCOMPARE(panels.back().proposedName, QStringLiteral("packing-list.bin"));
        QCOMPARE(readFile(target), QByteArray("\x01\x02\x03", 3));
        window->close();
    }

    // Opened straight from the data folder without a copy, since nothing is written.
    void xmlFilesOfferNoExport()
    {
        DocumentWindow *window = m_controller->openFile(
            QStringLiteral(VELLORA_TEST_DATA_DIR "/app/two-attachments.xml"));
        QVERIFY(window);
        QVERIFY(
            !window->findChild<QAction *>(QStringLiteral("exportInvoiceXmlAction"))->isEnabled());
        QVERIFY(!m_controller->exportInvoiceXml(window));
        QVERIFY(m_proposedExportPaths.isEmpty());
        // An XML invoice is no container, so it gets no container bar.
        QVERIFY(!window->contentView()->containerBar());
        window->close();
    }
};

// Creates the application and runs every private slot in turn, with initTestCase once first and
// init and cleanup around each test.
QTEST_MAIN(TestPdfWindow)

#include "test_pdfwindow.moc"
