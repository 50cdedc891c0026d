// SPDX-License-Identifier: MIT
#include "render/pages.h"

#include "render/paymentpanel.h"
#include "render/validationappendix.h"
#include "sepa/qrmatrix.h"

#include "ui/localization.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace vellora::render {

// Everything the pages show goes through one flow of items, measured and painted by the same
// code: the pagination measures, the page paints what the pagination put on it.
struct FlowItem
{
    enum class Kind
    {
        title,        // the document's title and its heading fields
        partyPair,    // two blocks side by side (block, second)
        blockHeading, // a block's heading (block)
        fieldRow,     // one field of a block (block, index)
        tableHeader,  // a block's column headings (block)
        tableRow,     // one row of a block's table with its details (block, index)
        linesHeader,  // the lines table's column headings
        line,         // a line of the lines table (index)
        paymentPanel, // the payment panel's texts beside the code for the full amount
        paymentCode,  // a discount's code with what it pays (index: of the code)
    };
    Kind kind = Kind::title;
    const Block *block = nullptr;
    const Block *second = nullptr;
    std::size_t index = 0;
    // Kept on the page of the item after it (a heading above its first row).
    bool keepWithNext = false;
    // Which table the item is a row of: its header is repeated on every page it continues on.
    enum class Table
    {
        none,
        lines,
        block,
    } table = Table::none;
    qreal spaceBefore = 0;
};

namespace {

using Kind = FlowItem::Kind;

constexpr qreal gap = 14.0;       // between blocks
constexpr qreal columnGap = 18.0; // between blocks side by side
constexpr qreal cellPadding = 3.0;
constexpr qreal footerHeight = 22.0;
constexpr qreal depthIndent = 12.0;
// A payment code's side, its quiet zone included: 40 mm, what a phone's camera reads from
// arm's length on paper and on screen.
constexpr qreal codeSide = 40.0 / 25.4 * 72.0;
// The white border a scanner needs around a code, in modules.
constexpr int quietZone = 4;

// The width of text in a font, from the advances of its characters: the rendering's fonts
// have no kerning, so for the Latin scripts the sum is the width the shaped text takes, and
// measuring needs no shaping. Text with other characters is measured whole.
class Widths
{
public:
    explicit Widths(const QFont &font) : m_metrics(font)
    {
        for (std::atomic<qreal> &advance : m_latin) {
            advance.store(-1, std::memory_order_relaxed);
        }
        m_lineSpacing = m_metrics.lineSpacing();
        m_ascent = m_metrics.ascent();
    }

    qreal of(QStringView text) const
    {
        qreal width = 0;
        for (const QChar c : text) {
            if (c.unicode() >= m_latin.size()) {
                return m_metrics.horizontalAdvance(text.toString());
            }
            width += advance(c.unicode());
        }
        return width;
    }
    qreal lineSpacing() const { return m_lineSpacing; }
    qreal ascent() const { return m_ascent; }

private:
    // A character's advance, asked of the font the first time it is needed: an invoice uses a
    // few dozen characters, and asking for one the font lacks looks through the fallback fonts.
    qreal advance(char16_t c) const
    {
        qreal known = m_latin[c].load(std::memory_order_relaxed);
        if (known < 0) {
            known = m_metrics.horizontalAdvance(QChar(c));
            m_latin[c].store(known, std::memory_order_relaxed);
        }
        return known;
    }

    QFontMetricsF m_metrics;
    mutable std::array<std::atomic<qreal>, 0x250> m_latin;
    qreal m_lineSpacing = 0;
    qreal m_ascent = 0;
};

struct Fonts
{
    QFont body, bold, small, smallBold, heading, title;
    std::unique_ptr<Widths> bodyWidths, boldWidths, smallWidths, smallBoldWidths, headingWidths,
        titleWidths;

    const Widths &widths(const QFont &font) const
    {
        if (&font == &bold) {
            return *boldWidths;
        }
        if (&font == &small) {
            return *smallWidths;
        }
        if (&font == &smallBold) {
            return *smallBoldWidths;
        }
        if (&font == &heading) {
            return *headingWidths;
        }
        if (&font == &title) {
            return *titleWidths;
        }
        return *bodyWidths;
    }

    Fonts()
    {
        // Pixel sizes: the pages are laid out in points, one pixel of the layout a point.
        body.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
        body.setPixelSize(9);
        body.setHintingPreference(QFont::PreferNoHinting);
        body.setKerning(false);
        // No ligatures (nor kerning) where the script does not need them: a PDF reader copying
        // "file" must not get "\uFB01le".
        body.setStyleStrategy(QFont::PreferNoShaping);
        bold = body;
        bold.setBold(true);
        small = body;
        small.setPixelSize(7);
        smallBold = small;
        smallBold.setBold(true);
        heading = bold;
        heading.setPixelSize(11);
        title = bold;
        title.setPixelSize(20);
        bodyWidths = std::make_unique<Widths>(body);
        boldWidths = std::make_unique<Widths>(bold);
        smallWidths = std::make_unique<Widths>(small);
        smallBoldWidths = std::make_unique<Widths>(smallBold);
        headingWidths = std::make_unique<Widths>(heading);
        titleWidths = std::make_unique<Widths>(title);
    }
};

const Fonts &fonts()
{
    static const Fonts f;
    return f;
}

// Where an item is measured or painted: a painter, and where to record the text shown; with
// neither, only the heights are worked out.
struct Canvas
{
    QPainter *painter = nullptr;
    std::vector<TextRun> *runs = nullptr;
    const PageColors *colors = nullptr;
    // The painter's font and pen as last set here: a PDF page states each change.
    const QFont *font = nullptr;
    QRgb pen = 0;

