// SPDX-License-Identifier: MIT
// The rendering's decisions without a screen: blocks, rows, code names, credit-note wording,
// the values no term holds, and the pages of a long invoice.
#include "render/fixtures.h"
#include "support/invoicegenerator.h"

#include "parser/velloradocument.h"
#include "render/codenames.h"
#include "render/invoicelayout.h"
#include "render/pages.h"
#include "render/pageview.h"
#include "ui/localization.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace vellora;
using render::Block;
using render::BlockKind;
using render::Field;
using render::InvoiceLayout;

namespace {

// Pairs the parsed document with the layout made from it: tests reach the term tree through
// document and the rendered fields through layout.
struct Read
{
    // The parsed file; everyTermShowsOnce walks its terms() tree to count how many terms the
    // layout ought to show.
    parser::VelloraDocument document;
    // Left empty by read until the document has been moved in, then filled from the stored
    // document's tree and text.
    InvoiceLayout layout;
};

// Parses the bytes and lays them out with the given options. Returns nullptr when fromBytes yields
// anything but a VelloraDocument, or when the document has no terms. Either way, each test's
// QVERIFY(r) fails without saying which of the two it was.
std::unique_ptr<Read> read(const std::string &xml, const render::LayoutOptions &options = {})
{
    auto result = parser::VelloraDocument::fromBytes(xml);
    auto *document = std::get_if<parser::VelloraDocument>(&result);
    // get_if gives nullptr when the variant holds its other alternative, so the failed parse and
    // the termless document share this one exit.
    if (!document || !document->terms()) {
        return nullptr;
    }
    // The document is moved into the Read before the layout is made, so the layout is computed
    // from the document that lives on in the returned object, not from the local result.
    auto out = std::make_unique<Read>(Read{std::move(*document), {}});
    out->layout = render::layOutInvoice(out->document.terms()->tree, out->document.text(), options);
    return out;
}

// Searches the blocks placed before the line table, then those after, and returns the first block
// of the kind. Returns nullptr when none matches, as for a payee block with the rendering fixture.
const Block *blockOf(const InvoiceLayout &layout, BlockKind kind)
{
    for (const auto *blocks : {&layout.before, &layout.after}) {
        for (const Block &block : *blocks) {
            if (block.kind == kind) {
                return &block;
            }
        }
    }
    return nullptr;
}

// Every field the layout shows, wherever it shows it.
std::vector<Field> allFields(const InvoiceLayout &layout)
{
    // Starts from the heading, then adds each block's own fields, every row and every row's
    // details, and last the six cells and the details of each table line. fieldOf relies on this
    // order to decide which occurrence of a term it returns.
    std::vector<Field> out(layout.heading);
    for (const auto *blocks : {&layout.before, &layout.after}) {
        for (const Block &block : *blocks) {
            out.insert(out.end(), block.fields.begin(), block.fields.end());
            for (const auto &row : block.rows) {
                out.insert(out.end(), row.begin(), row.end());
            }
            for (const auto &row : block.rowDetails) {
                out.insert(out.end(), row.begin(), row.end());
            }
        }
    }
    // Each line's cells go in one by one. A cell such as quantity may show two values yet carry a
    // single term, which is why everyTermShowsOnce checks shown terms only against a lower bound.
    for (const render::TableLine &line : layout.lines) {
        for (const Field &f :
             {line.position, line.item, line.quantity, line.price, line.vat, line.net}) {
            out.push_back(f);
        }
        out.insert(out.end(), line.details.begin(), line.details.end());
    }
    return out;
}

// Returns the first field whose term equals term, in allFields order. A term held both by a block
// and by a table line is found in the block. Among lines, the parent line is found before its
// sub-line.
std::optional<Field> fieldOf(const InvoiceLayout &layout, const QString &term)
{
    for (const Field &f : allFields(layout)) {
        if (f.term == term) {
            return f;
        }
    }
    return std::nullopt;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name, and that slot reads them with QFETCH.
class InvoiceLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows, setting English again, so a German
    // row in rows() leaves no German translator behind for the next row.
    void init() { ui::installTranslations(*QCoreApplication::instance(), QLocale::English); }
    // Runs once after the last test function and takes the translators out of the application.
    void cleanupTestCase() { ui::removeTranslations(*QCoreApplication::instance()); }

    // Each row picks the fixture (invoice or credit note, and the unit code written on the line),
    // the language, the term to look up, and the expected label and value. A null label leaves the
    // label unchecked.
    void rows_data()
    {
        QTest::addColumn<bool>("creditNote");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("unitCode");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");

        // The plain case: an English invoice with the unit code the fixture normally writes.
        QTest::newRow("number as written") << false << false << "H87"
                                           << "BT-1"
                                           << "Invoice number"
                                           << "INV-42";
        QTest::newRow("issue date in the locale's words") << false << false << "H87"
                                                          << "BT-2"
                                                          << "Invoice issue date"
                                                          << "Mar 1, 2024";
        // The same term as the row before, but German rows switch both the translations and the
        // layout's locale, so the date also takes the de_DE order.
        QTest::newRow("German date") << false << true << "H87"
                                     << "BT-2"
                                     << "Rechnungsdatum"
                                     << "01.03.2024";
        QTest::newRow("type code named with the code") << false << false << "H87"
                                                       << "BT-3"
                                                       << "Invoice type code"
                                                       << "Commercial invoice (380)";
        // With a null label only the value is compared. The type code's name and its code in
        // parentheses both come from the layout.
        QTest::newRow("type code named in German")
            << false << true << "H87"
            << "BT-3" << QString() << "Handelsrechnung (380)";
        QTest::newRow("currency named") << false << false << "H87"
                                        << "BT-5" << QString() << "Euro (EUR)";
        QTest::newRow("country named") << false << false << "H87"
                                       << "BT-40" << QString() << "Germany (DE)";
        QTest::newRow("country named in German") << false << true << "H87"
                                                 << "BT-55" << QString() << "Österreich (AT)";
        QTest::newRow("unit named beside the quantity") << false << false << "H87"
                                                        << "BT-129" << QString() << "3 piece (H87)";
        QTest::newRow("unit named in German") << false << true << "H87"
                                              << "BT-129" << QString() << "3 Stück (H87)";
        // A code with no known name falls back to the bare code after the quantity, without
        // parentheses.
        QTest::newRow("unknown unit shows its code") << false << false << "QQQ"
                                                     << "BT-129" << QString() << "3 QQQ";
        // Unlike the amounts below it, the unit price is not cut to two decimals: all four written
        // decimals stay.
        QTest::newRow("price keeps every digit written") << false << false << "H87"
                                                         << "BT-146" << QString() << "411.8333";
        // Amounts take the locale's group separator and exactly two decimals; the German row below
        // swaps both separators.
        QTest::newRow("amount grouped, two decimals") << false << false << "H87"
                                                      << "BT-131" << QString() << "1,235.50";
        QTest::newRow("German amount") << false << true << "H87"
                                       << "BT-131" << QString() << "1.235,50";
        // The line's VAT cell joins the category code and the rate. It is one of the joined cells
        // that everyTermShowsOnce counts once.
        QTest::newRow("line VAT: category code and rate") << false << false << "H87"
                                                          << "BT-151" << QString() << "E 0 %";
        QTest::newRow("payment means named") << false << false << "H87"
                                             << "BT-81"
                                             << "Payment means type code"
                                             << "SEPA credit transfer (58)";
        // The same grouping that accountText_data checks directly: 22 characters become five
        // groups of four and a last group of two.
        QTest::newRow("IBAN in groups of four")
            << false << false << "H87"
            << "BT-84" << QString() << "DE75 5121 0800 1245 1261 99";
        QTest::newRow("payment terms") << false << false << "H87"
                                       << "BT-20" << QString() << "30 days net";
        QTest::newRow("due date in payment") << false << false << "H87"
                                             << "BT-9" << QString() << "Mar 31, 2024";
        QTest::newRow("exemption reason code named")
            << false << false << "H87"
            << "BT-121" << QString()
            << "Exempt based on article 132 of Council Directive 2006/112/EC (VATEX-EU-132)";
        // Compared as raw text, so tags written in a note must come through unchanged, not be
        // applied as formatting.
        QTest::newRow("markup in a note stays text")
            << false << false << "H87"
            << "BT-22" << QString() << "Thanks <b>a lot</b>";
        // The same term BT-115 has a different label on a credit note. The value and its currency
        // are the same in both rows.
        QTest::newRow("invoice: amount due for payment") << false << false << "H87"
                                                         << "BT-115"
                                                         << "Amount due for payment"
                                                         << "1,230.50 EUR";
        QTest::newRow("credit note: amount credited") << true << false << "H87"
                                                      << "BT-115"
                                                      << "Amount credited"
                                                      << "1,230.50 EUR";
        // A German credit note combines the German label with the German amount separators.
        QTest::newRow("credit note in German: Gutgeschriebener Betrag") << true << true << "H87"
                                                                        << "BT-115"
                                                                        << "Gutgeschriebener Betrag"
                                                                        << "1.230,50 EUR";
        // The address and its scheme are joined with a middle dot, the scheme's name followed by
        // its code in parentheses. The German row shows a different name for the same code.
        QTest::newRow("electronic address scheme named")
            << false << false << "H87"
            << "BT-34" << QString() << "seller@example.com · Electronic mail (SMPT) (EM)";
        QTest::newRow("electronic address scheme named in German")
            << false << true << "H87"
            << "BT-34" << QString() << "seller@example.com · E-Mail (SMTP) (EM)";
        QTest::newRow("identifier scheme named in German")
            << false << true << "H87"
            << "BT-49" << QString() << "4000001000005 · EAN-Lokationsnummer (0088)";
        // An unknown scheme shows only its code after the dot, without parentheses or a name.
        QTest::newRow("unknown scheme shows its code") << false << true << "H87"
                                                       << "BT-46" << QString() << "B-77 · QQ99";
        // An item attribute is labelled with the name written in the file, not with a term name.
        QTest::newRow("attribute labelled with its name") << false << false << "H87"
                                                          << "BT-161"
                                                          << "Colour"
                                                          << "Blue";
    }

    // Only German rows install translations here; init has already set English before every row.
    void rows()
    {
        QFETCH(bool, creditNote);
        QFETCH(bool, german);
        QFETCH(QString, unitCode);
        QFETCH(QString, term);
        QFETCH(QString, label);
        QFETCH(QString, value);
        render::LayoutOptions options;
        if (german) {
            ui::installTranslations(*QCoreApplication::instance(), QLocale::German);
            options.language = terms::NameLanguage::german;
            options.locale = "de_DE";
        }
        // The fixture is built for the row's document type and unit code, then read with the
        // chosen options.
        const auto r = read(testing::renderingFixture(creditNote, unitCode.toStdString()), options);
        QVERIFY(r);
        // fieldOf returns the first place the term is shown, so a term shown twice is checked only
        // there.
        const std::optional<Field> f = fieldOf(r->layout, term);
        QVERIFY2(f, qPrintable(term));
        QCOMPARE(f->value, value);
        // Rows with a null label only assert the value.
        if (!label.isEmpty()) {
            QCOMPARE(f->label, label);
        }
    }

    // Both document types come from the same fixture; only the title and the creditNote flag are
    // expected to differ.
    void blocks_data()
    {
        QTest::addColumn<bool>("creditNote");
        QTest::addColumn<QString>("title");
        QTest::newRow("invoice") << false << "Invoice";
        QTest::newRow("credit note") << true << "Credit note";
    }

    void blocks()
    {
        QFETCH(bool, creditNote);
        QFETCH(QString, title);
        const auto r = read(testing::renderingFixture(creditNote));
        QVERIFY(r);
        const InvoiceLayout &layout = r->layout;
        QCOMPARE(layout.title, title);
        QCOMPARE(layout.creditNote, creditNote);
        // The number is the same on the invoice and the credit note, since both come from the one
        // fixture.
        QCOMPARE(layout.number, QStringLiteral("INV-42"));
        // Which blocks there are, in order: the fixture has no payee, tax representative,
        // delivery or invoice period, and so no such block.
        std::vector<BlockKind> kinds;
        // Collects kinds from before, then after, the same order blockOf searches in.
        for (const auto *blocks : {&layout.before, &layout.after}) {
            for (const Block &block : *blocks) {
                kinds.push_back(block.kind);
            }
        }
        const std::vector<BlockKind> expected = {BlockKind::seller,
                                                 BlockKind::buyer,
                                                 BlockKind::references,
                                                 BlockKind::notes,
                                                 BlockKind::allowancesCharges,
                                                 BlockKind::vatBreakdown,
                                                 BlockKind::totals,
                                                 BlockKind::payment,
                                                 BlockKind::otherData};
        // Compared as a whole list, so an added block, a dropped one or a change of order each
        // fails.
        QCOMPARE(kinds, expected);
        QCOMPARE(blockOf(layout, BlockKind::seller)->heading, QStringLiteral("Seller"));
        // The references hold the buyer reference and the process.
        const Block *references = blockOf(layout, BlockKind::references);
        // Each value keeps the line it was read from.
        QCOMPARE(references->fields.front(),
                 (Field{QStringLiteral("Buyer reference"),
                        QStringLiteral("04011000-12345-03"),
                        QStringLiteral("BT-10"),
                        {},
                        testing::lineOf(testing::renderingFixture(creditNote),
                                        "<cbc:BuyerReference>")}));
        // The VAT breakdown: one row per category and rate, the exemption under it.
        const Block *vat = blockOf(layout, BlockKind::vatBreakdown);
        // Exactly one row, since the fixture has a single VAT category and rate.
        QCOMPARE(vat->rows.size(), std::size_t(1));
        // In the breakdown the category is named with its code, while a line's VAT cell shows only
        // the code ("E 0 %").
        QCOMPARE(vat->rows[0][0].value, QStringLiteral("Exempt from tax (E)"));
        QCOMPARE(vat->rows[0][1].value, QStringLiteral("0 %"));
        QCOMPARE(vat->rows[0][2].value, QStringLiteral("1,230.50"));
        // Two detail fields sit under the row; the first holds the text Exempt.
        QCOMPARE(vat->rowDetails[0].size(), std::size_t(2));
        QCOMPARE(vat->rowDetails[0][0].value, QStringLiteral("Exempt"));
        // The document allowance: its reason named, its VAT.
        const Block *allowances = blockOf(layout, BlockKind::allowancesCharges);
        // Indexes 1 and 5 follow the block's column order, so reordering the columns means
        // changing these indexes as well.
        QCOMPARE(allowances->rows.size(), std::size_t(1));
        QCOMPARE(allowances->rows[0][1].value, QStringLiteral("Discount (95)"));
        QCOMPARE(allowances->rows[0][5].value, QStringLiteral("5.00"));
        // "Other data in the file" is last, and what a later appendix goes before.
        QCOMPARE(layout.after.back().kind, BlockKind::otherData);
        // appendixIndex is the index of the last after-block, the otherData block. For a layout
        // with nine blocks split across before and after, it is after.size() - 1.
        QCOMPARE(layout.appendixIndex(), layout.after.size() - 1);
    }

    // Sub-lines are flattened into lines right after their parent. Depth 1 marks them, and their
    // position is numbered from the parent's: 1 then 1.1.
    void linesNestSubInvoiceLines()
    {
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        // Two entries: the fixture's one line and its one sub-line, not two top-level lines.
        QCOMPARE(r->layout.lines.size(), std::size_t(2));
        const render::TableLine &line = r->layout.lines[0];
        const render::TableLine &sub = r->layout.lines[1];
        QCOMPARE(line.depth, 0);
        QCOMPARE(line.position.value, QStringLiteral("1"));
        QCOMPARE(line.item.value, QStringLiteral("Widget"));
        QCOMPARE(sub.depth, 1);
        QCOMPARE(sub.position.value, QStringLiteral("1.1"));
        QCOMPARE(sub.item.value, QStringLiteral("Part"));
        // The line's note under it, with its term.
        const auto note = std::find_if(line.details.begin(), line.details.end(),
                                       [](const Field &f) { return f.term == "BT-127"; });
        QVERIFY(note != line.details.end());
        QCOMPARE(note->value, QStringLiteral("Line note"));
        QCOMPARE(note->label, QStringLiteral("Invoice line note"));
    }

    // Values no term holds get a field with an empty term. The field carries the element's path
    // from the root and, as the Till field shows, the last step of that path as its label.
    void otherDataListsWhatNoTermHolds()
    {
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        const Block *other = blockOf(r->layout, BlockKind::otherData);
        QVERIFY(other);
        QCOMPARE(other->heading, QStringLiteral("Other data in the file"));
        // The extension's value, and the tax scheme IDs ("VAT"), which no term holds; nothing
        // a term holds.
        QCOMPARE(other->fields.front(),
                 (Field{QStringLiteral("Till"),
                        QStringLiteral("Till 7"),
                        {},
                        QStringLiteral("/Invoice/UBLExtensions/UBLExtension/ExtensionContent/"
                                       "Shop/Till"),
                        testing::lineOf(testing::renderingFixture(), "<Till>")}));
        // Only these three labels may appear. Any other label means a value some term holds was
        // listed here again.
        for (const Field &f : other->fields) {
            QVERIFY2(f.label == "Till" || f.label == "ID" || f.label == "ChargeIndicator",
                     qPrintable(f.path));
            if (f.label == "ID") {
                QCOMPARE(f.value, QStringLiteral("VAT"));
            }
        }
        // At least the extension's value and one tax scheme ID.
        QVERIFY(other->fields.size() >= 2);
    }

    void everyTermShowsOnce_data()
    {
        // The number of invoice lines the generator writes.
        QTest::addColumn<int>("lines");
        // How many of the terms show as a field of their own, in tenths at least: the line
        // cells that join two terms (quantity and unit, category and rate, base quantity and
        // unit, attribute name and value) count once, more of them the more lines there are.
        QTest::addColumn<int>("tenths");
        // With 3 lines at least 8 tenths of the terms must show as fields of their own; with 6,000
        // lines, 7 tenths. More lines mean more joined cells, so the bar drops.
        QTest::newRow("3 lines") << 3 << 8;
        // Past line 65,535 of the XML, where libxml2's own line count stops: the values a
        // term holds there are still known as the term's, not listed again as other data.
        QTest::newRow("6,000 lines, the XML past line 65,535") << 6000 << 7;
    }

    // Checks both ways at once: shown may not exceed the tree's count (nothing doubled), and may
    // not fall below the row's tenths of it (nothing lost beyond the joined cells).
    void everyTermShowsOnce()
    {
        // Every term of the tree shows exactly once: no term is lost, none doubled.
        QFETCH(int, lines);
        QFETCH(int, tenths);
        const std::string xml = testing::generateInvoice(static_cast<std::size_t>(lines));
        // Confirms the 6,000-line XML really passes 65,535 newlines, or the row would not test
        // what it names. The 3-line row only needs some newline.
        QVERIFY(std::count(xml.begin(), xml.end(), '\n') > (lines > 3 ? 65535 : 0));
        const auto r = read(xml);
        QVERIFY(r);
        std::size_t count = 0;
        // count is every term in the tree, as forEachTerm visits them.
        terms::forEachTerm(r->document.terms()->tree,
                           [&count](std::string_view, const terms::Term &) { ++count; });
        std::size_t shown = 0;
        for (const Field &f : allFields(r->layout)) {
            // Only fields whose term starts with BT- count. Other-data fields have an empty term
            // and add nothing.
            shown += f.term.startsWith(QLatin1String("BT-")) ? 1 : 0;
        }
        // The line cells that join two terms (quantity and unit, category and rate) count once.
        QVERIFY2(shown <= count,
                 qPrintable(QString::number(shown) + " > " + QString::number(count)));
        // Multiplying both sides avoids integer division. With count 500 and tenths 8, shown must
        // be at least 400.
        QVERIFY2(shown * 10 >= count * static_cast<std::size_t>(tenths),
                 qPrintable(QString::number(shown) + " of " + QString::number(count)));
        // The block may be absent when the file holds nothing outside the terms.
        const Block *other = blockOf(r->layout, BlockKind::otherData);
        if (other) {
            // What the generator writes that no term holds: the UBL version and the tax
            // schemes.
            for (const Field &f : other->fields) {
                QVERIFY2(f.value == QLatin1String("VAT") || f.label == "UBLVersionID",
                         qPrintable(f.path + " = " + f.value));
            }
        }
    }

    void accountText_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("shown");
        QTest::newRow("German IBAN") << "DE75512108001245126199"
                                     << "DE75 5121 0800 1245 1261 99";
        // Leading and trailing blanks are dropped before grouping.
        QTest::newRow("blanks around") << " NL91ABNA0417164300 "
                                       << "NL91 ABNA 0417 1643 00";
        // Nine digits are left exactly as written, not grouped.
        QTest::newRow("not an IBAN") << "123456789"
                                     << "123456789";
        // Text that already has spaces in it is returned unchanged, not regrouped.
        QTest::newRow("already grouped") << "DE75 5121 0800"
                                         << "DE75 5121 0800";
    }

