// SPDX-License-Identifier: MIT
#include "app/content/previewstylesidebar.h"

#include "ui/localization.h"
#include "ui/symbolview.h"
#include "ui/theme.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

namespace vellora::app::content {

namespace {

// Row geometry in device-independent pixels.
constexpr int highlightMarginX = 8; // between the list's edge and the selection highlight
// Keeps a highlight one pixel inside its row at top and bottom, so the highlights of two adjacent
// rows never touch; sizeHint counts this margin twice in each row's height.
constexpr int highlightMarginY = 1;
constexpr int contentPaddingX = 8; // between the highlight's edge and the texts
constexpr int rowInset = 4;        // above and below the texts
constexpr int lineSpacing = 4;     // between the name and the detail line
constexpr int detailSpacing = 4;   // between the texts of the detail line
// Corner radius shared by the selected highlight and the fainter hover highlight.
constexpr qreal highlightRadius = 6;

// Used by both paint and sizeHint, so the height reserved for the name line is measured with the
// same font the name is drawn in.
QFont nameFont()
{
    QFont font = ui::theme::subheadline();
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

AttachmentListModel::AttachmentListModel(std::vector<SidebarEntry> entries, QObject *parent)
    : QAbstractListModel(parent), m_entries(std::move(entries))
{}

// A flat list: any valid parent has no children, and the root has one row per entry.
int AttachmentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant AttachmentListModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index of another model, an out-of-range row or one with a parent, so the at()
    // calls below only see rows that exist.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const PreviewStyleAttachmentRow &texts = m_entries.at(index.row()).row;
    switch (role) {
    case Qt::DisplayRole:
        return texts.name;
    case Qt::ToolTipRole:
        // The tooltip is the name alone, or the name with the description on a second line.
        return texts.description.isEmpty() ? texts.name
                                           : texts.name + QLatin1Char('\n') + texts.description;
    case Qt::AccessibleDescriptionRole:
        // Reads the detail texts joined by spaces, then the description after a comma; for example
        // detail ["A", "B"] with description "C" gives "A B, C".
        return texts.description.isEmpty()
                   ? texts.detail.join(QLatin1Char(' '))
                   : texts.detail.join(QLatin1Char(' ')) + QStringLiteral(", ") + texts.description;
    case DetailRole:
        return texts.detail;
    case DescriptionRole:
        return texts.description;
    case ItemIdRole:
        // The text id of the row's SidebarItem, built by SidebarItem::id.
        return QString::fromStdString(m_entries.at(index.row()).item.id());
    default:
        return {};
    }
}

std::optional<SidebarItem> AttachmentListModel::item(const QModelIndex &index) const
{
    // Checks the model as well, so an index from another model gives nullopt rather than one of
    // this model's items; the item is returned by value.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= rowCount()) {
        return std::nullopt;
    }
    return m_entries.at(index.row()).item;
}

QModelIndex AttachmentListModel::indexOf(const std::optional<SidebarItem> &item) const
{
    if (!item) {
        return {};
    }
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].item == *item) {
            return index(static_cast<int>(row));
        }
    }
    return {};
}

void AttachmentListModel::setRow(const SidebarItem &item, PreviewStyleAttachmentRow row)
{
    const QModelIndex changed = indexOf(item);
    if (!changed.isValid()) {
        return;
    }
    m_entries[static_cast<std::size_t>(changed.row())].row = std::move(row);
    emit dataChanged(changed, changed);
}

void AttachmentRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // The font, pen and brush set below are restored at the end, so they do not carry over to the
    // next row painted.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Inactive when the window is not active, so the highlight and text colours follow the
    // palette's inactive group.
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QRect highlight = option.rect.adjusted(highlightMarginX, highlightMarginY,
                                                 -highlightMarginX, -highlightMarginY);
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(option.palette.color(group, QPalette::Highlight));
        painter->drawRoundedRect(highlight, highlightRadius, highlightRadius);
    } else if (option.state.testFlag(QStyle::State_MouseOver)) {
        QColor hover = option.palette.color(group, QPalette::Highlight);
        hover.setAlphaF(0.12f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(hover);
        painter->drawRoundedRect(highlight, highlightRadius, highlightRadius);
    }

    const QRect content =
        highlight.adjusted(contentPaddingX, rowInset, -contentPaddingX, -rowInset);
    const QColor primary =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // Secondary texts use the placeholder colour; on a selected row they use the highlighted text
    // colour at 75% opacity so they stay readable on the highlight.
    QColor secondary = option.palette.color(group, QPalette::PlaceholderText);
    if (selected) {
        secondary = primary;
        secondary.setAlphaF(0.75f);
    }

    // The name, limited to one line.
    const QFont name = nameFont();
    const QFontMetrics nameMetrics(name);
    painter->setFont(name);
    painter->setPen(primary);
    const QRect nameRect(content.left(), content.top(), content.width(), nameMetrics.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                             content.width()));

    // The detail line: its texts side by side, each elided to what is left.
    const QFont caption = ui::theme::caption();
    const QFontMetrics captionMetrics(caption);
    painter->setFont(caption);
    painter->setPen(secondary);
    int x = content.left();
    // QRect::bottom() is the last pixel row of the name, so adding 1 starts just below it, then
    // lineSpacing leaves the gap to the detail line.
    const int y = nameRect.bottom() + 1 + lineSpacing;
    const QStringList detail = index.data(AttachmentListModel::DetailRole).toStringList();
    // Each part gets only the width still left on the line: with 200 pixels of content and a first
    // part 120 wide, x moves on by 124 and the second part is elided to the remaining 76; once
    // nothing is left the rest is not drawn.
    for (const QString &part : detail) {
        // right() is inclusive, hence the +1 to get the true remaining width.
        const int available = content.right() + 1 - x;
        if (available <= 0) {
            break;
        }
        const QString shown = captionMetrics.elidedText(part, Qt::ElideRight, available);
        const int width = captionMetrics.horizontalAdvance(shown);
        painter->drawText(QRect(x, y, width, captionMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += width + detailSpacing;
    }

    // The description, limited to one line.
    const QString description = index.data(AttachmentListModel::DescriptionRole).toString();
    // A third line below the detail line, in the caption font and secondary colour set above;
    // sizeHint adds its height only when the description is not empty.
    if (!description.isEmpty()) {
        painter->drawText(QRect(content.left(), y + captionMetrics.height() + lineSpacing,
                                content.width(), captionMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          captionMetrics.elidedText(description, Qt::ElideRight, content.width()));
    }
    painter->restore();
}

QSize AttachmentRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const int caption = QFontMetrics(ui::theme::caption()).height();
    // Sums margins, insets, the name line, the gap and the detail line: with a 17 pixel name font
    // and a 13 pixel caption font that is 2 + 8 + 17 + 4 + 13 = 44, and 61 with a description.
    int height = 2 * highlightMarginY + 2 * rowInset + QFontMetrics(nameFont()).height() +
                 lineSpacing + caption;
    if (!index.data(AttachmentListModel::DescriptionRole).toString().isEmpty()) {
        height += lineSpacing + caption;
    }
    // The width is the one offered, so each row spans the list.
    return {option.rect.width(), height};
}

// Turns the attachments into entries with attachmentEntries, then builds the same sidebar as from
// entries.
PreviewStyleSidebar::PreviewStyleSidebar(std::vector<model::UBLAttachment> attachments,
                                         QWidget *parent)
    : PreviewStyleSidebar(attachmentEntries(attachments), parent)
{}

PreviewStyleSidebar::PreviewStyleSidebar(std::vector<SidebarEntry> entries, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(ui::localized(QT_TRANSLATE_NOOP("Localizable", "app.name")));
    setBackgroundRole(QPalette::Window); // the control background
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Without entries the list and model stay null, which listView, listModel and setSelection
    // rely on; the return also skips the selection connection.
    if (entries.empty()) {
        // A note in the middle of the column.
        auto *note = new QWidget(this);
        note->setObjectName(QStringLiteral("noAttachmentsNote"));
        auto *noteLayout = new QVBoxLayout(note);
        noteLayout->setSpacing(12);
        auto *icon = new ui::SymbolView(QStringLiteral("paperclip"), 32, note);
        auto *text = new QLabel(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "attachments.no_attachments")), note);
        text->setObjectName(QStringLiteral("noAttachmentsText"));
        text->setFont(ui::theme::subheadline());
        text->setForegroundRole(QPalette::PlaceholderText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        noteLayout->addWidget(icon, 0, Qt::AlignHCenter);
        noteLayout->addWidget(text);
        // The equal stretches above and below centre the note vertically in the column.
        layout->addStretch(1);
        layout->addWidget(note);
        layout->addStretch(1);
        return;
    }

    m_model = new AttachmentListModel(std::move(entries), this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("attachmentList"));
    m_list->setAccessibleName(ui::localized(QT_TRANSLATE_NOOP("Localizable", "attachments.list")));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new AttachmentRowDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setUniformItemSizes(false); // a row with a description is a line taller
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows are elided to the column's width, so no horizontal scrolling is needed.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Sidebar style: the rows sit on the column's own background, not on a text background.
    m_list->setBackgroundRole(QPalette::Window);
    m_list->viewport()->setBackgroundRole(QPalette::Window);
    m_list->setAutoFillBackground(false);
    m_list->setSpacing(0);
    // The vertical margins only apply when the list is shown; the note keeps the zero margins set
    // above.
    layout->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(m_list);

    // The selection model exists only after setModel, so this connection has to follow it.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PreviewStyleSidebar::listSelectionChanged);
}

void PreviewStyleSidebar::setSelection(const std::optional<SidebarItem> &selection)
{
    if (!m_list) {
        return;
    }
    // Selecting here emits selectionChanged at once; the flag makes listSelectionChanged ignore
    // it, so a selection set by code is not reported back as the user's choice.
    m_settingSelection = true;
    const QModelIndex index = m_model->indexOf(selection);
    if (index.isValid()) {
        // Setting the current index as well as the selection keeps keyboard navigation starting
        // from the shown row.
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        m_list->selectionModel()->clearSelection();
    }
    m_settingSelection = false;
}

void PreviewStyleSidebar::listSelectionChanged()
{
    if (m_settingSelection) {
        return;
    }
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    // With single row selection at most one row is selected; an empty selection is reported as
    // nullopt.
    emit selectionChosen(selected.isEmpty() ? std::nullopt : m_model->item(selected.first()));
}

} // namespace vellora::app::content