    bool active() const { return painter || runs; }
    void use(const QFont &f, const QColor &color)
    {
        if (font != &f) {
            painter->setFont(f);
            font = &f;
        }
        if (pen != color.rgba()) {
            painter->setPen(color);
            pen = color.rgba();
        }
    }
};

// The lines `text` takes in `width`, broken at word boundaries (anywhere in a word longer
// than the width); a line break in the text starts a new line. `font` is one of fonts().
QStringList wrapped(const QFont &font, const QString &text, qreal width)
{
    if (!text.contains(QLatin1Char('\n')) && fonts().widths(font).of(text) <= width) {
        return {text};
    }
    QStringList out;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.trimmed().isEmpty()) {
            out.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1.0));
            out.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return out;
}

// Draws (or measures) `text` wrapped in `width` from `top`; returns the height it takes.
// `font` is one of fonts(). The runs recorded carry `whole` (the value the text is part of;
// the text itself when empty), `term` and `xmlLine` (the value's line in the XML).
qreal text(Canvas &canvas, const QFont &font, const QColor &color, const QString &value, qreal x,
           qreal top, qreal width, Qt::Alignment align = Qt::AlignLeft, const QString &term = {},
           const QString &whole = {}, std::optional<std::uint32_t> xmlLine = std::nullopt)
{
    if (value.isEmpty()) {
        return 0;
    }
    const Widths &widths = fonts().widths(font);
    const QStringList lines = wrapped(font, value, width);
    const qreal lineHeight = widths.lineSpacing();
    if (canvas.active()) {
        if (canvas.painter) {
            canvas.use(font, color);
        }
        qreal y = top;
        for (const QString &line : lines) {
            const qreal advance = widths.of(line);
            const qreal left = align & Qt::AlignRight ? x + width - advance : x;
            if (canvas.painter && !line.isEmpty()) {
                canvas.painter->drawText(QPointF(left, y + widths.ascent()), line);
            }
            if (canvas.runs && !line.isEmpty()) {
                canvas.runs->push_back({QRectF(left, y, advance, lineHeight), line,
                                        whole.isEmpty() ? value : whole, term, xmlLine, font});
            }
            y += lineHeight;
        }
    }
    return lineHeight * static_cast<qreal>(lines.size());
}

class Painter
{
public:
    // `edges`: the lines table's column edges (lineColumnEdges).
    Painter(const InvoiceLayout &layout, const PageSetup &setup, const std::array<qreal, 7> &edges)
        : m_layout(layout), m_setup(setup), m_width(setup.size.width() - 2 * setup.margin),
          m_edges(edges),
          m_payment(layout.payment ? &layout.payment->forAccount(setup.paymentAccount) : nullptr)
    {}

    // The height of `item`, painted at `top` when the canvas is active.
    qreal item(Canvas &canvas, const FlowItem &item, qreal top) const;
    qreal linesHeader(Canvas &canvas, qreal top) const;
    qreal tableHeader(Canvas &canvas, const Block &block, qreal top) const;

private:
    QString label(const Field &field) const
    {
        return m_setup.showTermIds && !field.term.isEmpty() && !field.label.isEmpty()
                   ? field.term + QStringLiteral("  ") + field.label
               : m_setup.showTermIds && !field.term.isEmpty() ? field.term
                                                              : field.label;
    }
    const QColor &textColor(const Canvas &canvas) const
    {
        static const QColor black(Qt::black);
        return canvas.colors ? canvas.colors->text : black;
    }
    const QColor &detailColor(const Canvas &canvas) const
    {
        static const QColor dark(0x33, 0x33, 0x33);
        return canvas.colors ? canvas.colors->detail : dark;
    }
    const QColor &mutedColor(const Canvas &canvas) const
    {
        static const QColor grey(0x55, 0x55, 0x55);
        return canvas.colors ? canvas.colors->muted : grey;
    }
    void rule(Canvas &canvas, qreal x, qreal y, qreal width) const
    {
        if (canvas.painter) {
            canvas.painter->setPen(QPen(canvas.colors->rule, 0.5));
            canvas.pen = 0;
            canvas.painter->drawLine(QPointF(x, y), QPointF(x + width, y));
        }
    }
    // Where column `index` of `count` of a table block is across the page (its top and
    // height 0).
    QRectF column(const Block &block, std::size_t index, std::size_t count) const;
    // Whether the block's `count` columns have widths of their own: the validation report's.
    static bool hasColumnShares(const Block &block, std::size_t count)
    {
        return block.kind == BlockKind::validationReport && count == validationColumnShares.size();
    }
    void band(Canvas &canvas, const QRectF &rect) const
    {
        if (canvas.painter) {
            canvas.painter->fillRect(rect, canvas.colors->band);
        }
    }

