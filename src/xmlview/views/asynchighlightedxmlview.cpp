// SPDX-License-Identifier: MIT
#include "asynchighlightedxmlview.h"

#include "spinner.h"
#include "ui/localization.h"
#include "ui/symbolview.h"
#include "ui/theme.h"
#include "xmltreeview.h"
#include "xmlview/textchunks.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellora::xmlview::views {

namespace {

QString qText(std::string_view text)
{
    // The length is passed, so the view needs no terminating NUL, and the bytes are read as UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A horizontally centred label in the placeholder text colour, used for the status texts of the
// pages and the find bar.
QLabel *label(const QString &text, const QFont &font, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setFont(font);
    result->setForegroundRole(QPalette::PlaceholderText);
    result->setAlignment(Qt::AlignHCenter);
    return result;
}

} // namespace

// Splits a leading cross emoji off a localised text so the page can draw it as a symbol: "❌ No XML
// content available" gives {true, "No XML content available"}, and a translation without the cross
// comes back unchanged with false.
std::pair<bool, QString> splitLeadingCross(const QString &text)
{
    static const QString cross = QStringLiteral("\u274C");
    if (!text.startsWith(cross)) {
        return {false, text};
    }
    // A variation selector may follow the emoji.
    QString rest = text.mid(cross.size());
    if (rest.startsWith(QChar(0xFE0F))) {
        rest.remove(0, 1);
    }
    // Trimmed so the space between the emoji and the words does not indent the title.
    return {true, rest.trimmed()};
}

// The content is held as a shared pointer to a constant string, so timer callbacks and search
// workers can keep it alive after setXmlContent replaces it.
AsyncHighlightedXMLView::AsyncHighlightedXMLView(std::string xmlContent, QWidget *parent)
    : QWidget(parent), m_xmlContent(std::make_shared<const std::string>(std::move(xmlContent))),
      m_stack(new QStackedWidget(this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The find bar, over the raw text and over the tree.
    {
        m_findBar = new QWidget(this);
        m_findBar->setObjectName(QStringLiteral("findBar"));
        m_findBar->setAutoFillBackground(true);
        m_findBar->setBackgroundRole(QPalette::Window);
        auto *bar = new QHBoxLayout(m_findBar);
        bar->setContentsMargins(8, 4, 8, 4);
        m_findField = new QLineEdit(m_findBar);
        m_findField->setObjectName(QStringLiteral("findField"));
        m_findField->setPlaceholderText(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Find")));
        m_findField->setAccessibleName(m_findField->placeholderText());
        m_findField->setClearButtonEnabled(true);
        // The filter lets eventFilter take Return, Enter and Escape before the line edit handles
        // them.
        m_findField->installEventFilter(this);
        bar->addWidget(m_findField, 1);
        m_findStatus = label(QString(), ui::theme::caption(), m_findBar);
        m_findStatus->setObjectName(QStringLiteral("findStatus"));
        m_findStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bar->addWidget(m_findStatus);
        auto *previous = new QToolButton(m_findBar);
        previous->setArrowType(Qt::UpArrow);
        previous->setToolTip(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Previous Match")));
        previous->setAccessibleName(previous->toolTip());
        previous->setAutoRaise(true);
        connect(previous, &QToolButton::clicked, this, &AsyncHighlightedXMLView::findPrevious);
        bar->addWidget(previous);
        auto *next = new QToolButton(m_findBar);
        next->setArrowType(Qt::DownArrow);
        next->setToolTip(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Next Match")));
        next->setAccessibleName(next->toolTip());
        next->setAutoRaise(true);
        connect(next, &QToolButton::clicked, this, &AsyncHighlightedXMLView::findNext);
        bar->addWidget(next);
        auto *done = new QToolButton(m_findBar);
        done->setText(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Done")));
        done->setAutoRaise(true);
        connect(done, &QToolButton::clicked, this, &AsyncHighlightedXMLView::closeFind);
        bar->addWidget(done);
        m_findBar->hide();
        // Every edit starts a new search, cancelling the one before it.
        connect(m_findField, &QLineEdit::textChanged, this,
                &AsyncHighlightedXMLView::updateMatches);
        layout->addWidget(m_findBar);
    }
    layout->addWidget(m_stack, 1);

    // Empty text.
    m_noContentPage = new QWidget(m_stack);
    {
        auto *column = new QVBoxLayout(m_noContentPage);
        column->addStretch(1);
        // A translation may drop the cross; then only the title is shown, without a symbol.
        auto [cross, titleText] = splitLeadingCross(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "❌ No XML content available")));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addStretch(1);
        auto *title = new QLabel(titleText, m_noContentPage);
        title->setObjectName(QStringLiteral("noContentTitle"));
        title->setFont(ui::theme::title2());
        QPalette red = title->palette();
        red.setColor(QPalette::WindowText, ui::theme::named(ui::theme::Named::red, red));
        title->setPalette(red);
        if (cross) {
            // The cross is drawn, not typed: many fonts lack the emoji and show a box.
            auto *symbol =
                new ui::SymbolView(QStringLiteral("xmark.circle"),
                                   QFontMetrics(title->font()).height(), m_noContentPage);
            symbol->setObjectName(QStringLiteral("noContentSymbol"));
            symbol->setPalette(red);
            symbol->setColorRole(QPalette::WindowText);
            row->addWidget(symbol, 0, Qt::AlignVCenter);
        }
        row->addWidget(title, 0, Qt::AlignVCenter);
        row->addStretch(1);
        column->addLayout(row);
        column->addWidget(label(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "Check if the file loaded correctly")),
            ui::theme::caption(), m_noContentPage));
        column->addStretch(1);
    }
    m_stack->addWidget(m_noContentPage);

    // Preparation under way.
    m_loadingPage = new QWidget(m_stack);
    {
        auto *column = new QVBoxLayout(m_loadingPage);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(new Spinner(32, m_loadingPage), 0, Qt::AlignHCenter);
        auto *text =
            label(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Loading text content...")),
                  ui::theme::body(), m_loadingPage);
        text->setObjectName(QStringLiteral("loadingText"));
        column->addWidget(text);
        column->addStretch(1);
    }
    m_stack->addWidget(m_loadingPage);

    // The text: find bar, the text itself, and the footer while pieces remain.
    m_textPage = new QWidget(m_stack);
    {
        auto *column = new QVBoxLayout(m_textPage);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        m_textView = new QPlainTextEdit(m_textPage);
        m_textView->setObjectName(QStringLiteral("sourceText"));
        m_textView->setAccessibleName(
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "XML Source")));
        m_textView->setReadOnly(true);
        m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
        m_textView->setFont(ui::theme::monospaced());
        m_textView->setFrameShape(QFrame::NoFrame);
        m_textView->setUndoRedoEnabled(false);
        m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_textView->setAcceptDrops(false); // files dropped here open as documents
        column->addWidget(m_textView, 1);

        m_footer = new QWidget(m_textPage);
        m_footer->setObjectName(QStringLiteral("loadingMoreFooter"));
        auto *footer = new QVBoxLayout(m_footer);
        footer->setSpacing(8);
        footer->addWidget(new Spinner(16, m_footer), 0, Qt::AlignHCenter);
        footer->addWidget(
            label(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Loading more content...")),
                  ui::theme::caption(), m_footer));
        // Made visible only by showPieces, while pieces remain undisplayed.
        m_footer->hide();
        column->addWidget(m_footer);
    }
    m_stack->addWidget(m_textPage);

