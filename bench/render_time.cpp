// SPDX-License-Identifier: MIT
// bench-render-time FILE: opens FILE in a document window as the application does and prints
// the milliseconds from the moment the window is shown to the moment the first page of the
// invoice's rendering has been painted on screen (0 when it was painted with the window).
#include "app/content/contentview.h"
#include "app/shell/documentcontroller.h"
#include "app/shell/documentwindow.h"
#include "app/shell/velloraapp.h"
#include "render/pageview.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// No crash reporter, no one's reports touched.
void noReporter(const QString &) {}

// Notes the first paint of the page view's viewport.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &clock) : m_clock(clock) {}
    bool painted = false;
    qint64 paintedAt = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            paintedAt = m_clock.elapsed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-render-time FILE\n");
        return 64;
    }
    QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    vellora::app::shell::VelloraApp application(argc, argv, &noReporter);
    vellora::app::shell::DocumentWindow *window =
        application.documents().openFile(QString::fromLocal8Bit(argv[1]));
    if (!window) {
        return 1;
    }
    vellora::render::InvoicePageView *view = window->contentView()->invoiceView();
    if (!view) {
        std::fprintf(stderr, "no rendering on screen\n");
        return 1;
    }
    QElapsedTimer sinceShow;
    FirstPaint paint(sinceShow);
    view->viewport()->installEventFilter(&paint);
    sinceShow.start();
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        return 1;
    }
    const qint64 exposed = sinceShow.elapsed();
    while (!paint.painted && sinceShow.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const qint64 painted = paint.paintedAt >= 0 ? paint.paintedAt : sinceShow.elapsed();
    // A page painted before the window was reported exposed counts as at once.
    std::printf("%lld\n", static_cast<long long>(std::max<qint64>(0, painted - exposed)));
    std::fflush(stdout);
    std::_Exit(paint.painted ? 0 : 1);
}
