// SPDX-License-Identifier: MIT
#include "render/pageview.h"

#include "render/paymentpanel.h"

#include "ui/localization.h"
#include "ui/theme.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vellora::render {

namespace {

// The gap in device pixels above the first page, between pages and at each side; it is not scaled
// with the zoom, so pageTop, updateScrollBars and the page-guessing in paintEvent and find all add
// it unscaled.
constexpr int pageGap = 16;
// Bounds that applyZoom clamps every zoom to, whether it comes from the keys, the wheel or fitting
// the width.
constexpr qreal minZoom = 0.25;
constexpr qreal maxZoom = 4.0;

// The paper colours for the screen: the print palette on a light theme, a dark paper with light
// text on a dark one, so painting code never branches on the theme.
PageColors screenColors(const QPalette &palette)
{
    if (!ui::theme::isDark(palette)) {
        return PageColors::print();
    }
    PageColors colors;
    colors.paper = QColor(0x26, 0x26, 0x28);
    colors.text = QColor(0xee, 0xee, 0xee);
    colors.muted = QColor(0xaa, 0xaa, 0xaa);
    colors.detail = QColor(0xcc, 0xcc, 0xcc);
    colors.rule = QColor(0x66, 0x66, 0x66);
    colors.band = QColor(0x3a, 0x3a, 0x3d);
    return colors;
}

// Whether another run of the wrapped value that run `index` is a piece of (the runs beside it
// with the same value and term) holds `needle` in its own text.
bool inAnotherPiece(const std::vector<TextRun> &runs, std::size_t index, const QString &needle)
{
    // Walks outward from `index` in both directions and stops at the first neighbour whose value
    // or term differs, so only the contiguous pieces of one wrapped value are checked.
    const TextRun &piece = runs[index];
    const auto samePiece = [&piece](const TextRun &other) {
        return other.value == piece.value && other.term == piece.term;
    };
    // `i-- > 0` tests before decrementing, so this visits index-1 down to 0 and never wraps the
    // unsigned index below zero.
    for (std::size_t i = index; i-- > 0 && samePiece(runs[i]);) {
        if (runs[i].text.contains(needle, Qt::CaseInsensitive)) {
            return true;
        }
    }
    for (std::size_t i = index + 1; i < runs.size() && samePiece(runs[i]); ++i) {
        if (runs[i].text.contains(needle, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Collects every run, over all pages, that holds the needle case-insensitively in its own text or,
// for a wrapped piece, in its whole value; an empty needle finds nothing.
std::vector<RunPosition> findRuns(const std::vector<std::vector<TextRun>> &pages,
                                  const QString &needle)
{
    std::vector<RunPosition> found;
    if (needle.isEmpty()) {
        return found;
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (std::size_t run = 0; run < pages[page].size(); ++run) {
            const TextRun &r = pages[page][run];
            // The value is only searched when it differs from the text, which is the case for a
            // piece of a wrapped value; a needle that spans the wrap still finds its runs.
            if (r.text.contains(needle, Qt::CaseInsensitive) ||
                (r.value != r.text && r.value.contains(needle, Qt::CaseInsensitive))) {
                found.push_back({static_cast<int>(page), run});
            }
        }
    }
    return found;
}

// Unlike findRuns, gives character ranges within each run for one page; matches inside a run are
// non-overlapping, so "aa" in "aaa" is found once, at 0.
std::vector<TextMatch> findMatches(const std::vector<TextRun> &runs, int page,
                                   const QString &needle)
{
    std::vector<TextMatch> found;
    if (needle.isEmpty()) {
        return found;
    }
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const TextRun &r = runs[run];
        qsizetype at = r.text.indexOf(needle, 0, Qt::CaseInsensitive);
        if (at < 0) {
            // A needle found only across the wrap marks the whole run, from 0 to its length, and
            // only when no sibling piece holds it on its own; otherwise that sibling's exact range
            // is used.
            if (r.value != r.text && r.value.contains(needle, Qt::CaseInsensitive) &&
                !inAnotherPiece(runs, run, needle)) {
                found.push_back({{page, run}, 0, r.text.size()});
            }
            continue;
        }
        // The next search starts past the end of the previous match.
        for (; at >= 0; at = r.text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive)) {
            found.push_back({{page, run}, at, needle.size()});
        }
    }
    return found;
}

// The rectangle, in page points, under characters [start, start+length) of the run, measured with
// the run's own font; for "Invoice", start 2 and length 3, it spans from advance("In") to
// advance("Invoi").
QRectF matchRect(const TextRun &run, qsizetype start, qsizetype length)
{
    // Both values are clamped, start first, so an out-of-range match yields an empty or shortened
    // rectangle instead of reading past the text.
    start = std::clamp<qsizetype>(start, 0, run.text.size());
    length = std::clamp<qsizetype>(length, 0, run.text.size() - start);
    const QFontMetricsF metrics(run.font);
    const qreal left = metrics.horizontalAdvance(run.text.left(start));
    const qreal right = metrics.horizontalAdvance(run.text.left(start + length));
    return QRectF(run.rect.left() + left, run.rect.top(), right - left, run.rect.height());
}

// The zoom at which one page plus the page gaps fills viewWidth; for an A4 page (595.28 pt) at 96
// dpi the page is 793.7 px at zoom 1, and a 900 px view leaves 867 px, giving about 1.09, then
// clamped to [minZoom, maxFitZoom].
qreal fitWidthZoom(int viewWidth, qreal pageWidth, qreal dpi)
{
    // A zero or negative page width or dpi would divide by zero or flip the sign, so zoom 1 is
    // returned instead.
    if (pageWidth <= 0 || dpi <= 0) {
        return 1.0;
    }
    // One pixel to spare: the page's width in pixels is rounded.
    const qreal room = static_cast<qreal>(viewWidth - 2 * pageGap - 1);
    return std::clamp(room / (pageWidth * dpi / 72.0), minZoom, maxFitZoom);
}

// Orders the runs in reading order and joins them, tabs between runs on one line and newlines
// between lines, so a table copied into a spreadsheet keeps its columns: "Total" beside "100.00"
// becomes "Total\t100.00".
QString copiedText(std::vector<TextRun> runs)
{
    // Two runs count as one line when their vertical centres differ by less than half the shorter
    // height; such runs sort left to right, others top to bottom, and the stable sort keeps the
    // given order for ties.
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun &a, const TextRun &b) {
        const bool sameLine = std::abs(a.rect.center().y() - b.rect.center().y()) <
                              std::min(a.rect.height(), b.rect.height()) / 2;
        return sameLine ? a.rect.left() < b.rect.left() : a.rect.top() < b.rect.top();
    });
    QString out;
    // The separator is chosen by comparing each run only with the one before it after sorting,
    // using the same same-line test as the sort.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            const TextRun &before = runs[i - 1];
            const bool sameLine = std::abs(before.rect.center().y() - runs[i].rect.center().y()) <
                                  std::min(before.rect.height(), runs[i].rect.height()) / 2;
            out += sameLine ? QLatin1Char('\t') : QLatin1Char('\n');
        }
        out += runs[i].text;
    }
    return out;
}

