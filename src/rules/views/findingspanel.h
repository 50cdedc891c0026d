// SPDX-License-Identifier: MIT
// The EN 16931 findings of a document: a status in the toolbar and the list it opens.
#pragma once

#include "rules/views/findingsreport.h"

#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace vellora::rules::views {

// The status: its icon and text say whether the invoice meets EN 16931 (findingsStatusText),
// "Checking EN 16931…" until the findings are known. Checkable: it opens and closes the list,
// also while the check runs.
class FindingsStatusButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindingsStatusButton)

public:
    explicit FindingsStatusButton(QWidget *parent = nullptr);

    // nullopt while the check runs.
    void setCount(const std::optional<FindingsCount> &count);
    FindingsState state() const { return m_state; }

private:
    FindingsState m_state = FindingsState::checking;
};

// The list of findings. Ctrl+C here asks for the rows selected to be copied (copyRequested)
// before the window's Copy sees it.
class FindingsListView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindingsListView)

public:
    explicit FindingsListView(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Messages wrap to the message column's width: the rows are laid out again when it
    // changes.
    void resizeEvent(QResizeEvent *event) override;

signals:
    void copyRequested();
};

// The findings list with its status line and "Copy All". A click on a row, or Enter, asks
// for the row's line in the XML source (lineChosen). Where the document has a rendering,
// "Show in Invoice" (a button, and the list's context menu) asks for the selected row's
// value in it (valueChosen).
class FindingsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindingsPanel)

public:
    explicit FindingsPanel(QWidget *parent = nullptr);

    // nullopt while the check runs. Rows in the table's language (messageLanguage()).
    void setFindings(const std::optional<std::vector<Finding>> &findings);

    const std::vector<FindingRow> &rows() const { return m_rows; }
    FindingsListView *listView() const { return m_list; }
    QPushButton *copyAllButton() const { return m_copyAll; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *showInInvoiceButton() const { return m_showInInvoice; }

    // Offers "Show in Invoice"; it is hidden until the document has a rendering.
    void setShowInInvoiceAvailable(bool available);
    bool isShowInInvoiceAvailable() const { return m_showInInvoiceAvailable; }
    // Asks for the value of the selected row (the current one) in the rendering.
    void showSelectedInInvoice();

    // The text of the rows selected, or of all rows, as findingsText; the clipboard gets it.
    QString selectedText() const;
    void copySelection() const;
    void copyAll() const;

signals:
    void lineChosen(long line);
    // The finding's line in the XML; nullopt for a finding without one.
    void valueChosen(std::optional<long> line);

private:
    void chooseRow(const QModelIndex &index);
    void showContextMenu(const QPoint &point);
    void updateShowInInvoice();

    std::vector<FindingRow> m_rows;
    QLabel *m_status;
    QPushButton *m_copyAll;
    QPushButton *m_showInInvoice;
    bool m_showInInvoiceAvailable = false;
    FindingsListView *m_list;
    QStandardItemModel *m_model;
};

} // namespace vellora::rules::views
