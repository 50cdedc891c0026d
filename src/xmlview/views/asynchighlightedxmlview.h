// SPDX-License-Identifier: MIT
// A document's text as XML source: raw (prepared after a short pause, long texts shown a few
// pieces at a time, the rest added in short steps until all is shown) or, in tree mode, as
// the folding tree. Find works in both; it searches on a worker thread.
#pragma once

#include "xmlview/rawdisplay.h"
#include "xmlview/treefind.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace vellora::xmlview::views {

class XMLTreeView;

// A title that starts with the cross mark "❌" split into whether it did and the text after
// it: the view draws the cross as a symbol, since many fonts have no glyph for it.
std::pair<bool, QString> splitLeadingCross(const QString &text);

class AsyncHighlightedXMLView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AsyncHighlightedXMLView)

public:
    static constexpr int loadingPauseMs = 50;
    // The first pieces stay alone on screen this long before the rest follows.
    static constexpr int growthDelayMs = 100;
    // Each step that adds pieces stops after this long, so input and painting come between.
    static constexpr int growthStepBudgetMs = 5;

    explicit AsyncHighlightedXMLView(std::string xmlContent, QWidget *parent = nullptr);
    ~AsyncHighlightedXMLView() override;

    // A different text resets the prepared state; it is prepared again when the view next
    // comes on screen.
    void setXmlContent(std::string xmlContent);

    XMLViewMode viewMode() const { return m_viewMode; }
    void setViewMode(XMLViewMode mode);

    // "Raw" (Ctrl+1) and "Tree" (Ctrl+2): an exclusive pair for a toolbar switch and a menu.
    QAction *rawAction() const { return m_rawAction; }
    QAction *treeAction() const { return m_treeAction; }
    // "Find…" (Ctrl+F): opens the find bar, over the raw text or the tree.
    QAction *findAction() const { return m_findAction; }

    // State, as the display rules read it.
    bool isLoadingText() const { return m_isLoadingText; }
    bool isTextCached() const { return m_isTextCached; }
    const std::vector<std::string> &textChunks() const { return m_textChunks; }
    std::size_t displayedChunks() const { return m_displayedChunks; }
    RawDisplay display() const;

    // Prepares the text: a no-op for an empty or already prepared text.
    void loadTextContent();

    // Parts, for the window and for tests.
    QPlainTextEdit *textView() const { return m_textView; }
    QWidget *footer() const { return m_footer; }
    XMLTreeView *treeView() const { return m_treeView; }
    QLineEdit *findField() const { return m_findField; }
    QLabel *findStatus() const { return m_findStatus; }

    // Find over the whole text, also the pieces not shown yet, or over the whole tree, also
    // the folded nodes: selects the next or previous match (wrapping around). A match in a
    // piece not yet shown is selected as soon as its piece is; a folded node is unfolded to.
    // Case-insensitive. The search runs on a worker thread after each change of the search
    // text; a newer one replaces it.
    void findNext();
    void findPrevious();
    // The matches of the latest finished search: positions in the text view, or tree nodes.
    qsizetype matchCount() const;
    // Whether a search is under way.
    bool isSearching() const { return m_searching; }

    // Shows line `line` (1 for the first) of the raw text: switches to raw mode, prepares the
    // text and shows pieces up to the line if need be, then selects the line, marks it and
    // scrolls it to the middle. A line past the end is ignored.
    void revealLine(long line);
    // The line revealLine marked last (1 for the first); 0 when none is marked.
    long markedLine() const { return m_markedLine; }

signals:
    void viewModeChanged(vellora::xmlview::XMLViewMode mode);
    // Preparation finished and the prepared text is on show.
    void textPrepared();
    // Every piece of a long text is on show.
    void allPiecesShown();
    // A search finished and its matches are counted (and the first selected).
    void searchFinished();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showPieces(std::size_t count);
    void scheduleGrowth(int delayMs);
    void growStep();
    void updateMatches();
    struct SearchResult;
    void finishSearch(SearchResult result);
    void selectMatch(qsizetype match);
    void selectPendingMatch();
    void closeFind();
    void showPendingLine();

    // The text and its state.
    std::shared_ptr<const std::string> m_xmlContent;
    XMLViewMode m_viewMode = XMLViewMode::raw;
    bool m_isLoadingText = false;
    bool m_isTextCached = false;
    std::vector<std::string> m_textChunks;
    std::size_t m_displayedChunks = 0;
    quint64 m_generation = 0; // a preparation of an older text is dropped

    // What the text view holds now, so a refresh does not set it again.
    enum class Shown
    {
        nothing,
        wholeText,
        pieces,
    };
    Shown m_shown = Shown::nothing;
    std::size_t m_piecesInView = 0;
    std::vector<qsizetype> m_pieceEnds; // text view position after each piece
    bool m_growthScheduled = false;

    // Find.
    QString m_searchText; // the whole text as the text view counts positions, once searched
    std::vector<qsizetype> m_matches;    // raw mode
    std::vector<NodePath> m_treeMatches; // tree mode
    XMLViewMode m_matchesMode = XMLViewMode::raw;
    qsizetype m_currentMatch = -1;
    qsizetype m_pendingMatch = -1; // raw: selected once its piece is shown
    quint64 m_searchGeneration = 0;
    std::shared_ptr<std::atomic<bool>> m_searchCancelled;
    bool m_searching = false;

    // revealLine: the line waiting for the text to be prepared, and the line marked.
    long m_pendingLine = 0;
    long m_markedLine = 0;

    QStackedWidget *m_stack;
    QWidget *m_noContentPage;
    QWidget *m_loadingPage;
    QWidget *m_textPage;
    QPlainTextEdit *m_textView;
    QWidget *m_footer;
    QWidget *m_findBar;
    QLineEdit *m_findField;
    QLabel *m_findStatus;
    XMLTreeView *m_treeView = nullptr;
    QActionGroup *m_modeGroup;
    QAction *m_rawAction;
    QAction *m_treeAction;
    QAction *m_findAction;
};

} // namespace vellora::xmlview::views