// The tooltip for a term: the term followed by a space and its name in the given language, the
// bare term when no name is known, and an empty string for an empty term, which viewportEvent
// treats as no tooltip.
QString termToolTip(const QString &term, terms::NameLanguage language)
{
    if (term.isEmpty()) {
        return {};
    }
    // The name lookup takes a UTF-8 string_view, so the bytes are kept alive in `id` for the
    // duration of the call.
    const QByteArray id = term.toUtf8();
    const std::optional<std::string_view> name = terms::termName(
        std::string_view(id.constData(), static_cast<std::size_t>(id.size())), language);
    return name ? term + QLatin1Char(' ') +
                      QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size()))
                : term;
}

// Builds the pages at the page size the system locale prefers, then the actions and the hidden
// find bar; updateScrollBars runs last because it needs m_pages.
InvoicePageView::InvoicePageView(std::shared_ptr<const InvoiceLayout> layout,
                                 terms::NameLanguage language, QWidget *parent)
    : QAbstractScrollArea(parent), m_layout(std::move(layout)), m_language(language)
{
    setObjectName(QStringLiteral("invoicePageView"));
    PageSetup setup;
    setup.size = QPageSize(pageSizeFor(QLocale())).size(QPageSize::Point);
    m_pages = std::make_unique<InvoicePages>(m_layout, setup);
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent uses to end a drag,
    // and lets tooltips follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);

    m_findAction =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.find")), this);
    m_findAction->setObjectName(QStringLiteral("findInInvoiceAction"));
    m_findAction->setShortcut(QKeySequence::Find);
    // Scoped to the view and its children so the find keys still work while the find bar, a child,
    // has the focus.
    m_findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_findAction, &QAction::triggered, this, &InvoicePageView::showFindBar);
    m_copyAction =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.copy")), this);
    m_copyAction->setObjectName(QStringLiteral("copyFromInvoiceAction"));
    // Ctrl+C is the window's Edit → Copy, which copies from the view that has the focus.
    connect(m_copyAction, &QAction::triggered, this, &InvoicePageView::copy);
    // The window shows one detail view at a time: its zoom keys work wherever the focus is
    // (the sidebar, say), as a PDF preview's do.
    m_zoomIn = new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.zoom_in")), this);
    m_zoomIn->setObjectName(QStringLiteral("zoomInInvoiceAction"));
    m_zoomIn->setShortcut(QKeySequence::ZoomIn);
    m_zoomIn->setShortcutContext(Qt::WindowShortcut);
    // Each key press multiplies or divides the zoom by 1.25; setZoom also leaves fit-width mode.
    connect(m_zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom * 1.25); });
    m_zoomOut =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.zoom_out")), this);
    m_zoomOut->setObjectName(QStringLiteral("zoomOutInvoiceAction"));
    m_zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoomOut->setShortcutContext(Qt::WindowShortcut);
    connect(m_zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom / 1.25); });
    m_actualSize =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.actual_size")), this);
    m_actualSize->setObjectName(QStringLiteral("actualSizeInvoiceAction"));
    m_actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    m_actualSize->setShortcutContext(Qt::WindowShortcut);
    connect(m_actualSize, &QAction::triggered, this, [this] { setZoom(1.0); });
    m_fitWidthAction =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.fit_width")), this);
    m_fitWidthAction->setObjectName(QStringLiteral("fitWidthAction"));
    connect(m_fitWidthAction, &QAction::triggered, this, &InvoicePageView::fitWidth);
    m_findNext =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.find_next")), this);
    m_findNext->setObjectName(QStringLiteral("findNextInInvoiceAction"));
    m_findNext->setShortcut(QKeySequence::FindNext);
    m_findNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Steps from the current match with whatever the bar holds, even when the bar is hidden.
    connect(m_findNext, &QAction::triggered, this, [this] { find(m_findBar->text()); });
    m_findPrevious =
        new QAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.find_previous")), this);
    m_findPrevious->setObjectName(QStringLiteral("findPreviousInInvoiceAction"));
    m_findPrevious->setShortcut(QKeySequence::FindPrevious);
    m_findPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_findPrevious, &QAction::triggered, this, [this] { find(m_findBar->text(), true); });
    addActions({m_findAction, m_findNext, m_findPrevious, m_copyAction, m_zoomIn, m_zoomOut,
                m_actualSize, m_fitWidthAction});

    m_findBar = new QLineEdit(this);
    m_findBar->setObjectName(QStringLiteral("invoiceFindBar"));
    m_findBar->setPlaceholderText(m_findAction->text());
    m_findBar->setClearButtonEnabled(true);
    m_findBar->hide();
    // Enter steps to the next match, Shift+Enter to the one before, Escape closes the bar.
    m_findBar->installEventFilter(this);
    // Only edits by the user, not programmatic changes: the current match is dropped first, so
    // find starts again from the page at the top of the view instead of after the old match.
    connect(m_findBar, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_found.reset();
        find(text);
    });
    updateScrollBars();
}

