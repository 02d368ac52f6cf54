#pragma once

// The property page through which the host shows the editor: a main window
// inside the host's window that holds the editor workspace. Calls from
// threads other than the GUI thread, the menus and the saved window state
// are built on top of it.

#include <com/ole.h>
#include <corliss_export.h>

#include <QPointer>

#include <atomic>

class CAppServer;
class CForeignWindowWrapper;
class CompIMPInitialise;
class QWidget;

class CORLISS_EXPORT CompIPropertyPage : public IPropertyPage {
public:
    explicit CompIPropertyPage(IUnknown* outer);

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

private:
    void removeUI();

    std::atomic<ULONG> m_refs{1};
    IUnknown* m_outer;
    QPointer<CForeignWindowWrapper> m_window;
    CompIMPInitialise* m_server = nullptr;
    bool m_removing = false;
    CAppServer* m_appServer;
};
