// SPDX-License-Identifier: MIT
// The desktop declarations: the UBL document type and the launcher.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the path of a file in the source tree's packaging folder. VELLORA_SOURCE_DIR must be
// defined by the build as a string literal, because it is joined to "/packaging/" at compile time.
// The name is taken as Latin-1, so plain ASCII file names are expected.
QString packagingFile(const char *name)
{
    return QStringLiteral(VELLORA_SOURCE_DIR "/packaging/") + QLatin1String(name);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot of the same name without the suffix, and QFETCH reads the current row's columns by the
// names given to addColumn.
class TestPackaging : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a file name with the type its extension alone should give. The upper-case row
    // shows the UBL glob matches case-insensitively. The last row shows that registering the UBL
    // type does not take over ordinary .xml files.
    void ublTypeIsKnownByItsGlob_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("type");
        QTest::newRow("*.ubl") << "invoice.ubl"
                               << "application/x-vellora-ubl";
        QTest::newRow("*.UBL") << "INVOICE.UBL"
                               << "application/x-vellora-ubl";
        QTest::newRow("*.xml stays XML") << "invoice.xml"
                                         << "application/xml";
    }

    void ublTypeIsKnownByItsGlob()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, type);
        // MatchExtension makes the lookup use only the name and never open the file, so none of
        // these files needs to exist.
        const QMimeType mime =
            QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        QCOMPARE(mime.name(), type);
    }

    // The expected comment strings are compared exactly, so a change to the comment text in the
    // package file must be copied here.
    void invoiceTypesAreKindsOfXml_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("comment");
        QTest::newRow("UBL") << "application/x-vellora-ubl"
                             << "UBL invoice or credit note";
        QTest::newRow("CII") << "application/x-vellora-cii"
                             << "CII invoice or credit note";
    }

    void invoiceTypesAreKindsOfXml()
    {
        QFETCH(QString, type);
        QFETCH(QString, comment);
        // mimeTypeForName returns an invalid type when the name is unknown, which is why validity
        // is checked before inherits and comment are used.
        const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
        QVERIFY(mime.isValid());
        QVERIFY(mime.inherits(QStringLiteral("application/xml")));
        QCOMPARE(mime.comment(), comment);
    }

    // The launcher opens Vellora's own types; PDFs (Factur-X, ZUGFeRD) and any XML file are
    // offered by an entry of their own, hidden from the menus and ranked below the others.
    void entriesOpenFilesAndDeclareTheTypes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("extraLines"); // besides the ones both entries hold
        QTest::newRow("launcher") << "io.github.vellora.Vellora.desktop"
                                  << QStringList(
                                         {"application/x-vellora-ubl", "application/x-vellora-cii"})
                                  << QStringList({"Categories=Office;Finance;Viewer;"});
        QTest::newRow("open with")
            << "zz-vellora-open-with.desktop"
            << QStringList({"application/pdf", "application/xml", "text/xml"})
            << QStringList({"NoDisplay=true", "InitialPreference=0"});
    }

    // Checks the desktop entry line by line. The group header must be the very first line. Each
    // key shared by both entries, plus the row's extra lines, must appear as a whole line with
    // exactly that text, and the declared MIME types must match the row's set.
    void entriesOpenFilesAndDeclareTheTypes()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, types);
        QFETCH(QStringList, extraLines);
        QFile entry(packagingFile(qPrintable(file)));
        // Text mode turns CRLF into LF on read, so splitting on '\n' leaves no stray '\r' that
        // would make whole-line comparisons fail.
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        // value(0) yields an empty string instead of failing on an empty list, so an empty file
        // fails this comparison rather than crashing.
        QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
        for (const QString &line :
             QStringList({"Type=Application", "Name=Vellora", "Exec=vellora %F",
                          "Icon=io.github.vellora.Vellora", "StartupWMClass=Vellora"}) +
                 extraLines) {
            // QVERIFY2 prints the missing line, so a failure names which key or value is absent.
            QVERIFY2(lines.contains(line), qPrintable(line));
        }
        const QStringList mimeLine = lines.filter(QRegularExpression(QStringLiteral("^MimeType=")));
        // Exactly one MimeType line is allowed; a second one would make the declared set
        // ambiguous.
        QCOMPARE(mimeLine.size(), 1);
        // mid(9) drops the nine characters of "MimeType=". SkipEmptyParts discards the empty piece
        // after the trailing ';'. For example, "MimeType=a;b;" gives ["a", "b"].
        QStringList declared = mimeLine.front().mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        declared.sort();
        // Both lists are sorted so that the order of the types in the file does not matter.
        types.sort();
        QCOMPARE(declared, types);
        // Offered, never preferred: no rank above the other applications of a type.
        const QStringList ranks =
            lines.filter(QRegularExpression(QStringLiteral("^InitialPreference=")));
        for (const QString &rank : ranks) {
            // mid(18) drops "InitialPreference=", which is 18 characters. toInt returns 0 for text
            // that is not a number, so such a value also passes. "InitialPreference=0" gives 0,
            // which is below 1.
            QVERIFY2(rank.mid(18).toInt() < 1, qPrintable(rank));
        }
    }
};

// The test needs its own main because the XDG variables must be set before QCoreApplication exists
// and before the MIME database is first read.
int main(int argc, char **argv)
{
    // A data folder holding only our type, searched before the system's.
    QTemporaryDir dir;
    // The temporary folder is deleted when dir goes out of scope at the end of main, after every
    // test has run.
    QDir(dir.path()).mkpath(QStringLiteral("mime/packages"));
    // Copying the package into mime/packages of a data folder lets QMimeDatabase find the UBL type
    // without installing it system-wide.
    QFile::copy(packagingFile("vellora-ubl.xml"),
                dir.filePath(QStringLiteral("mime/packages/vellora-ubl.xml")));
    // The temporary folder comes first and /usr/share after it. The system's own types, such as
    // application/xml and application/pdf, therefore stay known, and the inherits check has a
    // parent to find.
    qputenv("XDG_DATA_DIRS", (dir.path() + QStringLiteral(":/usr/share")).toLocal8Bit());
    // The user data folder points inside the temporary folder, where nothing exists, so MIME
    // packages in the user's own home cannot change the results.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
    QCoreApplication application(argc, argv);
    TestPackaging test;
    // qExec runs the slots in the order they are declared and reads Qt Test options from argv.
    return QTest::qExec(&test, argc, argv);
}

#include "test_packaging.moc"
