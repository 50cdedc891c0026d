// SPDX-License-Identifier: MIT
#include "xmltreeview.h"

#include "spinner.h"
#include "ui/localization.h"
#include "ui/theme.h"
#include "xmltreemodel.h"
#include "xmlview/xmltreeparser.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace vellora::xmlview::views {

namespace {

// Equal stretches above and below the items keep the column vertically centred. Items keep the
// given order and are reparented to the new page, which belongs to `parent`.
QWidget *centredColumn(QWidget *parent, std::initializer_list<QWidget *> items, int spacing)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    for (QWidget *item : items) {
        // A wrapping label takes the full width, so its lines are measured at the width it
        // gets; everything else is centred at its own size.
        auto *label = qobject_cast<QLabel *>(item);
        layout->addWidget(item, 0, label && label->wordWrap() ? Qt::Alignment() : Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return page;
}

// The error panel's warning sign: an orange triangle with an exclamation mark, 32 points.
// (The icon theme's dialog-warning is a speech bubble around a triangle, which loses its
// mark when drawn in one colour.)
class WarningSign final : public QWidget
{
public:
    // The fixed 32×32 size keeps layouts from stretching the sign, so the path coordinates in
    // paintEvent map one to one onto pixels.
    explicit WarningSign(QWidget *parent) : QWidget(parent) { setFixedSize(32, 32); }

protected:
    // The triangle's apex is at (16,3) and its base runs from (2,28) to (30,28). The bar spans x
    // 14.5–17.5, centred on 16, and y 10–20; the dot of radius 1.8 sits below it at y 23.5. The
    // colour is read from the current palette on each paint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor orange = ui::theme::named(ui::theme::Named::orange, palette());
        QPainterPath triangle;
        triangle.moveTo(16, 3);
        triangle.lineTo(30, 28);
        triangle.lineTo(2, 28);
        triangle.closeSubpath();
        painter.setPen(QPen(orange, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(triangle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(orange);
        painter.drawRoundedRect(QRectF(14.5, 10, 3, 10), 1.5, 1.5);
        painter.drawEllipse(QPointF(16, 23.5), 1.8, 1.8);
    }
};

// The PlaceholderText role gives the label the palette's subdued text colour instead of the normal
// foreground.
QLabel *secondaryLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

// Folding is done by the model, which adds and removes rows, and nesting is drawn by the delegate
// from each row's depth. That is why the tree's own decoration, indentation and expansion are all
// turned off. A double click on any row emits toggleRequested; the owner decides whether it does
// anything.
XMLRowsView::XMLRowsView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setHeaderHidden(true);
    setUniformRowHeights(false); // rows with attributes are taller; heights come lazily
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit toggleRequested(index.row()); });
}

// Only a left press inside the disclosure control toggles. The delegate computes that rectangle
// from the row's visual rect and its DepthRole. The row becomes current first, so keyboard focus
// follows the toggled row. The press is then consumed, so the base class neither selects nor
// starts a drag. Presses anywhere else get normal selection handling.
void XMLRowsView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const int depth = index.data(XMLTreeModel::DepthRole).toInt();
        if (XMLNodeDelegate::controlRect(visualRect(index), depth)
                .contains(event->position().toPoint())) {
            setCurrentIndex(index);
            emit toggleRequested(index.row());
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

// Right only opens a closed row and Left only closes an open one. For example, Left on an expanded
// row emits toggleRequested, while Left on a collapsed row falls through to QTreeView's default
// move. Rows without HasContentRole never toggle, so these keys reach the base class for them.
void XMLRowsView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex index = currentIndex();
    if (index.isValid()) {
        const bool expanded = index.data(XMLTreeModel::ExpandedRole).toBool();
        const bool toggles = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                             event->key() == Qt::Key_Enter ||
                             (event->key() == Qt::Key_Right && !expanded) ||
                             (event->key() == Qt::Key_Left && expanded);
        if (toggles && index.data(XMLTreeModel::HasContentRole).toBool()) {
            emit toggleRequested(index.row());
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

// Carries a parse result from the worker to the UI thread: rows on success, otherwise the error
// text. finishLoad tests rows first.
struct XMLTreeView::Outcome
{
    std::unique_ptr<XMLTreeRows> rows;
    QString error;
};

// Builds a header bar over a stack of four pages (empty, loading, error, rows) and ends with
// refresh(). m_isLoading starts true with no rows and no error, so a new view shows the loading
// page, but no parse runs until showEvent or an explicit loadXML.
XMLTreeView::XMLTreeView(std::shared_ptr<const std::string> xmlContent, QWidget *parent)
    : QWidget(parent), m_xmlContent(std::move(xmlContent)), m_model(new XMLTreeModel(this)),
      m_delegate(new XMLNodeDelegate(this)), m_spinnerTimer(new QTimer(this))
{
    // Parses still running when the application quits finish before it goes: their results
    // are delivered through the application object.
    static const bool waitsAtQuit = [] {
        // The function-local static makes this connection only once per process, however many
        // views are built. The application object is its context, so QCoreApplication::instance()
        // must already exist when the first view is constructed.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(),
                         [] { QThreadPool::globalInstance()->waitForDone(); });
        return true;
    }();
    Q_UNUSED(waitsAtQuit);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header bar: title, then a spinner or the node count.
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("treeHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    auto *title =
        new QLabel(ui::localized(QT_TRANSLATE_NOOP("Localizable", "XML Tree View")), header);
    title->setObjectName(QStringLiteral("treeTitle"));
    title->setFont(ui::theme::headline());
    headerLayout->addWidget(title);
    headerLayout->addStretch(1);
    // The spinner and the count share the header's right side. refresh shows the spinner only
    // while loading and the count only when there are rows. After an error, neither is visible.
    m_headerSpinner = new Spinner(16, header);
    headerLayout->addWidget(m_headerSpinner);
    m_countLabel = secondaryLabel(QString(), ui::theme::caption(), header);
    m_countLabel->setObjectName(QStringLiteral("nodeCount"));
    headerLayout->addWidget(m_countLabel);
    layout->addWidget(header);

    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);

    m_emptyPage = new QWidget(m_stack);
    m_stack->addWidget(m_emptyPage);

    m_loadingPage = centredColumn(
        m_stack,
        {new Spinner(32, m_stack),
         secondaryLabel(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Parsing XML...")),
                        ui::theme::body(), m_stack)},
        12);
    m_stack->addWidget(m_loadingPage);

    auto *warning = new WarningSign(m_stack);
    warning->setObjectName(QStringLiteral("errorSymbol"));
    auto *errorTitle =
        new QLabel(ui::localized(QT_TRANSLATE_NOOP("Localizable", "XML Parsing Error")), m_stack);
    QFont titleFont = ui::theme::title2();
    titleFont.setWeight(QFont::Medium);
    errorTitle->setFont(titleFont);
    // Word wrap makes centredColumn give this label the full width. It is selectable so the
    // reader's message can be copied.
    m_errorLabel = secondaryLabel(QString(), ui::theme::body(), m_stack);
    m_errorLabel->setObjectName(QStringLiteral("errorMessage"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignHCenter);
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorPage = centredColumn(m_stack, {warning, errorTitle, m_errorLabel}, 12);
    m_errorPage->layout()->setContentsMargins(20, 20, 20, 20);
    m_stack->addWidget(m_errorPage);

    m_rowsView = new XMLRowsView(m_stack);
    m_rowsView->setAccessibleName(ui::localized(QT_TRANSLATE_NOOP("Localizable", "XML Source")));
    m_rowsView->setModel(m_model);
    m_rowsView->setItemDelegate(m_delegate);
    m_stack->addWidget(m_rowsView);
    // Toggle requests from both mouse and keyboard all end up in toggleExpansion.
    connect(m_rowsView, &XMLRowsView::toggleRequested, this, &XMLTreeView::toggleExpansion);

    // While an expansion is pending its row shows a turning spinner.
    m_spinnerTimer->setInterval(50);
    // Each 50 ms tick turns the phase by 30 degrees, so a full turn takes 12 ticks (600 ms) and
    // the phase stays within 0–330. The whole viewport is repainted because the pending rows are
    // not tracked here.
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        m_spinnerPhase = (m_spinnerPhase + 30) % 360;
        m_delegate->setSpinnerPhase(m_spinnerPhase);
        m_rowsView->viewport()->update();
    });

    // Picks the first page from the initial state, which is the loading page.
    refresh();
}

// The model lets go of its rows and hands them to releaseRows, so a large tree is freed on a
// worker rather than during destruction.
XMLTreeView::~XMLTreeView()
{
    releaseRows(m_model->setRows(nullptr));
}

// The same pointer, or two pointers to equal text, returns without a new parse; both null counts
// as the same. In the hidden case, the generation bump makes any parse in flight stale. Clearing
// m_loadInFlight and the rows lets the next showEvent start a fresh parse.
void XMLTreeView::setXmlContent(std::shared_ptr<const std::string> xmlContent)
{
    if (xmlContent == m_xmlContent ||
        (xmlContent && m_xmlContent && *xmlContent == *m_xmlContent)) {
        return;
    }
    m_xmlContent = std::move(xmlContent);
    if (isVisible()) {
        loadXML();
    } else {
        // Parsed again when the view next appears.
        ++m_generation;
        m_loadInFlight = false;
        m_isLoading = true;
        m_errorMessage.reset();
        releaseRows(m_model->setRows(nullptr));
        refresh();
    }
}

const XMLTreeRows *XMLTreeView::rows() const
{
    return m_model->rows();
}

// The checks run in order of priority: a stored error wins over rows, and rows win over the
// loading flag.
XMLTreeView::Content XMLTreeView::content() const
{
    if (m_errorMessage) {
        return Content::error;
    }
    if (m_model->rows()) {
        return Content::tree;
    }
    return m_isLoading ? Content::loading : Content::nothing;
}

QString XMLTreeView::nodeCountText() const
{
    if (m_isLoading || !m_model->rows()) {
        return {};
    }
    return ui::localized(QT_TRANSLATE_NOOP("Localizable", "%1 nodes"))
        .arg(m_model->rows()->nodeCount());
}

// The generation is bumped first, so the queued delivery of any earlier parse fails its check. The
// old tree and cached row heights are dropped before the page switches to loading. The worker
// captures a QPointer and its own shared_ptr to the text, never `this`. The text therefore stays
// alive if the view is destroyed or given new content mid-parse.
void XMLTreeView::loadXML()
{
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    m_loadInFlight = true;
    m_errorMessage.reset();
    m_delegate->clearSizeCache();
    releaseRows(m_model->setRows(nullptr));
    refresh();

    QPointer<XMLTreeView> self(this);
    std::shared_ptr<const std::string> text = m_xmlContent;
    QThreadPool::globalInstance()->start([self, generation, text] {
        // Held by shared_ptr so the delivery lambda can hand it on: moved into finishLoad, or
        // captured by a freeing task.
        auto outcome = std::make_shared<Outcome>();
        XMLTreeParser parser;
        // A null text is parsed as an empty string, so it ends on the error page like any other
        // failed parse.
        XMLParseResult result = parser.parse(text ? *text : std::string());
        if (auto *node = std::get_if<XMLNode>(&result)) {
            // The rows of the default expansion are laid out here too, off the UI thread.
            outcome->rows =
                std::make_unique<XMLTreeRows>(std::make_shared<const XMLNode>(std::move(*node)));
        } else {
            outcome->error = errorText(std::get<XMLParseError>(result));
        }
        // The application object outlives every window; the view may not, so it is looked
        // up again on the UI thread.
        QCoreApplication *application = QCoreApplication::instance();
        if (!application) {
            return; // the program is ending
        }
        // A queued call on the application object runs on the UI thread. The view is also
        // destroyed there, so the QPointer check and the use of `self` cannot interleave with its
        // deletion. A stale outcome with rows is freed when the pool task that captured it
        // finishes; a stale error is simply dropped.
        QMetaObject::invokeMethod(
            application,
            [self, generation, outcome]() mutable {
                if (self && self->m_generation == generation) {
                    self->finishLoad(std::move(*outcome));
                } else if (outcome->rows) {
                    // A stale tree is freed where its size does not hold up the UI.
                    QThreadPool::globalInstance()->start([stale = std::move(outcome)] {});
                }
            },
            Qt::QueuedConnection);
    });
}

QString errorText(const XMLParseError &error)
{
    // The reader's own wording stays; where it stands is said in the user's language.
    if (const auto *reader = std::get_if<XMLReaderError>(&error)) {
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "Line %1, column %2: %3"))
            .arg(reader->line)
            .arg(reader->column)
            .arg(QString::fromStdString(reader->message));
    }
    return QString::fromStdString(errorDescription(error));
}

