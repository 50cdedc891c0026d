// SPDX-License-Identifier: MIT
// The content of a document window: its two layouts, selection, toolbar and inspector column.
#include "app/content/contentstate.h"
#include "app/content/contentview.h"
#include "app/content/inspectorcolumn.h"
#include "app/content/previewstylesidebar.h"
#include "app/preview/attachmentpreviewview.h"
#include "app/preview/attachmentsaver.h"
#include "app/preview/noteview.h"
#include "inspector/views/inspectorpanel.h"
#include "parser/velloradocument.h"
#include "render/pageview.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/symbolview.h"
#include "xmlview/views/asynchighlightedxmlview.h"
#include "xmlview/views/xmltreeview.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>
#include <sstream>

using namespace vellora::app::content;
using namespace vellora::ui;
using vellora::app::preview::AttachmentPreviewView;
using vellora::app::preview::NoteView;
using vellora::app::preview::PreviewKind;
using vellora::app::preview::SaveInteraction;
using vellora::app::preview::SavePanel;
using vellora::inspector::views::InspectorPanel;
using vellora::model::UBLAttachment;
using vellora::parser::VelloraDocument;

namespace {

// Reads a fixture from the test data folder's app directory. fromFile returns a variant, and
// anything other than a document ends the whole run through qFatal instead of failing one test, so
// every later step can assume a parsed document.
VelloraDocument readFixture(const QString &name)
{
    // The folder comes from the compile-time macro VELLORA_TEST_DATA_DIR, joined to "/app/%1" as a
    // string literal before the name is filled in.
    auto read = VelloraDocument::fromFile(
        QStringLiteral(VELLORA_TEST_DATA_DIR "/app/%1").arg(name).toStdString());
    if (!std::holds_alternative<VelloraDocument>(read)) {
        qFatal("fixture %s cannot be read", qPrintable(name));
    }
    // The variant is moved into std::get so the document is moved out rather than copied.
    return std::get<VelloraDocument>(std::move(read));
}

// Unlike readFixture, this does not check the parse result: std::get throws
// std::bad_variant_access if the bytes do not give a document. The damage tests below rely on
// damaged or empty bytes still giving a document that carries its damage.
VelloraDocument documentOf(const QByteArray &xml)
{
    return std::get<VelloraDocument>(VelloraDocument::fromBytes(xml.toStdString()));
}

// An invoice whose attachments are: embedded content, an external reference only, empty
// content, and a type without content.
const QByteArray mixedAttachments = R"(<Invoice
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:ID>MIX</cbc:ID>
  <cac:AdditionalDocumentReference><cbc:ID>E</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="text/csv" filename="data.csv">YSxiCg==</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>X</cbc:ID><cac:Attachment>
    <cac:ExternalReference><cbc:URI>https://example.com/c.pdf</cbc:URI></cac:ExternalReference>
  </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>Z</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="image/png" filename="blank.png"></cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
</Invoice>)";

// Flattens a toolbar into one string per action so a test can compare the whole row in order with
// a single QCOMPARE, for example {"Toggle Sidebar", "spacer", "button:findingsStatusButton", ...}.
QStringList toolBarTexts(const QToolBar *toolBar)
{
    QStringList texts;
    for (QAction *action : toolBar->actions()) {
        // QToolBar::addWidget wraps a widget in a QWidgetAction, so this cast separates embedded
        // widgets from plain actions.
        if (qobject_cast<QWidgetAction *>(action)) {
            QWidget *widget = toolBar->widgetForAction(action);
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                texts << QStringLiteral("label:") + label->text();
            } else if (auto *button = qobject_cast<QToolButton *>(widget)) {
                // Tool buttons are named by objectName, not text, because their text can change
                // with state such as a findings count.
                texts << QStringLiteral("button:") + button->objectName();
            } else {
                // Any embedded widget that is neither a label nor a tool button is reported as
                // "spacer", whatever it actually is.
                texts << QStringLiteral("spacer");
            }
        } else {
            // Plain actions are reported by their text, so a change of wording shows up as a
            // failed comparison.
            texts << action->text();
        }
    }
    return texts;
}

