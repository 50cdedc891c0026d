// SPDX-License-Identifier: MIT
// The rendering on screen: its pages one below the other in a scroll area, painted as they
// come into view, with zoom, Find, selection and Copy.
#pragma once

#include "render/findingtarget.h"
#include "render/pages.h"

#include <QAbstractScrollArea>
#include <QPointF>

#include <map>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;

namespace vellora::render {

// Where a text run is: its page and its place among the page's runs.
struct RunPosition
{
    int page = 0;
    std::size_t run = 0;

    auto operator<=>(const RunPosition &) const = default;
};

// The matches of `needle` among the runs of pages, case-insensitive, in reading order: a run
// matches when its text contains the needle or the whole value it belongs to does. Empty for
// an empty needle.
std::vector<RunPosition> findRuns(const std::vector<std::vector<TextRun>> &pages,
                                  const QString &needle);

// One occurrence of a searched text: the run it is in and the characters of the run's text it
// covers.
struct TextMatch
{
    RunPosition at;
    qsizetype start = 0;
    qsizetype length = 0;

    auto operator<=>(const TextMatch &) const = default;
};

// The occurrences of `needle` in `runs`, the runs of page `page`, case-insensitive, in reading
// order: each occurrence in a run's text on its own. A run whose text does not hold the needle
// but whose whole value does (the needle crosses a line break of a wrapped value) is one
// occurrence over its whole text. Empty for an empty needle.
std::vector<TextMatch> findMatches(const std::vector<TextRun> &runs, int page,
                                   const QString &needle);

// What a match highlights: the characters `start` to `start + length` of `run`, in points on the
// page, from the advance of the run's text before them to the advance up to their end.
QRectF matchRect(const TextRun &run, qsizetype start, qsizetype length);

// The zoom at which the rendering opens and follows the window: a page as wide as a view
// `viewWidth` pixels wide at `dpi` dots per inch, with the gap on either side (no horizontal
// scrolling), and never more than `maxFitZoom` (a wide window does not make giant text) nor
// less than the smallest zoom. `pageWidth` is in points.
inline constexpr qreal maxFitZoom = 1.5;
qreal fitWidthZoom(int viewWidth, qreal pageWidth, qreal dpi);

// The text of `runs` for the clipboard: runs on one line (their vertical middles within each
// other's height) joined by a tab, lines by a line break, top to bottom, left to right.
QString copiedText(std::vector<TextRun> runs);

// The tooltip of a value: its business term's ID and name ("BT-9 Payment due date"); for a
// value no term holds, nothing.
QString termToolTip(const QString &term, terms::NameLanguage language);

class InvoicePageView : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoicePageView)

public:
    explicit InvoicePageView(std::shared_ptr<const InvoiceLayout> layout,
                             terms::NameLanguage language, QWidget *parent = nullptr);
    ~InvoicePageView() override;

    const InvoicePages &pages() const { return *m_pages; }

    // Shows `layout` instead (the whole invoice after a first look at it), keeping the zoom
    // and the place in the document; the selection and the current match are dropped.
    void setInvoiceLayout(std::shared_ptr<const InvoiceLayout> layout);

    qreal zoom() const { return m_zoom; }
    // Sets the zoom; the view no longer follows the window's width.
    void setZoom(qreal zoom);
    // Whether the zoom follows the view's width (fitWidthZoom): so it opens, until the zoom is
    // set otherwise.
    bool fitsWidth() const { return m_fitWidth; }
    void fitWidth();

    bool showTermIds() const { return m_pages->setup().showTermIds; }
    // Puts the business term's ID beside each label; the pages are broken anew.
    void setShowTermIds(bool show);

    // The account the payment codes are made for, as the reader picked it (the context
    // menu's "Payment Code for Account"); nullopt for the document's own choice.
    std::optional<std::size_t> paymentAccount() const { return m_pages->setup().paymentAccount; }
    // Makes the payment codes for another account (an index into the payment panel's
    // accounts); the pages are broken anew, the place in the document kept.
    void setPaymentAccount(std::optional<std::size_t> account);

    // Selects the next match of `needle` after the current one (before it, backwards) and
    // scrolls it into view; false when there is none.
    bool find(const QString &needle, bool backwards = false);
    // Shows where `target` is: selects the value read from its line (all the runs of the
    // first value shown with that line, or of the nearest one before it), or the title, and
    // scrolls it into view; the first page's top for Kind::top, or when the rendering shows
    // no such value. Returns what was selected.
    std::vector<RunPosition> reveal(const FindingTarget &target);
    const std::vector<RunPosition> &selection() const { return m_selection; }

    // The current match, if any.
    std::optional<TextMatch> currentMatch() const { return m_found; }
    // The selected runs' text (copiedText), empty without a selection.
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // The actions the window puts in its menus: Find… (Ctrl+F), Find Next (F3, and Enter in the
    // find bar), Find Previous (Shift+F3, Shift+Enter), Copy (Ctrl+C), Zoom In, Zoom Out, Actual
    // Size, Fit Width.
    QAction *findAction() const { return m_findAction; }
    QAction *findNextAction() const { return m_findNext; }
    QAction *findPreviousAction() const { return m_findPrevious; }
    QAction *fitWidthAction() const { return m_fitWidthAction; }
    QAction *copyAction() const { return m_copyAction; }
    QAction *zoomInAction() const { return m_zoomIn; }
    QAction *zoomOutAction() const { return m_zoomOut; }
    QAction *actualSizeAction() const { return m_actualSize; }

    // The run at `point` (in the viewport), if any.
    std::optional<RunPosition> runAt(const QPoint &point) const;
    const TextRun *run(const RunPosition &position) const;
    // The top of page `index` in the viewport, at the current scroll position.
    QRect pageRect(int index) const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qreal scale() const; // device pixels per point, zoom included
    void applyZoom(qreal zoom);
    void followWidth(); // the zoom that fits the width, while the view follows it
    QSize pageSize() const;
    int pageTop(int index) const; // in document pixels
    void updateScrollBars();
    const std::vector<TextRun> &runsOf(int page) const;
    // The runs a rubber band from `from` to `to` (document pixels) covers.
    void selectBetween(QPoint from, QPoint to);
    QPoint documentPoint(const QPoint &viewportPoint) const;
    void scrollToRun(const RunPosition &position);
    void showFindBar();

    std::unique_ptr<InvoicePages> m_pages;
    std::shared_ptr<const InvoiceLayout> m_layout;
    terms::NameLanguage m_language;
    qreal m_zoom = 1.0;
    bool m_fitWidth = true;
    mutable std::map<int, std::vector<TextRun>> m_runs; // by page, made when first asked
    std::vector<RunPosition> m_selection;
    std::optional<TextMatch> m_found;
    QString m_needle;
    QPoint m_pressedAt; // document pixels
    bool m_dragging = false;
    QAction *m_findAction = nullptr;
    QAction *m_findNext = nullptr;
    QAction *m_findPrevious = nullptr;
    QAction *m_fitWidthAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_actualSize = nullptr;
    QLineEdit *m_findBar = nullptr;
};

} // namespace vellora::render
