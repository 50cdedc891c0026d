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
    void setZoom(qreal zoom);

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

    // The selected runs' text (copiedText), empty without a selection.
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // The actions the window puts in its menus: Find… (Ctrl+F), Copy (Ctrl+C), Zoom In, Zoom
    // Out, Actual Size.
    QAction *findAction() const { return m_findAction; }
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

private:
    qreal scale() const; // device pixels per point, zoom included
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
    mutable std::map<int, std::vector<TextRun>> m_runs; // by page, made when first asked
    std::vector<RunPosition> m_selection;
    std::optional<RunPosition> m_found;
    QString m_needle;
    QPoint m_pressedAt; // document pixels
    bool m_dragging = false;
    QAction *m_findAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_actualSize = nullptr;
    QLineEdit *m_findBar = nullptr;
};

} // namespace vellora::render
