// SPDX-License-Identifier: MIT
// The EN 16931 findings in the window: the status line and the rows (a table per language),
// the text they copy as, and the list in a window: checking off the UI thread, a click that
// shows the line in the XML source, Ctrl+C and "Copy All".
#include "app/content/contentview.h"
#include "parser/velloradocument.h"
#include "render/findingtarget.h"
#include "render/pageview.h"
#include "rules/views/findingspanel.h"
#include "rules/views/findingsreport.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "xmlview/views/asynchighlightedxmlview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace vellora;
using rules::Finding;
using rules::Severity;
using rules::views::FindingRow;
using rules::views::FindingsCount;
using rules::views::FindingsState;
using rules::views::MessageLanguage;

// These declarations let QTest columns and QFETCH carry these types.
Q_DECLARE_METATYPE(std::optional<FindingsCount>)
Q_DECLARE_METATYPE(FindingsState)

namespace {

// The message is "English text of " plus the rule, so the tests can tell where a row falls back to
// the finding's own text. The final empty field is the one notEvaluated fills with the rule that
// could not be checked.
Finding finding(const char *rule, Severity severity, std::optional<long> line,
                std::vector<std::string> terms = {})
{
    return Finding{rule, severity,    std::string("English text of ") + rule, std::move(terms),
                   line, std::nullopt};
}

// Builds a finding under notEvaluatedRule, with the unchecked rule in the last field. rows_data
// shows that the row displays that rule with a message built from its terms, and drops the
// conversion text given here.
Finding notEvaluated(const char *rule, std::optional<long> line, std::vector<std::string> terms)
{
    return Finding{std::string(rules::notEvaluatedRule),
                   Severity::error,
                   std::string("Rule ") + rule + " could not be checked: cannot convert",
                   std::move(terms),
                   line,
                   std::string(rule)};
}

// The language stays in effect until the next call or cleanupTestCase.
void useLanguage(const char *language)
{
    ui::installTranslations(*QCoreApplication::instance(), QLocale(QLatin1String(language)));
}

// Without checkRules the document carries no findings, as
// windowChecksOffTheUiThreadAndShowsTheLine asserts, so a ContentView checks it itself. With
// checkRules it comes with its findings.
parser::VelloraDocument readFile(const QString &path, bool checkRules = false)
{
    parser::ReadOptions options;
    options.checkRules = checkRules;
    auto read = parser::VelloraDocument::fromFile(path.toStdString(), options);
    if (!std::holds_alternative<parser::VelloraDocument>(read)) {
        // qFatal ends the run, because every test below needs the document.
        qFatal("%s cannot be read", qPrintable(path));
    }
    return std::get<parser::VelloraDocument>(std::move(read));
}

const QString fixture = QStringLiteral(VELLORA_TEST_DATA_DIR "/app/findings-invoice.xml");

} // namespace