    // A line asked for by revealLine before the text was ready is shown once preparation ends.
    connect(this, &AsyncHighlightedXMLView::textPrepared, this,
            &AsyncHighlightedXMLView::showPendingLine);

    // The Raw / Tree switch, also for a menu; window-wide shortcuts.
    m_modeGroup = new QActionGroup(this);
    // Exclusive, so checking one of Raw and Tree unchecks the other.
    m_modeGroup->setExclusive(true);
    m_rawAction = new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Raw")), m_modeGroup);
    m_rawAction->setObjectName(QStringLiteral("rawModeAction"));
    m_rawAction->setCheckable(true);
    m_rawAction->setChecked(true);
    m_rawAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    m_treeAction =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Tree")), m_modeGroup);
    m_treeAction->setObjectName(QStringLiteral("treeModeAction"));
    m_treeAction->setCheckable(true);
    m_treeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    connect(m_rawAction, &QAction::triggered, this, [this] { setViewMode(XMLViewMode::raw); });
    connect(m_treeAction, &QAction::triggered, this, [this] { setViewMode(XMLViewMode::tree); });

    m_findAction = new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Find…")), this);
    m_findAction->setObjectName(QStringLiteral("findAction"));
    m_findAction->setShortcut(QKeySequence::Find);
    // Window-wide like Raw and Tree: one source view per window, and the action is disabled
    // while the source is not on show.
    m_findAction->setShortcutContext(Qt::WindowShortcut);
    // A QAction's shortcut is active only once the action is added to a widget, here this view.
    addAction(m_findAction);
    connect(m_findAction, &QAction::triggered, this, [this] {
        m_findBar->show();
        m_findField->setFocus(Qt::ShortcutFocusReason);
        // Selecting the previous query lets the next keystroke replace it.
        m_findField->selectAll();
    });

