#pragma once

// The dialogs add-on's plug-in object: the File, Setup and Help commands,
// the toolbar and every dialog other editors open by number.

#include <CAddOnObject.h>

#include <QObject>
#include <QList>
#include <QPointer>

class IMemAPI;
class QWidget;

// The editor numbers of this add-on.
enum TDialogsEditorId : int {
    kManual = 1,
    kAbout = 2,
    kReceive = 3,
    kReceiving = 4,
    kSetup = 5,
    kTransmit = 6,
    kTransmitting = 7,
    kVoiceListCategory = 8,
    kPresetReceive = 9,
    kArpSelect = 10,
    kToolbar = 11,
    kFileNew = 12,
    kFileOpen = 13,
    kFileOpenVoice = 14,
    kFileSave = 15,
    kClose = 16,
    kPartVoiceList = 17,  // to 32: parts 0 to 15
    kFileSaveAs = 33,
    kMonitorEditVoice = 34,
    kMonitorVoice = 36,
    kStore = 37,
    kDrumKeyWaveList = 38,
    kPhraseListNormal = 39,
    kPhraseListDrum = 40,
    kPhraseListPlugin = 41,
    kElementWaveList = 42,  // to 45: elements 1 to 4
    kArpSFSelect = 46,      // to 50: arpeggio slots 1 to 5
};
constexpr int kDialogsEditorCount = 50;

class DialogsAddOn : public CAddOnObject {
public:
    DialogsAddOn();
    ~DialogsAddOn() override;

    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int event) override;
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;

    IClientServices* services() const { return m_services; }
    IMemAPI* memAPI() const { return m_memAPI; }
    // The widget that parents every window of this add-on: the parent of
    // the server's workspace; null while there is none.
    QWidget* mainWindow() const;
    QWidget* toolbar() const { return m_toolbar.data(); }

private:
    IClientServices* m_services = nullptr;
    QPointer<QWidget> m_toolbar;
    IMemAPI* m_memAPI = nullptr;
    // The preset receive requests still waiting; they go with the add-on,
    // so that none reaches it once it is gone.
    QList<QPointer<QObject>> m_presetHelpers;

    friend struct ToolbarMaking;
};

// Opens the preset receive dialog once, a little after the saved windows
// were reopened, and deletes itself.
class DialogsAddOnHelper : public QObject {
    Q_OBJECT
public:
    explicit DialogsAddOnHelper(DialogsAddOn* addOn) : m_addOn(addOn) {}

public slots:
    void performAction();

private:
    DialogsAddOn* m_addOn;
};
