#pragma once

// The voice library window: one tab per bank of the document, each a list
// or icon view of its voices. It follows the document through signals the
// memory API connects by name, and touches widgets only on the GUI thread:
// refreshes asked for elsewhere are posted to it as events and coalesced.

#include <QEvent>
#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <atomic>

class IHalvarVoiceData;
class IMemAPI;
class IVoiceList;
class QListWidgetItem;
class QTabWidget;
class QToolBar;
class QTreeWidgetItem;
class QVBoxLayout;
class VVoiceItem;
class VoiceLibraryAddOn;

class VoiceLibrary : public QWidget {
    Q_OBJECT
public:
    enum EventType { kUpdateUI = 3300, kUpdateLibrary = 3301, kDeferredLibraryChange = 3302 };

    explicit VoiceLibrary(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~VoiceLibrary() override;

    virtual void init();
    virtual void setToolButtonEnabled(const QString& name, bool enable);
    virtual void handleClose(QCloseEvent* e);
    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QWidget* createBankView(int bank);
    virtual void requestOpenVoiceEditor(int bank, int number);
    virtual void selectVoice(VVoiceItem* item, bool single);
    virtual VVoiceItem* currentVoiceItem();
    virtual void showContextMenu(VVoiceItem* item, const QPoint& pos);
    virtual void updateLibrary(int bank, int number);
    virtual QToolBar* toolBar() { return nullptr; }
    virtual void updateUI(bool now);
    virtual bool hasCurrentVoice() { return currentVoiceItem() != nullptr; }
    virtual bool isVoiceEditorOpen() { return false; }
    virtual VoiceLibraryAddOn* addOn() { return nullptr; }

    IHalvarVoiceData* voiceData();
    // The document object of memAPI(), or null.
    QObject* documentObject();
    bool detailsMode() const { return m_viewMode; }
    // Tells the musician why a drop was refused, once the drag is over.
    void reportRefusal(const QString& text);
    QTabWidget* tabWidget() const { return voiceBankTabWidget; }

public slots:
    void connectMemAPI();
    void openVoiceEditor(QTreeWidgetItem* item);
    void openVoiceEditor(QListWidgetItem* item);
    void voiceSelected();
    void voiceSelectedIcon();
    void voiceSelected(QTreeWidgetItem* item);
    void voiceSelected(QListWidgetItem* item);
    void launchContextMenu(const QPoint& pos);
    void OnEdit();
    void OnViewModeDetails();
    void OnViewModeList();
    void OnCopy();
    void OnPaste();
    void OnInitVoice();
    void OnLibraryChanged(int bank, int number);
    void OnTabPageChanged(int index);
    virtual void OnPopupEditMenu() {}
    void OnDirtyEditVoice(bool dirty);
    void OnVoiceLibraryModified();
    void OnVoiceStored(int bank, int number);
    void OnLibrarySaved();
    void OnLibraryNew();
    void OnLibraryOpened();
    void OnCloseApp() {}
    virtual void languageChange();

signals:
    void OpenVoiceEditor(int bank, int number);
    void MonitorVoice(int bank, int number);
    void saveLibrary();
    void resetLibrary();
    void launchStoreDialog();
    void closeAllMDI();

protected:
    void customEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    virtual void removeAllTabs();
    virtual void rebuildTabs();
    // Cuts the document connections made through `memAPI` (a memory API
    // bound before); called while its document still lives.
    void disconnectMemAPI(IMemAPI* memAPI);
    // The document the signals were connected to; null once it is gone.
    QPointer<QObject> m_connectedDocument;
    IMemAPI* m_connectedMemAPI = nullptr;

    QVBoxLayout* VoiceLibraryLayout;
    QTabWidget* voiceBankTabWidget;
    QWidget* tab;
    QWidget* tab_2;

private:
    void contextMenuFor(VVoiceItem* item);
    void warnRefused(const QString& text);

    bool m_viewMode = true;
    bool m_rebuildDeferred = false;
    VVoiceItem* m_contextItem = nullptr;
    std::atomic<int> m_pendingUIUpdates{-1};
    std::atomic<int> m_pendingLibraryUpdates{-1};
    QMutex m_refreshMutex;
};

// Defers the opening of the voice editor after a double click.
class OpenWrapper : public QObject {
    Q_OBJECT
public:
    OpenWrapper(VoiceLibrary* window, int bank, int number) : m_window(window), m_bank(bank), m_number(number) {}

public slots:
    void openVoiceEditor();

private:
    QPointer<VoiceLibrary> m_window;
    int m_bank;
    int m_number;
};

class UpdateUIMessage : public QEvent {
public:
    UpdateUIMessage() : QEvent(QEvent::Type(VoiceLibrary::kUpdateUI)) {}
};

class UpdateLibraryMessage : public QEvent {
public:
    UpdateLibraryMessage(int bank, int number, QEvent::Type type = QEvent::Type(VoiceLibrary::kUpdateLibrary))
        : QEvent(type), bank(bank), number(number)
    {
    }
    int bank;
    int number;
};
