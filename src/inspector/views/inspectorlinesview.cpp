// SPDX-License-Identifier: MIT
#include "inspectorlinesview.h"

#include "formatlocale.h"
#include "inspectortexts.h"
#include "ui/inspectorblocks.h"
#include "ui/localization.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace vellora::inspector::views {

using ui::captionText;
using ui::InspectorEmptyStateView;

namespace theme = ui::theme;

namespace {

// These four fonts are made anew on each call, and sizeHint and paint both use them, so measuring
// and drawing always agree.
QFont nameFont()
{
    return theme::systemFont(12, QFont::Medium);
}

QFont quantityFont()
{
    return theme::systemFont(11);
}

QFont amountFont()
{
    return theme::systemFont(12, QFont::Medium);
}

QFont captionFont()
{
    return theme::systemFont(11, QFont::DemiBold);
}

// The space above the caption text: sizeHint adds it to the caption row's height, and paint
// offsets the text by it.
constexpr int captionPaddingTop = 8;

// The height of the row that holds quantity and amount.
int detailRowHeight()
{
    // The taller of the two fonts, so neither text is clipped; for example, 14 and 16 pixel fonts
    // give 16. Both sizeHint and paint use this height.
    return std::max(QFontMetrics(quantityFont()).height(), QFontMetrics(amountFont()).height());
}

// An absent text becomes a null QString, and the delegate tests for that with isNull before
// drawing each part.
QString fromOptional(const std::optional<std::string> &text)
{
    return text ? QString::fromStdString(*text) : QString();
}

} // namespace

// The model owns the moved-in content. m_texts starts with one empty slot per line, filled lazily
// by cardTexts.
DocumentLinesModel::DocumentLinesModel(LinesContent content, std::string locale, QObject *parent)
    : QAbstractListModel(parent), m_content(std::move(content)), m_locale(std::move(locale)),
      m_texts(m_content.rows.size())
{}

// Row 0 is the caption and the lines follow, so N lines give N+1 rows. Without a caption the model
// has no rows at all, and it is a flat list, so a valid parent also gives 0.
int DocumentLinesModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_content.caption) {
        return 0;
    }
    return static_cast<int>(m_content.rows.size()) + 1;
}

// `line` is the 0-based line index, one less than the model row, and must be below rows.size().
// The first request formats the quantity and amount and keeps them in m_texts, so later paints
// reuse the text.
const DocumentLinesModel::CardTexts &DocumentLinesModel::cardTexts(std::size_t line) const
{
    std::optional<CardTexts> &texts = m_texts[line];
    if (!texts) {
        const DocumentLineRow &row = m_content.rows[line];
        texts = CardTexts{fromOptional(row.quantityText(m_locale)),
                          fromOptional(row.amountText(m_locale))};
    }
    return *texts;
}

QVariant DocumentLinesModel::data(const QModelIndex &index, int role) const
{
    // An index at or past the end yields an invalid QVariant instead of reading past the rows.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const bool isCaption = index.row() == 0;
    // Every row answers IsCaptionRole, so the delegate can branch on it before asking for anything
    // else.
    if (role == IsCaptionRole) {
        return isCaption;
    }
    if (isCaption) {
        // The caption row answers only DisplayRole, with the translated caption; the card roles
        // give nothing there.
        return role == Qt::DisplayRole ? QVariant(linesCaptionText(*m_content.caption))
                                       : QVariant();
    }
    const auto line = static_cast<std::size_t>(index.row() - 1);
    switch (role) {
    case Qt::DisplayRole:
    case ItemNameRole:
        // Measuring a card needs only its name, so measuring all of them formats nothing.
        return fromOptional(m_content.rows[line].itemName);
    case QuantityTextRole:
        return cardTexts(line).quantity;
    case AmountTextRole:
        return cardTexts(line).amount;
    default:
        return {};
    }
}

LineCardDelegate::LineCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Takes the list's viewport width, or the option's own rect when the widget is not an item view.
// It removes the side insets and card paddings on both sides, and never returns less than 1, so
// text layout always gets a positive width.
int LineCardDelegate::textWidth(const QStyleOptionViewItem &option)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int rowWidth = view ? view->viewport()->width() : option.rect.width();
    return std::max(1, rowWidth - 2 * sideInset - 2 * cardPaddingX);
}

