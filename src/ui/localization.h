// SPDX-License-Identifier: MIT
// The application's table of user-visible texts.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace vellora::ui {

// The text of a key ("document.issue_date") or of a phrase passed with itself as key
// ("Invalid UBL Document") in the application's table. A key without an entry shows itself.
// Write every key where it is chosen as QT_TRANSLATE_NOOP("Localizable", "key"): that is
// how lupdate, and the test that keeps the tables complete, find it.
QString localized(const char *key);

// Installs the table for `locale`'s language into the application (English when there is
// none for it) and returns the language installed, "en" or "de". Replaces an earlier table.
// For a language other than English, Qt's own table of that language is installed too, where
// the system has it, so that the dialogs' buttons speak it as well.
QString installTranslations(QCoreApplication &application,
                            const QLocale &locale = QLocale::system());

// The language of the installed table, "en" or "de"; empty while none is installed.
QString installedLanguage();

// Removes the installed table, so that every key shows itself.
void removeTranslations(QCoreApplication &application);

} // namespace vellora::ui
