// SPDX-License-Identifier: MIT
// Times the XML source views on a generated invoice:
//
//   bench_xmlview [LINES] [RUNS]          (default 10,000 lines, 5 runs)
//
// - the tree: from loadXML until the tree is on show, against `xmllint --noout` on the
//   same file in the same run; the longest the UI thread went without handling its events
//   while the tree loaded; the memory the tree holds (resident size before and after);
// - the raw view: from show() until its first pieces are painted (the 50 ms pause
//   included);
// - the raw view from show() until every piece is on show, and the longest UI-thread stall
//   meanwhile (the pieces after the first go in while the view stays usable);
// - Find while typing, in raw and in tree mode: "Invoice" typed one key every 80 ms, until
//   the matches of the whole word are counted and the first selected; the longest UI-thread
//   stall meanwhile (the search runs on a worker thread);
// - expanding an element with 10,000 children: from the toggle's deferred step until the
//   rows are painted.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "support/invoicegenerator.h"
#include "xmlview/treerows.h"
#include "xmlview/views/asynchighlightedxmlview.h"
#include "xmlview/views/xmltreemodel.h"
#include "xmlview/views/xmltreeview.h"
#include "xmlview/xmltreeparser.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

using namespace vellora::xmlview;
using namespace vellora::xmlview::views;

