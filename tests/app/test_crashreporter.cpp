// SPDX-License-Identifier: MIT
#include "app/crash/crashreporter.h"
#include "app/crash/crashreportsender.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/wait.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <vector>

using namespace std::chrono_literals;
using vellora::app::crash::CrashReporterStart;
using vellora::app::crash::CrashReportSender;

namespace {

// The document the crashing child holds in memory; no report may quote it.
constexpr char documentText[] =
    "<Invoice><ID>INV-SECRET-4711</ID><AccountingCustomerParty><Party><PartyName>"
    "<Name>Geheimkunde Lindqvist GmbH</Name></PartyName></Party></AccountingCustomerParty>"
    "</Invoice>";
// Substrings of the child's in-memory document. Every crash report is checked to contain neither,
// so a report that quotes the document fails the test.
const QByteArray documentMarkers[] = {"SECRET-4711", "Lindqvist"};

// Builds the folder where the child is expected to write its reports under the given data home.
// Tests pass the same data home as XDG_DATA_HOME, so reports land inside the temporary directory.
QString reportsFolderUnder(const QString &dataHome)
{
    return dataHome + QStringLiteral("/Vellora/Vellora/crash-reports");
}

// Lists only files matching crash-*.txt, sorted by name. Because the names begin with a UTC stamp,
// name order is crash order, and unrelated files such as notes.txt are left out.
QStringList reportNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
}

// Outcome of a spawned child. The pid stays -1 when spawning fails, and status holds the raw
// waitpid value, which is decoded with WIFSIGNALED/WTERMSIG or WIFEXITED/WEXITSTATUS.
struct ChildEnd
{
    pid_t pid = -1;
    int status = 0;
};

// Runs the crashing child with its data folder at `dataHome` and its standard error into
// `stderrPath`, and waits for it to end.
ChildEnd runCrashChild(const QByteArray &mode, const QString &dataHome, const QString &stderrPath,
                       const QString &serviceAddress = QString())
{
    // Starts from the test's own environment so the child still finds what it needs. It then
    // points both XDG_DATA_HOME and HOME at the temporary folder, so no report touches the real
    // user data.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("HOME"), dataHome);
    // In a sanitizer build the child dies of its signals as a plain build would.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigill=0:"
                                      "handle_sigfpe=0:handle_abort=0"));
    // toLocal8Bit returns temporaries. Keeping the byte arrays in this vector keeps the pointers
    // in envp valid until posix_spawn has used them.
    std::vector<QByteArray> environmentEntries;
    for (const QString &entry : environment.toStringList()) {
        environmentEntries.push_back(entry.toLocal8Bit());
    }
    std::vector<char *> envp;
    for (QByteArray &entry : environmentEntries) {
        envp.push_back(entry.data());
    }
    // The environment array handed to posix_spawn must end with a null pointer.
    envp.push_back(nullptr);

    // argv needs mutable char pointers, so each argument gets its own byte array. The child takes
    // a mode, the document text and optionally a service address; an empty address puts a null in
    // the fourth slot and ends argv there.
    QByteArray program = VELLORA_CRASH_CHILD;
    QByteArray modeArgument = mode;
    QByteArray documentArgument = documentText;
    QByteArray addressArgument = serviceAddress.toLocal8Bit();
    char *argv[] = {program.data(), modeArgument.data(), documentArgument.data(),
                    serviceAddress.isEmpty() ? nullptr : addressArgument.data(), nullptr};

    // The only file action reopens the child's standard error onto stderrPath, truncated, so the
    // test can later read what a chained terminate handler printed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, QFile::encodeName(stderrPath),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildEnd end;
    const int spawned =
        posix_spawn(&end.pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // When posix_spawn returns an error number the pid is not meaningful. It is reset to -1 so
    // callers' end.pid > 0 checks catch the failure.
    if (spawned != 0) {
        end.pid = -1;
        return end;
    }
    // Blocks until the child ends; status stays 0 if waitpid fails.
    waitpid(end.pid, &end.status, 0);
    return end;
}

