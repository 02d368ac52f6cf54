#pragma once

// The add-on's three windows as editor windows of the component server:
// the library window with its menus, the import window and the monitor
// transmitting window.

#include "ImportDialog.h"
#include "TransmittingDialog.h"
#include "VoiceLibrary.h"

#include <IEditorExtensions.h>

#include <QList>
#include <QPointer>

class IClientServices;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class VoiceLibraryAddOn;

// The three fields every adapter holds.
class LibraryExtensionsBase : public IEditorExtensions {
public:
    LibraryExtensionsBase(VoiceLibraryAddOn* addOn, IClientServices* services)
        : m_addOn(addOn), m_services(services)
    {
    }
    HRESULT getPrivateData(QVariant*) override { return S_OK; }
    HRESULT setPrivateData(const QVariant&) override { return S_OK; }
    HRESULT plugin(IGenericEditorPluginInterface** out) override;

protected:
    // The memory API while its document lives; a window that outlives
    // its core touches nothing of it.
    IMemAPI* liveMemAPI() const { return m_document ? m_memAPI : nullptr; }
    void storeMemAPI(IMemAPI* memAPI);

    IMemAPI* m_memAPI = nullptr;
    QPointer<QObject> m_document;
    VoiceLibraryAddOn* m_addOn;
    IClientServices* m_services;
};

class VoiceLibraryIEditorExtensions : public VoiceLibrary, public LibraryExtensionsBase {
    Q_OBJECT
public:
    VoiceLibraryIEditorExtensions(VoiceLibraryAddOn* addOn, QMdiArea* workspace, IClientServices* services,
                                  QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~VoiceLibraryIEditorExtensions() override;

    HRESULT setMemAPI(IMemAPI* memAPI) override;
    HRESULT execute() override { return E_NOTIMPL; }

    IMemAPI* memAPI() override;
    QToolBar* toolBar() override;
    bool isVoiceEditorOpen() override;
    VoiceLibraryAddOn* addOn() override { return m_addOn; }

    // Connects the File, Edit, Setup and Windows popups' aboutToShow.
    void hookMenus();
    // Not hidden: neither the window nor its workspace frame was hidden.
    bool notHidden() const;

public slots:
    void OnOpenVoiceEditor(int bank, int number);
    void OnMonitorVoice(int bank, int number);
    void OnWindowChanged(QWidget* window);
    void OnPopupSetupMenu();
    void OnPopupWindowsMenu();
    void OnPopupEditMenu() override;
    void OnPopupFileMenu();
    void OnSaveLibrary();
    void OnResetLibrary();
    void OnLaunchStoreDialog();
    void OnCloseAllMDI();
    void OnWindowsMenuActivated(int index);

private:
    QPointer<QMdiArea> m_workspace;
    // The Windows menu items this window added; the only ones it removes.
    QList<QPointer<QAction>> m_windowItems;
};

class ImportIEditorExtensions : public ImportDialog, public LibraryExtensionsBase {
    Q_OBJECT
public:
    ImportIEditorExtensions(VoiceLibraryAddOn* addOn, IClientServices* services, QWidget* parent = nullptr,
                            const char* name = nullptr, Qt::WindowFlags flags = {});
    ~ImportIEditorExtensions() override;

    HRESULT setMemAPI(IMemAPI* memAPI) override;
    HRESULT execute() override { return E_NOTIMPL; }
    IMemAPI* memAPI() override;
    VoiceLibraryAddOn* addOn() override { return m_addOn; }

public slots:
    void setMonitorVoice(int bank, int number, IHalvarVoiceData::ImportFile file) override;
};

class MonitorIEditorExtensions : public TransmittingDialog, public LibraryExtensionsBase {
    Q_OBJECT
public:
    MonitorIEditorExtensions(VoiceLibraryAddOn* addOn, IClientServices* services, QWidget* parent = nullptr,
                             const char* name = nullptr);

    HRESULT setMemAPI(IMemAPI* memAPI) override;
    HRESULT execute() override;
    IMemAPI* memAPI() override;
    bool startTransmission() override;
};
