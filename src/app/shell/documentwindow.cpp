// SPDX-License-Identifier: MIT
#include "app/shell/documentwindow.h"

#include "app/content/contentstate.h"
#include "app/content/contentview.h"
#include "app/shell/documentcontroller.h"
#include "render/pageview.h"
#include "rules/views/findingspanel.h"
#include "ui/localization.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

#include <utility>

namespace vellora::app::shell {

// Moves the document into the window, which then holds the only copy its content view reads. The
// title is set first from the same path. The content view gets only the file name, or an empty
// string while untitled. The menus come after the content view because they take its actions.
DocumentWindow::DocumentWindow(DocumentController &controller, parser::VelloraDocument document,
                               const QString &filePath, QWidget *parent)
    : QMainWindow(parent), m_controller(controller), m_document(std::move(document)),
      m_filePath(filePath)
{
    // Closing deletes the window. The controller keeps its windows through QPointer, so its entry
    // turns null then rather than dangling.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setUnifiedTitleAndToolBarOnMac(true);
    setWindowTitle(titleFor(m_filePath));

    m_contentView = new ContentView(
        m_document, this, m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).fileName());
    setCentralWidget(m_contentView);
    addToolBar(Qt::TopToolBarArea, m_contentView->toolBar());
    // Must follow the creation of the content view: buildMenus reads its actions and does not
    // check it for null.
    buildMenus();
    resize(1100, 760);
}

DocumentWindow::~DocumentWindow()
{
    // The content reads the document (a worker may still be laying out its invoice): it goes
    // before the document does, not after it with the other child widgets. While it goes, the
    // window no longer asks it for anything (hiding its controls moves the focus).
    delete std::exchange(m_contentView, nullptr);
}

// Keeps the title and the content view's file name in step with the path. The null check covers
// the time after the destructor has taken the content view.
void DocumentWindow::setFilePath(const QString &path)
{
    m_filePath = path;
    setWindowTitle(titleFor(m_filePath));
    if (m_contentView) {
        m_contentView->setFileName(m_filePath.isEmpty() ? QString()
                                                        : QFileInfo(m_filePath).fileName());
    }
}

// Only the last component of the path shows: "docs/invoice.xml" gives "invoice.xml". An empty path
// gives the localized "Untitled".
QString DocumentWindow::titleFor(const QString &filePath)
{
    return filePath.isEmpty() ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "Untitled"))
                              : QFileInfo(filePath).fileName();
}