// A missing or unreadable file yields an empty array, so later contains() checks fail instead of
// the test crashing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE in a void helper only return from the helper on failure; the calling test
// carries on with the failure recorded.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

// A loopback HTTP service that answers each request with one status line (or, when that is
// empty, never answers) and records what it was sent.
class ReportService : public QObject
{
public:
    // What the service parsed from one request: the method from the request line, the Content-Type
    // value, and exactly Content-Length bytes of body.
    struct Request
    {
        QByteArray method;
        QByteArray contentType;
        QByteArray body;
    };

    // An empty status makes the service silent. listen picks a free loopback port, which address()
    // reads back.
    explicit ReportService(QByteArray status) : m_status(std::move(status))
    {
        connect(&m_server, &QTcpServer::newConnection, this, &ReportService::accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const
    {
        // The port is the one chosen at listen time; read() never checks the path.
        return QStringLiteral("http://127.0.0.1:%1/reports").arg(m_server.serverPort());
    }

    const QList<Request> &requests() const { return m_requests; }

private:
    // Drains every pending connection. Parenting each socket to the service keeps it alive while
    // its request is pending and frees it with the service.
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    // Runs on every readyRead, so it accumulates data into a per-socket buffer and returns early
    // until both the headers and the whole body have arrived. For example, a header block ending
    // at index 100 with Content-Length 36 needs at least 140 buffered bytes.
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        Request request;
        qsizetype contentLength = 0;
        // Splitting on '\n' leaves '\r' at each line end; trimmed() below strips it from header
        // names and values.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        request.method = lines.first().split(' ').first();
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            // A line without a colon gives colon == -1, so left(-1) is the whole line and it
            // matches neither header checked here.
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                contentLength = value.toLongLong();
            } else if (name == "content-type") {
                request.contentType = value;
            }
        }
        // headerEnd + 4 skips the "\r\n\r\n" separator. A request with no Content-Length header
        // counts as having an empty body.
        if (buffer.size() < headerEnd + 4 + contentLength) {
            return;
        }
        request.body = buffer.mid(headerEnd + 4, contentLength);
        // The buffer is dropped once a request is complete, so any later data on the same socket
        // is parsed from scratch.
        m_buffers.remove(socket);
        m_requests.append(request);
        // A silent service leaves the socket open and unanswered, so the sender has to time out or
        // be stopped.
        if (!m_status.isEmpty()) {
            socket->write("HTTP/1.1 " + m_status +
                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
    }

    QByteArray m_status;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};

// An address on which nothing listens.
QString closedPortAddress()
{
    // Binds a free port and then closes it, leaving an address where connections are refused
    // unless something else takes that port in the meantime.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/reports").arg(port);
}

// Chooses which address send() hands to the sender for a row.
enum class Service
{
    answering,  // answers with the row's status
    silent,     // takes the request and never answers
    closedPort, // refuses the connection
    none,       // the address is empty
};

} // namespace

// Registers Service as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Service)

