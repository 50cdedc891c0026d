// SPDX-License-Identifier: MIT
#include "attachmentsaver.h"

#include "attachmentdata.h"
#include "model/ublattachment.h"
#include "previewstate.h"
#include "ui/localization.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

#include <iostream>

namespace vellora::app::preview {

using ui::localized;

namespace {

// The catch-all filter. savePanelFor compares the first offered filter against this string to
// decide whether to set a default suffix, so both places must build exactly the same text.
QString allFilesFilter()
{
    return localized(QT_TRANSLATE_NOOP("Localizable", "All files (*)"));
}

// The types the dialog can restrict to: the MIME types (lower case) that select each, the
// type whose name the system's MIME database gives, and the file name patterns.
struct FileType
{
    const char *mimeType;
    const char *otherMimeType; // another name of the same type, or nullptr
    const char *databaseType;
    const char *globs;
};

// saveNameFilters scans these rows in order against a lower-cased type, so every entry must be
// written in lower case. For example, "Image/JPG" lowers to "image/jpg", which matches the JPEG
// row's second name, and the filter is built from "image/jpeg" with "*.jpg *.jpeg".
const FileType fileTypes[] = {
    {"application/pdf", nullptr, "application/pdf", "*.pdf"},
    {"image/jpeg", "image/jpg", "image/jpeg", "*.jpg *.jpeg"},
    {"image/png", nullptr, "image/png", "*.png"},
    {"image/gif", nullptr, "image/gif", "*.gif"},
    {"text/xml", "application/xml", "application/xml", "*.xml"},
    {"text/plain", nullptr, "text/plain", "*.txt"},
    {"application/json", nullptr, "application/json", "*.json"},
};

// "PDF document (*.pdf)": the type's name in the words (and language) of the system's MIME
// database, or the MIME type itself when the database lacks it.
QString filterOf(const QString &name, const QString &globs)
{
    // A name the database does not know gives an invalid type. In that case the MIME name itself
    // becomes the label, e.g. "application/json (*.json)".
    const QMimeType type = QMimeDatabase().mimeTypeForName(name);
    const QString comment = type.isValid() && !type.comment().isEmpty() ? type.comment() : name;
    return comment + QStringLiteral(" (") + globs + QLatin1Char(')');
}

// Keeps an absent string apart from an empty one. Callers such as savePanelFor treat nullopt as
// "no type", which offers all files.
std::optional<QString> textOf(const std::optional<std::string> &text)
{
    if (!text) {
        return std::nullopt;
    }
    return QString::fromStdString(*text);
}

} // namespace

QStringList saveNameFilters(const std::optional<QString> &mimeType)
{
    if (!mimeType) {
        return {allFilesFilter()};
    }
    // Lower-casing lets "APPLICATION/PDF" or "Text/CSV" match the lower-case entries below.
    const QString lower = mimeType->toLower();
    // CSV is not in the table because its label comes from whatever type the system maps the
    // extension to, not from a fixed database name.
    if (lower == QLatin1String("text/csv")) {
        // Whatever type the system knows for the extension "csv".
        const QMimeType csv =
            QMimeDatabase().mimeTypeForFile(QStringLiteral("x.csv"), QMimeDatabase::MatchExtension);
        // isDefault means the database fell back to its generic default type because nothing
        // matched ".csv". A localized label then stands in for the database's name.
        if (csv.isDefault()) {
            return {localized(QT_TRANSLATE_NOOP("Localizable", "file.save_panel.csv")) +
                    QStringLiteral(" (*.csv)")};
        }
        return {filterOf(csv.name(), QStringLiteral("*.csv"))};
    }
    for (const FileType &type : fileTypes) {
        if (lower == QLatin1String(type.mimeType) ||
            (type.otherMimeType && lower == QLatin1String(type.otherMimeType))) {
            return {
                filterOf(QString::fromLatin1(type.databaseType), QString::fromLatin1(type.globs))};
        }
    }
    // Any type that is neither CSV nor in the table, e.g. "application/zip", offers only all
    // files.
    return {allFilesFilter()};
}

namespace {

// Shared by the three savePanel overloads. Each caller has already replaced an empty name with its
// own fallback.
SavePanel savePanelFor(const QString &name, const std::optional<QString> &mimeType)
{
    SavePanel panel;
    panel.title = localized(QT_TRANSLATE_NOOP("Localizable", "file.save_panel.title"));
    panel.message = localized(QT_TRANSLATE_NOOP("Localizable", "file.save_panel.message"));
    panel.proposedName = suggestedFileName(name, mimeType);
    panel.nameFilters = saveNameFilters(mimeType);
    // The comparison also guards the dereference: saveNameFilters returns the all-files filter
    // whenever mimeType is nullopt, so a different first filter means a type is present. A type
    // without a known extension leaves the suffix empty.
    if (panel.nameFilters.constFirst() != allFilesFilter()) {
        panel.defaultSuffix = fileExtension(*mimeType).value_or(QString());
    }
    // Qt returns an empty string when it cannot determine the Downloads location.
    panel.directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return panel;
}

const QString pdfMimeType = QStringLiteral("application/pdf");

} // namespace

SavePanel savePanel(const model::UBLAttachment &attachment)
{
    // A missing file name proposes "attachment". A missing type stays nullopt and therefore offers
    // all files.
    return savePanelFor(attachment.filename ? QString::fromStdString(*attachment.filename)
                                            : QStringLiteral("attachment"),
                        textOf(attachment.mimeType));
}

SavePanel savePanel(const PdfFile &file)
{
    // A PDF file is always offered as PDF, whatever its name says.
    return savePanelFor(file.name.isEmpty() ? QStringLiteral("document") : file.name, pdfMimeType);
}

SavePanel savePanel(const ContainedFile &file)
{
    // An empty type string counts as no type, so the dialog offers all files.
    return savePanelFor(file.name.isEmpty() ? QStringLiteral("attachment") : file.name,
                        file.mimeType.isEmpty() ? std::nullopt : std::optional(file.mimeType));
}

// QSaveFile writes to a temporary file and replaces the target only on commit. Every early return
// therefore leaves an existing file at the path as it was.
std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // A short write counts as a failure. The error text is read before cancelWriting, and
    // cancelWriting makes sure the partial temporary file is never committed.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // commit is the step that replaces the target. If it fails, the description is returned and
    // the old file remains.
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

SaveInteraction SaveInteraction::interactive(QWidget *parent)
{
    SaveInteraction interaction;
    // Returns nullopt on every path where no usable path was chosen, and saveBytes treats that as
    // a cancel.
    interaction.chooseLocation = [parent](const SavePanel &panel) -> std::optional<QString> {
        QFileDialog dialog(parent, panel.title, panel.directory);
        dialog.setObjectName(QStringLiteral("saveAttachmentDialog"));
        // Only the Qt-drawn dialog has a widget layout, and the message label below is appended to
        // that layout.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(panel.nameFilters);
        // An empty suffix, as set for the all-files case, adds nothing to a typed name.
        dialog.setDefaultSuffix(panel.defaultSuffix);
        dialog.selectFile(panel.proposedName);
        // The message, as a line under the dialog's own controls.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *message = new QLabel(panel.message, &dialog);
            message->setObjectName(QStringLiteral("saveMessage"));
            message->setWordWrap(true);
            // Placed on a new row after the last one, spanning every column.
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        }
        // A rejected dialog or an empty selection both count as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        const QString path = dialog.selectedFiles().constFirst();
        // An empty path is treated as a cancel too, so callers never receive an empty location.
        return path.isEmpty() ? std::nullopt : std::optional(path);
    };
    interaction.showFailure = [parent](const QString &title, const QString &text) {
        QMessageBox::warning(parent, title, text);
    };
    interaction.out = &std::cout;
    return interaction;
}