void DocumentWindow::buildMenus()
{
    // Every action made here gets an object name by which it can be looked up; without a shortcut
    // argument it has none.
    auto addAction = [this](QMenu *menu, const char *name, const char *text,
                            const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(ui::localized(text));
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        return action;
    };

    QMenu *file = menuBar()->addMenu(ui::localized(QT_TRANSLATE_NOOP("Localizable", "&File")));
    file->setObjectName(QStringLiteral("fileMenu"));
    connect(addAction(file, "newAction", QT_TRANSLATE_NOOP("Localizable", "&New"),
                      QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { m_controller.newDocument(); });
    connect(addAction(file, "openAction", QT_TRANSLATE_NOOP("Localizable", "&Open…"),
                      QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { m_controller.showOpenDialog(this); });
    QMenu *recent = file->addMenu(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Open &Recent")));
    recent->setObjectName(QStringLiteral("recentMenu"));
    // Rebuilt each time the submenu opens, since the recent list is shared by all windows and may
    // have changed in another one.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    // Filled once now as well, so the submenu holds its items before it is first opened.
    fillRecentMenu(recent);
    file->addSeparator();
    connect(addAction(file, "closeAction", QT_TRANSLATE_NOOP("Localizable", "&Close"),
                      QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, this, &QWidget::close);
    connect(addAction(file, "saveAction", QT_TRANSLATE_NOOP("Localizable", "&Save"),
                      QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { m_controller.save(this); });
    connect(addAction(file, "saveAsAction", QT_TRANSLATE_NOOP("Localizable", "Save &As…"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
            &QAction::triggered, this, [this] { m_controller.saveAs(this); });
    // The invoice XML inside a Factur-X or ZUGFeRD PDF, saved as a file of its own.
    QAction *exportXml = addAction(file, "exportInvoiceXmlAction",
                                   QT_TRANSLATE_NOOP("Localizable", "Export Invoice XML…"));
    // Set once, at construction: the document is const and cannot gain or lose its embedded
    // invoice XML while the window lives.
    exportXml->setEnabled(content::canExportInvoiceXml(m_document));
    connect(exportXml, &QAction::triggered, this, [this] { m_controller.exportInvoiceXml(this); });
    // The toolbar's Download: the selected attachment saved as a file.
    if (QAction *download = m_contentView->downloadAction()) {
        file->addAction(download);
    }
    // The rendering of the invoice, printed or written as PDF.
    file->addAction(m_contentView->exportPdfAction());
    file->addSeparator();
    file->addAction(m_contentView->printPreviewAction());
    file->addAction(m_contentView->printAction());
    file->addSeparator();
    QAction *quit = addAction(file, "quitAction", QT_TRANSLATE_NOOP("Localizable", "&Quit"),
                              QKeySequence(Qt::CTRL | Qt::Key_Q));
    // With the quit role, the platform may move the item into its application menu.
    quit->setMenuRole(QAction::QuitRole);
    // Connected to the controller rather than this window, so Quit closes every window, not only
    // this one.
    connect(quit, &QAction::triggered, &m_controller, &DocumentController::quit);

    QMenu *edit = menuBar()->addMenu(ui::localized(QT_TRANSLATE_NOOP("Localizable", "&Edit")));
    edit->setObjectName(QStringLiteral("editMenu"));
    // Copy and Select All act on whichever widget has focus, so one shortcut serves every text
    // view in the window.
    connect(addAction(edit, "copyAction", QT_TRANSLATE_NOOP("Localizable", "&Copy"),
                      QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, &DocumentWindow::copyFocusedText);
    connect(addAction(edit, "selectAllAction", QT_TRANSLATE_NOOP("Localizable", "Select &All"),
                      QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &DocumentWindow::selectAllFocusedText);

    // View: the source's Raw / Tree modes and Find, and XML Source for a valid invoice.
    QMenu *view = menuBar()->addMenu(ui::localized(QT_TRANSLATE_NOOP("Localizable", "&View")));
    view->setObjectName(QStringLiteral("viewMenu"));
    view->addActions(m_contentView->viewMenuActions());
    view->addSeparator();
    view->addAction(m_contentView->showTermIdsAction());
    // The zoom of whatever the detail area shows, the actions of that view itself, so that
    // their shortcuts show here and act as they do there.
    view->addSeparator();
    // An invisible separator used only as the insertion point: the zoom actions go between it and
    // the visible separator above, and hiding it leaves no extra line when there are none.
    m_zoomSection = view->addSeparator();
    m_zoomSection->setVisible(false);
    // Refilled each time the View menu opens, because what the detail area shows, and so its zoom
    // actions, changes with the selection.
    connect(view, &QMenu::aboutToShow, this, [this, view] { fillZoomSection(view); });

    // Help holds one item: About, titled by its key.
    QMenu *help = menuBar()->addMenu(ui::localized(QT_TRANSLATE_NOOP("Localizable", "&Help")));
    help->setObjectName(QStringLiteral("helpMenu"));
    QAction *about = help->addAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "app.about")));
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [this] { m_controller.showAbout(this); });
}

// Takes out the actions it put in last time. They are held by QPointer because the view that owned
// them may have been deleted since; such a one is skipped.
void DocumentWindow::fillZoomSection(QMenu *view)
{
    for (const QPointer<QAction> &shown : std::as_const(m_zoomShown)) {
        if (shown) {
            view->removeAction(shown);
        }
    }
    m_zoomShown.clear();
    // Without a content view the section is only emptied.
    const QList<QAction *> zoom = m_contentView ? m_contentView->zoomActions() : QList<QAction *>();
    for (QAction *action : zoom) {
        view->insertAction(m_zoomSection, action);
        m_zoomShown << action;
    }
}

// The whole submenu is cleared and rebuilt from the controller's list, latest first, with paths
// shown in the platform's separators. "Clear Menu" is disabled when the list is empty.
void DocumentWindow::fillRecentMenu(QMenu *menu)
{
    menu->clear();
    const QStringList files = m_controller.recentFiles();
    for (const QString &path : files) {
        QAction *action = menu->addAction(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this,
                [this, path] { m_controller.openFile(path, this); });
    }
    menu->addSeparator();
    QAction *clear = menu->addAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Clear Menu")));
    clear->setObjectName(QStringLiteral("clearRecentAction"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, &m_controller, &DocumentController::clearRecentFiles);
}

// The first matching type wins. The findings list has no copy method of its own, so it is asked
// through its copyRequested signal. Any other focused widget leaves the clipboard untouched.
void DocumentWindow::copyFocusedText()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *invoice = qobject_cast<render::InvoicePageView *>(focus)) {
        invoice->copy();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        plain->copy();
    } else if (auto *rich = qobject_cast<QTextEdit *>(focus)) {
        rich->copy();
    } else if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        line->copy();
    } else if (auto *findings = qobject_cast<rules::views::FindingsListView *>(focus)) {
        emit findings->copyRequested();
    }
}

void DocumentWindow::selectAllFocusedText()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *invoice = qobject_cast<render::InvoicePageView *>(focus)) {
        invoice->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        plain->selectAll();
    } else if (auto *rich = qobject_cast<QTextEdit *>(focus)) {
        rich->selectAll();
    } else if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        line->selectAll();
    }
}

