// SPDX-License-Identifier: MIT
// The document framework: opening, creating, saving and closing document windows.
#pragma once

#include "app/settings/preferences.h"
#include "parser/velloradocument.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace vellora::app::shell {

class DocumentWindow;

// A message box's texts: the main line and the line that says why.
struct DocumentMessage
{
    QString text;
    QString reason;

    bool operator==(const DocumentMessage &) const = default;
};

// What Help → About Vellora says: the name, the version, what the viewer reads (the command
// line help's own words) and what it is built with, as rich text.
QString aboutText();

// The line under the message that says why, in the user's language ("not UTF-8: UTF-16
// detected"); an error the system worded stays in its words.
QString readErrorReason(const parser::DocumentReadError &error);
// "The file “NAME” couldn’t be opened because it isn’t in the correct format." and the
// reason the read gave.
DocumentMessage openFailureMessage(const QString &fileName, const parser::DocumentReadError &error);
// "The document “NAME” couldn’t be saved." and the reason.
DocumentMessage saveFailureMessage(const QString &fileName, const QString &reason);

// The filters of the Open and Save dialogs, in this order.
QStringList documentFileFilters();

// Writes `bytes` to `path` atomically: the file is either replaced whole or left as it was.
// nullopt on success, else the reason.
std::optional<QString> writeDocumentFile(const QString &path, const std::string &bytes);

// One window per document. Files are read on a thread of their own while the UI thread keeps
// painting (its input waits until the read is done); each read that reaches the parser is
// reported to `recordOpening` (the usage statistics). Windows delete themselves when closed.
class DocumentController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentController)

public:
    // What the controller asks the user. The defaults show modal dialogs; tests replace them.
    struct Dialogs
    {
        // The files to open; empty when cancelled.
        std::function<QStringList(QWidget *parent)> chooseFilesToOpen;
        // Where to save a copy named `proposedName`; empty when cancelled.
        std::function<QString(QWidget *parent, const QString &proposedPath)> chooseSaveLocation;
        // A modal message that an operation failed.
        std::function<void(QWidget *parent, const DocumentMessage &message)> showMessage;
        // The About panel.
        std::function<void(QWidget *parent)> showAbout;
        // Where to save the invoice XML exported from a PDF, proposed at `proposedPath`;
        // empty when cancelled.
        std::function<QString(QWidget *parent, const QString &proposedPath)> chooseExportLocation;
    };

    static constexpr int maximumRecentFiles = 10;

    explicit DocumentController(std::function<void()> recordOpening,
                                settings::PreferenceStore preferences = &settings::userPreferences,
                                QObject *parent = nullptr);
    ~DocumentController() override;

    static Dialogs standardDialogs();
    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

    // Start-up: opens the files named, one window each; with none named, shows the Open
    // dialog until a file opens or the user cancels. True when a window is open afterwards.
    bool start(const QStringList &files);

    // Opens a file in a new window, or brings forward the window that already shows it. A
    // file that cannot be read gives a message over `parent` and no window (nullptr).
    DocumentWindow *openFile(const QString &path, QWidget *parent = nullptr);
    void openFiles(const QStringList &paths, QWidget *parent = nullptr);

    // The Open dialog, then the files chosen.
    void showOpenDialog(QWidget *parent = nullptr);

    // A new, untitled document in a new window.
    DocumentWindow *newDocument();

    // Save writes the document to its file (untitled: asks where, as Save As). Both write
    // the document's bytes unchanged; a failure gives a message. True when written.
    bool save(DocumentWindow *window);
    bool saveAs(DocumentWindow *window);
    bool saveTo(DocumentWindow *window, const QString &path);

    // "Export Invoice XML…": asks where, proposing the embedded file's name beside the PDF,
    // and writes the embedded invoice XML there unchanged. The window keeps showing the PDF.
    // A failure gives a message. True when written; false too for a document that has no
    // embedded invoice XML.
    bool exportInvoiceXml(DocumentWindow *window);

    void showAbout(QWidget *parent);

    // Closes every window, then ends the program.
    void quit();

    QList<DocumentWindow *> windows() const;

    // Recently opened or saved files, latest first, kept in the preference store.
    QStringList recentFiles() const;
    void clearRecentFiles();

signals:
    void recentFilesChanged();

private:
    DocumentWindow *addWindow(parser::VelloraDocument document, const QString &path);
    void noteRecentFile(const QString &path);
    DocumentWindow *windowShowing(const QString &path) const;

    std::function<void()> m_recordOpening;
    settings::PreferenceStore m_preferences;
    Dialogs m_dialogs;
    QList<QPointer<DocumentWindow>> m_windows;
};

} // namespace vellora::app::shell
