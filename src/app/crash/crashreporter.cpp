// SPDX-License-Identifier: MIT
#include "app/crash/crashreporter.h"

#include "app/crash/crashhandler.h"
#include "app/crash/crashreportsender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace vellora::app::crash {
namespace {

// The sending thread: sendInBackground sets it, stopSending deletes and clears it, and
// crashReportSendingThread hands it out read-only. It stays nullptr when no start found its
// folder.
QThread *s_sendingThread = nullptr;

// Runs as the application object is destroyed. A QThread must not be destroyed while it
// runs, so sending stops here; a report not yet accepted stays for the next start.
void stopSending()
{
    // quit ends the thread's event loop and wait blocks until the thread has returned. Only then
    // may the QThread be deleted.
    s_sendingThread->quit();
    s_sendingThread->wait();
    delete s_sendingThread;
    s_sendingThread = nullptr;
}

void sendInBackground(const QString &reportsFolder, const QUrl &serviceAddress)
{
    // Made without a parent: stopSending owns and deletes it.
    s_sendingThread = new QThread;
    s_sendingThread->setObjectName(QStringLiteral("crash report sender"));
    auto *sender = new CrashReportSender(reportsFolder, serviceAddress);
    // The sender has no parent so that it can move. Its start slot, connected next, then runs on
    // the sending thread once that thread starts.
    sender->moveToThread(s_sendingThread);
    QObject::connect(s_sendingThread, &QThread::started, sender, &CrashReportSender::start);
    // A direct connection: finished is emitted on the sending thread, and quit is called there at
    // once rather than queued to the main thread.
    QObject::connect(sender, &CrashReportSender::finished, s_sendingThread, &QThread::quit,
                     Qt::DirectConnection);
    QObject::connect(s_sendingThread, &QThread::finished, sender, &QObject::deleteLater);
    // Registered only after the thread exists, so stopSending never finds nullptr. The started
    // guard keeps this to a single registration.
    qAddPostRoutine(stopSending);
    s_sendingThread->start(QThread::LowPriority);
}

} // namespace

void startCrashReporter(const QString &serviceAddress)
{
    // An empty location leaves an empty folder. The overload then reports noReportsFolder, and
    // this caller ignores the result.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    startCrashReporter(serviceAddress, dataFolder.isEmpty()
                                           ? QString()
                                           : dataFolder + QStringLiteral("/crash-reports"));
}

CrashReporterStart startCrashReporter(const QString &serviceAddress, const QString &reportsFolder)
{
    // exchange returns the old value: the first call, even across threads, sees false. Every later
    // call sees true, even after a start that failed.
    static std::atomic<bool> started{false};
    if (started.exchange(true)) {
        return CrashReporterStart::alreadyStarted;
    }
    // Checked in order: no folder, folder not made, handlers not installed. The handlers get the
    // absolute path in the file system's 8-bit encoding.
    if (reportsFolder.isEmpty() || !QDir().mkpath(reportsFolder) ||
        !installCrashHandlers(
            QFile::encodeName(QDir(reportsFolder).absolutePath()).toStdString())) {
        return CrashReporterStart::noReportsFolder;
    }
    // Sending starts only after the handlers are in place.
    sendInBackground(reportsFolder, QUrl(serviceAddress));
    return CrashReporterStart::started;
}

const QThread *crashReportSendingThread()
{
    return s_sendingThread;
}

} // namespace vellora::app::crash