    qreal fieldRow(Canvas &canvas, const Field &field, qreal x, qreal top, qreal width,
                   bool alignRight = false, bool strong = false) const;
    qreal blockFields(Canvas &canvas, const Block &block, qreal x, qreal top, qreal width) const;
    qreal heading(Canvas &canvas, const QString &title, qreal x, qreal top, qreal width) const;
    qreal title(Canvas &canvas, qreal top) const;
    qreal line(Canvas &canvas, const TableLine &line, qreal top) const;
    qreal tableRow(Canvas &canvas, const Block &block, std::size_t row, qreal top) const;
    qreal details(Canvas &canvas, const std::vector<Field> &fields, qreal x, qreal top,
                  qreal width) const;
    // The fields one after another, as many on a line as fit, in the small font.
    qreal flow(Canvas &canvas, const std::vector<Field> &fields, qreal x, qreal top,
               qreal width) const;

    std::array<qreal, 7> lineColumns() const { return m_edges; }

    // The payment panel's texts, and the code for the full amount on their right.
    qreal paymentPanel(Canvas &canvas, qreal top) const;
    // A discount's code on the right, what it pays on its left.
    qreal paymentCode(Canvas &canvas, const PaymentCode &code, qreal top) const;
    // Paints `code`'s QR at the right margin from `top`.
    void paymentQR(Canvas &canvas, const PaymentCode &code, qreal top) const;
    // The width the texts beside a code take.
    qreal besideCode() const { return m_width - codeSide - columnGap; }

    const InvoiceLayout &m_layout;
    const PageSetup &m_setup;
    qreal m_width;
    std::array<qreal, 7> m_edges;
    const PaymentPanel *m_payment; // the panel shown, if any
};

// Paints the QR code of `payload` as dark squares on a white square of `side` at `at`, the
// quiet zone inside it: black on white on every device (a scanner needs dark on light), sharp
// at any scale (vectors, one path for the whole symbol, so that no seam shows between
// modules).
void paintQRCode(QPainter &painter, const QString &payload, const QPointF &at, qreal side)
{
    const QByteArray bytes = payload.toUtf8();
    const std::optional<sepa::QRMatrix> matrix =
        sepa::QRMatrix::encode(std::string_view(bytes.constData(), bytes.size()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(at, QSizeF(side, side)), Qt::white);
    if (matrix) {
        const int n = matrix->size();
        const qreal module = side / (n + 2 * quietZone);
        const QPointF origin = at + QPointF(quietZone * module, quietZone * module);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (int y = 0; y < n; ++y) {
            // One rectangle per run of dark modules in a row.
            for (int x = 0; x < n;) {
                if (!matrix->isDark(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < n && matrix->isDark(x, y)) {
                    ++x;
                }
                path.addRect(QRectF(origin.x() + start * module, origin.y() + y * module,
                                    (x - start) * module, module));
            }
        }
        painter.fillPath(path, Qt::black);
    }
    painter.restore();
}

qreal Painter::fieldRow(Canvas &canvas, const Field &field, qreal x, qreal top, qreal width,
                        bool alignRight, bool strong) const
{
    const Fonts &f = fonts();
    const QFont &labelFont = strong ? f.bold : f.small;
    const QFont &valueFont = strong ? f.bold : f.body;
    const qreal labelWidth = alignRight ? width * 0.6 : std::min<qreal>(width * 0.36, 150);
    const QString name = label(field);
    // A label that does not fit on one line beside the value goes above it, and so does the
    // label of a value of several lines: no two texts wrap side by side (a PDF's text
    // extraction, and a person copying, would read them interleaved).
    qreal y = top;
    qreal valueLeft = x + labelWidth + cellPadding;
    qreal valueWidth = width - labelWidth - cellPadding;
    const bool valueWraps =
        field.value.contains(QLatin1Char('\n')) || f.widths(valueFont).of(field.value) > valueWidth;
    if (!name.isEmpty() && (f.widths(labelFont).of(name) > labelWidth || valueWraps)) {
        y += text(canvas, labelFont, mutedColor(canvas), name, x, y, width);
        if (!alignRight) {
            valueLeft = x + std::min<qreal>(12, labelWidth);
            valueWidth = width - (valueLeft - x);
        }
    } else {
        text(canvas, labelFont, mutedColor(canvas), name, x, y + (strong ? 0 : 1), labelWidth);
    }
    qreal valueHeight =
        text(canvas, valueFont, textColor(canvas), field.value, valueLeft, y, valueWidth,
             alignRight ? Qt::AlignRight : Qt::AlignLeft, field.term, {}, field.line);
    if (!field.path.isEmpty()) {
        valueHeight += text(canvas, f.small, mutedColor(canvas), field.path, valueLeft,
                            y + valueHeight, valueWidth);
    }
    return std::max<qreal>(y - top + valueHeight, f.widths(labelFont).lineSpacing()) + 2;
}

qreal Painter::heading(Canvas &canvas, const QString &title, qreal x, qreal top, qreal width) const
{
    const qreal height = text(canvas, fonts().heading, textColor(canvas), title, x, top, width);
    rule(canvas, x, top + height + 1, width);
    return height + 4;
}

qreal Painter::blockFields(Canvas &canvas, const Block &block, qreal x, qreal top,
                           qreal width) const
{
    qreal y = top + heading(canvas, block.heading, x, top, width);
    for (const Field &field : block.fields) {
        y += fieldRow(canvas, field, x, y, width);
    }
    return y - top;
}

qreal Painter::title(Canvas &canvas, qreal top) const
{
    const Fonts &f = fonts();
    const qreal x = m_setup.margin;
    qreal y = top + text(canvas, f.title, textColor(canvas), m_layout.title, x, top, m_width);
    y += 4;
    // The heading fields in two columns.
    const qreal half = (m_width - columnGap) / 2;
    const std::size_t count = m_layout.heading.size();
    const std::size_t left = (count + 1) / 2;
    qreal yLeft = y, yRight = y;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < left) {
            yLeft += fieldRow(canvas, m_layout.heading[i], x, yLeft, half, false, i == 0);
        } else {
            yRight += fieldRow(canvas, m_layout.heading[i], x + half + columnGap, yRight, half);
        }
    }
    return std::max(yLeft, yRight) - top;
}

