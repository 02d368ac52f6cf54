// The host program as a user starts it: it registers the component, starts
// it, shows its window and ends with the component unloadable. Under an X
// display (the test script runs one) a screenshot shows the window.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <HostProject.h>

#include <gtest/gtest.h>

namespace {

// How long a whole run of the host may take before it counts as hung. It
// starts the component and every add-on: under ThreadSanitizer, beside a
// parallel test run, that alone has taken over 20 s.
constexpr int kHostRunMs = 90000;

QString hostProgram()
{
    return QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("corliss_host"));
}

// A host with its registry, settings and data in a folder of its own.
void prepare(QProcess& host, const QTemporaryDir& home, const QString& platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORLISS_REGISTRY_FILE"), home.filePath(QStringLiteral("registry.ini")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

// True when the picture has more than one colour: something was drawn.
bool drawn(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

TEST(HostProgram, StartsTheComponentAndEndsWithItUnloadable)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess host;
    prepare(host, home, QStringLiteral("offscreen"));
    host.start(hostProgram(), {QStringLiteral("--quit-after"), QStringLiteral("500")});
    ASSERT_TRUE(host.waitForFinished(kHostRunMs));
    // Exit code 0 includes the component's answer S_OK to DllCanUnloadNow
    // after the application object is gone.
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);

    QSettings registry(home.filePath(QStringLiteral("registry.ini")), QSettings::IniFormat);
    bool found = false;
    for (const QString& key : registry.allKeys())
        found = found || (key.contains(QStringLiteral("Plugins")) && key.endsWith(QStringLiteral("KIVO_KEY_TYPE")) &&
                          registry.value(key).toUInt() == 10818u);
    EXPECT_TRUE(found);
}

namespace {

// Shows the host under X with the given arguments and saves what the
// screen shows after `waitMs` as `picture` beside the build's bin folder.
void screenshot(const QStringList& arguments, const QString& picture, int waitMs, const QTemporaryDir& home)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const bool blankBefore = !drawn(screen->grabWindow(0).toImage());

    QProcess host;
    prepare(host, home, QStringLiteral("xcb"));
    host.start(hostProgram(), arguments);
    ASSERT_TRUE(host.waitForStarted(10000));
    // A loaded machine may take longer than `waitMs` to show the window:
    // look until it is drawn and has had half that time to settle, or
    // until the program ends by itself.
    QImage shot;
    QElapsedTimer shown;
    while (host.state() != QProcess::NotRunning) {
        host.waitForFinished(250);
        if (host.state() == QProcess::NotRunning)
            break;
        shot = screen->grabWindow(0).toImage();
        if (!drawn(shot))
            continue;
        if (!shown.isValid())
            shown.start();
        if (shown.elapsed() >= waitMs / 2)
            break;
    }
    const QString file = QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../") + picture);
    shot.save(file);
    if (blankBefore) {
        EXPECT_TRUE(drawn(shot)) << "the host's window did not appear";
    }
    ASSERT_TRUE(host.waitForFinished(kHostRunMs));
    EXPECT_EQ(host.exitCode(), 0);
}

bool haveX()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QStringLiteral("xcb");
}

} // namespace

TEST(HostProgram, ScreenshotUnderX)
{
    if (!haveX())
        GTEST_SKIP() << "no X display";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    screenshot({QStringLiteral("--quit-after"), QStringLiteral("2500")}, QStringLiteral("host-window.png"), 2000, home);
}

TEST(HostProgram, ScreenshotOfAProjectThatIsNotOneUnderX)
{
    if (!haveX())
        GTEST_SKIP() << "no X display";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString project = home.filePath(QStringLiteral("letter.txt"));
    QFile text(project);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Dear band, the rehearsal moves to Friday.\n");
    text.close();
    screenshot({QStringLiteral("--project"), project, QStringLiteral("--quit-after"), QStringLiteral("3000")},
               QStringLiteral("host-window-not-a-project.png"), 2500, home);
    // Nothing was written over it.
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("Dear band, the rehearsal moves to Friday.\n"));
}