QString placeholderText(const ContentView &view, const char *name)
{
    auto *label = view.detailContent()->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QString placeholderSymbol(const ContentView &view)
{
    // findChild without a name returns the first SymbolView descendant, so this assumes the
    // placeholder holds only one.
    auto *symbol = view.detailContent()->findChild<SymbolView *>();
    return symbol ? symbol->symbol() : QStringLiteral("<none>");
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name without that suffix. Each test builds its own ContentView on the stack, so no view
// state carries over from one test to the next.
class TestContentView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Later comparisons expect English source texts and raw keys such as
        // "navigation.information" and "render.invoice_numbered", so translations are removed
        // once, before any view is built.
        removeTranslations(*QCoreApplication::instance());
        // The icon theme is set up from the application palette so that the action icons checked
        // in the split layout are not null.
        setUpIconTheme(QApplication::palette());
    }

    // Each row names a fixture, the layout it must get and the exact toolbar contents. Valid
    // invoices get the split layout; anything that is not UBL, and a new document, get the
    // full-window source layout.
    void layoutFromRealDocuments_data()
    {
        QTest::addColumn<QString>("fixture"); // empty: a new document
        QTest::addColumn<ContentLayout>("layout");
        QTest::addColumn<QStringList>("toolBar");

        // The EN 16931 status before Download: both fixtures are invoices.
        const QStringList splitToolBar{"Toggle Sidebar", "spacer", "button:findingsStatusButton",
                                       "attachments.download", "navigation.information"};
        // The text, and at the far end the Raw / Tree switch.
        const QStringList sourceToolBar{"label:Invalid UBL Document", "spacer", "Raw", "Tree"};
        // Both valid fixtures share one toolbar, so having attachments or not does not change
        // which toolbar items appear.
        QTest::newRow("valid invoice with two attachments")
            << "two-attachments.xml" << ContentLayout::split << splitToolBar;
        QTest::newRow("valid invoice without attachments")
            << "no-attachments.xml" << ContentLayout::split << splitToolBar;
        QTest::newRow("not a UBL document")
            << "not-ubl.xml" << ContentLayout::source << sourceToolBar;
        // A null QString marks the new-document row; the test turns it into a default-constructed
        // VelloraDocument.
        QTest::newRow("new document") << QString() << ContentLayout::source << sourceToolBar;
    }

    void layoutFromRealDocuments()
    {
        QFETCH(QString, fixture);
        QFETCH(ContentLayout, layout);
        QFETCH(QStringList, toolBar);
        // The document is a local that outlives the view, since the view is built from it and
        // destroyed first at scope end.
        const VelloraDocument document =
            fixture.isEmpty() ? VelloraDocument() : readFixture(fixture);
        ContentView view(document);

        QCOMPARE(view.layoutKind(), layout);
        // The minimum size is the same 800 by 600 for both layouts.
        QCOMPARE(view.minimumSize(), QSize(800, 600));
        QCOMPARE(toolBarTexts(view.toolBar()), toolBar);
        // Checked for every row, as are the button style and the minimum size, so both layouts
        // share these toolbar settings.
        QVERIFY(!view.toolBar()->isMovable());
        QCOMPARE(view.toolBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

        if (layout == ContentLayout::source) {
            // The text fills the window: no sidebar, no inspector, no other toolbar item.
            QVERIFY(view.sourceView());
            // In the source layout these accessors return null, so code that uses them has to
            // check first.
            QVERIFY(!view.sidebar());
            QVERIFY(!view.inspectorColumn());
            QVERIFY(!view.downloadAction());
            // The text shown is the document's own text unchanged, converted from std::string to
            // QString.
            QCOMPARE(view.sourceView()->toPlainText(), QString::fromStdString(document.text()));
            QVERIFY(view.sourceView()->isReadOnly());
            QVERIFY(view.sourceView()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
            // QFontInfo looks at the font actually resolved, so this passes only if the system
            // really supplied a fixed-pitch font.
            QVERIFY(QFontInfo(view.sourceView()->font()).fixedPitch());
            auto *label =
                view.toolBar()->findChild<QLabel *>(QStringLiteral("invalidDocumentLabel"));
            // The label is found by object name and used without a null check, so renaming it
            // would crash this test rather than fail it.
            QCOMPARE(label->foregroundRole(), QPalette::PlaceholderText);
        } else {
            // In the split layout the source view exists but is hidden until the XML source is
            // switched on.
            QVERIFY(!view.isXmlSourceShown());
            QVERIFY(!view.sourceView()->isVisible());
            QVERIFY(view.sidebar());
            QVERIFY(view.inspectorColumn());
            // The inspector column is built but starts hidden, with showInspector false.
            QVERIFY(!view.showInspector());
            QVERIFY(view.inspectorColumn()->isHidden());
            // The splitter holds exactly the sidebar and the detail area; the inspector column is
            // not one of its panes (see the trailing-edge check in
            // informationButtonTogglesTheInspector).
            QCOMPARE(view.splitter()->count(), 2);
            QCOMPARE(view.splitter()->widget(0), view.sidebar());
            QVERIFY(view.sidebar()->minimumWidth() >= 220);
            // Both actions use their text as tooltip and must have an icon, which depends on the
            // icon theme set up in initTestCase.
            for (QAction *action : {view.downloadAction(), view.informationAction()}) {
                QCOMPARE(action->toolTip(), action->text());
                QVERIFY(!action->icon().isNull());
            }
        }
    }

    // A default-constructed document shows a fixed greeting in the source view rather than an
    // empty editor.
    void newDocumentShowsTheGreeting()
    {
        const VelloraDocument document;
        ContentView view(document);
        QCOMPARE(view.sourceView()->toPlainText(), QStringLiteral("Hello, world!"));
    }

    void initialSelection_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("number");
        QTest::newRow("two attachments") << "two-attachments.xml"
                                         << "INV-1001";
        QTest::newRow("no attachments") << "no-attachments.xml"
                                        << "INV-1002";
    }

    // The invoice number is checked twice: in the sidebar row name and in the page layout the
    // rendering produces.
    void initialSelection()
    {
        // The invoice itself is the first row, and selected: the rendering shows.
        QFETCH(QString, fixture);
        QFETCH(QString, number);
        const VelloraDocument document = readFixture(fixture);
        ContentView view(document);
        view.show();

        // A newly shown view starts with the sidebar fully visible.
        QCOMPARE(view.sidebarVisibility(), SidebarVisibility::all);
        QVERIFY(view.sidebar()->isVisible());
        QCOMPARE(view.selectedSidebarItem(), std::optional(SidebarItem::invoice()));
        // Translations are removed, so the row name is the raw key, a space, then the invoice
        // number, for example "render.invoice_numbered INV-1001".
        QCOMPARE(view.sidebar()->listModel()->row(0).name,
                 QStringLiteral("render.invoice_numbered ") + number);
        // The detail widget carries a dynamic property naming the sidebar item it shows;
        // choosingAnotherRowGivesAFreshDetail uses it to tell which item is on show.
        QCOMPARE(view.detailContent()->property("sidebarItemId").toString(),
                 QStringLiteral("invoice"));
        QVERIFY(view.invoiceView());
        QCOMPARE(view.detailContent(), view.invoiceView());
        // Download is enabled for the invoice row even without a selected attachment, because that
        // row saves the rendering.
        QVERIFY(view.downloadAction()->isEnabled()); // as the PDF of the rendering
        // The list's selection model and the view's selected item agree: exactly row 0 is
        // selected.
        const QModelIndexList rows = view.sidebar()->listView()->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().row(), 0);
        // The whole invoice's layout replaces the first look at it.
        QTRY_VERIFY(!view.invoiceView()->pages().layout().partial);
        QCOMPARE(view.invoiceView()->pages().layout().number, number);
        // The print, preview, PDF export and term-id actions are enabled while the invoice
        // rendering is shown.
        for (QAction *action : {view.printAction(), view.printPreviewAction(),
                                view.exportPdfAction(), view.showTermIdsAction()}) {
            QVERIFY(action->isEnabled());
        }
    }

    void selectingAnAttachmentLeavesTheRendering()
    {
        const VelloraDocument document = readFixture(QStringLiteral("two-attachments.xml"));
        ContentView view(document);
        view.show();
        // A reference into the document's attachment list; the document lives longer than the
        // view, so the reference stays valid.
        const UBLAttachment &first = document.ublInfo()->attachments.front();
        view.setSelectedSidebarItem(SidebarItem::attachment(first));
        // Choosing an attachment destroys the invoice view, so invoiceView returns null rather
        // than a hidden widget.
        QVERIFY(!view.invoiceView());
        auto *preview = qobject_cast<AttachmentPreviewView *>(view.detailContent());
        QVERIFY(preview);
        QCOMPARE(*preview->attachment(), first);
        // The preview kind is worked out after selection, so the test waits for it with
        // QTRY_COMPARE.
        QTRY_COMPARE(preview->kind(), PreviewKind::pdf);
        // Selecting the invoice again builds a new invoice view.
        view.setSelectedSidebarItem(SidebarItem::invoice());
        QVERIFY(view.invoiceView());
    }

    void sidebarRowsOfTheTwoAttachments()
    {
        const VelloraDocument document = readFixture(QStringLiteral("two-attachments.xml"));
        ContentView view(document);
        const AttachmentListModel *model = view.sidebar()->listModel();
        // Three rows: the invoice's own row first, then the two attachments in document order.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->row(0).name, QStringLiteral("render.invoice_numbered INV-1001"));
        QCOMPARE(model->row(1).name, QStringLiteral("invoice-1001.pdf"));
        QCOMPARE(model->row(2).name, QStringLiteral("delivery.png"));
        // detail is a list of short strings; its first entry is the file type in capitals, for
        // example "PDF" and "PNG".
        QCOMPARE(model->row(1).detail.value(0), QStringLiteral("PDF"));
        QCOMPARE(model->row(2).detail.value(0), QStringLiteral("PNG"));
        // value(1) returns an empty string when the list is shorter, so this also checks that row
        // 2 has a second detail entry.
        QCOMPARE(model->row(2).detail.value(1), QStringLiteral("•"));
    }

    void theSidebarHidesAndShows()
    {
        const VelloraDocument document = readFixture(QStringLiteral("no-attachments.xml"));
        ContentView view(document);
        view.show();
        QVERIFY(view.sidebar()->isVisible());
        // The toggle action flips between all and detailOnly; two triggers return to the start.
        view.toggleSidebarAction()->trigger();
        QCOMPARE(view.sidebarVisibility(), SidebarVisibility::detailOnly);
        QVERIFY(!view.sidebar()->isVisible());
        view.toggleSidebarAction()->trigger();
        QCOMPARE(view.sidebarVisibility(), SidebarVisibility::all);
        QVERIFY(view.sidebar()->isVisible());
    }

    // Rows map onto mixedAttachments: index 0 has embedded content, 1 only an external URI, 2 an
    // empty embedded object. Only content that can be written to a file enables download.
    void downloadEnabledForEachSelection_data()
    {
        QTest::addColumn<int>("attachment"); // index in the document, -1 none, -2 XML source
        QTest::addColumn<bool>("enabled");
        QTest::newRow("embedded content") << 0 << true;
        QTest::newRow("external reference only") << 1 << false;
        QTest::newRow("empty content") << 2 << false;
        QTest::newRow("no selection") << -1 << false;
        QTest::newRow("XML source item") << -2 << false;
    }

    void downloadEnabledForEachSelection()
    {
        QFETCH(int, attachment);
        QFETCH(bool, enabled);
        const VelloraDocument document = documentOf(mixedAttachments);
        // Guards the indexes used in the rows: the parsed fixture must have exactly three
        // attachments.
        QCOMPARE(document.ublInfo()->attachments.size(), std::size_t(3));
        ContentView view(document);
        // Start from the opposite state, so that the change is what is checked.
        view.setSelectedSidebarItem(
            enabled ? std::nullopt
                    : std::optional(SidebarItem::attachment(document.ublInfo()->attachments[0])));
        // Example: for the "embedded content" row enabled is true, so the view starts with nothing
        // selected and download off; for the other rows it starts on attachment 0 with download
        // on.
        QCOMPARE(view.downloadAction()->isEnabled(), !enabled);

        // An empty optional stands for no selection, which is what the -1 row leaves.
        std::optional<SidebarItem> selection;
        if (attachment >= 0) {
            selection = SidebarItem::attachment(document.ublInfo()->attachments[attachment]);
        } else if (attachment == -2) {
            selection = SidebarItem::rawXML();
        }
        view.setSelectedSidebarItem(selection);
        // The view reports back exactly the item it was given, including nullopt and the rawXML
        // item.
        QCOMPARE(view.selectedSidebarItem(), selection);
        QCOMPARE(view.downloadAction()->isEnabled(), enabled);
        // isDownloadEnabled is a free function of the selection alone, and it must agree with the
        // action's state.
        QCOMPARE(isDownloadEnabled(selection), enabled);
    }

    void downloadSavesTheSelectedAttachment()
    {
        // The first attachment of the mixed fixture is data.csv holding "a,b" and a newline.
        const VelloraDocument document = documentOf(mixedAttachments);
        ContentView view(document);
        // QTemporaryDir deletes the folder and its files when the test returns.
        QTemporaryDir folder;
        std::vector<SavePanel> panels;
        std::ostringstream out;
        SaveInteraction interaction;
        // Stands in for the save dialog: it records each panel it is asked to show and answers
        // with a path in the temporary folder named after the proposed name, so nothing waits for
        // a user.
        interaction.chooseLocation = [&](const SavePanel &panel) {
            panels.push_back(panel);
            return std::optional(folder.filePath(panel.proposedName));
        };
        // QFAIL records the failure and returns from this lambda only; the test goes on but is
        // marked as failed.
        interaction.showFailure = [](const QString &, const QString &text) {
            QFAIL(qPrintable(text));
        };
        // Status messages go to this stream, so the success line can be compared exactly.
        interaction.out = &out;
        view.setSaveInteraction(interaction);

        // The invoice's row saves the rendering as PDF.
        QCOMPARE(view.selectedSidebarItem(), std::optional(SidebarItem::invoice()));
        view.downloadAction()->trigger();
        // One trigger opens exactly one save panel.
        QCOMPARE(panels.size(), size_t(1));
        QCOMPARE(panels.front().proposedName, QStringLiteral("invoice.pdf"));
        QFile rendering(folder.filePath(QStringLiteral("invoice.pdf")));
        QVERIFY(rendering.open(QIODevice::ReadOnly));
        // The saved rendering must start with the PDF file header.
        QVERIFY(rendering.readAll().startsWith("%PDF-"));
        // Cleared so the next count starts from zero for the attachment save.
        panels.clear();

        view.setSelectedSidebarItem(SidebarItem::attachment(document.ublInfo()->attachments[0]));
        QVERIFY(view.downloadAction()->isEnabled());
        view.downloadAction()->trigger();
        QCOMPARE(panels.size(), size_t(1));
        // The proposed name is the attachment's own filename attribute.
        QCOMPARE(panels.front().proposedName, QStringLiteral("data.csv"));
        QFile saved(folder.filePath(QStringLiteral("data.csv")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The decoded content is written byte for byte, with no text conversion.
        QCOMPARE(saved.readAll(), QByteArray("a,b\n"));
        // One status line per successful save, naming the file without its folder.
        QCOMPARE(out.str(), std::string("Successfully saved: data.csv\n"));

        // With nothing selected the button does nothing, even when triggered.
        view.setSelectedSidebarItem(std::nullopt);
        view.downloadAction()->trigger();
        // The count is still one from the attachment save, so no panel was asked for.
        QCOMPARE(panels.size(), size_t(1));
    }

    void externalReferenceIsNamedByItsAddressAndNeverOpened()
    {
        const VelloraDocument document = documentOf(mixedAttachments);
        ContentView view(document);
        const AttachmentListModel *model = view.sidebar()->listModel();
        // Row 2 is attachments[1], because the invoice's own row comes first. With no filename,
        // the row is named by its URI and described only as a link.
        QCOMPARE(model->row(2).name, QStringLiteral("https://example.com/c.pdf"));
        QCOMPARE(model->row(2).detail, QStringList{QStringLiteral("Link")});
        // After the invoice's row. It can be selected; its preview shows the address, which
        // nothing fetches.
        view.show();
        // Selecting through the list's selection model, as a click would, checks that the view
        // follows the list and not only setSelectedSidebarItem.
        view.sidebar()->listView()->selectionModel()->select(model->index(2),
                                                             QItemSelectionModel::ClearAndSelect);
        // Items are compared by id, which is derived from the attachment, so a newly built item
        // for the same attachment matches.
        QCOMPARE(view.selectedSidebarItem()->id(),
                 SidebarItem::attachment(document.ublInfo()->attachments[1]).id());
        auto *preview = qobject_cast<AttachmentPreviewView *>(view.detailContent());
        QVERIFY(preview);
        QTRY_COMPARE(preview->kind(), PreviewKind::external);
        auto *note = qobject_cast<NoteView *>(preview->content());
        QVERIFY(note);
        QCOMPARE(note->symbol(), QStringLiteral("link"));
        QCOMPARE(note->title(), QStringLiteral("External document"));
        QCOMPARE(note->detail(), QStringLiteral("https://example.com/c.pdf"));
        // An external reference gets no save button in its preview, and download stays off for it.
        QVERIFY(!preview->findChild<QPushButton *>(QStringLiteral("previewSaveButton")));
        QVERIFY(!view.downloadAction()->isEnabled());
    }

    // References without content (an address, an empty object) are listed in their place but
    // never selected before one that carries its file; with descriptions in rows and preview.
    void firstSelectionIsAnEntryWithContent()
    {
        // Three references in order: a URI with a description, an empty embedded file, and a CSV
        // with content and a description.
        const VelloraDocument document = documentOf(R"(<Invoice
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:ID>REF</cbc:ID>
  <cac:AdditionalDocumentReference><cbc:ID>C</cbc:ID>
    <cbc:DocumentDescription>Framework contract</cbc:DocumentDescription><cac:Attachment>
    <cac:ExternalReference><cbc:URI>https://example.com/contract.pdf</cbc:URI></cac:ExternalReference>
  </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>E</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="text/plain" filename="empty.txt"></cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>T</cbc:ID>
    <cbc:DocumentDescription>Timesheet for March</cbc:DocumentDescription><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="text/csv" filename="ts.csv">YSxiCg==</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
</Invoice>)");
        ContentView view(document);
        // Resized so the sidebar and preview have room to lay out before being checked.
        view.resize(900, 600);
        view.show();
        const AttachmentListModel *model = view.sidebar()->listModel();
        // The invoice itself comes first, and is what is selected first: it has content.
        QCOMPARE(model->row(0).name, QStringLiteral("render.invoice_numbered REF"));
        QCOMPARE(view.selectedSidebarItem(), std::optional(SidebarItem::invoice()));
        // With no filename, the description becomes the row name and is not repeated as the row's
        // description.
        QCOMPARE(model->row(1).name, QStringLiteral("Framework contract"));
        QCOMPARE(model->row(1).description, QString()); // not said twice
        // Row 3 is attachments[2], the CSV, one place after its index because of the invoice row.
        QCOMPARE(model->row(3).name, QStringLiteral("ts.csv"));
        QCOMPARE(model->row(3).description, QStringLiteral("Timesheet for March"));
        // The tooltip joins name and description with a newline.
        QCOMPARE(model->index(3).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("ts.csv\nTimesheet for March"));

        // Among the attachments, the first with content would be chosen.
        const std::vector<SidebarEntry> attachments =
            attachmentEntries(document.ublInfo()->attachments);
        // initialSelection over the attachment entries alone skips entries without content.
        // Example: link, empty file, CSV gives the CSV, attachments[2].
        QCOMPARE(vellora::app::content::initialSelection(attachments).selection,
                 std::optional(SidebarItem::attachment(document.ublInfo()->attachments[2])));
        view.setSelectedSidebarItem(SidebarItem::attachment(document.ublInfo()->attachments[2]));
        QVERIFY(view.downloadAction()->isEnabled());
        // Selecting the CSV gives an attachment preview, which also shows the description in its
        // own label.
        auto *preview = qobject_cast<AttachmentPreviewView *>(view.detailContent());
        QVERIFY(preview);
        auto *description = preview->findChild<QLabel *>(QStringLiteral("previewDescription"));
        QVERIFY(description);
        QCOMPARE(description->text(), QStringLiteral("Timesheet for March"));
        // A text/csv attachment is shown as text in a read-only plain text editor.
        QTRY_COMPARE(preview->kind(), PreviewKind::text);
        auto *text = qobject_cast<QPlainTextEdit *>(preview->content());
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QStringLiteral("a,b\n"));
        QVERIFY(text->isReadOnly());

        // Without any content at all, the first reference is selected all the same.
        std::vector<SidebarEntry> entries = attachmentEntries(document.ublInfo()->attachments);
        // Dropping the CSV leaves only entries without content, so the rule falls back to the
        // first entry.
        entries.pop_back();
        QCOMPARE(vellora::app::content::initialSelection(entries).selection,
                 std::optional(entries.front().item));
    }

    void unsupportedTypeSaysWhatItIsAndOffersSave()
    {
        // An OpenDocument spreadsheet type with a filename that has no extension.
        const VelloraDocument document = documentOf(R"(<Invoice
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:ID>XLS</cbc:ID>
  <cac:AdditionalDocumentReference><cbc:ID>S</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="application/vnd.oasis.opendocument.spreadsheet" filename="hours">UEsDBA==</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
</Invoice>)");
        ContentView view(document);
        view.show();
        QTemporaryDir folder;
        std::vector<SavePanel> panels;
        std::ostringstream out;
        SaveInteraction interaction;
        interaction.chooseLocation = [&](const SavePanel &panel) {
            panels.push_back(panel);
            return std::optional(folder.filePath(panel.proposedName));
        };
        // No showFailure is set here, unlike downloadSavesTheSelectedAttachment.
        interaction.out = &out;
        view.setSaveInteraction(interaction);
        // After the invoice's own row.
        view.setSelectedSidebarItem(SidebarItem::attachment(document.ublInfo()->attachments[0]));

        auto *preview = qobject_cast<AttachmentPreviewView *>(view.detailContent());
        QVERIFY(preview);
        QTRY_COMPARE(preview->kind(), PreviewKind::unsupported);
        auto *note = qobject_cast<NoteView *>(preview->content());
        QVERIFY(note);
        // A type with no preview gets a note titled "Preview Not Available" instead of an empty
        // area.
        QCOMPARE(note->title(), QStringLiteral("Preview Not Available"));
        // The system's name for the type, whatever the language: never empty, never the key.
        QVERIFY(!note->detail().isEmpty());
        // The detail must be a real type description, not the fallback text used for unknown
        // types.
        QVERIFY(note->detail() != QStringLiteral("File of unknown type"));
        auto *save = preview->findChild<QPushButton *>(QStringLiteral("previewSaveButton"));
        QVERIFY(save);
        // The preview's own save button goes through the same SaveInteraction as the toolbar's
        // download action.
        save->click();
        QCOMPARE(panels.size(), std::size_t(1));
        // The proposed name is the filename as given, with no extension added from the type.
        QCOMPARE(panels.front().proposedName, QStringLiteral("hours"));
        QFile saved(folder.filePath(QStringLiteral("hours")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds the decoded embedded bytes exactly as they appear in the document.
        QCOMPARE(saved.readAll(), QByteArray("PK\x03\x04"));
    }

    void deselectionShowsThePlaceholder_data()
    {
        // Both ways of leaving no attachment or invoice on show must lead to the same placeholder.
        QTest::addColumn<bool>("rawXML");
        QTest::newRow("row deselected in the list") << false;
        QTest::newRow("XML source item selected") << true;
    }

    void deselectionShowsThePlaceholder()
    {
        QFETCH(bool, rawXML);
        const VelloraDocument document = readFixture(QStringLiteral("two-attachments.xml"));
        ContentView view(document);
        // The invoice row is selected at the start, so download starts enabled and its change is
        // visible.
        QVERIFY(view.downloadAction()->isEnabled());
        if (rawXML) {
            view.setSelectedSidebarItem(SidebarItem::rawXML());
            QCOMPARE(view.selectedSidebarItem(), std::optional(SidebarItem::rawXML()));
        } else {
            // Clearing the list's selection turns into an empty selected item in the view.
            view.sidebar()->listView()->selectionModel()->clearSelection();
            QCOMPARE(view.selectedSidebarItem(), std::nullopt);
        }
        // The placeholder is found by its object name, "detailPlaceholder".
        QCOMPARE(view.detailContent()->objectName(), QStringLiteral("detailPlaceholder"));
        QCOMPARE(placeholderSymbol(view), QStringLiteral("doc.text"));
        QCOMPARE(placeholderText(view, "placeholderTitle"), QStringLiteral("Select an Item"));
        QCOMPARE(placeholderText(view, "placeholderMessage"),
                 QStringLiteral("Choose an attachment or view from the sidebar"));
        QVERIFY(!view.downloadAction()->isEnabled());
        // The rawXML item has no row of its own in the list: selecting it leaves no list row
        // selected.
        QVERIFY(view.sidebar()->listView()->selectionModel()->selectedRows().isEmpty());
    }

    void choosingAnotherRowGivesAFreshDetail()
    {
        const VelloraDocument document = readFixture(QStringLiteral("two-attachments.xml"));
        ContentView view(document);
        // QPointer becomes null once the widget it points to is destroyed, which shows whether the
        // old detail was deleted.
        const QPointer<QWidget> first = view.detailContent();
        int changes = 0;
        connect(&view, &ContentView::selectedSidebarItemChanged, this, [&changes] { ++changes; });
        // Row 2 is attachments[1] because the invoice row is row 0.
        view.sidebar()->listView()->selectionModel()->select(view.sidebar()->listModel()->index(2),
                                                             QItemSelectionModel::ClearAndSelect);
        // A new selection emits selectedSidebarItemChanged exactly once.
        QCOMPARE(changes, 1);
        // No event loop runs between the selection and this check, so the previous detail must be
        // deleted at once, not put off with deleteLater.
        QVERIFY(first.isNull()); // the previous view is gone with its state
        const UBLAttachment &second = document.ublInfo()->attachments[1];
        QCOMPARE(view.detailContent()->property("sidebarItemId").toString(),
                 QString::fromStdString(SidebarItem::attachment(second).id()));
        // Choosing the same item again changes nothing.
        const QPointer<QWidget> current = view.detailContent();
        // Choosing the item already selected emits nothing and keeps the same detail widget.
        view.setSelectedSidebarItem(SidebarItem::attachment(second));
        QCOMPARE(changes, 1);
        QCOMPARE(view.detailContent(), current.data());
    }

    void thePickedPaymentAccountOutlivesAnotherRow()
    {
        // An invoice with two accounts to pay into.
        auto read = VelloraDocument::fromFile(VELLORA_TEST_DATA_DIR "/sepa-invoice.xml");
        QVERIFY(std::holds_alternative<VelloraDocument>(read));
        const VelloraDocument document = std::get<VelloraDocument>(std::move(read));
        ContentView view(document);
        view.show();
        QVERIFY(view.invoiceView());
        // An empty optional means no account was picked, so the document's own account is used.
        QCOMPARE(view.invoiceView()->paymentAccount(), std::optional<std::size_t>());
        view.invoiceView()->setPaymentAccount(1);
        // Switching to the XML source destroys the invoice view; the pick survives only because
        // the content view keeps it.
        view.setSelectedSidebarItem(SidebarItem::rawXML());
        QVERIFY(!view.invoiceView());
        view.setSelectedSidebarItem(SidebarItem::invoice());
        QVERIFY(view.invoiceView());
        QCOMPARE(view.invoiceView()->paymentAccount(), std::optional<std::size_t>(1));
        // Back to the document's own choice, and that is kept too.
        view.invoiceView()->setPaymentAccount(std::nullopt);
        view.setSelectedSidebarItem(SidebarItem::rawXML());
        view.setSelectedSidebarItem(SidebarItem::invoice());
        QCOMPARE(view.invoiceView()->paymentAccount(), std::optional<std::size_t>());
    }

    // Both placeholder variants come from a free function, so no view is needed. The
    // no-attachments variant still shows raw keys because translations are removed.
    void placeholderVariants_data()
    {
        QTest::addColumn<PlaceholderVariant>("variant");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("document with attachments")
            << PlaceholderVariant::selectItem << "doc.text"
            << "Select an Item"
            << "Choose an attachment or view from the sidebar";
        QTest::newRow("document without attachments")
            << PlaceholderVariant::noAttachments << "paperclip"
            << "attachments.no_attachments_title"
            << "attachments.no_attachments_description";
    }

    void placeholderVariants()
    {
        QFETCH(PlaceholderVariant, variant);
        QFETCH(QString, symbol);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The extra parentheses keep the commas of the braced initializer from splitting the
        // macro's arguments.
        QCOMPARE(detailPlaceholder(variant), (DetailPlaceholder{symbol, title, message}));
    }

    void informationButtonTogglesTheInspector()
    {
        const VelloraDocument document = readFixture(QStringLiteral("two-attachments.xml"));
        ContentView view(document);
        view.resize(1000, 700);
        view.show();
        InspectorColumn *column = view.inspectorColumn();
        // The column slides through its "reveal" property, from 0 for hidden to 1 for shown, over
        // 200 ms with an InOutQuad curve.
        QPropertyAnimation *animation = view.inspectorAnimation();
        QCOMPARE(animation->duration(), 200);
        QCOMPARE(animation->easingCurve().type(), QEasingCurve::InOutQuad);
        QCOMPARE(animation->targetObject(), column);
        QCOMPARE(animation->propertyName(), QByteArray("reveal"));

        // Shown: slides in to 300 px, fully opaque, with the inspector panel on its first tab.
        view.informationAction()->trigger();
        QVERIFY(view.showInspector());
        // Triggering only starts the animation; the column is visible at once but still narrower
        // than its final 300 px.
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        QCOMPARE(animation->endValue().toReal(), 1.0);
        QVERIFY(column->isVisible());
        QVERIFY(column->width() < 300);
        // Setting the current time to the duration jumps to the end value and stops the animation,
        // so the test does not wait 200 ms.
        animation->setCurrentTime(animation->duration());
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(column->width(), 300);
        QCOMPARE(column->opacity(), 1.0);
        QVERIFY(column->isVisible());
        QVERIFY(column->content());
        // The panel keeps the full 300 px width inside the column.
        QCOMPARE(column->content()->width(), 300);
        auto *panel = qobject_cast<InspectorPanel *>(column->content());
        QVERIFY(panel);
        QCOMPARE(panel->selectedTab(), InspectorPanel::InspectorTab::document);
        // Another tab, then hidden and shown again: a new panel, back on the document tab.
        panel->tabBar()->button(InspectorPanel::InspectorTab::totals)->click();
        QCOMPARE(panel->selectedTab(), InspectorPanel::InspectorTab::totals);
        // Hiding lets go of the panel: once the slide-out ends the column has no content.
        view.informationAction()->trigger();
        animation->setCurrentTime(animation->duration());
        QVERIFY(!column->content());
        view.informationAction()->trigger();
        animation->setCurrentTime(animation->duration());
        // Showing again builds a new panel, so the earlier tab choice is gone and the document tab
        // is selected.
        panel = qobject_cast<InspectorPanel *>(column->content());
        QVERIFY(panel);
        QCOMPARE(panel->selectedTab(), InspectorPanel::InspectorTab::document);
        // It sits at the trailing edge.
        QTRY_COMPARE(column->geometry().right(), view.rect().right());
        // QRect::right is left + width - 1, so the splitter ending just before the column means
        // adding one.
        QCOMPARE(view.splitter()->geometry().right() + 1, column->geometry().left());

        // Hidden again: slides out to nothing and lets go of the panel.
        view.informationAction()->trigger();
        QVERIFY(!view.showInspector());
        // Hiding runs the same animation towards 0.
        QCOMPARE(animation->endValue().toReal(), 0.0);
        animation->setCurrentTime(animation->duration());
        QCOMPARE(column->width(), 0);
        // At reveal 0 the column is hidden and has width 0, not merely transparent.
        QVERIFY(column->isHidden());
        QVERIFY(!column->content());
    }

    void inspectorAnimationRunsItsCourse()
    {
        const VelloraDocument document = readFixture(QStringLiteral("no-attachments.xml"));
        ContentView view(document);
        view.show();
        view.informationAction()->trigger();
        // A fade while it runs, then the full column.
        QTRY_VERIFY(view.inspectorColumn()->opacity() > 0.0 &&
                    view.inspectorColumn()->opacity() < 1.0);
        QTRY_COMPARE(view.inspectorAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(view.inspectorColumn()->width(), 300);
        QCOMPARE(view.inspectorColumn()->opacity(), 1.0);
    }

    void inspectorTurnsAroundMidway()
    {
        const VelloraDocument document = readFixture(QStringLiteral("no-attachments.xml"));
        ContentView view(document);
        view.show();
        QPropertyAnimation *animation = view.inspectorAnimation();
        view.informationAction()->trigger();
        // 100 ms is half of the 200 ms duration, so reveal is somewhere strictly between 0 and 1.
        animation->setCurrentTime(100);
        const qreal midway = view.inspectorColumn()->reveal();
        QVERIFY(midway > 0.0 && midway < 1.0);
        view.informationAction()->trigger();
        // Turning around starts from the current reveal value instead of jumping to 1, so the
        // column slides back from where it was.
        QCOMPARE(animation->startValue().toReal(), midway);
        QCOMPARE(animation->endValue().toReal(), 0.0);
        animation->setCurrentTime(animation->duration());
        QVERIFY(view.inspectorColumn()->isHidden());
        // Shown again: a new panel.
        view.informationAction()->trigger();
        animation->setCurrentTime(animation->duration());
        QVERIFY(view.inspectorColumn()->content());
        // After a turn-around hide, showing again still reaches the full 300 px with a new panel.
        QCOMPARE(view.inspectorColumn()->width(), 300);
    }

    // Each entry is the action's text, a tab, then its shortcut in portable form. The "\t" entry
    // is a separator, whose text and shortcut are both empty.
    void viewMenuActions_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("invalid document")
            << "not-ubl.xml" << QStringList{"Raw\tCtrl+1", "Tree\tCtrl+2", "Find…\tCtrl+F"};
        QTest::newRow("valid invoice") << "two-attachments.xml"
                                       << QStringList{"Raw\tCtrl+1",
                                                      "Tree\tCtrl+2",
                                                      "Find…\tCtrl+F",
                                                      "XML Source\tCtrl+U",
                                                      "findings.show\tCtrl+Shift+M",
                                                      "\t",
                                                      "Toggle Sidebar\tF9",
                                                      "navigation.information\tCtrl+I"};
    }

    void viewMenuActions()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, actions);
        const VelloraDocument document = readFixture(fixture);
        ContentView view(document);
        QStringList texts;
        // viewMenuActions returns the actions in menu order, so the list is compared as a whole.
        for (QAction *action : view.viewMenuActions()) {
            texts << action->text() + QLatin1Char('\t') +
                         action->shortcut().toString(QKeySequence::PortableText);
        }
        QCOMPARE(texts, actions);
    }

    void invalidDocumentSwitchesBetweenRawAndTree()
    {
        const VelloraDocument document = readFixture(QStringLiteral("not-ubl.xml"));
        ContentView view(document);
        view.resize(900, 650);
        view.show();
        auto *source = view.xmlSourceView();
        // The raw display is set up after showing, so the test waits for it with QTRY_COMPARE.
        QTRY_COMPARE(source->display(), vellora::xmlview::RawDisplay::singleText);
        QCOMPARE(view.sourceView()->toPlainText(), QString::fromStdString(document.text()));
        view.xmlSourceView()->treeAction()->trigger();
        // Switching to the tree changes the display at once, while the tree's content is still
        // loading.
        QCOMPARE(source->display(), vellora::xmlview::RawDisplay::tree);
        QVERIFY(source->treeView()->isVisible());
        QTRY_VERIFY(!source->treeView()->isLoading());
        // Back to raw, the plain source view is visible again.
        source->rawAction()->trigger();
        QCOMPARE(source->display(), vellora::xmlview::RawDisplay::singleText);
        QVERIFY(view.sourceView()->isVisible());
    }

    void xmlSourceReplacesThePreviewAndBack()
    {
        const VelloraDocument document = readFixture(QStringLiteral("two-attachments.xml"));
        ContentView view(document);
        view.resize(1000, 700);
        view.show();
        QAction *sourceAction = view.xmlSourceAction();
        // The XML source is a checkable action, so triggering it again switches the source off.
        QVERIFY(sourceAction->isCheckable());
        QVERIFY(view.detailContent()->isVisible());
        // Raw, Tree and Find wait until the source is on show.
        QVERIFY(!view.xmlSourceView()->rawAction()->isEnabled());
        QVERIFY(!view.xmlSourceView()->treeAction()->isEnabled());

        // Turning the source on hides the detail widget without destroying it and enables Raw and
        // Tree.
        sourceAction->trigger();
        QVERIFY(view.isXmlSourceShown());
        QVERIFY(!view.detailContent()->isVisible());
        QVERIFY(view.xmlSourceView()->isVisible());
        QVERIFY(view.xmlSourceView()->treeAction()->isEnabled());
        QTRY_COMPARE(view.xmlSourceView()->display(), vellora::xmlview::RawDisplay::singleText);
        QCOMPARE(view.sourceView()->toPlainText(), QString::fromStdString(document.text()));
        view.xmlSourceView()->treeAction()->trigger();
        // The tree content is built asynchronously, so the test waits until the tree is ready.
        QTRY_COMPARE(view.xmlSourceView()->treeView()->content(),
                     vellora::xmlview::views::XMLTreeView::Content::tree);

        // Choosing another attachment meanwhile keeps the source on show.
        view.setSelectedSidebarItem(std::nullopt);
        // The placeholder that replaces the detail stays hidden while the source is shown.
        QVERIFY(!view.detailContent()->isVisible());

        // Turning the source off shows the detail again and disables the source's own actions.
        sourceAction->trigger();
        QVERIFY(!view.isXmlSourceShown());
        QVERIFY(view.detailContent()->isVisible());
        QVERIFY(!view.xmlSourceView()->isVisible());
        QVERIFY(!view.xmlSourceView()->rawAction()->isEnabled());

        // Shown again: the source kept its mode.
        sourceAction->trigger();
        // The source view is kept between showings, so it returns in tree mode.
        QCOMPARE(view.xmlSourceView()->viewMode(), vellora::xmlview::XMLViewMode::tree);
    }

    // Damage and UBL detection are separate: a damaged invoice still gets the split layout, a
    // damaged non-UBL file the source layout.
    void damageBarShownOnlyForDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<ContentLayout>("layout");
        QTest::addColumn<QString>("reason"); // empty: no bar
        QTest::newRow("well-formed invoice")
            << QByteArray("<Invoice><ID>1</ID></Invoice>") << ContentLayout::split << QString();
        QTest::newRow("well-formed, not UBL")
            << QByteArray("<Order><ID>1</ID></Order>") << ContentLayout::source << QString();
        QTest::newRow("invoice cut short")
            << QByteArray("<Invoice><ID>1</ID><IssueDate>2024") << ContentLayout::split
            << QStringLiteral("line 1, column 35: Premature end of data in tag IssueDate line 1");
        QTest::newRow("broken tag, not UBL")
            << QByteArray("<Order><ID>1</I></Order>") << ContentLayout::source
            << QStringLiteral(
                   "line 1, column 17: Opening and ending tag mismatch: ID line 1 and I");
        // Empty bytes give the source layout with a short reason and no line number.
        QTest::newRow("empty file")
            << QByteArray() << ContentLayout::source << QStringLiteral("Document is empty");
    }

    void damageBarShownOnlyForDamagedFiles()
    {
        QFETCH(QByteArray, xml);
        QFETCH(ContentLayout, layout);
        QFETCH(QString, reason);
        // Parsing damaged bytes still gives a document, so documentOf does not throw here.
        const VelloraDocument document = documentOf(xml);
        ContentView view(document);
        view.resize(900, 650);
        view.show();
        QCOMPARE(view.layoutKind(), layout);
        if (reason.isEmpty()) {
            // The bar is never created for undamaged files: the accessor is null and no widget of
            // that name exists anywhere in the view.
            QVERIFY(!view.damageBar());
            QVERIFY(!view.findChild<QWidget *>(QStringLiteral("damageBar")));
            return;
        }
        QVERIFY(view.damageBar());
        QVERIFY(view.damageBar()->isVisible());
        // Above the content: the bar's bottom is the top of the rest.
        const QWidget *content = layout == ContentLayout::split
                                     ? static_cast<QWidget *>(view.splitter())
                                     : static_cast<QWidget *>(view.xmlSourceView());
        // QRect::bottom is top + height - 1, so a strict less-than means the two do not overlap.
        QVERIFY(view.damageBar()->geometry().bottom() < content->geometry().top());
        // Expected texts go through localized, so they match the view in whatever language is
        // active.
        QCOMPARE(view.damageBar()->findChild<QLabel *>(QStringLiteral("damageTitle"))->text(),
                 localized("This file is damaged. Only the part that could be read is shown."));
        QCOMPARE(view.damageBar()->findChild<QLabel *>(QStringLiteral("damageReason"))->text(),
                 localized("First error: %1").arg(reason));
    }

    void damageReasonOfHostileLengthStaysShort()
    {
        // The error quotes the 100,000-character name of the element left open.
        const QByteArray xml = "<Invoice><" + QByteArray(100000, 'a') + "></b></Invoice>";
        const VelloraDocument document = documentOf(xml);
        QVERIFY(document.damage().has_value());
        const std::optional<DamageNotice> notice = damageNotice(document);
        QVERIFY(notice.has_value());
        // The reason keeps its start, "First error: " followed by the line position.
        QVERIFY(
            notice->reason.startsWith(localized("First error: %1").arg(QStringLiteral("line 1"))));
        // The reason may be at most 300 characters longer than the template, which still holds its
        // two-character "%1". Example: a 15-character template allows a reason of up to 315
        // characters.
        QVERIFY(notice->reason.size() <= localized("First error: %1").size() + 300);
    }

    // longest counts UTF-16 units including the ellipsis. Example: "abcdef" with 5 keeps 4
    // characters and adds "…", giving "abcd…".
    void shortenedCutsLongTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("longest");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << QStringLiteral("abc") << 5 << QStringLiteral("abc");
        QTest::newRow("exactly as long") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        QTest::newRow("longer") << QStringLiteral("abcdef") << 5 << QStringLiteral("abcd…");
        // "ab😀cd": the cut would fall inside the emoji's surrogate pair.
        QTest::newRow("not inside a surrogate pair")
            << QStringLiteral("ab\U0001F600cd") << 4 << QStringLiteral("ab…");
    }

    void shortenedCutsLongTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, longest);
        QFETCH(QString, expected);
        QCOMPARE(shortened(text, longest), expected);
    }
};

// QTEST_MAIN builds the application object and runs every test slot. The class is declared in this
// .cpp with Q_OBJECT, so the generated moc file is included at the end.
QTEST_MAIN(TestContentView)
#include "test_contentview.moc"
