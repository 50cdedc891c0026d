// SPDX-License-Identifier: MIT
#include "ui/symbolview.h"

#include "ui/symbols.h"

#include <QPainter>

namespace vellora::ui {

SymbolView::SymbolView(const QString &symbol, int size, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_size(size)
{
    // Fixed in both directions, so layouts give the widget exactly its sizeHint square.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setColorRole(QPalette::ColorRole role)
{
    m_role = role;
    // update() schedules a repaint, so the new role shows at the next paint.
    update();
}

QPixmap SymbolView::tintedPixmap(qreal devicePixelRatio, const QPalette &palette) const
{
    // The size is asked for in device-independent pixels, so a 32-point symbol at ratio 2 comes
    // back with up to 64 by 64 device pixels.
    QPixmap pixmap = symbolIcon(m_symbol).pixmap(QSize(m_size, m_size), devicePixelRatio);
    // Keep the icon's shape (its alpha) and fill it with the colour.
    QPainter painter(&pixmap);
    // SourceIn replaces each pixel's colour with the fill colour and keeps its alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), palette.color(m_role));
    return pixmap;
}

QSize SymbolView::sizeHint() const
{
    return {m_size, m_size};
}

QSize SymbolView::minimumSizeHint() const
{
    return sizeHint();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap pixmap = tintedPixmap(devicePixelRatioF(), palette());
    // Centring uses the logical size: a 32-pixel icon in a 40-pixel-wide widget starts at x = 4.
    const QSize logical = pixmap.deviceIndependentSize().toSize();
    const QRect target(QPoint((width() - logical.width()) / 2, (height() - logical.height()) / 2),
                       logical);
    painter.drawPixmap(target, pixmap);
}

} // namespace vellora::ui