    // Only picks a page: preparing the text waits for showEvent or setViewMode.
    refresh();
}

AsyncHighlightedXMLView::~AsyncHighlightedXMLView() = default;

void AsyncHighlightedXMLView::setXmlContent(std::string xmlContent)
{
    // The same content keeps the prepared pieces, the search and the tree as they are.
    if (xmlContent == *m_xmlContent) {
        return;
    }
    m_xmlContent = std::make_shared<const std::string>(std::move(xmlContent));
    // A preparation of the old text still under way is dropped with it.
    ++m_generation;
    m_isLoadingText = false;
    m_isTextCached = false;
    m_textChunks.clear();
    m_displayedChunks = 0;
    m_shown = Shown::nothing;
    // The search text is built from the content, so the next raw search rebuilds it.
    m_searchText.clear();
    m_matches.clear();
    m_treeMatches.clear();
    m_currentMatch = -1;
    m_pendingLine = 0;
    m_markedLine = 0;
    // Removes the line mark set by showPendingLine.
    m_textView->setExtraSelections({});
    m_pendingMatch = -1;
    // Makes a result already queued for the old text fail the generation check in the callback
    // posted by updateMatches.
    ++m_searchGeneration;
    if (m_searchCancelled) {
        m_searchCancelled->store(true, std::memory_order_relaxed);
    }
    m_searching = false;
    // The tree view, once refresh has created it, follows the new content too.
    if (m_treeView) {
        m_treeView->setXmlContent(m_xmlContent);
    }
    refresh();
}

void AsyncHighlightedXMLView::setViewMode(XMLViewMode mode)
{
    if (mode == m_viewMode) {
        return;
    }
    m_viewMode = mode;
    // Keeps both actions checked correctly when the mode is set from code rather than by an
    // action.
    m_rawAction->setChecked(mode == XMLViewMode::raw);
    m_treeAction->setChecked(mode == XMLViewMode::tree);
    if (mode == XMLViewMode::raw && !m_isTextCached) {
        loadTextContent();
    }
    refresh();
    // Matches belong to the mode they were found in, so an open search runs again in the new one.
    if (m_findBar->isVisible() && !m_findField->text().isEmpty()) {
        updateMatches();
    }
    emit viewModeChanged(mode);
}

RawDisplay AsyncHighlightedXMLView::display() const
{
    // Gathers the state that selectRawDisplay chooses the raw display from.
    return selectRawDisplay(RawDisplayInputs{m_xmlContent->empty(), m_viewMode, m_isLoadingText,
                                             m_isTextCached, m_textChunks.size()});
}

void AsyncHighlightedXMLView::loadTextContent()
{
    // Nothing to prepare for empty content, and prepared pieces are reused.
    if (m_xmlContent->empty() || (m_isTextCached && !m_textChunks.empty())) {
        return;
    }
    m_isLoadingText = true;
    // The loading flag is set before refresh, so the page choice sees it.
    refresh();
    // The generation and a shared copy of the pointer are captured: if the content changes
    // meanwhile, both callbacks see a new generation and return, and the old text stays alive
    // until they do.
    const quint64 generation = m_generation;
    std::shared_ptr<const std::string> text = m_xmlContent;
    // A task on the UI thread: cut the text, pause, then hand it to the display.
    QTimer::singleShot(0, this, [this, generation, text] {
        if (generation != m_generation) {
            return;
        }
        // Held in a shared pointer so the second callback carries the pieces without copying them.
        auto pieces = std::make_shared<std::vector<std::string>>(prepareTextPieces(*text));
        QTimer::singleShot(loadingPauseMs, this, [this, generation, pieces] {
            if (generation != m_generation) {
                return;
            }
            m_textChunks = std::move(*pieces);
            m_isTextCached = true;
            m_isLoadingText = false;
            // Display starts over from no pieces; refresh then picks the page for the prepared
            // text.
            m_displayedChunks = 0;
            m_shown = Shown::nothing;
            refresh();
            // textPrepared reaches showPendingLine, and selectPendingMatch selects a match found
            // while the text was loading.
            emit textPrepared();
            selectPendingMatch();
        });
    });
}

