// SPDX-License-Identifier: MIT
// The raw XML view: the displays chosen from its state, preparation after a pause, the
// chunked display growing as its last piece comes into view, the Raw / Tree switch, and find.
#include "xmlview/views/asynchighlightedxmlview.h"
#include "xmlview/views/xmltreemodel.h"
#include "xmlview/views/xmltreeview.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QThreadPool>
#include <QTimer>

#include <memory>

using namespace vellora::xmlview;
using namespace vellora::xmlview::views;

namespace {

// `pieces` pieces: 100-character lines (99 characters and a line feed), 50 lines a piece.
std::string linesForPieces(int pieces)
{
    std::string text;
    // Each line is 99 characters plus a line feed, so 50 lines make 5,000 characters a piece. For
    // example, 23 pieces make 1,150 lines and 115,000 characters.
    const std::string line = std::string(99, 'a') + "\n";
    for (int i = 0; i < pieces * 50; ++i) {
        text += line;
    }
    return text;
}

// Dragging the scroll bar to its maximum brings the last displayed piece into view, which makes a
// chunked display add the pieces after it.
void scrollToEnd(QPlainTextEdit *text)
{
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
}

// True once the tasks the view has scheduled so far have had their turn. The view's tasks are
// a step on the next turn of the event loop and then one after `pauseMs`; the same two steps
// started after them end after them, so when they end, whatever the view was to do is done.
bool passViewTasks(int pauseMs)
{
    bool past = false;
    // The outer zero-delay timer starts the inner `pauseMs` timer only after the view's own
    // next-turn step has run, so the inner timer ends after any pause the view began. `qWaitFor`
    // gives up after its default timeout and then returns false.
    QTimer::singleShot(0,
                       [&past, pauseMs] { QTimer::singleShot(pauseMs, [&past] { past = true; }); });
    return QTest::qWaitFor([&past] { return past; });
}

} // namespace

// Each slot builds its own view, so no state carries over between slots. The `_data` slots feed
// rows to the slot of the same name.
class TestAsyncHighlightedXMLView : public QObject
{
    Q_OBJECT

private:
    // Returns a shown view without waiting. Showing it is what starts preparation, so callers can
    // still see the loading state.
    std::unique_ptr<AsyncHighlightedXMLView> shownView(std::string text)
    {
        auto view = std::make_unique<AsyncHighlightedXMLView>(std::move(text));
        view->resize(700, 500);
        view->show();
        return view;
    }