qreal Painter::details(Canvas &canvas, const std::vector<Field> &fields, qreal x, qreal top,
                       qreal width) const
{
    qreal y = top;
    for (const Field &field : fields) {
        y += fieldRow(canvas, field, x, y, width);
    }
    return y - top;
}

qreal Painter::linesHeader(Canvas &canvas, qreal top) const
{
    const Fonts &f = fonts();
    const auto edges = lineColumns();
    const qreal height = f.widths(f.smallBold).lineSpacing() + 2 * cellPadding;
    band(canvas, QRectF(edges[0], top, m_width, height));
    for (int column = 0; column < 6; ++column) {
        const qsizetype i = column;
        text(canvas, f.smallBold, textColor(canvas), m_layout.lineColumns.value(i),
             edges[column] + cellPadding, top + cellPadding,
             edges[column + 1] - edges[column] - 2 * cellPadding,
             column >= 2 ? Qt::AlignRight : Qt::AlignLeft);
    }
    return height;
}

qreal Painter::line(Canvas &canvas, const TableLine &row, qreal top) const
{
    const Fonts &f = fonts();
    const auto edges = lineColumns();
    const qreal indent = depthIndent * row.depth;
    const auto cell = [&](const Field &field, int column, Qt::Alignment align, const QFont &font,
                          qreal y) {
        const qreal left = edges[column] + cellPadding + (column <= 1 ? indent : 0);
        const qreal width = edges[column + 1] - left - cellPadding;
        return text(canvas, font, textColor(canvas), field.value, left, y, width, align, field.term,
                    {}, field.line);
    };
    const qreal y = top + cellPadding;
    const qreal itemLeft = edges[1] + cellPadding + indent;
    const qreal posWidth = edges[1] - edges[0] - 2 * cellPadding;
    const bool posFits = f.widths(f.body).of(row.position.value) <= posWidth - indent;
    const bool itemFits = !row.item.value.contains(QLatin1Char('\n')) &&
                          f.widths(f.bold).of(row.item.value) <= edges[2] - itemLeft - cellPadding;
    qreal numbersTop = y;
    qreal height = 0;
    if (posFits && itemFits) {
        height = std::max(cell(row.position, 0, Qt::AlignLeft, f.body, y),
                          cell(row.item, 1, Qt::AlignLeft, f.bold, y));
    } else {
        // A position or an item name too long for its column takes the whole width, on lines
        // of its own: a text that wraps beside other cells would be read interleaved with
        // them (by a person copying it, and by a PDF's text extraction).
        qreal at = y;
        if (!posFits) {
            at += text(canvas, f.body, textColor(canvas), row.position.value,
                       edges[0] + cellPadding + indent, at, m_width - 2 * cellPadding - indent,
                       Qt::AlignLeft, row.position.term, {}, row.position.line);
        } else {
            cell(row.position, 0, Qt::AlignLeft, f.body, at);
        }
        at += text(canvas, f.bold, textColor(canvas), row.item.value, itemLeft, at,
                   edges[6] - itemLeft - cellPadding, Qt::AlignLeft, row.item.term, {},
                   row.item.line);
        numbersTop = at;
        height = at - y;
    }
    qreal numbers = 0;
    numbers = std::max(numbers, cell(row.quantity, 2, Qt::AlignRight, f.body, numbersTop));
    numbers = std::max(numbers, cell(row.price, 3, Qt::AlignRight, f.body, numbersTop));
    numbers = std::max(numbers, cell(row.vat, 4, Qt::AlignRight, f.body, numbersTop));
    numbers = std::max(numbers, cell(row.net, 5, Qt::AlignRight, f.body, numbersTop));
    height = std::max(height, numbersTop - y + numbers);
    height += flow(canvas, row.details, itemLeft, y + height, edges[6] - itemLeft - cellPadding);
    height += 2 * cellPadding;
    rule(canvas, edges[0], top + height, m_width);
    return height;
}

