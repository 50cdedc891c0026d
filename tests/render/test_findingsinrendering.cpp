// SPDX-License-Identifier: MIT
// The EN 16931 findings in the rendering: the "Validation report" appendix (its rows, its
// place, its pages) and the way from a finding to the value it is about.
#include "render/fixtures.h"

#include "parser/velloradocument.h"
#include "render/findingtarget.h"
#include "render/invoicelayout.h"
#include "render/pages.h"
#include "render/pageview.h"
#include "render/validationappendix.h"
#include "rules/views/findingsreport.h"
#include "ui/localization.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

using namespace vellora;
using render::Block;
using render::BlockKind;
using render::FindingTarget;
using render::InvoiceLayout;
using rules::Finding;
using rules::Severity;
using rules::views::MessageLanguage;

// Registers these types with Qt's meta-type system so that `QTest::addColumn` and `QFETCH` can
// carry them in the data-driven rows below; a column of an unregistered type does not compile.
Q_DECLARE_METATYPE(std::vector<rules::Finding>)
Q_DECLARE_METATYPE(MessageLanguage)
Q_DECLARE_METATYPE(FindingTarget::Kind)

namespace {

// Positional aggregate: rule, severity, message, an empty fourth field, the source line and an
// empty last field. The "rule not checked" row fills those two itself, so it builds its Finding
// directly.
Finding finding(std::string rule, Severity severity, std::optional<long> line,
                std::string message = {})
{
    // Every finding keeps a message of its own, so rows built from different rules never share
    // one. In appendixPaginates this default covers all but every seventh finding.
    if (message.empty()) {
        message = "English text of " + rule;
    }
    return Finding{std::move(rule), severity, std::move(message), {}, line, std::nullopt};
}

// The parsed document and the layout made from it, kept together. Tests copy `layout` before
// changing it, so `r->layout` stays as the unchanged reference to compare against.
struct Read
{
    parser::VelloraDocument document;
    InvoiceLayout layout;
};

// Yields null when the bytes do not parse or the document has no terms; each caller checks the
// result with QVERIFY before it goes on.
std::unique_ptr<Read> read(const std::string &xml)
{
    // `fromBytes` returns a variant, and `get_if` is null when it holds the other alternative
    // rather than a document.
    auto result = parser::VelloraDocument::fromBytes(xml);
    auto *document = std::get_if<parser::VelloraDocument>(&result);
    if (!document || !document->terms()) {
        return nullptr;
    }
    // The document is moved into the heap object first, and the layout is then drawn from
    // `out->document`, not from the local one, whose contents were moved away; the last argument
    // of `layOutInvoice` is left at its default.
    auto out = std::make_unique<Read>(Read{std::move(*document), {}});
    out->layout = render::layOutInvoice(out->document.terms()->tree, out->document.text(), {});
    return out;
}

// An invoice written one element to a line, so that each line names one thing: two invoice
// lines, a seller, totals and an extension before the first value.
const std::string spreadInvoice = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2" xmlns:ext="urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2">
  <ext:UBLExtensions>
    <ext:UBLExtension><ext:ExtensionContent><Shop>Till 7</Shop></ext:ExtensionContent></ext:UBLExtension>
  </ext:UBLExtensions>
  <cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>
  <cbc:ID>INV-7</cbc:ID>
  <cbc:IssueDate>2024-03-01</cbc:IssueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:AccountingSupplierParty>
    <cac:Party>
      <cac:PartyLegalEntity>
        <cbc:RegistrationName>Seller GmbH</cbc:RegistrationName>
      </cac:PartyLegalEntity>
    </cac:Party>
  </cac:AccountingSupplierParty>
  <cac:LegalMonetaryTotal>
    <cbc:LineExtensionAmount currencyID="EUR">20.00</cbc:LineExtensionAmount>
    <cbc:PayableAmount currencyID="EUR">20.00</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
  <cac:InvoiceLine>
    <cbc:ID>1</cbc:ID>
    <cbc:InvoicedQuantity unitCode="H87">2</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">20.00</cbc:LineExtensionAmount>
    <cac:Item>
      <cbc:Name>Widget</cbc:Name>
      <cac:ClassifiedTaxCategory>
        <cbc:ID>S</cbc:ID>
        <cbc:Percent>19</cbc:Percent>
        <cac:TaxScheme>
          <cbc:ID>VAT</cbc:ID>
        </cac:TaxScheme>
      </cac:ClassifiedTaxCategory>
    </cac:Item>
    <cac:Price>
      <cbc:PriceAmount currencyID="EUR">10.00</cbc:PriceAmount>
    </cac:Price>
  </cac:InvoiceLine>
  <cac:InvoiceLine>
    <cbc:ID>2</cbc:ID>
    <cbc:InvoicedQuantity unitCode="H87">1</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">0.50</cbc:LineExtensionAmount>
    <cac:Item>
      <cbc:Name>Gadget</cbc:Name>
    </cac:Item>
    <cac:Price>
      <cbc:PriceAmount currencyID="EUR">0.50</cbc:PriceAmount>
    </cac:Price>
  </cac:InvoiceLine>
</Invoice>
)";