// A newline becomes a Unicode line separator so that QTextLayout breaks there. Wrapping falls back
// to breaking anywhere for a word wider than the card. At most maxNameLines lines come back.
QStringList LineCardDelegate::nameLines(const QString &name, const QFont &font, int width)
{
    QString text = name;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(textOption);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // On the last allowed line, the remaining text is collapsed to single spaces (newlines
        // included) and elided, so whatever is left of the name ends in an ellipsis.
        if (lines.size() == maxNameLines - 1) {
            // The last line that is drawn takes the rest of the name, cut with an ellipsis.
            QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimming drops the blank left at the wrap point.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    // Pairs with beginLayout; it also runs after the break out of the loop.
    layout.endLayout();
    return lines;
}

// Without a widget the width falls back to 300. A caption row is its top padding plus one caption
// line plus cardSpacing. A card is its vertical padding, the detail row and cardSpacing, plus its
// name lines.
QSize LineCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = option.widget ? textWidth(option) + 2 * (sideInset + cardPaddingX) : 300;
    if (index.data(DocumentLinesModel::IsCaptionRole).toBool()) {
        return {width, captionPaddingTop + QFontMetrics(captionFont()).height() + cardSpacing};
    }
    int height = 2 * cardPaddingY + detailRowHeight() + cardSpacing;
    const QString name = index.data(DocumentLinesModel::ItemNameRole).toString();
    // A card without a name reserves no name lines and holds only the detail row.
    if (!name.isNull()) {
        const QFontMetrics metrics(nameFont());
        // One line when the name fits; otherwise it wraps, and never takes more than two.
        const bool oneLine = !name.contains(QLatin1Char('\n')) &&
                             metrics.horizontalAdvance(name) <= textWidth(option);
        // A name that wraps is always measured at maxNameLines lines, even when it would take
        // fewer; paint pins the detail row to the bottom for that reason. The 4 pixels are the gap
        // between name and details.
        height += (oneLine ? 1 : maxNameLines) * metrics.lineSpacing() + 4;
    }
    return {width, height};
}

void LineCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // Every branch restores the painter state, including the caption branch before its early
    // return.
    painter->save();
    const QPalette &palette = option.palette;
    if (index.data(DocumentLinesModel::IsCaptionRole).toBool()) {
        painter->setFont(captionFont());
        painter->setPen(theme::secondaryText(palette));
        // The caption rectangle mirrors sizeHint: top padding above the text, cardSpacing below
        // it.
        const QRect text =
            option.rect.adjusted(sideInset, captionPaddingTop, -sideInset, -cardSpacing);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          captionText(index.data(Qt::DisplayRole).toString()));
        painter->restore();
        return;
    }

    // Leaving cardSpacing out at the bottom makes the gap between cards that sizeHint added to the
    // height.
    const QRect card = option.rect.adjusted(sideInset, 0, -sideInset, -cardSpacing);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(card), cornerRadius, cornerRadius);
    // The panel itself has the window colour; cards take the text background at half opacity
    // to stand out from it in light and dark palettes alike.
    QColor fill = theme::textBackground(palette);
    fill.setAlphaF(0.5);
    painter->fillPath(path, fill);

    const QRect inner = card.adjusted(cardPaddingX, cardPaddingY, -cardPaddingX, -cardPaddingY);
    int y = inner.top();
    const QString name = index.data(DocumentLinesModel::ItemNameRole).toString();
    if (!name.isNull()) {
        const QFont font = nameFont();
        const QFontMetrics metrics(font);
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::WindowText));
        for (const QString &line : nameLines(name, font, inner.width())) {
            painter->drawText(QRect(inner.left(), y, inner.width(), metrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += metrics.lineSpacing();
        }
        // The measured height decides where the second row goes, so a name that wrapped to
        // fewer lines than measured leaves no overlap.
        y = inner.bottom() + 1 - detailRowHeight();
    }
    // Without a name, y is still the top of the inner rectangle, so the detail row starts there.
    const QRect detail(inner.left(), y, inner.width(), detailRowHeight());
    const QString amount = index.data(DocumentLinesModel::AmountTextRole).toString();
    // Without an amount, amountWidth stays 0, and the quantity may use the full width.
    int amountWidth = 0;
    if (!amount.isNull()) {
        painter->setFont(amountFont());
        painter->setPen(palette.color(QPalette::WindowText));
        amountWidth = QFontMetrics(amountFont()).horizontalAdvance(amount);
        painter->drawText(detail, Qt::AlignRight | Qt::AlignVCenter, amount);
    }
    const QString quantity = index.data(DocumentLinesModel::QuantityTextRole).toString();
    if (!quantity.isNull()) {
        painter->setFont(quantityFont());
        painter->setPen(theme::secondaryText(palette));
        // The amount is drawn in full; the quantity gets only what is left after it and an 8 pixel
        // gap, elided, and a room of 0 elides it to nothing.
        const int room = std::max(0, detail.width() - amountWidth - 8);
        painter->drawText(QRect(detail.left(), detail.top(), room, detail.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(quantityFont()).elidedText(quantity, Qt::ElideRight, room));
    }
    painter->restore();
}

// Without a caption the document has no lines: only the empty state and a stretch are added, and
// neither the model nor the list is created.
InspectorLinesView::InspectorLinesView(const model::UBLDocumentInfo &ublInfo, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LinesContent content = linesContent(ublInfo);
    if (!content.caption) {
        const EmptyStateTexts empty = noLinesTexts();
        layout->addWidget(new InspectorEmptyStateView(empty.symbol, empty.title, empty.message,
                                                      std::nullopt, this));
        layout->addStretch(1);
        return;
    }
    // The model is parented to the view and the delegate to the list, so Qt deletes them with
    // their parents.
    m_model = new DocumentLinesModel(std::move(content), formatLocale(), this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("linesList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new LineCardDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Adjust lays the items out again on resize, so sizeHint re-measures name wrapping at the new
    // width. The sizes stay non-uniform because cards differ in height.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(false);
    // The panel's colour shows through between the cards.
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_list);
}

} // namespace vellora::inspector::views
