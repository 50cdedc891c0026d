// SPDX-License-Identifier: MIT
#include "app/content/contentview.h"

#include "app/content/attachmentrow.h"
#include "app/content/findingscheck.h"
#include "app/content/inspectorcolumn.h"
#include "app/content/previewstylesidebar.h"
#include "app/preview/attachmentpreviewview.h"
#include "app/preview/pdfpreviewview.h"
#include "inspector/views/inspectorpanel.h"
#include "parser/velloradocument.h"
#include "render/pageview.h"
#include "render/pdfexport.h"
#include "render/printing.h"
#include "render/validationappendix.h"
#include "rules/views/findingspanel.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/symbolview.h"
#include "ui/theme.h"
#include "xmlview/views/asynchighlightedxmlview.h"
#include "xmlview/views/xmlsourceswitch.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vellora::app::content {

namespace {

// The detail area's note while no attachment is selected.
class DetailPlaceholderView : public QWidget
{
public:
    // Builds a centred column of a stretch, a 64-pixel symbol, a wrapped title, a muted message
    // and another stretch. The two equal stretches keep the group in the vertical middle however
    // tall the detail area grows. showDetail makes one from detailPlaceholder(m_placeholder) when
    // the selection matches nothing else.
    DetailPlaceholderView(const DetailPlaceholder &placeholder, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("detailPlaceholder"));
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(16);
        layout->addStretch(1);

        auto *icon = new ui::SymbolView(placeholder.symbol, 64, this);
        icon->setObjectName(QStringLiteral("placeholderSymbol"));
        layout->addWidget(icon, 0, Qt::AlignHCenter);

        auto *title = new QLabel(placeholder.title, this);
        title->setObjectName(QStringLiteral("placeholderTitle"));
        // The title starts from the theme's title2 font and is raised to medium weight.
        QFont titleFont = ui::theme::title2();
        titleFont.setWeight(QFont::Medium);
        title->setFont(titleFont);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        layout->addWidget(title);

        auto *message = new QLabel(placeholder.message, this);
        message->setObjectName(QStringLiteral("placeholderMessage"));
        message->setFont(ui::theme::body());
        // The PlaceholderText role greys the message, and the 40-pixel side margins keep a long
        // message from running the whole width of the detail area.
        message->setForegroundRole(QPalette::PlaceholderText);
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        message->setContentsMargins(40, 0, 40, 0);
        layout->addWidget(message);

        layout->addStretch(1);
    }
};

// The split view of sidebar and detail, divided by a one-pixel separator line.
class SplitView : public QSplitter
{
public:
    // A handle one pixel wide is just the line. Non-collapsible children mean dragging can never
    // shrink the sidebar or the detail to nothing; the sidebar also gets a minimum width in
    // buildSplitLayout.
    explicit SplitView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
    {
        setHandleWidth(1);
        setChildrenCollapsible(false);
    }

protected:
    // QSplitter asks this for each handle it makes, so every divider in this splitter is drawn by
    // SeparatorHandle instead of the style's default.
    QSplitterHandle *createHandle() override { return new SeparatorHandle(orientation(), this); }

private:
    class SeparatorHandle : public QSplitterHandle
    {
    public:
        using QSplitterHandle::QSplitterHandle;

    protected:
        // Fills the whole handle with the theme's separator colour from its own palette, the same
        // on hover and press.
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), ui::theme::separator(palette()));
        }
    };
};

// The bar above the content of a damaged file, or of a PDF that gave no invoice: a warning
// sign, a title and a line of detail, on the window colour tinted orange.
class NoticeBar : public QFrame
{
public:
    // Object names: `name` + "Bar" for the bar, `name` + "Title" and `detailName` for its labels.
    NoticeBar(const QString &name, const QString &titleText, const QString &detailName,
              const QString &detailText, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(name + QStringLiteral("Bar"));
        // Without auto-fill the frame would not paint its Window role, and the tinted colour set
        // below would never show.
        setAutoFillBackground(true);
        QPalette colours = palette();
        QColor tint = ui::theme::named(ui::theme::Named::orange, colours);
        // The orange is laid on more strongly in a dark palette, 0.30 against 0.18 in a light one.
        tint.setAlphaF(ui::theme::isDark(colours) ? 0.30 : 0.18);
        QColor background = colours.color(QPalette::Window);
        // The tint laid over the window colour, so the bar stays opaque.
        background = QColor::fromRgbF(
            background.redF() + (tint.redF() - background.redF()) * tint.alphaF(),
            background.greenF() + (tint.greenF() - background.greenF()) * tint.alphaF(),
            background.blueF() + (tint.blueF() - background.blueF()) * tint.alphaF());
        // With a window red of 0.90, a tint red of 1.00 and the light alpha 0.18, the mix gives
        // 0.90 + 0.10 × 0.18 = 0.918; each channel is worked the same way, and the result replaces
        // the Window colour that auto-fill paints.
        colours.setColor(QPalette::Window, background);
        setPalette(colours);

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        auto *icon = new ui::SymbolView(QStringLiteral("exclamationmark.triangle"), 24, this);
        // The warning triangle in the warning colour.
        QPalette iconColours = icon->palette();
        iconColours.setColor(QPalette::BrightText,
                             ui::theme::named(ui::theme::Named::orange, iconColours));
        icon->setPalette(iconColours);
        // The symbol is drawn in its BrightText role, which was just set to the orange, so it
        // differs from the text colours.
        icon->setColorRole(QPalette::BrightText);
        // Top alignment keeps the triangle level with the title when the detail line wraps onto
        // several lines.
        row->addWidget(icon, 0, Qt::AlignTop);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(titleText, this);
        title->setObjectName(name + QStringLiteral("Title"));
        title->setFont(ui::theme::headline());
        title->setWordWrap(true);
        texts->addWidget(title);
        auto *reason = new QLabel(detailText, this);
        reason->setObjectName(detailName);
        reason->setFont(ui::theme::caption());
        // Plain text keeps the reason from being read as markup; mouse selection lets it be
        // copied.
        reason->setTextFormat(Qt::PlainText);
        reason->setWordWrap(true);
        reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(reason);
        row->addLayout(texts, 1);
    }
};

} // namespace