namespace {

// The dialogue for bytes already in hand (nullopt or empty: nothing to save), named `name`
// in the diagnostic lines and messages.
SaveResult saveBytes(const QString &name, const std::optional<QByteArray> &bytes,
                     const std::function<SavePanel()> &panel, const SaveInteraction &interaction)
{
    // A null stream falls back to standard output, so a SaveInteraction with no stream still logs.
    std::ostream &out = interaction.out ? *interaction.out : std::cout;
    // This check comes before the dialog, so the user is never asked for a location when nothing
    // can be written.
    if (!bytes || bytes->isEmpty()) {
        out << "No data available for attachment: " << name.toStdString() << std::endl;
        if (interaction.showFailure) {
            // showFailure is optional. When it is left empty, only the diagnostic line reports the
            // problem.
            interaction.showFailure(
                localized(QT_TRANSLATE_NOOP("Localizable", "file.save_error.title")),
                localized(QT_TRANSLATE_NOOP("Localizable", "file.save_error.no_data"))
                    .arg(cleanedFileName(name)));
        }
        return {SaveOutcome::noData, {}, {}};
    }

    // The panel is built lazily, only once there are bytes and a chooser. A missing chooseLocation
    // counts as a cancel.
    const std::optional<QString> path =
        interaction.chooseLocation ? interaction.chooseLocation(panel()) : std::nullopt;
    if (!path) {
        return {SaveOutcome::cancelled, {}, {}};
    }

    if (const std::optional<QString> error = writeFileAtomically(*path, *bytes)) {
        out << "Failed to save attachment: " << error->toStdString() << std::endl;
        if (interaction.showFailure) {
            interaction.showFailure(
                localized(QT_TRANSLATE_NOOP("Localizable", "file.save_error.title")),
                localized(QT_TRANSLATE_NOOP("Localizable", "file.save_error.write"))
                    .arg(QFileInfo(*path).fileName(), *error));
        }
        // A failure keeps both the chosen path and the error text for the caller.
        return {SaveOutcome::failed, *path, *error};
    }
    // Only the file name is logged, not the full path.
    out << "Successfully saved: " << QFileInfo(*path).fileName().toStdString() << std::endl;
    return {SaveOutcome::saved, *path, {}};
}

} // namespace

