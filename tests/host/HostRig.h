#pragma once

// The host's own objects around the real component and its real core, as
// the host program sets them up: a registry and an add-on folder of the
// test's own (no add-ons), the host's port list, host object and MIDI
// object, and the site that starts the component.

#include <ComponentSite.h>
#include <CompIMPInitialise.h>
#include <HostObject.h>
#include <HostPortWatch.h>
#include <HostPorts.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <TInputOutput.h>

#include <registry/registry.h>

#include <EventPump.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class HostRig {
public:
    HostRig()
    {
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        ServerModule::setAddOnFolder(m_addOns.path());
        ports = std::make_shared<HostPortList>();
        host = CHostObject::create(ports);
        midi = CHostMidi::create(ports);
        CHostObject* h = host;
        ports->setInputHandler([h](uint64_t handle, const QByteArray& m) { h->deliverInput(handle, m); });
    }
    ~HostRig()
    {
        stop();
        ports->setInputHandler(nullptr);
        host->setPortScanner(nullptr);
        m_watch.reset();
        host->Release();
        midi->Release();
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    // Registers and starts the component; false when that failed.
    bool start()
    {
        site = new ComponentSite(host, midi);
        const QString lib =
            QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"));
        if (!site->registerLibrary(lib))
            return false;
        return site->start(CLSID_GenericEditor) == S_OK && component();
    }
    void stop()
    {
        if (!site)
            return;
        delete site;
        site = nullptr;
        pump(10);
    }

    // The host's ports are looked at as the host program looks at them,
    // here only when the test asks.
    HostPortWatch& watchPorts()
    {
        m_watch = std::make_unique<HostPortWatch>(ports, host);
        m_watch->scan();
        HostPortWatch* w = m_watch.get();
        host->setPortScanner([w] { w->scan(); });
        return *m_watch;
    }
    // Starts the component with its main port pair on these ports, the
    // input kept; null when that failed.
    TInputOutput* startOn(const QUuid& in, const QUuid& out)
    {
        keepInput();
        TInputOutput* port = start() ? component()->portAt(0) : nullptr;
        if (!port)
            return nullptr;
        const QUuid ids[2] = {in, out};
        port->setPortDescriptors(ids, 0);
        if (m_watch)
            m_watch->start(0);
        return port->connected(false) && port->connected(true) ? port : nullptr;
    }

    // What arrives at the host's input ports is kept, then delivered as the
    // host program delivers it.
    void keepInput()
    {
        CHostObject* h = host;
        ports->setInputHandler([this, h](uint64_t handle, const QByteArray& m) {
            {
                QMutexLocker guard(&m_inputLock);
                m_input << qMakePair(handle, m);
            }
            h->deliverInput(handle, m);
        });
    }
    QList<QPair<uint64_t, QByteArray>> input()
    {
        QMutexLocker guard(&m_inputLock);
        return m_input;
    }
    // Runs the event loop until something arrived (or a while has passed).
    QList<QPair<uint64_t, QByteArray>> waitForInput()
    {
        pumpUntil([&] { return !input().isEmpty(); });
        return input();
    }

    CompIMPInitialise* component() const
    {
        return site && site->component()
                   ? dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()))
                   : nullptr;
    }

    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    std::shared_ptr<HostPortList> ports;
    CHostObject* host = nullptr;
    CHostMidi* midi = nullptr;
    ComponentSite* site = nullptr;

private:
    std::unique_ptr<HostPortWatch> m_watch;
    QMutex m_inputLock;
    QList<QPair<uint64_t, QByteArray>> m_input;
};
