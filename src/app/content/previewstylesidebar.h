// SPDX-License-Identifier: MIT
// The sidebar of a document window: the document's attachments, one row each, after the
// opened PDF itself when the invoice came in one.
#pragma once

#include "app/content/attachmentrow.h"
#include "app/content/sidebaritem.h"
#include "model/ublattachment.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>
#include <vector>

class QListView;

namespace vellora::app::content {

// The entries as list rows, in order: attachments in document order, after the opened PDF
// when there is one. Each row is tagged with its sidebar item.
class AttachmentListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentListModel)

public:
    enum Role
    {
        DetailRole = Qt::UserRole + 1, // QStringList: the detail line's texts
        ItemIdRole,                    // QString: the row's SidebarItem id
        DescriptionRole,               // QString: the description line, "" for none
    };

    explicit AttachmentListModel(std::vector<SidebarEntry> entries, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The item a row stands for; nullopt for an invalid index.
    std::optional<SidebarItem> item(const QModelIndex &index) const;
    // The row of an item, an invalid index for an item without a row (the XML source).
    QModelIndex indexOf(const std::optional<SidebarItem> &item) const;

    const PreviewStyleAttachmentRow &row(int row) const { return m_entries.at(row).row; }
    // Changes the texts of the row of `item` (the opened file's, after it is saved under
    // another name); nothing for an item without a row.
    void setRow(const SidebarItem &item, PreviewStyleAttachmentRow row);

private:
    std::vector<SidebarEntry> m_entries;
};

// Paints a row: the name on one line, under it the type label, bullet and size in the
// secondary colour, and the description, if any, on a third line; the selection as a rounded
// highlight.
class AttachmentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentRowDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The sidebar column: the list of entries with single selection, or, without any, a centred
// note that the document has no attachments. Drawn on the control background colour.
class PreviewStyleSidebar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewStyleSidebar)

public:
    explicit PreviewStyleSidebar(std::vector<model::UBLAttachment> attachments,
                                 QWidget *parent = nullptr);
    explicit PreviewStyleSidebar(std::vector<SidebarEntry> entries, QWidget *parent = nullptr);

    // The list; nullptr when the document has no attachments.
    QListView *listView() const { return m_list; }
    AttachmentListModel *listModel() const { return m_model; }

    // Shows `selection` in the list without emitting selectionChosen.
    void setSelection(const std::optional<SidebarItem> &selection);

signals:
    // The user chose a row, or cleared the selection (nullopt).
    void selectionChosen(const std::optional<vellora::app::content::SidebarItem> &selection);

private:
    void listSelectionChanged();

    QListView *m_list = nullptr;
    AttachmentListModel *m_model = nullptr;
    bool m_settingSelection = false;
};

} // namespace vellora::app::content
