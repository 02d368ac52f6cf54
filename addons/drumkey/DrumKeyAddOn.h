#pragma once

// The drum key add-on: one editor, the drum key window, opened by number 1
// and kept to one window that closing only hides; and the window adapter
// that joins the form with the window interface and turns its requests
// into the wave list, the voice list and the drum key detail dialog.

#include "DrumKey.h"

#include <CAddOnObject.h>
#include <IEditorExtensions.h>

class DrumKeyAddOn;
class IClientServices;
class IMemAPI;
class QUuid;

class DrumKeyIEditorExtensions : public DrumKey, public IEditorExtensions {
    Q_OBJECT
public:
    DrumKeyIEditorExtensions(IClientServices* services, DrumKeyAddOn* addOn, QWidget* parent = nullptr,
                             const char* name = nullptr, Qt::WindowFlags flags = {});

    IMemAPI* memAPI() override { return memoryAPI; }

    HRESULT getPrivateData(QVariant* out) override;
    HRESULT setPrivateData(const QVariant& data) override;
    HRESULT setMemAPI(IMemAPI* api) override;
    HRESULT execute() override { return E_NOTIMPL; }
    HRESULT plugin(IGenericEditorPluginInterface** out) override;

public slots:
    void OnOpenWaveSelect();
    void OnOpenVoiceSelect();
    void OnDetailButtonClicked();
    // The texts and addresses stay as the form's constructor set them.
    void languageChange() override {}

private:
    void open(const QUuid& addOn, int number);

    IClientServices* services = nullptr;
    IMemAPI* memoryAPI = nullptr;
    DrumKeyAddOn* addOn = nullptr;
};

class DrumKeyAddOn : public CAddOnObject {
public:
    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int) override { return 0; }
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;
    IEditorExtensions* editorExtensions(QWidget* window, HRESULT* out) override;

    IClientServices* clientServices() const { return services; }

protected:
    // The window; null when it cannot be made.
    virtual DrumKeyIEditorExtensions* makeWindow();

private:
    // Not owned; the memory API handed to initialise is not kept: the
    // window gets it through setMemAPI.
    IClientServices* services = nullptr;
};
