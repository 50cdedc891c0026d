// SPDX-License-Identifier: MIT
// The command line: the files to open, or a request to answer in the terminal.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace vellora::app::shell {

struct CommandLineRequest
{
    enum class Action
    {
        open,       // open `files`, one window each; none named: the Open dialog
        help,       // print `text` (the help) on standard output
        version,    // print `text` (name and version) on standard output
        wrongUsage, // print `text` (what is wrong, and where to find help) on standard error
        exportPdf,  // write the rendering of the one file of `files` as PDF to `output`
    };

    Action action = Action::open;
    QStringList files;
    QString text;
    QString output; // exportPdf: the PDF to write

    // The status the program ends with when it answers without opening a window.
    int exitStatus() const { return action == Action::wrongUsage ? 1 : 0; }
};

// Reads `arguments` (the program's name first). The application object must exist: the
// help names the program and its version from it, in the language of the installed tables.
// An unknown option is wrong usage; everything after "--" is a file.
CommandLineRequest readCommandLine(const QStringList &arguments);

// Prints the request's text: on standard error for wrong usage, else on standard output.
void printAnswer(const CommandLineRequest &request);

// Whether the program, called with `arguments` (its name first), opens windows and so needs a
// graphical session. --export-pdf writes a file and needs none, and neither does a run given
// a platform of the toolkit's own (-platform offscreen, for instance). Everything after "--"
// is a file.
bool needsDisplay(const QStringList &arguments);

// Whether `environment` holds a graphical session the toolkit can reach: an X11 or Wayland
// display, or a platform named in QT_QPA_PLATFORM that needs neither (offscreen, say).
bool hasDisplay(const QProcessEnvironment &environment);

// What a person who started the viewer without a graphical session reads: why it cannot
// open, and what works without a display. `program` is the name it was called by.
QString noDisplayText(const QString &program);

// The status the program ends with when it finds no graphical session.
inline constexpr int noDisplayExitStatus = 1;

// Answers --help and --version before the window system is touched, so that both work in a
// terminal without a display, and says so in plain words when windows are asked for and there
// is no display, before the toolkit aborts. Returns the exit status when it has answered,
// nullopt when the program is to start. Wrong usage is left to the start, after the toolkit
// has taken its own options (-platform, -style, ...) out of the arguments.
std::optional<int> answerInTerminal(int argc, char **argv);

// Exports the rendering of an invoice as PDF when the command line asks for it
// ("--export-pdf OUT.pdf FILE"), without a window and without a display: returns the exit
// status when it has (0, or 1 with a one-line reason on standard error), nullopt when the
// command line asks for something else.
std::optional<int> exportInTerminal(int argc, char **argv);

} // namespace vellora::app::shell
