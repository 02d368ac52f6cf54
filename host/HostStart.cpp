/*
 * Settles what the host can say and do before it has a window, and words the messages about its
 * start. The first checks work from the raw arguments and the environment, so they can run before
 * an application object exists. DisplayGuard must be made before that object, because a display
 * that cannot be opened raises its fatal message while the object is constructed; opened() then
 * releases what was held back. The guard's state is shared by the whole process and protected by
 * one mutex. The last functions only build text.
 */
#include "HostStart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QTextStream>

#include <cstdlib>
#include <cstring>

namespace HostStart {

namespace {

QStringList argumentList(int argc, char** argv)
{
    // The program's name stays in front, because QCommandLineParser::parse() takes the first entry
    // for it.
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// The window system the application will open: -platform wins over the
// environment.
QString platformName(int argc, char** argv)
{
    // Stopping at i + 1 < argc ignores a trailing -platform that has no value; the first one with
    // a value wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// Qt may call a message handler from any thread, so the flag and the held lines are touched only
// under this lock.
QMutex g_guardLock;
bool g_guarding = false;
QtMessageHandler g_previous = nullptr;
QStringList g_held;

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        // The inner scope drops the lock before g_previous is called, so a handler that logs
        // something itself does not block on it.
        QMutexLocker lock(&g_guardLock);
        if (g_guarding) {
            if (type == QtFatalMsg) {
                QTextStream(stderr) << noDisplayText() << '\n';
                // Ends at once, without static destructors and without the abort that Qt makes
                // once a handler returns from a fatal message.
                std::_Exit(2);
            }
            // Formatted now, since the context is only lent for the duration of the call.
            g_held << qFormatLogMessage(type, context, text);
            return;
        }
    }
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

int answerWithoutDisplay(QCommandLineParser& args, const QCommandLineOption& help,
                         const QCommandLineOption& version, int argc, char** argv)
{
    // Options of the window system are not known yet: parse leniently.
    (void)args.parse(argumentList(argc, argv));
    if (args.isSet(help) || args.isSet(QStringLiteral("help-all"))) {
        QString text = args.helpText();
        // Qt puts this placeholder in the help text when there is no application object. An
        // argv[0] of "/opt/bin/corliss_host" is shown as "corliss_host".
        text.replace(QStringLiteral("<executable_name>"), argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("corliss_host"));
        QTextStream(stdout) << text;
        return 0;
    }
    if (args.isSet(version)) {
        // Both values are static, so the caller must have set them before this call, but needs no
        // application object for it.
        QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
                            << '\n';
        return 0;
    }
    return -1;
}

bool displayAvailable(int argc, char** argv)
{
    // Plugin parameters follow a colon and are cut off: "offscreen:size=800x600" is judged as
    // "offscreen".
    const QString platform = platformName(argc, argv).section(QLatin1Char(':'), 0, 0);
    const bool x = qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // With no platform named, either kind of display is enough.
    if (platform.isEmpty())
        return x || wayland;
    if (platform == QLatin1String("xcb"))
        return x;
    // The prefix also covers variants such as "wayland-egl".
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland;
    return true; // offscreen, vnc, eglfs and the like need no display of ours
}

QString noDisplayText()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    return QStringLiteral("corliss_host: no display could be opened to show the editor's window (%1); start it in "
                          "a desktop session, or set QT_QPA_PLATFORM=offscreen to run it without a window.")
        .arg(display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                               : QStringLiteral("DISPLAY is \"%1\"").arg(display));
}

// Only one guard may live at a time: a second would record guardHandler itself as the previous
// handler, and passing a message on would then call itself without end.
DisplayGuard::DisplayGuard()
{
    QMutexLocker lock(&g_guardLock);
    g_guarding = true;
    g_held.clear();
    g_previous = qInstallMessageHandler(guardHandler);
}

void DisplayGuard::opened()
{
    QStringList held;
    {
        QMutexLocker lock(&g_guardLock);
        // The destructor calls this again after an explicit call; the early return keeps the held
        // lines from being printed twice.
        if (!g_guarding)
            return;
        g_guarding = false;
        // Taken out under the lock and printed after it, so other threads can log meanwhile.
        held.swap(g_held);
    }
    for (const QString& line : std::as_const(held))
        QTextStream(stderr) << line << '\n';
}

DisplayGuard::~DisplayGuard()
{
    opened();
    qInstallMessageHandler(g_previous);
}

QString dataProblem(const QString& folder, const QString& definitionFile)
{
    // Tested from the outside in: the last answer is reached only when folder and file both exist,
    // which leaves the reading as the cause.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The instrument's definition data was not found: there is no folder \"%1\". "
                              "Voices cannot be edited.")
            .arg(folder);
    if (!QFileInfo::exists(definitionFile))
        return QStringLiteral("The instrument's definition data is incomplete: \"%1\" is missing. Voices cannot be "
                              "edited.")
            .arg(definitionFile);
    return QStringLiteral("The instrument's definition data in \"%1\" could not be read. Voices cannot be edited.")
        .arg(definitionFile);
}

QString statusText(bool editorRunning, const QStringList& problems, const QStringList& inputs,
                   const QStringList& outputs, const QString& simulatorPorts)
{
    if (!editorRunning && problems.isEmpty())
        return QStringLiteral("The editor did not start.");
    // Problems win over a running editor, so "Editor ready" appears only when the list is empty.
    if (!problems.isEmpty()) {
        const QString head = editorRunning ? QStringLiteral("The editor started, but not everything did:")
                                           : QStringLiteral("The editor did not start:");
        // One line for each, so that none is cut off by the next.
        QStringList lines{head};
        // Only the first paragraph of each problem is shown: "No port.\n\nCheck the cable."
        // becomes "- No port."
        for (const QString& p : problems)
            lines << QStringLiteral("- ") + p.section(QStringLiteral("\n\n"), 0, 0);
        return lines.join(QLatin1Char('\n'));
    }
    auto listed = [&](const QStringList& names) {
        QStringList all = names;
        // The simulator's ports are named once: "Synth" with "Simulator" gives "Synth, Simulator",
        // and a list that already holds "Simulator" stays as it is.
        if (!all.contains(simulatorPorts))
            all << simulatorPorts;
        return all.join(QStringLiteral(", "));
    };
    return QStringLiteral("Editor ready. MIDI inputs: %1. MIDI outputs: %2.").arg(listed(inputs), listed(outputs));
}

} // namespace HostStart