// The constructor sets up the toolbar, then the outer column with any notice bars, then the
// actions, then one of two layouts chosen by contentLayout(document). The actions come before
// either layout because buildSplitLayout calls showDetail, which reads m_showTermIds. The layout
// worker starts before the widgets so it runs while they are built.
ContentView::ContentView(const parser::VelloraDocument &document, QWidget *parent,
                         const QString &fileName)
    : QWidget(parent), m_document(document), m_layout(contentLayout(document)), m_fileName(fileName)
{
    setObjectName(QStringLiteral("contentView"));
    // minimumWidth also sets the splitter's starting sizes in buildSplitLayout (260 for the
    // sidebar, the rest for the detail).
    setMinimumSize(minimumWidth, minimumHeight);

    // Parentless until the window adds it; deleted here if no window ever did.
    m_toolBar = new QToolBar;
    m_toolBar->setObjectName(QStringLiteral("documentToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);

    // A damaged file's bar above whichever layout it has.
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->setSpacing(0);
    // The damage first: it is the cause when the PDF gives no invoice.
    if (const std::optional<DamageNotice> notice = damageNotice(document)) {
        m_damageBar = new NoticeBar(QStringLiteral("damage"), notice->title,
                                    QStringLiteral("damageReason"), notice->reason, this);
        m_outerLayout->addWidget(m_damageBar);
    }
    // Each notice is optional on its own. When both are present the container bar is added second,
    // so it sits below the damage bar.
    if (const std::optional<ContainerNotice> notice = containerNotice(document)) {
        m_containerBar = new NoticeBar(QStringLiteral("container"), notice->title,
                                       QStringLiteral("containerDetail"), notice->detail, this);
        m_outerLayout->addWidget(m_containerBar);
    }

    buildInvoiceActions();
    // Starting here means showDetail, reached through buildSplitLayout, usually finds no finished
    // layout yet and shows the shorter first look.
    startInvoiceLayout();
    if (m_layout == ContentLayout::source) {
        buildSourceLayout();
    } else {
        buildSplitLayout();
    }
    // The toolbar's buttons are reached with Tab like every other control.
    for (QAction *action : m_toolBar->actions()) {
        // Spacers and labels are not tool buttons, so the cast skips them and only real buttons
        // change focus policy.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action))) {
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
}

// Gathers the Tab chain for this view as a flat list. The inspector and findings panel are built
// hidden, so they only add anything once they are on screen.
QList<QWidget *> ContentView::focusOrder() const
{
    // Reading order: the toolbar left to right (once it is in this view's window), the bars
    // above the content, the sidebar, the detail, the inspector, then the findings below
    // them all. Each part's controls in the order they were made.
    QList<QWidget *> order;
    // A widget counts only if it takes Tab focus, has no focus proxy (the proxy is listed
    // instead), is not a window of its own, is enabled and is visible within this view's window.
    const auto reachable = [this](QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
               !widget->isWindow() && widget->isEnabled() && widget->isVisibleTo(window());
    };
    const auto add = [&order, &reachable](QWidget *root) {
        // Null roots (bars that were never made, or the source layout's missing sidebar) and
        // hidden roots add nothing. Checking the root first keeps the children of a hidden panel
        // out even if they are not hidden themselves.
        if (!root || !root->isVisibleTo(root->window())) {
            return;
        }
        if (reachable(root)) {
            order << root;
        }
        for (QWidget *child : root->findChildren<QWidget *>()) {
            if (reachable(child)) {
                order << child;
            }
        }
    };
    // Until the window has taken the parentless toolbar, its buttons belong to no shared window,
    // so they are left out.
    if (m_toolBar->window() == window()) {
        for (QAction *action : m_toolBar->actions()) {
            QWidget *item = m_toolBar->widgetForAction(action);
            if (item && reachable(item)) {
                order << item;
            }
        }
    }
    add(m_containerBar);
    add(m_damageBar);
    // The source layout has the source view alone; the split layout lists its parts in reading
    // order.
    if (m_layout == ContentLayout::source) {
        add(m_xmlSource);
    } else {
        add(m_sidebar);
        add(m_detail);
        add(m_inspector);
        add(m_findingsPanel);
    }
    return order;
}

// Makes the four invoice actions. Print, preview and export all build their pages through
// printedLayout, which may wait for the layout worker and the findings check.
void ContentView::buildInvoiceActions()
{
    // Both the terms and the UBL info are needed; without either the actions stay disabled.
    const bool hasInvoice = m_document.terms().has_value() && m_document.ublInfo();
    m_print = new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.print")), this);
    m_print->setObjectName(QStringLiteral("printAction"));
    m_print->setShortcut(QKeySequence::Print);
    m_printPreview =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.print_preview")), this);
    m_printPreview->setObjectName(QStringLiteral("printPreviewAction"));
    m_exportPdf =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.export_pdf")), this);
    m_exportPdf->setObjectName(QStringLiteral("exportPdfAction"));
    m_showTermIds =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.show_term_ids")), this);
    m_showTermIds->setObjectName(QStringLiteral("showTermIdsAction"));
    m_showTermIds->setCheckable(true);
    for (QAction *action : {m_print, m_printPreview, m_exportPdf, m_showTermIds}) {
        action->setEnabled(hasInvoice);
    }
    // The pages as on screen, with or without the term numbers.
    const auto pages = [this] {
        render::PageSetup setup;
        // The page size is the current locale's default from pageSizeFor, in points.
        setup.size = QPageSize(render::pageSizeFor(QLocale())).size(QPageSize::Point);
        setup.showTermIds = m_showTermIds->isChecked();
        setup.paymentAccount = pickedPaymentAccount();
        // The lambda runs on each trigger, so the term-ID switch and the payment account are read
        // at the moment of printing, not when the actions were made.
        return std::make_unique<render::InvoicePages>(printedLayout(), setup);
    };
    connect(m_print, &QAction::triggered, this,
            [this, pages] { render::printWithDialog(*pages(), this); });
    connect(m_printPreview, &QAction::triggered, this,
            [this, pages] { render::printPreview(*pages(), this); });
    // Export goes through saveInvoicePdf, which asks for a location before writing.
    connect(m_exportPdf, &QAction::triggered, this, &ContentView::saveInvoicePdf);
    // Only a view already on screen is changed here; a view made later reads the check state in
    // showDetail.
    connect(m_showTermIds, &QAction::toggled, this, [this](bool show) {
        if (m_invoiceView) {
            m_invoiceView->setShowTermIds(show);
        }
    });
}

// Lays out the whole invoice on a worker thread when the document has terms and UBL info;
// otherwise it returns and m_layoutFuture stays invalid. The worker captures only a pointer to the
// document and a copy of the options, never this view. The watcher's finished handler runs on the
// GUI thread.
void ContentView::startInvoiceLayout()
{
    if (!m_document.terms() || !m_document.ublInfo()) {
        return;
    }
    const render::LayoutOptions options = render::layoutOptionsFor(QLocale());
    const parser::VelloraDocument *document = &m_document;
    m_layoutFuture = QtConcurrent::run([document, options] {
        auto made = render::invoiceLayout(*document, options);
        auto *layout = std::get_if<std::shared_ptr<const render::InvoiceLayout>>(&made);
        // Any result other than a layout becomes a null pointer, which callers read as no layout.
        return layout ? *layout : std::shared_ptr<const render::InvoiceLayout>();
    });
    m_layoutWatcher = new QFutureWatcher<std::shared_ptr<const render::InvoiceLayout>>(this);
    connect(m_layoutWatcher, &QFutureWatcherBase::finished, this, [this] {
        m_invoiceLayout = m_layoutFuture.result();
        // A null result leaves the shown view on its first-look layout.
        if (m_invoiceView && m_invoiceLayout) {
            m_invoiceView->setInvoiceLayout(m_invoiceLayout);
        }
    });
    m_layoutWatcher->setFuture(m_layoutFuture);
}

// Returns the whole layout from the first source that gives one: the cached result, the worker's
// result (blocking until it is done), then a synchronous layout when there are terms. It returns
// null when all of them fail. A null worker result also reaches the synchronous path, so every
// call with a failing layout tries it once more.
std::shared_ptr<const render::InvoiceLayout> ContentView::invoiceLayout()
{
    if (!m_invoiceLayout && m_layoutFuture.isValid()) {
        m_invoiceLayout = m_layoutFuture.result(); // waits for the worker
    }
    if (!m_invoiceLayout && m_document.terms()) {
        auto made = render::invoiceLayout(m_document, render::layoutOptionsFor(QLocale()));
        if (auto *layout = std::get_if<std::shared_ptr<const render::InvoiceLayout>>(&made)) {
            m_invoiceLayout = *layout;
        }
    }
    return m_invoiceLayout;
}

// Findings come from the document when parsing gave them, or when no check was ever started.
// Otherwise the call blocks until the background check ends. The validation report is added to the
// whole layout in the locale's language.
std::shared_ptr<const render::InvoiceLayout> ContentView::printedLayout()
{
    const std::optional<std::vector<rules::Finding>> &findings =
        m_document.findings() || !m_findingsCheck ? m_document.findings()
                                                  : m_findingsCheck->waitForFindings();
    return render::withValidationReport(invoiceLayout(), findings,
                                        render::layoutOptionsFor(QLocale()).language);
}

void ContentView::saveInvoicePdf()
{
    // An interaction set through setSaveInteraction replaces the interactive dialogs.
    const preview::SaveInteraction interaction =
        m_saveInteraction ? *m_saveInteraction : preview::SaveInteraction::interactive(this);
    // completeBaseName drops only the last suffix: "order.v2.xml" proposes "order.v2.pdf". An
    // empty file name proposes "invoice.pdf".
    QString name = QFileInfo(m_fileName).completeBaseName();
    if (name.isEmpty()) {
        name = QStringLiteral("invoice");
    }
    preview::SavePanel panel;
    panel.title = m_exportPdf->text();
    panel.proposedName = name + QStringLiteral(".pdf");
    panel.nameFilters = {QStringLiteral("PDF (*.pdf)")};
    panel.defaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> path = interaction.chooseLocation(panel);
    // A cancelled choice gives no path and ends the save quietly.
    if (!path) {
        return;
    }
    QString reason;
    // When no layout could be made, exportPdf returns false and the reason stays empty.
    if (!exportPdf(*path, &reason)) {
        if (interaction.showFailure) {
            interaction.showFailure(
                ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.export_failed")), reason);
        }
    }
}

// Writes the printed pages to the given path without any dialog. Returns false when there is no
// layout or when writePdf reports a failure, whose reason goes into `reason` if that is non-null.
bool ContentView::exportPdf(const QString &path, QString *reason)
{
    const std::shared_ptr<const render::InvoiceLayout> layout = printedLayout();
    if (!layout) {
        return false;
    }
    render::PageSetup setup;
    setup.size = QPageSize(render::pageSizeFor(QLocale())).size(QPageSize::Point);
    setup.showTermIds = m_showTermIds->isChecked();
    // The codes for the account picked on screen: what is printed is what was seen.
    setup.paymentAccount = pickedPaymentAccount();
    const render::InvoicePages pages(layout, setup);
    // writePdf gives a failure only when writing went wrong; no value means the file was written.
    if (const std::optional<render::ExportFailure> failure = render::writePdf(pages, path)) {
        if (reason) {
            *reason = failure->reason;
        }
        return false;
    }
    return true;
}

ContentView::~ContentView()
{
    // The worker reads the document, which may go when the view has gone.
    if (m_layoutFuture.isValid()) {
        m_layoutFuture.waitForFinished();
    }
    // Once the window has adopted the toolbar, Qt's parent ownership deletes it. Deleting it here
    // as well would free it twice.
    if (m_toolBar && !m_toolBar->parent()) {
        delete m_toolBar;
    }
}

// Used for documents shown only as source. The toolbar holds the invalid-document label, then a
// spacer, then Raw and Tree, and the source view fills the rest. No sidebar, source action or
// findings are made, so the members for them stay null.
void ContentView::buildSourceLayout()
{
    auto *invalid = new QLabel(
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "Invalid UBL Document")), m_toolBar);
    invalid->setObjectName(QStringLiteral("invalidDocumentLabel"));
    invalid->setForegroundRole(QPalette::PlaceholderText);
    invalid->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(invalid);

    // The Raw / Tree switch at the far end of the toolbar.
    m_xmlSource = new xmlview::views::AsyncHighlightedXMLView(m_document.text(), this);
    m_xmlSource->setObjectName(QStringLiteral("xmlSourceView"));
    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_toolBar->addAction(m_xmlSource->rawAction());
    m_toolBar->addAction(m_xmlSource->treeAction());

    // Stretch 1 gives the source view all the height left under any notice bars.
    m_outerLayout->addWidget(m_xmlSource, 1);
}

// Builds the sidebar and detail split, the hidden inspector column, the hidden XML source and the
// findings. It then applies the initial selection without emitting selectedSidebarItemChanged.
void ContentView::buildSplitLayout()
{
    std::vector<SidebarEntry> entries = sidebarEntries(m_document, m_fileName);
    // Both values are taken from entries before std::move hands the entries to the sidebar below.
    m_placeholder = placeholderVariant(entries);
    const InitialSelection initial = initialSelection(entries);

    // Toolbar: the split view's own control first, then Download and Information.
    m_toggleSidebar =
        m_toolBar->addAction(ui::symbolIcon(QStringLiteral("sidebar.left")),
                             ui::localized(QT_TRANSLATE_NOOP("Localizable", "Toggle Sidebar")));
    m_toggleSidebar->setObjectName(QStringLiteral("toggleSidebarAction"));
    m_toggleSidebar->setShortcut(QKeySequence(Qt::Key_F9));
    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    const QString download =
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "attachments.download"));
    m_download =
        m_toolBar->addAction(ui::symbolIcon(QStringLiteral("arrow.down.circle")), download);
    m_download->setObjectName(QStringLiteral("downloadAction"));
    const QString information =
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "navigation.information"));
    m_information =
        m_toolBar->addAction(ui::symbolIcon(QStringLiteral("info.circle")), information);
    m_information->setObjectName(QStringLiteral("informationAction"));
    m_information->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_viewSeparator = new QAction(this);
    m_viewSeparator->setSeparator(true);
    // addAction made these children of the toolbar; reparenting ties them to this view's lifetime
    // instead. Each tooltip repeats the action's text.
    for (QAction *action : {m_toggleSidebar, m_download, m_information}) {
        action->setParent(this);
        action->setToolTip(action->text());
    }

    connect(m_toggleSidebar, &QAction::triggered, this, [this] {
        // Any state other than all turns into all, so the toggle always ends in one of the two
        // states.
        setSidebarVisibility(m_sidebarVisibility == SidebarVisibility::all
                                 ? SidebarVisibility::detailOnly
                                 : SidebarVisibility::all);
    });
    connect(m_download, &QAction::triggered, this, &ContentView::saveSelectedAttachment);
    connect(m_information, &QAction::triggered, this, &ContentView::toggleInspector);

    // A row: the split view of sidebar and detail, then the inspector column.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_outerLayout->addLayout(row, 1);

    m_splitter = new SplitView(this);
    m_splitter->setObjectName(QStringLiteral("splitView"));
    m_sidebar = new PreviewStyleSidebar(std::move(entries), m_splitter);
    m_sidebar->setMinimumWidth(sidebarMinimumWidth);
    m_detail = new QWidget(m_splitter);
    m_detail->setObjectName(QStringLiteral("detailColumn"));
    m_detail->setBackgroundRole(QPalette::Base);
    m_detail->setAutoFillBackground(true);
    auto *detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    // Only the detail has a stretch factor, so any width gained on resizing goes to it and the
    // sidebar keeps its size.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // The detail gets minimumWidth − 260, so the two start out filling exactly the view's minimum
    // width.
    m_splitter->setSizes({260, minimumWidth - 260});
    row->addWidget(m_splitter, 1);

    m_inspector = new InspectorColumn(this);
    m_inspector->hide();
    row->addWidget(m_inspector);
    // The animation drives the column's "reveal" property between 0 (hidden) and 1 (shown);
    // toggleInspector sets the ends.
    m_inspectorAnimation = new QPropertyAnimation(m_inspector, "reveal", this);
    m_inspectorAnimation->setDuration(inspectorAnimationMs);
    m_inspectorAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_inspectorAnimation, &QPropertyAnimation::finished, this,
            &ContentView::inspectorAnimationFinished);

    // Picks made in the sidebar go through setSelectedSidebarItem, which ignores a repeat of the
    // current selection.
    connect(m_sidebar, &PreviewStyleSidebar::selectionChosen, this,
            &ContentView::setSelectedSidebarItem);

    // The document's source, shown in the detail area on demand.
    m_xmlSource = new xmlview::views::AsyncHighlightedXMLView(m_document.text(), this);
    m_xmlSource->setObjectName(QStringLiteral("xmlSourceView"));
    m_xmlSource->hide();
    m_xmlSourceAction =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "XML Source")), this);
    m_xmlSourceAction->setObjectName(QStringLiteral("xmlSourceAction"));
    m_xmlSourceAction->setCheckable(true);
    m_xmlSourceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(m_xmlSourceAction, &QAction::toggled, this, &ContentView::setXmlSourceShown);
    // Called directly because an action that starts unchecked emits no toggled; this disables Raw,
    // Tree and Find until the source is shown.
    setXmlSourceShown(false);
    // A PDF without invoice XML has no source to show and no model to inspect.
    m_xmlSourceAction->setEnabled(isXmlSourceAvailable(m_document));
    m_information->setEnabled(isInspectorAvailable(m_document));

    // The layout's initial selection. It comes on screen once per window, with the window.
    setSidebarVisibility(initial.sidebarVisibility);
    // Assigned directly rather than through setSelectedSidebarItem, which would emit
    // selectedSidebarItemChanged, and would do nothing at all if the initial selection equalled
    // the default one.
    m_selection = initial.selection;
    m_sidebar->setSelection(m_selection);
    showDetail();
    // Findings come last because the status button is placed in front of m_download, which must
    // already be on the toolbar.
    buildFindings();
}

