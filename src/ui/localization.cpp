// SPDX-License-Identifier: MIT
#include "ui/localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace vellora::ui {

namespace {

// Every key is looked up under this context, which must match the one written in QT_TRANSLATE_NOOP
// marks, or lupdate and the lookup will not meet.
constexpr const char *context = "Localizable";

// Function-local statics own the installed translators; QCoreApplication only keeps a pointer, so
// a translator has to live as long as it is installed.
std::unique_ptr<QTranslator> &installedTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Qt's own table for the dialogs' buttons and the text fields' menus ("Abbrechen",
// "Kopieren"), where the system has it.
std::unique_ptr<QTranslator> &installedQtTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString &installedLanguageName()
{
    static QString language;
    return language;
}

} // namespace

QString installedLanguage()
{
    return installedLanguageName();
}

QString localized(const char *key)
{
    return QCoreApplication::translate(context, key);
}

QString installTranslations(QCoreApplication &application, const QLocale &locale)
{
    // Removing first keeps at most one table of each kind installed, and leaves installedLanguage
    // empty if both loads below fail.
    removeTranslations(application);
    auto translator = std::make_unique<QTranslator>();
    // The tables are compiled into the program under :/i18n.
    QString language = QStringLiteral("en");
    if (translator->load(locale, QStringLiteral("vellora"), QStringLiteral("_"),
                         QStringLiteral(":/i18n"))) {
        // Keeps only the part before the underscore, so a language of "de_DE" is recorded as "de".
        language = translator->language().section(QLatin1Char('_'), 0, 0);
    } else if (!translator->load(QStringLiteral(":/i18n/vellora_en"))) {
        // Neither a table for the locale nor the English one could be loaded: nothing is installed
        // and the empty result signals failure.
        return QString();
    }
    application.installTranslator(translator.get());
    installedTranslator() = std::move(translator);
    installedLanguageName() = language;
    // English needs no Qt table; when the system has no Qt table for the language, the step is
    // skipped quietly.
    if (language != QLatin1String("en")) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            application.installTranslator(qt.get());
            installedQtTranslator() = std::move(qt);
        }
    }
    return language;
}

void removeTranslations(QCoreApplication &application)
{
    for (auto *translator : {&installedTranslator(), &installedQtTranslator()}) {
        if (*translator) {
            // Each translator is detached from the application before it is destroyed, so the
            // application never points at a deleted translator.
            application.removeTranslator(translator->get());
            translator->reset();
        }
    }
    installedLanguageName().clear();
}

} // namespace vellora::ui
