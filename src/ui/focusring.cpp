// SPDX-License-Identifier: MIT
#include "ui/focusring.h"

#include "ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace vellora::ui {

namespace {

// Holds the ring now shown, if any. QPointer becomes null by itself when the ring is destroyed,
// for instance together with the widget it belongs to.
QPointer<FocusRing> &ring()
{
    static QPointer<FocusRing> current;
    return current;
}

} // namespace

void FocusRing::install(QApplication &application)
{
    // Later calls do nothing, so the focus signal is connected only once.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    QObject::connect(&application, &QApplication::focusChanged, &application,
                     [](QWidget *, QWidget *now) { follow(now); });
    // Gives a ring to a widget that already has focus before any change is signalled.
    follow(QApplication::focusWidget());
}

FocusRing *FocusRing::current()
{
    return ring().data();
}

void FocusRing::follow(QWidget *now)
{
    // The old ring goes first, even when no new one is made; deleting null does nothing.
    delete ring().data();
    // A window itself (a dialog without controls) and a control without a parent take none.
    if (!now || now->isWindow()) {
        return;
    }
    // The ring is a child of the focused widget, so it moves with it and is destroyed with it.
    ring() = new FocusRing(now);
}

FocusRing::FocusRing(QWidget *target) : QWidget(target)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
    // The filter keeps the ring covering the whole target as the target resizes.
    target->installEventFilter(this);
    raise();
    show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // Children added later stay below the ring.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(theme::named(theme::Named::blue, palette()), 2);
    painter.setPen(pen);
    // Inset by one pixel on each side so the 2-pixel pen stays inside the ring's rectangle, with
    // corners of radius 3.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

} // namespace vellora::ui
