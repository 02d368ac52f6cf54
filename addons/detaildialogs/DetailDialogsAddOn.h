#pragma once

// The detail dialogs add-on's plug-in object: 35 editors without menu items,
// opened by number by the other editors.

#include <CAddOnObject.h>

class IClientServices;

class DetailDialogsAddOn : public CAddOnObject {
public:
    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int) override { return S_OK; }
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;

    IClientServices* services() const { return m_services; }

    // The window's object name and descriptor title of an editor number.
    static QString objectNameOf(int number);
    static QString titleOf(int number);

private:
    IClientServices* m_services = nullptr;
};