// Null mime data or data without URLs gives an empty list. Only local-file URLs count: a file URL
// dropped together with a web link yields one path.
QStringList droppedFiles(const QMimeData *mimeData)
{
    QStringList files;
    if (!mimeData || !mimeData->hasUrls()) {
        return files;
    }
    for (const QUrl &url : mimeData->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

// The drag is accepted only when at least one local file is among its URLs; otherwise the cursor
// shows that a drop is refused.
void DocumentWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// Checked again on every move with the same test as on entering.
void DocumentWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void DocumentWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    // Accepted only here, after the check above; a drop with no local file returns without
    // accepting.
    event->acceptProposedAction();
    // Opened after the drop has finished: a message about a file that cannot be read must not
    // run its modal loop inside the drag-and-drop protocol.
    QMetaObject::invokeMethod(
        this, [this, files] { m_controller.openFiles(files, this); }, Qt::QueuedConnection);
}

// Matching uses isAncestorOf as well, so focus inside a listed control counts as being on that
// control. A null focus widget leaves at at -1.
bool DocumentWindow::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab follow the content's reading order, computed when pressed: the
    // detail area makes new controls whenever the selection changes.
    if (!m_contentView) {
        return QMainWindow::focusNextPrevChild(next);
    }
    const QList<QWidget *> order = m_contentView->focusOrder();
    QWidget *focus = focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < order.size() && focus; ++i) {
        if (order[i] == focus || order[i]->isAncestorOf(focus)) {
            at = i;
            break;
        }
    }
    // With nothing in the content's order, Qt's own focus chain decides.
    if (order.isEmpty()) {
        return QMainWindow::focusNextPrevChild(next);
    }
    const qsizetype count = order.size();
    if (at < 0) {
        // From outside the content (nothing, or the menu bar): its first or last control.
        (next ? order.front() : order.back())
            ->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Adding count - 1 instead of subtracting 1 keeps the index non-negative. With 3 controls,
    // next from index 2 gives (2+1)%3 = 0, the first. Previous from index 0 gives (0+2)%3 = 2, the
    // last.
    QWidget *target = order[(at + (next ? 1 : count - 1)) % count];
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Returning nullptr means a right click on the toolbar or menu bar shows no menu.
QMenu *DocumentWindow::createPopupMenu()
{
    // The toolbar is part of the layout, not something to hide.
    return nullptr;
}

} // namespace vellora::app::shell