// The line `offset` lines after the one holding `needle` in the spread invoice.
long spreadLine(const char *needle, int offset = 0)
{
    // `lineOf` gives 0 for a missing needle, and 0 plus an offset would quietly name a wrong line.
    // `qFatal` therefore stops the whole run. A needle that no longer matches after the invoice is
    // edited fails loudly, never as a wrong expectation.
    const std::uint32_t line = testing::lineOf(spreadInvoice, needle);
    if (line == 0) {
        qFatal("%s is not in the spread invoice", needle);
    }
    return static_cast<long>(line) + offset;
}

} // namespace

// Qt Test runs the private slots in declaration order between initTestCase and cleanupTestCase,
// and each `_data` slot feeds the rows of the slot with the same name.
class FindingsInRenderingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every label and heading compared below is an English literal ("Validation report",
        // "Result", "Severity"), so the English translation is installed before any test, whatever
        // the machine's locale is.
        ui::installTranslations(*QCoreApplication::instance(), QLocale::English);
    }
    // Undoes initTestCase once the last test has run.
    void cleanupTestCase() { ui::removeTranslations(*QCoreApplication::instance()); }

    // A row holds the findings, the message language, the expected summary and the expected rule,
    // severity and line cells of the report's first row; the message cell is checked against
    // `findingRows` instead.
    void appendixBlock_data()
    {
        QTest::addColumn<std::vector<Finding>>("findings");
        QTest::addColumn<MessageLanguage>("language");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("firstRow");

        // No findings: the summary alone, and no row to check.
        QTest::newRow("clean") << std::vector<Finding>{} << MessageLanguage::english
                               << QStringLiteral("Meets EN 16931") << QStringList();
        // Errors before warnings, whatever order the check found them in; a finding without
        // a line has an empty line cell.
        QTest::newRow("warning and error")
            << std::vector<Finding>{finding("BR-CO-26", Severity::warning, std::nullopt),
                                    finding("BR-CO-15", Severity::error, 57)}
            << MessageLanguage::english << QStringLiteral("1 error, 1 warning")
            << QStringList{QStringLiteral("BR-CO-15"), QStringLiteral("Error"),
                           QStringLiteral("57"), QString()};
        // A finding of `notEvaluatedRule` names the unchecked rule in its last field. The row
        // shows that rule, BR-29, and the severity text "Not checked" although the Finding says
        // error. The summary counts it as a rule not checked, not as an error.
        QTest::newRow("rule not checked")
            << std::vector<Finding>{Finding{std::string(rules::notEvaluatedRule),
                                            Severity::error,
                                            "Rule BR-29 could not be checked: cannot convert",
                                            {"BG-14"},
                                            8,
                                            std::string("BR-29")}}
            << MessageLanguage::english << QStringLiteral("1 rule not checked")
            << QStringList{QStringLiteral("BR-29"), QStringLiteral("Not checked"),
                           QStringLiteral("8"), QString()};
        // Only the messages switch to German; the summary and the table's labels stay English.
        QTest::newRow("German messages")
            << std::vector<Finding>{finding("BR-CO-15", Severity::error, 12)}
            << MessageLanguage::german << QStringLiteral("1 error")
            << QStringList{QStringLiteral("BR-CO-15"), QStringLiteral("Error"),
                           QStringLiteral("12"), QString()};
    }

    void appendixBlock()
    {
        QFETCH(std::vector<Finding>, findings);
        QFETCH(MessageLanguage, language);
        QFETCH(QString, summary);
        QFETCH(QStringList, firstRow);
        // The report is built from the findings and the language, then turned into a block, the
        // same two steps the rendering takes.
        const Block block =
            render::validationBlock(rules::views::validationReport(findings, language));
        QCOMPARE(block.kind, BlockKind::validationReport);
        QCOMPARE(block.heading, QStringLiteral("Validation report"));
        // One field only: the result summary, above any table.
        QCOMPARE(block.fields.size(), std::size_t(1));
        QCOMPARE(block.fields[0].label, QStringLiteral("Result"));
        QCOMPARE(block.fields[0].value, summary);
        // The "clean" row stops here, before `firstRow[column]` is read from its empty list.
        if (findings.empty()) {
            // Nothing to list: no table, not even its header.
            QVERIFY(block.columns.isEmpty());
            QVERIFY(block.rows.empty());
            return;
        }
        QCOMPARE(block.columns, (QStringList{QStringLiteral("Rule"), QStringLiteral("Severity"),
                                             QStringLiteral("Line"), QStringLiteral("Message")}));
        // Shares of the width that fill it.
        double sum = 0;
        for (const double share : render::validationColumnShares) {
            sum += share;
        }
        QVERIFY(qFuzzyCompare(sum, 1.0));
        // One row per finding, in the report's order, the message in the language asked for.
        const std::vector<rules::views::FindingRow> rows =
            rules::views::findingRows(findings, language);
        QCOMPARE(block.rows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(block.rows[i].size(), std::size_t(4));
            QCOMPARE(block.rows[i][0].value, rows[i].rule);
            QCOMPARE(block.rows[i][1].value, rows[i].severityText);
            QCOMPARE(block.rows[i][2].value, rows[i].lineText);
            QCOMPARE(block.rows[i][3].value, rows[i].message);
        }
        // Only the first three cells have fixed expectations; the message cell depends on the
        // language.
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(block.rows[0][static_cast<std::size_t>(column)].value, firstRow[column]);
        }
        // In German the message cell holds the rule's German text from `ruleText`, not the
        // "English text of BR-CO-15" the finding carries.
        if (language == MessageLanguage::german) {
            const std::optional<rules::RuleText> text = rules::ruleText("BR-CO-15");
            QVERIFY(text);
            QCOMPARE(block.rows[0][3].value, QString::fromStdString(text->german));
        }
    }

    // The report goes after the invoice's own blocks, before "Other data in the file"; a
    // first look at a long invoice, which shows nothing below its lines, gets none.
    void appendixPlace()
    {
        // The fixture's extension value gives the layout an "Other data in the file" block as its
        // last one, which the next check relies on.
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        InvoiceLayout layout = r->layout;
        QCOMPARE(layout.after.back().kind, BlockKind::otherData);
        const std::size_t blocks = layout.after.size();
        // With N blocks after the invoice, the report is inserted at N-1, and "Other data" moves
        // to N and stays last.
        render::addValidationReport(layout, {finding("BR-CO-15", Severity::error, 57)},
                                    terms::NameLanguage::english);
        QCOMPARE(layout.after.size(), blocks + 1);
        QCOMPARE(layout.after[blocks - 1].kind, BlockKind::validationReport);
        QCOMPARE(layout.after.back().kind, BlockKind::otherData);

        // Without "Other data" the report is simply appended; an empty finding list still adds a
        // report, with the "Meets EN 16931" summary.
        InvoiceLayout without = r->layout;
        without.after.pop_back();
        render::addValidationReport(without, {}, terms::NameLanguage::english);
        QCOMPARE(without.after.back().kind, BlockKind::validationReport);
        QCOMPARE(without.after.back().fields[0].value, QStringLiteral("Meets EN 16931"));

        // A partial layout takes no report: it must equal an untouched copy with only `partial`
        // set.
        InvoiceLayout partial = r->layout;
        partial.partial = true;
        render::addValidationReport(partial, {finding("BR-CO-15", Severity::error, 57)},
                                    terms::NameLanguage::english);
        QCOMPARE(partial, [&] {
            InvoiceLayout same = r->layout;
            same.partial = true;
            return same;
        }());

        // The copy the window prints: the shown layout stays as it is, no findings no copy.
        const auto shown = std::make_shared<const InvoiceLayout>(r->layout);
        const auto printed = render::withValidationReport(
            shown, std::vector<Finding>{finding("BR-01", Severity::error, 2)},
            terms::NameLanguage::english);
        QVERIFY(printed != shown);
        QCOMPARE(printed->after.size(), shown->after.size() + 1);
        QCOMPARE(render::withValidationReport(shown, std::nullopt, terms::NameLanguage::english),
                 shown);
    }

    // Many findings take several pages: the table's header begins every page it continues
    // on, a row stays whole on one page, and a long message wraps beside its rule.
    void appendixPaginates()
    {
        const auto r = read(testing::renderingFixture());
        QVERIFY(r);
        InvoiceLayout layout = r->layout;
        std::vector<Finding> findings;
        const std::string longMessage =
            "The sum of the invoice line net amounts does not agree with the line extension "
            "amount of the document, and a clerk would want to read this sentence to its end "
            "before the invoice is paid, which takes a second and a third line on the page";
        for (int i = 0; i < 240; ++i) {
            findings.push_back(finding("VL-T-" + std::to_string(1000 + i),
                                       i % 3 ? Severity::error : Severity::warning, 100 + i,
                                       i % 7 == 0 ? longMessage : std::string()));
        }
        render::addValidationReport(layout, findings, terms::NameLanguage::english);
        // The layout is paginated with a default page setup.
        const render::InvoicePages pages(std::make_shared<const InvoiceLayout>(layout), {});

        // Anchored, so it matches only a run that is exactly a rule id, never a message that
        // mentions one.
        const QRegularExpression ruleId(QStringLiteral("^VL-T-\\d+$"));
        std::map<QString, int> pageOfRule;
        std::set<int> reportPages;
        int headings = 0;
        int otherDataPage = -1;
        std::size_t longRows = 0;
        for (int page = 0; page < pages.pageCount(); ++page) {
            const std::vector<render::TextRun> runs = pages.pageText(page);
            // The first "Severity" run on a page marks the column header; a page with rows but no
            // header leaves this empty, and the check below fails.
            std::optional<qreal> headerTop;
            for (const render::TextRun &run : runs) {
                // The bool adds 0 or 1. The heading must appear once in all: the column header
                // repeats on later pages, the heading does not.
                headings += run.text == QLatin1String("Validation report");
                if (run.text == QLatin1String("Other data in the file")) {
                    otherDataPage = page;
                }
                if (run.text == QLatin1String("Severity") && !headerTop) {
                    headerTop = run.rect.top();
                }
                if (!ruleId.match(run.text).hasMatch()) {
                    continue;
                }
                reportPages.insert(page);
                // Each id must appear once across all pages, so a row split over two pages or
                // printed twice fails here.
                QVERIFY2(!pageOfRule.count(run.text), qPrintable(run.text));
                pageOfRule[run.text] = page;
                // The header is above every row of its page.
                QVERIFY2(headerTop && *headerTop < run.rect.top(),
                         qPrintable(QStringLiteral("page %1").arg(page + 1)));
            }
            // A long message starts beside its rule, on the same page.
            for (std::size_t i = 0; i + 3 < runs.size(); ++i) {
                if (ruleId.match(runs[i].text).hasMatch() &&
                    runs[i + 3].value == QString::fromStdString(longMessage)) {
                    // An equal top means the message begins on the rule's own row, not below it.
                    QVERIFY(qFuzzyCompare(runs[i + 3].rect.top(), runs[i].rect.top()));
                    ++longRows;
                }
            }
        }
        QCOMPARE(headings, 1);
        // The 35 long messages worked out above: 240 / 7 + 1.
        QCOMPARE(longRows, std::size_t(240 / 7 + 1));
        QCOMPARE(pageOfRule.size(), findings.size());
        // At least three pages of report rows.
        QVERIFY2(reportPages.size() >= 3, qPrintable(QString::number(reportPages.size())));
        // Still last: the values no term holds.
        QCOMPARE(otherDataPage, pages.pageCount() - 1);
        QVERIFY(otherDataPage >= *reportPages.rbegin());
        // A long message is wrapped, never cut: the runs after its rule add up to the whole.
        const std::vector<render::TextRun> runs =
            pages.pageText(pageOfRule[QStringLiteral("VL-T-1000")]);
        const auto rule = std::find_if(runs.begin(), runs.end(), [](const render::TextRun &run) {
            return run.text == QLatin1String("VL-T-1000");
        });
        QVERIFY(rule != runs.end());
        QStringList parts;
        // Runs that follow while their value is still the long message make up its pieces. At
        // least two pieces, joined with spaces, must give back the message exactly, so wrapping
        // breaks only at spaces and drops no word.
        for (auto run = rule + 3;
             run != runs.end() && run->value == QString::fromStdString(longMessage); ++run) {
            parts << run->text;
        }
        QVERIFY2(parts.size() >= 2, qPrintable(parts.join(QLatin1Char('|'))));
        QCOMPARE(parts.join(QLatin1Char(' ')), QString::fromStdString(longMessage));
        // The pages are numbered to the end.
        QVERIFY(testing::pageText(pages, pages.pageCount() - 1)
                    .contains(QStringLiteral("Page %1 of %1").arg(pages.pageCount())));
    }

    // A row holds a finding's line, the expected target kind and the expected target line. All
    // lines come from `spreadLine`, so the rows follow edits to the spread invoice.
    void findingTarget_data()
    {
        QTest::addColumn<std::optional<long>>("line");
        QTest::addColumn<FindingTarget::Kind>("kind");
        QTest::addColumn<long>("target");

        using Kind = FindingTarget::Kind;
        const long secondAmount = spreadLine("0.50</cbc:LineExtensionAmount>");
        QTest::newRow("on a line's amount: that amount")
            << std::optional<long>(secondAmount) << Kind::value << secondAmount;
        QTest::newRow("on an invoice line: its net amount")
            << std::optional<long>(spreadLine("<cbc:ID>2</cbc:ID>", -1)) << Kind::value
            << secondAmount;
        QTest::newRow("on the first invoice line: its own net amount")
            << std::optional<long>(spreadLine("<cac:InvoiceLine>")) << Kind::value
            << spreadLine("<cbc:InvoicedQuantity unitCode=\"H87\">2", 1);
        QTest::newRow("on the document: the title")
            << std::optional<long>(spreadLine("<Invoice ")) << Kind::title << 0L;
        QTest::newRow("on a party: its first value")
            << std::optional<long>(spreadLine("<cac:Party>")) << Kind::value
            << spreadLine("<cbc:RegistrationName>");
        QTest::newRow("on an item: its name") << std::optional<long>(spreadLine("<cac:Item>"))
                                              << Kind::value << spreadLine("<cbc:Name>Widget");
        QTest::newRow("on an element no term holds: the value inside it")
            << std::optional<long>(spreadLine("<cac:PartyLegalEntity>")) << Kind::value
            << spreadLine("<cbc:RegistrationName>");
        QTest::newRow("on a leaf no term holds: the value above")
            << std::optional<long>(spreadLine("<cbc:ID>VAT</cbc:ID>")) << Kind::value
            << spreadLine("<cbc:Percent>19");
        QTest::newRow("before the first value: the top")
            << std::optional<long>(spreadLine("<Shop>")) << Kind::top << 0L;
        QTest::newRow("the XML declaration: the top") << std::optional<long>(1) << Kind::top << 0L;
        QTest::newRow("no line: the top") << std::optional<long>() << Kind::top << 0L;
        QTest::newRow("line 0: the top") << std::optional<long>(0) << Kind::top << 0L;
    }

    void findingTarget()
    {
        QFETCH(std::optional<long>, line);
        QFETCH(FindingTarget::Kind, kind);
        QFETCH(long, target);
        const auto r = read(spreadInvoice);
        QVERIFY(r);
        // The target is found from the term tree alone, without any layout.
        const FindingTarget found = render::findingTarget(r->document.terms()->tree, line);
        QCOMPARE(found.kind, kind);
        // `found.line` is cast because the column is typed `long`.
        QCOMPARE(static_cast<long>(found.line), target);
    }

    // The page view selects the value a target names, scrolled into view; the title, or the
    // first page's top, where there is no value.
    void revealSelectsTheValue()
    {
        const auto r = read(spreadInvoice);
        QVERIFY(r);
        render::InvoicePageView view(std::make_shared<const InvoiceLayout>(r->layout),
                                     terms::NameLanguage::english);
        // A viewport of 300 pixels is shorter than a page, so revealing a value must scroll.
        // Waiting for exposure makes the geometry used below valid.
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const auto amount =
            static_cast<std::uint32_t>(spreadLine("0.50</cbc:LineExtensionAmount>"));
        // `reveal` selects the runs it returns and scrolls the first into view; a line-43 value
        // gives exactly one run.
        std::vector<render::RunPosition> selected =
            view.reveal({FindingTarget::Kind::value, amount});
        QCOMPARE(selected.size(), std::size_t(1));
        const render::TextRun *run = view.run(selected.front());
        QVERIFY(run);
        QCOMPARE(run->term, QStringLiteral("BT-131"));
        QCOMPARE(run->text, QStringLiteral("0.50"));
        QCOMPARE(run->line, std::optional<std::uint32_t>(amount));
        QCOMPARE(view.selection(), selected);
        QCOMPARE(view.selectedText(), QStringLiteral("0.50"));
        // Scrolled to it: the value is inside the viewport.
        const QRect page = view.pageRect(selected.front().page);
        // Converts layout units into view pixels by the ratio of the page's drawn width to the
        // setup's width. The run's centre is then placed relative to the page's top, which gives
        // viewport coordinates.
        const qreal scale = static_cast<qreal>(page.width()) / view.pages().setup().size.width();
        const int y = page.top() + qRound(run->rect.center().y() * scale);
        QVERIFY2(y >= 0 && y < view.viewport()->height(), qPrintable(QString::number(y)));

        // A value no term holds shows, with its line, in "Other data in the file".
        const auto vat = static_cast<std::uint32_t>(spreadLine("<cbc:ID>VAT</cbc:ID>"));
        selected = view.reveal({FindingTarget::Kind::value, vat});
        QCOMPARE(selected.size(), std::size_t(1));
        QCOMPARE(view.run(selected.front())->text, QStringLiteral("VAT"));
        QCOMPARE(view.run(selected.front())->line, std::optional<std::uint32_t>(vat));
        // A line the rendering shows no value of: the nearest value above it.
        const auto scheme = static_cast<std::uint32_t>(spreadLine("<cac:TaxScheme>"));
        selected = view.reveal({FindingTarget::Kind::value, scheme});
        QCOMPARE(selected.size(), std::size_t(1));
        const std::optional<std::uint32_t> above = view.run(selected.front())->line;
        QVERIFY(above && *above < scheme && *above >= scheme - 2);

        // A title target selects the "Invoice" title run on the first page.
        selected = view.reveal({FindingTarget::Kind::title, 0});
        QCOMPARE(selected.size(), std::size_t(1));
        QCOMPARE(view.run(selected.front())->text, QStringLiteral("Invoice"));
        QCOMPARE(selected.front().page, 0);

        // Scrolling to the bottom first makes the return to 0 observable. An empty target selects
        // nothing, clears the selection and scrolls to the top.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        selected = view.reveal({});
        QVERIFY(selected.empty());
        QVERIFY(view.selectedText().isEmpty());
        QCOMPARE(view.verticalScrollBar()->value(), 0);
    }
};

// Creates the application object and runs the slots. The moc include supplies the Q_OBJECT code
// for a class defined in this .cpp file.
QTEST_MAIN(FindingsInRenderingTest)
#include "test_findingsinrendering.moc"
