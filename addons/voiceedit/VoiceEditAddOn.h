#pragma once

// The voice edit add-on's plug-in object: one editor, the voice edit
// window, opened by number 1 and kept to one instance by the server.

#include <CAddOnObject.h>

class IClientServices;

class VoiceEditAddOn : public CAddOnObject {
public:
    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int event) override;
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;
    // Only voice edit windows answer; any other widget gives null.
    IEditorExtensions* editorExtensions(QWidget* window, HRESULT* out) override;

    IClientServices* services() const { return m_services; }

private:
    // Not owned; the memory API handed to initialise is not kept: the
    // window gets it through setMemAPI.
    IClientServices* m_services = nullptr;
};