// The size cache is cleared before the new rows enter the model, so no height measured for earlier
// rows is reused. loadFinished is emitted after refresh, so listeners already see the new page.
void XMLTreeView::finishLoad(Outcome outcome)
{
    m_loadInFlight = false;
    m_isLoading = false;
    if (outcome.rows) {
        m_delegate->clearSizeCache();
        releaseRows(m_model->setRows(std::move(outcome.rows)));
    } else {
        m_errorMessage = outcome.error;
    }
    refresh();
    emit loadFinished();
}

// A tree of more than 10,000 nodes moves into a shared_ptr captured by an empty pool task, so its
// destructor runs on a worker when the task ends. Smaller trees, and null, are destroyed here when
// the call returns.
void XMLTreeView::releaseRows(std::unique_ptr<XMLTreeRows> rows)
{
    if (rows && rows->nodeCount() > 10'000) {
        QThreadPool::globalInstance()->start(
            [stale = std::shared_ptr<XMLTreeRows>(std::move(rows))] {});
    }
}

// Walks the path from the root, expanding each ancestor's row before stepping into its child,
// because rowOf finds a child's row only once its parent is open. For example, path {2,0} expands
// the root, then the root's third child, then selects that child's first child. An empty path
// selects the root's row. A bad position returns false but leaves the ancestors already opened
// expanded.
bool XMLTreeView::revealNode(const NodePath &path)
{
    const XMLTreeRows *rows = m_model->rows();
    if (!rows) {
        return false;
    }
    const XMLNode *node = &rows->root();
    for (const std::size_t position : path) {
        if (position >= node->children.size()) {
            return false;
        }
        // Each ancestor is on show once the one above it is unfolded.
        const std::optional<std::size_t> row = rows->rowOf(*node);
        if (!row) {
            return false;
        }
        m_model->expand(static_cast<int>(*row)); // nothing for one already unfolded
        node = &node->children[position];
    }
    const std::optional<std::size_t> row = rows->rowOf(*node);
    if (!row) {
        return false;
    }
    const QModelIndex index = m_model->index(static_cast<int>(*row));
    m_rowsView->setCurrentIndex(index);
    // Centring puts the found node mid-screen rather than at an edge.
    m_rowsView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

// toggleAction decides what happens. toggleNow flips the row at once. deferExpansion marks the row
// as expanding, so the delegate draws the spinner, and opens it expansionDelayMs (100 ms) later.
// The node pointer is captured rather than the row, because rows can shift before the timer fires.
// The timer's context is `this`, so the callback never runs after the view is gone.
void XMLTreeView::toggleExpansion(int row)
{
    const XMLTreeRows *rows = m_model->rows();
    if (!rows || row < 0 || static_cast<std::size_t>(row) >= rows->rows().size()) {
        return;
    }
    const auto position = static_cast<std::size_t>(row);
    const XMLNode *node = rows->rows()[position].node;
    switch (rows->toggleAction(position)) {
    case ToggleAction::none:
        return;
    case ToggleAction::toggleNow:
        if (rows->isExpanded(*node)) {
            m_model->collapse(row);
        } else {
            m_model->expand(row);
        }
        return;
    case ToggleAction::deferExpansion:
        break;
    }
    m_model->setExpanding(row, true);
    ++m_pendingExpansions;
    m_spinnerTimer->start();
    const quint64 generation = m_generation;
    QTimer::singleShot(expansionDelayMs, this, [this, node, generation] {
        // Every callback decrements the counter, including stale ones, so the spinner stops only
        // when the last pending expansion ends. For example, with two deferred rows started 30 ms
        // apart, the first callback leaves 1 and the timer keeps running; the second leaves 0 and
        // stops it.
        if (--m_pendingExpansions == 0) {
            m_spinnerTimer->stop();
        }
        // A new generation means a new tree, so `node` may point into freed rows; it is
        // dereferenced only after this check.
        if (generation != m_generation || !m_model->rows()) {
            return; // the tree was replaced meanwhile
        }
        // Rows above may have opened or closed meanwhile: find the node again.
        if (const auto found = m_model->rows()->rowOf(*node)) {
            m_model->expand(static_cast<int>(*found));
            m_model->setExpanding(static_cast<int>(*found), false);
        }
    });
}

// A parse starts only when there is no tree and none is running. A failed parse leaves the rows
// null and the in-flight flag cleared, so each later show parses again.
void XMLTreeView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_model->rows() && !m_loadInFlight) {
        loadXML();
    }
}

// This is the single place where the state is mapped onto widgets, and every state change ends
// here. The error text is set before its page is shown.
void XMLTreeView::refresh()
{
    m_headerSpinner->setVisible(m_isLoading);
    m_countLabel->setText(nodeCountText());
    m_countLabel->setVisible(!m_isLoading && m_model->rows());
    switch (content()) {
    case Content::nothing:
        m_stack->setCurrentWidget(m_emptyPage);
        break;
    case Content::loading:
        m_stack->setCurrentWidget(m_loadingPage);
        break;
    case Content::error:
        m_errorLabel->setText(*m_errorMessage);
        m_stack->setCurrentWidget(m_errorPage);
        break;
    case Content::tree:
        m_stack->setCurrentWidget(m_rowsView);
        break;
    }
}

} // namespace vellora::xmlview::views
