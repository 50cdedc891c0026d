// SPDX-License-Identifier: MIT
// The XML tree view: loading on a worker, default expansion, disclosure controls, deferred
// expansion of large nodes, the error panel and reloading on a text change.
#include "xmlview/views/xmltreemodel.h"
#include "xmlview/views/xmltreeview.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace vellora::xmlview;
using namespace vellora::xmlview::views;

namespace {

// The view takes its text as a shared pointer to a const string.
std::shared_ptr<const std::string> textOf(std::string text)
{
    return std::make_shared<const std::string>(std::move(text));
}

// The wrapper must contain a '%'. Otherwise find returns npos and replace throws
// std::out_of_range.
std::string elementWithChildren(int count, const std::string &wrapper = "<r><a><b>%</b></a></r>")
{
    std::string children;
    for (int i = 0; i < count; ++i) {
        children += "<c/>";
    }
    std::string text = wrapper;
    text.replace(text.find('%'), 1, children);
    return text;
}

// Linear scan of the display texts. It returns -1 when no row matches, which callers reject by
// requiring a row above 0.
int findRow(const XMLTreeModel &model, const QString &display)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row).data().toString() == display) {
            return row;
        }
    }
    return -1;
}

} // namespace

class TestXMLTreeView : public QObject
{
    Q_OBJECT

private:
    // A shown view whose first load has finished.
    std::unique_ptr<XMLTreeView> loadedView(const std::string &text)
    {
        // The spy is attached right after construction, before the event loop runs, so a finish
        // delivered through the loop is not missed.
        auto view = std::make_unique<XMLTreeView>(textOf(text));
        QSignalSpy finished(view.get(), &XMLTreeView::loadFinished);
        view->resize(600, 400);
        view->show();
        // On a timeout the helper only warns and returns the view, so the test fails later on its
        // own checks.
        if (!finished.wait(5000)) {
            qWarning("the load did not finish");
        }
        return view;
    }

private slots:
    // Without any event processing the view is still loading and has no node count to show.
    void startsLoading()
    {
        XMLTreeView view(textOf("<a/>"));
        QVERIFY(view.isLoading());
        QCOMPARE(view.content(), XMLTreeView::Content::loading);
        QCOMPARE(view.nodeCountText(), QString());
    }

    void nineNodesAllVisible()
    {
        auto view = loadedView("<r><a><x/><y/><z/></a><b><x/><y/><z/></b></r>");
        QCOMPARE(view->content(), XMLTreeView::Content::tree);
        QCOMPARE(view->nodeCountText(), QStringLiteral("9 nodes"));
        QCOMPARE(view->model()->rowCount(), 9);
        // Element rows display their start tag; DepthRole gives the indent level, starting at 0
        // for the root.
        QCOMPARE(view->model()->index(1).data().toString(), QStringLiteral("<a>"));
        QCOMPARE(view->model()->index(1).data(XMLTreeModel::DepthRole).toInt(), 1);
        QCOMPARE(view->model()->index(2).data(XMLTreeModel::DepthRole).toInt(), 2);
        QVERIFY(view->model()->index(1).data(XMLTreeModel::ExpandedRole).toBool());
    }

    void depthThreeOpensCollapsed()
    {
        auto view = loadedView("<r><a><b><c><d/></c></b></a></r>");
        // Rows: r, a, b (depth 2, expanded), c (depth 3, collapsed: d stays hidden).
        QCOMPARE(view->model()->rowCount(), 4);
        // c's index stays valid after the toggle because rows are inserted after row 3, so the
        // same index reads the new state.
        const QModelIndex c = view->model()->index(3);
        QCOMPARE(c.data().toString(), QStringLiteral("<c>"));
        QVERIFY(c.data(XMLTreeModel::HasContentRole).toBool());
        QVERIFY(!c.data(XMLTreeModel::ExpandedRole).toBool());
        view->toggleExpansion(3);
        QCOMPARE(view->model()->rowCount(), 5);
        QVERIFY(c.data(XMLTreeModel::ExpandedRole).toBool());
    }

