// SPDX-License-Identifier: MIT
// The PDF of the rendering: what it says, and that a failed export writes nothing, also from
// the command line without a display.
#include "render/fixtures.h"

#include "render/pdfexport.h"
#include "ui/localization.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using vellora::render::ExportFailure;

namespace {

// A failed open records a test failure and returns from this helper only, so the calling test goes
// on without the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing or unreadable file gives an empty array, so a following startsWith("%PDF-") check
// fails instead of reading garbage.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The output of a poppler tool on `pdf`; empty when it is not installed.
QString poppler(const QString &tool, const QStringList &arguments)
{
    // An empty string means the tool is absent, and callers turn that into QSKIP; a tool that runs
    // but prints nothing looks the same.
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(tool, arguments);
    // Waits at most 60 s, after which whatever output has arrived is returned.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The result of one run of the program: status is its exit code after a normal exit and -1 after a
// crash, and error is everything it wrote to stderr.
struct Run
{
    int status;
    QString error;
};

// The program itself, with neither a display nor a platform chosen.
Run runExport(const QStringList &arguments)
{
    QProcess process;
    // Dropping the display and platform variables proves the export works headless; LANG is fixed
    // so the child's locale does not follow the machine running the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELLORA_BINARY_DIR "/vellora"), arguments);
    // Waits up to 120 s for the export to finish.
    process.waitForFinished(120000);
    // A crash maps to -1, which can never pass the comparisons with 0 or 1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class PdfExportTest : public QObject
{
    Q_OBJECT

private:
    // One temporary directory shared by all test functions, so inputs written in initTestCase are
    // reused by every later test.
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private slots:
    // Runs once before every test: it names the application, loads the English translations and
    // writes three inputs into the shared directory. These are an invoice, a credit note (the
    // fixture with true) and an XML file whose root is Order, which later tests use as a readable
    // file that holds no invoice.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
        // English translations make the text checks below match English strings whatever the
        // system language is.
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale::English);
        writeFile(path("invoice.xml"),
                  QByteArray::fromStdString(vellora::testing::renderingFixture()));
        writeFile(path("credit.xml"),
                  QByteArray::fromStdString(vellora::testing::renderingFixture(true)));
        writeFile(path("order.xml"), "<?xml version=\"1.0\"?><Order><ID>1</ID></Order>");
    }

    // exportPdf returns std::nullopt on success; the US locale selects letter paper, which the
    // last check reads back as 612 x 792 pts.
    void writesTheRendering()
    {
        const QString out = path("invoice.pdf");
        QCOMPARE(vellora::render::exportPdf(path("invoice.xml"), out,
                                            QLocale(QLocale::English, QLocale::UnitedStates)),
                 std::nullopt);
        // The PDF header is checked before poppler, so something is verified even when the tool is
        // missing and the test skips.
        QVERIFY(readFile(out).startsWith("%PDF-"));
        const QString text = poppler(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        if (text.isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        // "Thanks <b>a lot</b>" must appear literally, so markup in the invoice's text is printed
        // rather than interpreted; the page footers show the fixture fills two pages.
        for (const char *shown :
             {"INV-42", "Seller GmbH", "Commercial invoice (380)", "DE75 5121 0800 1245 1261 99",
              "Thanks <b>a lot</b>", "Other data in the file", "Till 7", "Page 1 of 2",
              "Page 2 of 2"}) {
            QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
        }
        const QString info = poppler(QStringLiteral("pdfinfo"), {out});
        // The trailing \n pins the title to exactly "Invoice INV-42" with nothing after it.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +Invoice INV-42\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator: +Vellora"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("612 x 792 pts (letter)")), qPrintable(info));
    }

    // The credit-note fixture must use credit wording only, and the UK locale selects A4 paper,
    // unlike the letter size of the US run above.
    void creditNoteSaysCredited()
    {
        const QString out = path("credit.pdf");
        QCOMPARE(vellora::render::exportPdf(path("credit.xml"), out,
                                            QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 std::nullopt);
        const QString text = poppler(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        if (text.isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        QVERIFY(text.contains(QStringLiteral("Amount credited")));
        QVERIFY(!text.contains(QStringLiteral("Amount due")));
        QVERIFY(text.contains(QStringLiteral("Credit note")));
        const QString info = poppler(QStringLiteral("pdfinfo"), {out});
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    }

    // Each row pairs an input and an output with the expected failure kind. "." as input is a
    // directory and so unreadable, "." as output is the directory itself, and missing/ is a parent
    // folder that does not exist.
    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing file") << "missing.xml"
                                      << "a.pdf" << int(ExportFailure::Kind::unreadable);
        QTest::newRow("a folder") << "."
                                  << "b.pdf" << int(ExportFailure::Kind::unreadable);
        QTest::newRow("no invoice") << "order.xml"
                                    << "c.pdf" << int(ExportFailure::Kind::noInvoice);
        QTest::newRow("out in a missing folder")
            << "invoice.xml"
            << "missing/d.pdf" << int(ExportFailure::Kind::unwritable);
        QTest::newRow("out is a folder") << "invoice.xml"
                                         << "." << int(ExportFailure::Kind::unwritable);
    }

    void failuresWriteNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, out);
        QFETCH(int, kind);
        // Recording whether the target existed lets one check cover both "nothing created" and
        // "existing directory left in place".
        const QString target = m_dir.filePath(out);
        const bool existed = QFile::exists(target);
        const std::optional<ExportFailure> failure =
            vellora::render::exportPdf(m_dir.filePath(file), target, QLocale::English);
        QVERIFY(failure);
        QCOMPARE(int(failure->kind), kind);
        QVERIFY(!failure->reason.isEmpty());
        QCOMPARE(QFile::exists(target), existed);
    }

    // A pre-existing output must keep its bytes when the export fails; here the optional holds a
    // failure because order.xml holds no invoice.
    void failureLeavesAnEarlierFileAsItWas()
    {
        const QString out = path("earlier.pdf");
        writeFile(out, "earlier");
        QVERIFY(vellora::render::exportPdf(path("order.xml"), out, QLocale::English));
        QCOMPARE(readFile(out), QByteArray("earlier"));
    }

    // The same kinds of failure as above, but run through the program's command line instead of
    // exportPdf.
    void commandLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("invoice") << "invoice.xml"
                                 << "cli.pdf" << true;
        QTest::newRow("unreadable") << "missing.xml"
                                    << "cli-missing.pdf" << false;
        QTest::newRow("no invoice") << "order.xml"
                                    << "cli-order.pdf" << false;
        QTest::newRow("unwritable out") << "invoice.xml"
                                        << "missing/cli.pdf" << false;
    }

    // Arguments go as --export-pdf, then the output, then the input. A failure must exit with 1
    // and print one line that starts with "vellora: " and the input's path, and it must leave no
    // file behind.
    void commandLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, out);
        QFETCH(bool, succeeds);
        const QString target = m_dir.filePath(out);
        const Run run = runExport({QStringLiteral("--export-pdf"), target, m_dir.filePath(file)});
        if (succeeds) {
            QCOMPARE(run.status, 0);
            // A successful export writes nothing to stderr.
            QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
            QVERIFY(readFile(target).startsWith("%PDF-"));
        } else {
            QCOMPARE(run.status, 1);
            // One line: the program, the file and the reason.
            QCOMPARE(run.error.count(QLatin1Char('\n')), 1);
            QVERIFY2(run.error.startsWith(QStringLiteral("vellora: ") + m_dir.filePath(file) +
                                          QStringLiteral(": ")),
                     qPrintable(run.error));
            QVERIFY(!QFile::exists(target));
        }
    }

