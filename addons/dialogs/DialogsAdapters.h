#pragma once

// The adapters that make the add-on's dialog forms editor windows: the
// server hands them the memory API and runs them; the forms reach the
// memory API and the setup dialog only through the two hooks here.

#include "DialogsAddOn.h"

#include <AddOnSupport.h>
#include <IEditorExtensions.h>
#include <IGenericEditorPluginInterface.h>
#include <SharedSettings.h>

#include <QString>
#include <QWidget>

#include <memory>

class IMemAPI;

// A modal dialog with a title bar and a system menu, and no minimise,
// maximise or help button.
inline constexpr Qt::WindowFlags kDialogWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

template <class T>
class DialogsIEditorExtensions : public T, public IEditorExtensions {
public:
    DialogsIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                             const char* name)
        : T(parent, name, true, kDialogWindowFlags), m_addOn(addOn), m_services(services)
    {
    }

    // Replace the form's own versions (which answer null / do nothing), so
    // the form runs alone without a memory API.
    virtual IMemAPI* memAPI() { return m_memAPI; }
    virtual void setupDialog() { NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), kSetup); }

    HRESULT getPrivateData(QVariant*) override { return S_OK; }
    HRESULT setPrivateData(const QVariant&) override { return S_OK; }
    HRESULT setMemAPI(IMemAPI* memAPI) override
    {
        if (memAPI != this->memAPI())
            m_memAPI = memAPI;
        return S_OK;
    }
    HRESULT execute() override
    {
        T::execute();
        return S_OK;
    }
    HRESULT plugin(IGenericEditorPluginInterface** out) override
    {
        if (!out)
            return E_FAIL;
        *out = m_addOn;
        return m_addOn ? S_OK : E_FAIL;
    }

    IClientServices* services() const { return m_services; }

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
    IClientServices* m_services;
};

// Starts a transmission whose progress a transmitting dialog shows.
class ITransmitAction {
public:
    virtual ~ITransmitAction() = default;
    // False when there was nothing to send: no progress will come.
    virtual bool perform(IMemAPI* memAPI) = 0;
};

// Sends the edit buffer again (leaving compare mode).
class MonitorEditVoiceAction : public ITransmitAction {
public:
    bool perform(IMemAPI* memAPI) override;
};

// Sends the stored voice the edit buffer came from (entering compare mode).
class MonitorVoiceAction : public ITransmitAction {
public:
    bool perform(IMemAPI* memAPI) override;
};

class TransmittingDialog;

// The transmitting dialog run by an action instead of the multi bulk.
// Templated on the form only so the dialog's header stays its own.
template <class Form = TransmittingDialog>
class TransmitProgressIEditorExtensionsOf : public DialogsIEditorExtensions<Form> {
public:
    TransmitProgressIEditorExtensionsOf(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                        ITransmitAction* action, QWidget* parent, const char* name)
        : DialogsIEditorExtensions<Form>(addOn, services, parent, name), m_action(action)
    {
    }

    HRESULT execute() override
    {
        Form::transmit();
        return S_OK;
    }
    void startTransmit() override
    {
        // With nothing to send no progress comes: the dialog must not wait.
        if (!m_action || !m_action->perform(this->memAPI()))
            Form::transmissionNotStarted();
    }
    ITransmitAction* action() const { return m_action.get(); }

private:
    std::unique_ptr<ITransmitAction> m_action;
};
using TransmitProgressIEditorExtensions = TransmitProgressIEditorExtensionsOf<>;

class ArpSelectDialog;
class WaveSelectDialog;

// The arpeggio / phrase selection dialog on a given parameter.
template <class Form = ArpSelectDialog>
class ListSelectIEditorExtensionsOf : public DialogsIEditorExtensions<Form> {
public:
    ListSelectIEditorExtensionsOf(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                  const QString& address, bool rangeFromParameter, QWidget* parent, const char* name,
                                  const QString& caption)
        : DialogsIEditorExtensions<Form>(addOn, services, parent, name), m_address(address),
          m_rangeFromParameter(rangeFromParameter), m_caption(caption)
    {
    }
    virtual QString listAddress() { return m_address; }
    virtual bool rangeFromParameter() { return m_rangeFromParameter; }
    virtual QString listCaption() { return m_caption; }

private:
    QString m_address;
    bool m_rangeFromParameter;
    QString m_caption;
};
using ListSelectIEditorExtensions = ListSelectIEditorExtensionsOf<>;

// The wave selection dialog on a given parameter.
template <class Form = WaveSelectDialog>
class WaveListIEditorExtensionsOf : public DialogsIEditorExtensions<Form> {
public:
    WaveListIEditorExtensionsOf(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                const QString& address, QWidget* parent, const char* name)
        : DialogsIEditorExtensions<Form>(addOn, services, parent, name), m_address(address)
    {
    }
    virtual QString listAddress() { return m_address; }

private:
    QString m_address;
};
using WaveListIEditorExtensions = WaveListIEditorExtensionsOf<>;