    // The instruction displays each attribute on its own line indented by two spaces. The
    // 150-character text is under the 200-character cut, so it shows whole.
    void textsCommentsAndInstructionsHaveNoControl()
    {
        // A text or a comment shows all it holds on its row: a control there would do nothing.
        const QString longText(150, QLatin1Char('t'));
        auto view =
            loadedView("<r>hello<!--note--><?pi a=\"1\"?>" + longText.toStdString() + "<e/></r>");
        XMLTreeModel &model = *view->model();
        const int rows = model.rowCount();
        for (const QString &shown : {QStringLiteral("hello"), QStringLiteral("<!-- note -->"),
                                     QStringLiteral("<?pi\n  a=\"1\"?>"), longText}) {
            const int row = findRow(model, shown);
            QVERIFY2(row > 0, qPrintable(shown));
            QVERIFY2(!model.index(row).data(XMLTreeModel::HasContentRole).toBool(),
                     qPrintable(shown));
            // A toggle on a row without content must neither add rows nor leave a pending mark.
            view->toggleExpansion(row); // nothing happens, nothing is pending
            QVERIFY(!model.index(row).data(XMLTreeModel::ExpandingRole).toBool());
            QCOMPARE(model.rowCount(), rows);
        }
        // The element around them has one.
        QVERIFY(model.index(0).data(XMLTreeModel::HasContentRole).toBool());
    }