namespace {

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time the calling thread has used, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop until `done` holds; returns the time taken and, in `longestGapMs`, the
// longest gap between two ticks of a 5 ms timer meanwhile, that is how long the UI thread
// was kept from its events. The loop sleeps between events, leaving the CPU to the worker.
// On a loaded machine a gap also holds the time the thread waited for a CPU; `longestBusyMs`,
// when given, receives the most CPU time the UI thread itself spent between two ticks, which
// is what the code on it blocks, whatever the load.
template <typename Done>
double runUntil(Done done, double &longestGapMs, double *longestBusyMs = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    double lastCpu = threadCpuMs();
    longestGapMs = 0;
    if (longestBusyMs) {
        *longestBusyMs = 0;
    }
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double cpu = threadCpuMs();
        longestGapMs = std::max(longestGapMs, double(now - last));
        if (longestBusyMs) {
            *longestBusyMs = std::max(*longestBusyMs, cpu - lastCpu);
        }
        last = now;
        lastCpu = cpu;
        if (done()) {
            loop.quit();
        }
    });
    tick.start();
    if (!done()) {
        loop.exec();
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double xmllintMs(const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    const std::string invoice = vellora::testing::generateInvoice(std::size_t(lines));
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("invoice.xml"));
    std::ofstream(file.toStdString(), std::ios::binary) << invoice;
    std::printf("invoice: %d lines, %.1f MB\n", lines, double(invoice.size()) / 1e6);

    // The tree against xmllint, taking turns.
    std::vector<double> treeMs, lintMs, parseMs, rowsMs, gaps;
    long treeKilobytes = 0;
    std::size_t nodes = 0, rows = 0;
    auto text = std::make_shared<const std::string>(invoice);
    for (int run = 0; run < runs; ++run) {
        lintMs.push_back(xmllintMs(file));
        {
            QElapsedTimer clock;
            clock.start();
            XMLTreeParser parser;
            auto result = parser.parse(invoice);
            parseMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (!std::holds_alternative<XMLNode>(result)) {
                std::fprintf(stderr, "the invoice did not parse\n");
                return 1;
            }
            clock.restart();
            XMLTreeRows visible(
                std::make_shared<const XMLNode>(std::get<XMLNode>(std::move(result))));
            rowsMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        const long before = residentKilobytes();
        auto view = std::make_unique<XMLTreeView>(text);
        view->resize(1000, 800);
        bool finished = false;
        QObject::connect(view.get(), &XMLTreeView::loadFinished, [&] { finished = true; });
        view->show(); // starts the load
        double gap = 0;
        treeMs.push_back(runUntil([&] { return finished; }, gap));
        view->repaint();
        gaps.push_back(gap);
        if (view->content() != XMLTreeView::Content::tree) {
            std::fprintf(stderr, "no tree\n");
            return 1;
        }
        treeKilobytes = residentKilobytes() - before;
        nodes = view->rows()->nodeCount();
        rows = view->rows()->rows().size();
        view.reset();
        // Let the worker free the tree before the next run.
        QThreadPool::globalInstance()->waitForDone();
    }
    std::printf("tree ready (loadXML to tree on show), median of %d: %.0f ms\n", runs,
                median(treeMs));
    std::printf(
        "  XMLTreeParser::parse alone: %.0f ms; the rows of the default expansion: %.0f ms\n",
        median(parseMs), median(rowsMs));
    std::printf("xmllint --noout, same file, same runs: %.0f ms\n", median(lintMs));
    std::printf("ratio tree / xmllint: %.2f\n", median(treeMs) / median(lintMs));
    std::printf("longest UI-thread stall while loading: %.0f ms (worst run)\n",
                *std::max_element(gaps.begin(), gaps.end()));
    std::printf("tree: %zu nodes, %zu rows on show; resident memory added: %.0f MB\n", nodes, rows,
                double(treeKilobytes) / 1024);

    // Raw view: show() until the first pieces are painted.
    std::vector<double> rawMs, rawGaps;
    for (int run = 0; run < runs; ++run) {
        AsyncHighlightedXMLView view(invoice);
        view.resize(1000, 800);
        bool prepared = false;
        QObject::connect(&view, &AsyncHighlightedXMLView::textPrepared, [&] { prepared = true; });
        QElapsedTimer clock;
        clock.start();
        view.show();
        double gap = 0;
        runUntil([&] { return prepared; }, gap);
        rawGaps.push_back(gap);
        view.repaint();
        rawMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (view.displayedChunks() == 0) {
            std::fprintf(stderr, "no pieces shown\n");
            return 1;
        }
    }
    std::printf("raw view, show() to first pieces painted (50 ms pause included), median: "
                "%.0f ms\n",
                median(rawMs));
    std::printf("  longest UI-thread stall meanwhile (cutting the text runs there): %.0f ms\n",
                *std::max_element(rawGaps.begin(), rawGaps.end()));

    // The raw view until every piece is on show, then Find typed key by key, raw and tree.
    std::vector<double> allPiecesMs, growthGaps, rawFindMs, rawFindGaps, treeFindMs, treeFindGaps;
    std::vector<double> growthBusy, rawFindBusy, treeFindBusy;
    qsizetype rawMatches = 0, treeMatches = 0;
    for (int run = 0; run < runs; ++run) {
        AsyncHighlightedXMLView view(invoice);
        view.resize(1000, 800);
        bool allShown = false;
        QObject::connect(&view, &AsyncHighlightedXMLView::allPiecesShown, [&] { allShown = true; });
        QElapsedTimer clock;
        clock.start();
        view.show();
        double gap = 0;
        double busy = 0;
        runUntil([&] { return allShown; }, gap, &busy);
        allPiecesMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        growthGaps.push_back(gap);
        growthBusy.push_back(busy);
        if (view.displayedChunks() != view.textChunks().size() || view.footer()->isVisible()) {
            std::fprintf(stderr, "not every piece shown\n");
            return 1;
        }

        // Types `word` one key every 80 ms, as a quick typist does, then waits for the matches.
        const auto typeAndWait = [&view](const QString &word, double &longestGap,
                                         double &longestBusy) {
            view.findAction()->trigger();
            view.findField()->clear();
            QElapsedTimer typing;
            typing.start();
            int typed = 0;
            bool finished = false;
            QObject::connect(&view, &AsyncHighlightedXMLView::searchFinished, &view,
                             [&] { finished = typed == word.size(); });
            QTimer keys;
            keys.setInterval(80);
            QObject::connect(&keys, &QTimer::timeout, [&] {
                if (typed < word.size()) {
                    view.findField()->insert(word.mid(typed++, 1));
                }
            });
            keys.start();
            const double ms = runUntil([&] { return finished; }, longestGap, &longestBusy);
            QObject::disconnect(&view, &AsyncHighlightedXMLView::searchFinished, &view, nullptr);
            return ms;
        };
        const QString word = QStringLiteral("Invoice");
        rawFindMs.push_back(typeAndWait(word, gap, busy));
        rawFindGaps.push_back(gap);
        rawFindBusy.push_back(busy);
        rawMatches = view.matchCount();

        view.treeAction()->trigger();
        bool treeLoaded = false;
        QObject::connect(view.treeView(), &XMLTreeView::loadFinished, [&] { treeLoaded = true; });
        double ignored = 0;
        runUntil([&] { return treeLoaded; }, ignored);
        view.findField()->clear();
        treeFindMs.push_back(typeAndWait(word, gap, busy));
        treeFindGaps.push_back(gap);
        treeFindBusy.push_back(busy);
        treeMatches = view.matchCount();
        if (rawMatches == 0 || treeMatches == 0 ||
            view.findStatus()->text() != QStringLiteral("1 of %1").arg(treeMatches)) {
            std::fprintf(stderr, "find found nothing\n");
            return 1;
        }
        QThreadPool::globalInstance()->waitForDone();
    }
    std::printf("raw view, show() until every piece is on show, median: %.0f ms\n",
                median(allPiecesMs));
    std::printf("  longest UI-thread stall meanwhile: %.0f ms wall, %.0f ms of its own CPU "
                "(worst runs)\n",
                *std::max_element(growthGaps.begin(), growthGaps.end()),
                *std::max_element(growthBusy.begin(), growthBusy.end()));
    std::printf("find in the raw text, \"Invoice\" typed at 80 ms a key until %lld matches are "
                "counted, median: %.0f ms\n",
                static_cast<long long>(rawMatches), median(rawFindMs));
    std::printf("  longest UI-thread stall meanwhile: %.0f ms wall, %.0f ms of its own CPU "
                "(worst runs)\n",
                *std::max_element(rawFindGaps.begin(), rawFindGaps.end()),
                *std::max_element(rawFindBusy.begin(), rawFindBusy.end()));
    std::printf("find in the tree, the same until %lld nodes are found, median: %.0f ms\n",
                static_cast<long long>(treeMatches), median(treeFindMs));
    std::printf("  longest UI-thread stall meanwhile: %.0f ms wall, %.0f ms of its own CPU "
                "(worst runs)\n",
                *std::max_element(treeFindGaps.begin(), treeFindGaps.end()),
                *std::max_element(treeFindBusy.begin(), treeFindBusy.end()));

    // Expanding 10,000 children.
    std::string wide = "<r><a><b><big>";
    for (int i = 0; i < 10'000; ++i) {
        wide += "<Item n=\"" + std::to_string(i) + "\">value</Item>";
    }
    wide += "</big></b></a></r>";
    std::vector<double> expandMs;
    for (int run = 0; run < runs; ++run) {
        XMLTreeView view(std::make_shared<const std::string>(wide));
        view.resize(1000, 800);
        bool finished = false;
        QObject::connect(&view, &XMLTreeView::loadFinished, [&] { finished = true; });
        view.show();
        double gap = 0;
        runUntil([&] { return finished; }, gap);
        QElapsedTimer clock;
        clock.start();
        view.model()->expand(3); // the step the deferred toggle runs
        view.rowsView()->scrollToBottom();
        view.repaint();
        QCoreApplication::processEvents();
        expandMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (view.model()->rowCount() != 10'004) {
            std::fprintf(stderr, "expansion failed\n");
            return 1;
        }
    }
    std::printf("expanding 10,000 children, rows painted and scrolled to the end, median: "
                "%.1f ms\n",
                median(expandMs));
    return 0;
}
