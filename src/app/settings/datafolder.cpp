// SPDX-License-Identifier: MIT
#include "app/settings/datafolder.h"

#include <QDir>
#include <QFileInfo>

namespace vellora::app::settings {
namespace {

// Moves the entries of `from` into `to`, folder into folder; true when `from` ends empty.
bool moveEntries(const QDir &from, const QDir &to)
{
    // Starts true so an empty `from` counts as moved; a failure clears it, but the loop goes on
    // and moves everything else it can.
    bool allMoved = true;
    const QFileInfoList entries =
        from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to.filePath(entry.fileName());
        const QFileInfo existing(target);
        // A dangling symbolic link reports exists() false, so isSymLink() keeps such a link from
        // being taken as a free name and replaced.
        if (!existing.exists() && !existing.isSymLink()) {
            allMoved = QDir().rename(entry.filePath(), target) && allMoved;
        } else if (entry.isDir() && !entry.isSymLink() && existing.isDir() &&
                   !existing.isSymLink() && existing.canonicalFilePath() != from.canonicalPath()) {
            // Both are real folders, so their contents merge; the target must not be `from` itself
            // (folder/Vellora/Vellora would land on folder/Vellora), or the merge would move a
            // folder into itself.
            const QDir inner(entry.filePath());
            // The inner folder is removed only after it was emptied; allMoved comes last so the
            // merge still runs after an earlier failure.
            allMoved = moveEntries(inner, QDir(target)) && QDir().rmdir(inner.path()) && allMoved;
        } else {
            allMoved = false;
        }
    }
    return allMoved;
}

} // namespace

bool moveOldDataFolder(const QString &folder)
{
    const QString old = QDir(folder).filePath(QStringLiteral("Vellora"));
    const QFileInfo info(old);
    // A link is not followed, so a linked folder's contents stay where they are.
    if (!info.isDir() || info.isSymLink()) {
        return true;
    }
    return moveEntries(QDir(old), QDir(folder)) && QDir().rmdir(old);
}

} // namespace vellora::app::settings
