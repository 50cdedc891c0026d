// SPDX-License-Identifier: MIT
// Texts, icons and styles every view builds on.
#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/theme.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora::ui;

namespace {

// The source texts of a Qt Linguist file, in file order.
QStringList sourcesOf(const QString &path)
{
    // A file that cannot be opened yields an empty list rather than an error, so callers must
    // check the size or compare against another list.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString ts = QString::fromUtf8(file.readAll());
    QStringList sources;
    // The lazy `.*?` stops each match at the nearest closing tag, and DotMatchesEverythingOption
    // lets a text run over several lines; "<source>a</source><source>b</source>" gives "a" and
    // "b", not the single match "a</source><source>b".
    const QRegularExpression source(QStringLiteral("<source>(.*?)</source>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    for (auto it = source.globalMatch(ts); it.hasNext();) {
        // The entity "&amp;" is unescaped last: done first, a stored "&amp;lt;" would become
        // "&lt;" and then "<", while the key really is "&lt;".
        sources << it.next()
                       .captured(1)
                       .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                       .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                       .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                       .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                       .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    return sources;
}

QStringList textTableSources(const QString &name)
{
    // Reads the checked-in .ts sources under the compile-time source folder, not the compiled
    // tables, so the checks see the key lists exactly as they are kept.
    return sourcesOf(QStringLiteral(VELLORA_SOURCE_DIR "/i18n/") + name);
}

} // namespace

// Each slot works on the one application object of the test process, and installTranslations and
// setUpIconTheme change state for that whole process, so the slots that change it put it back.
class TestUiBasics : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, removing the tables so that a locale
    // installed by one test, such as the German one left by qtsOwnTableFollows, cannot decide the
    // texts of the next.
    void cleanup() { removeTranslations(*QCoreApplication::instance()); }

    void missingEntryShowsTheKey()
    {
        // With no table installed, localized returns the key text itself; the English table then
        // does the same for a key it lacks.
        removeTranslations(*QCoreApplication::instance());
        QCOMPARE(localized("app.about"), QStringLiteral("app.about"));
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
        QCOMPARE(localized("no.such.key"), QStringLiteral("no.such.key"));
    }

    void tableChosenByLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("invalid");
        // The rows show the table being chosen by language alone: Austria gets the German table
        // like Germany, and French, which has no table, falls back to English.
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "en"
                               << "About Vellora"
                               << "Invalid UBL Document";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "de"
                               << "Über Vellora"
                               << "Kein gültiges UBL-Dokument";
        QTest::newRow("de_AT") << QLocale(QLocale::German, QLocale::Austria) << "de"
                               << "Über Vellora"
                               << "Kein gültiges UBL-Dokument";
        QTest::newRow("fr_FR falls back to English")
            << QLocale(QLocale::French, QLocale::France) << "en"
            << "About Vellora"
            << "Invalid UBL Document";
    }

