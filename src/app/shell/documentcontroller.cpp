// SPDX-License-Identifier: MIT
#include "app/shell/documentcontroller.h"

#include "app/content/contentstate.h"
#include "app/preview/attachmentsaver.h"
#include "app/shell/documentwindow.h"
#include "ui/localization.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <filesystem>
#include <optional>
#include <thread>

namespace vellora::app::shell {

namespace {

// Preference key of the recent-files list, newest first.
constexpr const char *recentFilesKey = "recentFiles";

// The canonical form of an existing file's path, for telling whether it is already open.
QString canonicalPath(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist; the absolute path then stands
    // in, so such a path still compares.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

QStringList runOpenDialog(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Several files may be chosen; a cancelled dialog gives an empty list, which callers take as
    // "nothing to open".
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(documentFileFilters());
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

QString runSaveDialog(QWidget *parent, const QString &proposedPath)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(documentFileFilters());
    // Prefills the name and folder from the proposed path.
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString runExportDialog(QWidget *parent, const QString &proposedPath)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Offers the XML save filters; the default suffix adds ".xml" when the user types a name
    // without one.
    dialog.setNameFilters(preview::saveNameFilters(QStringLiteral("application/xml")));
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void runMessageBox(QWidget *parent, const DocumentMessage &message)
{
    QMessageBox box(QMessageBox::Warning,
                    ui::localized(QT_TRANSLATE_NOOP("Localizable", "app.name")), message.text,
                    QMessageBox::Ok, parent);
    // The headline goes in the main text, the reason beneath it in smaller type.
    box.setInformativeText(message.reason);
    box.exec();
}

void runAboutPanel(QWidget *parent)
{
    QMessageBox::about(parent, ui::localized(QT_TRANSLATE_NOOP("Localizable", "app.about")),
                       aboutText());
}

} // namespace

QString aboutText()
{
    // Every part is HTML-escaped because the about box renders rich text: a translation holding
    // "<" would otherwise be read as markup.
    return QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p><p>%4</p>")
        .arg(ui::localized(QT_TRANSLATE_NOOP("Localizable", "app.name")).toHtmlEscaped(),
             ui::localized(QT_TRANSLATE_NOOP("Localizable", "Version %1"))
                 .arg(QStringLiteral(VELLORA_VERSION))
                 .toHtmlEscaped(),
             // The same words as the command line's help, so the two never disagree on what
             // the viewer reads.
             ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.description"))
                 .toHtmlEscaped(),
             ui::localized(QT_TRANSLATE_NOOP("Localizable",
                                             "Checks them against the EN 16931 rules, "
                                             "offline. Built with Qt, libxml2, libqpdf, "
                                             "poppler, ICU and libqrencode; icons from KDE "
                                             "Breeze."))
                 .toHtmlEscaped());
}

QString readErrorReason(const parser::DocumentReadError &error)
{
    using Kind = parser::DocumentReadError::Kind;
    switch (error.kind) {
    case Kind::notFound:
        return ui::localized(QT_TRANSLATE_NOOP("Localizable", "no such file"));
    case Kind::notRegularFile:
        return error.isFolder
                   ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "is a folder"))
                   : ui::localized(QT_TRANSLATE_NOOP("Localizable", "not a regular file"));
    // The reader's own reason is used only when it carries a system error; otherwise a generic
    // phrase.
    case Kind::unreadable:
        // The system's own words for its error.
        return error.systemError != 0
                   ? QString::fromStdString(error.reason)
                   : ui::localized(QT_TRANSLATE_NOOP("Localizable", "cannot be read"));
    case Kind::notUtf8:
        if (error.encoding) {
            return ui::localized(QT_TRANSLATE_NOOP("Localizable", "not UTF-8: %1 detected"))
                .arg(QString::fromStdString(*error.encoding));
        }
        return ui::localized(
                   QT_TRANSLATE_NOOP("Localizable", "not UTF-8: invalid byte sequence at byte %1"))
            .arg(error.invalidByteAt.value_or(0));
    case Kind::tooLarge:
        // The limit is shown in whole MiB by shifting bytes right by 20: a limit of 67108864 bytes
        // shows as 64.
        return ui::localized(QT_TRANSLATE_NOOP("Localizable",
                                               "too large: files of more than %1 MiB are not read"))
            .arg(parser::VelloraDocument::maxFileSize >> 20);
    }
    // Reached only for a kind outside the cases listed; the reader's own reason then stands.
    return QString::fromStdString(error.reason);
}

DocumentMessage openFailureMessage(const QString &fileName, const parser::DocumentReadError &error)
{
    // A file that is not there, or a folder, is no matter of format: say what it is.
    const char *text = nullptr;
    switch (error.kind) {
    case parser::DocumentReadError::Kind::notFound:
        text = QT_TRANSLATE_NOOP("Localizable",
                                 "The file “%1” couldn’t be opened because there is no such file.");
        break;
    case parser::DocumentReadError::Kind::notRegularFile:
        text = QT_TRANSLATE_NOOP("Localizable",
                                 "The file “%1” couldn’t be opened because it isn’t a file.");
        break;
    case parser::DocumentReadError::Kind::unreadable:
        text = QT_TRANSLATE_NOOP("Localizable",
                                 "The file “%1” couldn’t be opened because it couldn’t be read.");
        break;
    case parser::DocumentReadError::Kind::notUtf8:
        text = QT_TRANSLATE_NOOP(
            "Localizable",
            "The file “%1” couldn’t be opened because it isn’t in the correct format.");
        break;
    case parser::DocumentReadError::Kind::tooLarge:
        text = QT_TRANSLATE_NOOP("Localizable",
                                 "The file “%1” couldn’t be opened because it is too large.");
        break;
    }
    // The headline names the file; the reason from readErrorReason goes beneath it.
    return {ui::localized(text).arg(fileName), readErrorReason(error)};
}

DocumentMessage saveFailureMessage(const QString &fileName, const QString &reason)
{
    return {ui::localized(QT_TRANSLATE_NOOP("Localizable", "The document “%1” couldn’t be saved."))
                .arg(fileName),
            reason};
}

QStringList documentFileFilters()
{
    return {ui::localized(QT_TRANSLATE_NOOP("Localizable", "E-invoices (*.xml *.ubl *.pdf)")),
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "Text files (*.txt)")),
            ui::localized(QT_TRANSLATE_NOOP("Localizable", "All files (*)"))};
}

