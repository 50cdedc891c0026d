// SPDX-License-Identifier: MIT
// Keyboard and screen readers: every interactive element of each window state has a name a
// screen reader can say; every window action is in a menu, with the platform's shortcut where
// there is one; Tab follows the reading order and reaches the toolbar; every text colour the
// theme uses meets WCAG AA in light and dark.
#include "app/content/contentview.h"
#include "app/content/inspectorcolumn.h"
#include "app/content/previewstylesidebar.h"
#include "app/shell/documentcontroller.h"
#include "app/shell/documentwindow.h"
#include "parser/velloradocument.h"
#include "render/pageview.h"
#include "rules/views/findingspanel.h"
#include "support/pdffixtures.h"
#include "ui/focusring.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/theme.h"
#include "xmlview/views/asynchighlightedxmlview.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPdfView>
#include <QPropertyAnimation>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace vellora;
using app::shell::DocumentController;
using app::shell::DocumentWindow;
using ui::theme::contrastRatio;

// Registers the colour-role enum with Qt's meta-type system, so it can be stored in a QVariant as
// test-data columns require.
Q_DECLARE_METATYPE(QPalette::ColorRole)

namespace {

// Every fixture path below is built from this directory, which the build passes in as a
// compile-time macro.
const QString dataDir = QStringLiteral(VELLORA_TEST_DATA_DIR);

// Roles a person operates: each needs a name.
bool isInteractive(QAccessible::Role role)
{
    // Only these roles fail the walk when unnamed. Static text, groupings and panes fall to the
    // default and are never reported. Table is listed but Cell is not, so a table needs a name
    // while its cells do not.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// Builds the line a failure message prints for one unnamed element: the role number in hex, then
// the class and object name, then the nearest named ancestor after " in ".
QString describe(QAccessibleInterface *element)
{
    // Hex, so the number can be matched directly against the QAccessible::Role values, which Qt
    // defines in hex.
    QString text = QString::number(element->role(), 16);
    // An interface without a backing QObject, such as a row inside a view, prints only its role.
    if (QObject *object = element->object()) {
        text += QLatin1Char(' ') + QLatin1String(object->metaObject()->className()) +
                QLatin1Char(' ') + object->objectName();
        // Climbs ancestors until the first one with a non-empty object name. The break keeps the
        // output to that single ancestor, not the whole chain.
        for (QObject *parent = object->parent(); parent; parent = parent->parent()) {
            if (!parent->objectName().isEmpty()) {
                text += QStringLiteral(" in ") + parent->objectName();
                break;
            }
        }
    }
    return text;
}

// Every shown interactive element below `element` without a name. Rows of long lists are
// sampled: the first few stand for the rest.
void collectUnnamed(QAccessibleInterface *element, QStringList &unnamed, int depth = 0)
{
    // The depth limit of 40 stops the recursion even if an accessibility tree loops back on itself
    // or is unusually deep. Null or invalid children end only their own branch.
    if (!element || !element->isValid() || depth > 40) {
        return;
    }
    // An invisible element is skipped together with its whole subtree, so hidden panels and
    // collapsed parts of the window never count.
    if (element->state().invisible) {
        return;
    }
    // Trimming makes a name of only spaces count as no name.
    if (isInteractive(element->role()) && element->text(QAccessible::Name).trimmed().isEmpty()) {
        unnamed << describe(element);
    }
    // At most 60 children per element are visited. A list of 500 rows contributes its first 60,
    // each checked with its own subtree.
    const int children = std::min(element->childCount(), 60);
    for (int i = 0; i < children; ++i) {
        collectUnnamed(element->child(i), unnamed, depth + 1);
    }
}

// Starts the walk at the window's own accessible interface. An empty result means every shown
// interactive element has a name.
QStringList unnamedIn(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

// A Factur-X PDF in `dir`: the CII invoice of the test data and a delivery note beside it.
QString facturXFile(const QTemporaryDir &dir)
{
    // If the CII fixture cannot be read, the empty path is returned, which the caller checks with
    // QVERIFY.
    QFile cii(dataDir + QStringLiteral("/app/cii-invoice.xml"));
    if (!cii.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The PDF is built in memory. The CII invoice is embedded as factur-x.xml, and a text file is
    // added beside it, so the sidebar has more than one entry to list.
    const std::string pdf = testsupport::pdfWithEmbeddedFiles(
        {{"factur-x.xml", cii.readAll().toStdString(), {}},
         {"lieferschein.txt", "Lieferschein 4711\n3 Kartons\n", {}}});
    const QString path = dir.filePath(QStringLiteral("rechnung.pdf"));
    QFile out(path);
    // A short write counts as failure, just like a failed open, so a truncated PDF is never handed
    // to a test.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(pdf.data(), static_cast<qint64>(pdf.size())) != static_cast<qint64>(pdf.size())) {
        return {};
    }
    // The file lives in the test's temporary directory, which is kept for the whole test case, so
    // the file outlives every window that opens it.
    return path;
}

QAction *findAction(QWidget *window, const char *name)
{
    // findChild searches recursively and returns the first match by object name, or null if none
    // has it.
    return window->findChild<QAction *>(QLatin1String(name));
}

// The actions of the window's menus, by object name, with their menu's name.
QStringList menuActionNames(const QMainWindow &window)
{
    // Looks only one level deep: the menu bar's menus and their direct actions. Submenus and
    // actions without an object name are left out. An entry looks like "fileMenu/openAction".
    QStringList names;
    for (QAction *menuAction : window.menuBar()->actions()) {
        if (QMenu *menu = menuAction->menu()) {
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator() && !action->objectName().isEmpty()) {
                    names << menu->objectName() + QLatin1Char('/') + action->objectName();
                }
            }
        }
    }
    return names;
}

} // namespace

