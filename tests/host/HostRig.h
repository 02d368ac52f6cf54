#pragma once

// The host's own objects around the real component and its real core, as
// the host program sets them up: a registry and an add-on folder of the
// test's own (no add-ons), the host's port list, host object and MIDI
// object, and the site that starts the component.

#include <ComponentSite.h>
#include <CompIMPInitialise.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <ServerIds.h>
#include <ServerModule.h>

#include <registry/registry.h>

#include <EventPump.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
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
};
