#pragma once

// How the host program starts: what it answers without a display, how a
// missing display is told, and the status line that says what did and did
// not start.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace HostStart {

// Answers --help and --version on standard output: the exit code (0), or
// -1 when neither was asked for. Needs no application object.
int answerWithoutDisplay(QCommandLineParser& args, const QCommandLineOption& help,
                         const QCommandLineOption& version, int argc, char** argv);

// False when the window system named by QT_QPA_PLATFORM (or -platform)
// needs a display that the environment does not name.
bool displayAvailable(int argc, char** argv);
// The one line said when there is no display to open.
QString noDisplayText();

// While it lives and until opened() is called, a display that cannot be
// opened ends the program with noDisplayText() instead of an abort; what
// the window system said meanwhile is shown only when it did open.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    void opened();
};

// What to say when the instrument's definition data could not be read.
QString dataProblem(const QString& folder, const QString& definitionFile);

// The status line: ready with the ports offered, or what did not start.
QString statusText(bool editorRunning, const QStringList& problems, const QStringList& inputs,
                   const QStringList& outputs, const QString& simulatorPorts);

} // namespace HostStart