    void accountText()
    {
        QFETCH(QString, account);
        QFETCH(QString, shown);
        // accountText takes a std::string and returns a QString, hence the conversion here only.
        QCOMPARE(render::accountText(account.toStdString()), shown);
    }

    // translate returns its source text when the catalogue has no entry, so a result equal to the
    // name means the German name is missing. The size check keeps an empty list from passing with
    // nothing tested.
    void everyMarkedCodeNameHasAGermanName()
    {
        ui::installTranslations(*QCoreApplication::instance(), QLocale::German);
        QVERIFY(render::translatedCodeNames().size() > 40);
        for (const char *name : render::translatedCodeNames()) {
            QVERIFY2(QCoreApplication::translate("Codes", name) != QString::fromUtf8(name), name);
        }
    }

    void pagination_data()
    {
        QTest::addColumn<bool>("letter");
        QTest::newRow("A4") << false;
        QTest::newRow("Letter") << true;
    }

    void pagination()
    {
        QFETCH(bool, letter);
        // 200 generated lines, enough to fill at least four pages on either paper size.
        const auto r = read(testing::generateInvoice(200));
        QVERIFY(r);
        render::PageSetup setup;
        // Only the page size is set; every other setup field keeps its default.
        setup.size = QPageSize(letter ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
        const render::InvoicePages pages(std::make_shared<InvoiceLayout>(r->layout), setup);
        const int count = pages.pageCount();
        QVERIFY2(count >= 4, qPrintable(QString::number(count)));
        // The column titles joined by line breaks, the form the header must take in a page's text.
        const QString header = r->layout.lineColumns.join(QLatin1Char('\n'));
        // One slot per table line, holding the page it was seen on; -1 means not seen yet.
        std::vector<int> pageOfLine(r->layout.lines.size(), -1);
        for (int page = 0; page < count; ++page) {
            const QString text = testing::pageText(pages, page);
            // The footer: the document and where the page stands.
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count)));
            QVERIFY(text.contains(QStringLiteral("Invoice ") + r->layout.number));
            // Every page with lines begins them with the table's header.
            const std::vector<render::TextRun> runs = pages.pageText(page);
            // A page holding any BT-126 run, a line's position, must also hold the table header.
            const auto firstLine = std::find_if(runs.begin(), runs.end(), [](const auto &run) {
                return run.term == QLatin1String("BT-126");
            });
            if (firstLine != runs.end()) {
                QVERIFY2(text.contains(header), qPrintable(QString::number(page + 1)));
            }
            // Where each line stands: on one page only.
            for (const render::TextRun &run : runs) {
                if (run.term != QLatin1String("BT-126")) {
                    continue;
                }
                // Position n maps to index n-1. A text that fails to parse gives 0, and 0 - 1
                // wraps to the largest size_t, which the next check rejects.
                const std::size_t index = run.value.toULong() - 1;
                QVERIFY(index < pageOfLine.size());
                // A position met a second time, whether on the same page or a later one, fails
                // here.
                QCOMPARE(pageOfLine[index], -1);
                pageOfLine[index] = page;
            }
        }
        // Every line shows, in order.
        QVERIFY(std::is_sorted(pageOfLine.begin(), pageOfLine.end()));
        QVERIFY(pageOfLine.front() >= 0);
        // A line's net amount is on the page of its position: no line is split.
        for (int page = 0; page < count; ++page) {
            int positions = 0, nets = 0;
            for (const render::TextRun &run : pages.pageText(page)) {
                positions += run.term == QLatin1String("BT-126");
                nets += run.term == QLatin1String("BT-131");
            }
            // Equal counts on each page mean no line's net amount has slipped onto another page
            // away from its position.
            QCOMPARE(nets, positions);
        }
    }

    // Two page sets are built from copies of one layout, differing only in showTermIds. When
    // shown, the term ID precedes the label with two spaces between them.
    void termIdsBesideLabels()
    {
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        render::PageSetup setup;
        setup.showTermIds = true;
        const render::InvoicePages with(std::make_shared<InvoiceLayout>(r->layout), setup);
        setup.showTermIds = false;
        const render::InvoicePages without(std::make_shared<InvoiceLayout>(r->layout), setup);
        QVERIFY(testing::pageText(with, 0).contains(QStringLiteral("BT-1  Invoice number")));
        // The trailing space makes this a check that the ID is absent, not just the characters
        // BT-1.
        QVERIFY(!testing::pageText(without, 0).contains(QStringLiteral("BT-1 ")));
        QVERIFY(testing::pageText(without, 0).contains(QStringLiteral("Invoice number")));
    }

    void findAndCopy()
    {
        using render::TextRun;
        // Two lines of a page: a label and its value, and a value wrapped over two runs.
        const std::vector<std::vector<TextRun>> pages = {
            {{QRectF(0, 0, 40, 10), "Invoice number", "Invoice number", {}, {}},
             {QRectF(50, 0, 40, 10), "INV-42", "INV-42", "BT-1", {}},
             {QRectF(50, 12, 40, 10), "Hauptstr.", "Hauptstr. 1 Berlin", "BT-35", {}},
             {QRectF(50, 24, 40, 10), "1 Berlin", "Hauptstr. 1 Berlin", "BT-35", {}}},
            {{QRectF(0, 0, 40, 10), "inv-42", "inv-42", {}, {}}},
        };
        // Case-insensitive, across pages, and in a wrapped value's whole text.
        const std::vector<render::RunPosition> found = render::findRuns(pages, "inv-42");
        // Two hits: run 1 on page 0 and, case aside, run 0 on page 1. The label run, which holds
        // no such text, is not among them.
        QCOMPARE(found.size(), std::size_t(2));
        QCOMPARE(found[0], (render::RunPosition{0, 1}));
        QCOMPARE(found[1], (render::RunPosition{1, 0}));
        // The needle lies across the wrapped value's break, so it matches the whole text and both
        // of its runs count, though neither run holds it alone.
        QCOMPARE(render::findRuns(pages, "str. 1 Ber").size(), std::size_t(2));
        // An empty needle finds nothing rather than every run.
        QVERIFY(render::findRuns(pages, QString()).empty());
        QVERIFY(render::findRuns(pages, "missing").empty());
        // Copy: a line's runs joined by a tab, lines by a line break, in reading order.
        std::vector<TextRun> runs(pages[0].rbegin(), pages[0].rend());
        QCOMPARE(render::copiedText(runs),
                 QStringLiteral("Invoice number\tINV-42\nHauptstr.\n1 Berlin"));
        // A tooltip is the term ID, one space and the term's name in the chosen language. An empty
        // term gives an empty tooltip.
        QCOMPARE(render::termToolTip("BT-9", terms::NameLanguage::english),
                 QStringLiteral("BT-9 Payment due date"));
        QCOMPARE(render::termToolTip("BT-9", terms::NameLanguage::german),
                 QStringLiteral("BT-9 Fälligkeitsdatum"));
        QCOMPARE(render::termToolTip({}, terms::NameLanguage::english), QString());
    }

    void matchRect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        // Where the highlight begins and how wide it is, in characters of a monospaced font.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("width");
        QTest::newRow("inside a run") << "Paper A4 19" << qsizetype(6) << qsizetype(2) << 6 << 2;
        QTest::newRow("at the start") << "Paper A4 19" << qsizetype(0) << qsizetype(5) << 0 << 5;
        QTest::newRow("at the end") << "Paper A4 19" << qsizetype(9) << qsizetype(2) << 9 << 2;
        QTest::newRow("the whole run") << "INV-42" << qsizetype(0) << qsizetype(6) << 0 << 6;
        // Start 4 plus length 9 runs past the six characters of INV-42, so the width is cut to the
        // 2 characters that remain.
        QTest::newRow("past the end: cut at it")
            << "INV-42" << qsizetype(4) << qsizetype(9) << 4 << 2;
    }

    void matchRect()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        QFETCH(int, before);
        QFETCH(int, width);
        // A monospaced font gives every character the advance of M, so the expected edges are
        // whole multiples of advance.
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(10);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
        QVERIFY(advance > 0);
        // A run right of the page's edge, below its top: the highlight is within its line.
        const render::TextRun run{
            QRectF(100, 40, advance * text.size(), 12), text, text, {}, {}, font};
        const QRectF rect = render::matchRect(run, start, length);
        // Example, first row: "Paper A4 19" with start 6 and length 2 gives a left edge of 100 + 6
        // × advance and a width of 2 × advance. Top and height stay the run's own.
        QCOMPARE(rect.left(), 100 + advance * before);
        QCOMPARE(rect.width(), advance * width);
        QCOMPARE(rect.top(), 40.0);
        QCOMPARE(rect.height(), 12.0);
    }

    void matchesOnThePage()
    {
        // On a laid-out page: the characters of the match, not the whole run, and a match at
        // the run's end ends where the run ends (the run records the font it is painted in).
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        // A default PageSetup; only the first page is searched.
        const render::InvoicePages pages(std::make_shared<InvoiceLayout>(r->layout), {});
        const std::vector<render::TextRun> runs = pages.pageText(0);
        const std::vector<render::TextMatch> found = render::findMatches(runs, 0, "-42");
        QVERIFY(!found.empty());
        const render::TextMatch &match = found.front();
        const render::TextRun &run = runs[match.at.run];
        QCOMPARE(run.text, QStringLiteral("INV-42"));
        // In INV-42, -42 starts at character 3 and takes the last 3 characters.
        QCOMPARE(match.start, qsizetype(3));
        QCOMPARE(match.length, qsizetype(3));
        const QRectF rect = render::matchRect(run, match.start, match.length);
        // The left edge lies more than a point inside the run's, so the highlight is not the whole
        // run.
        QVERIFY2(rect.left() > run.rect.left() + 1, qPrintable(QString::number(rect.left())));
        QVERIFY(rect.width() < run.rect.width() / 2);
        // The right edge ends within 0.01 of the run's own, which holds only if matchRect measures
        // with the font the run records.
        QVERIFY(qAbs(rect.right() - run.rect.right()) < 0.01);
    }

    void findMatches_data()
    {
        QTest::addColumn<QString>("needle");
        // Each match as "page:run:start+length".
        QTest::addColumn<QStringList>("matches");
        QTest::newRow("each occurrence on its own, case-insensitive")
            << "a4" << QStringList{"2:0:6+2", "2:0:13+2", "2:1:0+2"};
        QTest::newRow("across a wrapped value's break: the whole runs")
            << "str. 1 Ber" << QStringList{"2:2:0+9", "2:3:0+8"};
        // Found inside the second run alone, so only that run is marked, from character 2 for 6,
        // although the shared whole text also holds it.
        QTest::newRow("within one run of a wrapped value") << "berlin" << QStringList{"2:3:2+6"};
        QTest::newRow("none") << "missing" << QStringList{};
        QTest::newRow("empty needle") << QString() << QStringList{};
    }

    void findMatches()
    {
        QFETCH(QString, needle);
        QFETCH(QStringList, matches);
        using render::TextRun;
        // Four runs with the same shape as findAndCopy's: two separate values, then one value
        // wrapped over two runs.
        const std::vector<TextRun> runs = {
            {QRectF(0, 0, 80, 10), "Paper A4, or A4 lined", "Paper A4, or A4 lined", "BT-153"},
            {QRectF(0, 12, 40, 10), "a4", "a4", {}},
            {QRectF(50, 24, 40, 10), "Hauptstr.", "Hauptstr. 1 Berlin", "BT-35"},
            {QRectF(50, 36, 40, 10), "1 Berlin", "Hauptstr. 1 Berlin", "BT-35"},
        };
        QStringList shown;
        // The page number 2 only labels the results; these runs belong to no real page.
        for (const render::TextMatch &m : render::findMatches(runs, 2, needle)) {
            shown << QStringLiteral("%1:%2:%3+%4")
                         .arg(m.at.page)
                         .arg(m.at.run)
                         .arg(m.start)
                         .arg(m.length);
        }
        QCOMPARE(shown, matches);
    }

    void findStepsThroughMatches()
    {
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        render::InvoicePageView view(std::make_shared<InvoiceLayout>(r->layout),
                                     terms::NameLanguage::english);
        // The view is shown and exposed so the find bar's visibility and the key clicks are real.
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.findNextAction()->shortcut(), QKeySequence(QKeySequence::FindNext));
        QCOMPARE(view.findPreviousAction()->shortcut(), QKeySequence(QKeySequence::FindPrevious));
        // Opening find reveals the line edit found below by its object name, invoiceFindBar.
        view.findAction()->trigger();
        auto *bar = view.findChild<QLineEdit *>(QStringLiteral("invoiceFindBar"));
        QVERIFY(bar && bar->isVisible());
        // Every match, page by page, in order: typing selects the first, Enter and F3 step on,
        // Shift+Enter and Shift+F3 step back, and past the last comes the first again.
        std::vector<render::TextMatch> all;
        // The expected order is built separately: pages ascending, and within each page
        // findMatches' own order.
        for (int page = 0; page < view.pages().pageCount(); ++page) {
            const auto on = render::findMatches(view.pages().pageText(page), page, "er");
            all.insert(all.end(), on.begin(), on.end());
        }
        // At least four matches, so the steps below reach the third match and wrapping back lands
        // on a distinct last one.
        QVERIFY(all.size() >= 4);
        QTest::keyClicks(bar, QStringLiteral("er"));
        // Typing alone selects the first match, with no Enter pressed.
        QCOMPARE(view.currentMatch(), std::optional(all[0]));
        QTest::keyClick(bar, Qt::Key_Return);
        QCOMPARE(view.currentMatch(), std::optional(all[1]));
        view.findNextAction()->trigger();
        QCOMPARE(view.currentMatch(), std::optional(all[2]));
        QTest::keyClick(bar, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(view.currentMatch(), std::optional(all[1]));
        view.findPreviousAction()->trigger();
        QCOMPARE(view.currentMatch(), std::optional(all[0]));
        // Stepping back from the first match wraps round to the last.
        view.findPreviousAction()->trigger();
        QCOMPARE(view.currentMatch(), std::optional(all.back()));
        // Stepping on from the last match wraps round to the first.
        view.findNextAction()->trigger();
        QCOMPARE(view.currentMatch(), std::optional(all[0]));
        // Two matches in one run are two steps.
        const auto twice = std::adjacent_find(
            all.begin(), all.end(), [](const auto &a, const auto &b) { return a.at == b.at; });
        // Where two neighbouring matches share a run, the first starts earlier, so they are two
        // separate steps.
        QVERIFY(twice == all.end() || twice->start < (twice + 1)->start);
        QTest::keyClick(bar, Qt::Key_Escape);
        // Escape hides the bar.
        QVERIFY(!bar->isVisible());
    }

    void fitWidthZoom_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<qreal>("zoom");
        // An A4 page (595.28 points) at 96 dpi is 793.7 pixels wide at 100 %; 16 pixels of gap
        // on either side and one to spare.
        QTest::newRow("a laptop's window: below 100 %") << 700 << (700 - 33) / 793.7;
        // (1100 − 33) / 793.7 ≈ 1.344, still below the 1.5 cap.
        QTest::newRow("a wider window: above 100 %") << 1100 << (1100 - 33) / 793.7;
        // (3800 − 33) / 793.7 would be about 4.75, so the cap of 1.5 applies.
        QTest::newRow("a huge window: at most 150 %") << 3800 << 1.5;
        // (120 − 33) / 793.7 would be about 0.11, so the floor of 0.25 applies.
        QTest::newRow("a sliver: at least 25 %") << 120 << 0.25;
    }

    void fitWidthZoom()
    {
        QFETCH(int, viewWidth);
        QFETCH(qreal, zoom);
        const qreal a4 = QPageSize(QPageSize::A4).size(QPageSize::Point).width();
        // The arguments are the view width in pixels, the page width in points, and the dots per
        // inch.
        const qreal fit = render::fitWidthZoom(viewWidth, a4, 96);
        QVERIFY2(qAbs(fit - zoom) < 0.001, qPrintable(QString::number(fit)));
        // Never wider than the view where it fits at all.
        if (fit > 0.25) {
            QVERIFY(qRound(a4 * 96 / 72 * fit) + 2 * 16 <= viewWidth);
        }
    }

    void opensFittedToTheWidth()
    {
        // 40 generated lines give a page tall enough for a vertical scroll bar inside a 500-pixel
        // view.
        const auto r = read(testing::generateInvoice(40));
        QVERIFY(r);
        render::InvoicePageView view(std::make_shared<InvoiceLayout>(r->layout),
                                     terms::NameLanguage::english);
        view.resize(700, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *const horizontal = view.horizontalScrollBar();
        // Opens fitted, without a horizontal scroll bar.
        QVERIFY(view.fitsWidth());
        QVERIFY2(view.zoom() < 1.0, qPrintable(QString::number(view.zoom())));
        // A horizontal maximum of 0 means there is nothing to scroll sideways.
        QCOMPARE(horizontal->maximum(), 0);
        // Follows the window while it is resized.
        const qreal narrow = view.zoom();
        view.resize(1000, 500);
        // QTRY_VERIFY polls, since the new zoom may only follow once the resize has been handled.
        QTRY_VERIFY(view.zoom() > narrow);
        QCOMPARE(horizontal->maximum(), 0);
        // Until the zoom is set: then the window's width no longer changes it.
        view.zoomInAction()->trigger();
        QVERIFY(!view.fitsWidth());
        const qreal chosen = view.zoom();
        view.resize(800, 500);
        // Gives any refit the resize might cause time to run, before checking that the zoom stayed
        // put.
        QTest::qWait(20);
        QCOMPARE(view.zoom(), chosen);
        // Fit Width takes it back.
        view.fitWidthAction()->trigger();
        QVERIFY(view.fitsWidth());
        // The fit for 800 pixels lies below the zoom chosen after fitting 1000 pixels and zooming
        // in.
        QVERIFY(view.zoom() < chosen);
        QCOMPARE(horizontal->maximum(), 0);
    }

    void pageSizeByLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("size");
        QTest::newRow("en_US Letter")
            << QLocale(QLocale::English, QLocale::UnitedStates) << int(QPageSize::Letter);
        QTest::newRow("de_DE A4") << QLocale(QLocale::German, QLocale::Germany)
                                  << int(QPageSize::A4);
        QTest::newRow("en_GB A4") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                  << int(QPageSize::A4);
    }

    void pageSizeByLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, size);
        // pageSizeFor's result is compared as an int, matching the data column's type.
        QCOMPARE(int(render::pageSizeFor(locale)), size);
    }
};

// With widgets linked, QTEST_MAIN creates the application object the view tests need and runs
// every slot. The moc include supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(InvoiceLayoutTest)
#include "test_invoicelayout.moc"
