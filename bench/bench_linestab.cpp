// SPDX-License-Identifier: MIT
// Times the inspector's lines tab on a generated invoice: showing the tab (from the click to
// the first painted frame) and scrolling it from top to bottom one step at a time, painting
// every step.
//
//   bench_linestab [LINES] [RUNS]      (default 10000 lines, 5 runs; QT_QPA_PLATFORM=offscreen)
#include "inspector/views/inspectorlinesview.h"
#include "inspector/views/inspectorpanel.h"
#include "parser/ublparser.h"
#include "support/invoicegenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using vellora::inspector::InspectorTab;
using vellora::inspector::views::InspectorLinesView;
using vellora::inspector::views::InspectorPanel;

namespace {

// Takes the vector by value and sorts that copy; with an even count it returns the upper of the
// two middle values, so four runs of 3, 1, 4 and 2 ms give 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const std::size_t lines = argc > 1 ? std::stoul(argv[1]) : 10000;
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;

    const auto result =
        vellora::parser::UBLParser().parse(vellora::testing::generateInvoice(lines));
    // Stops if the parse does not give exactly the requested number of lines, so every timing is
    // for the size given on the command line.
    if (!result.documentInfo() || result.documentInfo()->invoiceLines.size() != lines) {
        std::fprintf(stderr, "the generated invoice did not give %zu lines\n", lines);
        return 1;
    }

    std::vector<double> showMs;
    std::vector<double> scrollMs;
    std::vector<double> frameMs;
    int steps = 0;
    for (int run = 0; run < runs; ++run) {
        InspectorPanel panel(*result.documentInfo());
        panel.resize(300, 800);
        panel.show();
        // Lets the panel's first show lay out and paint before the timer starts, so only the tab
        // switch is counted.
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        panel.setSelectedTab(InspectorTab::lines);
        QApplication::processEvents();
        // Paints at once instead of waiting for the event loop, so the elapsed time includes the
        // first painted frame.
        panel.repaint();
        showMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        auto *view = qobject_cast<InspectorLinesView *>(panel.content());
        if (!view || !view->listView()) {
            std::fprintf(stderr, "the lines tab shows no list\n");
            return 1;
        }
        QScrollBar *bar = view->listView()->verticalScrollBar();
        // One wheel notch per step: three rows' worth of pixels, as a mouse wheel scrolls.
        const int step = std::max(1, bar->singleStep() * 3);
        // Reset every run, so the printed step count is the last run's.
        steps = 0;
        timer.restart();
        // setValue clamps to the maximum, so the last step may be shorter: a maximum of 1000 with
        // steps of 60 ends after 17 steps.
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + step);
            view->listView()->viewport()->repaint();
            ++steps;
        }
        const double total = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        scrollMs.push_back(total);
        // If the list is already at its maximum, steps stays 0 and the whole time counts as one
        // step.
        frameMs.push_back(total / std::max(1, steps));
        const QModelIndex last =
            view->listView()->indexAt(QPoint(10, view->listView()->viewport()->height() - 12));
        // The row under a point 12 pixels above the viewport's bottom must have index `lines`:
        // with 10000 lines that is row 10000, so the list holds at least one row more than the
        // invoice has lines.
        if (last.row() != static_cast<int>(lines)) {
            std::fprintf(stderr, "the scroll did not end at the last line (row %d)\n", last.row());
            return 1;
        }
    }
    std::printf("lines tab of a %zu-line invoice, median of %d runs\n", lines, runs);
    std::printf("  show tab (click to first frame): %8.1f ms\n", median(showMs));
    std::printf("  scroll top to bottom:            %8.1f ms in %d steps\n", median(scrollMs),
                steps);
    std::printf("  per step (scroll and repaint):   %8.3f ms\n", median(frameMs));
    return 0;
}
