// SPDX-License-Identifier: MIT
#include "app/shell/commandline.h"

#include "app/shell/velloraapp.h"
#include "render/pdfexport.h"
#include "ui/localization.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>
#include <cstdio>

namespace vellora::app::shell {

namespace {

// The help texts of the command line: our own come from the application's table, Qt's
// option descriptions and headings from Qt's, both installed by the caller.
void declareOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.description")));
    // Not addHelpOption() itself: its --help-all lists the toolkit's options, which a core
    // application does not know. Its help option's description, in Qt's own table, is kept.
    QCommandLineParser qtParser;
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        qtParser.addHelpOption().description()));
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("export-pdf"),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.export_pdf")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.export_pdf_value"))));
    parser.addPositionalArgument(
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.files")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.files_description")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.files_syntax")));
}

// Qt's help names the program as the application object was called, with its folder; a
// person knows it by `program`, its name.
QString helpText(const QCommandLineParser &parser, const QString &program)
{
    QString text = parser.helpText();
    const QString called = QCoreApplication::arguments().value(0);
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype at = called.isEmpty() ? -1 : text.left(lineEnd).indexOf(called);
    if (at >= 0) {
        text.replace(at, called.size(), program);
    }
    return text;
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLineRequest readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    declareOptions(parser);
    const bool parsed = parser.parse(arguments);
    const QString program = arguments.value(0).section(QLatin1Char('/'), -1);
    // Help and version are answered even beside a wrong option: they are what was asked for.
    if (parser.isSet(QStringLiteral("help"))) {
        return {CommandLineRequest::Action::help, {}, helpText(parser, program), {}};
    }
    if (parser.isSet(QStringLiteral("version"))) {
        return {CommandLineRequest::Action::version,
                {},
                QCoreApplication::applicationName() + QLatin1Char(' ') +
                    QCoreApplication::applicationVersion() + QLatin1Char('\n'),
                {}};
    }
    if (!parsed) {
        return {CommandLineRequest::Action::wrongUsage,
                {},
                program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') +
                    helpText(parser, program).section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'),
                {}};
    }
    if (parser.isSet(QStringLiteral("export-pdf"))) {
        const QStringList files = parser.positionalArguments();
        if (files.size() != 1) {
            return {CommandLineRequest::Action::wrongUsage,
                    {},
                    program + QStringLiteral(": ") +
                        ui::localized(
                            QT_TRANSLATE_NOOP("Localizable", "commandline.export_pdf_one_file")) +
                        QLatin1Char('\n'),
                    {}};
        }
        return {CommandLineRequest::Action::exportPdf,
                files,
                {},
                parser.value(QStringLiteral("export-pdf"))};
    }
    return {CommandLineRequest::Action::open, parser.positionalArguments(), {}, {}};
}

void printAnswer(const CommandLineRequest &request)
{
    print(request.action == CommandLineRequest::Action::wrongUsage ? stderr : stdout, request.text);
}

bool needsDisplay(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            break;
        }
        // The toolkit takes -platform NAME and --platform NAME.
        QString option = argument;
        if (option.startsWith(QLatin1String("--"))) {
            option.remove(0, 1);
        }
        if (option == QLatin1String("-export-pdf") ||
            option.startsWith(QLatin1String("-export-pdf=")) ||
            option == QLatin1String("-platform")) {
            return false;
        }
    }
    return true;
}

bool hasDisplay(const QProcessEnvironment &environment)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!environment.value(QLatin1String(name)).isEmpty()) {
            return true;
        }
    }
    // QT_QPA_PLATFORM lists platforms to try, each with its options after a colon: one that
    // is neither X11 nor Wayland (offscreen, vnc, eglfs, ...) draws without a display.
    const QStringList platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::any_of(platforms.begin(), platforms.end(), [](const QString &platform) {
        const QString name = platform.section(QLatin1Char(':'), 0, 0);
        return name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland"));
    });
}

QString noDisplayText(const QString &program)
{
    return ui::localized(QT_TRANSLATE_NOOP("Localizable", "commandline.no_display")).arg(program) +
           QLatin1Char('\n');
}

std::optional<int> answerInTerminal(int argc, char **argv)
{
    // A core application only: no window system is needed to print text. Its arguments are
    // not yet cleared of the toolkit's options, so only help and version are answered here.
    QCoreApplication application(argc, argv);
    VelloraApp::declareIdentity();
    ui::installTranslations(application, QLocale::system());
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&qtTexts);
    }
    const QStringList arguments = application.arguments();
    const CommandLineRequest request = readCommandLine(arguments);
    if (request.action == CommandLineRequest::Action::help ||
        request.action == CommandLineRequest::Action::version) {
        ui::removeTranslations(application);
        printAnswer(request);
        return request.exitStatus();
    }
    // Without a display the toolkit would abort with advice of its own that does not help.
    if (needsDisplay(arguments) && !hasDisplay(QProcessEnvironment::systemEnvironment())) {
        const QString program = arguments.value(0).section(QLatin1Char('/'), -1);
        print(stderr, noDisplayText(program));
        ui::removeTranslations(application);
        return noDisplayExitStatus;
    }
    ui::removeTranslations(application);
    return std::nullopt;
}

std::optional<int> exportInTerminal(int argc, char **argv)
{
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--") {
            break;
        }
        asked = argument == "--export-pdf" || argument.starts_with("--export-pdf=");
    }
    if (!asked) {
        return std::nullopt;
    }
    // No window is shown and no display is needed: the offscreen platform paints, and gives
    // the fonts, as the screen would.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the one line of a failure only: the toolkit's notes about the
    // environment (a missing runtime folder and the like) are not for this terminal.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            const QByteArray line = message.toLocal8Bit() + '\n';
            std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        }
    });
    QGuiApplication application(argc, argv);
    VelloraApp::declareIdentity();
    ui::installTranslations(application, QLocale::system());
    const CommandLineRequest request = readCommandLine(application.arguments());
    if (request.action != CommandLineRequest::Action::exportPdf) {
        printAnswer(request);
        return request.exitStatus();
    }
    const QString file = request.files.front();
    if (const std::optional<render::ExportFailure> failure =
            render::exportPdf(file, request.output, QLocale::system())) {
        const QString program = application.arguments().value(0).section(QLatin1Char('/'), -1);
        QString reason = failure->reason;
        reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray line = (program + QStringLiteral(": ") + file + QStringLiteral(": ") +
                                 reason + QLatin1Char('\n'))
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        return 1;
    }
    return 0;
}

} // namespace vellora::app::shell
