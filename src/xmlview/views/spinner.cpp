// SPDX-License-Identifier: MIT
#include "spinner.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPen>
#include <QTimer>

namespace vellora::xmlview::views {

// The timer is the widget's child, and it runs only while the widget is shown, since showEvent
// starts it and hideEvent stops it.
Spinner::Spinner(int size, QWidget *parent)
    : QWidget(parent), m_size(size), m_timer(new QTimer(this))
{
    setFixedSize(size, size);
    // Every 50 ms the phase moves on 30 degrees, so a full turn takes 12 ticks, or 600 ms;
    // update() only schedules the repaint that reads m_phase.
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 30) % 360;
        update();
    });
}

QSize Spinner::sizeHint() const
{
    return {m_size, m_size};
}

void Spinner::paintArc(QPainter &painter, const QRectF &rect, int phase, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is an eighth of the rect's width but never thinner than 1.5: a 16-wide rect gives a
    // pen width of 2.
    const qreal width = std::max<qreal>(1.5, rect.width() / 8);
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Insetting by the pen width keeps the stroke and its round caps inside the rect; the
    // 270-degree arc leaves a 90-degree gap that turns with the phase.
    const QRectF arc = rect.adjusted(width, width, -width, -width);
    // Qt counts angles in 1/16 degree, counter-clockwise: turning the start clockwise.
    painter.drawArc(arc, -phase * 16, 270 * 16);
    painter.restore();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArc(painter, QRectF(rect()), m_phase, ui::theme::secondaryText(palette()));
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    // Stopping before the base handler means no ticks or repaints arrive while the widget is
    // hidden.
    m_timer->stop();
    QWidget::hideEvent(event);
}

} // namespace vellora::xmlview::views
