#pragma once

// The add-on object of the element windows: one kind of editor under the
// numbers 1 to 4 (element n), and the window adapter that joins the form
// with the window interface and turns its requests into editors of the
// detail dialogs and dialogs add-ons.

#include "NormalElement.h"

#include <CAddOnObject.h>
#include <IEditorExtensions.h>

class IClientServices;
class IMemAPI;
class NormalElementAddOn;

class NormalElementIEditorExtensions : public NormalElement, public IEditorExtensions {
    Q_OBJECT
public:
    NormalElementIEditorExtensions(IClientServices* services, NormalElementAddOn* addOn, QWidget* parent = nullptr,
                                   const char* name = nullptr, Qt::WindowFlags flags = {});

    IMemAPI* memAPI() const override { return memoryAPI; }

    HRESULT getPrivateData(QVariant* out) override;
    HRESULT setPrivateData(const QVariant& data) override;
    HRESULT setMemAPI(IMemAPI* api) override;
    HRESULT execute() override { return E_NOTIMPL; }
    HRESULT plugin(IGenericEditorPluginInterface** out) override;

public slots:
    // Opens this element's detail dialog instead of only announcing it.
    void detailButtonClicked() override;
    void OnOpenWaveSelect(int element);
    // The form's texts and addresses stay as its constructor set them.
    void languageChange() override {}

private:
    IClientServices* services = nullptr;
    IMemAPI* memoryAPI = nullptr;
    NormalElementAddOn* addOn = nullptr;
};

class NormalElementAddOn : public CAddOnObject {
public:
    static constexpr int kEditorCount = 4;

    NormalElementAddOn();
    ~NormalElementAddOn() override;

    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int event) override { return 0; }
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;
    IEditorExtensions* editorExtensions(QWidget* window, HRESULT* out) override;

    IClientServices* clientServices() const { return services; }

protected:
    // The window of element `number`; null when it cannot be made.
    virtual NormalElementIEditorExtensions* makeWindow();

private:
    IClientServices* services = nullptr;
};