qreal Painter::flow(Canvas &canvas, const std::vector<Field> &fields, qreal x, qreal top,
                    qreal width) const
{
    const QFont &font = fonts().small;
    const Widths &widths = fonts().widths(font);
    const qreal lineHeight = widths.lineSpacing();
    // Fields on one line are apart by a few blanks, and painted with one call: a long invoice
    // has tens of thousands of such lines.
    static const QString gap = QStringLiteral("   ");
    const qreal separator = widths.of(gap);
    QString line;    // the current line's text, painted when it is full
    qreal used = -1; // how much of it is taken; -1 before the first field
    qreal y = top;
    const auto flush = [&] {
        if (canvas.painter && !line.isEmpty()) {
            canvas.use(font, detailColor(canvas));
            canvas.painter->drawText(QPointF(x, y + widths.ascent()), line);
        }
        line.clear();
    };
    Canvas runsOnly{nullptr, canvas.runs, canvas.colors};
    for (const Field &field : fields) {
        // A description speaks for itself; every other value has its label.
        const bool bare = field.term == QLatin1String("BT-154") && !m_setup.showTermIds;
        const QString name = label(field);
        const QString chunk =
            bare || name.isEmpty() ? field.value : name + QStringLiteral(": ") + field.value;
        const qreal chunkWidth = widths.of(chunk);
        const bool oneLine = !chunk.contains(QLatin1Char('\n'));
        if (used >= 0 && oneLine && used + separator + chunkWidth <= width) {
            line += gap + chunk;
            text(runsOnly, font, detailColor(canvas), chunk, x + used + separator, y, width,
                 Qt::AlignLeft, field.term, field.value, field.line);
            used += separator + chunkWidth;
            continue;
        }
        flush();
        if (used >= 0) {
            y += lineHeight;
        }
        if (oneLine && chunkWidth <= width) {
            line = chunk;
            text(runsOnly, font, detailColor(canvas), chunk, x, y, width, Qt::AlignLeft, field.term,
                 field.value, field.line);
            used = chunkWidth;
            continue;
        }
        // A value of several lines: the next field starts below it.
        const qreal height = text(canvas, font, detailColor(canvas), chunk, x, y, width,
                                  Qt::AlignLeft, field.term, field.value, field.line);
        y += height - lineHeight;
        used = width;
    }
    flush();
    return used >= 0 ? y - top + lineHeight : 0;
}

QRectF Painter::column(const Block &block, std::size_t index, std::size_t count) const
{
    if (!hasColumnShares(block, count)) {
        const qreal width = m_width / static_cast<qreal>(std::max<std::size_t>(1, count));
        return {m_setup.margin + static_cast<qreal>(index) * width, 0, width, 0};
    }
    qreal left = m_setup.margin;
    for (std::size_t i = 0; i < index; ++i) {
        left += validationColumnShares[i] * m_width;
    }
    return {left, 0, validationColumnShares[index] * m_width, 0};
}

qreal Painter::tableHeader(Canvas &canvas, const Block &block, qreal top) const
{
    const Fonts &f = fonts();
    const qreal height = f.widths(f.smallBold).lineSpacing() + 2 * cellPadding;
    const auto count = static_cast<std::size_t>(block.columns.size());
    band(canvas, QRectF(m_setup.margin, top, m_width, height));
    for (std::size_t index = 0; index < count; ++index) {
        const QRectF cell = column(block, index, count);
        text(canvas, f.smallBold, textColor(canvas), block.columns[static_cast<qsizetype>(index)],
             cell.left() + cellPadding, top + cellPadding, cell.width() - 2 * cellPadding);
    }
    return height;
}

qreal Painter::tableRow(Canvas &canvas, const Block &block, std::size_t index, qreal top) const
{
    const Fonts &f = fonts();
    const std::vector<Field> &row = block.rows[index];
    qreal height = 0;
    // A cell too long for its column is written below the row, across the page, labelled
    // with its column: texts never wrap side by side. Only the last column of a table with
    // column shares wraps where it is, beside cells of one line each.
    std::vector<Field> below;
    for (std::size_t index = 0; index < row.size(); ++index) {
        const Field &cell = row[index];
        const QRectF place = column(block, index, row.size());
        const qreal cellWidth = place.width() - 2 * cellPadding;
        const bool wrapsInPlace = hasColumnShares(block, row.size()) && index + 1 == row.size();
        if (!wrapsInPlace && (cell.value.contains(QLatin1Char('\n')) ||
                              f.widths(f.body).of(cell.value) > cellWidth)) {
            below.push_back(cell);
            continue;
        }
        height = std::max(height, text(canvas, f.body, textColor(canvas), cell.value,
                                       place.left() + cellPadding, top + cellPadding, cellWidth,
                                       Qt::AlignLeft, cell.term, {}, cell.line));
    }
    if (height == 0) {
        height = f.widths(f.body).lineSpacing();
    }
    if (index < block.rowDetails.size()) {
        below.insert(below.end(), block.rowDetails[index].begin(), block.rowDetails[index].end());
    }
    const qreal x = m_setup.margin + cellPadding;
    height += details(canvas, below, x, top + cellPadding + height, m_width - 2 * cellPadding);
    height += 2 * cellPadding;
    rule(canvas, m_setup.margin, top + height, m_width);
    return height;
}

