// The host program as a user starts it: it registers the component, starts
// it, shows its window and ends with the component unloadable. Under an X
// display (the test script runs one) a screenshot shows the window.

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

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
    ASSERT_TRUE(host.waitForFinished(20000));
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

TEST(HostProgram, ScreenshotUnderX)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X display";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const bool blankBefore = !drawn(screen->grabWindow(0).toImage());

    QProcess host;
    prepare(host, home, QStringLiteral("xcb"));
    host.start(hostProgram(), {QStringLiteral("--quit-after"), QStringLiteral("2500")});
    ASSERT_TRUE(host.waitForStarted(10000));
    QImage shot;
    QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        QThread::msleep(250);
        shot = screen->grabWindow(0).toImage();
        if (drawn(shot))
            break;
    }
    const QString file = QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../host-window.png"));
    shot.save(file);
    if (blankBefore) {
        EXPECT_TRUE(drawn(shot)) << "the host's window did not appear";
    }
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitCode(), 0);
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
