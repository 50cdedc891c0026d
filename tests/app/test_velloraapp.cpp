// SPDX-License-Identifier: MIT
// The application object: what constructing it sets up.
#include "app/shell/documentcontroller.h"
#include "app/shell/velloraapp.h"
#include "ui/localization.h"
#include "ui/theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora::app::shell;
using namespace vellora::ui;

namespace {

QStringList reporterStarts;
QString reportsFolderAtStart;
QString dataHome; // XDG_DATA_HOME of the test
bool oldReportSeenAtStart = false;

void countingReporter(const QString &serviceAddress)
{
    reporterStarts << serviceAddress;
    reportsFolderAtStart = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    oldReportSeenAtStart = QFileInfo::exists(reportsFolderAtStart + "/crash-reports/old.report");
}

} // namespace

class TestVelloraApp : public QObject
{
    Q_OBJECT

private slots:
    void crashReporterStartedOnceWithTheServiceAddress()
    {
        QCOMPARE(reporterStarts, QStringList{QStringLiteral(VELLORA_CRASH_REPORT_URL)});
        // The reporter keeps its reports in the application's own data folder, so the
        // application's names are set before it starts.
        QCOMPARE(reportsFolderAtStart, dataHome + QStringLiteral("/Vellora"));
        // What an earlier version kept in ~/.local/share/Vellora/Vellora is there for it.
        QVERIFY(oldReportSeenAtStart);
        QVERIFY(!QFileInfo::exists(dataHome + QStringLiteral("/Vellora/Vellora")));
    }

    void closingTheLastWindowQuits() { QVERIFY(QApplication::quitOnLastWindowClosed()); }

    void windowsBelongToTheInstalledLauncher()
    {
        // The desktop matches the windows to the launcher by its file name.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.vellora.Vellora"));
        QVERIFY(QFileInfo::exists(QStringLiteral(VELLORA_SOURCE_DIR "/packaging/") +
                                  QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));
    }

    void textTableOfTheSystemLocale()
    {
        // The test runs in the C locale, which has no table of its own: English.
        QCOMPARE(localized("app.about"), QStringLiteral("About Vellora"));
        QCOMPARE(localized("&File"), QStringLiteral("&File"));
    }

    void iconThemeFollowsThePalette()
    {
        QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
        const QPalette light = QApplication::palette();
        QApplication::setPalette(theme::darkPalette());
        QCOMPARE(QIcon::themeName(), QStringLiteral("breeze-dark"));
        QApplication::setPalette(light);
        QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
    }
};

int main(int argc, char **argv)
{
    // Nothing this test does may touch the user's own preferences.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    // A data folder as an earlier version left it, with a crash report not yet sent.
    QTemporaryDir data;
    dataHome = data.path();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    QDir().mkpath(dataHome + QStringLiteral("/Vellora/Vellora/crash-reports"));
    QFile report(dataHome + QStringLiteral("/Vellora/Vellora/crash-reports/old.report"));
    if (!report.open(QIODevice::WriteOnly) || report.write("report") != 6) {
        return 1;
    }
    report.close();
    VelloraApp application(argc, argv, &countingReporter);
    TestVelloraApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_velloraapp.moc"
