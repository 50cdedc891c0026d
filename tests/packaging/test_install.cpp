// SPDX-License-Identifier: MIT
// The installed tree: files in their freedesktop places, one application id throughout,
// and invoices typed by content through the installed MIME cache. The tree is installed by
// the install_tree fixture; XDG_DATA_DIRS points at it before the system's data.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One id names the desktop entry, the metainfo file and the icon files, and is the value of Icon=
// and of the metainfo's id, launchable and icon; the tests below compare them all against it.
const QString appId = QStringLiteral("io.github.vellora.Vellora");
// The package's two invoice types; the PDF and XML types below are the ones files must keep when
// they are not invoices.
const QString ublType = QStringLiteral("application/x-vellora-ubl");
const QString ciiType = QStringLiteral("application/x-vellora-cii");
const QString pdfType = QStringLiteral("application/pdf");
const QString xmlType = QStringLiteral("application/xml");

// Set for the run against a MIME database of the type alone, searched before the system's.
bool mimeApart()
{
    // Only the variable's presence matters; its value is never read.
    return qEnvironmentVariableIsSet("VELLORA_MIME_APART");
}

QString installed(const QString &relative)
{
    // VELLORA_INSTALL_PREFIX is a string literal joined to the slash by literal concatenation, so
    // the prefix is fixed when the test is built.
    return QStringLiteral(VELLORA_INSTALL_PREFIX "/") + relative;
}

QString corpusFile(const char *relative)
{
    // The shared corpus lives one level above the source tree; typeIsFoundByContent skips its rows
    // when a file is absent.
    return QStringLiteral(VELLORA_SOURCE_DIR "/../shared/corpus/") + QLatin1String(relative);
}

QString dataFile(const char *relative)
{
    return QStringLiteral(VELLORA_TEST_DATA_DIR "/") + QLatin1String(relative);
}

// The value of `key` in the [Desktop Entry] group of a desktop file.
QString desktopValue(const QString &path, const QString &key)
{
    // Scans every line of the file, not only one group, and returns what follows the first line
    // starting with key and =; a localised key such as Name[de]= never matches. An unreadable file
    // or a missing key gives an empty string.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size());
        }
    }
    return {};
}

// What the metainfo file says about the application, element by element.
struct Metainfo
{
    QString id;
    QString launchable;
    QString icon;
    QString releaseVersion;
    QStringList mediaTypes;
    QStringList binaries;
    QStringList screenshotImages;
};

// Start elements are read at any depth: single fields keep the text of the last matching element,
// so with several releases the last version wins, while lists gather each occurrence in file
// order. An unreadable file leaves every field empty, which then fails the comparisons.
Metainfo readMetainfo(const QString &path)
{
    Metainfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return info;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("release")) {
            info.releaseVersion = xml.attributes().value(QLatin1String("version")).toString();
        } else if (name == QLatin1String("id")) {
            info.id = xml.readElementText();
        } else if (name == QLatin1String("launchable")) {
            info.launchable = xml.readElementText();
        } else if (name == QLatin1String("icon")) {
            info.icon = xml.readElementText();
        } else if (name == QLatin1String("mediatype")) {
            info.mediaTypes << xml.readElementText();
        } else if (name == QLatin1String("binary")) {
            info.binaries << xml.readElementText();
        } else if (name == QLatin1String("image")) {
            info.screenshotImages << xml.readElementText();
        }
    }
    return info;
}

} // namespace

