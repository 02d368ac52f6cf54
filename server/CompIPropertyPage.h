#pragma once

// The property page through which the host shows the editor: a main window
// inside the host's window with the menus built from the add-ons and the
// editor workspace. The host may call from any thread; every call that
// touches the user interface is repeated on the GUI thread, and only the
// removal of the interface makes its caller wait (at most 60 seconds).

#include <com/ole.h>
#include <corliss_export.h>

#include <QMutex>
#include <QPointer>

#include <atomic>

class CAppServer;
class CForeignWindowWrapper;
class CompIMPInitialise;
class QWidget;

class CORLISS_EXPORT CompIPropertyPage : public IPropertyPage {
public:
    explicit CompIPropertyPage(IUnknown* outer);
    // How long a host thread waits for the GUI thread to take the interface
    // down (60 s); tests shorten it.
    void setRemovalTimeout(int ms) { m_removalTimeoutMs = ms; }

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetPageSite(IPropertyPageSite* site) override;
    HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT Show(uint32_t command) override;
    HRESULT Move(const RECT* rect) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;
    HRESULT Help(LPCOLESTR helpDir) override;
    HRESULT TranslateAccelerator(MSG* msg) override;
    virtual ~CompIPropertyPage();

    QWidget* window() const;
    CompIMPInitialise* server() const { return m_server; }

    // Takes the interface down: state saved, windows closed, workspace
    // parked, the window deleted. From another thread the window leaves the
    // host's window at once and the rest runs on the GUI thread while the
    // caller waits.
    void removeUI();

private:
    void removeUIBody();

    std::atomic<ULONG> m_refs{1};
    IUnknown* m_outer;
    QPointer<CForeignWindowWrapper> m_window;
    CompIMPInitialise* m_server = nullptr;
    bool m_removing = false;
    // Set while the last Release takes the interface down: the reference
    // a queued removal held may come back meanwhile, on either thread.
    QMutex m_releaseLock;
    bool m_releasing = false;
    int m_removalTimeoutMs = 60000;
    CAppServer* m_appServer;
};
