#pragma once

// Plug-in object of the voice library add-on: the library, import and
// monitor transmitting windows, plus eight menu commands for the open
// library window or the document.

#include <CAddOnObject.h>

#include <QPointer>

class IMemAPI;
class IVoiceList;
class QAction;
class QMenu;

// Editor numbers of this add-on.
enum TVoiceLibraryEditorId : int {
    kLibrary = 1,
    kImport = 2,
    kMonitorDialog = 3,
    kCopy = 4,
    kPaste = 5,
    kInitVoice = 6,
    kMonitor = 7,
    kEdit = 8,
    kCommon = 9,
    kStore = 10,
    kCompare = 11,
};

// Menus and items the add-on's descriptors make and its windows set.
enum TMenuId : int { kMenuWindows = 80, kMenuEdit = 1010, kMenuSetup = 1020, kMenuFile = 1040 };
enum TMenuItemId : int {
    kItemCopy = 1101,
    kItemPaste = 1102,
    kItemInitialize = 1103,
    kItemEdit = 1104,
    kItemStore = 1105,
    kItemImport = 1106,
    kItemCompare = 1107,
    kItemMonitor = 1110,
    kItemLibrary = 1111,
    kItemCommon = 1112,
    kItemSaveLibrary = 1115,
    kItemSaveLibraryAs = 1116,
};

class VoiceLibraryAddOn : public CAddOnObject {
public:
    HRESULT initialise(IMemAPI* memAPI, IClientServices* services) override;
    HRESULT notify(int event) override;
    int editorCount(HRESULT* out) override;
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override;
    QWidget* createEditor(int number, HRESULT* out) override;

    void requestMonitorVoice(int bank, int number, void* importFile, bool force);
    void copySelection();
    void toggleCompareMode();
    void openStoreDialog();
    void setCurrentVoiceList(IVoiceList* list);
    // Null once the view it names has gone.
    IVoiceList* currentVoiceList() const;

    IClientServices* services() const { return m_services; }
    IMemAPI* memAPI() const { return m_memAPI; }

    // A top-level popup of the server by its id, and an item of it.
    QMenu* menu(int id) const;
    static QAction* item(QMenu* menu, int id);
    static void setItemEnabled(QMenu* menu, int id, bool enable);
    static void setItemChecked(QMenu* menu, int id, bool check);

private:
    IClientServices* m_services = nullptr;
    IMemAPI* m_memAPI = nullptr;
    IVoiceList* m_currentList = nullptr;
    // The view of the current list; the list is used only while it lives.
    QPointer<QWidget> m_currentListWidget;
};