void ContentView::buildFindings()
{
    // Only an invoice that was read has rules to meet.
    if (!m_document.ublInfo()) {
        return;
    }
    m_findingsStatus = new rules::views::FindingsStatusButton(m_toolBar);
    // Inserted in front of Download, so the status sits after the spacer at the right end. The
    // returned action is kept so showFindings can hide the status.
    m_findingsStatusItem = m_toolBar->insertWidget(m_download, m_findingsStatus);
    m_findingsPanel = new rules::views::FindingsPanel(this);
    m_findingsPanel->setMinimumHeight(120);
    m_findingsPanel->resize(m_findingsPanel->width(), 220);
    m_findingsPanel->hide();
    m_outerLayout->addWidget(m_findingsPanel);
    m_findingsAction =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.show")), this);
    m_findingsAction->setObjectName(QStringLiteral("findingsAction"));
    m_findingsAction->setCheckable(true);
    m_findingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    // The action leads: the status button and the panel follow its state.
    connect(m_findingsAction, &QAction::toggled, this, [this](bool shown) {
        m_findingsStatus->setChecked(shown);
        m_findingsPanel->setVisible(shown);
        if (shown) {
            m_findingsPanel->setFocus(Qt::OtherFocusReason);
        }
    });
    // The button's toggle sets the action, which sets the button again; setting the same state
    // emits no new toggle, so the loop stops there.
    connect(m_findingsStatus, &QToolButton::toggled, m_findingsAction, &QAction::setChecked);
    connect(m_findingsPanel, &rules::views::FindingsPanel::lineChosen, this,
            &ContentView::revealSourceLine);
    // Only a document with a rendering has values to show.
    m_findingsPanel->setShowInInvoiceAvailable(m_layout == ContentLayout::split &&
                                               m_document.terms().has_value());
    connect(m_findingsPanel, &rules::views::FindingsPanel::valueChosen, this,
            &ContentView::revealInvoiceValue);

    // Findings from the first parse are shown at once; otherwise a FindingsCheck reads the file's
    // bytes again and the result is shown when it finishes.
    if (m_document.findings()) {
        showFindings(m_document.findings());
        return;
    }
    m_findingsCheck = new FindingsCheck(m_document.fileContents(), this);
    connect(m_findingsCheck, &FindingsCheck::finished, this,
            [this] { showFindings(m_findingsCheck->findings()); });
}