// A host installed without the instrument's data: it says so instead of
// saying that the editor is ready, and it still ends cleanly.
TEST(HostProgram, SaysWhenTheDefinitionDataIsMissing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir bin(qEnvironmentVariable("CORLISS_BIN_DIR"));
    const QDir install(home.filePath(QStringLiteral("install")));
    ASSERT_TRUE(QDir().mkpath(install.path()));
    // The program itself is copied (it finds its folder through its own
    // file); the libraries beside it may be links.
    ASSERT_TRUE(QFile::copy(hostProgram(), install.filePath(QStringLiteral("corliss_host"))));
    for (const QString& lib : bin.entryList({QStringLiteral("*.so")}, QDir::Files))
        ASSERT_TRUE(QFile::link(bin.filePath(lib), install.filePath(lib))) << lib.toStdString();

    QProcess host;
    prepare(host, home, QStringLiteral("offscreen"));
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(install.filePath(QStringLiteral("corliss_host")), {QStringLiteral("--quit-after"), QStringLiteral("1500")});
    ASSERT_TRUE(host.waitForFinished(kHostRunMs));
    const QByteArray said = host.readAllStandardError();
    EXPECT_EQ(host.exitCode(), 0) << said.constData();
    EXPECT_TRUE(said.contains("definition data was not found")) << said.constData();
    EXPECT_TRUE(said.contains(install.filePath(QStringLiteral("HTEDITOR/CORLISS")).toUtf8())) << said.constData();
}

TEST(HostProgram, ScreenshotOfAProjectUsedLastThatHasGoneUnderX)
{
    if (!haveX())
        GTEST_SKIP() << "no X display";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir data(home.filePath(QStringLiteral("data/Corliss/corliss_host")));
    ASSERT_TRUE(QDir().mkpath(data.path()));
    ProjectHistory(data.filePath(QStringLiteral("host.ini"))).remember(home.filePath(QStringLiteral("gone.corliss")));
    screenshot({QStringLiteral("--quit-after"), QStringLiteral("3000")},
               QStringLiteral("host-window-project-gone.png"), 2500, home);
}

// A plain start opens the project used last; when that file has gone or
// is damaged, the program says so, naming it, starts all the same, and
// leaves the file as it is.
TEST(HostProgram, APlainStartNamesTheProjectUsedLastWhenItIsGoneOrDamaged)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir data(home.filePath(QStringLiteral("data/Corliss/corliss_host")));
    ASSERT_TRUE(QDir().mkpath(data.path()));
    const QString damaged = home.filePath(QStringLiteral("damaged.corliss"));
    const QByteArray letter("Dear band, the rehearsal moves to Friday.\n");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(letter);
    }
    struct Case {
        QString project;
        const char* said;
    };
    const Case cases[] = {
        {home.filePath(QStringLiteral("gone.corliss")), "is not there any more"},
        {damaged, "was not loaded"},
    };
    for (const Case& c : cases) {
        ProjectHistory(data.filePath(QStringLiteral("host.ini"))).remember(c.project);
        QProcess host;
        prepare(host, home, QStringLiteral("offscreen"));
        host.setProcessChannelMode(QProcess::SeparateChannels);
        host.start(hostProgram(), {QStringLiteral("--quit-after"), QStringLiteral("1500")});
        ASSERT_TRUE(host.waitForFinished(30000));
        const QByteArray said = host.readAllStandardError();
        EXPECT_EQ(host.exitCode(), 0) << said.constData();
        EXPECT_TRUE(said.contains(c.project.toUtf8())) << said.constData();
        EXPECT_TRUE(said.contains(c.said)) << said.constData();
    }
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), letter);
}

// Without any display, as in a plain terminal or over ssh.
TEST(HostProgram, HelpAndVersionNeedNoDisplayAndAMissingDisplayIsOneClearLine)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    auto run = [&](const QStringList& arguments, QByteArray* out, QByteArray* err) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("CORLISS_REGISTRY_FILE"), home.filePath(QStringLiteral("registry.ini")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        host.setProcessEnvironment(env);
        host.start(hostProgram(), arguments);
        EXPECT_TRUE(host.waitForFinished(kHostRunMs));
        *out = host.readAllStandardOutput();
        *err = host.readAllStandardError();
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << err->constData();
        return host.exitCode();
    };
    QByteArray out, err;
    EXPECT_EQ(run({QStringLiteral("--help")}, &out, &err), 0) << err.constData();
    EXPECT_TRUE(out.contains("--project")) << out.constData();
    EXPECT_TRUE(out.contains("corliss_host")) << out.constData();

    EXPECT_EQ(run({QStringLiteral("--version")}, &out, &err), 0) << err.constData();
    EXPECT_TRUE(out.startsWith("corliss_host ")) << out.constData();

    EXPECT_EQ(run({}, &out, &err), 2);
    EXPECT_TRUE(err.contains("no display")) << err.constData();
    EXPECT_EQ(err.trimmed().count('\n'), 0) << err.constData();
}

int main(int argc, char** argv)
{
    // This test talks to the real display when there is one.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
