// SPDX-License-Identifier: MIT
#include "app/settings/preferences.h"

namespace vellora::app::settings {

std::unique_ptr<QSettings> userPreferences()
{
    // A new store on each call: every caller owns its object and drops it.
    return std::make_unique<QSettings>(QStringLiteral("Vellora"), QStringLiteral("Vellora"));
}

} // namespace vellora::app::settings
