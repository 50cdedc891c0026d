// SPDX-License-Identifier: MIT
// Renders a document window to a PNG, for the pictures in docs/screenshots.
//
//   vellora-screenshot OUT.png [FILE] [--dark] [--deselect] [--inspector] [--tab=NAME] [--about]
//                      [--select=N] [--source] [--tree] [--find TEXT] [--findings[=ROW]]
//                      [--in-invoice] [--tabs=N] [--height=N] [--scroll-to TEXT]
//
// --select=N selects the attachment in row N,
// --source shows a valid invoice's XML source in the detail area (View > XML Source),
// --tree switches the source to its tree, --find searches the source, raw or tree (without
// --source, the rendered invoice).
//
// --findings opens the EN 16931 findings once checked; --findings=ROW also chooses row ROW
// (from 1), which shows its line in the XML source; --in-invoice then shows its value in
// the rendering instead (Show in Invoice).
// --tabs=N presses Tab N times from the first control of the toolbar, to picture the focus.
// --tab=NAME shows the inspector on the tab of that raw name ("lines", "sepa", …).
// --about pictures the About panel over the window instead of the window.
// --select=N chooses the N-th attachment (from 1) in the sidebar and waits for its preview.
// --height=N makes the window N pixels high instead of 720 (a long SEPA tab, say).
// --scroll-to TEXT scrolls the rendering, once laid out with its payment codes, to the first
// place that shows TEXT (the payment block's heading, say).
// Without FILE the window shows a new document. The text table follows the locale of the
// environment (LANG, LANGUAGE), as in the application. Run under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x900x24" vellora-screenshot out.png invoice.xml
// The pictures of CII and Factur-X documents read them from the shared corpus beside the
// repository, e.g. (on one line)
//   vellora-screenshot docs/screenshots/cii-lines.png
//       ../shared/corpus/cii/xrechnung-testsuite/01.01a-INVOICE_uncefact.xml --tab=lines
#include "app/content/contentview.h"
#include "app/content/inspectorcolumn.h"
#include "app/content/previewstylesidebar.h"
#include "app/preview/attachmentpreviewview.h"
#include "app/shell/documentcontroller.h"
#include "app/shell/documentwindow.h"
#include "app/shell/velloraapp.h"
#include "inspector/views/inspectorpanel.h"
#include "render/pageview.h"
#include "rules/views/findingspanel.h"
#include "ui/theme.h"
#include "xmlview/views/asynchighlightedxmlview.h"
#include "xmlview/views/xmltreeview.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPropertyAnimation>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

using namespace vellora::app::content;
using namespace vellora::app::shell;
using namespace vellora::ui;