SaveResult saveAttachment(const model::UBLAttachment &attachment,
                          const SaveInteraction &interaction)
{
    // "Unknown" names the attachment only in diagnostics and messages; the dialog still proposes
    // "attachment".
    const QString name = attachment.filename ? QString::fromStdString(*attachment.filename)
                                             : QStringLiteral("Unknown");
    std::optional<QByteArray> bytes;
    // Empty embedded data leaves bytes as nullopt. Whatever decodeEmbeddedData returns is passed
    // on, and in saveBytes nullopt or empty bytes mean noData.
    if (attachment.embeddedData && !attachment.embeddedData->empty()) {
        bytes = decodeEmbeddedData(*attachment.embeddedData);
    }
    // The lambda holds a reference to attachment. It is called only inside saveBytes, while
    // attachment is still in scope.
    return saveBytes(
        name, bytes, [&attachment] { return savePanel(attachment); }, interaction);
}

SaveResult saveFile(const PdfFile &file, const SaveInteraction &interaction)
{
    // The PDF's bytes go to saveBytes unchanged, with no decoding step.
    return saveBytes(
        file.name.isEmpty() ? QStringLiteral("Unknown") : file.name, file.bytes,
        [&file] { return savePanel(file); }, interaction);
}

SaveResult saveFile(const ContainedFile &file, const SaveInteraction &interaction)
{
    // An embedded file's bytes are saved as stored, and an empty name is logged as "Unknown".
    return saveBytes(
        file.name.isEmpty() ? QStringLiteral("Unknown") : file.name, file.bytes,
        [&file] { return savePanel(file); }, interaction);
}

} // namespace vellora::app::preview
