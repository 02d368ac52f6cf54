// The library window in our host program, driven by the window system's
// own input under X: a voice is renamed in place and dragged further down
// its bank with the mouse. The selection, which follows the moved voice,
// shows where it went; a screenshot keeps the result.

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString binary(const QString& name)
{
    return QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(name);
}

QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

bool white(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

// The selection's highlight.
bool highlight(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 190;
}

// Polls the screen until `found` answers true for a shot.
bool waitForScreen(const std::function<bool(const QImage&)>& found, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (found(screenshot()))
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// The first y at which column x turns white for at least `run` rows: the
// top of the library's voice list.
int whiteRunStart(const QImage& shot, int x, int run)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        count = white(shot.pixel(x, y)) ? count + 1 : 0;
        if (count >= run)
            return y - run + 1;
    }
    return -1;
}

// Top and height of the highlighted band in column x below `from` (the
// window's title bar above has the same colour); top -1 when none.
std::pair<int, int> band(const QImage& shot, int x, int from)
{
    int top = -1;
    for (int y = from; y < shot.height(); ++y) {
        if (highlight(shot.pixel(x, y))) {
            if (top < 0)
                top = y;
        } else if (top >= 0) {
            return {top, y - top};
        }
    }
    return {top, 0};
}

} // namespace

TEST(LibraryInHost, AVoiceDraggedWithTheMouseMovesDownItsBank)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X display";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORLISS_REGISTRY_FILE"), home.filePath(QStringLiteral("registry.ini")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(binary(QStringLiteral("corliss_host")), {QStringLiteral("--quit-after"), QStringLiteral("60000")});
    ASSERT_TRUE(host.waitForStarted(10000));

    // Without the instrument's preset voices the editor first asks for
    // them; the musician here declines.
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--name"), QStringLiteral("Receive Preset Voices")});
        ASSERT_TRUE(search.waitForFinished(20000)) << "the preset question did not come";
        const QString id = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
        ASSERT_FALSE(id.isEmpty());
        // No window manager runs here: the dialog takes the focus itself.
        ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    }

    // The library window opens with the editor; its list is the first
    // white area down the left of the screen.
    const int x = 120;
    int listTop = -1;
    ASSERT_TRUE(waitForScreen([&](const QImage& s) { return (listTop = whiteRunStart(s, x, 120)) >= 0; }));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(listTop + 30),
                         QStringLiteral("click"), QStringLiteral("1")}));
    std::pair<int, int> selected;
    ASSERT_TRUE(waitForScreen([&](const QImage& s) { return (selected = band(s, x, listTop)).second > 4; }));
    const int rowHeight = selected.second;
    const int centre = selected.first + rowHeight / 2;

    // Renamed in place, so that the screenshot shows which voice moved.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F2")}));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("MOVED")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    // The press that starts the drag must not make a double click with the
    // click that chose the voice: that would open the voice instead.
    QThread::msleep(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);

    // Press, move past the drag distance, move over the voice eight rows
    // further down, release.
    const int target = centre + 8 * rowHeight;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(centre),
                         QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int y = centre + 4; y < target; y += rowHeight)
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(target)}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(x + 2), QString::number(target)}));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

    // Moved down onto that voice, it lands just before it: seven rows down,
    // and stays selected there.
    QImage shot;
    const bool moved = waitForScreen([&](const QImage& s) {
        shot = s;
        const auto b = band(s, x, listTop);
        return std::abs(b.first - (selected.first + 7 * rowHeight)) <= 2;
    });
    shot.save(QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../host-library-drag.png")));
    EXPECT_TRUE(moved) << "the selection did not follow the voice seven rows down";

    host.terminate();
    if (!host.waitForFinished(10000))
        host.kill();
}