void ContentView::showFindings(const std::optional<std::vector<rules::Finding>> &findings)
{
    // A document whose bytes give no invoice on the second read has no findings to show;
    // it never says it meets the rules.
    if (!findings) {
        m_findingsStatusItem->setVisible(false);
        m_findingsAction->setChecked(false);
        m_findingsAction->setEnabled(false);
        return;
    }
    // The status shows the count from countFindings, and the panel receives the whole list.
    m_findingsStatus->setCount(rules::views::countFindings(*findings));
    m_findingsPanel->setFindings(findings);
}

// False both when no check was ever started (the document had its findings, or there is no
// invoice) and when the check has finished.
bool ContentView::isCheckingFindings() const
{
    return m_findingsCheck && !m_findingsCheck->isFinished();
}

// Checking the action fires setXmlSourceShown, which makes and shows the source panel before the
// line is revealed. A source layout has no action, so it returns early.
void ContentView::revealSourceLine(long line)
{
    if (!m_xmlSourceAction || !m_xmlSourceAction->isEnabled()) {
        return;
    }
    m_xmlSourceAction->setChecked(true);
    m_xmlSource->revealLine(line);
}

// Switches from the source to the rendered invoice and scrolls to the value of the given source
// line. The line may be empty, and findingTarget decides what that points to. Selecting the
// invoice makes a new view through showDetail unless the invoice was already selected.
void ContentView::revealInvoiceValue(std::optional<long> line)
{
    if (m_layout != ContentLayout::split || !m_document.terms()) {
        return;
    }
    if (m_xmlSourceAction && m_xmlSourceAction->isChecked()) {
        m_xmlSourceAction->setChecked(false);
    }
    setSelectedSidebarItem(SidebarItem::invoice());
    if (!m_invoiceView) {
        return;
    }
    // The value may lie beyond the first look at a long invoice: the whole is needed.
    if (m_invoiceView->pages().layout().partial) {
        // invoiceLayout may block here until the worker has finished the whole invoice.
        if (const std::shared_ptr<const render::InvoiceLayout> whole = invoiceLayout()) {
            m_invoiceView->setInvoiceLayout(whole);
        }
    }
    m_invoiceView->reveal(render::findingTarget(m_document.terms()->tree, line));
    m_invoiceView->setFocus(Qt::OtherFocusReason);
}

