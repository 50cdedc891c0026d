// SPDX-License-Identifier: MIT
// The content of one document window.
#pragma once

#include "app/content/contentstate.h"
#include "app/content/sidebaritem.h"
#include "app/preview/attachmentsaver.h"
#include "app/preview/previewstate.h"
#include "rules/check.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QPlainTextEdit;
class QPropertyAnimation;
class QSplitter;
class QToolBar;
class QVBoxLayout;

namespace vellora::parser {
class VelloraDocument;
}

namespace vellora::xmlview::views {
class AsyncHighlightedXMLView;
}

namespace vellora::rules::views {
class FindingsPanel;
class FindingsStatusButton;
} // namespace vellora::rules::views

namespace vellora::render {
struct InvoiceLayout;
class InvoicePageView;
} // namespace vellora::render

namespace vellora::app::content {

class FindingsCheck;
class InspectorColumn;
class PreviewStyleSidebar;

// Shows a document in one of two layouts, chosen once by whether it holds a model or is a
// PDF: its text as source filling the window, or the split view of sidebar (the PDF itself,
// then the attachments) and detail with the inspector column beside it. The view only reads
// the document, which must outlive it: the PDF's preview reads the document's own bytes.
// Its toolbar is handed to the window that shows it.
class ContentView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)

public:
    static constexpr int minimumWidth = 800;
    static constexpr int minimumHeight = 600;
    static constexpr int sidebarMinimumWidth = 220;
    static constexpr int inspectorAnimationMs = 200;

    // `fileName` names the opened file in the sidebar row of a PDF and when it is saved.
    explicit ContentView(const parser::VelloraDocument &document, QWidget *parent = nullptr,
                         const QString &fileName = QString());
    ~ContentView() override;

    // The file's name after it was saved under another one.
    void setFileName(const QString &fileName);

    ContentLayout layoutKind() const { return m_layout; }

    // The toolbar of the layout; the view creates it, the window adds it (and then owns it).
    QToolBar *toolBar() const { return m_toolBar; }

    const std::optional<SidebarItem> &selectedSidebarItem() const { return m_selection; }
    void setSelectedSidebarItem(const std::optional<SidebarItem> &selection);

    SidebarVisibility sidebarVisibility() const { return m_sidebarVisibility; }
    void setSidebarVisibility(SidebarVisibility visibility);

    bool showInspector() const { return m_showInspector; }

    // Toolbar actions of the split layout (nullptr in the source layout).
    QAction *toggleSidebarAction() const { return m_toggleSidebar; }
    QAction *downloadAction() const { return m_download; }
    QAction *informationAction() const { return m_information; }

    // The rendering of the invoice while the invoice row is selected, else nullptr.
    render::InvoicePageView *invoiceView() const { return m_invoiceView; }
    // The rendering's actions for the window's menus: Print…, Print Preview…, Export as PDF…
    // (File) and Show Business Term Numbers (View); disabled without an invoice.
    QAction *printAction() const { return m_print; }
    QAction *printPreviewAction() const { return m_printPreview; }
    QAction *exportPdfAction() const { return m_exportPdf; }
    QAction *showTermIdsAction() const { return m_showTermIds; }
    // Asks where to save the rendering as PDF (through the save interaction, as Download
    // does for an attachment) and writes it there.
    void saveInvoicePdf();
    // Writes the rendering as PDF to `path`; false, with the reason in `reason`, when it
    // cannot.
    bool exportPdf(const QString &path, QString *reason = nullptr);

    // The bar saying the file is damaged; nullptr for a well-formed file.
    QWidget *damageBar() const { return m_damageBar; }
    // The bar saying a PDF gave no invoice (containerNotice); nullptr otherwise.
    QWidget *containerBar() const { return m_containerBar; }

    // Parts of the split layout (nullptr in the source layout).
    QSplitter *splitter() const { return m_splitter; }
    PreviewStyleSidebar *sidebar() const { return m_sidebar; }
    QWidget *detailContent() const { return m_detailContent; }
    InspectorColumn *inspectorColumn() const { return m_inspector; }
    QPropertyAnimation *inspectorAnimation() const { return m_inspectorAnimation; }

    // The raw text area of the XML source: the whole window in the source layout, the
    // detail area on "XML Source" in the split layout.
    QPlainTextEdit *sourceView() const;
    xmlview::views::AsyncHighlightedXMLView *xmlSourceView() const { return m_xmlSource; }

    // "XML Source" (Ctrl+U), split layout only: the detail area shows the document's source
    // instead of the attachment preview while it is checked.
    QAction *xmlSourceAction() const { return m_xmlSourceAction; }
    bool isXmlSourceShown() const;
    // The window's View menu: Raw, Tree, Find…, and in the split layout XML Source, EN 16931
    // Findings (for an invoice), Toggle Sidebar (F9) and Information (Ctrl+I).
    QList<QAction *> viewMenuActions() const;
    // The zoom of what the detail area shows, for the View menu: the rendering's Zoom In,
    // Zoom Out and Actual Size, or a PDF preview's Zoom In, Zoom Out and Fit Width, each with
    // its shortcut; empty while nothing shown there zooms (an attachment that is not a PDF,
    // the XML source).
    QList<QAction *> zoomActions() const;

    // The controls Tab reaches now, in reading order: the toolbar (once the window holds it),
    // the bars, sidebar, detail, inspector, findings; only those on show and enabled.
    QList<QWidget *> focusOrder() const;

    // The EN 16931 findings of an invoice (split layout with a model; else nullptr): the
    // status in the toolbar, the list below the content that it and "EN 16931 Findings"
    // (Ctrl+Shift+M) open, and the check that runs off the UI thread unless the document
    // was read with its findings.
    rules::views::FindingsStatusButton *findingsStatus() const { return m_findingsStatus; }
    rules::views::FindingsPanel *findingsPanel() const { return m_findingsPanel; }
    QAction *findingsAction() const { return m_findingsAction; }
    bool isCheckingFindings() const;
    // Shows line `line` of the invoice XML in the XML source, marked.
    void revealSourceLine(long line);
    // Shows the value a finding on line `line` of the invoice XML is about in the rendering
    // (render::findingTarget): selects the invoice's row, scrolls to the value and selects
    // it. Nothing without a rendering.
    void revealInvoiceValue(std::optional<long> line);

    // Replaces the save dialogue's file dialog and message boxes (for tests).
    void setSaveInteraction(preview::SaveInteraction interaction);