void Painter::paymentQR(Canvas &canvas, const PaymentCode &code, qreal top) const
{
    if (canvas.painter) {
        paintQRCode(*canvas.painter, code.payload,
                    QPointF(m_setup.margin + m_width - codeSide, top), codeSide);
    }
}

qreal Painter::paymentCode(Canvas &canvas, const PaymentCode &code, qreal top) const
{
    paymentQR(canvas, code, top);
    const qreal caption = text(canvas, fonts().bold, textColor(canvas), code.caption,
                               m_setup.margin, top, besideCode());
    return std::max(codeSide, caption) + 4;
}

qreal Painter::paymentPanel(Canvas &canvas, qreal top) const
{
    const Fonts &f = fonts();
    const PaymentPanel &panel = *m_payment;
    const qreal x = m_setup.margin;
    // The code for the full amount on the right, the texts beside it.
    const bool code = !panel.codes.empty();
    const qreal width = code ? besideCode() : m_width;
    qreal y = top;
    if (code) {
        // What to do with the code beside it.
        y += text(canvas, f.bold, textColor(canvas), panel.codes.front().caption, x, y, width) + 4;
    }
    for (const QString &notice : panel.notices) {
        y += text(canvas, f.bold, textColor(canvas), notice, x, y, width) + 4;
    }
    for (const Field &row : panel.rows) {
        y += fieldRow(canvas, row, x, y, width, false, row.term == QLatin1String("BT-115"));
    }
    for (const QString &offer : panel.offers) {
        y += text(canvas, f.body, textColor(canvas), offer, x, y, width) + 2;
    }
    for (const PaymentAccountRows &account : panel.accounts) {
        y += 4;
        const qreal accountTop = y;
        for (const Field &field : account.fields) {
            const std::size_t from = canvas.runs ? canvas.runs->size() : 0;
            y += fieldRow(canvas, field, x, y, width);
            if (canvas.runs && field.term == QLatin1String("BT-84")) {
                // Copying the IBAN gives it as a banking app's field takes it: no blanks.
                QString compact = field.value;
                compact.remove(QLatin1Char(' '));
                for (std::size_t i = from; i < canvas.runs->size(); ++i) {
                    if ((*canvas.runs)[i].value == field.value) {
                        (*canvas.runs)[i].value = compact;
                    }
                }
            }
        }
        if (account.chosen) {
            y += text(canvas, f.small, textColor(canvas),
                      ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.code_account")), x, y,
                      width);
            // A bar in the margin beside the account the codes pay into.
            if (canvas.painter) {
                canvas.painter->fillRect(QRectF(x - 6, accountTop, 2, y - accountTop),
                                         textColor(canvas));
            }
        }
    }
    if (code) {
        paymentQR(canvas, panel.codes.front(), top);
        y = std::max(y, top + codeSide);
    }
    return y - top + 4;
}

qreal Painter::item(Canvas &canvas, const FlowItem &item, qreal top) const
{
    const qreal x = m_setup.margin;
    switch (item.kind) {
    case Kind::title:
        return title(canvas, top);
    case Kind::partyPair: {
        const qreal half = (m_width - columnGap) / 2;
        const qreal left = blockFields(canvas, *item.block, x, top, half);
        const qreal right =
            item.second ? blockFields(canvas, *item.second, x + half + columnGap, top, half) : 0;
        return std::max(left, right);
    }
    case Kind::blockHeading:
        return heading(canvas, item.block->heading, x, top, m_width);
    case Kind::fieldRow: {
        const Field &field = item.block->fields[item.index];
        if (item.block->kind == BlockKind::totals) {
            const bool last = item.index + 1 == item.block->fields.size();
            const qreal width = m_width * 0.55;
            return fieldRow(canvas, field, x + m_width - width, top, width, true, last);
        }
        return fieldRow(canvas, field, x, top, m_width);
    }
    case Kind::tableHeader:
        return tableHeader(canvas, *item.block, top);
    case Kind::tableRow:
        return tableRow(canvas, *item.block, item.index, top);
    case Kind::linesHeader:
        return linesHeader(canvas, top);
    case Kind::line:
        return line(canvas, m_layout.lines[item.index], top);
    case Kind::paymentPanel:
        return m_payment ? paymentPanel(canvas, top) : 0;
    case Kind::paymentCode:
        return m_payment && item.index < m_payment->codes.size()
                   ? paymentCode(canvas, m_payment->codes[item.index], top)
                   : 0;
    }
    return 0;
}

