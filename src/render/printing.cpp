// SPDX-License-Identifier: MIT
#include "render/printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace vellora::render {

void preparePrinter(const InvoicePages &pages, QPrinter &printer)
{
    // Full page with zero margins makes paperRect the whole sheet, the area printPages fits the
    // pages into.
    printer.setPageSize(QPageSize(pages.setup().size, QPageSize::Point));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const InvoiceLayout &layout = pages.layout();
    printer.setDocName(layout.number.isEmpty() ? layout.title
                                               : layout.title + QLatin1Char(' ') + layout.number);
    // Page numbers here are 1-based; the dialogs offer this range.
    printer.setFromTo(1, pages.pageCount());
}

void printPages(const InvoicePages &pages, QPrinter &printer)
{
    QPainter painter;
    // When painting cannot begin, nothing is printed and nothing is reported.
    if (!painter.begin(&printer)) {
        return;
    }
    int first = 1;
    int last = pages.pageCount();
    // Only a chosen page range narrows the output, clamped to the pages that exist: 2 to 9 on a
    // 3-page document prints pages 2 and 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    // The page in device pixels; the pages fitted into it, centred.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF size = pages.setup().size;
    // One factor for both axes keeps the page's proportions; the axis with less room decides, and
    // the other leaves a margin.
    const qreal scale = std::min(paper.width() / size.width(), paper.height() / size.height());
    const PageColors colors = PageColors::print();
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            printer.newPage();
        }
        painter.resetTransform();
        // The offset is in device pixels, since it comes before the scale, and splits the leftover
        // space evenly on both sides.
        painter.translate((paper.width() - size.width() * scale) / 2,
                          (paper.height() - size.height() * scale) / 2);
        painter.scale(scale, scale);
        // The printer counts pages from 1, paintPage from 0.
        pages.paintPage(painter, page - 1, colors);
    }
    painter.end();
}

void printWithDialog(const InvoicePages &pages, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(pages, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pages.pageCount());
    if (dialog.exec() == QDialog::Accepted) {
        printPages(pages, printer);
    }
}

void printPreview(const InvoicePages &pages, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(pages, printer);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview repaints through printPages whenever it asks; `pages` is captured by reference
    // and must live while the dialog runs, which exec() ensures by blocking.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter *target) { printPages(pages, *target); });
    dialog.exec();
}

} // namespace vellora::render