void AsyncHighlightedXMLView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A first appearance in raw mode starts the preparation; refresh follows because several of
    // its choices depend on isVisible.
    if (m_viewMode == XMLViewMode::raw && !m_isTextCached) {
        loadTextContent();
    }
    refresh();
}

void AsyncHighlightedXMLView::refresh()
{
    const RawDisplay shown = display();
    m_findAction->setEnabled(shown != RawDisplay::noContent);
    if (shown == RawDisplay::noContent) {
        m_findBar->hide();
    }
    switch (shown) {
    case RawDisplay::noContent:
        m_stack->setCurrentWidget(m_noContentPage);
        return;
    case RawDisplay::tree:
        // Built on first use, sharing the content pointer with this view.
        if (!m_treeView) {
            m_treeView = new XMLTreeView(m_xmlContent, m_stack);
            m_stack->addWidget(m_treeView);
            // A search typed while the tree was loading runs once it is there.
            connect(m_treeView, &XMLTreeView::loadFinished, this, [this] {
                // updateMatches skips the tree until its rows exist, so a query typed meanwhile is
                // searched here.
                if (m_viewMode == XMLViewMode::tree && !m_findField->text().isEmpty()) {
                    updateMatches();
                }
            });
        }
        m_stack->setCurrentWidget(m_treeView);
        return;
    case RawDisplay::loading:
        m_stack->setCurrentWidget(m_loadingPage);
        return;
    case RawDisplay::singleText:
    case RawDisplay::unprepared:
        // A large unprepared text is filled in only when it can be seen: before the first
        // appearance it never is, and its layout would cost for nothing.
        if (m_shown != Shown::wholeText && (shown == RawDisplay::singleText || isVisible() ||
                                            m_xmlContent->size() <= singlePieceLimit)) {
            // Not set again once the whole text is on show, which would move the reader's cursor
            // back to the start; an unprepared text shows the raw content directly, a prepared
            // single text its only piece.
            m_textView->setPlainText(
                qText(shown == RawDisplay::singleText ? m_textChunks.front() : *m_xmlContent));
            m_shown = Shown::wholeText;
            // A whole text has no piece boundaries.
            m_pieceEnds.clear();
        }
        m_footer->hide();
        m_stack->setCurrentWidget(m_textPage);
        return;
    case RawDisplay::chunked:
        // On the switch to pieces the view is emptied once; later refreshes only add pieces.
        if (m_shown != Shown::pieces) {
            m_textView->clear();
            m_piecesInView = 0;
            m_pieceEnds.clear();
            m_shown = Shown::pieces;
        }
        m_stack->setCurrentWidget(m_textPage);
        if (isVisible()) {
            // The scroll area is on screen: the first pieces appear.
            m_displayedChunks = firstDisplayedPieces(m_displayedChunks, m_textChunks.size());
        }
        // While hidden, m_displayedChunks can stay 0 and nothing is inserted; once visible,
        // firstDisplayedPieces turns 0 into min(pieces, 10): 37 pieces start with 10, 4 pieces
        // with 4.
        showPieces(m_displayedChunks);
        if (isVisible()) {
            // Growth runs only while visible; scheduleGrowth's timer checks visibility again when
            // it fires.
            scheduleGrowth(growthDelayMs);
        }
        return;
    }
}