// The lines table's column edges, from the left margin: position, item, quantity, price, VAT,
// net amount. The columns of numbers are as wide as their widest cell (and no narrower than
// their heading), so that no number wraps; the item takes the rest, at least a third of the
// width.
std::array<qreal, 7> lineColumnEdges(const InvoiceLayout &layout, const PageSetup &setup)
{
    const Fonts &f = fonts();
    const Widths &body = f.widths(f.body);
    const Widths &heading = f.widths(f.smallBold);
    const qreal width = setup.size.width() - 2 * setup.margin;
    std::array<qreal, 6> columns{30, 0, 52, 52, 44, 56};
    for (std::size_t i = 0; i < 6; ++i) {
        if (i != 1) {
            columns[i] = std::max(columns[i],
                                  heading.of(layout.lineColumns.value(static_cast<qsizetype>(i))) +
                                      2 * cellPadding);
        }
    }
    const auto widest = [&body](qreal &column, const QString &value) {
        column = std::max(column, body.of(value) + 2 * cellPadding + 1);
    };
    for (const TableLine &line : layout.lines) {
        widest(columns[2], line.quantity.value);
        widest(columns[3], line.price.value);
        widest(columns[4], line.vat.value);
        widest(columns[5], line.net.value);
    }
    // A quantity's unit may wrap below it ("1 number of / international units (NIU)"): the
    // column is at most so wide, and gives way first where the numbers would leave the item
    // less than a third of the width.
    columns[2] = std::min<qreal>(columns[2], 100);
    const qreal room = width - columns[0] - width / 3;
    const qreal numbers = columns[2] + columns[3] + columns[4] + columns[5];
    if (numbers > room) {
        columns[2] = std::max<qreal>(52, columns[2] - (numbers - room));
    }
    columns[1] = width - columns[0] - columns[2] - columns[3] - columns[4] - columns[5];
    std::array<qreal, 7> edges{};
    edges[0] = setup.margin;
    for (std::size_t i = 0; i < 6; ++i) {
        edges[i + 1] = edges[i] + columns[i];
    }
    return edges;
}

} // namespace

QPageSize::PageSizeId pageSizeFor(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                   : QPageSize::A4;
}

InvoicePages::InvoicePages(std::shared_ptr<const InvoiceLayout> layout, const PageSetup &setup)
    : m_layout(std::move(layout)), m_setup(setup), m_lineEdges(lineColumnEdges(*m_layout, m_setup))
{
    const InvoiceLayout &l = *m_layout;
    m_items.push_back({Kind::title, nullptr, nullptr, 0, false, FlowItem::Table::none, 0});
    const auto addBlock = [this](const Block &block) {
        if (!block.columns.isEmpty()) {
            m_items.push_back(
                {Kind::blockHeading, &block, nullptr, 0, true, FlowItem::Table::none, gap});
            for (std::size_t i = 0; i < block.fields.size(); ++i) {
                m_items.push_back(
                    {Kind::fieldRow, &block, nullptr, i, true, FlowItem::Table::none, 0});
            }
            m_items.push_back(
                {Kind::tableHeader, &block, nullptr, 0, true, FlowItem::Table::none, 0});
            for (std::size_t i = 0; i < block.rows.size(); ++i) {
                m_items.push_back(
                    {Kind::tableRow, &block, nullptr, i, false, FlowItem::Table::block, 0});
            }
            return;
        }
        m_items.push_back(
            {Kind::blockHeading, &block, nullptr, 0, true, FlowItem::Table::none, gap});
        if (block.kind == BlockKind::payment && m_layout->payment) {
            // The codes and what they pay first, then the payment data as written.
            m_items.push_back(
                {Kind::paymentPanel, &block, nullptr, 0, false, FlowItem::Table::none, 0});
            const PaymentPanel &panel = m_layout->payment->forAccount(m_setup.paymentAccount);
            for (std::size_t code = 1; code < panel.codes.size(); ++code) {
                m_items.push_back(
                    {Kind::paymentCode, &block, nullptr, code, false, FlowItem::Table::none, 6});
            }
        }
        for (std::size_t i = 0; i < block.fields.size(); ++i) {
            // The payment data as written, a little apart from the panel above it.
            const bool belowPanel = i == 0 && block.kind == BlockKind::payment && m_layout->payment;
            m_items.push_back({Kind::fieldRow, &block, nullptr, i, false, FlowItem::Table::none,
                               belowPanel ? gap / 2 : 0});
        }
    };
    // Parties side by side, two at a time; other blocks across the page.
    std::size_t i = 0;
    const auto isParty = [](const Block &b) {
        return b.kind == BlockKind::seller || b.kind == BlockKind::buyer ||
               b.kind == BlockKind::payee || b.kind == BlockKind::taxRepresentative;
    };
    while (i < l.before.size()) {
        const Block &block = l.before[i];
        if (isParty(block)) {
            const Block *second =
                i + 1 < l.before.size() && isParty(l.before[i + 1]) ? &l.before[i + 1] : nullptr;
            m_items.push_back(
                {Kind::partyPair, &block, second, 0, false, FlowItem::Table::none, gap});
            i += second ? 2 : 1;
        } else {
            addBlock(block);
            ++i;
        }
    }
    if (!l.lines.empty()) {
        m_items.push_back(
            {Kind::linesHeader, nullptr, nullptr, 0, true, FlowItem::Table::none, gap});
        for (std::size_t n = 0; n < l.lines.size(); ++n) {
            m_items.push_back({Kind::line, nullptr, nullptr, n, false, FlowItem::Table::lines, 0});
        }
    }
    for (const Block &block : l.after) {
        addBlock(block);
    }
    paginate();
}

