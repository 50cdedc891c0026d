// SPDX-License-Identifier: MIT
#include "rules/views/findingspanel.h"

#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vellora::rules::views {

namespace {

// The order here is the order of the header labels and of the items in each appendRow; columnCount
// sizes the model.
enum Column
{
    severityColumn,
    ruleColumn,
    lineColumn,
    messageColumn,
    columnCount,
};

// The return after the switch covers a value outside the four enumerators.
QString stateSymbol(FindingsState state)
{
    switch (state) {
    case FindingsState::checking:
        return QStringLiteral("hourglass");
    case FindingsState::meets:
        return QStringLiteral("checkmark.seal");
    case FindingsState::warnings:
        return QStringLiteral("exclamationmark.triangle");
    case FindingsState::errors:
        return QStringLiteral("xmark.octagon");
    }
    return QStringLiteral("hourglass");
}

// notChecked takes precedence over severity: such a row shows the question mark whatever its
// severity, and any severity other than error shows the triangle.
QString rowSymbol(const FindingRow &row)
{
    if (row.notChecked) {
        return QStringLiteral("questionmark.circle");
    }
    return row.severity == Severity::error ? QStringLiteral("xmark.octagon")
                                           : QStringLiteral("exclamationmark.triangle");
}

// Rows as tall as their message wrapped to the message column's width.
class WrappingDelegate final : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

    // Only the message column grows; other columns keep the default hint. The text is wrapped in a
    // box as wide as the column less both margins and 100000 pixels tall, and the row takes that
    // height plus 4 when it exceeds the default. Example: a 50-pixel column with margin 10 leaves
    // 30, raised to the floor of 40.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() != messageColumn) {
            return size;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // The text's margins inside the cell, as the style draws them.
        const int margin =
            m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        const int width = std::max(40, m_view->columnWidth(messageColumn) - 2 * margin);
        const QRect text = QFontMetrics(item.font).boundingRect(QRect(0, 0, width, 100000),
                                                                Qt::TextWordWrap, item.text);
        size.setHeight(std::max(size.height(), text.height() + 4));
        return size;
    }

private:
    QTreeView *m_view;
};

} // namespace

FindingsStatusButton::FindingsStatusButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("findingsStatusButton"));
    setCheckable(true);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.show")));
    // Starts with no count, the same state as before any check has reported.
    setCount(std::nullopt);
}

void FindingsStatusButton::setCount(const std::optional<FindingsCount> &count)
{
    m_state = findingsState(count);
    setIcon(ui::symbolIcon(stateSymbol(m_state)));
    setText(findingsStatusText(count));
    // A screen reader hears what the button shows and what it opens.
    // Enabled while checking too: its text stays readable, and the list it opens says that
    // the check runs until the findings come.
    setAccessibleName(text());
}