void AsyncHighlightedXMLView::showPieces(std::size_t count)
{
    // Clamped to the number of pieces, and m_displayedChunks never goes down.
    count = std::min(count, m_textChunks.size());
    m_displayedChunks = std::max(m_displayedChunks, count);
    if (m_piecesInView < count) {
        // Text inserted where the reader's cursor stands would push it along (and the view
        // with it): the cursor, its selection and the scroll position stay where they were.
        const QTextCursor reader = m_textView->textCursor();
        const int anchor = reader.anchor();
        const int position = reader.position();
        const int scroll = m_textView->verticalScrollBar()->value();
        QTextCursor cursor(m_textView->document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        for (std::size_t i = m_piecesInView; i < count; ++i) {
            // Pieces may end inside a line: inserting at the end joins them seamlessly.
            cursor.insertText(qText(m_textChunks[i]));
            // The document position after each piece lets selectPendingMatch tell whether a
            // match's end is already inserted.
            m_pieceEnds.push_back(cursor.position());
        }
        cursor.endEditBlock();
        m_piecesInView = count;
        QTextCursor restored(m_textView->document());
        restored.setPosition(anchor);
        restored.setPosition(position, QTextCursor::KeepAnchor);
        m_textView->setTextCursor(restored);
        m_textView->verticalScrollBar()->setValue(scroll);
    }
    // The footer stays while any piece is not yet displayed.
    m_footer->setVisible(m_displayedChunks < m_textChunks.size());
}

void AsyncHighlightedXMLView::scheduleGrowth(int delayMs)
{
    // m_growthScheduled keeps at most one growth timer pending, and nothing is scheduled once
    // every piece is displayed.
    if (m_growthScheduled || display() != RawDisplay::chunked ||
        m_displayedChunks >= m_textChunks.size()) {
        return;
    }
    m_growthScheduled = true;
    const quint64 generation = m_generation;
    QTimer::singleShot(delayMs, this, [this, generation] {
        // Cleared first so growStep can schedule the next step.
        m_growthScheduled = false;
        // Hidden, the view waits: showing it again schedules the growth anew.
        if (generation != m_generation || display() != RawDisplay::chunked || !isVisible()) {
            return;
        }
        growStep();
    });
}

void AsyncHighlightedXMLView::growStep()
{
    // A step adds a piece at a time until its time is up; the next step follows once the
    // event loop has had its turn, so the view stays responsive while the rest arrives.
    QElapsedTimer clock;
    clock.start();
    // A do-while, so each step adds at least one piece, even when the budget is already spent.
    do {
        showPieces(m_displayedChunks + 1);
    } while (m_displayedChunks < m_textChunks.size() && clock.elapsed() < growthStepBudgetMs);
    // A match waiting for its piece is selected as soon as the piece is in.
    selectPendingMatch();
    if (m_displayedChunks >= m_textChunks.size()) {
        emit allPiecesShown();
        // Growth stops here; no further step is scheduled.
        return;
    }
    scheduleGrowth(0);
}

// Return or Enter moves to the next match, with Shift to the previous one; returning true keeps
// the line edit from handling these keys as well.
bool AsyncHighlightedXMLView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_findField && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier) {
                findPrevious();
            } else {
                findNext();
            }
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeFind();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Carries a finished search from the worker thread to the UI thread, together with the mode it was
// run in.
struct AsyncHighlightedXMLView::SearchResult
{
    XMLViewMode mode = XMLViewMode::raw;
    QString searchText; // raw: the text searched, kept for the next search
    std::vector<qsizetype> matches;
    std::vector<NodePath> treeMatches;
};

// Counts by m_matchesMode, the mode the matches were found in, which can differ from the current
// mode until the next search starts.
qsizetype AsyncHighlightedXMLView::matchCount() const
{
    return static_cast<qsizetype>(m_matchesMode == XMLViewMode::raw ? m_matches.size()
                                                                    : m_treeMatches.size());
}