    // Shows the view and waits for its preparation.
    std::unique_ptr<AsyncHighlightedXMLView> preparedView(std::string text)
    {
        auto view = std::make_unique<AsyncHighlightedXMLView>(std::move(text));
        QSignalSpy prepared(view.get(), &AsyncHighlightedXMLView::textPrepared);
        view->resize(700, 500);
        view->show();
        // A timeout only logs a warning. The caller's own comparisons then fail with a message
        // about what was missing.
        if (!prepared.wait(5000)) {
            qWarning("preparation did not finish");
        }
        return view;
    }

private slots:
    void displayRules_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<int>("chunks");
        QTest::addColumn<int>("expected");
        const int raw = int(XMLViewMode::raw);
        const int tree = int(XMLViewMode::tree);
        // The rows set out the order of precedence: empty text beats everything, then tree mode,
        // then loading, then a prepared text chosen by its piece count, and otherwise unprepared.
        QTest::newRow("empty text wins over tree mode")
            << true << tree << true << true << 3 << int(RawDisplay::noContent);
        QTest::newRow("tree mode wins over loading")
            << false << tree << true << false << 0 << int(RawDisplay::tree);
        QTest::newRow("loading") << false << raw << true << false << 0 << int(RawDisplay::loading);
        // Once prepared, one piece means a single text and two or more pieces mean the chunked
        // display.
        QTest::newRow("one piece")
            << false << raw << false << true << 1 << int(RawDisplay::singleText);
        QTest::newRow("two pieces")
            << false << raw << false << true << 2 << int(RawDisplay::chunked);
        // Neither loading nor cached is the state of a view that has not yet appeared.
        QTest::newRow("not prepared")
            << false << raw << false << false << 0 << int(RawDisplay::unprepared);
    }

    void displayRules()
    {
        QFETCH(bool, empty);
        QFETCH(int, mode);
        QFETCH(bool, loading);
        QFETCH(bool, cached);
        QFETCH(int, chunks);
        QFETCH(int, expected);
        // Aggregate initialisation fills the fields in declaration order: empty, mode, loading,
        // cached, then the chunk count.
        const RawDisplayInputs inputs{empty, XMLViewMode(mode), loading, cached,
                                      std::size_t(chunks)};
        QCOMPARE(int(selectRawDisplay(inputs)), expected);
    }

    void emptyTextNeverPrepares()
    {
        auto view = shownView(std::string());
        QCOMPARE(view->display(), RawDisplay::noContent);
        QVERIFY(!view->isLoadingText());
        // Waiting out the full loading pause shows that nothing was scheduled, not merely that
        // nothing had happened yet.
        QVERIFY(passViewTasks(AsyncHighlightedXMLView::loadingPauseMs));
        QVERIFY(!view->isTextCached());
        QCOMPARE(view->display(), RawDisplay::noContent);
    }

    void preparesAfterThePause()
    {
        QElapsedTimer clock;
        clock.start();
        // The view is constructed but never shown, so preparation has not been asked for.
        auto view = std::make_unique<AsyncHighlightedXMLView>("<a/>");
        QCOMPARE(view->display(), RawDisplay::unprepared); // before it first appears
        QSignalSpy prepared(view.get(), &AsyncHighlightedXMLView::textPrepared);
        view->show();
        QVERIFY(view->isLoadingText());
        QCOMPARE(view->display(), RawDisplay::loading);
        QVERIFY(prepared.wait(2000));
        // The signal must not come before the pause. This checks that preparation waits for it
        // rather than starting at once.
        QVERIFY(clock.elapsed() >= AsyncHighlightedXMLView::loadingPauseMs);
        QCOMPARE(view->display(), RawDisplay::singleText);
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("<a/>"));
        // A single piece has nothing left to add, so no footer is shown.
        QVERIFY(!view->footer()->isVisible());
    }

    void pieceCounts_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("display");
        QTest::newRow("50,000 characters: one piece") << 50'000 << 1 << int(RawDisplay::singleText);
        QTest::newRow("50,001 characters: eleven pieces")
            << 50'001 << 11 << int(RawDisplay::chunked);
    }

    void pieceCounts()
    {
        QFETCH(int, characters);
        QFETCH(int, pieces);
        QFETCH(int, display);
        // The text has no line feeds, so the piece count depends on character count alone.
        auto view = preparedView(std::string(std::size_t(characters), 'x'));
        QCOMPARE(int(view->textChunks().size()), pieces);
        QCOMPARE(int(view->display()), display);
    }

    void elevenPiecesShowTenThenAll()
    {
        auto view = preparedView(std::string(50'001, 'x'));
        // Only the first ten pieces are displayed at first, and the footer marks that more follow.
        QCOMPARE(view->displayedChunks(), std::size_t(10));
        QVERIFY(view->footer()->isVisible());
        // `characterCount` includes the document's closing paragraph separator, hence the minus
        // one. The ten shown pieces hold 50,000 characters, so the eleventh holds the single
        // character left.
        QCOMPARE(view->textView()->document()->characterCount() - 1, 50'000);
        // The last piece follows by itself, without scrolling, and the footer goes.
        QTRY_COMPARE_WITH_TIMEOUT(view->displayedChunks(), std::size_t(11), 2000);
        QVERIFY(!view->footer()->isVisible());
        QCOMPARE(view->textView()->toPlainText().size(), 50'001);
    }

    void growsByItselfUntilAllIsShownKeepingTheReadersPlace()
    {
        auto view = preparedView(linesForPieces(23));
        QCOMPARE(view->textChunks().size(), std::size_t(23));
        QCOMPARE(view->displayedChunks(), std::size_t(10));
        // The reader has selected something and scrolled a little before the rest arrives.
        QTextCursor selection(view->textView()->document());
        selection.setPosition(250);
        selection.setPosition(260, QTextCursor::KeepAnchor);
        view->textView()->setTextCursor(selection);
        // This is a small scroll offset that must survive the pieces being appended below.
        view->textView()->verticalScrollBar()->setValue(3);
        QSignalSpy allShown(view.get(), &AsyncHighlightedXMLView::allPiecesShown);
        // No scrolling happens here. All 13 remaining pieces must arrive on their own.
        QVERIFY(allShown.wait(5000));
        QCOMPARE(view->displayedChunks(), std::size_t(23));
        QVERIFY(!view->footer()->isVisible());
        QCOMPARE(view->textView()->toPlainText().toStdString(), linesForPieces(23));
        // Appending text must keep the anchor, the position and the scroll value exactly as the
        // reader left them.
        QCOMPARE(view->textView()->textCursor().anchor(), 250);
        QCOMPARE(view->textView()->textCursor().position(), 260);
        QCOMPARE(view->textView()->verticalScrollBar()->value(), 3);
    }

    void aHiddenViewWaitsToGrow()
    {
        auto view = preparedView(linesForPieces(23));
        view->hide();
        // Two passes are made so that a growth step scheduled by an earlier one would also have
        // run. The view still falls short of 23 because it is hidden.
        QVERIFY(passViewTasks(AsyncHighlightedXMLView::growthDelayMs));
        QVERIFY(passViewTasks(AsyncHighlightedXMLView::growthDelayMs));
        QVERIFY(view->displayedChunks() < std::size_t(23));
        QSignalSpy allShown(view.get(), &AsyncHighlightedXMLView::allPiecesShown);
        // Showing the view again resumes the growth that was held back.
        view->show();
        QVERIFY(allShown.wait(5000));
        QCOMPARE(view->displayedChunks(), std::size_t(23));
    }

    void appearingAgainDoesNotPrepareAgain()
    {
        auto view = preparedView(linesForPieces(12));
        // Reaching the end shows all 12 pieces before the hide and show, so the piece count below
        // can be compared unchanged.
        scrollToEnd(view->textView());
        QTRY_COMPARE_WITH_TIMEOUT(view->displayedChunks(), std::size_t(12), 2000);
        QSignalSpy prepared(view.get(), &AsyncHighlightedXMLView::textPrepared);
        view->hide();
        view->show();
        // The prepared text is still cached, so appearing again starts no new loading.
        QVERIFY(!view->isLoadingText());
        QVERIFY(passViewTasks(AsyncHighlightedXMLView::loadingPauseMs));
        QCOMPARE(prepared.count(), 0);
        QCOMPARE(view->displayedChunks(), std::size_t(12));
    }

    void textChangeResetsWithoutPreparing()
    {
        auto view = preparedView(std::string(60'000, 'x'));
        // New content drops the cached pieces, yet the text view shows the new text straight away
        // without preparing it.
        view->setXmlContent("<new/>");
        QVERIFY(!view->isTextCached());
        QVERIFY(view->textChunks().empty());
        QCOMPARE(view->displayedChunks(), std::size_t(0));
        QCOMPARE(view->display(), RawDisplay::unprepared);
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("<new/>"));
    }

    void textChangeDuringPreparationDropsTheOldResult()
    {
        auto view = shownView(std::string(60'000, 'x'));
        // The view was shown but not waited for, so preparation of the old text is still pending.
        QVERIFY(view->isLoadingText());
        view->setXmlContent("<new/>");
        // The old preparation's pause has passed. Any result it delivered must have been thrown
        // away rather than cached.
        QVERIFY(passViewTasks(AsyncHighlightedXMLView::loadingPauseMs));
        QVERIFY(!view->isTextCached()); // the 60,000 pieces never arrive for the new text
        QCOMPARE(view->display(), RawDisplay::unprepared);
        QCOMPARE(view->textView()->toPlainText(), QStringLiteral("<new/>"));
    }

    void modeSwitch()
    {
        auto view = std::make_unique<AsyncHighlightedXMLView>("<r><a/></r>");
        QCOMPARE(view->viewMode(), XMLViewMode::raw);
        // Ctrl+1 and Ctrl+2 are the shortcuts for Raw and Tree.
        QCOMPARE(view->rawAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
        QCOMPARE(view->treeAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QVERIFY(view->rawAction()->isChecked());

        // Tree first: no preparation of the raw text.
        view->treeAction()->trigger();
        QCOMPARE(view->viewMode(), XMLViewMode::tree);
        QVERIFY(view->treeAction()->isChecked());
        QVERIFY(!view->rawAction()->isChecked());
        // Showing the view in tree mode selects the tree display and leaves the raw text
        // unprepared.
        view->show();
        QCOMPARE(view->display(), RawDisplay::tree);
        QVERIFY(!view->isLoadingText());
        QVERIFY(view->treeView());
        // The tree loads asynchronously, so a spy created after `show` still catches
        // `loadFinished`.
        QSignalSpy loaded(view->treeView(), &XMLTreeView::loadFinished);
        QVERIFY(loaded.wait(5000));
        // There are two elements here, r and a, so the count is "2 nodes".
        QCOMPARE(view->treeView()->nodeCountText(), QStringLiteral("2 nodes"));

        // Back to raw: the text is prepared now.
        QSignalSpy prepared(view.get(), &AsyncHighlightedXMLView::textPrepared);
        // The view is already shown, so switching to raw starts loading at once.
        view->rawAction()->trigger();
        QVERIFY(view->isLoadingText());
        QVERIFY(prepared.wait(2000));
        QCOMPARE(view->display(), RawDisplay::singleText);

        // And to the tree again: the tree is kept, not parsed again.
        view->treeAction()->trigger();
        // A parse would run on the pool and report back on the UI thread.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(view->treeView()->content(), XMLTreeView::Content::tree);
    }

    void findSearchesTheWholeText()
    {
        // 23 pieces; the needle sits in the last one and once near the start.
        std::string text = linesForPieces(23);
        text.replace(120, 6, "NEEDLE");
        // The last line spans size-100 to size-1, so size-50 falls in its middle, inside the 23rd
        // piece.
        text.replace(text.size() - 50, 6, "needle");
        auto view = preparedView(text);
        // Only ten pieces are displayed, so the second match lies beyond the displayed text and
        // the search must cover the cached whole.
        QCOMPARE(view->displayedChunks(), std::size_t(10));

        view->findAction()->trigger();
        QVERIFY(view->findField()->isVisible());
        // Typed key by key: each key starts a search that replaces the one before.
        QTest::keyClicks(view->findField(), QStringLiteral("needle"));
        // A search is under way right after typing. It ends on its own some time later.
        QVERIFY(view->isSearching());
        QTRY_VERIFY_WITH_TIMEOUT(!view->isSearching(), 5000);
        QCOMPARE(view->matchCount(), 2);
        // The first match is selected as soon as the search ends.
        QCOMPARE(view->findStatus()->text(), QStringLiteral("1 of 2"));
        QCOMPARE(view->textView()->textCursor().selectedText(), QStringLiteral("NEEDLE"));

        // The second match lies in a piece that may not be shown yet: it is selected as soon
        // as it is.
        QTest::keyClick(view->findField(), Qt::Key_Return);
        QCOMPARE(view->findStatus()->text(), QStringLiteral("2 of 2"));
        QTRY_COMPARE_WITH_TIMEOUT(view->textView()->textCursor().selectedText(),
                                  QStringLiteral("needle"), 5000);
        // All characters are ASCII and line ends are single line feeds, so a string offset equals
        // a text-view position.
        QCOMPARE(view->textView()->textCursor().selectionStart(), qsizetype(text.size() - 50));

        QTest::keyClick(view->findField(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(view->findStatus()->text(), QStringLiteral("1 of 2"));
        QCOMPARE(view->textView()->textCursor().selectedText(), QStringLiteral("NEEDLE"));
        // Going back from the first match wraps around to the last one.
        QTest::keyClick(view->findField(), Qt::Key_Return, Qt::ShiftModifier); // wraps
        QCOMPARE(view->findStatus()->text(), QStringLiteral("2 of 2"));

        view->findField()->setText(QStringLiteral("absent"));
        QTRY_VERIFY_WITH_TIMEOUT(!view->isSearching(), 5000);
        QCOMPARE(view->matchCount(), 0);
        QCOMPARE(view->findStatus()->text(), QStringLiteral("No matches"));
        view->findField()->clear();
        // An empty field clears the status rather than reporting no matches.
        QCOMPARE(view->findStatus()->text(), QString());
        QTest::keyClick(view->findField(), Qt::Key_Escape);
        // Escape hides the find field.
        QVERIFY(!view->findField()->isVisible());
    }

    void findInTheTreeUnfoldsToTheMatch()
    {
        // c is on show but folded (depth 3): the text inside d is hidden until found.
        auto view = std::make_unique<AsyncHighlightedXMLView>(
            "<r><a><b><c><d>deep target</d></c></b><e>target too</e></a></r>");
        view->resize(700, 500);
        view->treeAction()->trigger();
        view->show();
        QSignalSpy loaded(view->treeView(), &XMLTreeView::loadFinished);
        QVERIFY(loaded.wait(5000));
        QVERIFY(view->findAction()->isEnabled());
        // The test expects this row count to rise once the search unfolds c and d.
        const int rowsBefore = view->treeView()->model()->rowCount();

        view->findAction()->trigger();
        QVERIFY(view->findField()->isVisible());
        // The uppercase query finds lowercase text, so matching in the tree ignores case as well.
        QTest::keyClicks(view->findField(), QStringLiteral("TARGET"));
        QTRY_VERIFY_WITH_TIMEOUT(!view->isSearching(), 5000);
        QCOMPARE(view->matchCount(), 2);
        QCOMPARE(view->findStatus()->text(), QStringLiteral("1 of 2"));
        // The current index of the rows view is where the match was placed.
        const QModelIndex current = view->treeView()->rowsView()->currentIndex();
        QCOMPARE(current.data(Qt::DisplayRole).toString(), QStringLiteral("deep target"));
        QVERIFY(view->treeView()->model()->rowCount() > rowsBefore); // c and d unfolded

        QTest::keyClick(view->findField(), Qt::Key_Return);
        QCOMPARE(view->findStatus()->text(), QStringLiteral("2 of 2"));
        QCOMPARE(view->treeView()->rowsView()->currentIndex().data(Qt::DisplayRole).toString(),
                 QStringLiteral("target too"));

        // Back to raw: the same search runs over the text.
        view->rawAction()->trigger();
        // Switching to raw needs both the prepared text and a finished rerun of the search before
        // the match count is valid.
        QTRY_VERIFY_WITH_TIMEOUT(view->isTextCached() && !view->isSearching(), 5000);
        QCOMPARE(view->matchCount(), 2);
        // The first match in the text is the "target" inside "deep target", and it is selected
        // once that part is displayed.
        QTRY_COMPARE_WITH_TIMEOUT(view->textView()->textCursor().selectedText(),
                                  QStringLiteral("target"), 5000);
    }

    void findTypedWhileTheTreeLoadsRunsWhenItIsThere()
    {
        auto view = std::make_unique<AsyncHighlightedXMLView>("<r><a>one</a><b>two</b></r>");
        view->resize(700, 500);
        view->treeAction()->trigger();
        view->show();
        QSignalSpy loaded(view->treeView(), &XMLTreeView::loadFinished);
        // The find field is opened and filled before the tree has finished loading.
        view->findAction()->trigger();
        view->findField()->setText(QStringLiteral("two"));
        // Checking the count first covers a load that already finished before the wait began.
        QVERIFY(loaded.count() > 0 || loaded.wait(5000));
        // The pending query runs once the tree is there and finds the single "two".
        QTRY_COMPARE_WITH_TIMEOUT(view->findStatus()->text(), QStringLiteral("1 of 1"), 5000);
    }

    void emptyTextDrawsItsCrossAndHasNoFind()
    {
        auto view = shownView(std::string());
        // The pieces of the empty-content display are looked up by object name.
        const auto *title = view->findChild<QLabel *>(QStringLiteral("noContentTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("No XML content available"));
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("noContentSymbol")));
        // There is no text to search, so Find is disabled.
        QVERIFY(!view->findAction()->isEnabled());
    }

    void splitLeadingCross_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cross");
        QTest::addColumn<QString>("rest");
        // The leading cross and the blank after it are both removed from the shown text.
        QTest::newRow("cross and blank") << QStringLiteral("\u274C No XML content available")
                                         << true << QStringLiteral("No XML content available");
        // A variation selector after the cross is dropped together with it.
        QTest::newRow("cross with variation selector")
            << QStringLiteral("\u274C\uFE0F Kein XML") << true << QStringLiteral("Kein XML");
        QTest::newRow("translation without cross")
            << QStringLiteral("Kein XML-Inhalt") << false << QStringLiteral("Kein XML-Inhalt");
        // Only a cross at the very start counts. Anywhere else the text is left as it is.
        QTest::newRow("cross later in the text")
            << QStringLiteral("No \u274C here") << false << QStringLiteral("No \u274C here");
    }

    void splitLeadingCross()
    {
        QFETCH(QString, text);
        QFETCH(bool, cross);
        QFETCH(QString, rest);
        // The result is a pair-like value: whether a cross was found, and the text to show.
        const auto [hasCross, shown] = vellora::xmlview::views::splitLeadingCross(text);
        QCOMPARE(hasCross, cross);
        QCOMPARE(shown, rest);
    }

    void findCountsLineBreaksAsTheTextViewDoes()
    {
        // CR LF line ends: each counts as one position in the text view.
        auto view = preparedView("<a>\r\n<b>x</b>\r\n<c>target</c>\r\n</a>");
        view->findAction()->trigger();
        QTest::keyClicks(view->findField(), QStringLiteral("target"));
        // Selecting exactly "target" shows that the offsets were mapped correctly.
        QTRY_COMPARE_WITH_TIMEOUT(view->textView()->textCursor().selectedText(),
                                  QStringLiteral("target"), 5000);
    }
};

// `QTEST_MAIN` creates the application and runs every private slot. The moc include is needed
// because the `Q_OBJECT` class is defined in this .cpp file.
QTEST_MAIN(TestAsyncHighlightedXMLView)
#include "test_asynchighlightedxmlview.moc"