class TestFindings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ui::setUpIconTheme(QApplication::palette()); }
    void cleanupTestCase() { ui::removeTranslations(*QCoreApplication::instance()); }

    void statusText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<FindingsCount>>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<FindingsState>("state");

        using Count = std::optional<FindingsCount>;
        // Each row yields two test rows, English and German, with the same count and state.
        const struct
        {
            const char *name;
            Count count;
            const char *english;
            const char *german;
            FindingsState state;
        } rows[] = {
            {"still checking", std::nullopt, "Checking EN 16931…", "EN 16931 wird geprüft…",
             FindingsState::checking},
            {"no finding", FindingsCount{}, "Meets EN 16931", "Erfüllt EN 16931",
             FindingsState::meets},
            {"one error", FindingsCount{1, 0, 0}, "1 error", "1 Fehler", FindingsState::errors},
            {"errors and warnings", FindingsCount{3, 12, 0}, "3 errors, 12 warnings",
             "3 Fehler, 12 Warnungen", FindingsState::errors},
            {"one warning", FindingsCount{0, 1, 0}, "1 warning", "1 Warnung",
             FindingsState::warnings},
            {"two warnings", FindingsCount{0, 2, 0}, "2 warnings", "2 Warnungen",
             FindingsState::warnings},
            // A rule that could not be evaluated never lets the invoice meet the rules.
            {"only a rule not checked", FindingsCount{0, 0, 1}, "1 rule not checked",
             "1 Regel nicht geprüft", FindingsState::warnings},
            {"all three", FindingsCount{1, 1, 2}, "1 error, 1 warning, 2 rules not checked",
             "1 Fehler, 1 Warnung, 2 Regeln nicht geprüft", FindingsState::errors},
        };
        for (const auto &row : rows) {
            QTest::newRow(qPrintable(QStringLiteral("en: ") + QLatin1String(row.name)))
                << "en" << row.count << QString::fromUtf8(row.english) << row.state;
            QTest::newRow(qPrintable(QStringLiteral("de: ") + QLatin1String(row.name)))
                << "de" << row.count << QString::fromUtf8(row.german) << row.state;
        }
    }

    void statusText()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<FindingsCount>, count);
        QFETCH(QString, text);
        QFETCH(FindingsState, state);
        useLanguage(qPrintable(language));
        QCOMPARE(rules::views::findingsStatusText(count), text);
        QCOMPARE(rules::views::findingsState(count), state);

        rules::views::FindingsStatusButton button;
        button.setCount(count);
        QCOMPARE(button.text(), text);
        QCOMPARE(button.accessibleName(), text);
        QVERIFY(button.isEnabled()); // readable, and it opens the list, also while checking
    }

    void countsByKind()
    {
        const std::vector<Finding> findings{
            finding("BR-06", Severity::error, 2), finding("BR-CL-10", Severity::warning, 5),
            notEvaluated("BR-29", 7, {"BT-73"}), finding("BR-07", Severity::error, 3),
            // A rule of severity warning that could not be evaluated is not a warning.
            Finding{std::string(rules::notEvaluatedRule), Severity::warning, "x", {}, 9, "BR-X"}};
        // Two errors (BR-06, BR-07), one warning (BR-CL-10) and two not checked: BR-29, and BR-X
        // despite its warning severity.
        QCOMPARE(rules::views::countFindings(findings), (FindingsCount{2, 1, 2}));
        // An empty list gives all-zero counts, which statusText shows as "Meets EN 16931".
        QCOMPARE(rules::views::countFindings({}), FindingsCount{});
    }

    void rows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QStringList>("severities");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("lines");

        // In: a warning, a rule not evaluated, an error without our text, an error with it.
        // Out: errors first, in the order found, then warnings, then rules not checked.
        QTest::newRow("English")
            << "en" << QStringList{"VL-OWN", "BR-06", "BR-CL-10", "BR-29"}
            << QStringList{"Error", "Error", "Warning", "Not checked"}
            << QStringList{"English text of VL-OWN", "English text of BR-06",
                           "English text of BR-CL-10",
                           "Rule BR-29 could not be checked: a value it needs cannot be read, "
                           "such as an amount that is not a number or a date that does not "
                           "exist. Whether the invoice meets this rule is not known. It "
                           "concerns BT-73, BT-74."}
            << QStringList{"", "2", "5", "7"};
        QTest::newRow("German")
            << "de" << QStringList{"VL-OWN", "BR-06", "BR-CL-10", "BR-29"}
            << QStringList{"Fehler", "Fehler", "Warnung", "Nicht geprüft"}
            // Our German text where the rule has one; the English text where it has none.
            << QStringList{"English text of VL-OWN", "Der Name des Verkäufers (BT-27) fehlt.",
                           QString::fromStdString(rules::ruleText("BR-CL-10")->german),
                           "Regel BR-29 konnte nicht geprüft werden: Ein Wert, den sie braucht, "
                           "ist nicht lesbar, etwa ein Betrag, der keine Zahl ist, oder ein "
                           "Datum, das es nicht gibt. Ob die Rechnung diese Regel erfüllt, ist "
                           "nicht bekannt. Sie betrifft BT-73, BT-74."}
            << QStringList{"", "2", "5", "7"};
    }

    void rows()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, rules);
        QFETCH(QStringList, severities);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lines);
        useLanguage(qPrintable(language));
        // The message language follows the locale installed for the row.
        const MessageLanguage messages_ =
            language == QLatin1String("de") ? MessageLanguage::german : MessageLanguage::english;
        QCOMPARE(rules::views::messageLanguage(), messages_);

        // The input order is warning, not checked, error, error. The expected rows put the errors
        // first, keeping their own order.
        const std::vector<Finding> findings{finding("BR-CL-10", Severity::warning, 5),
                                            notEvaluated("BR-29", 7, {"BT-73", "BT-74"}),
                                            finding("VL-OWN", Severity::error, std::nullopt),
                                            finding("BR-06", Severity::error, 2, {"BT-27"})};
        const std::vector<FindingRow> rows = rules::views::findingRows(findings, messages_);
        QStringList gotRules, gotSeverities, gotMessages, gotLines;
        for (const FindingRow &row : rows) {
            gotRules << row.rule;
            gotSeverities << row.severityText;
            gotMessages << row.message;
            gotLines << row.lineText;
            // A row shows a line text exactly when it has a line number.
            QCOMPARE(row.line.has_value(), !row.lineText.isEmpty());
        }
        QCOMPARE(gotRules, rules);
        QCOMPARE(gotSeverities, severities);
        QCOMPARE(gotMessages, messages);
        QCOMPARE(gotLines, lines);
        // rows[3] is BR-29, the only row whose rule could not be checked.
        QVERIFY(rows[3].notChecked);
        QVERIFY(!rows[0].notChecked);
    }

    void copiedText()
    {
        useLanguage("de");
        const std::vector<Finding> findings{finding("BR-06", Severity::error, 2),
                                            finding("VL-OWN", Severity::warning, std::nullopt)};
        const auto rows = rules::views::findingRows(findings, MessageLanguage::german);
        // Each row copies as rule, severity, "Zeile N" or nothing, and message, separated by tabs
        // and ended by a newline. An empty list copies as an empty string.
        QCOMPARE(rules::views::findingsText(rows),
                 QStringLiteral("BR-06\tFehler\tZeile 2\tDer Name des Verkäufers (BT-27) fehlt.\n"
                                "VL-OWN\tWarnung\t\tEnglish text of VL-OWN\n"));
        QCOMPARE(rules::views::findingsText({}), QString());

        // The report carries a title, the same summary as the status text, and the same rows as
        // findingRows.
        const rules::views::ValidationReport report =
            rules::views::validationReport(findings, MessageLanguage::german);
        QCOMPARE(report.title, QStringLiteral("Prüfbericht"));
        QCOMPARE(report.summary, QStringLiteral("1 Fehler, 1 Warnung"));
        QCOMPARE(report.lines, rows);
        useLanguage("en");
        // With no findings the summary is the "meets" text and there are no lines.
        const auto clean = rules::views::validationReport({}, MessageLanguage::english);
        QCOMPARE(clean.title, QStringLiteral("Validation report"));
        QCOMPARE(clean.summary, QStringLiteral("Meets EN 16931"));
        QVERIFY(clean.lines.empty());
    }

    // The window: checking on a thread of its own, then the list; a click shows the line.
    void windowChecksOffTheUiThreadAndShowsTheLine()
    {
        useLanguage("en");
        const parser::VelloraDocument document = readFile(fixture);
        // Read without checking, so the view must run the check itself.
        QVERIFY(!document.findings());
        // A second read with checking supplies the findings the view should arrive at.
        const std::vector<Finding> expected = *readFile(fixture, true).findings();
        QVERIFY(!expected.empty());

        app::content::ContentView view(document);
        view.resize(1000, 700);
        auto *status = view.findingsStatus();
        QVERIFY(status);
        // Nothing has been handed back before the event loop runs.
        QVERIFY(view.isCheckingFindings());
        QCOMPARE(status->text(), QStringLiteral("Checking EN 16931…"));
        QVERIFY(view.findingsAction()->isEnabled());
        // The list opened meanwhile says the check runs.
        view.findingsAction()->trigger();
        QCOMPARE(view.findingsPanel()->statusLabel()->text(), status->text());
        QVERIFY(view.findingsPanel()->rows().empty());
        QVERIFY(!view.findingsPanel()->copyAllButton()->isEnabled());
        // The action toggles, so this second trigger closes the list opened above.
        view.findingsAction()->trigger();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // QTRY lets the event loop run until the view has the findings from the other thread.
        QTRY_VERIFY(!view.isCheckingFindings());
        const FindingsCount count = rules::views::countFindings(expected);
        QCOMPARE(status->text(), rules::views::findingsStatusText(count));
        QVERIFY(count.notChecked > 0); // the period's end date does not exist
        // The state is errors when any error is found, and otherwise warnings because at least one
        // rule was not checked.
        QCOMPARE(status->state(),
                 count.errors > 0 ? FindingsState::errors : FindingsState::warnings);

        // The status opens the list.
        auto *panel = view.findingsPanel();
        QVERIFY(panel->isHidden());
        QTest::mouseClick(status, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QVERIFY(view.findingsAction()->isChecked());
        QCOMPARE(panel->rows(), rules::views::findingRows(expected, MessageLanguage::english));
        QCOMPARE(panel->statusLabel()->text(), status->text());

        // The row of the rule that could not be checked points to the invoice period, line 8.
        const auto &rows = panel->rows();
        const auto notChecked = std::find_if(rows.begin(), rows.end(),
                                             [](const FindingRow &row) { return row.notChecked; });
        QVERIFY(notChecked != rows.end());
        QCOMPARE(notChecked->rule, QStringLiteral("BR-29"));
        QCOMPARE(notChecked->line.value_or(0), 8L);
        // The iterator's distance from the start gives the model row of the not-checked finding.
        const int row = static_cast<int>(notChecked - rows.begin());
        auto *list = panel->listView();
        const QModelIndex index = list->model()->index(row, 3);
        list->scrollTo(index);
        // Clicking a cell of that row selects it and shows its line in the XML source.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QVERIFY(view.isXmlSourceShown());
        auto *source = view.xmlSourceView();
        QTRY_COMPARE(source->markedLine(), 8L);
        const QTextCursor cursor = source->textView()->textCursor();
        QCOMPARE(cursor.blockNumber(), 7);
        // The whole line is selected, indentation included.
        QCOMPARE(cursor.selectedText(), QStringLiteral("  <cac:InvoicePeriod>"));
        // One extra selection, the marked line.
        QCOMPARE(source->textView()->extraSelections().size(), 1);

        // Ctrl+C in the list copies the rows selected; Copy All every row, under the status.
        QApplication::clipboard()->clear();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // Only the row selected by the earlier click is copied.
        QCOMPARE(QApplication::clipboard()->text(), rules::views::findingsText({*notChecked}));
        QTest::mouseClick(panel->copyAllButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(),
                 status->text() + QLatin1Char('\n') + rules::views::findingsText(rows));

        // Ctrl+Shift+M closes it again.
        view.findingsAction()->trigger();
        QVERIFY(panel->isHidden());
        // Closing the list also unchecks the status button.
        QVERIFY(!status->isChecked());
    }

    // A document read with its findings shows them at once; a clean one meets the rules.
    void findingsReadWithTheDocumentShowAtOnce()
    {
        useLanguage("de");
        const parser::VelloraDocument document = readFile(fixture, true);
        app::content::ContentView view(document);
        // Findings that came with the document need no check, so the status is final at once.
        QVERIFY(!view.isCheckingFindings());
        QCOMPARE(
            view.findingsStatus()->text(),
            rules::views::findingsStatusText(rules::views::countFindings(*document.findings())));
        QVERIFY(view.findingsStatus()->text().contains(QStringLiteral("Fehler")));

        const parser::VelloraDocument clean =
            readFile(QStringLiteral(VELLORA_TEST_DATA_DIR "/rules/clean-invoice.xml"), true);
        // The clean invoice has findings present but empty, which means it meets the rules, unlike
        // a document that has not been checked.
        QVERIFY(clean.findings() && clean.findings()->empty());
        app::content::ContentView cleanView(clean);
        QCOMPARE(cleanView.findingsStatus()->text(), QStringLiteral("Erfüllt EN 16931"));
        QCOMPARE(cleanView.findingsStatus()->state(), FindingsState::meets);
        // The language goes back to English for the tests that follow.
        useLanguage("en");
    }

    // "Show in Invoice" leaves the XML source for the rendering, with the invoice's row
    // selected and the value of the finding selected in it.
    void showInInvoiceSwitchesToTheRendering()
    {
        useLanguage("en");
        const parser::VelloraDocument document = readFile(fixture, true);
        app::content::ContentView view(document);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *panel = view.findingsPanel();
        view.findingsAction()->trigger();
        QVERIFY(panel->isVisible());
        auto *button = panel->showInInvoiceButton();
        QVERIFY(button->isVisible());

        // The rule that could not be checked is about the invoice period (line 8): a click
        // shows that line in the XML source.
        const auto &rows = panel->rows();
        const auto notChecked = std::find_if(rows.begin(), rows.end(),
                                             [](const FindingRow &row) { return row.notChecked; });
        QVERIFY(notChecked != rows.end());
        QCOMPARE(notChecked->line.value_or(0), 8L);
        auto *list = panel->listView();
        const QModelIndex index =
            list->model()->index(static_cast<int>(notChecked - rows.begin()), 1);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QVERIFY(view.isXmlSourceShown());
        // Show in Invoice becomes enabled once a row with a line is selected.
        QVERIFY(button->isEnabled());

        QSignalSpy chosen(panel, &rules::views::FindingsPanel::valueChosen);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        // Choosing a value leaves the XML source, selects the invoice in the sidebar and shows its
        // rendering.
        QVERIFY(!view.isXmlSourceShown());
        QVERIFY(view.selectedSidebarItem() && view.selectedSidebarItem()->isInvoice());
        render::InvoicePageView *rendering = view.invoiceView();
        QVERIFY(rendering);
        QVERIFY(rendering->isVisible());
        // The period's element starts its group: its first value, the start date.
        const render::FindingTarget target =
            render::findingTarget(document.terms()->tree, notChecked->line);
        QCOMPARE(target, (render::FindingTarget{render::FindingTarget::Kind::value, 9}));
        QCOMPARE(rendering->selection().size(), std::size_t(1));
        const render::TextRun *run = rendering->run(rendering->selection().front());
        QVERIFY(run);
        QCOMPARE(run->term, QStringLiteral("BT-73"));
        QCOMPARE(run->line, std::optional<std::uint32_t>(9));
    }

    // Export as PDF while the check still runs waits for it: the report is in the PDF.
    void windowExportHasTheValidationReport()
    {
        // The text of the exported PDF is read with pdftotext, and the test is skipped when that
        // tool is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        useLanguage("en");
        const parser::VelloraDocument document = readFile(fixture);
        app::content::ContentView view(document);
        // The check is still running when the export starts.
        QVERIFY(view.isCheckingFindings());
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("invoice.pdf"));
        QString reason;
        QVERIFY2(view.exportPdf(out, &reason), qPrintable(reason));
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        // The call waits at most 60 seconds.
        QVERIFY(process.waitForFinished(60000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Validation report")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("BR-29")));
        QVERIFY(text.contains(QStringLiteral("Not checked")));
        // The window's list gets the same findings when the event loop hands them over.
        QTRY_VERIFY(!view.isCheckingFindings());
    }

    // Without a rendering to show, the list offers no "Show in Invoice".
    void showInInvoiceOnlyWhereItWorks()
    {
        // A panel on its own starts with Show in Invoice unavailable and its button hidden.
        rules::views::FindingsPanel panel;
        panel.setFindings(std::vector<Finding>{finding("BR-CO-15", Severity::error, 5)});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.isShowInInvoiceAvailable());
        QVERIFY(panel.showInInvoiceButton()->isHidden());
        QSignalSpy chosen(&panel, &rules::views::FindingsPanel::valueChosen);
        panel.listView()->setCurrentIndex(panel.listView()->model()->index(0, 0));
        // While unavailable, Show in Invoice emits nothing, even with a row selected.
        panel.showSelectedInInvoice();
        QCOMPARE(chosen.size(), 0);
        panel.setShowInInvoiceAvailable(true);
        QVERIFY(panel.showInInvoiceButton()->isVisible());
        QVERIFY(panel.showInInvoiceButton()->isEnabled());
        panel.showSelectedInInvoice();
        QCOMPARE(chosen.size(), 1);
        // The signal's first argument carries the finding's line, 5, as a std::optional<long>.
        QCOMPARE(chosen.front().front().value<std::optional<long>>(), std::optional<long>(5));
    }

    // Lines far down a long text are reached: the pieces up to them are shown first.
    void revealLineInALongText()
    {
        QString text = QStringLiteral("<a>\n");
        for (int i = 2; i < 20000; ++i) {
            text += QStringLiteral("  <b>line %1</b>\n").arg(i);
        }
        text += QStringLiteral("</a>\n");
        xmlview::views::AsyncHighlightedXMLView view(text.toStdString());
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.revealLine(15000);
        QTRY_COMPARE(view.markedLine(), 15000L);
        QCOMPARE(view.textView()->textCursor().selectedText(),
                 QStringLiteral("  <b>line 15000</b>"));
        // A line past the end leaves the mark where it was.
        view.revealLine(50000);
        QCOMPARE(view.markedLine(), 15000L);
    }
};

QTEST_MAIN(TestFindings)
#include "test_findings.moc"