void AsyncHighlightedXMLView::updateMatches()
{
    // Whatever was searched before is dropped, and a search still running stops.
    const quint64 generation = ++m_searchGeneration;
    // A worker of the previous search stops at its next check of this flag; any result it still
    // posts fails the generation check.
    if (m_searchCancelled) {
        m_searchCancelled->store(true, std::memory_order_relaxed);
    }
    m_matches.clear();
    m_treeMatches.clear();
    m_matchesMode = m_viewMode;
    m_currentMatch = -1;
    m_pendingMatch = -1;

    const QString query = m_findField->text();
    std::shared_ptr<const XMLNode> tree;
    // A tree is searched only once the tree view has its rows; then the worker shares their root.
    if (m_viewMode == XMLViewMode::tree && m_treeView && m_treeView->rows()) {
        tree = m_treeView->rows()->sharedRoot();
    }
    if (query.isEmpty() || m_xmlContent->empty() || (m_viewMode == XMLViewMode::tree && !tree)) {
        m_searching = false;
        // An empty search text says nothing; a tree still loading is searched when it is
        // there.
        m_findStatus->setText(query.isEmpty() || m_viewMode == XMLViewMode::tree
                                  ? QString()
                                  : ui::localized(QT_TRANSLATE_NOOP("Localizable", "No matches")));
        return;
    }

    m_searching = true;
    m_findStatus->setText(ui::localized(QT_TRANSLATE_NOOP("Localizable", "Searching…")));
    // Each search gets its own flag, so cancelling this one later does not touch another.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_searchCancelled = cancelled;
    // The worker never dereferences the view; the QPointer is read only on the UI thread, where it
    // is null once the view is gone.
    QPointer<AsyncHighlightedXMLView> self(this);
    // Everything the worker reads is captured by value: the content and tree pointers, the mode,
    // the query and the previous normalised text.
    QThreadPool::globalInstance()->start([self, generation, cancelled, mode = m_viewMode,
                                          content = m_xmlContent, searchText = m_searchText, query,
                                          tree] {
        auto result = std::make_shared<SearchResult>();
        result->mode = mode;
        if (mode == XMLViewMode::tree) {
            // The query goes over as UTF-8; findInTree folds its case itself.
            result->treeMatches = findInTree(*tree, query.toStdString(), cancelled.get());
        } else {
            result->searchText = searchText;
            // Built on the first raw search for this content and kept by finishSearch for later
            // ones.
            if (result->searchText.isEmpty()) {
                // The text view keeps CR LF and a lone CR as one line break: count positions
                // the same way.
                result->searchText = qText(*content);
                result->searchText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                // "a\r\nb\rc" becomes "a\nb\nc", where "c" is found at 4, the position the text
                // view gives it.
                result->searchText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            }
            const QString &text = result->searchText;
            // Restarting one past each match finds overlapping ones: "aa" in "aaa" gives 0 and 1;
            // the flag is checked whenever the count reaches a multiple of 1024.
            for (qsizetype at = text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(query, at + 1, Qt::CaseInsensitive)) {
                result->matches.push_back(at);
                if ((result->matches.size() & 0x3ff) == 0 &&
                    cancelled->load(std::memory_order_relaxed)) {
                    break;
                }
            }
        }
        // The application object outlives every window; the view may not, so it is looked
        // up again on the UI thread.
        QCoreApplication *application = QCoreApplication::instance();
        // A cancelled search posts nothing; the result goes to the application object, so the
        // callback runs on its thread.
        if (!application || cancelled->load(std::memory_order_relaxed)) {
            return;
        }
        QMetaObject::invokeMethod(
            application,
            [self, generation, result] {
                // Dropped when the view is gone or a newer search has started since.
                if (self && self->m_searchGeneration == generation) {
                    self->finishSearch(std::move(*result));
                }
            },
            Qt::QueuedConnection);
    });
}

void AsyncHighlightedXMLView::finishSearch(SearchResult result)
{
    m_searching = false;
    // The normalised text is kept only from the first raw search after the content was set.
    if (result.mode == XMLViewMode::raw && m_searchText.isEmpty()) {
        m_searchText = std::move(result.searchText);
    }
    m_matchesMode = result.mode;
    m_matches = std::move(result.matches);
    m_treeMatches = std::move(result.treeMatches);
    if (matchCount() == 0) {
        m_findStatus->setText(ui::localized(QT_TRANSLATE_NOOP("Localizable", "No matches")));
    } else if (m_matchesMode == XMLViewMode::tree) {
        selectMatch(0);
    } else {
        // The first match at or after the cursor.
        const qsizetype from = m_textView->textCursor().selectionStart();
        // Matches are found in ascending order, so lower_bound applies: with matches at 10, 40, 90
        // a cursor at 50 selects 90, and a cursor at 95 wraps to 10.
        const auto found = std::lower_bound(m_matches.begin(), m_matches.end(), from);
        selectMatch(found == m_matches.end() ? 0 : found - m_matches.begin());
    }
    // Emitted also when nothing was found.
    emit searchFinished();
}

void AsyncHighlightedXMLView::findNext()
{
    if (matchCount() == 0) {
        return;
    }
    // Wraps around: the last of 3 matches is followed by the first, and with none current yet (-1)
    // the first is selected.
    selectMatch((m_currentMatch + 1) % matchCount());
}

void AsyncHighlightedXMLView::findPrevious()
{
    if (matchCount() == 0) {
        return;
    }
    // Adding matchCount keeps the operand non-negative, so from the first of 3 matches it goes to
    // the third.
    selectMatch((m_currentMatch - 1 + matchCount()) % matchCount());
}