    void tableChosenByLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QFETCH(QString, about);
        QFETCH(QString, invalid);
        // The return value is the language code of the table actually installed, checked before
        // any text, so a wrong fallback shows up as a language mismatch.
        QCOMPARE(installTranslations(*QCoreApplication::instance(), locale), language);
        QCOMPARE(localized("app.about"), about);
        // A phrase key, unlike "app.about": English maps it to itself and German to a translation,
        // so both kinds of key are covered.
        QCOMPARE(localized("Invalid UBL Document"), invalid);
    }

    // Beside our table, Qt's own one speaks German in the German interface: the buttons of
    // the dialogs. Removing the tables takes it away too.
    void qtsOwnTableFollows()
    {
        // Qt's own German table lives in Qt's translations folder; where that folder lacks it the
        // test is skipped rather than failed.
        const QString german =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        if (!QFile::exists(german)) {
            QSKIP("Qt's German table is not installed (qt6-translations-l10n)");
        }
        const char *context = "QPlatformTheme";
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::German));
        QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Abbrechen"));
        // Switching to English must drop Qt's German table as well, not stack a new one over it;
        // otherwise "Cancel" would still come back as "Abbrechen".
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
        QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
        // German is installed again so that the removal below has Qt's table to take away together
        // with the application's own.
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::German));
        removeTranslations(*QCoreApplication::instance());
        QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
    }

    void everyKeyHasAnEntryInBothTables_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English);
        QTest::newRow("German") << QLocale(QLocale::German);
    }

    void everyKeyHasAnEntryInBothTables()
    {
        QFETCH(QLocale, locale);
        installTranslations(*QCoreApplication::instance(), locale);
        const QStringList keys = textTableSources(QStringLiteral("vellora_en.ts"));
        // More than 60 keys guards against a parse that silently found few or none, for example
        // the empty list of a missing file, which would let the loop pass without checking
        // anything.
        QVERIFY(keys.size() > 60);
        for (const QString &key : keys) {
            // localized takes a C string; the UTF-8 bytes are held in a named array so the pointer
            // stays valid for both the lookup and the failure message.
            const QByteArray utf8 = key.toUtf8();
            const QString text = localized(utf8.constData());
            QVERIFY2(!text.isEmpty(), utf8.constData());
            // A key of the form area.item must not show itself; a phrase may equal its key.
            const bool isKey = QRegularExpression(QStringLiteral("^[a-z_]+(\\.[a-z_0-9]+)+$"))
                                   .match(key)
                                   .hasMatch();
            if (isKey) {
                QVERIFY2(text != key, utf8.constData());
            }
        }
    }

    void bothTablesHoldTheSameKeys()
    {
        QStringList english = textTableSources(QStringLiteral("vellora_en.ts"));
        QStringList german = textTableSources(QStringLiteral("vellora_de.ts"));
        // Sorted first, so the two files may order their entries differently; only which keys they
        // hold is compared.
        english.sort();
        german.sort();
        QCOMPARE(german, english);
        // A set no smaller than the list means no key appears twice in the English file, and after
        // the equality above the same holds for German.
        QCOMPARE(QSet<QString>(english.begin(), english.end()).size(), english.size());
    }

    void sourcesMarkExactlyTheKeysOfTheTables()
    {
        // lupdate sees a key only where it is written as QT_TRANSLATE_NOOP("Localizable", …)
        // (or translate()); a key the tables hold but no source marks would be deleted by the
        // next update of the tables, and a marked key without an entry shows itself.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString extracted = dir.filePath(QStringLiteral("extracted.ts"));
        QProcess lupdate;
        // Standard error and output go to one buffer, so a failing run's complaints appear in the
        // failure message below.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // -no-obsolete leaves out entries no source marks any more, so the extracted file holds
        // only the keys the code marks today; the scan covers .cpp and .h files under src.
        lupdate.start(QStringLiteral(VELLORA_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                       QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                       QStringLiteral(VELLORA_SOURCE_DIR "/src"), QStringLiteral("-ts"),
                       extracted});
        // Waits at most 120000 ms, two minutes; false also comes back when the program given at
        // build time cannot be started.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

        QStringList marked = sourcesOf(extracted);
        QStringList tabled = textTableSources(QStringLiteral("vellora_en.ts"));
        marked.sort();
        // Duplicates are dropped after sorting so each marked key is compared and reported only
        // once.
        marked.removeDuplicates();
        tabled.sort();
        QStringList unmarked;
        for (const QString &key : std::as_const(tabled)) {
            if (!marked.contains(key)) {
                unmarked << key;
            }
        }
        QStringList untabled;
        for (const QString &key : std::as_const(marked)) {
            if (!tabled.contains(key)) {
                untabled << key;
            }
        }
        // Both directions are reported separately, their keys joined by " | ", so one failure
        // names every offending key at once.
        QVERIFY2(unmarked.isEmpty(), qPrintable(QStringLiteral("in the tables, marked nowhere: ") +
                                                unmarked.join(QStringLiteral(" | "))));
        QVERIFY2(untabled.isEmpty(), qPrintable(QStringLiteral("marked, not in the tables: ") +
                                                untabled.join(QStringLiteral(" | "))));
    }

    void everySymbolHasAnIcon_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("theme");
        // Each row pairs a palette with the icon theme setUpIconTheme must choose for it.
        QTest::newRow("light palette: breeze")
            << QApplication::style()->standardPalette() << QStringLiteral("breeze");
        QTest::newRow("dark palette: breeze-dark")
            << theme::darkPalette() << QStringLiteral("breeze-dark");
    }

    void everySymbolHasAnIcon()
    {
        QFETCH(QPalette, palette);
        QFETCH(QString, theme);
        setUpIconTheme(palette);
        QCOMPARE(QIcon::themeName(), theme);
        for (const QString &symbol : symbolNames()) {
            QVERIFY2(!themeIconName(symbol).isEmpty(), qPrintable(symbol));
            // The theme itself has each icon, not only the style's fallback.
            QVERIFY2(QIcon::hasThemeIcon(themeIconName(symbol)), qPrintable(symbol));
            const QIcon icon = symbolIcon(symbol);
            QVERIFY2(!icon.isNull(), qPrintable(symbol));
            // A non-null 32×32 pixmap shows the icon actually renders, not merely that an icon
            // object exists.
            QVERIFY2(!icon.pixmap(32, 32).isNull(), qPrintable(symbol));
        }
        // An unknown symbol still gives a usable icon, so callers need no null check.
        QVERIFY(!symbolIcon(QStringLiteral("no.such.symbol")).isNull());
        // Puts back the icon theme of the application's own palette, as the other tests expect it.
        setUpIconTheme(QApplication::palette());
    }

    void namedColoursAreReadableInBothPalettes()
    {
        const QPalette light = QApplication::style()->standardPalette();
        const QPalette dark = theme::darkPalette();
        // The two palettes must be classified correctly, since the distances below are measured in
        // opposite directions for each.
        QVERIFY(!theme::isDark(light));
        QVERIFY(theme::isDark(dark));
        for (auto colour : {theme::Named::blue, theme::Named::purple, theme::Named::brown,
                            theme::Named::red, theme::Named::green, theme::Named::orange}) {
            // Text in a named colour keeps a clear lightness distance from the background.
            const int onLight =
                theme::textBackground(light).lightness() - theme::named(colour, light).lightness();
            const int onDark =
                theme::named(colour, dark).lightness() - theme::textBackground(dark).lightness();
            // The enum value is printed as a number because the failure message has no name for
            // it.
            QVERIFY2(onLight > 60, qPrintable(QString::number(int(colour))));
            QVERIFY2(onDark > 60, qPrintable(QString::number(int(colour))));
        }
    }
};

// QTEST_MAIN creates the application object that QCoreApplication::instance() returns in every
// slot.
QTEST_MAIN(TestUiBasics)
#include "test_uibasics.moc"
