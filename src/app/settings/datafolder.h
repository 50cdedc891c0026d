// SPDX-License-Identifier: MIT
// The folder Vellora keeps its data in (crash reports): ~/.local/share/Vellora.
#pragma once

#include <QString>

namespace vellora::app::settings {

// Earlier versions kept their data one level down, in <folder>/Vellora, because both the
// organisation and the application were named "Vellora". Moves what that old folder holds up
// into `folder`, merging folders of the same name. Nothing is overwritten: an entry that
// `folder` already has stays in the old folder, which is removed once empty. Returns whether
// the old folder is gone (or never was).
bool moveOldDataFolder(const QString &folder);

} // namespace vellora::app::settings
