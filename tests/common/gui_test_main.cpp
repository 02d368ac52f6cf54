// Test entry for tests that need a QApplication on the main thread.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // CTest runs every test of a program as a process of its own, many at
    // once: each gets a settings folder of its own, so that no test reads
    // what another one is writing.
    const QString base = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") ? QDir::tempPath()
                                                                        : qEnvironmentVariable("XDG_CONFIG_HOME");
    QDir().mkpath(base);
    QTemporaryDir config(base + QStringLiteral("/test-XXXXXX"));
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
