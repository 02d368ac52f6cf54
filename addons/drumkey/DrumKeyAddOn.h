#pragma once

// The drum key add-on offers a single editor, the drum key window: there is
// only ever one, and closing it hides it for the next request. Its adapter
// gives the form the window interface and answers the form's three
// requests by opening the wave list, the voice list or the key's detail
// dialog of the other add-ons.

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
    // Nothing to redo: the form's constructor already did it, once.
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
    // Not owned. The add-on keeps no memory API of its own; each window is
    // handed one through setMemAPI.
    IClientServices* services = nullptr;
};
