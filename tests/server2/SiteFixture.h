#pragma once

// The component as the host runs it: registered in a temporary registry,
// created through the host's plug-in list, initialised with the host's
// objects (one port pair "Sim" whose far end a test can play), with the
// test core behind it and the fixture add-ons beside it.

#include "TestCore.h"

#include <CAppServer.h>
#include <CUserInterfaceServer.h>
#include <CompIMPInitialise.h>
#include <CompIPropertyPage.h>
#include <ComponentSite.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <ServerIds.h>
#include <TInputOutput.h>

#include <EventPump.h>
#include <registry/registry.h>
#include <winui/winui.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

inline long appServerUses()
{
    CAppServer& s = CAppServer::Instance();
    const long n = s.usageCount() - 1;
    s.release();
    return n;
}

class SiteFixture : public ::testing::Test {
protected:
    // Which fixture add-ons lie beside the component.
    virtual QStringList addOnFiles() const { return {}; }
    // What sits at the far end of the "Sim" ports.
    virtual std::shared_ptr<HostMidiPeer> makePeer() { return nullptr; }

    void SetUp() override
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid());
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        const QDir fixtures(qEnvironmentVariable("CORLISS_MENU_FIXTURES"));
        for (const QString& f : addOnFiles()) {
            // Listed by name: "a_..." loads before "b_...".
            const QString target = f == QLatin1String("libmenu_fixture_alpha.so") ? QStringLiteral("b_alpha.so")
                                                                                  : QStringLiteral("a_beta.so");
            ASSERT_TRUE(QFile::copy(fixtures.filePath(f), m_addOns.filePath(target))) << f.toStdString();
        }
        ServerModule::setAddOnFolder(m_addOns.path());
        m_baseUses = appServerUses();
        core = new TestCore;
        TestCoreFactory::instance().core = core;
        ServerModule::setMemAPIFactory(TestCoreFactory::make);

        peer = makePeer();
        ports = std::make_shared<HostPortList>();
        ports->addPair(QStringLiteral("Sim"), peer);
        host = CHostObject::create(ports);
        midi = CHostMidi::create(ports);
        CHostObject* h = host;
        ports->setInputHandler([h](uint64_t handle, const QByteArray& m) { h->deliverInput(handle, m); });
    }

    void TearDown() override
    {
        stopSite();
        WinUI::setMessageBoxHook(nullptr);
        WinUI::setWindowHandleCountHook(nullptr);
        WinUI::setKeyboardModifierHook(nullptr);
        ports->setInputHandler(nullptr);
        host->Release();
        midi->Release();
        TestCoreFactory::instance().core = nullptr;
        core->Release();
        ServerModule::setMemAPIFactory(nullptr);
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    // Registers and starts the component; false when that failed.
    bool startSite()
    {
        site = new ComponentSite(host, midi);
        const QString lib =
            QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"));
        if (!site->registerLibrary(lib))
            return false;
        return site->start(CLSID_GenericEditor) == S_OK && component();
    }
    void stopSite()
    {
        if (!site)
            return;
        delete site;
        site = nullptr;
        pumpUntil([&] { return appServerUses() == m_baseUses; });
    }
    bool disposed() { return appServerUses() == m_baseUses; }

    CompIMPInitialise* component() const
    {
        return site && site->component()
                   ? dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()))
                   : nullptr;
    }
    CUserInterfaceServer* ui() const { return component() ? component()->userInterfaceServer() : nullptr; }
    CompIPropertyPage* page() const { return site ? dynamic_cast<CompIPropertyPage*>(site->page()) : nullptr; }

    // Selects the "Sim" ports for the component's port object.
    TInputOutput* selectSimPorts()
    {
        TInputOutput* port = component() ? component()->portAt(0) : nullptr;
        if (port) {
            const QUuid ids[2] = {HostPortList::identityOf(QStringLiteral("Sim"), false),
                                  HostPortList::identityOf(QStringLiteral("Sim"), true)};
            port->setPortDescriptors(ids, 0);
        }
        return port;
    }

    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    long m_baseUses = 0;
    TestCore* core = nullptr;
    std::shared_ptr<HostMidiPeer> peer;
    std::shared_ptr<HostPortList> ports;
    CHostObject* host = nullptr;
    CHostMidi* midi = nullptr;
    ComponentSite* site = nullptr;
};