// Each private slot is a test; a slot whose name ends in _data fills the table its twin is run
// against once per row.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    // Rows give a path under the prefix and whether the executable bit must be set; the module's
    // path takes its library directory from the build.
    void filesAreInTheirPlaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("viewer") << "bin/vellora" << true;
        QTest::newRow("dump") << "bin/vellora-dump" << true;
        QTest::newRow("pdf module")
            << QStringLiteral(VELLORA_INSTALL_LIBDIR "/vellora/libvellora-pdf.so") << false;
        QTest::newRow("launcher") << "share/applications/" + appId + ".desktop" << false;
        // This second entry is the one xdg-mime names for PDF when no other viewer is installed,
        // as the last bare-desktop row expects.
        QTest::newRow("open with") << "share/applications/zz-vellora-open-with.desktop" << false;
        QTest::newRow("metainfo") << "share/metainfo/" + appId + ".metainfo.xml" << false;
        QTest::newRow("mime package") << "share/mime/packages/vellora-ubl.xml" << false;
        QTest::newRow("scalable icon")
            << "share/icons/hicolor/scalable/apps/" + appId + ".svg" << false;
    }

    void filesAreInTheirPlaces()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo info(installed(path));
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        QVERIFY(info.size() > 0);
        // Compared both ways: the programs must be executable and the data files must not be.
        QCOMPARE(info.isExecutable(), executable);
    }

    void iconHasEveryFixedSize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            QTest::newRow(qPrintable(QStringLiteral("%1px").arg(size))) << size;
        }
    }

    // Both %1 take the size, giving for example 48x48, and the second arg fills %2 with the id.
    void iconHasEveryFixedSize()
    {
        QFETCH(int, size);
        const QString path =
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(size, size));
        // Drawn, not blank: the corners are clear and the middle is the sheet.
        const QImage image = reader.read();
        // A clear corner and a centre alpha above 200 of 255 show the image was drawn, neither
        // left blank nor filled edge to edge.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 200);
    }

    void launcherMetainfoAndIconNameOneApplication()
    {
        const QString desktop = installed("share/applications/" + appId + ".desktop");
        // Icon= must name the theme icon by id, the name of the hicolor files checked above.
        QCOMPARE(desktopValue(desktop, QStringLiteral("Icon")), appId);
        QCOMPARE(desktopValue(desktop, QStringLiteral("Exec")), QStringLiteral("vellora %F"));

        const Metainfo info = readMetainfo(installed("share/metainfo/" + appId + ".metainfo.xml"));
        QCOMPARE(info.id, appId);
        QCOMPARE(info.launchable, appId + ".desktop");
        QCOMPARE(info.icon, appId);
        QCOMPARE(info.releaseVersion, QStringLiteral(VELLORA_VERSION));
        // The order counts: QStringList comparison goes element by element.
        QCOMPARE(info.binaries, QStringList({"vellora", "vellora-dump"}));

        // Every type the metainfo promises is one the launcher opens and the MIME cache knows.
        const QStringList launcherTypes = desktopValue(desktop, QStringLiteral("MimeType"))
                                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVERIFY(!info.mediaTypes.isEmpty());
        for (const QString &type : info.mediaTypes) {
            QVERIFY2(launcherTypes.contains(type), qPrintable(type));
            // isValid is false for a name the MIME database does not know.
            QVERIFY2(QMimeDatabase().mimeTypeForName(type).isValid(), qPrintable(type));
        }

        // Screenshots are published from docs/screenshots/: each one named must be there.
        for (const QString &url : info.screenshotImages) {
            QVERIFY2(url.startsWith(QLatin1String("https://")), qPrintable(url));
            // section with -1 keeps what follows the last slash, the file name the URL ends in.
            const QString name = url.section(QLatin1Char('/'), -1);
            QVERIFY2(
                QFileInfo::exists(QStringLiteral(VELLORA_SOURCE_DIR "/docs/screenshots/") + name),
                qPrintable(name));
        }
    }

    // `type`: in the system's database, where the package puts the type. `typeApart`: in a
    // database of its own searched first (an install under /usr/local or ~/.local), where
    // Qt 6.4 lets the system's XML magic win over ours; what must hold there is that no
    // plain XML file is taken for an invoice. Empty: not asserted apart.
    void typeIsFoundByContent_data()
    {
        // An empty typeApart skips the row in the separate-database run; fromCorpus marks rows
        // whose file may be absent.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeApart");
        QTest::addColumn<bool>("fromCorpus");
        QTest::newRow("Invoice named .xml")
            << corpusFile("ubl/peppol-bis3/base-example.xml") << ublType << QString() << true;
        QTest::newRow("CreditNote named .xml")
            << corpusFile("ubl/peppol-bis3/base-creditnote-correction.xml") << ublType << QString()
            << true;
        QTest::newRow("Invoice with a prefixed root in a business document header")
            << corpusFile("ubl/oxalis/peppol-bis-invoice-sbdh.xml") << ublType << QString() << true;
        QTest::newRow("Invoice in a business document header")
            << corpusFile("ubl/vefa-validator/sbdh-ehf-invoice-2.0.xml") << ublType << QString()
            << true;
        QTest::newRow("CII invoice")
            << corpusFile("odd/en16931/CII_example1.xml") << ciiType << QString() << true;
        QTest::newRow("XRechnung CII invoice")
            << corpusFile("cii/xrechnung-testsuite/01.01a-INVOICE_uncefact.xml") << ciiType
            << QString() << true;
        QTest::newRow("Factur-X PDF stays PDF")
            << corpusFile("cii/zugferd-for-delphi/MINIMUM_Buchungshilfe.pdf") << pdfType << pdfType
            << true;
        QTest::newRow("CII invoice in the repository")
            << dataFile("packaging/cii-invoice.xml") << ciiType << QString() << false;
        QTest::newRow("ZUGFeRD 1.0 stays XML")
            << dataFile("packaging/zugferd1-invoice.xml") << xmlType << xmlType << false;
        QTest::newRow("stylesheet naming the CII namespace stays XML")
            << dataFile("packaging/cii-stylesheet.xml") << xmlType << xmlType << false;
        QTest::newRow("CreditNote in a SOAP envelope")
            << dataFile("packaging/creditnote-in-soap.xml") << ublType << QString() << false;
        QTest::newRow("Invoice without XML declaration")
            << dataFile("packaging/invoice-no-declaration.xml") << ublType << ublType << false;
        QTest::newRow("Invoice in the repository")
            << dataFile("header-invoice.xml") << ublType << QString() << false;
        QTest::newRow("UBL Order stays XML")
            << dataFile("app/not-ubl.xml") << xmlType << xmlType << false;
        QTest::newRow("stylesheet naming the UBL namespace stays XML")
            << dataFile("packaging/ubl-stylesheet.xml") << xmlType << xmlType << false;
        QTest::newRow("plain XML without declaration stays XML")
            << dataFile("packaging/plain-no-declaration.xml") << xmlType << xmlType << false;
    }

    void typeIsFoundByContent()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(QString, typeApart);
        QFETCH(bool, fromCorpus);
        // Only corpus rows may be skipped for a missing file; a repository file that is missing
        // fails at the next check.
        if (fromCorpus && !QFileInfo::exists(path)) {
            QSKIP("the shared corpus is not beside the repository");
        }
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // In the separate-database run typeApart replaces the expected type, or the row is skipped
        // when it has none.
        if (mimeApart()) {
            if (typeApart.isEmpty()) {
                QSKIP("not fixed for a database of its own");
            }
            type = typeApart;
        }
        // The default match mode weighs content against the name, so a file named .xml can still
        // come out as an invoice type.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
    }

    void typeIsFoundByName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("type");
        QTest::newRow("*.ubl") << "invoice.ubl" << ublType;
        // The upper-case name must match too, so the .ubl glob has to be case-insensitive.
        QTest::newRow("*.UBL") << "INVOICE.UBL" << ublType;
        // Only the name to go by: XML, the heavier glob.
        QTest::newRow("*.xml") << "invoice.xml" << xmlType;
    }

    void typeIsFoundByName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, type);
        // MatchExtension goes by the name alone; the file need not exist.
        QCOMPARE(QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name(),
                 type);
    }

    void noDefaultApplicationIsSet()
    {
        // Vellora is offered for PDFs, never made their default: the install holds no
        // mimeapps.list (nor any other defaults list) that would name it.
        QStringList lists;
        // Walks every file under the prefix, in all subdirectories, gathering any name ending in
        // mimeapps.list or equal to defaults.list; comparing with an empty list prints whatever
        // was found.
        QDirIterator it(QStringLiteral(VELLORA_INSTALL_PREFIX), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (name.endsWith(QLatin1String("mimeapps.list")) ||
                name == QLatin1String("defaults.list")) {
                lists << it.filePath();
            }
        }
        QCOMPARE(lists, QStringList());
    }

    // What xdg-mime answers on a desktop without any mimeapps.list, as on a bare system:
    // the installed entries, the MIME cache of the launchers that the package's trigger
    // builds, and the applications of another package. Vellora is offered for PDFs and XML
    // and must not become their default.
    void defaultApplicationOnABareDesktop_data()
    {
        // Each entry becomes a desktop file named by the part before the equals sign, whose
        // MimeType line is the part after it.
        QTest::addColumn<QStringList>("others"); // FILE.desktop=TYPE;TYPE;
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        const QString mupdf = QStringLiteral("mupdf.desktop=application/pdf;application/x-pdf;");
        const QString gedit = QStringLiteral("org.gnome.gedit.desktop=text/plain;application/xml;");
        QTest::newRow("PDF beside MuPDF") << QStringList({mupdf}) << pdfType << "mupdf.desktop";
        QTest::newRow("PDF beside Evince")
            << QStringList({"org.gnome.Evince.desktop=application/pdf;"}) << pdfType
            << "org.gnome.Evince.desktop";
        QTest::newRow("PDF beside Okular")
            << QStringList({"org.kde.okular.desktop=application/pdf;"}) << pdfType
            << "org.kde.okular.desktop";
        QTest::newRow("PDF beside zathura")
            << QStringList({"org.pwmt.zathura-pdf-mupdf.desktop=application/pdf;"}) << pdfType
            << "org.pwmt.zathura-pdf-mupdf.desktop";
        QTest::newRow("PDF beside two viewers")
            << QStringList({"qpdfview.desktop=application/pdf;", "atril.desktop=application/pdf;"})
            << pdfType << "atril.desktop";
        // Names that sort after "vellora": the entry's own name must still come last.
        QTest::newRow("PDF beside xpdf")
            << QStringList({"xpdf.desktop=application/pdf;"}) << pdfType << "xpdf.desktop";
        QTest::newRow("PDF beside xreader")
            << QStringList({"xreader.desktop=application/pdf;"}) << pdfType << "xreader.desktop";
        QTest::newRow("PDF beside zathura, named by itself")
            << QStringList({"zathura.desktop=application/pdf;"}) << pdfType << "zathura.desktop";
        QTest::newRow("XML beside an editor")
            << QStringList({gedit}) << xmlType << "org.gnome.gedit.desktop";
        QTest::newRow("text/xml beside a browser")
            << QStringList({"firefox-esr.desktop=text/html;text/xml;"}) << "text/xml"
            << "firefox-esr.desktop";
        // Vellora's own types are its own, whatever else is there.
        QTest::newRow("UBL invoice")
            << QStringList({mupdf, gedit}) << ublType << appId + ".desktop";
        QTest::newRow("CII invoice")
            << QStringList({mupdf, gedit}) << ciiType << appId + ".desktop";
        // Alone, Vellora is what there is: it is offered.
        QTest::newRow("PDF, no other viewer")
            << QStringList() << pdfType << "zz-vellora-open-with.desktop";
    }

    void defaultApplicationOnABareDesktop()
    {
        QFETCH(QStringList, others);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // Both tools are required; their absence fails the test rather than skipping it.
        for (const char *tool : {"xdg-mime", "update-desktop-database"}) {
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: scripts/install-deps.sh installs it")
                                    .arg(QLatin1String(tool))));
        }
        // The temporary root is the only data and configuration tree the query sees, and it is
        // removed when root goes out of scope.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir applications(root.filePath(QStringLiteral("share/applications")));
        QVERIFY(QDir().mkpath(applications.path()));
        const QDir installedEntries(installed(QStringLiteral("share/applications")));
        const QStringList entries =
            installedEntries.entryList({QStringLiteral("*.desktop")}, QDir::Files);
        // Exactly two entries are expected, the launcher and the open-with entry; both are copied
        // beside the other applications' entries.
        QCOMPARE(entries.size(), 2);
        for (const QString &entry : entries) {
            QVERIFY(QFile::copy(installedEntries.filePath(entry), applications.filePath(entry)));
        }
        for (const QString &other : std::as_const(others)) {
            const QString name = other.section(QLatin1Char('='), 0, 0);
            QFile file(applications.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
            // Name and Exec come from the second-to-last dot-separated part:
            // org.gnome.gedit.desktop gives gedit, mupdf.desktop gives mupdf.
            file.write(
                QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%1 %f\n"
                               "MimeType=%2\n")
                    .arg(name.section(QLatin1Char('.'), -2, -2), other.section(QLatin1Char('='), 1))
                    .toUtf8());
        }
        QProcess update;
        // update-desktop-database writes the MIME cache of the launchers into the applications
        // folder given; it must finish within 30 seconds and exit with 0.
        update.start(QStringLiteral("update-desktop-database"), {applications.path()});
        QVERIFY(update.waitForFinished(30000));
        QCOMPARE(update.exitCode(), 0);

        // A session with no desktop of its name and no mimeapps.list anywhere.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           root.filePath(QStringLiteral("home/data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           root.filePath(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("etc")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("share")));
        QProcess query;
        query.setProcessEnvironment(environment);
        // xdg-mime query default prints the desktop file it would open the type with.
        query.start(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), type});
        QVERIFY(query.waitForFinished(30000));
        QCOMPARE(query.exitCode(), 0);
        // trimmed drops the newline that ends the answer.
        QCOMPARE(QString::fromUtf8(query.readAllStandardOutput()).trimmed(), expected);
    }

    void ublFileWithoutUblContentIsStillUbl()
    {
        // A *.ubl name is the user's word: even a truncated file is offered to Vellora, which
        // then says what is wrong with it.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("broken.ubl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content stops before any root element could be recognised, so the *.ubl name alone
        // has to decide the type.
        file.write("<?xml version=\"1.0\"?><Inv");
        file.close();
        QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName()).name(), ublType);
    }

    void installedProgramsTellTheirVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("vellora") << "bin/vellora"
                                 << "Vellora";
        QTest::newRow("vellora-dump") << "bin/vellora-dump"
                                      << "vellora-dump";
    }

    void installedProgramsTellTheirVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QProcess process;
        // The full environment is kept and only the variables that could name a display are taken
        // out.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display at all: --version is answered in the terminal.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(installed(program), {QStringLiteral("--version")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // Standard output must be exactly the name, a space, the build's version and a newline,
        // with nothing on standard error.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 name + QStringLiteral(" " VELLORA_VERSION "\n"));
        QCOMPARE(process.readAllStandardError(), QByteArray());
    }

    // The installed dump finds the installed PDF module (through its run path, not the build
    // folder's) and reads the invoice a Factur-X PDF embeds.
    void installedDumpReadsAPdf()
    {
        QProcess process;
        process.start(installed(QStringLiteral("bin/vellora-dump")),
                      {corpusFile("cii/zugferd-corpus/EN16931_Einfach_negativePaymentDue.pdf")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        const QByteArray output = process.readAllStandardOutput();
        // On failure the message shows the first 400 bytes of the output.
        QVERIFY2(output.contains("\"documentID\": \"471102\""), output.left(400).constData());
    }
};

// Runs every slot under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestInstall)

#include "test_install.moc"