void AsyncHighlightedXMLView::selectMatch(qsizetype match)
{
    m_currentMatch = match;
    // Shown counted from 1: index 0 of 3 reads "1 of 3".
    m_findStatus->setText(ui::localized(QT_TRANSLATE_NOOP("Localizable", "%1 of %2"))
                              .arg(match + 1)
                              .arg(matchCount()));
    if (m_matchesMode == XMLViewMode::tree) {
        if (m_treeView) {
            m_treeView->revealNode(m_treeMatches[static_cast<std::size_t>(match)]);
        }
        return;
    }
    // A raw match is kept as pending so it can still be selected once its text is on show.
    m_pendingMatch = match;
    selectPendingMatch();
}

void AsyncHighlightedXMLView::selectPendingMatch()
{
    if (m_pendingMatch < 0 || m_matchesMode != XMLViewMode::raw ||
        static_cast<std::size_t>(m_pendingMatch) >= m_matches.size()) {
        return;
    }
    const qsizetype start = m_matches[static_cast<std::size_t>(m_pendingMatch)];
    // The length of the current query: matches are cleared whenever the field changes, so it is
    // the query they were found with.
    const qsizetype end = start + m_findField->text().size();
    const RawDisplay shown = display();
    if (shown == RawDisplay::chunked && m_displayedChunks < m_textChunks.size() &&
        (m_pieceEnds.empty() || m_pieceEnds.back() < end)) {
        // Its piece is not shown yet: the growth selects it when it is, without a long stop
        // here to insert everything before it.
        scheduleGrowth(0);
        return;
    }
    const bool textShown = shown == RawDisplay::singleText || shown == RawDisplay::chunked ||
                           (shown == RawDisplay::unprepared && m_shown == Shown::wholeText);
    // characterCount includes the document's final paragraph separator, hence the - 1.
    if (!textShown || end > m_textView->document()->characterCount() - 1) {
        return; // selected once the text is on show
    }
    // Cleared only once selected, so a later growth step or preparation does not select it again.
    m_pendingMatch = -1;
    QTextCursor cursor(m_textView->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_textView->setTextCursor(cursor);
    m_textView->ensureCursorVisible();
}

void AsyncHighlightedXMLView::revealLine(long line)
{
    // Lines count from 1; anything smaller is ignored.
    if (line < 1) {
        return;
    }
    m_pendingLine = line;
    if (m_viewMode != XMLViewMode::raw) {
        // setViewMode starts the preparation itself when the text is not yet prepared.
        setViewMode(XMLViewMode::raw);
    } else if (!m_isTextCached && !m_isLoadingText) {
        // A preparation under way is not started again: it would start the text afresh.
        loadTextContent();
    }
    showPendingLine();
}

void AsyncHighlightedXMLView::showPendingLine()
{
    const RawDisplay shown = display();
    if (m_pendingLine < 1 || (shown != RawDisplay::singleText && shown != RawDisplay::chunked &&
                              !(shown == RawDisplay::unprepared && m_shown == Shown::wholeText))) {
        return; // not on show yet: textPrepared brings it back here
    }
    const long line = m_pendingLine;
    // Cleared before the work, so a line past the end of the text is dropped rather than retried.
    m_pendingLine = 0;
    QTextDocument *document = m_textView->document();
    if (shown == RawDisplay::chunked) {
        // Pieces may end inside a line: the line is whole once a line after it has begun.
        constexpr std::size_t piecesAtOnce = 5;
        while (document->blockCount() <= line && m_displayedChunks < m_textChunks.size()) {
            showPieces(m_displayedChunks + piecesAtOnce);
        }
    }
    // Blocks count from 0, lines from 1.
    const QTextBlock block = document->findBlockByNumber(static_cast<int>(line - 1));
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    // Selects the whole line and centres it in the view.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    m_textView->setTextCursor(cursor);
    m_textView->centerCursor();
    // The whole width of the line marked, also while the focus stays elsewhere.
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(m_textView->palette().color(QPalette::Active, QPalette::Highlight));
    mark.format.setForeground(
        m_textView->palette().color(QPalette::Active, QPalette::HighlightedText));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    m_textView->setExtraSelections({mark});
    m_markedLine = line;
}

void AsyncHighlightedXMLView::closeFind()
{
    m_findBar->hide();
    // Focus returns to the text so the keyboard goes on working there; the matches and the
    // selection stay.
    m_textView->setFocus();
}

} // namespace vellora::xmlview::views