// Ignored in the source layout and for a repeat of the current selection, so the detail is rebuilt
// and the signal emitted only on a real change. The sidebar is updated even when the pick came
// from it.
void ContentView::setSelectedSidebarItem(const std::optional<SidebarItem> &selection)
{
    if (m_layout != ContentLayout::split || selection == m_selection) {
        return;
    }
    m_selection = selection;
    m_sidebar->setSelection(m_selection);
    showDetail();
    emit selectedSidebarItemChanged();
}

void ContentView::setSidebarVisibility(SidebarVisibility visibility)
{
    // Stored even when there is no sidebar, so the toggle still has a state to flip.
    m_sidebarVisibility = visibility;
    if (m_sidebar) {
        m_sidebar->setVisible(visibility == SidebarVisibility::all);
    }
}

std::optional<std::size_t> ContentView::pickedPaymentAccount() const
{
    // The view's own pick while the invoice is on screen; otherwise the value showDetail saved
    // before it last removed an invoice view.
    return m_invoiceView ? m_invoiceView->paymentAccount() : m_paymentAccount;
}

// Rebuilds the detail for the current selection, trying in order: the invoice, the document's own
// file, a contained file, a UBL attachment, then the placeholder. Every content except the
// placeholder is tagged with its sidebar item's id.
void ContentView::showDetail()
{
    m_download->setEnabled(isDownloadEnabled(m_selection, m_document));

    // A new view for every change of selection, so that each attachment starts afresh; only
    // the payment account picked in the rendering carries over.
    m_paymentAccount = pickedPaymentAccount();
    // The first call has nothing to delete, and deleting null does nothing. When the invoice was
    // shown, this also deletes the view m_invoiceView points at.
    delete m_detailContent;
    const std::optional<std::size_t> embedded =
        m_selection ? m_selection->embeddedFileIndex() : std::nullopt;
    std::optional<preview::ContainedFile> contained =
        embedded ? containedFile(m_document, *embedded) : std::nullopt;
    // Cleared before any branch because the old invoice view was deleted with the old content.
    m_invoiceView = nullptr;
    if (m_selection && m_selection->isInvoice() && m_document.terms()) {
        render::LayoutOptions options = render::layoutOptionsFor(QLocale());
        // The worker's whole layout is used if it has already finished; if not, the watcher later
        // hands the whole layout to the view made here.
        std::shared_ptr<const render::InvoiceLayout> shown = m_invoiceLayout;
        if (!shown) {
            // A first look: the head and the first lines, enough for the first page, while
            // the worker lays out the whole.
            options.lineLimit = 60;
            shown = std::make_shared<const render::InvoiceLayout>(
                render::layOutInvoice(m_document.terms()->tree, m_document.text(), options));
        }
        m_invoiceView = new render::InvoicePageView(shown, options.language, m_detail);
        m_invoiceView->setShowTermIds(m_showTermIds->isChecked());
        m_invoiceView->setPaymentAccount(m_paymentAccount);
        m_detailContent = m_invoiceView;
        m_detailContent->setProperty("sidebarItemId", QString::fromStdString(m_selection->id()));
    } else if (m_selection && m_selection->isDocumentFile()) {
        m_detailContent = new preview::AttachmentPreviewView(documentFile(), m_detail);
        m_detailContent->setProperty("sidebarItemId", QString::fromStdString(m_selection->id()));
    } else if (contained) {
        auto *preview = new preview::AttachmentPreviewView(std::move(*contained), m_detail);
        connect(preview, &preview::AttachmentPreviewView::saveRequested, this,
                &ContentView::saveSelectedAttachment);
        m_detailContent = preview;
        m_detailContent->setProperty("sidebarItemId", QString::fromStdString(m_selection->id()));
    } else if (const model::UBLAttachment *attachment = selectedAttachment(m_selection)) {
        m_detailContent = createAttachmentDetail(*attachment);
        m_detailContent->setProperty("sidebarItemId", QString::fromStdString(m_selection->id()));
    } else {
        m_detailContent = new DetailPlaceholderView(detailPlaceholder(m_placeholder), m_detail);
    }
    // The new content joins the detail column; only one of it and the source panel is visible at a
    // time.
    m_detail->layout()->addWidget(m_detailContent);
    m_detailContent->setVisible(!isXmlSourceShown());
}

