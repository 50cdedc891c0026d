// SPDX-License-Identifier: MIT
// The command line: what readCommandLine makes of the arguments, and what the program
// prints and returns for --help, --version and wrong usage, in English and German.
#include "app/shell/commandline.h"
#include "app/shell/velloraapp.h"
#include "ui/localization.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using vellora::app::shell::CommandLineRequest;
using Action = CommandLineRequest::Action;

// Lets Action be stored in a test-data column and fetched with QFETCH.
Q_DECLARE_METATYPE(CommandLineRequest::Action)

namespace {

// The first line of --help, and also the line appended after each wrong-usage message. It ends
// with a newline.
const QString usageLine = QStringLiteral("Usage: vellora [options] [file…]\n");
// Compared exactly against standard error when a window is asked for but no display is set.
const QString noDisplayEnglish = QStringLiteral(
    "vellora: no graphical session: Vellora shows invoices in a window and needs a display, "
    "but neither DISPLAY nor WAYLAND_DISPLAY is set.\nWithout a display, vellora-dump FILE "
    "prints what an invoice holds as JSON, and vellora --export-pdf writes it as a PDF (see "
    "vellora --help).\n");
const QString noDisplayGerman = QStringLiteral(
    "vellora: keine grafische Sitzung: Vellora zeigt Rechnungen in einem Fenster und braucht "
    "dazu eine Anzeige, aber weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.\nOhne Anzeige "
    "gibt vellora-dump DATEI den Inhalt einer Rechnung als JSON aus, und vellora --export-pdf "
    "schreibt sie als PDF (siehe vellora --help).\n");

// exitCode stays -1 when the program did not end normally, so any run that hangs or crashes fails
// the exit-code comparison.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built viewer with the language `lcAll` and no display at all, unless `offscreen`.
ProgramRun runProgram(const QStringList &arguments, const QString &lcAll, bool offscreen)
{
    // The home folder is removed when runProgram returns, after the process has ended.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the platform and display variables removed, the program has no display unless offscreen
    // is set. With the other language variables gone, LC_ALL alone chooses the language.
    for (const char *name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_MESSAGES", "LANG"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("LC_ALL"), lcAll);
    // Whatever the program keeps (crash reports, preferences) stays in a folder of the test.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The runtime directory also points into the temporary home.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // Runs the viewer binary from the build tree, whose path the build passes in.
    process.start(QStringLiteral(VELLORA_BINARY_DIR "/vellora"), arguments);
    ProgramRun run;
    // Waits at most 20 s. A timeout or crash kills the process and returns a run with exit code -1
    // and empty output.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    // Both streams are decoded as UTF-8, so the German umlauts and the "…" in the usage line
    // compare correctly.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vellora::app::shell::VelloraApp::declareIdentity();
        // English translations are installed in this process, so the in-process texts of
        // readsTheArguments are in English.
        vellora::ui::installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
    }

    void readsTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("exitStatus");

        QTest::newRow("nothing: the Open dialog")
            << QStringList() << Action::open << QStringList() << QString() << 0;
        QTest::newRow("files in order")
            << QStringList({"b.xml", "/tmp/a invoice.ubl"}) << Action::open
            << QStringList({"b.xml", "/tmp/a invoice.ubl"}) << QString() << 0;
        // After "--", even "--help" and "-v" are taken as file names.
        QTest::newRow("after -- an option is a file")
            << QStringList({"--", "--help", "-v"}) << Action::open << QStringList({"--help", "-v"})
            << QString() << 0;
        QTest::newRow("--version") << QStringList({"--version"}) << Action::version << QStringList()
                                   << "Vellora " VELLORA_VERSION "\n"
                                   << 0;
        // -v wins over files given beside it, and the file list comes back empty.
        QTest::newRow("-v beside files") << QStringList({"a.xml", "-v"}) << Action::version
                                         << QStringList() << "Vellora " VELLORA_VERSION "\n"
                                         << 0;
        // An unknown option gives wrongUsage and exit status 1, with the message followed by the
        // usage line. The file given beside it is dropped.
        QTest::newRow("unknown option")
            << QStringList({"--frobnicate", "a.xml"}) << Action::wrongUsage << QStringList()
            << "vellora: Unknown option 'frobnicate'.\n" + usageLine << 1;
        QTest::newRow("--help-all is not ours")
            << QStringList({"--help-all"}) << Action::wrongUsage << QStringList()
            << "vellora: Unknown option 'help-all'.\n" + usageLine << 1;
        // When help is asked for, it wins even over an unknown option, with exit status 0.
        QTest::newRow("help asked for beside an unknown option")
            << QStringList({"--frobnicate", "-h"}) << Action::help << QStringList() << QString()
            << 0;
    }