InvoicePageView::~InvoicePageView() = default;

// Device pixels per point: the zoom times the screen's dpi over 72; at zoom 1 and 96 dpi one point
// is 1.333 px.
qreal InvoicePageView::scale() const
{
    return m_zoom * static_cast<qreal>(logicalDpiY()) / 72.0;
}

// Fits the page to the viewport width, leaving fit-width mode set; resizeEvent calls it again
// while m_fitWidth holds.
void InvoicePageView::followWidth()
{
    // The width with the vertical scroll bar taken off, shown or not yet: the zoom does not
    // change back and forth as the bar comes and goes.
    int width = viewport()->width();
    if (!verticalScrollBar()->isVisible()) {
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    applyZoom(
        fitWidthZoom(width, m_pages->setup().size.width(), static_cast<qreal>(logicalDpiY())));
}

// Turns on fit-width mode so later resizes keep the page fitted until an explicit zoom clears it.
void InvoicePageView::fitWidth()
{
    m_fitWidth = true;
    followWidth();
}

// The page size in whole device pixels at the current zoom; every page has the same size.
QSize InvoicePageView::pageSize() const
{
    const QSizeF points = m_pages->setup().size;
    return QSize(qRound(points.width() * scale()), qRound(points.height() * scale()));
}

// The page's top edge in document pixels; page 2 of pages 1123 px tall sits at 16 + 2 × (1123 +
// 16) = 2294.
int InvoicePageView::pageTop(int index) const
{
    return pageGap + index * (pageSize().height() + pageGap);
}

// The page in viewport pixels: centred when the viewport is wider than the page, otherwise held
// pageGap from the left, and shifted by both scroll bars.
QRect InvoicePageView::pageRect(int index) const
{
    const QSize size = pageSize();
    const int left = std::max(pageGap, (viewport()->width() - size.width()) / 2);
    return QRect(QPoint(left - horizontalScrollBar()->value(),
                        pageTop(index) - verticalScrollBar()->value()),
                 size);
}

// The scrolled area is all pages stacked with gaps above, between and below, and one page wide
// plus a gap on each side; the ranges never go negative when everything fits.
void InvoicePageView::updateScrollBars()
{
    const QSize size = pageSize();
    const int height = pageGap + m_pages->pageCount() * (size.height() + pageGap);
    const int width = size.width() + 2 * pageGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

// Any explicit zoom ends fit-width mode, while applyZoom is shared with followWidth, which must
// keep it.
void InvoicePageView::setZoom(qreal zoom)
{
    m_fitWidth = false;
    applyZoom(zoom);
}

void InvoicePageView::applyZoom(qreal zoom)
{
    zoom = std::clamp(zoom, minZoom, maxZoom);
    // An unchanged zoom returns early, so repeated fit-width calls on resize do not reset the
    // scroll position.
    if (qFuzzyCompare(zoom, m_zoom)) {
        return;
    }
    // Keep the point at the top of the view where it is in the document.
    const qreal at = static_cast<qreal>(verticalScrollBar()->value()) / scale();
    m_zoom = zoom;
    // The range must grow before setValue, otherwise the new value would be clamped to the old
    // range.
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(at * scale()));
    viewport()->update();
}

// Rebuilds the pages for the new layout with the same page setup; the cached runs, selection and
// match refer to the old pages and are dropped.
void InvoicePageView::setInvoiceLayout(std::shared_ptr<const InvoiceLayout> layout)
{
    m_layout = std::move(layout);
    const int at = verticalScrollBar()->value();
    m_pages = std::make_unique<InvoicePages>(m_layout, m_pages->setup());
    m_runs.clear();
    m_selection.clear();
    m_found.reset();
    updateScrollBars();
    // The old scroll position is restored after the range update, which clamps it if the new
    // document is shorter.
    verticalScrollBar()->setValue(at);
    viewport()->update();
}

// Term IDs change the labels' text and can change the pagination, so the pages are rebuilt and
// every cached run, selection and match is dropped.
void InvoicePageView::setShowTermIds(bool show)
{
    if (show == showTermIds()) {
        return;
    }
    PageSetup setup = m_pages->setup();
    setup.showTermIds = show;
    m_pages = std::make_unique<InvoicePages>(m_layout, setup);
    m_runs.clear();
    m_selection.clear();
    m_found.reset();
    updateScrollBars();
    viewport()->update();
}

// Rebuilds the pages with the chosen payment account and drops everything tied to the old pages,
// keeping the scroll position as setInvoiceLayout does.
void InvoicePageView::setPaymentAccount(std::optional<std::size_t> account)
{
    if (account == paymentAccount()) {
        return;
    }
    PageSetup setup = m_pages->setup();
    setup.paymentAccount = account;
    const int at = verticalScrollBar()->value();
    m_pages = std::make_unique<InvoicePages>(m_layout, setup);
    m_runs.clear();
    m_selection.clear();
    m_found.reset();
    updateScrollBars();
    verticalScrollBar()->setValue(at);
    viewport()->update();
}

// The runs of a page are computed once, on first use, and cached in m_runs until the pages are
// rebuilt; the cache fills lazily from painting, hit-testing and search.
const std::vector<TextRun> &InvoicePageView::runsOf(int page) const
{
    auto found = m_runs.find(page);
    if (found == m_runs.end()) {
        found = m_runs.emplace(page, m_pages->pageText(page)).first;
    }
    return found->second;
}

// Returns null for a run index past the page's runs instead of reading out of range.
const TextRun *InvoicePageView::run(const RunPosition &position) const
{
    const std::vector<TextRun> &runs = runsOf(position.page);
    return position.run < runs.size() ? &runs[position.run] : nullptr;
}

void InvoicePageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const PageColors colors = screenColors(palette());
    const QRect visible = event->rect();
    const QSize size = pageSize();
    // Skips the pages above the view by dividing the scroll position by the page pitch; the max
    // guards against a zero pitch.
    const int first = std::max(0, (verticalScrollBar()->value() - pageGap) /
                                      std::max(1, size.height() + pageGap));
    for (int page = first; page < m_pages->pageCount(); ++page) {
        const QRect rect = pageRect(page);
        // Pages are stacked in order, so the first page below the damaged area ends the loop.
        if (rect.top() > visible.bottom()) {
            break;
        }
        if (!rect.intersects(visible)) {
            continue;
        }
        painter.fillRect(rect, colors.paper);
        painter.save();
        painter.translate(rect.topLeft());
        painter.scale(scale(), scale());
        // The painter now works in page points, so the clip is the page size in points.
        painter.setClipRect(QRectF(QPointF(0, 0), m_pages->setup().size));
        // Selection and the current match under the text.
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlphaF(0.35);
        for (const RunPosition &selected : m_selection) {
            if (selected.page == page) {
                // Selection highlights are widened by a point on each side and drawn before
                // paintPage so the text lies on top.
                painter.fillRect(runsOf(page)[selected.run].rect.adjusted(-1, 0, 1, 0), highlight);
            }
        }
        if (m_found && m_found->at.page == page) {
            // The matched characters only, as a PDF viewer marks them, light enough for the
            // text to read through.
            const TextRun &found = runsOf(page)[m_found->at.run];
            QColor mark = ui::theme::named(ui::theme::Named::orange, palette());
            mark.setAlphaF(0.55);
            painter.fillRect(
                matchRect(found, m_found->start, m_found->length).adjusted(-0.5, 0, 0.5, 0), mark);
        }
        // paintPage is given no run list here, since the runs come from the runsOf cache.
        m_pages->paintPage(painter, page, colors);
        painter.restore();
    }
}

void InvoicePageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges are updated first, since followWidth reads whether the vertical bar is
    // shown and that depends on the new range.
    updateScrollBars();
    if (m_fitWidth) {
        followWidth();
    }
    if (m_findBar->isVisible()) {
        // Keeps an open find bar pinned 12 px from the viewport's right edge and 8 px from its
        // top, where showFindBar placed it.
        m_findBar->move(viewport()->width() - m_findBar->width() - 12, 8);
    }
}

// The pages are painted from the scroll bar values in pageRect, so scrolling only needs a repaint,
// not a scroll of the viewport's pixels.
void InvoicePageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Viewport pixels to document pixels, a coordinate that stays the same while the view scrolls.
QPoint InvoicePageView::documentPoint(const QPoint &viewportPoint) const
{
    return viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Hit-tests a viewport point: finds the page under it, converts the point to page points and
// returns the first run whose rectangle, grown by one point, contains it.
std::optional<RunPosition> InvoicePageView::runAt(const QPoint &point) const
{
    for (int page = 0; page < m_pages->pageCount(); ++page) {
        const QRect rect = pageRect(page);
        // Pages further down lie below the point, so the search stops.
        if (rect.top() > point.y()) {
            break;
        }
        if (!rect.contains(point)) {
            continue;
        }
        const QPointF at = QPointF(point - rect.topLeft()) / scale();
        const std::vector<TextRun> &runs = runsOf(page);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].rect.adjusted(-1, -1, 1, 1).contains(at)) {
                return RunPosition{page, i};
            }
        }
    }
    return std::nullopt;
}