class TestCrashReporter : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the child's crash mode, the signal it must die of, and the exact text of the
    // report's cause line. An uncaught exception ends in SIGABRT, but its cause names
    // std::terminate and the mangled exception type.
    void crashLeavesOneReport_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("cause");

        QTest::newRow("write to an unmapped address")
            << QByteArray("segv") << SIGSEGV << QByteArray("SIGSEGV");
        QTest::newRow("stack overflow")
            << QByteArray("stack-overflow") << SIGSEGV << QByteArray("SIGSEGV");
        QTest::newRow("abort()") << QByteArray("abort") << SIGABRT << QByteArray("SIGABRT");
        QTest::newRow("uncaught exception")
            << QByteArray("terminate") << SIGABRT
            << QByteArray("std::terminate, uncaught exception of type St13runtime_error");
        QTest::newRow("SIGBUS") << QByteArray("bus") << SIGBUS << QByteArray("SIGBUS");
        QTest::newRow("SIGILL") << QByteArray("ill") << SIGILL << QByteArray("SIGILL");
        QTest::newRow("SIGFPE") << QByteArray("fpe") << SIGFPE << QByteArray("SIGFPE");
    }

    void crashLeavesOneReport()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, signal);
        QFETCH(QByteArray, cause);

        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString stderrPath = dataHome.filePath(QStringLiteral("stderr.txt"));
        // One second of slack on each side, because the report's time has whole-second precision.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const ChildEnd end = runCrashChild(mode, dataHome.path(), stderrPath);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

        // It died of the signal, as it would have without the reporter.
        QVERIFY(end.pid > 0);
        // The child must end by the original signal, not by a normal exit; the raw status is
        // printed if it does not.
        QVERIFY2(WIFSIGNALED(end.status), qPrintable(QString::number(end.status)));
        QCOMPARE(WTERMSIG(end.status), signal);

        // Exactly one report must exist, named with a compact UTC stamp and the crashed child's
        // pid.
        const QString folder = reportsFolderUnder(dataHome.path());
        const QStringList names = reportNames(folder);
        QCOMPARE(names.size(), 1);
        const QRegularExpression namePattern(
            QStringLiteral(R"(^crash-(\d{8}T\d{6}Z)-(\d+)\.txt$)"));
        const QRegularExpressionMatch nameMatch = namePattern.match(names.first());
        QVERIFY2(nameMatch.hasMatch(), qPrintable(names.first()));
        QCOMPARE(nameMatch.captured(2).toLongLong(), qint64(end.pid));

        const QByteArray report = readAll(QDir(folder).filePath(names.first()));
        const QList<QByteArray> lines = report.split('\n');
        QVERIFY2(lines.size() > 6, report.constData());
        QCOMPARE(lines[0], QByteArray("Vellora crash report"));
        QCOMPARE(lines[1], QByteArray("version: " VELLORA_VERSION));
        QVERIFY2(lines[2].startsWith("time: "), lines[2].constData());
        const QDateTime time =
            QDateTime::fromString(QString::fromLatin1(lines[2].mid(6)), Qt::ISODate);
        QVERIFY2(time.isValid() && time >= before && time <= after, lines[2].constData());
        // The time line and the file name must carry the same second, in two formats.
        QCOMPARE(time.toString(QStringLiteral("yyyyMMddTHHmmssZ")), nameMatch.captured(1));
        QCOMPARE(lines[3], "cause: " + cause);

        // The backtrace went through the signal frame into the program's own code.
        const qsizetype backtraceLine = lines.indexOf("backtrace:");
        // indexOf returns -1 when the heading is absent; requiring > 0 also rules out the heading
        // being the first line.
        QVERIFY2(backtraceLine > 0, report.constData());
        // Only the text from the backtrace heading onward is searched, so a match elsewhere in the
        // report cannot pass.
        const QByteArray backtrace = report.mid(report.indexOf("backtrace:\n"));
        QVERIFY2(backtrace.contains("crashchild("), report.constData());

        // Checks that the report quotes no part of the document.
        for (const QByteArray &marker : documentMarkers) {
            QVERIFY2(!report.contains(marker), report.constData());
        }
        // Only terminate mode goes through a standard library handler that writes the exception
        // type to standard error.
        if (mode == "terminate") {
            // The previous terminate handler still had its say.
            QVERIFY(readAll(stderrPath)
                        .contains(
                            "terminate called after throwing an instance of 'std::runtime_error'"));
        }
    }

    // Each row sets how the service behaves, the status line it answers with, how many requests it
    // must receive, and whether the reports stay on disk. There are two reports, and only the 2xx
    // rows expect them deleted.
    void send_data()
    {
        QTest::addColumn<Service>("service");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("expectedRequests");
        QTest::addColumn<bool>("kept");

        QTest::newRow("200 OK: sent and deleted")
            << Service::answering << QByteArray("200 OK") << 2 << false;
        QTest::newRow("204 No Content: sent and deleted")
            << Service::answering << QByteArray("204 No Content") << 2 << false;
        QTest::newRow("500 Internal Server Error: kept")
            << Service::answering << QByteArray("500 Internal Server Error") << 2 << true;
        QTest::newRow("404 Not Found: kept")
            << Service::answering << QByteArray("404 Not Found") << 2 << true;
        QTest::newRow("302 Found: kept")
            << Service::answering << QByteArray("302 Found") << 2 << true;
        // After a timeout no further report is tried, so only the first one is posted.
        QTest::newRow("no answer before the timeout: kept, the rest not tried")
            << Service::silent << QByteArray() << 1 << true;
        QTest::newRow("closed port: kept") << Service::closedPort << QByteArray() << 0 << true;
        QTest::newRow("empty address: nothing sent, kept")
            << Service::none << QByteArray() << 0 << true;
    }

    void send()
    {
        QFETCH(Service, service);
        QFETCH(QByteArray, status);
        QFETCH(int, expectedRequests);
        QFETCH(bool, kept);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The stamps in the names, not the write order, decide which report is older; the newer
        // one is written first.
        const QByteArray older = "Vellora crash report\ncause: SIGSEGV\n";
        const QByteArray newer = "Vellora crash report\ncause: SIGABRT\n";
        writeFile(folder.filePath(QStringLiteral("crash-20240301T101500Z-88.txt")), newer);
        writeFile(folder.filePath(QStringLiteral("crash-20240229T235959Z-912.txt")), older);
        const QStringList before = reportNames(folder.path());

        ReportService reportService(status);
        QString address;
        switch (service) {
        case Service::answering:
        case Service::silent:
            address = reportService.address();
            break;
        case Service::closedPort:
            address = closedPortAddress();
            break;
        case Service::none:
            break;
        }

        // A 500 ms per-request timeout keeps the silent row short, well inside the five-second
        // wait below.
        CrashReportSender sender(folder.path(), QUrl(address), 500ms);
        QSignalSpy finished(&sender, &CrashReportSender::finished);
        sender.start();
        // finished may already have been emitted inside start(), so the spy is checked before it
        // waits.
        QVERIFY(finished.size() == 1 || finished.wait(5000));
        QCOMPARE(finished.size(), 1);
        // The signal's first argument must be 2 when both reports were accepted and 0 in every row
        // that keeps them.
        QCOMPARE(finished.first().first().toInt(), kept ? 0 : 2);

        QCOMPARE(reportService.requests().size(), expectedRequests);
        // Bodies must arrive oldest first and match the files byte for byte.
        const QByteArray oldestFirst[] = {older, newer};
        for (int i = 0; i < expectedRequests; ++i) {
            const ReportService::Request &request = reportService.requests()[i];
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.contentType, QByteArray("text/plain; charset=utf-8"));
            QCOMPARE(request.body, oldestFirst[i]);
        }
        // Kept reports must still be there under their original names; accepted ones must all be
        // gone.
        QCOMPARE(reportNames(folder.path()), kept ? before : QStringList());
    }

    void keepsTheTwentyNewest()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Written newest first, so that their order on disk is not the order of the crashes.
        QStringList names;
        // Counts down from 25 to 1 while prepending, which leaves names in ascending order.
        // names.mid(5) is therefore the twenty newest, days 06 to 25.
        for (int day = 25; day >= 1; --day) {
            const QString name =
                QStringLiteral("crash-202403%1T120000Z-7.txt").arg(day, 2, 10, QLatin1Char('0'));
            writeFile(folder.filePath(name), "Vellora crash report\n");
            names.prepend(name);
        }
        // A file that is not a report shares the folder and must survive the trimming.
        writeFile(folder.filePath(QStringLiteral("notes.txt")), "not a report");

        // An empty URL means nothing is sent, so only the trimming of old reports runs.
        CrashReportSender sender(folder.path(), QUrl());
        QSignalSpy finished(&sender, &CrashReportSender::finished);
        sender.start();
        QVERIFY(finished.size() == 1 || finished.wait(5000));

        QCOMPARE(reportNames(folder.path()), names.mid(5));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("notes.txt"))));
    }

    // Quitting while the service keeps a report waiting ends the program at once, normally,
    // and keeps the report for the next start.
    void quitWhileSending()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QString folder = reportsFolderUnder(dataHome.path());
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/crash-20240101T000000Z-1.txt"), "report");
        // An empty status makes this service accept the child's request and never answer it.
        ReportService silent(QByteArray{});

        QElapsedTimer timer;
        timer.start();
        const QString stderrPath = dataHome.filePath(QStringLiteral("stderr.txt"));
        // In quit mode the child is given the silent service's address, so its send is still
        // waiting when it quits.
        const ChildEnd end = runCrashChild("quit", dataHome.path(), stderrPath, silent.address());
        QVERIFY2(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0,
                 readAll(stderrPath).constData());
        // Passing this elapsed-time check shows the child did not wait for an answer before
        // ending.
        QCOMPARE_LT(timer.elapsed(), 5000); // well before the request would time out
        QCOMPARE(reportNames(folder), QStringList{QStringLiteral("crash-20240101T000000Z-1.txt")});
        // The report had been sent and was waiting for an answer when the program quit.
        QTRY_COMPARE(silent.requests().size(), 1);
    }

    // The reporter starts once per process, so this is the only test that starts it here.
    void startsOnceAndSendsAtTheNextStart()
    {
        // A run that crashed leaves a report...
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        // A real crash in a child leaves the report that the in-process start must then send.
        const ChildEnd crashed =
            runCrashChild("segv", dataHome.path(), dataHome.filePath(QStringLiteral("stderr.txt")));
        QVERIFY(WIFSIGNALED(crashed.status));
        const QString folder = reportsFolderUnder(dataHome.path());
        QCOMPARE(reportNames(folder).size(), 1);

        // ...which the next start sends in the background and deletes once accepted.
        ReportService accepting("200 OK");
        // The first start in this process must report started and begin sending the given folder
        // in the background.
        QCOMPARE(vellora::app::crash::startCrashReporter(accepting.address(), folder),
                 CrashReporterStart::started);
        QTRY_COMPARE(accepting.requests().size(), 1);
        // The body is the report the crashed child wrote, identified by its cause line.
        QVERIFY(accepting.requests().first().body.contains("\ncause: SIGSEGV\n"));
        QTRY_COMPARE(reportNames(folder), QStringList());
        // The sending thread stays reachable after it finishes; its pointer is kept to compare
        // after the second start.
        const QThread *sending = vellora::app::crash::crashReportSendingThread();
        QVERIFY(sending);
        QTRY_VERIFY(sending->isFinished());

        // A second start changes nothing: its folder's report is neither sent nor deleted.
        QTemporaryDir otherFolder;
        QVERIFY(otherFolder.isValid());
        writeFile(otherFolder.filePath(QStringLiteral("crash-20240101T000000Z-1.txt")), "report");
        ReportService other("200 OK");
        // A second start in the same process must return alreadyStarted and leave the new folder
        // alone.
        QCOMPARE(vellora::app::crash::startCrashReporter(other.address(), otherFolder.path()),
                 CrashReporterStart::alreadyStarted);
        // No sending started: the only sender is still the first one, and it has finished.
        QCOMPARE(vellora::app::crash::crashReportSendingThread(), sending);
        QVERIFY(sending->isFinished());
        QCOMPARE(other.requests().size(), 0);
        QCOMPARE(reportNames(otherFolder.path()).size(), 1);
        QCOMPARE(accepting.requests().size(), 1);
    }
};

// The GUI-less main still runs an event loop, which QSignalSpy::wait, QTRY_COMPARE and the
// services' sockets rely on.
QTEST_GUILESS_MAIN(TestCrashReporter)
#include "test_crashreporter.moc"