namespace {

// The pictures must not start a crash reporter or touch anyone's reports.
void noReporter(const QString &) {}

// Waits for `ready`; a picture taken after the time is up says so on stderr.
template <typename Ready>
void waitFor(Ready ready, int timeoutMs)
{
    // A picture of a view that is still loading would show the wrong thing: fail instead.
    if (!QTest::qWaitFor(ready, timeoutMs)) {
        std::fprintf(stderr, "still not ready after %d ms\n", timeoutMs);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Counting the opening and noting the recent file go to a preference file of its own.
    QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    VelloraApp application(argc, argv, &noReporter);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QStringList arguments = QApplication::arguments().mid(1);
    const bool dark = arguments.removeAll(QStringLiteral("--dark")) > 0;
    const bool deselect = arguments.removeAll(QStringLiteral("--deselect")) > 0;
    bool inspector = arguments.removeAll(QStringLiteral("--inspector")) > 0;
    QString tab;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("--tab="))) {
            tab = argument.mid(6);
            inspector = true;
        }
    }
    arguments.removeIf([](const QString &a) { return a.startsWith(QStringLiteral("--tab=")); });
    const bool about = arguments.removeAll(QStringLiteral("--about")) > 0;
    int selectRow = 0;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--select="))) {
            selectRow = argument.mid(9).toInt();
        }
    }
    arguments.removeIf([](const QString &a) { return a.startsWith(QLatin1String("--select=")); });
    int height = 720;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--height="))) {
            height = argument.mid(9).toInt();
        }
    }
    arguments.removeIf([](const QString &a) { return a.startsWith(QLatin1String("--height=")); });
    const bool source = arguments.removeAll(QStringLiteral("--source")) > 0;
    const bool tree = arguments.removeAll(QStringLiteral("--tree")) > 0;
    QString find;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--find"));
        at >= 0 && at + 1 < arguments.size()) {
        find = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    QString scrollTo;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--scroll-to"));
        at >= 0 && at + 1 < arguments.size()) {
        scrollTo = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    bool findings = false;
    int findingsRow = 0;
    bool inInvoice = false;
    int tabs = -1;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--in-invoice")) {
            inInvoice = true;
        } else if (argument == QLatin1String("--findings")) {
            findings = true;
        } else if (argument.startsWith(QLatin1String("--findings="))) {
            findings = true;
            findingsRow = argument.mid(11).toInt();
        } else if (argument.startsWith(QLatin1String("--tabs="))) {
            tabs = argument.mid(7).toInt();
        }
    }
    arguments.removeIf([](const QString &a) {
        return a.startsWith(QLatin1String("--findings")) ||
               a.startsWith(QLatin1String("--tabs=")) || a == QLatin1String("--in-invoice");
    });
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: vellora-screenshot OUT.png [FILE] [--dark] [--deselect] "
                             "[--inspector] [--tab=NAME] [--about] [--select=N] [--source] "
                             "[--tree] [--find TEXT] [--findings[=ROW]] [--in-invoice] [--tabs=N] "
                             "[--height=N] [--scroll-to TEXT]\n");
        return 64;
    }
    if (dark) {
        QApplication::setPalette(theme::darkPalette());
    }

    DocumentController &documents = application.documents();
    DocumentWindow *window =
        arguments.size() == 2 ? documents.openFile(arguments.at(1)) : documents.newDocument();
    if (!window) {
        return 1;
    }
    window->resize(1100, height > 0 ? height : 720);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        return 1;
    }

    ContentView *view = window->contentView();
    if (deselect && view->sidebar() && view->sidebar()->listView()) {
        view->sidebar()->listView()->selectionModel()->clearSelection();
    }
    if (selectRow > 0 && view->sidebar() && view->sidebar()->listView()) {
        QListView *list = view->sidebar()->listView();
        list->selectionModel()->select(list->model()->index(selectRow - 1, 0),
                                       QItemSelectionModel::ClearAndSelect);
        QTest::qWait(800); // the preview decodes, then renders its first pages
    }
    if (inspector && view->informationAction()) {
        view->informationAction()->trigger();
        view->inspectorAnimation()->setCurrentTime(view->inspectorAnimation()->duration());
        auto *panel = qobject_cast<vellora::inspector::views::InspectorPanel *>(
            view->inspectorColumn()->content());
        const auto chosen = vellora::inspector::inspectorTabFromRawValue(tab.toStdString());
        if (panel && chosen) {
            panel->setSelectedTab(*chosen);
        } else if (!tab.isEmpty()) {
            std::fprintf(stderr, "no inspector tab %s\n", qPrintable(tab));
            return 1;
        }
    }
    // The selected preview (a Factur-X PDF's own pages, say) decodes once the window is
    // painted, then renders its first pages.
    if (auto *preview =
            qobject_cast<vellora::app::preview::AttachmentPreviewView *>(view->detailContent())) {
        waitFor(
            [preview] { return preview->kind() != vellora::app::preview::PreviewKind::loading; },
            10000);
        QTest::qWait(800);
    }
    if (!scrollTo.isEmpty()) {
        vellora::render::InvoicePageView *pages = view->invoiceView();
        if (!pages) {
            std::fprintf(stderr, "no rendering to scroll\n");
            return 1;
        }
        waitFor([pages] { return pages->pages().layout().payment != nullptr; }, 20000);
        if (!pages->find(scrollTo)) {
            std::fprintf(stderr, "the rendering does not show %s\n", qPrintable(scrollTo));
            return 1;
        }
        pages->find(QString()); // scrolled there; no match marked
    }
    if (source && view->xmlSourceAction()) {
        view->xmlSourceAction()->trigger();
    }
    if (auto *xml = view->xmlSourceView(); xml && xml->isVisible()) {
        if (tree) {
            xml->treeAction()->trigger();
            waitFor([xml] { return !xml->treeView()->isLoading(); }, 10000);
        } else {
            waitFor([xml] { return xml->isTextCached(); }, 10000);
        }
        if (!find.isEmpty()) {
            // The search runs on a worker thread; its first match is selected when it ends.
            xml->findAction()->trigger();
            xml->findField()->setText(find);
            waitFor([xml] { return !xml->isSearching(); }, 10000);
        }
    }
    if (auto *invoice = window->findChild<vellora::render::InvoicePageView *>();
        !find.isEmpty() && !source && invoice && invoice->isVisible()) {
        invoice->findAction()->trigger();
        if (auto *bar = invoice->findChild<QLineEdit *>(QStringLiteral("invoiceFindBar"))) {
            QTest::keyClicks(bar, find);
        }
    }
    if (findings && view->findingsAction()) {
        waitFor([view] { return !view->isCheckingFindings(); }, 20000);
        view->findingsAction()->trigger();
        if (findingsRow > 0) {
            auto *list = view->findingsPanel()->listView();
            const QModelIndex index = list->model()->index(findingsRow - 1, 0);
            list->setCurrentIndex(index);
            emit list->activated(index);
            waitFor([view] { return view->xmlSourceView()->markedLine() > 0; }, 10000);
            if (inInvoice) {
                view->findingsPanel()->showSelectedInInvoice();
            }
        }
    }
    if (tabs >= 0) {
        waitFor([window] { return window->isActiveWindow(); }, 5000);
        QWidget *first = view->toolBar()->widgetForAction(view->toolBar()->actions().value(0));
        if (first) {
            first->setFocus(Qt::TabFocusReason);
        }
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    QTest::qWait(200);

    if (about) {
        // The panel is modal: picture it and close it from inside its own event loop.
        bool saved = false;
        QTimer::singleShot(300, window, [&] {
            if (QWidget *panel = QApplication::activeModalWidget()) {
                saved = panel->grab().save(arguments.at(0));
                panel->close();
            }
        });
        documents.showAbout(window);
        return saved ? 0 : 1;
    }
    if (!window->grab().save(arguments.at(0))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.at(0)));
        return 1;
    }
    return 0;
}