QPlainTextEdit *ContentView::sourceView() const
{
    // Null only when no source view was made.
    return m_xmlSource ? m_xmlSource->textView() : nullptr;
}

bool ContentView::isXmlSourceShown() const
{
    return m_xmlSourceAction && m_xmlSourceAction->isChecked();
}

// The source layout gives Raw, Tree and Find. The split layout adds the source and findings
// toggles when they exist, then a separator, the sidebar toggle and Information, which are always
// made together with the sidebar toggle.
QList<QAction *> ContentView::viewMenuActions() const
{
    QList<QAction *> actions;
    if (m_xmlSource) {
        actions << m_xmlSource->rawAction() << m_xmlSource->treeAction()
                << m_xmlSource->findAction();
    }
    if (m_xmlSourceAction) {
        actions << m_xmlSourceAction;
    }
    if (m_findingsAction) {
        actions << m_findingsAction;
    }
    if (m_toggleSidebar) {
        actions << m_viewSeparator << m_toggleSidebar << m_information;
    }
    return actions;
}

// Gives none while the source is shown or there is no content. Otherwise the invoice view's zoom
// actions, or those of a PDF preview found inside the attachment preview, or none.
QList<QAction *> ContentView::zoomActions() const
{
    if (!m_detailContent || isXmlSourceShown()) {
        return {};
    }
    if (m_invoiceView) {
        return {m_invoiceView->zoomInAction(), m_invoiceView->zoomOutAction(),
                m_invoiceView->actualSizeAction()};
    }
    // A PDF's preview is made once the attachment's bytes are decoded, so it is looked for
    // when asked.
    if (auto *pdf = m_detailContent->findChild<preview::PDFPreviewView *>()) {
        return {pdf->zoomInAction(), pdf->zoomOutAction(), pdf->fitWidthAction()};
    }
    return {};
}