// Both corners are in document pixels, so the band stays anchored to the text when the view
// scrolls during a drag.
void InvoicePageView::selectBetween(QPoint from, QPoint to)
{
    m_selection.clear();
    const QRect band = QRect(from, to).normalized();
    const QSize size = pageSize();
    for (int page = 0; page < m_pages->pageCount(); ++page) {
        const QRect rect =
            pageRect(page).translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
        if (!rect.intersects(band)) {
            continue;
        }
        // The band within the page, in points; a band over several pages takes the rest of
        // the first and the beginning of the last.
        QRectF inPage = QRectF(band.translated(-rect.topLeft()))
                            .intersected(QRectF(QPointF(0, 0), QSizeF(size)));
        // Clipped to the page in pixels, then divided by the scale to compare with the runs' point
        // rectangles.
        inPage = QRectF(inPage.topLeft() / scale(), inPage.size() / scale());
        const std::vector<TextRun> &runs = runsOf(page);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].rect.intersects(inPage)) {
                // Pages and runs are visited in order, so the selection is sorted by page, which
                // selectedText relies on.
                m_selection.push_back({page, i});
            }
        }
    }
    viewport()->update();
    emit selectionChanged();
}

void InvoicePageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Stored in document pixels so a drag that scrolls the view still starts where the press was.
    m_pressedAt = documentPoint(event->position().toPoint());
    m_dragging = true;
    // A press clears the old selection at once, and only signals when there was one.
    if (!m_selection.empty()) {
        m_selection.clear();
        viewport()->update();
        emit selectionChanged();
    }
}

