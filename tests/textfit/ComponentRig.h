#pragma once

// The component as our host starts it, for the tests of what its windows
// show: the add-ons that have forms in a folder of their own, our host's
// objects on the port list the test makes, the real core beside the server
// and the property page shown in a widget of the test. A message box would
// wait for a musician: it is noted instead, and the rig's end expects none.

#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <CUserInterfaceServer.h>
#include <CompIMPInitialise.h>
#include <ComponentSite.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <ServerIds.h>
#include <ServerModule.h>

#include <registry/registry.h>
#include <winui/winui.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace textfit {

inline constexpr const char* kFormAddOns[] = {
    "libcorliss_tlm21_editor_voicedit_addon.so",     "libcorliss_tlm21_editor_normal_element_addon.so",
    "libcorliss_tlm21_editor_voicedrumkey_addon.so", "libcorliss_tlm21_editor_voicelfo_addon.so",
    "libcorliss_tlm21_editor_detail_dialogs_addon.so",
};

inline void pumpEvents(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class ComponentRig {
public:
    // Starts the component on the ports; call it through ASSERT_NO_FATAL_FAILURE.
    void start(std::shared_ptr<HostPortList> ports)
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid());
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
            m_boxes << text;
            return QMessageBox::Ok;
        });
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        const QDir bin(qEnvironmentVariable("CORLISS_BIN_DIR"));
        for (const char* lib : kFormAddOns)
            ASSERT_TRUE(QFile::copy(bin.filePath(QLatin1String(lib)), m_addOns.filePath(QLatin1String(lib)))) << lib;
        ServerModule::setAddOnFolder(m_addOns.path());

        m_ports = std::move(ports);
        m_host = CHostObject::create(m_ports);
        m_midi = CHostMidi::create(m_ports);
        CHostObject* host = m_host;
        m_ports->setInputHandler([host](uint64_t handle, const QByteArray& m) { host->deliverInput(handle, m); });
        m_site = new ComponentSite(m_host, m_midi);
        ASSERT_TRUE(m_site->registerLibrary(bin.filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))));
        ASSERT_EQ(m_site->start(CLSID_GenericEditor), S_OK) << m_site->log().join(QLatin1Char('\n')).toStdString();
        m_component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(m_site->component()));
        ASSERT_NE(m_component, nullptr);
        ASSERT_EQ(m_component->addOns().size(), int(std::size(kFormAddOns)));
        // The ports the settings name are the editor's.
        m_component->memAPI()->MAPI_readSettings();
        pageArea.resize(1280, 1000);
        pageArea.show();
        ASSERT_EQ(m_site->showPage(&pageArea), S_OK);
        ASSERT_NE(controller(), nullptr);
        ASSERT_NE(data(), nullptr);
    }
    // Stops the component; the end of a test that started it.
    void stop()
    {
        if (m_site) {
            m_site->stop();
            delete m_site;
            m_site = nullptr;
        }
        pumpEvents(10);
        if (m_ports)
            m_ports->setInputHandler(nullptr);
        if (m_host)
            m_host->Release();
        if (m_midi)
            m_midi->Release();
        m_host = nullptr;
        m_midi = nullptr;
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
        WinUI::setMessageBoxHook(nullptr);
        EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QLatin1Char('\n')).toStdString();
    }

    CompIMPInitialise* component() const { return m_component; }
    IHalvarVoiceData* data() const
    {
        return m_component ? qobject_cast<IHalvarVoiceData*>(m_component->memAPI()->MAPI_qself()) : nullptr;
    }
    HalvarIMemAPIQObject* document() const
    {
        return m_component ? qobject_cast<HalvarIMemAPIQObject*>(m_component->memAPI()->MAPI_qself()) : nullptr;
    }
    CPrmCtrl* controller() const
    {
        auto* core = m_component ? dynamic_cast<HalvarIMemAPI*>(m_component->memAPI()) : nullptr;
        return core && core->synth() ? core->synth()->controller() : nullptr;
    }
    // An editor of an add-on, opened as the editor opens it; null when it
    // did not open.
    QWidget* open(const V_GUID& addOn, int number)
    {
        QWidget* w = nullptr;
        const QUuid id = addOn.toQUuid();
        EXPECT_EQ(m_component->userInterfaceServer()->openEditor(&id, number, &w, nullptr, true), S_OK) << number;
        return w;
    }

    QWidget pageArea;

private:
    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    std::shared_ptr<HostPortList> m_ports;
    CHostObject* m_host = nullptr;
    CHostMidi* m_midi = nullptr;
    ComponentSite* m_site = nullptr;
    CompIMPInitialise* m_component = nullptr;
    QStringList m_boxes;
};

} // namespace textfit
