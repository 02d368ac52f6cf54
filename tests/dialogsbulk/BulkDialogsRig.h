#pragma once

// What the bulk dialogs' tests stand on: each dialog bound to a memory API
// as the running editor binds it, a modal run driven by a script from
// inside its own event loop, a settings store of the test's own, and the
// port pairs a setup dialog lists.

#include <ReceiveDialogs.h>

#include <CAppServer.h>
#include <IMIDIPortAccessor.h>
#include <IMemAPI.h>
#include <TMIDIProxyInOut.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGroupBox>
#include <QMutex>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace bulktest {

// A dialog form with the memory API the editor's adapter would hand it.
template <class Form>
class Bound : public Form {
public:
    explicit Bound(IMemAPI* api) : Form(nullptr, nullptr, true), api(api) {}
    IMemAPI* memAPI() override { return api; }
    IMemAPI* api;
};

inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Lets deferred deletions and whatever was posted run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs `run` (the dialog's execute or transmit) with `script` started from
// inside the modal run once the dialog shows. A dialog still open when the
// script has ended is closed by force after `graceMs`, and the answer is
// false: the run would not have ended by itself.
inline bool runModal(QDialog* dialog, const std::function<void()>& run, const std::function<void(QDialog*)>& script,
                     int graceMs = 3000)
{
    QPointer<QDialog> guard(dialog);
    bool forced = false;
    bool scripted = false;
    auto* starter = new QTimer;
    starter->setInterval(5);
    QObject::connect(starter, &QTimer::timeout, [&, starter] {
        if (scripted || !guard || !guard->isVisible())
            return;
        scripted = true;
        starter->stop();
        script(guard);
        QDeadlineTimer deadline(graceMs);
        while (guard && guard->isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (guard && guard->isVisible()) {
            forced = true;
            guard->done(QDialog::Rejected);
        }
    });
    starter->start();
    run();
    delete starter;
    return !forced;
}

template <class W>
W* child(QObject* parent, const char* name)
{
    return parent->findChild<W*>(QString::fromLatin1(name));
}

inline QString groupTitle(QObject* dialog, const char* name = "GroupBox")
{
    auto* g = child<QGroupBox>(dialog, name);
    return g ? g->title() : QStringLiteral("<no group box>");
}

// Receives one kind through a receive dialog, as the user does: picks it,
// Start, waits for the end, Close. Answers the status line at the end.
inline QString receiveKind(IMemAPI* api, const QString& kind, int timeoutMs = 30000)
{
    auto* receive = new Bound<ReceiveDialog>(api);
    QString title;
    runModal(
        receive, [&] { receive->execute(); },
        [&](QDialog* d) {
            auto* combo = child<QComboBox>(d, "ReceiveTypeComboBox");
            combo->setCurrentIndex(combo->findText(kind));
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            pumpUntil([&] { return child<QPushButton>(d, "CloseButton")->isEnabled(); }, timeoutMs);
            title = groupTitle(d);
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        },
        5000);
    settle();
    return title;
}

// The application settings in a folder of the test's own.
class TestSettings {
public:
    TestSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QTemporaryDir m_dir;
};

// The application server of the process, whose dispatcher carries the
// dialogs' values to the GUI thread.
class AppServerUse {
public:
    AppServerUse() : m_server(CAppServer::Instance()) {}
    ~AppServerUse() { m_server.release(); }

private:
    CAppServer& m_server;
};

// A port object with port tables: what the component server's port object
// offers a setup dialog. Each direction lists ports by identity as
// "handle;name<marker>"; what is sent goes to `send` when the output port
// chosen is `liveOutput`.
class TablePorts : public TMIDIProxyInOut, public IMIDIPortAccessor {
public:
    bool outputData(int length, const unsigned char* bytes) override
    {
        QUuid out;
        std::function<void(const unsigned char*, int)> sink;
        {
            QMutexLocker lock(&m_mutex);
            out = m_ids[1];
            sink = send;
        }
        if (out.isNull())
            return false;
        if (out == liveOutput && sink)
            sink(bytes, length);
        return true;
    }
    int read(int length, const unsigned char*, bool, bool) override { return length; }
    QUuid portDescriptor(int which) override
    {
        QMutexLocker lock(&m_mutex);
        return which == 0 || which == 1 ? m_ids[which] : QUuid();
    }
    int setPortDescriptors(const QUuid* ids, unsigned int) override
    {
        QMutexLocker lock(&m_mutex);
        if (ids) {
            m_ids[1] = ids[1];
            m_ids[0] = ids[0];
        }
        ++assignments;
        return 0;
    }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }

    void Release() override {}
    QUuid portIdentity(const QString& name, bool output) override
    {
        QMutexLocker lock(&m_mutex);
        const TSystemMIDIMap& t = output ? m_out : m_in;
        for (auto it = t.cbegin(); it != t.cend(); ++it)
            if (it.value().section(QLatin1Char(';'), 1) == name)
                return it.key();
        return QUuid();
    }
    QString portName(const QUuid& id) override
    {
        QMutexLocker lock(&m_mutex);
        return m_in.value(id, m_out.value(id, QStringLiteral("<unknown port name>")));
    }
    int numberOfPlugs(bool output) override
    {
        QMutexLocker lock(&m_mutex);
        return int((output ? m_out : m_in).size());
    }
    TSystemMIDIMap plugs(bool output) override
    {
        QMutexLocker lock(&m_mutex);
        return output ? m_out : m_in;
    }

    // Adds one port; answers its identity.
    QUuid add(bool output, int handle, const QString& name)
    {
        const QUuid id = QUuid::createUuidV5(QUuid(), name + (output ? QStringLiteral("out") : QStringLiteral("in")));
        QMutexLocker lock(&m_mutex);
        (output ? m_out : m_in).insert(id, QStringLiteral("%1;%2%3").arg(handle).arg(name).arg(
                                               output ? QStringLiteral("<[Out]>") : QStringLiteral("<[Inp]>")));
        return id;
    }
    // Adds a port whose name is exactly `text` (marker included or not).
    QUuid addRaw(bool output, int handle, const QString& text)
    {
        const QUuid id = QUuid::createUuidV5(QUuid(), text + (output ? QStringLiteral("o") : QStringLiteral("i")));
        QMutexLocker lock(&m_mutex);
        (output ? m_out : m_in).insert(id, QStringLiteral("%1;%2").arg(handle).arg(text));
        return id;
    }
    void clearTables()
    {
        QMutexLocker lock(&m_mutex);
        m_in.clear();
        m_out.clear();
    }
    void assign(const QUuid& in, const QUuid& out)
    {
        QMutexLocker lock(&m_mutex);
        m_ids[0] = in;
        m_ids[1] = out;
    }

    QUuid liveOutput;
    std::function<void(const unsigned char*, int)> send;
    int assignments = 0;

private:
    QMutex m_mutex;
    TSystemMIDIMap m_in;
    TSystemMIDIMap m_out;
    QUuid m_ids[2];
};

} // namespace bulktest