void InvoicePageView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        selectBetween(m_pressedAt, documentPoint(event->position().toPoint()));
    } else {
        // A move without the left button, which mouse tracking delivers, ends any drag.
        m_dragging = false;
    }
}

void InvoicePageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_selection.clear();
    // A double click on empty space leaves the selection cleared.
    if (const std::optional<RunPosition> at = runAt(event->position().toPoint())) {
        // The whole value, over every run it wraps into.
        const TextRun *clicked = run(*at);
        const std::vector<TextRun> &runs = runsOf(at->page);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].value == clicked->value && runs[i].term == clicked->term &&
                std::abs(static_cast<long>(i) - static_cast<long>(at->run)) < 64) {
                m_selection.push_back({at->page, i});
            }
        }
    }
    viewport()->update();
    emit selectionChanged();
}

void InvoicePageView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const std::optional<RunPosition> at = runAt(event->pos());
    if (at) {
        // The value is captured by copy, since the runs cache may be rebuilt before the menu's
        // action fires.
        const QString value = run(*at)->value;
        QAction *copyValue =
            menu.addAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.copy_value")));
        copyValue->setObjectName(QStringLiteral("copyValueAction"));
        connect(copyValue, &QAction::triggered, this,
                [value] { QApplication::clipboard()->setText(value); });
    }
    menu.addAction(m_copyAction);
    // Disabled only while the menu is open when nothing is selected; enabled again after exec so
    // the window's Copy keeps working.
    m_copyAction->setEnabled(!m_selection.empty());
    // Several accounts: the reader may have the codes made for another one.
    if (const PaymentPanels *payment = m_layout->payment.get();
        payment && payment->standard.accounts.size() > 1) {
        QMenu *pick =
            menu.addMenu(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.pick_account")));
        pick->setObjectName(QStringLiteral("paymentAccountMenu"));
        // The reader's pick, else the document's own standard account, is the one shown checked.
        const std::optional<std::size_t> current =
            paymentAccount() ? paymentAccount() : payment->standardAccount;
        for (std::size_t i = 0; i < payment->standard.accounts.size(); ++i) {
            QStringList words;
            for (const Field &field : payment->standard.accounts[i].fields) {
                words << field.value;
            }
            // Each account is labelled by its field values joined with " · ".
            QAction *account = pick->addAction(words.join(QStringLiteral(" · ")));
            account->setCheckable(true);
            account->setChecked(current == i);
            connect(account, &QAction::triggered, this, [this, i] { setPaymentAccount(i); });
        }
    }
    QAction *all =
        menu.addAction(ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.select_all")));
    connect(all, &QAction::triggered, this, &InvoicePageView::selectAll);
    menu.addSeparator();
    menu.addAction(m_fitWidthAction);
    menu.addAction(m_actualSize);
    menu.exec(event->globalPos());
    m_copyAction->setEnabled(true);
}

void InvoicePageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel step zooms by a factor of 1.1 in the direction of the wheel, and leaves
        // fit-width mode.
        setZoom(event->angleDelta().y() > 0 ? m_zoom * 1.1 : m_zoom / 1.1);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool InvoicePageView::viewportEvent(QEvent *event)
{
    // Tooltips show the term of the run under the pointer; the event is consumed either way so the
    // scroll area shows no tooltip of its own.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<RunPosition> at = runAt(help->pos());
        const QString tip = at ? termToolTip(run(*at)->term, m_language) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Searches from the current match, or from the page at the top of the view when there is none, and
// makes the next match in the chosen direction current; returns whether one was found.
bool InvoicePageView::find(const QString &needle, bool backwards)
{
    m_needle = needle;
    if (needle.isEmpty()) {
        m_found.reset();
        viewport()->update();
        return false;
    }
    // Page by page from the current match, so that a long document is searched no further
    // than the next match.
    const int count = m_pages->pageCount();
    const int start = m_found ? m_found->at.page
                              : std::max(0, verticalScrollBar()->value() /
                                                std::max(1, pageSize().height() + pageGap));
    // count + 1 steps: the last step returns to the starting page, where matches before the
    // current one (or after it, going back) are reached last.
    for (int step = 0; step <= count; ++step) {
        // Adding count before the second modulo keeps the page index positive when stepping
        // backwards past page 0.
        const int page = ((backwards ? start - step : start + step) % count + count) % count;
        std::vector<TextMatch> matches = findMatches(runsOf(page), page, needle);
        if (backwards) {
            // Reversed so the first qualifying match is the nearest one in the search direction.
            std::reverse(matches.begin(), matches.end());
        }
        for (const TextMatch &match : matches) {
            // On the current match's page: only past it; around the end, back to it at last.
            const bool after =
                !m_found || step > 0 || (backwards ? match < *m_found : match > *m_found);
            if (after) {
                m_found = match;
                scrollToRun(match.at);
                viewport()->update();
                return true;
            }
        }
    }
    // No match anywhere clears the mark and returns false.
    m_found.reset();
    viewport()->update();
    return false;
}

// Selects and scrolls to what a finding points at: for a value, the run whose XML line equals the
// target's or else the latest line before it; for a title, the first run of the first page.
std::vector<RunPosition> InvoicePageView::reveal(const FindingTarget &target)
{
    m_selection.clear();
    m_found.reset();
    // The value whose line is the target's, else the one with the nearest line before it:
    // page by page in reading order, stopping at the first exact match.
    std::optional<RunPosition> best;
    std::uint32_t bestLine = 0;
    if (target.kind == FindingTarget::Kind::value) {
        for (int page = 0; page < m_pages->pageCount() && bestLine != target.line; ++page) {
            const std::vector<TextRun> &runs = runsOf(page);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const std::optional<std::uint32_t> line = runs[i].line;
                // Lines above the target are skipped, and only a greater line replaces the best,
                // so runs with unknown lines never win.
                if (line && *line <= target.line && *line > bestLine) {
                    best = RunPosition{page, i};
                    bestLine = *line;
                    // This break leaves only the inner loop; the outer loop's condition then stops
                    // at the exact line too.
                    if (bestLine == target.line) {
                        break;
                    }
                }
            }
        }
    } else if (target.kind == FindingTarget::Kind::title && m_pages->pageCount() > 0 &&
               !runsOf(0).empty()) {
        best = RunPosition{0, 0};
    }
    // With nothing to reveal the view goes to the top and an empty selection is returned.
    if (!best) {
        verticalScrollBar()->setValue(0);
        viewport()->update();
        emit selectionChanged();
        return m_selection;
    }
    // Every run of the value: a wrapped value spans several.
    const std::vector<TextRun> &runs = runsOf(best->page);
    const TextRun &first = runs[best->run];
    // Collects the run and the runs directly after it with the same value and line, the pieces of
    // one wrapped value; runs before it are not taken.
    for (std::size_t i = best->run; i < runs.size(); ++i) {
        if (runs[i].value != first.value || runs[i].line != first.line) {
            break;
        }
        m_selection.push_back({best->page, i});
    }
    scrollToRun(*best);
    viewport()->update();
    emit selectionChanged();
    return m_selection;
}

void InvoicePageView::scrollToRun(const RunPosition &position)
{
    const TextRun *r = run(position);
    if (!r) {
        return;
    }
    // The run's top edge in document pixels.
    const int y = pageTop(position.page) + qRound(r->rect.top() * scale());
    if (y < verticalScrollBar()->value() ||
        y > verticalScrollBar()->value() + viewport()->height() - 40) {
        // Scrolls only when the run is above the view or within 40 px of its bottom, then puts it
        // a third of the way down.
        verticalScrollBar()->setValue(y - viewport()->height() / 3);
    }
}

// Copies page by page, each page's runs put in reading order by copiedText and pages separated by
// a newline; the grouping expects m_selection sorted by page.
QString InvoicePageView::selectedText() const
{
    std::vector<TextRun> runs;
    QString out;
    int page = m_selection.empty() ? 0 : m_selection.front().page;
    for (const RunPosition &position : m_selection) {
        if (position.page != page) {
            out += copiedText(std::move(runs)) + QLatin1Char('\n');
            runs.clear();
            page = position.page;
        }
        runs.push_back(*run(position));
    }
    return out + copiedText(std::move(runs));
}

void InvoicePageView::selectAll()
{
    // Runs are appended in page order, which selectedText needs.
    m_selection.clear();
    for (int page = 0; page < m_pages->pageCount(); ++page) {
        for (std::size_t i = 0; i < runsOf(page).size(); ++i) {
            m_selection.push_back({page, i});
        }
    }
    viewport()->update();
    emit selectionChanged();
}

void InvoicePageView::copy() const
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

bool InvoicePageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_findBar && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backwards.
            find(m_findBar->text(), key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            m_findBar->hide();
            // Focus returns to the view, so the window's keys act on it again.
            setFocus();
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void InvoicePageView::showFindBar()
{
    // A fixed width of 240 px at the line edit's natural height, placed at the viewport's top
    // right.
    m_findBar->resize(240, m_findBar->sizeHint().height());
    m_findBar->move(viewport()->width() - m_findBar->width() - 12, 8);
    m_findBar->show();
    m_findBar->raise();
    m_findBar->setFocus();
    // The old text is selected so typing replaces it, while Enter still steps through the old
    // search.
    m_findBar->selectAll();
}

} // namespace vellora::render
