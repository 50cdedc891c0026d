// SPDX-License-Identifier: MIT
#include "ui/inspectorblocks.h"

#include "model/text.h"
#include "ui/symbolview.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace vellora::ui {

namespace theme = ui::theme;

// Goes through std::string so that model::upperCased does the case mapping: the text leaves as
// UTF-8 and is decoded from UTF-8 on the way back.
QString captionText(const QString &text)
{
    return QString::fromStdString(model::upperCased(text.toStdString()));
}

void styleAsCaption(QLabel &label)
{
    // Upper-cases whatever the label holds at the moment of the call, so text set on the label
    // afterwards keeps its own case; call this once the text is in place.
    label.setText(captionText(label.text()));
    label.setFont(theme::systemFont(11, QFont::DemiBold));
    // PlaceholderText is the dimmed role that theme::readablePalette raises to minimumTextContrast
    // on the usual backgrounds.
    label.setForegroundRole(QPalette::PlaceholderText);
    // Plain text shows a value such as "<b>" literally instead of parsing it as rich text.
    label.setTextFormat(Qt::PlainText);
}

// Both labels are children of the row, so Qt deletes them with it; labelView and valueView hand
// out these same pointers.
InfoRow::InfoRow(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_value(new QLabel(value, this))
{
    styleAsCaption(*m_label);
    m_label->setWordWrap(true);
    m_value->setFont(theme::systemFont(12));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setWordWrap(true);
    // Mouse and keyboard selection makes the value copyable, and the I-beam cursor set next shows
    // that it can be selected.
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_value->setCursor(Qt::IBeamCursor);
    // An empty value still takes its line.
    m_value->setMinimumHeight(m_value->fontMetrics().height());
    // No margins, so rows line up with the content frame around them; the label and the value are
    // 2 pixels apart.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
}

InspectorSectionHeader::InspectorSectionHeader(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    styleAsCaption(*this);
}

// m_message and m_detail stay nullptr unless their optional holds a value; an optional that holds
// an empty string still creates a label.
InspectorEmptyStateView::InspectorEmptyStateView(const QString &icon, const QString &title,
                                                 const std::optional<QString> &message,
                                                 const std::optional<QString> &detail,
                                                 QWidget *parent)
    : QWidget(parent), m_icon(icon), m_title(new QLabel(title, this))
{
    auto *layout = new QVBoxLayout(this);
    // 40 above and below the block, and 12 between the symbol, the title and each secondary line.
    layout->setContentsMargins(0, 40, 0, 40);
    layout->setSpacing(12);
    // SymbolView keeps a fixed 32 by 32 size, and the alignment flag centres it horizontally
    // instead of stretching it.
    auto *symbol = new ui::SymbolView(icon, 32, this);
    symbol->setObjectName(QStringLiteral("emptyStateIcon"));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    m_title->setFont(theme::systemFont(12, QFont::Medium));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    // The message and the detail share this style; the 16-pixel side margins keep wrapped lines
    // away from the edges.
    const auto addSecondary = [&](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setFont(theme::systemFont(12));
        label->setTextFormat(Qt::PlainText);
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        label->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(label);
        return label;
    };
    if (message) {
        m_message = addSecondary(*message);
    }
    if (detail) {
        m_detail = addSecondary(*detail);
        // The object name lets the detail label be found by name, for example with findChild.
        m_detail->setObjectName(QStringLiteral("emptyStateDetail"));
    }
}

void InspectorContentStyle::apply(QBoxLayout &layout)
{
    layout.setContentsMargins(padding, padding, padding, padding);
    // AlignTop keeps the content at the top when the layout gets more height than it needs.
    layout.setAlignment(Qt::AlignTop);
}

Divider::Divider(int verticalPadding, QWidget *parent) : QWidget(parent), m_padding(verticalPadding)
{
    // The widget stretches across the width and has a fixed height: one line pixel plus the
    // padding twice, so padding 4 gives 9.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1 + 2 * m_padding);
}

QSize Divider::sizeHint() const
{
    // A width of 1 is only the minimum hint, and the expanding policy widens it to the full width.
    return {1, 1 + 2 * m_padding};
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // One pixel high at y = m_padding across the whole width, in the colour theme::separator takes
    // from the palette's Mid role.
    painter.fillRect(QRect(0, m_padding, width(), 1), theme::separator(palette()));
}

} // namespace vellora::ui
