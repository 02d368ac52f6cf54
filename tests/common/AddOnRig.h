#pragma once

// What an add-on's tests stand on: the add-on's real library loaded from
// the build's bin folder as the component server loads it, and a real core
// (memory API and voice document) on a capturing port, with the server's
// services recorded. Link corliss_tlm21_console and
// corliss_transport_testsupport, include tests/memapi, and depend on
// corliss_data and the add-on's target.

#include "RecordingServices.h"
#include "TestPrefsQuery.h"

#include <CapturingMIDIPort.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <IGenericEditorPluginInterface.h>
#include <IHalvarVoiceData.h>
#include <CSynthMemory.h>

#include <QDir>
#include <QLibrary>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// One add-on library and the plug-in object its factory made. The library
// stays loaded to the end of the process (its classes' meta data may still
// be referenced by widgets the test left).
class AddOnLibrary {
public:
    explicit AddOnLibrary(const QString& baseName)
    {
        const QString dir = qEnvironmentVariable("CORLISS_BIN_DIR");
        m_library.setFileName(QDir(dir).filePath(QStringLiteral("lib") + baseName + QStringLiteral(".so")));
        if (!m_library.load()) {
            m_error = m_library.errorString();
            return;
        }
        auto factory = reinterpret_cast<CorlissAddOnFactory>(m_library.resolve(CORLISS_ADDON_FACTORY_NAME));
        if (!factory) {
            m_error = QStringLiteral("no factory in ") + m_library.fileName();
            return;
        }
        m_plugin = factory();
    }
    ~AddOnLibrary()
    {
        if (m_plugin)
            m_plugin->Release();
    }
    AddOnLibrary(const AddOnLibrary&) = delete;
    AddOnLibrary& operator=(const AddOnLibrary&) = delete;

    IGenericEditorPluginInterface* plugin() const { return m_plugin; }
    IGenericEditorPluginInterface* operator->() const { return m_plugin; }
    QString error() const { return m_error; }
    // The plug-in object; gives up the caller's reference (nothing is
    // released at the end).
    IGenericEditorPluginInterface* take()
    {
        auto* p = m_plugin;
        m_plugin = nullptr;
        return p;
    }

private:
    QLibrary m_library;
    IGenericEditorPluginInterface* m_plugin = nullptr;
    QString m_error;
};

// A real core on a capturing port.
class CoreRig {
public:
    CoreRig()
    {
        m_api = new HalvarIMemAPI;
        m_api->createCore();
        if (!m_api->synth() || !m_api->synth()->isReady() ||
            m_api->MAPI_attachMIDIPorts(&port, &prefs, 0, &services) != S_OK) {
            m_api->Release();
            m_api = nullptr;
        }
    }
    ~CoreRig()
    {
        if (m_api)
            m_api->Release();
    }
    CoreRig(const CoreRig&) = delete;
    CoreRig& operator=(const CoreRig&) = delete;

    bool ready() const { return m_api != nullptr; }
    HalvarIMemAPI* api() const { return m_api; }
    IMemAPI* memAPI() const { return m_api; }
    HalvarIMemAPIQObject* document() const { return m_api ? m_api->document() : nullptr; }
    IHalvarVoiceData* voiceData() const
    {
        return m_api ? qobject_cast<IHalvarVoiceData*>(m_api->MAPI_qself()) : nullptr;
    }

    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    RecordingServices services;

private:
    HalvarIMemAPI* m_api = nullptr;
};

} // namespace testsupport