void ContentView::setXmlSourceShown(bool shown)
{
    // Needs m_xmlSource, which every layout that makes the source action has built.
    if (shown && !m_xmlSourcePanel) {
        // Made once, on first use, and kept: the source keeps its mode and place.
        m_xmlSourcePanel = new QWidget(m_detail);
        m_xmlSourcePanel->setObjectName(QStringLiteral("xmlSourcePanel"));
        auto *column = new QVBoxLayout(m_xmlSourcePanel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Reparenting moves the source view out of the view itself and into the panel under its
        // Raw / Tree switch.
        m_xmlSource->setParent(m_xmlSourcePanel);
        column->addWidget(new xmlview::views::XMLSourceSwitch(*m_xmlSource, m_xmlSourcePanel));
        column->addWidget(m_xmlSource, 1);
        m_xmlSource->show();
        // The panel joins the detail column beside the content; showDetail later adds new content
        // to the same column.
        m_detail->layout()->addWidget(m_xmlSourcePanel);
    }
    if (m_xmlSourcePanel) {
        m_xmlSourcePanel->setVisible(shown);
    }
    if (m_detailContent) {
        m_detailContent->setVisible(!shown);
    }
    // Raw, Tree and Find act only on a source on show.
    m_xmlSource->rawAction()->setEnabled(shown);
    m_xmlSource->treeAction()->setEnabled(shown);
    m_xmlSource->findAction()->setEnabled(shown);
}

// The preview lives in the detail column, and its save request goes through saveSelectedAttachment
// like the toolbar's Download.
QWidget *ContentView::createAttachmentDetail(const model::UBLAttachment &attachment)
{
    auto *preview = new preview::AttachmentPreviewView(attachment, m_detail);
    connect(preview, &preview::AttachmentPreviewView::saveRequested, this,
            &ContentView::saveSelectedAttachment);
    return preview;
}

preview::PdfFile ContentView::documentFile() const
{
    // Over the document's own bytes, not a copy: the document outlives the view.
    const std::string &bytes = m_document.fileContents();
    // The name is the current m_fileName, so a rename changes the name that Download proposes.
    return {m_fileName,
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))};
}