InvoicePages::~InvoicePages() = default;

void InvoicePages::paginate()
{
    const Painter painter(*m_layout, m_setup, m_lineEdges);
    Canvas measure;
    const qreal top = m_setup.margin;
    const qreal bottom = m_setup.size.height() - m_setup.margin - footerHeight;
    const qreal pageHeight = bottom - top;
    m_pageStarts.push_back({0, false});
    qreal y = top;
    std::vector<qreal> heights(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        heights[i] = painter.item(measure, m_items[i], 0);
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const FlowItem &item = m_items[i];
        const bool pageEmpty = m_pageStarts.back().item == i;
        qreal need = (pageEmpty ? 0 : item.spaceBefore) + heights[i];
        // A heading stays with what follows it.
        for (std::size_t next = i; m_items[next].keepWithNext && next + 1 < m_items.size();) {
            ++next;
            need += heights[next];
        }
        if (y + need > bottom && !pageEmpty && need <= pageHeight) {
            const bool repeat = item.table != FlowItem::Table::none;
            m_pageStarts.push_back({i, repeat});
            y = top;
            if (repeat) {
                Canvas none;
                y += item.table == FlowItem::Table::lines
                         ? painter.linesHeader(none, 0)
                         : painter.tableHeader(none, *item.block, 0);
            }
        } else if (!pageEmpty) {
            y += item.spaceBefore;
        }
        y += heights[i];
        // An item taller than the page runs past its bottom: the next starts a new page.
        if (y > bottom && i + 1 < m_items.size()) {
            const bool repeat = m_items[i + 1].table != FlowItem::Table::none;
            m_pageStarts.push_back({i + 1, repeat});
            y = top;
            if (repeat) {
                Canvas none;
                y += m_items[i + 1].table == FlowItem::Table::lines
                         ? painter.linesHeader(none, 0)
                         : painter.tableHeader(none, *m_items[i + 1].block, 0);
            }
        }
    }
}

QString InvoicePages::pageLabel(int index) const
{
    if (m_layout->partial) {
        // How many pages there are is not known yet.
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.page")).arg(index + 1);
    }
    return ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.page_of"))
        .arg(index + 1)
        .arg(pageCount());
}

void InvoicePages::paintPage(QPainter &painter, int index, const PageColors &colors,
                             std::vector<TextRun> *runs) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    walk(&painter, index, colors, runs);
    painter.restore();
}

std::vector<TextRun> InvoicePages::pageText(int index) const
{
    std::vector<TextRun> runs;
    walk(nullptr, index, PageColors::print(), &runs);
    return runs;
}

void InvoicePages::walk(QPainter *target, int index, const PageColors &colors,
                        std::vector<TextRun> *runs) const
{
    if (index < 0 || index >= pageCount()) {
        return;
    }
    const Painter painter(*m_layout, m_setup, m_lineEdges);
    Canvas canvas{target, runs, &colors};
    const PageStart &start = m_pageStarts[static_cast<std::size_t>(index)];
    const std::size_t end = index + 1 < pageCount()
                                ? m_pageStarts[static_cast<std::size_t>(index) + 1].item
                                : m_items.size();
    qreal y = m_setup.margin;
    if (start.repeatHeader && start.item < m_items.size()) {
        const FlowItem &first = m_items[start.item];
        y += first.table == FlowItem::Table::lines ? painter.linesHeader(canvas, y)
                                                   : painter.tableHeader(canvas, *first.block, y);
    }
    for (std::size_t i = start.item; i < end; ++i) {
        if (i != start.item) {
            y += m_items[i].spaceBefore;
        }
        y += painter.item(canvas, m_items[i], y);
    }
    // The footer: the document, and where this page stands among the others.
    const Fonts &f = fonts();
    const qreal width = m_setup.size.width() - 2 * m_setup.margin;
    const qreal footerTop = m_setup.size.height() - m_setup.margin - footerHeight + 8;
    if (target) {
        canvas.pen = 0;
        target->setPen(QPen(colors.rule, 0.5));
        target->drawLine(QPointF(m_setup.margin, footerTop),
                         QPointF(m_setup.margin + width, footerTop));
    }
    const QString document = m_layout->number.isEmpty()
                                 ? m_layout->title
                                 : m_layout->title + QLatin1Char(' ') + m_layout->number;
    text(canvas, f.small, colors.muted, document, m_setup.margin, footerTop + 3, width / 2);
    text(canvas, f.small, colors.muted, pageLabel(index), m_setup.margin + width / 2, footerTop + 3,
         width / 2, Qt::AlignRight);
}

} // namespace vellora::render
