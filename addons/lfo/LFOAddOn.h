#pragma once

// The LFO add-on's plug-in object: four editors without menu items, the
// common LFO and controller-set window, the drum and plug-in controller
// sets and the user LFO window, each kept when closed.

#include <CAddOnObject.h>

#include <QPoint>
#include <QPointer>
#include <QWidget>

class LFOAddOn : public CAddOnObject {
public:
    enum TLFOEditorId { kCommonLFO = 1, kDrumControlSet = 2, kPluginControlSet = 3, kUserLFO = 4 };
    static constexpr int kEditorCount = 4;

    LFOAddOn();
    ~LFOAddOn() override;

    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int) override { return S_OK; }
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;
    IEditorExtensions* editorExtensions(QWidget* window, HRESULT* out) override;

    IClientServices* clientServices() const { return services; }
    // The window createEditor made last for editor `number`; null once it
    // is gone.
    QWidget* editorWindow(int number) const;

private:
    QPoint windowPositions[kEditorCount];
    QPointer<QWidget> editorWindows[kEditorCount];
    IClientServices* services = nullptr;
};