    void largeNodesExpandLater_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<int>("rowsAdded");
        // The toggled node is <big>, at depth 3, so it opens collapsed.
        const std::string wrapper = "<r><a><b><big>%</big></b></a></r>";
        QTest::newRow("50 children at once")
            << QString::fromStdString(elementWithChildren(50, wrapper)) << false << 50;
        QTest::newRow("51 children behind a spinner")
            << QString::fromStdString(elementWithChildren(51, wrapper)) << true << 51;
    }

    void largeNodesExpandLater()
    {
        QFETCH(QString, document);
        QFETCH(bool, deferred);
        QFETCH(int, rowsAdded);
        auto view = loadedView(document.toStdString());
        XMLTreeModel &model = *view->model();
        QCOMPARE(model.rowCount(), 4);
        const QModelIndex big = model.index(3);
        QVERIFY(!big.data(XMLTreeModel::ExpandedRole).toBool());

        // In the deferred case the toggle only sets the pending mark; the rows arrive later.
        view->toggleExpansion(3);
        if (deferred) {
            QVERIFY(big.data(XMLTreeModel::ExpandingRole).toBool());
            QCOMPARE(model.rowCount(), 4);
            view->toggleExpansion(3); // the control is disabled while pending
            QVERIFY(big.data(XMLTreeModel::ExpandingRole).toBool());
            // Polls with the event loop running for up to 2 s until the deferred expansion lands.
            QTRY_VERIFY_WITH_TIMEOUT(!big.data(XMLTreeModel::ExpandingRole).toBool(), 2000);
        }
        // Both paths end the same: expanded, with every child added.
        QVERIFY(big.data(XMLTreeModel::ExpandedRole).toBool());
        QCOMPARE(model.rowCount(), 4 + rowsAdded);

        // Collapsing is always immediate.
        view->toggleExpansion(3);
        QVERIFY(!big.data(XMLTreeModel::ExpandedRole).toBool());
        QVERIFY(!big.data(XMLTreeModel::ExpandingRole).toBool());
        QCOMPARE(model.rowCount(), 4);
    }

    void reexpandingShowsTheSubtreeAsItWas()
    {
        auto view = loadedView("<r><a><b><c><d>x</d></c></b></a></r>");
        XMLTreeModel &model = *view->model();
        // Toggles go by row number, so each follows from the previous one: c is row 3, then d is
        // row 4.
        view->toggleExpansion(3); // c: shows d
        view->toggleExpansion(4); // d: shows x
        QCOMPARE(model.rowCount(), 6);
        view->toggleExpansion(1); // a collapses everything below
        QCOMPARE(model.rowCount(), 2);
        view->toggleExpansion(1);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.index(5).data().toString(), QStringLiteral("x"));
        // x is d's text at depth 5, back in its former place.
        QCOMPARE(model.index(5).data(XMLTreeModel::DepthRole).toInt(), 5);
    }

    void malformedShowsTheErrorPanel()
    {
        // b is never closed, so the parse fails at </a> on the third line.
        auto view = loadedView("<a>\n<b>\n</a>");
        QCOMPARE(view->content(), XMLTreeView::Content::error);
        // The message starts with the line and column of the failure, followed by the parser's own
        // wording.
        QCOMPARE(
            *view->errorMessage(),
            QStringLiteral("Line 3, column 5: Opening and ending tag mismatch: b line 2 and a"));
        QVERIFY(!view->isLoading());
        QCOMPARE(view->nodeCountText(), QString());
        QCOMPARE(view->model()->rowCount(), 0);
    }

    void textChangeReloadsWithTheDefaultExpansion()
    {
        auto view = loadedView("<r><a><b><c><d/></c></b></a></r>");
        view->toggleExpansion(3);
        QCOMPARE(view->model()->rowCount(), 5);
        QSignalSpy finished(view.get(), &XMLTreeView::loadFinished);
        // Setting new text clears the rows and returns to loading at once, before the new parse
        // finishes.
        view->setXmlContent(textOf("<r><a><b><c><e/></c></b></a></r>"));
        QVERIFY(view->isLoading());
        QCOMPARE(view->content(), XMLTreeView::Content::loading);
        QCOMPARE(view->model()->rowCount(), 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(view->model()->rowCount(), 4); // c collapsed again: new ids, default expansion
        QCOMPARE(view->nodeCountText(), QStringLiteral("5 nodes"));
    }

    void anOlderParseThatFinishesLaterIsDropped()
    {
        // A slow parse of a large text, then at once a quick one of a small text.
        std::string large = "<big>";
        // 200,000 items make this parse slow enough to still be running when the small text
        // replaces it.
        for (int i = 0; i < 200'000; ++i) {
            large += "<item n=\"1\">text</item>";
        }
        large += "</big>";
        XMLTreeView view(textOf(large));
        QSignalSpy finished(&view, &XMLTreeView::loadFinished);
        view.show();
        view.setXmlContent(textOf("<small/>"));
        QVERIFY(finished.wait(10000));
        // Let the large parse finish too, and its result reach the UI thread: it must not
        // replace the small tree.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Exactly one finish, the small one's: the stale result emitted nothing and left the tree
        // alone. The count text has no singular form.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(view.nodeCountText(), QStringLiteral("1 nodes"));
        QCOMPARE(view.model()->index(0).data().toString(), QStringLiteral("<small />"));
    }

    void clickOnTheChevronToggles()
    {
        auto view = loadedView("<r><a><b><c><d/></c></b></a></r>");
        XMLRowsView *rows = view->rowsView();
        QTRY_VERIFY(rows->isVisible());
        const QModelIndex c = view->model()->index(3);
        // controlRect places the chevron from the row's rectangle and depth 3, the same geometry
        // the delegate draws with.
        const QRect control = XMLNodeDelegate::controlRect(rows->visualRect(c), 3);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, control.center());
        QVERIFY(c.data(XMLTreeModel::ExpandedRole).toBool());
        // The click has made c the current row, so the arrow keys collapse and expand it.
        QTest::keyClick(rows, Qt::Key_Left); // the clicked row is current
        QVERIFY(!c.data(XMLTreeModel::ExpandedRole).toBool());
        QTest::keyClick(rows, Qt::Key_Right);
        QVERIFY(c.data(XMLTreeModel::ExpandedRole).toBool());
    }

    // Each case must end in an error or a tree, never a hang.
    void hostileInputEndsInATreeOrTheErrorPanel_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("content");
        QByteArray deep;
        // 100,000 nested elements are expected to be refused with an error rather than built.
        for (int i = 0; i < 100'000; ++i) {
            deep += "<a>";
        }
        for (int i = 0; i < 100'000; ++i) {
            deep += "</a>";
        }
        QTest::newRow("100,000 levels") << deep << int(XMLTreeView::Content::error);
        // Each entity refers ten times to the one before, so &l9; would expand to 10^9 copies of
        // "lol"; the expected outcome is an error.
        QByteArray laughs = "<!DOCTYPE l [<!ENTITY l0 \"lol\">";
        for (int i = 1; i <= 9; ++i) {
            laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
            for (int j = 0; j < 10; ++j) {
                laughs += "&l" + QByteArray::number(i - 1) + ";";
            }
            laughs += "\">";
        }
        laughs += "]><l>&l9;</l>";
        QTest::newRow("billion laughs") << laughs << int(XMLTreeView::Content::error);
        QTest::newRow("5 MB text node")
            << "<a>" + QByteArray(5'000'000, 'x') + "</a>" << int(XMLTreeView::Content::tree);
        QTest::newRow("truncated") << QByteArray("<a><b x=\"1") << int(XMLTreeView::Content::error);
        QTest::newRow("binary noise")
            << QByteArray("\x01\x02<\x03>") << int(XMLTreeView::Content::error);
    }

    void hostileInputEndsInATreeOrTheErrorPanel()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, content);
        // loadedView waits only 5 s, so each input must settle within that time.
        auto view = loadedView(document.toStdString());
        QCOMPARE(int(view->content()), content);
        // Only the 5 MB case expects a tree: its rows are a and a single text row.
        if (content == int(XMLTreeView::Content::tree)) {
            // A long text shows its first 200 characters and its length.
            QCOMPARE(view->model()->rowCount(), 2);
            // A text over 200 characters shows its first 200, then "..." and, on a new line, its
            // total length.
            QCOMPARE(view->model()->index(1).data().toString(),
                     QString(200, QLatin1Char('x')) + "...\n[5000000 characters total]");
        }
    }

    void rowSizes()
    {
        // Rows: r, x (depth 1), y, x (depth 2), two.
        auto view = loadedView("<r><x/><y><x/></y><two a=\"1\" b=\"2\"/></r>");
        // The delegate is measured on its own with a default style option, so the sizes depend
        // only on the row data.
        XMLNodeDelegate delegate;
        QStyleOptionViewItem option;
        auto size = [&](int row) { return delegate.sizeHint(option, view->model()->index(row)); };
        // A one-line row is the disclosure column's 22 points high, plus 2 between rows.
        QCOMPARE(size(1).height(), XMLNodeDelegate::lineHeight + 2);
        // Each attribute adds a line.
        QVERIFY(size(4).height() > size(1).height() + 2 * 10);
        // One level deeper is 20 points further in.
        QCOMPARE(size(3).width() - size(1).width(), XMLNodeDelegate::indentSize);
        // The control's left edge is padding plus depth times the indent; the rectangle starts at
        // x 0, so that sum is the offset.
        QCOMPARE(XMLNodeDelegate::controlRect(QRect(0, 0, 300, 24), 2).left(),
                 XMLNodeDelegate::padding + 2 * XMLNodeDelegate::indentSize);
    }

    void expandingTenThousandChildrenIsQuick()
    {
        // 10,000 children are far over the deferral threshold, so the expansion is deferred.
        auto view = loadedView(elementWithChildren(10'000, "<r><a><b><big>%</big></b></a></r>"));
        QSignalSpy rows(view->model(), &QAbstractItemModel::rowsInserted);
        view->toggleExpansion(3);
        // All children must arrive within 2 s in a single rowsInserted signal, not one per child.
        QTRY_COMPARE_WITH_TIMEOUT(rows.count(), 1, 2000);
        // 4 rows at depth 0 to 3 plus the 10,000 children.
        QCOMPARE(view->model()->rowCount(), 10'004);
    }
};

// Creates the application object the widgets need and runs each private slot as a test, data slots
// first.
QTEST_MAIN(TestXMLTreeView)
#include "test_xmltreeview.moc"
