// SPDX-License-Identifier: MIT
// The rendering's pages: the layout of an invoice broken into pages and painted with
// QPainter, the same for the screen, the printer and the PDF. Units are points (1/72 inch);
// the painter is scaled to the device by the caller (see paintPage).
#pragma once

#include "render/invoicelayout.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace vellora::render {

// A4, or Letter where the locale measures in US units.
QPageSize::PageSizeId pageSizeFor(const QLocale &locale);

struct PageSetup
{
    QSizeF size = QPageSize(QPageSize::A4).size(QPageSize::Point);
    qreal margin = 42.0;
    // The business term's ID beside each label.
    bool showTermIds = false;
    // The account the payment codes are made for (an index into the payment panel's
    // accounts, picked by the reader); the document's own choice without it.
    std::optional<std::size_t> paymentAccount;
};

struct PageColors
{
    QColor paper = Qt::white;
    QColor text = Qt::black;
    QColor muted = QColor(0x55, 0x55, 0x55);
    QColor detail = QColor(0x33, 0x33, 0x33);
    QColor rule = QColor(0x99, 0x99, 0x99);
    QColor band = QColor(0xee, 0xee, 0xee);

    // Black on white: what is printed, whatever the screen's colours.
    static PageColors print() { return {}; }
};

// One piece of text a page shows, where it shows it: what Find, selection and Copy work on.
struct TextRun
{
    QRectF rect; // in points on the page
    QString text;
    // The whole value the run is part of (a wrapped value spans several runs), its term.
    QString value;
    QString term;
    // The line of the invoice XML the value was read from; nullopt when unknown.
    std::optional<std::uint32_t> line{};
    // The font it is painted in: where a part of it stands (matchRect).
    QFont font{};
};

// One thing placed in the flow of pages (see pages.cpp).
struct FlowItem;

class InvoicePages
{
public:
    InvoicePages(std::shared_ptr<const InvoiceLayout> layout, const PageSetup &setup);
    ~InvoicePages();
    InvoicePages(const InvoicePages &) = delete;
    InvoicePages &operator=(const InvoicePages &) = delete;

    int pageCount() const { return static_cast<int>(m_pageStarts.size()); }
    const PageSetup &setup() const { return m_setup; }
    const InvoiceLayout &layout() const { return *m_layout; }

    // Paints page `index` (0-based) in points from (0, 0); the painter's transform maps points
    // to the device. Appends what it shows to `runs` when given.
    void paintPage(QPainter &painter, int index, const PageColors &colors,
                   std::vector<TextRun> *runs = nullptr) const;
    // What page `index` shows, without painting it.
    std::vector<TextRun> pageText(int index) const;

    // "Page 2 of 5", as the footer writes it.
    QString pageLabel(int index) const;

private:
    struct PageStart
    {
        std::size_t item;  // the first item of the page
        bool repeatHeader; // whether it begins with a repeated table header
    };

    void paginate();
    // Paints page `index` when `painter` is given, records its text when `runs` is.
    void walk(QPainter *painter, int index, const PageColors &colors,
              std::vector<TextRun> *runs) const;

    std::shared_ptr<const InvoiceLayout> m_layout;
    PageSetup m_setup;
    std::array<qreal, 7> m_lineEdges; // the lines table's column edges
    std::vector<FlowItem> m_items;
    std::vector<PageStart> m_pageStarts;
};

} // namespace vellora::render
