// SPDX-License-Identifier: MIT
// The usage counter: three values in an isolated preference file.
#include "app/shell/documentcontroller.h"
#include "app/stats/userstatsmanager.h"
#include "parser/velloradocument.h"

#include <QFile>

#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <thread>
#include <vector>

using namespace vellora::app::stats;
using vellora::parser::VelloraDocument;

namespace {

// The keys come from the manager's own constants, so the test reads exactly the entries the
// manager writes.
const QString totalKey = QLatin1String(UserStatsManager::totalDocumentsOpenedKey);
const QString firstKey = QLatin1String(UserStatsManager::firstDocumentOpenDateKey);
const QString lastKey = QLatin1String(UserStatsManager::lastDocumentOpenDateKey);

QDateTime at(int minute)
{
    // The times differ only in the minute and are given in UTC, so at(1) < at(2) < at(3) and a
    // stored value compares exactly against the one that was read.
    return QDateTime(QDate(2026, 3, 14), QTime(9, minute), Qt::UTC);
}

} // namespace

class TestUserStats : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole test object; init gives each test function and data row
    // its own file inside it.
    QTemporaryDir m_dir;
    QString m_file;
    std::vector<QDateTime> m_times; // the clock's next readings
    // Index of the next clock reading; m_times.at throws std::out_of_range if the manager reads
    // the clock more often than a test planned.
    std::size_t m_reading = 0;

    std::unique_ptr<QSettings> store() const
    {
        // Each call opens the same file anew, so the test sees what the manager has written and
        // the manager sees what the test prepared.
        return std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    }

    UserStatsManager manager()
    {
        // Both callbacks capture this, so the manager must not outlive the test object; each clock
        // reading takes the next planned time.
        return UserStatsManager([this] { return store(); },
                                [this] { return m_times.at(m_reading++); });
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The function name and the data tag make the file name, for example "openings.ini"
        // followed by "one opening", so rows never share a file.
        m_file = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()) +
                                QString::fromLatin1(QTest::currentDataTag()));
        // Removed in case an earlier run left the file behind, so every test starts with no stored
        // values.
        QFile::remove(m_file);
        m_reading = 0;
        m_times.clear();
    }

    void openings_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one opening") << 1;
        QTest::newRow("three openings") << 3;
    }

    void openings()
    {
        QFETCH(int, count);
        // The first opening reads the clock for the first and the latest date, each later one
        // for the latest date only.
        m_times = {at(1), at(1), at(2), at(3)};
        UserStatsManager stats = manager();
        // Before any opening there is no first date at all, not a default one.
        QCOMPARE(stats.firstDocumentOpenDate(), std::nullopt);
        for (int i = 0; i < count; ++i) {
            stats.recordDocumentOpen();
        }
        const auto settings = store();
        QCOMPARE(settings->value(totalKey).toLongLong(), qint64(count));
        QCOMPARE(settings->value(firstKey).toDateTime(), at(1));
        // With three openings the readings are at(1) and at(1) for the first, then at(2) and
        // at(3), so the latest date is at(count); with one opening it is at(1).
        QCOMPARE(settings->value(lastKey).toDateTime(), at(count));
        QCOMPARE(stats.firstDocumentOpenDate(), std::optional(at(1)));
    }

    void storedValuesOfTheWrongType_data()
    {
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<qint64>("expectedTotal");
        QTest::addColumn<QDateTime>("expectedFirst");
        QTest::newRow("text under the first-date key is replaced")
            << QVariant(qint64(4)) << QVariant(QStringLiteral("2020-01-01")) << qint64(5) << at(7);
        QTest::newRow("a date under the first-date key is kept")
            << QVariant(qint64(4)) << QVariant(at(0)) << qint64(5) << at(0);
        QTest::newRow("unreadable total counts from zero")
            << QVariant(QStringLiteral("many")) << QVariant(at(0)) << qint64(1) << at(0);
        QTest::newRow("largest total stays")
            << QVariant(std::numeric_limits<qint64>::max()) << QVariant(at(0))
            << std::numeric_limits<qint64>::max() << at(0);
    }

    void storedValuesOfTheWrongType()
    {
        QFETCH(QVariant, total);
        QFETCH(QVariant, first);
        QFETCH(qint64, expectedTotal);
        QFETCH(QDateTime, expectedFirst);
        {
            // The inner block destroys this QSettings, writing its values to the file, before the
            // manager reads them.
            auto settings = store();
            settings->setValue(totalKey, total);
            settings->setValue(firstKey, first);
        }
        m_times = {at(7), at(7)};
        UserStatsManager stats = manager();
        // Only a stored value that is not a date-time is expected to read as absent before the
        // opening.
        if (first.metaType().id() != QMetaType::QDateTime) {
            QCOMPARE(stats.firstDocumentOpenDate(), std::nullopt);
        }
        stats.recordDocumentOpen();
        const auto settings = store();
        QCOMPARE(settings->value(totalKey).toLongLong(), expectedTotal);
        QCOMPARE(settings->value(firstKey).toDateTime(), expectedFirst);
        // After the opening the stored first date must be a date-time value itself, not text that
        // merely converts to one.
        QCOMPARE(settings->value(firstKey).metaType().id(), int(QMetaType::QDateTime));
        QCOMPARE(settings->value(lastKey).toDateTime(), at(7));
    }

    void onlyDocumentsWithAnInvoiceOrCreditNoteCount_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: a new document
        QTest::addColumn<qint64>("total");
        QTest::newRow("valid invoice") << QByteArray("<Invoice><ID>1</ID></Invoice>") << qint64(1);
        QTest::newRow("credit note deep inside an envelope")
            << QByteArray("<Envelope><Body><CreditNote/></Body></Envelope>") << qint64(1);
        QTest::newRow("XML without Invoice or CreditNote") << QByteArray("<Order/>") << qint64(0);
        QTest::newRow("not XML") << QByteArray("Hello") << qint64(0);
        QTest::newRow("not UTF-8") << QByteArray("<Invoice>\xff</Invoice>") << qint64(0);
        QTest::newRow("new document") << QByteArray() << qint64(0);
    }

    void onlyDocumentsWithAnInvoiceOrCreditNoteCount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, total);
        m_times = {at(1), at(1)};
        UserStatsManager stats = manager();
        // Creating a new document without reading a file must leave the counter untouched, as the
        // expected total of 0 shows.
        if (bytes.isEmpty()) {
            const VelloraDocument document; // a new document is never read
            Q_UNUSED(document);
        } else {
            // Opened as the application opens a file: through the controller, which counts.
            const QString path = m_dir.filePath(QStringLiteral("opened.xml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            // The controller calls the first callback when it counts an opening, and keeps its own
            // preferences in a separate file so they never mix with the counter's.
            vellora::app::shell::DocumentController controller(
                [&stats] { stats.recordDocumentOpen(); },
                [this] {
                    return std::make_unique<QSettings>(m_dir.filePath("controller.ini"),
                                                       QSettings::IniFormat);
                });
            auto dialogs = vellora::app::shell::DocumentController::standardDialogs();
            // The message dialog is replaced by one that does nothing, so rows that fail to open
            // show nothing and cannot block the test.
            dialogs.showMessage = [](QWidget *, const auto &) {};
            controller.setDialogs(dialogs);
            controller.openFile(path);
        }
        const auto settings = store();
        // The default of 0 covers a file the manager never wrote.
        QCOMPARE(settings->value(totalKey, qint64(0)).toLongLong(), total);
        // The dates are stored exactly when an opening was counted.
        QCOMPARE(settings->contains(firstKey), total > 0);
        QCOMPARE(settings->contains(lastKey), total > 0);
    }

    void concurrentOpeningsAreAllCounted()
    {
        // A fixed clock answers any number of readings, however the threads interleave.
        UserStatsManager stats([this] { return store(); }, [] { return at(5); });
        std::vector<std::thread> readers;
        for (int thread = 0; thread < 4; ++thread) {
            readers.emplace_back([&stats] {
                for (int i = 0; i < 25; ++i) {
                    stats.recordDocumentOpen();
                }
            });
        }
        for (std::thread &reader : readers) {
            reader.join();
        }
        // Four threads of 25 openings each make 100; a lost update between threads would show as a
        // smaller total.
        QCOMPARE(store()->value(totalKey).toLongLong(), qint64(100));
    }

    void sharedInstanceUsesTheApplicationsStore()
    {
        // The shared instance writes to organisation "Vellora", application "Vellora"; the
        // user scope is redirected into the temporary folder for this test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // shared() returns the same object on every call.
        QCOMPARE(&UserStatsManager::shared(), &UserStatsManager::shared());
        UserStatsManager::shared().recordDocumentOpen();
        QSettings settings(QStringLiteral("Vellora"), QStringLiteral("Vellora"));
        // The file name starting with the temporary folder shows the redirection of the user scope
        // took effect.
        QVERIFY(settings.fileName().startsWith(m_dir.path()));
        QCOMPARE(settings.value(totalKey).toLongLong(), qint64(1));
        QVERIFY(settings.value(lastKey).toDateTime().isValid());
    }
};

QTEST_MAIN(TestUserStats)
#include "test_userstats.moc"