public slots:
    // The Download button's action: the save dialogue for the selected attachment.
    void saveSelectedAttachment();

    // The Information button's action: shows or hides the inspector column, animated.
    void toggleInspector();

signals:
    void selectedSidebarItemChanged();

private:
    void buildSourceLayout();
    void buildInvoiceActions();
    void startInvoiceLayout();
    // The layout of the invoice, made when first needed; null without an invoice.
    std::shared_ptr<const render::InvoiceLayout> invoiceLayout();
    // The layout printed and exported: the invoice's with its "Validation report" (waiting
    // for the check when it still runs); null without an invoice.
    std::shared_ptr<const render::InvoiceLayout> printedLayout();
    void buildSplitLayout();
    void showDetail();
    QWidget *createAttachmentDetail(const model::UBLAttachment &attachment);
    preview::PdfFile documentFile() const;
    QWidget *createInspector();
    void inspectorAnimationFinished();

    const parser::VelloraDocument &m_document;
    const ContentLayout m_layout;
    QVBoxLayout *m_outerLayout = nullptr; // the damage bar, if any, above the layout
    QWidget *m_damageBar = nullptr;
    QWidget *m_containerBar = nullptr;
    QString m_fileName;
    PlaceholderVariant m_placeholder = PlaceholderVariant::noAttachments;

    std::optional<SidebarItem> m_selection;
    bool m_showInspector = false;
    SidebarVisibility m_sidebarVisibility = SidebarVisibility::all;

    // The whole invoice's layout, made on a worker thread when the window opens: the screen
    // shows a first look at it (the first lines) until it is done.
    std::shared_ptr<const render::InvoiceLayout> m_invoiceLayout;
    QFuture<std::shared_ptr<const render::InvoiceLayout>> m_layoutFuture;
    QFutureWatcher<std::shared_ptr<const render::InvoiceLayout>> *m_layoutWatcher = nullptr;
    render::InvoicePageView *m_invoiceView = nullptr;
    // The account the payment codes pay into, as last picked on screen: kept while another
    // row is shown, for print, export and the next rendering of the invoice.
    std::optional<std::size_t> m_paymentAccount;
    std::optional<std::size_t> pickedPaymentAccount() const;
    QAction *m_print = nullptr;
    QAction *m_printPreview = nullptr;
    QAction *m_exportPdf = nullptr;
    QAction *m_showTermIds = nullptr;

    QToolBar *m_toolBar = nullptr;
    QAction *m_toggleSidebar = nullptr;
    QAction *m_download = nullptr;
    QAction *m_information = nullptr;
    QAction *m_viewSeparator = nullptr; // before Toggle Sidebar in the View menu
    QSplitter *m_splitter = nullptr;
    PreviewStyleSidebar *m_sidebar = nullptr;
    QWidget *m_detail = nullptr;
    QWidget *m_detailContent = nullptr;
    InspectorColumn *m_inspector = nullptr;
    QPropertyAnimation *m_inspectorAnimation = nullptr;
    std::optional<preview::SaveInteraction> m_saveInteraction;
    xmlview::views::AsyncHighlightedXMLView *m_xmlSource = nullptr;
    QWidget *m_xmlSourcePanel = nullptr; // split layout: the source with its switch
    QAction *m_xmlSourceAction = nullptr;
    void setXmlSourceShown(bool shown);

    void buildFindings();
    void showFindings(const std::optional<std::vector<rules::Finding>> &findings);
    rules::views::FindingsStatusButton *m_findingsStatus = nullptr;
    QAction *m_findingsStatusItem = nullptr; // the status's place in the toolbar
    rules::views::FindingsPanel *m_findingsPanel = nullptr;
    QAction *m_findingsAction = nullptr;
    FindingsCheck *m_findingsCheck = nullptr;
};

} // namespace vellora::app::content