    // The program checks what it exports and adds the "Validation report": for a Factur-X
    // PDF, of the invoice XML it embeds.
    void exportHasTheValidationReport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("shown");
        // The shared corpus lies three levels above the test data directory; rows whose file is
        // absent are skipped below.
        const QString corpus = QStringLiteral(VELLORA_TEST_DATA_DIR "/../../../shared/corpus/");
        QTest::newRow("UBL with findings")
            << corpus + QStringLiteral("ubl/josemmo-einvoicing/peppol-rounding.xml")
            << QStringList{QStringLiteral("Validation report"), QStringLiteral("UBL-SR-53"),
                           QStringLiteral("Rule"), QStringLiteral("Severity")};
        QTest::newRow("Factur-X PDF")
            << corpus +
                   QStringLiteral("cii/facturxdotnet/"
                                  "Facture_F20220025-LE_FOURNISSEUR-POUR-LE_CLIENT_BASIC_WL.pdf")
            << QStringList{QStringLiteral("Validation report"), QStringLiteral("BR-S-08"),
                           QStringLiteral("BR-CO-10")};
        QTest::newRow("clean") << QStringLiteral(VELLORA_TEST_DATA_DIR "/rules/clean-invoice.xml")
                               << QStringList{QStringLiteral("Validation report"),
                                              QStringLiteral("Meets EN 16931")};
    }

    // The report is added by the program, so this goes through the command line. Every row writes
    // report.pdf again, replacing the previous row's output.
    void exportHasTheValidationReport()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, shown);
        if (!QFile::exists(file)) {
            QSKIP("the shared corpus is not beside the project");
        }
        const QString out = path("report.pdf");
        const Run run = runExport({QStringLiteral("--export-pdf"), out, file});
        QCOMPARE(run.status, 0);
        const QString text = poppler(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        if (text.isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        for (const QString &expected : shown) {
            QVERIFY2(text.contains(expected), qPrintable(expected));
        }
        // A clean invoice lists no findings; one with findings does not meet the rules.
        QCOMPARE(text.contains(QStringLiteral("Meets EN 16931")),
                 shown.contains(QStringLiteral("Meets EN 16931")));
        // The Severity column must appear exactly when the row does not expect "Meets EN 16931",
        // tying the findings table to the presence of findings.
        QCOMPARE(text.contains(QStringLiteral("Severity")),
                 !shown.contains(QStringLiteral("Meets EN 16931")));
    }

    // Passing two input files must be refused: exit 1, a message naming the option, and no output
    // even for the first file.
    void commandLineTakesOneFile()
    {
        const Run run = runExport({QStringLiteral("--export-pdf"), path("two.pdf"),
                                   path("invoice.xml"), path("credit.xml")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.error.contains(QStringLiteral("--export-pdf")), qPrintable(run.error));
        QVERIFY(!QFile::exists(path("two.pdf")));
    }
};

// Supplies main and creates the application object that initTestCase reaches through
// QCoreApplication::instance().
QTEST_MAIN(PdfExportTest)
#include "test_pdfexport.moc"
