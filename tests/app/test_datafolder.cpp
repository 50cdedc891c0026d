// SPDX-License-Identifier: MIT
// Moving the data an earlier version kept in <folder>/Vellora up into <folder>.
#include "app/settings/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes each "path=content" below `root`; a path ending in "/" is an empty folder.
bool lay(const QString &root, const QStringList &entries)
{
    // Each entry is laid out in turn. The first entry that cannot be made stops the loop with
    // false, which the caller turns into a failure through QVERIFY.
    for (const QString &entry : entries) {
        // The path is the text before the first '=', so "crash-reports/a.report=a" becomes
        // root/crash-reports/a.report. An entry with no '=', such as "Vellora/empty/", is taken
        // whole.
        const QString path = root + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
        if (path.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path)) {
                return false;
            }
            continue;
        }
        // Parent folders are made first because QFile::open does not create them. A file directly
        // below root has root itself as its parent.
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(entry.section(QLatin1Char('='), 1).toUtf8()) < 0) {
            return false;
        }
    }
    return true;
}

// Every file below `root` as "path=content", and every empty folder as "path/", sorted.
QStringList contents(const QString &root)
{
    QStringList found;
    // Hidden is needed so entries such as ".hidden" are listed at all. Subdirectories walks the
    // whole tree, and NoDotAndDotDot keeps "." and ".." out.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        // A folder is listed only when it is empty, in the "path/" form that lay reads. A folder
        // holding files therefore shows only through its files, and no entry appears twice.
        if (info.isDir()) {
            if (QDir(info.filePath())
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                found << relative + QLatin1Char('/');
            }
            continue;
        }
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        found << relative + QLatin1Char('=') + QString::fromUtf8(file.readAll());
    }
    // Sorting makes the result independent of the iterator's order. The expected lists are written
    // sorted, so ".hidden=h" comes before "crash-reports/…" because '.' sorts before 'c'.
    found.sort();
    return found;
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void movesTheOldFolderUp_data()
    {
        QTest::addColumn<QStringList>("before"); // below the new folder; Vellora/ is the old
        QTest::addColumn<QStringList>("after");
        // The expected return value of moveOldDataFolder. In these rows it is false exactly when
        // something stays behind in the old folder.
        QTest::addColumn<bool>("oldGone");

        QTest::newRow("no old folder") << QStringList({"crash-reports/a.report=a"})
                                       << QStringList({"crash-reports/a.report=a"}) << true;
        QTest::newRow("nothing at all") << QStringList() << QStringList() << true;
        QTest::newRow("the old folder alone")
            << QStringList(
                   {"Vellora/crash-reports/a.report=a", "Vellora/.hidden=h", "Vellora/empty/"})
            << QStringList({".hidden=h", "crash-reports/a.report=a", "empty/"}) << true;
        QTest::newRow("folders of one name are merged")
            << QStringList({"Vellora/crash-reports/a.report=old a", "crash-reports/b.report=new b"})
            << QStringList({"crash-reports/a.report=old a", "crash-reports/b.report=new b"})
            << true;
        // b.report exists in both places. a.report moves up, the old b.report stays where it was,
        // so the old folder remains and the result is false.
        QTest::newRow("nothing is overwritten: the old one stays")
            << QStringList({"Vellora/crash-reports/a.report=old a",
                            "Vellora/crash-reports/b.report=old b", "crash-reports/b.report=new b"})
            << QStringList({"Vellora/crash-reports/b.report=old b", "crash-reports/a.report=old a",
                            "crash-reports/b.report=new b"})
            << false;
        QTest::newRow("a file where the old folder would be is not ours to move")
            << QStringList({"Vellora=a file"}) << QStringList({"Vellora=a file"}) << true;
        QTest::newRow("an old folder within the old folder")
            << QStringList({"Vellora/Vellora/x=x"}) << QStringList({"Vellora/Vellora/x=x"})
            << false;
    }

    void movesTheOldFolderUp()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, oldGone);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The new folder is root/Vellora. Entries starting with "Vellora/" in the data land one
        // level lower, in the old folder inside it.
        const QString folder = root.filePath(QStringLiteral("Vellora"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(lay(folder, before));
        QCOMPARE(vellora::app::settings::moveOldDataFolder(folder), oldGone);
        // The whole tree below the new folder is compared, so a leftover fails the row just as a
        // missing file does.
        QCOMPARE(contents(folder), after);
    }

    void aMissingFolderIsNoFault()
    {
        QTemporaryDir root;
        // A folder that does not exist counts as success, and the call must not create it.
        QVERIFY(vellora::app::settings::moveOldDataFolder(root.filePath(QStringLiteral("none"))));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("none"))));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)

#include "test_datafolder.moc"