    void readsTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        QFETCH(int, exitStatus);
        // readCommandLine expects the program path first, as in argv.
        arguments.prepend(QStringLiteral("/usr/bin/vellora"));
        const CommandLineRequest request = vellora::app::shell::readCommandLine(arguments);
        QCOMPARE(request.action, action);
        QCOMPARE(request.files, files);
        // The full help text is long and depends on the translations, so only its first line is
        // checked.
        if (action == Action::help) {
            QVERIFY(request.text.startsWith(usageLine));
        } else {
            QCOMPARE(request.text, text);
        }
        QCOMPARE(request.exitStatus(), exitStatus);
    }

    void needsDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("needed");
        QTest::newRow("the Open dialog") << QStringList() << true;
        QTest::newRow("files") << QStringList({"a.xml", "b.pdf"}) << true;
        // -style is a toolkit option but does not name a platform, so a display is still needed.
        QTest::newRow("a toolkit option that is not a platform")
            << QStringList({"-style", "fusion", "a.xml"}) << true;
        QTest::newRow("--export-pdf") << QStringList({"a.xml", "--export-pdf", "a.pdf"}) << false;
        QTest::newRow("--export-pdf=") << QStringList({"--export-pdf=a.pdf", "a.xml"}) << false;
        QTest::newRow("-export-pdf") << QStringList({"-export-pdf", "a.pdf", "a.xml"}) << false;
        QTest::newRow("-platform") << QStringList({"-platform", "offscreen"}) << false;
        QTest::newRow("--platform") << QStringList({"--platform", "vnc", "a.xml"}) << false;
        QTest::newRow("after --, options are files")
            << QStringList({"--", "--export-pdf", "-platform"}) << true;
        // Only whole option names count. Options that merely begin like --export-pdf or --platform
        // do not.
        QTest::newRow("an option that only begins alike")
            << QStringList({"--export-pdfs", "--platforms"}) << true;
    }

    void needsDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, needed);
        // The program name goes first, as in argv.
        arguments.prepend(QStringLiteral("vellora"));
        QCOMPARE(vellora::app::shell::needsDisplay(arguments), needed);
    }

    void hasDisplay_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing") << QStringList({"HOME=/tmp", "TERM=xterm"}) << false;
        // Variables that are set but empty count as unset.
        QTest::newRow("empty values") << QStringList({"DISPLAY=", "WAYLAND_DISPLAY="}) << false;
        QTest::newRow("X11") << QStringList({"DISPLAY=:0"}) << true;
        QTest::newRow("Wayland") << QStringList({"WAYLAND_DISPLAY=wayland-0"}) << true;
        QTest::newRow("a platform named") << QStringList({"QT_QPA_PLATFORM=offscreen"}) << true;
        QTest::newRow("a platform with options")
            << QStringList({"QT_QPA_PLATFORM=vnc:size=800x600"}) << true;
        // Naming the X11 platform is not enough on its own; DISPLAY must also be set.
        QTest::newRow("X11 named, no display") << QStringList({"QT_QPA_PLATFORM=xcb"}) << false;
        QTest::newRow("Wayland or X11 named, no display")
            << QStringList({"QT_QPA_PLATFORM=wayland-egl;xcb"}) << false;
        QTest::newRow("X11 named, and a display")
            << QStringList({"QT_QPA_PLATFORM=xcb", "DISPLAY=:1"}) << true;
        // A list of platforms counts as a display if any entry in it, here offscreen, needs none.
        QTest::newRow("a list ending in offscreen")
            << QStringList({"QT_QPA_PLATFORM=xcb;offscreen"}) << true;
    }

    void hasDisplay()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, found);
        QProcessEnvironment environment;
        for (const QString &variable : std::as_const(variables)) {
            // Splits at the first '=' only. For "QT_QPA_PLATFORM=vnc:size=800x600", the name is
            // QT_QPA_PLATFORM and the value is "vnc:size=800x600".
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
        }
        QCOMPARE(vellora::app::shell::hasDisplay(environment), found);
    }

    // The whole program, as a person in a terminal meets it. --help and --version need no
    // display; wrong usage is found once the toolkit has taken its own options.
    void answersInTheTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<bool>("offscreen");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("outLines"); // lines standard output must hold
        QTest::addColumn<QString>("err");

        const QString version = QStringLiteral("Vellora " VELLORA_VERSION);
        QTest::newRow("--version without a display")
            << QStringList({"--version"}) << "en_US.UTF-8" << false << 0 << QStringList({version})
            << QString();
        // Even with X11 named and no display, -v still prints the version and exits with 0.
        QTest::newRow("--version beside a toolkit option")
            << QStringList({"-platform", "xcb", "-v"}) << "de_DE.UTF-8" << false << 0
            << QStringList({version}) << QString();
        QTest::newRow("--help in English")
            << QStringList({"--help"}) << "en_US.UTF-8" << false << 0
            << QStringList(
                   {"Usage: vellora [options] [file…]",
                    "Views electronic invoices and credit notes: UBL, UN/CEFACT CII and "
                    "Factur-X/ZUGFeRD PDFs.",
                    "Options:", "  -h, --help              Displays help on commandline options.",
                    "  -v, --version           Displays version information.",
                    "  --export-pdf <OUT.pdf>  Write the rendering of FILE as PDF to OUT.pdf,",
                    "Arguments:",
                    "  files                   Invoices or credit notes to open, one window "
                    "each."})
            << QString();
        QTest::newRow("--help in German")
            << QStringList({"-h"}) << "de_DE.UTF-8" << false << 0
            << QStringList(
                   {"Aufruf: vellora [Optionen] [Datei…]",
                    "Zeigt elektronische Rechnungen und Gutschriften an: UBL, UN/CEFACT CII "
                    "und Factur-X/ZUGFeRD-PDFs.",
                    "Optionen:",
                    "  -h, --help              Zeigt Hilfe zu den Kommandozeilenoptionen an.",
                    "  -v, --version           Zeigt Versionsinformation an.",
                    "  --export-pdf <AUS.pdf>  Schreibt die Darstellung von DATEI als PDF nach",
                    "Argumente:",
                    "  Dateien                 Zu öffnende Rechnungen und Gutschriften, je ein",
                    "                          Fenster."})
            << QString();
        // This row runs offscreen, so the toolkit starts, and the unknown option is reported in
        // German.
        QTest::newRow("unknown option, in German")
            << QStringList({"--frobnicate", "a.xml"}) << "de_DE.UTF-8" << true << 1 << QStringList()
            << "vellora: Unbekannte Option 'frobnicate'.\nAufruf: vellora [Optionen] [Datei…]\n";
        // Windows asked for, and no display: plain words instead of the toolkit's abort.
        QTest::newRow("no display: the Open dialog")
            << QStringList() << "en_US.UTF-8" << false << 1 << QStringList() << noDisplayEnglish;
        QTest::newRow("no display: a file, in German")
            << QStringList({VELLORA_SOURCE_DIR "/examples/sample-invoice.xml"}) << "de_DE.UTF-8"
            << false << 1 << QStringList() << noDisplayGerman;
        // When a platform is named, the no-display message is not printed. The toolkit starts, and
        // the unknown option is what gets reported.
        QTest::newRow("no display, a platform named: the toolkit's turn")
            << QStringList({"-platform", "offscreen", "--frobnicate"}) << "en_US.UTF-8" << false
            << 1 << QStringList() << "vellora: Unknown option 'frobnicate'.\n" + usageLine;
    }

    void answersInTheTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, lcAll);
        QFETCH(bool, offscreen);
        QFETCH(int, exitCode);
        QFETCH(QStringList, outLines);
        QFETCH(QString, err);
        const ProgramRun run = runProgram(arguments, lcAll, offscreen);
        QCOMPARE(run.exitCode, exitCode);
        // Standard output only has to contain the listed lines, so the remaining help text may
        // change freely.
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        for (const QString &line : outLines) {
            QVERIFY2(lines.contains(line),
                     qPrintable(line + QStringLiteral("\n-- in --\n") + run.out));
        }
        // When no lines are expected, standard output must be completely empty.
        if (outLines.isEmpty()) {
            QCOMPARE(run.out, QString());
        }
        // Standard error is compared exactly, including its final newline.
        QCOMPARE(run.err, err);
    }
};

int main(int argc, char **argv)
{
    // The QApplication is created before qExec, so every test function runs with an application
    // object in place.
    QApplication application(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_commandline.moc"