std::optional<QString> writeDocumentFile(const QString &path, const std::string &bytes)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed save
    // leaves the earlier file as it was. Returns nullopt on success, else the error text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // A short write counts as a failure just as an error does.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        // The reason is taken before cancelWriting(), then the temporary file is dropped and the
        // target left untouched.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // Commit can still fail, for instance when the rename into place is refused.
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

DocumentController::DocumentController(std::function<void()> recordOpening,
                                       settings::PreferenceStore preferences, QObject *parent)
    : QObject(parent), m_recordOpening(std::move(recordOpening)),
      m_preferences(std::move(preferences)), m_dialogs(standardDialogs())
{}

DocumentController::~DocumentController()
{
    // Windows still open refer to this controller.
    for (const QPointer<DocumentWindow> &window : std::as_const(m_windows)) {
        // Each window was built with a reference to this controller, so it is deleted before the
        // controller goes; a window already closed leaves a null QPointer, and deleting null does
        // nothing.
        delete window.data();
    }
}

DocumentController::Dialogs DocumentController::standardDialogs()
{
    // The order follows the members of Dialogs: open, save, message, about, export.
    return {&runOpenDialog, &runSaveDialog, &runMessageBox, &runAboutPanel, &runExportDialog};
}

namespace {

// Reads the file on a thread of its own while this thread's event loop keeps the open
// windows painted; the user's input waits, queued, until the document is read, so nothing
// the user does can run in the middle of an opening.
parser::VelloraDocument::ReadResult readOffTheUiThread(const std::filesystem::path &path)
{
    // Empty until the reader thread fills it; read only after join(), when that thread has
    // finished.
    std::optional<parser::VelloraDocument::ReadResult> read;
    QEventLoop loop;
    std::thread reader([&read, &loop, &path] {
        read.emplace(parser::VelloraDocument::fromFile(path));
        // Queued: if the loop has not started yet, it finds the request when it does.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Paint and timer events still run while this waits, but mouse and key events stay queued
    // until the loop quits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joined before `read` is touched, and before the thread object is destroyed, which must not
    // happen while it is joinable.
    reader.join();
    return std::move(*read);
}

} // namespace

bool DocumentController::start(const QStringList &files)
{
    // Succeeds when at least one window opened; each file that failed has shown its own message.
    if (!files.isEmpty()) {
        openFiles(files);
        return !windows().isEmpty();
    }
    // No file named: ask, until a file opens or the user cancels.
    while (windows().isEmpty()) {
        const QStringList chosen = m_dialogs.chooseFilesToOpen(nullptr);
        if (chosen.isEmpty()) {
            return false;
        }
        openFiles(chosen);
    }
    return true;
}

DocumentWindow *DocumentController::openFile(const QString &path, QWidget *parent)
{
    // The absolute path is what the window, the recent list and the duplicate check all use.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file already open is brought forward rather than read a second time; the match is by
    // canonical path, so a link to it also finds the window.
    if (DocumentWindow *open = windowShowing(absolute)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }

    parser::VelloraDocument::ReadResult read =
        readOffTheUiThread(std::filesystem::path(QFile::encodeName(absolute).toStdString()));
    if (const auto *error = std::get_if<parser::DocumentReadError>(&read)) {
        m_dialogs.showMessage(parent, openFailureMessage(QFileInfo(absolute).fileName(), *error));
        return nullptr;
    }
    // The callback is optional and runs only for documents that reached the parser.
    if (m_recordOpening && std::get<parser::VelloraDocument>(read).reachedParser()) {
        m_recordOpening();
    }
    // Noted as recent before the window is built, and only for a file that was read.
    noteRecentFile(absolute);
    return addWindow(std::get<parser::VelloraDocument>(std::move(read)), absolute);
}

void DocumentController::openFiles(const QStringList &paths, QWidget *parent)
{
    for (const QString &path : paths) {
        openFile(path, parent);
    }
}

void DocumentController::showOpenDialog(QWidget *parent)
{
    openFiles(m_dialogs.chooseFilesToOpen(parent), parent);
}

DocumentWindow *DocumentController::newDocument()
{
    return addWindow(parser::VelloraDocument(), QString());
}

bool DocumentController::save(DocumentWindow *window)
{
    // An untitled window has no path, so saving asks where to save.
    if (window->filePath().isEmpty()) {
        return saveAs(window);
    }
    return saveTo(window, window->filePath());
}

bool DocumentController::saveAs(DocumentWindow *window)
{
    // Untitled: the current folder and the untitled window title with ".xml"; otherwise the file's
    // own path.
    const QString proposed =
        window->filePath().isEmpty()
            ? QDir::current().filePath(DocumentWindow::titleFor(QString()) + QStringLiteral(".xml"))
            : window->filePath();
    const QString path = m_dialogs.chooseSaveLocation(window, proposed);
    if (path.isEmpty()) {
        return false;
    }
    return saveTo(window, path);
}

bool DocumentController::saveTo(DocumentWindow *window, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The window takes the new path, and the recent list the file, only once the write succeeded.
    if (const std::optional<QString> failure =
            writeDocumentFile(absolute, window->document().fileContents())) {
        m_dialogs.showMessage(window, saveFailureMessage(QFileInfo(absolute).fileName(), *failure));
        return false;
    }
    window->setFilePath(absolute);
    noteRecentFile(absolute);
    return true;
}

bool DocumentController::exportInvoiceXml(DocumentWindow *window)
{
    const parser::VelloraDocument &document = window->document();
    // Nothing happens when the content cannot be exported or the set of dialogs has no export
    // dialog.
    if (!content::canExportInvoiceXml(document) || !m_dialogs.chooseExportLocation) {
        return false;
    }
    // Proposed beside the document's own file, else in the current folder.
    const QDir folder = window->filePath().isEmpty() ? QDir::current()
                                                     : QFileInfo(window->filePath()).absoluteDir();
    const QString path = m_dialogs.chooseExportLocation(
        window, folder.filePath(content::exportedInvoiceXmlName(document)));
    if (path.isEmpty()) {
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Writes the document's text rather than its file contents; the window's path and the recent
    // list stay as they were.
    if (const std::optional<QString> failure = writeDocumentFile(absolute, document.text())) {
        m_dialogs.showMessage(window, saveFailureMessage(QFileInfo(absolute).fileName(), *failure));
        return false;
    }
    return true;
}

void DocumentController::showAbout(QWidget *parent)
{
    m_dialogs.showAbout(parent);
}

void DocumentController::quit()
{
    // Windows get their close events before the event loop is asked to end.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

QList<DocumentWindow *> DocumentController::windows() const
{
    QList<DocumentWindow *> open;
    for (const QPointer<DocumentWindow> &window : m_windows) {
        // Windows deleted elsewhere leave a null QPointer and are skipped.
        if (window) {
            open << window.data();
        }
    }
    return open;
}

QStringList DocumentController::recentFiles() const
{
    // A fresh store each time; a missing key gives an empty list.
    return m_preferences()->value(QLatin1String(recentFilesKey)).toStringList();
}

void DocumentController::clearRecentFiles()
{
    m_preferences()->remove(QLatin1String(recentFilesKey));
    emit recentFilesChanged();
}

DocumentWindow *DocumentController::addWindow(parser::VelloraDocument document, const QString &path)
{
    auto *window = new DocumentWindow(*this, std::move(document), path);
    // Drops the null pointers of closed windows, so the list holds no more than the live windows
    // and the new one.
    m_windows.removeAll(nullptr);
    m_windows << window;
    window->show();
    return window;
}

void DocumentController::noteRecentFile(const QString &path)
{
    // Moves the path to the front without duplicates and keeps at most maximumRecentFiles: noting
    // b in [a, b, c] gives [b, a, c]; past the limit the oldest entries go.
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > maximumRecentFiles) {
        files.removeLast();
    }
    m_preferences()->setValue(QLatin1String(recentFilesKey), files);
    emit recentFilesChanged();
}

DocumentWindow *DocumentController::windowShowing(const QString &path) const
{
    const QString wanted = canonicalPath(path);
    for (DocumentWindow *window : windows()) {
        // Untitled windows have no path and never match.
        if (!window->filePath().isEmpty() && canonicalPath(window->filePath()) == wanted) {
            return window;
        }
    }
    return nullptr;
}

} // namespace vellora::app::shell