void ContentView::setFileName(const QString &fileName)
{
    // Only the row's text and what Download proposes change; the preview on show keeps its
    // place and zoom.
    if (fileName == m_fileName) {
        return;
    }
    m_fileName = fileName;
    // Only a document with a container has a document-file row, which shows the new name with the
    // size of the file's bytes.
    if (m_sidebar && m_sidebar->listModel() && m_document.container()) {
        m_sidebar->listModel()->setRow(
            SidebarItem::documentFile(),
            documentFileRow(fileName, static_cast<std::int64_t>(m_document.fileContents().size())));
    }
}

QWidget *ContentView::createInspector()
{
    // A new panel each time the inspector is shown, so it starts on the document tab.
    return new inspector::views::InspectorPanel(*m_document.ublInfo(), m_document.paymentDetails(),
                                                m_inspector);
}

// Saves whatever the sidebar has selected, in the same branch order showDetail uses. The invoice
// is exported as PDF, the document's file and contained files are saved as they are, and a UBL
// attachment through saveAttachment. With no selection nothing happens.
void ContentView::saveSelectedAttachment()
{
    const preview::SaveInteraction interaction =
        m_saveInteraction ? *m_saveInteraction : preview::SaveInteraction::interactive(this);
    const std::optional<std::size_t> embedded =
        m_selection ? m_selection->embeddedFileIndex() : std::nullopt;
    if (m_selection && m_selection->isInvoice()) {
        saveInvoicePdf();
    } else if (m_selection && m_selection->isDocumentFile()) {
        preview::saveFile(documentFile(), interaction);
    } else if (embedded) {
        if (const std::optional<preview::ContainedFile> file =
                containedFile(m_document, *embedded)) {
            preview::saveFile(*file, interaction);
        }
    } else if (const model::UBLAttachment *attachment = selectedAttachment(m_selection)) {
        preview::saveAttachment(*attachment, interaction);
    }
}

void ContentView::setSaveInteraction(preview::SaveInteraction interaction)
{
    // Applies to every later save and export, through both saveSelectedAttachment and
    // saveInvoicePdf.
    m_saveInteraction = std::move(interaction);
}

// Flips whether the inspector is wanted and animates the column towards that state. It does
// nothing in the source layout or when the document has nothing to inspect.
void ContentView::toggleInspector()
{
    if (m_layout != ContentLayout::split || !isInspectorAvailable(m_document)) {
        return;
    }
    m_showInspector = !m_showInspector;
    if (m_showInspector) {
        // The panel is made anew each time it is shown.
        if (!m_inspector->content()) {
            m_inspector->setContent(createInspector());
        }
        m_inspector->show();
    }
    // A change during a running animation turns it around from where it is.
    m_inspectorAnimation->stop();
    // Hiding stopped at reveal 0.4 and then shown again runs from 0.4 to 1.0 over the full
    // inspectorAnimationMs.
    m_inspectorAnimation->setStartValue(m_inspector->reveal());
    m_inspectorAnimation->setEndValue(m_showInspector ? 1.0 : 0.0);
    m_inspectorAnimation->start();
}

void ContentView::inspectorAnimationFinished()
{
    // Only the end of a hide acts: the column is hidden and its panel dropped, so the next show
    // makes a new one. The end of a show changes nothing.
    if (!m_showInspector) {
        m_inspector->hide();
        m_inspector->setContent(nullptr);
    }
}

} // namespace vellora::app::content
