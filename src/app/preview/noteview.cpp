// SPDX-License-Identifier: MIT
#include "noteview.h"

#include "ui/symbols.h"
#include "ui/symbolview.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vellora::app::preview {

using ui::symbolIcon;
using ui::SymbolView;
namespace theme = ui::theme;

// The stack is centred vertically by a stretch added before the symbol and another after the
// detail. addButton depends on the closing stretch being the last item.
NoteView::NoteView(const QString &symbol, const QString &title, const QString &message,
                   QWidget *parent, SymbolColors colors)
    : QWidget(parent), m_symbol(symbol)
{
    // The layout is kept so that addButton can insert into it later.
    auto *layout = m_layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    // The platform's standard inset at the sides keeps the lines off the edges.
    const int inset = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addStretch(1);

    QWidget *icon = nullptr;
    // The own-colours case renders the theme icon at the screen's pixel ratio, so it stays sharp
    // on high-density displays. Otherwise SymbolView draws the shape.
    if (colors == SymbolColors::own) {
        auto *label = new QLabel(this);
        label->setPixmap(symbolIcon(symbol).pixmap(QSize(48, 48), devicePixelRatioF()));
        label->setFixedSize(48, 48);
        icon = label;
    } else {
        icon = new SymbolView(symbol, 48, this);
    }
    icon->setObjectName(QStringLiteral("noteSymbol"));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("noteTitle"));
    m_title->setFont(theme::headline());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // Plain text shows angle brackets and ampersands literally instead of reading them as markup.
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("noteMessage"));
    m_message->setFont(theme::body());
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    layout->addWidget(m_message);

    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("noteDetail"));
    m_detail->setFont(theme::body());
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->setTextFormat(Qt::PlainText);
    // The detail can be selected so the user can copy an address or type name.
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // It stays hidden until setDetail gives it non-empty text.
    m_detail->hide();
    layout->addWidget(m_detail);

    layout->addStretch(1);
}

void NoteView::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    // An empty string hides the line, so its spacing leaves no gap.
    m_detail->setVisible(!detail.isEmpty());
}

QString NoteView::detail() const
{
    return m_detail->text();
}

QPushButton *NoteView::addButton(const QIcon &icon, const QString &text)
{
    auto *button = new QPushButton(icon, text, this);
    // Under the texts, before the closing stretch.
    m_layout->insertWidget(m_layout->count() - 1, button, 0, Qt::AlignHCenter);
    return button;
}

QString NoteView::symbol() const
{
    return m_symbol;
}

QString NoteView::title() const
{
    return m_title->text();
}

QString NoteView::message() const
{
    return m_message->text();
}

} // namespace vellora::app::preview
