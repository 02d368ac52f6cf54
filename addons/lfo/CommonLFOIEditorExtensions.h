#pragma once

// Turns one of the add-on's forms into an editor window: it answers the
// server's IEditorExtensions, keeps the memory API the server hands it
// (the form's memAPI), binds the window once per memory API and opens the
// user LFO window for the form that asks for it.

#include "LFOAddOn.h"

#include <AddOnSupport.h>
#include <IEditorExtensions.h>
#include <IMemAPI.h>
#include <SharedSettings.h>

template <class Form>
class CommonLFOIEditorExtensions : public Form, public IEditorExtensions {
public:
    CommonLFOIEditorExtensions(LFOAddOn* addOn, QWidget* parent, const char* name, Qt::WindowFlags flags,
                               IClientServices* services)
        : Form(parent, name, flags), services(services), addOn(addOn)
    {
    }
    ~CommonLFOIEditorExtensions() override = default;

    IMemAPI* memAPI() override { return memoryAPI; }

    // Overrides the form's hook where it has one (the common LFO window's
    // user LFO button); a virtual of its own in the other forms.
    virtual void openUserLFOEditor()
    {
        if (!services)
            return;
        NS_AddOn::openEditor(services, GUID_LFOAddOn.toQUuid(), LFOAddOn::kUserLFO);
    }

    HRESULT getPrivateData(QVariant*) override { return S_OK; }
    HRESULT setPrivateData(const QVariant&) override { return S_OK; }

    HRESULT setMemAPI(IMemAPI* api) override
    {
        if (api == memAPI())
            return S_OK;
        memoryAPI = api;
        if (!api)
            return S_OK;
        api->MAPI_connectEditor(this, 0);
        Form::connectMemAPI();
        return S_OK;
    }

    HRESULT execute() override { return E_NOTIMPL; }

    HRESULT plugin(IGenericEditorPluginInterface** out) override
    {
        if (!out)
            return E_FAIL;
        *out = addOn;
        return addOn ? S_OK : E_FAIL;
    }

private:
    IClientServices* services;
    IMemAPI* memoryAPI = nullptr;
    LFOAddOn* addOn;
};