// m_dir is shared by all test functions. The controller is rebuilt before each one, so windows and
// state from one test never reach the next.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Preferences are written inside the temporary directory, so the tests neither read nor
        // change the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // Tests close their windows as they finish. Without this, closing the last one could quit
        // the application in the middle of the test run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Fusion is fixed so that the standard palette, focus handling and tab order are the same
        // on every platform that runs the tests.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        ui::setUpIconTheme(QApplication::palette());
        // Switches accessibility on, so the accessible interfaces that collectUnnamed walks are
        // created even without a screen reader attached.
        QAccessible::setActive(true);
        // Installed once for the whole application. tabFollowsTheReadingOrder relies on it through
        // FocusRing::current.
        ui::FocusRing::install(*qApp);
    }

    void init()
    {
        m_controller = std::make_unique<DocumentController>([] {});
        // Each dialog hook returns an empty list, an empty string or nothing at all, so no test
        // ever stops at a modal dialog.
        m_controller->setDialogs({
            [](QWidget *) { return QStringList(); },
            [](QWidget *, const QString &) { return QString(); },
            [](QWidget *, const app::shell::DocumentMessage &) {},
            [](QWidget *) {},
            [](QWidget *, const QString &) { return QString(); },
        });
    }
    void cleanup() { m_controller.reset(); }
    // Removes the translations that everyInteractiveElementIsNamed installs for each of its rows.
    void cleanupTestCase() { ui::removeTranslations(*QCoreApplication::instance()); }

    // Each window state, in English and German: no interactive element without a name.
    void everyInteractiveElementIsNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("state");
        const QString invoice = dataDir + QStringLiteral("/app/two-attachments.xml");
        const QString findings = dataDir + QStringLiteral("/app/findings-invoice.xml");
        const QString notUbl = dataDir + QStringLiteral("/app/not-ubl.xml");
        // Each state is listed once per language: 11 states in 2 languages give 22 rows, named
        // like "de: findings list".
        for (const char *language : {"en", "de"}) {
            const auto row = [&](const char *name, const QString &file, const char *state) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(language, name)))
                    << language << file << state;
            };
            row("invoice as opened", invoice, "opened");
            row("inspector shown", invoice, "inspector");
            row("XML source, raw", invoice, "source");
            row("XML source, find bar", invoice, "find");
            row("XML source, tree", invoice, "tree");
            row("findings list", findings, "findings");
            // "facturx" is a marker, not a path. The test function swaps it for a PDF built
            // freshly in the temporary directory.
            row("Factur-X PDF as opened", QStringLiteral("facturx"), "opened");
            row("Factur-X PDF, its invoice", QStringLiteral("facturx"), "invoice");
            row("no attachments", dataDir + QStringLiteral("/app/no-attachments.xml"), "opened");
            row("not an invoice", notUbl, "opened");
            // An empty file stands for a new, unsaved document rather than an opened one.
            row("new document", QString(), "opened");
        }
    }

    void everyInteractiveElementIsNamed()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QString, state);
        // Translations are installed before the window is built, so the German rows check the
        // names a German screen reader would say.
        ui::installTranslations(*QCoreApplication::instance(), QLocale(language));
        if (file == QLatin1String("facturx")) {
            file = facturXFile(m_dir);
            QVERIFY(!file.isEmpty());
        }
        DocumentWindow *window =
            file.isEmpty() ? m_controller->newDocument() : m_controller->openFile(file);
        QVERIFY(window);
        window->show();
        // The walk relies on visibility, so the window must really be exposed before it starts.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        app::content::ContentView *view = window->contentView();
        // An opened PDF decodes its pages asynchronously. Waiting for the zoom actions brings its
        // zoom buttons into the walk.
        if (state == QLatin1String("opened") && file.endsWith(QLatin1String(".pdf"))) {
            // The PDF's own pages, decoded: their zoom buttons are part of the walk.
            QTRY_VERIFY(!view->zoomActions().isEmpty());
        } else if (state == QLatin1String("invoice")) {
            // Selects the sidebar's second row. In the Factur-X PDF, this makes the detail area
            // show an invoice view, which the next line waits for.
            view->sidebar()->listView()->setCurrentIndex(
                view->sidebar()->listView()->model()->index(1, 0));
            QTRY_VERIFY(view->invoiceView());
        } else if (state == QLatin1String("inspector")) {
            view->informationAction()->trigger();
            // The inspector slides in through an animation. Jumping to its end shows it at full
            // size instead of part-way through.
            view->inspectorAnimation()->setCurrentTime(view->inspectorAnimation()->duration());
        } else if (state == QLatin1String("source") || state == QLatin1String("find") ||
                   state == QLatin1String("tree")) {
            view->xmlSourceAction()->trigger();
            // Find and tree view are only triggered once the source text is cached, so they act on
            // the loaded text and not on an empty view.
            QTRY_VERIFY(view->xmlSourceView()->isTextCached());
            if (state == QLatin1String("find")) {
                view->xmlSourceView()->findAction()->trigger();
            } else if (state == QLatin1String("tree")) {
                view->xmlSourceView()->treeAction()->trigger();
            }
        } else if (state == QLatin1String("findings")) {
            // The findings panel is opened only after the check has finished, so the walk sees the
            // finished list.
            QTRY_VERIFY(!view->isCheckingFindings());
            view->findingsAction()->trigger();
            QVERIFY(view->findingsPanel()->isVisible());
        }
        // A short wait lets pending layouts and posted events settle before the walk.
        QTest::qWait(50);
        const QStringList unnamed = unnamedIn(window);
        // On failure, each unnamed element is printed on its own line using describe's format.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
        window->close();
    }

    // The walk itself notices an unnamed control.
    void anUnnamedControlIsNoticed()
    {
        QWidget window;
        auto *named = new QToolButton(&window);
        named->setText(QStringLiteral("Named"));
        // This button has neither text nor an accessible name, so exactly one of the two buttons
        // must be reported.
        new QToolButton(&window); // neither text nor accessible name
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(unnamedIn(&window).size(), 1);
    }

    // Each action of the split layout is in a menu, with the platform's shortcut.
    void everyActionIsInAMenuWithItsShortcut_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("menu");
        // An empty sequence means the action must have no shortcut: QCOMPARE fails if one has been
        // set.
        QTest::addColumn<QKeySequence>("shortcut");
        const auto row = [](const char *action, const char *menu, const QKeySequence &keys) {
            QTest::newRow(action) << action << menu << keys;
        };
        // Qt::CTRL maps to the Command key on macOS, so one row covers each platform's usual key.
        row("openAction", "fileMenu", QKeySequence(Qt::CTRL | Qt::Key_O));
        row("closeAction", "fileMenu", QKeySequence(Qt::CTRL | Qt::Key_W));
        row("saveAction", "fileMenu", QKeySequence(Qt::CTRL | Qt::Key_S));
        row("downloadAction", "fileMenu", QKeySequence());
        row("copyAction", "editMenu", QKeySequence(Qt::CTRL | Qt::Key_C));
        row("findAction", "viewMenu", QKeySequence(Qt::CTRL | Qt::Key_F));
        row("xmlSourceAction", "viewMenu", QKeySequence(Qt::CTRL | Qt::Key_U));
        row("findingsAction", "viewMenu", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
        row("toggleSidebarAction", "viewMenu", QKeySequence(Qt::Key_F9));
        row("informationAction", "viewMenu", QKeySequence(Qt::CTRL | Qt::Key_I));
    }

    void everyActionIsInAMenuWithItsShortcut()
    {
        QFETCH(QString, action);
        QFETCH(QString, menu);
        QFETCH(QKeySequence, shortcut);
        DocumentWindow *window =
            m_controller->openFile(dataDir + QStringLiteral("/app/two-attachments.xml"));
        QVERIFY(window);
        // Checks both that the action sits in the expected menu and that it sits there under that
        // object name.
        QVERIFY(menuActionNames(*window).contains(menu + QLatin1Char('/') + action));
        QAction *found = findAction(window, qPrintable(action));
        QVERIFY(found);
        // The comparison is exact, so both a missing shortcut and an extra one fail.
        QCOMPARE(found->shortcut(), shortcut);
        window->close();
    }

    // F9 hides and shows the sidebar, Ctrl+I the inspector, from anywhere in the window.
    void shortcutsAct()
    {
        DocumentWindow *window =
            m_controller->openFile(dataDir + QStringLiteral("/app/two-attachments.xml"));
        window->show();
        // The window must be active for key clicks to reach its shortcuts.
        QVERIFY(QTest::qWaitForWindowActive(window));
        app::content::ContentView *view = window->contentView();
        QVERIFY(view->sidebar()->isVisible());
        // The key goes to the window itself, not to a focused widget, which is why these shortcuts
        // must act from anywhere in the window.
        QTest::keyClick(window, Qt::Key_F9);
        QVERIFY(!view->sidebar()->isVisible());
        QTest::keyClick(window, Qt::Key_F9);
        QVERIFY(view->sidebar()->isVisible());
        QVERIFY(!view->showInspector());
        QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(view->showInspector());
        window->close();
    }

    // The View menu holds the zoom of what the detail area shows, with its shortcuts, and the
    // keys zoom while the focus is elsewhere (in the sidebar).
    void zoomIsInTheViewMenuAndActsFromAnywhere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("the invoice's rendering")
            << dataDir + QStringLiteral("/app/two-attachments.xml")
            << QStringList(
                   {"zoomInInvoiceAction", "zoomOutInvoiceAction", "actualSizeInvoiceAction"});
        // Same marker as in everyInteractiveElementIsNamed: a Factur-X PDF is built for the row.
        QTest::newRow("a Factur-X PDF's pages")
            << QStringLiteral("facturx")
            << QStringList({"zoomInAction", "zoomOutAction", "fitWidthAction"});
    }
    void zoomIsInTheViewMenuAndActsFromAnywhere()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, names);
        if (file == QLatin1String("facturx")) {
            file = facturXFile(m_dir);
        }
        DocumentWindow *window = m_controller->openFile(file);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        app::content::ContentView *view = window->contentView();
        // The detail area's zoom actions appear once content is ready. There must be exactly
        // three, since they are checked by index below.
        QTRY_COMPARE(view->zoomActions().size(), 3);

        auto *menu = window->findChild<QMenu *>(QStringLiteral("viewMenu"));
        // Emitting aboutToShow lets the menu fill in its contents, as it would before opening,
        // without a popup being shown.
        emit menu->aboutToShow();
        QStringList inMenu;
        // Keeps only the expected names, in menu order, so the QCOMPARE checks both that they are
        // present and that they are in order.
        for (QAction *action : menu->actions()) {
            if (names.contains(action->objectName())) {
                inMenu << action->objectName();
            }
        }
        QCOMPARE(inMenu, names);
        const QList<QAction *> zoom = view->zoomActions();
        // The order is: zoom in, zoom out, then Ctrl+0 for actual size or fit width.
        QCOMPARE(zoom[0]->shortcut(), QKeySequence(QKeySequence::ZoomIn));
        QCOMPARE(zoom[1]->shortcut(), QKeySequence(QKeySequence::ZoomOut));
        QCOMPARE(zoom[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));

        // The rendering's zoom, or the PDF's (a factor of its own once it no longer fits the
        // width).
        const auto zoomNow = [view]() -> qreal {
            // The invoice view's zoom if one is shown. Otherwise, the PDF view's factor, but only
            // in Custom mode. In fit-width mode it returns -1, so the first Ctrl+Plus, which
            // switches to a custom factor, still counts as larger.
            if (render::InvoicePageView *invoice = view->invoiceView()) {
                return invoice->zoom();
            }
            auto *pdf = view->detailContent()->findChild<QPdfView *>();
            return pdf && pdf->zoomMode() == QPdfView::ZoomMode::Custom ? pdf->zoomFactor() : -1;
        };
        // Focus moves to the sidebar list, so the zoom keys must work even when the detail area
        // does not have focus.
        view->sidebar()->listView()->setFocus();
        QTRY_VERIFY(view->sidebar()->listView()->hasFocus());
        const qreal before = zoomNow();
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QTRY_VERIFY2(zoomNow() > before, qPrintable(QString::number(zoomNow())));
        // Zooming must not take the focus away from the list.
        QVERIFY(view->sidebar()->listView()->hasFocus());
        const qreal larger = zoomNow();
        QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
        QTRY_VERIFY(zoomNow() < larger);

        // Shown once more with something else selected, the menu drops the zoom it held.
        view->xmlSourceAction()->trigger();
        // With the XML source selected, the refilled menu must hold none of the zoom actions it
        // showed before.
        emit menu->aboutToShow();
        for (QAction *action : menu->actions()) {
            QVERIFY2(!names.contains(action->objectName()), qPrintable(action->objectName()));
        }
        window->close();
    }

    // Tab starts in the toolbar, left to right, then the attachment list, and the focus is
    // on show wherever it is.
    void tabFollowsTheReadingOrder()
    {
        DocumentWindow *window =
            m_controller->openFile(dataDir + QStringLiteral("/app/two-attachments.xml"));
        // A fixed size keeps the toolbar's layout the same on every run of this test.
        window->resize(1100, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        app::content::ContentView *view = window->contentView();
        // Waits for the findings check to finish before the focus walk begins.
        QTRY_VERIFY(!view->isCheckingFindings());
        QToolBar *toolBar = view->toolBar();
        // Gives the tool button that the toolbar created for the action.
        const auto buttonOf = [toolBar](QAction *action) {
            return toolBar->widgetForAction(action);
        };
        QWidget *status = view->findingsStatus();
        // The expected reading order: sidebar toggle, findings status, download, information, then
        // the attachment list.
        const QList<QWidget *> expected{
            buttonOf(view->toggleSidebarAction()), status, buttonOf(view->downloadAction()),
            buttonOf(view->informationAction()), view->sidebar()->listView()};
        // TabFocusReason makes this first focus count as keyboard focus, the kind the focus ring
        // is drawn for.
        buttonOf(view->toggleSidebarAction())->setFocus(Qt::TabFocusReason);
        QList<QWidget *> visited{QApplication::focusWidget()};
        // The focus is on show: the ring surrounds each control the focus reaches.
        const auto ringSurrounds = [](QWidget *widget) {
            // The ring must point at this widget, be visible, and have exactly the widget's rect
            // in the widget's own coordinates.
            const ui::FocusRing *ring = ui::FocusRing::current();
            return ring && ring->target() == widget && ring->isVisible() &&
                   ring->geometry() == widget->rect();
        };
        QVERIFY(ringSurrounds(visited.front()));
        // Starts at 1 because the first widget already has focus, so four Tabs cover the five
        // expected widgets.
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
            QVERIFY2(ringSurrounds(visited.back()), qPrintable(visited.back()->objectName()));
        }
        QStringList names;
        for (QWidget *widget : visited) {
            auto *button = qobject_cast<QToolButton *>(widget);
            // Object name plus button text, so a failure message shows which widgets were actually
            // reached, in order.
            names << widget->objectName() + QLatin1Char(':') +
                         (button ? button->text() : QString());
        }
        QVERIFY2(visited == expected, qPrintable(names.join(QStringLiteral(", "))));
        for (QWidget *widget : visited) {
            // Each widget must accept Tab focus through its policy, not just have received focus
            // on this run.
            QVERIFY2(widget->focusPolicy() & Qt::TabFocus, qPrintable(widget->objectName()));
        }
        // Shift+Tab goes back; Tab goes on through the preview and wraps to the start.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), expected[expected.size() - 2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab goes back to the list, then onward through the preview. At most 30 steps are allowed
        // to wrap around to the sidebar toggle, and each stop must be visible.
        for (int i = 0; i < 30 && QApplication::focusWidget() != expected.front(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget()->isVisible());
        }
        QCOMPARE(QApplication::focusWidget(), expected.front());
        window->close();
    }

    // The colours of the theme: every text on every background it is drawn on.
    void textContrast_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");

        // Fusion's standard palette passed through readablePalette gives the light palette under
        // test.
        QPalette light = QApplication::style()->standardPalette();
        light = ui::theme::readablePalette(light);
        const QPalette dark = ui::theme::darkPalette();
        using R = QPalette::ColorRole;
        // Pairs of text role and background role. Each pair becomes one row per palette and per
        // colour group.
        const struct
        {
            const char *name;
            R foreground;
            R background;
        } roles[] = {
            {"window text", R::WindowText, R::Window},
            {"text", R::Text, R::Base},
            {"text on alternate rows", R::Text, R::AlternateBase},
            {"button text", R::ButtonText, R::Button},
            {"dimmed text on window", R::PlaceholderText, R::Window},
            {"dimmed text on base", R::PlaceholderText, R::Base},
            {"dimmed text on alternate rows", R::PlaceholderText, R::AlternateBase},
            {"dimmed text on button", R::PlaceholderText, R::Button},
            {"selected text", R::HighlightedText, R::Highlight},
            {"tool tip", R::ToolTipText, R::ToolTipBase},
            {"link", R::Link, R::Base},
        };
        using ui::theme::Named;
        const struct
        {
            const char *name;
            Named colour;
        } named[] = {{"blue", Named::blue}, {"purple", Named::purple}, {"brown", Named::brown},
                     {"red", Named::red},   {"green", Named::green},   {"orange", Named::orange}};
        // Per palette: 2 groups × 11 role pairs = 22 rows, plus 1 tab label, plus 6 named colours
        // × 2 backgrounds = 12. That makes 35 rows per palette, 70 in all.
        for (const auto &[paletteName, palette] :
             {std::pair{"light", light}, std::pair{"dark", dark}}) {
            // Only the active and inactive groups are checked. Disabled colours are not part of
            // this table.
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const char *groupName = group == QPalette::Active ? "active" : "inactive";
                for (const auto &role : roles) {
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1 %2: %3").arg(paletteName, groupName, role.name)))
                        << palette.color(group, role.foreground)
                        << palette.color(group, role.background);
                }
            }
            // The inspector's tab labels: dimmed text on the tab's face.
            QTest::newRow(qPrintable(QStringLiteral("%1: tab label").arg(paletteName)))
                << ui::theme::secondaryText(palette) << ui::theme::control(palette);
            // Each named colour is checked on both the text background and the control background
            // of the palette.
            for (const auto &colour : named) {
                for (const auto &[backgroundName, background] :
                     {std::pair{"base", ui::theme::textBackground(palette)},
                      std::pair{"window", ui::theme::controlBackground(palette)}}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2 on %3")
                                                 .arg(paletteName, colour.name, backgroundName)))
                        << ui::theme::named(colour.colour, palette) << background;
                }
            }
        }
    }

    void textContrast()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        // Passes if the ratio reaches the theme's own minimum text contrast.
        const double ratio = contrastRatio(foreground, background);
        // The foreground is printed with its alpha, so a failing translucent colour shows its
        // transparency in the message.
        QVERIFY2(ratio >= ui::theme::minimumTextContrast,
                 qPrintable(QStringLiteral("%1 on %2: %3:1")
                                .arg(foreground.name(QColor::HexArgb), background.name())
                                .arg(ratio, 0, 'f', 2)));
    }

    void contrastRatioIsWcags()
    {
        // Relative luminance 1 for white and 0 for black gives (1 + 0.05) / (0 + 0.05) = 21. The
        // order of the arguments must not matter.
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(Qt::white, Qt::black), 21.0);
        QCOMPARE(contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
        // #767676 is the lightest grey with 4.5:1 on white, #777777 just misses it.
        QVERIFY(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) >= 4.5);
        QVERIFY(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) < 4.5);
        // Half-transparent black over white is a mid grey.
        QVERIFY(qAbs(contrastRatio(QColor(0, 0, 0, 128), Qt::white) -
                     contrastRatio(QColor(0x7f, 0x7f, 0x7f), Qt::white)) < 0.05);
    }

    // A palette whose dimmed text is too faint (Qt's: the text half transparent, 2.4:1 on a
    // grey face) is made readable; a readable one is left as it is.
    void readablePaletteFixesOnlyWhatFails()
    {
        QPalette faint;
        faint.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
        faint.setColor(QPalette::Button, QColor(0xe0, 0xe0, 0xe0));
        faint.setColor(QPalette::Base, Qt::white);
        faint.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
        faint.setColor(QPalette::WindowText, Qt::black);
        // Black at alpha 100, which is the translucent dimmed text whose low contrast the checks
        // below confirm.
        faint.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 100));
        faint.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        faint.setColor(QPalette::HighlightedText, Qt::white);
        // Confirms the starting palette really fails, so the checks below test an actual repair.
        QVERIFY(contrastRatio(faint.color(QPalette::PlaceholderText),
                              faint.color(QPalette::Button)) < 3.0);
        const QPalette readable = ui::theme::readablePalette(faint);
        for (const QPalette::ColorRole background :
             {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase}) {
            QVERIFY(contrastRatio(readable.color(QPalette::PlaceholderText),
                                  readable.color(background)) >= 4.5);
        }
        // Selected text must meet 4.5:1 on the highlight as well.
        QVERIFY(contrastRatio(readable.color(QPalette::HighlightedText),
                              readable.color(QPalette::Highlight)) >= 4.5);
        // Still dimmer than the text itself, and the backgrounds are untouched.
        QVERIFY(readable.color(QPalette::PlaceholderText) != QColor(Qt::black));
        QCOMPARE(readable.color(QPalette::Button), faint.color(QPalette::Button));
        // Applying it to a palette that already passes changes nothing, so calling it twice is
        // harmless.
        QCOMPARE(ui::theme::readablePalette(readable), readable);
    }

private:
    // Holds the redirected settings and the generated PDFs. It is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<DocumentController> m_controller;
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