FindingsListView::FindingsListView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("findingsList"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Rows must be allowed different heights, or the delegate's wrapped heights would be ignored.
    setUniformRowHeights(false);
    setWordWrap(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setAccessibleName(ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.list")));
    setItemDelegate(new WrappingDelegate(this));
}

// Accepting the override and returning true turns the Copy keys into a plain key press for
// keyPressEvent instead of a shortcut elsewhere in the window.
bool FindingsListView::event(QEvent *event)
{
    // Ctrl+C copies the rows here, not whatever the window's Copy would.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void FindingsListView::keyPressEvent(QKeyEvent *event)
{
    // The view holds no finding rows, so it only emits copyRequested and the panel's copySelection
    // builds the text.
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FindingsListView::resizeEvent(QResizeEvent *event)
{
    // Wrapped heights depend on the message column's width, which the stretching last section
    // changes on every resize, so rows are laid out again.
    QTreeView::resizeEvent(event);
    scheduleDelayedItemsLayout();
}

FindingsPanel::FindingsPanel(QWidget *parent)
    : QWidget(parent), m_status(new QLabel(this)),
      m_copyAll(new QPushButton(
          ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.copy_all")), this)),
      m_showInInvoice(new QPushButton(
          ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.show_in_invoice")), this)),
      m_list(new FindingsListView(this)), m_model(new QStandardItemModel(0, columnCount, this))
{
    setObjectName(QStringLiteral("findingsPanel"));
    setAccessibleName(ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.show")));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(10, 4, 10, 4);
    m_status->setObjectName(QStringLiteral("findingsStatus"));
    m_status->setFont(ui::theme::headline());
    m_status->setTextFormat(Qt::PlainText);
    row->addWidget(m_status, 1);
    m_copyAll->setObjectName(QStringLiteral("copyAllFindingsButton"));
    m_copyAll->setIcon(ui::symbolIcon(QStringLiteral("doc.on.doc")));
    m_showInInvoice->setObjectName(QStringLiteral("showInInvoiceButton"));
    // Stays hidden until setShowInInvoiceAvailable(true).
    m_showInInvoice->hide();
    row->addWidget(m_showInInvoice);
    row->addWidget(m_copyAll);
    column->addWidget(header);

    m_model->setHorizontalHeaderLabels({
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_severity")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_rule")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_line")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.column_message")),
    });
    m_list->setModel(m_model);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Fixed starting widths in pixels; the message column, the last section, stretches over the
    // rest.
    m_list->header()->resizeSection(severityColumn, 130);
    m_list->header()->resizeSection(ruleColumn, 110);
    m_list->header()->resizeSection(lineColumn, 60);
    // Dragging a column border also changes wrapping, so the list is laid out again.
    connect(m_list->header(), &QHeaderView::sectionResized, m_list,
            [this] { m_list->doItemsLayout(); });
    column->addWidget(m_list, 1);
    // Focus given to the panel goes to the list, where the keyboard copy works.
    setFocusProxy(m_list);

    connect(m_copyAll, &QPushButton::clicked, this, &FindingsPanel::copyAll);
    connect(m_list, &FindingsListView::copyRequested, this, &FindingsPanel::copySelection);
    // A click and an activation both lead to chooseRow, which asks for the line only when the row
    // has one.
    connect(m_list, &QTreeView::clicked, this, &FindingsPanel::chooseRow);
    connect(m_list, &QTreeView::activated, this, &FindingsPanel::chooseRow);
    connect(m_showInInvoice, &QPushButton::clicked, this, &FindingsPanel::showSelectedInInvoice);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &FindingsPanel::showContextMenu);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FindingsPanel::updateShowInInvoice);
    // The panel starts empty: no rows, copy-all disabled, status text for no findings yet.
    setFindings(std::nullopt);
}

// m_rows and the model's rows are rebuilt together in the same order, so model row n is m_rows[n];
// every handler below relies on that and checks the row against m_rows.size().
void FindingsPanel::setFindings(const std::optional<std::vector<Finding>> &findings)
{
    m_model->removeRows(0, m_model->rowCount());
    m_rows = findings ? findingRows(*findings, messageLanguage()) : std::vector<FindingRow>();
    m_status->setText(
        findingsStatusText(findings ? std::optional(countFindings(*findings)) : std::nullopt));
    for (const FindingRow &finding : m_rows) {
        auto *severity =
            new QStandardItem(ui::symbolIcon(rowSymbol(finding)), finding.severityText);
        auto *rule = new QStandardItem(finding.rule);
        auto *line = new QStandardItem(finding.lineText);
        line->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *message = new QStandardItem(finding.message);
        // The tooltip holds the whole message, readable even where the wrapped cell is short.
        message->setToolTip(finding.message);
        m_model->appendRow({severity, rule, line, message});
    }
    m_copyAll->setEnabled(!m_rows.empty());
    // Removing the rows can leave no current index, so the Show in invoice button is re-evaluated.
    updateShowInInvoice();
}

void FindingsPanel::setShowInInvoiceAvailable(bool available)
{
    m_showInInvoiceAvailable = available;
    // Visibility follows availability, while enablement also needs a current row.
    m_showInInvoice->setVisible(available);
    updateShowInInvoice();
}

void FindingsPanel::updateShowInInvoice()
{
    const QModelIndex current = m_list->currentIndex();
    // The bound check keeps a stale current index from pointing past m_rows.
    m_showInInvoice->setEnabled(m_showInInvoiceAvailable && current.isValid() &&
                                current.row() < static_cast<int>(m_rows.size()));
}

void FindingsPanel::showSelectedInInvoice()
{
    const QModelIndex current = m_list->currentIndex();
    if (!m_showInInvoiceAvailable || !current.isValid() ||
        current.row() >= static_cast<int>(m_rows.size())) {
        return;
    }
    // Emits the row's line as stored, an optional that may be empty.
    emit valueChosen(m_rows[static_cast<std::size_t>(current.row())].line);
}

void FindingsPanel::showContextMenu(const QPoint &point)
{
    const QModelIndex index = m_list->indexAt(point);
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) {
        return;
    }
    // The current index is set first because the Show in invoice action reads the current index,
    // not the point clicked.
    m_list->setCurrentIndex(index);
    const FindingRow &row = m_rows[static_cast<std::size_t>(index.row())];
    QMenu menu(this);
    QAction *source =
        menu.addAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "findings.show_in_source")));
    // A row without a line offers the source item disabled.
    source->setEnabled(row.line.has_value());
    connect(source, &QAction::triggered, this, [this, index] { chooseRow(index); });
    if (m_showInInvoiceAvailable) {
        QAction *invoice = menu.addAction(m_showInInvoice->text());
        connect(invoice, &QAction::triggered, this, &FindingsPanel::showSelectedInInvoice);
    }
    // exec blocks until the menu closes; the lambda holds its own copy of index.
    menu.exec(m_list->viewport()->mapToGlobal(point));
}

QString FindingsPanel::selectedText() const
{
    // std::set sorts the rows and drops duplicates, so the copy follows list order, not selection
    // order: selecting row 5 and then row 2 copies 2 before 5.
    std::set<int> selected;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows()) {
        selected.insert(index.row());
    }
    std::vector<FindingRow> rows;
    for (const int row : selected) {
        rows.push_back(m_rows[static_cast<std::size_t>(row)]);
    }
    return findingsText(rows);
}

void FindingsPanel::copySelection() const
{
    const QString text = selectedText();
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

void FindingsPanel::copyAll() const
{
    // The status line heads the copy, followed by every row whatever the selection.
    QApplication::clipboard()->setText(m_status->text() + QLatin1Char('\n') + findingsText(m_rows));
}

void FindingsPanel::chooseRow(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) {
        return;
    }
    // A row without a line emits nothing.
    if (const std::optional<long> line = m_rows[static_cast<std::size_t>(index.row())].line) {
        emit lineChosen(*line);
    }
}

} // namespace vellora::rules::views
