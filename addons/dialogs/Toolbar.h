#pragma once

// The editor's toolbar in the host's main window: open, save, setup,
// transmit and receive (every editor of the family has these), then the
// library, import, monitor, edit, store and compare buttons and the label
// with the document's name. Other windows find the children by class and
// object name, so both are part of its interface.

#include <IEditorExtensions.h>

#include <QMetaObject>
#include <QPointer>
#include <QToolBar>

class IClientServices;
class IGenericEditorPluginInterface;
class IHalvarVoiceData;
class IMemAPI;
class QLabel;
class QMainWindow;
class QTimer;
class QToolButton;

class CHalvarToolbar : public QToolBar {
    Q_OBJECT
public:
    CHalvarToolbar(QMainWindow* parent, const char* name = nullptr);

    // Builds the buttons; this version the five of the family.
    virtual void createButtons() = 0;
    virtual void connectButtons(QObject* receiver) = 0;

    QLabel* documentNameLabel() const { return m_label; }

public slots:
    virtual void languageChange() {}
    virtual void SetDisplayString(const QString& text);
    virtual void OnDirty(bool) {}

protected:
    // A tool button of the toolbar with its picture and tool tip.
    QToolButton* addButton(const char* name, const char* image, const char* tip);

    QLabel* m_label = nullptr;
    QToolButton* m_open = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_setup = nullptr;
    QToolButton* m_transmit = nullptr;
    QToolButton* m_receive = nullptr;
};

class CTLMToolbar : public CHalvarToolbar {
    Q_OBJECT
public:
    using CHalvarToolbar::CHalvarToolbar;

    void createButtons() override;
    void connectButtons(QObject* receiver) override;

public slots:
    void languageChange() override {}

protected:
    QToolButton* m_edit = nullptr;
    QToolButton* m_monitor = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_store = nullptr;
    QToolButton* m_compare = nullptr;
    QToolButton* m_library = nullptr;
};

class ToolbarIEditorExtensions : public CTLMToolbar, public IEditorExtensions {
    Q_OBJECT
public:
    ToolbarIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QMainWindow* main);

    virtual IMemAPI* memAPI() { return m_memAPI; }

    HRESULT getPrivateData(QVariant*) override { return S_OK; }
    HRESULT setPrivateData(const QVariant&) override { return S_OK; }
    HRESULT setMemAPI(IMemAPI* memAPI) override;
    HRESULT execute() override { return S_OK; }
    HRESULT plugin(IGenericEditorPluginInterface** out) override;

public slots:
    void launchSetup();
    void launchSave();
    void launchOpen();
    void launchTransmit();
    void launchReceive();
    void launchMixer();
    void launchStore();
    void OnShowEditWindow();
    void OnMonitor();
    void OnImport();
    void OnStore();
    void OnCompare();
    void OnShowLibraryWindow();
    void OnEnterCompareMode(bool on);
    void OnDirty(bool) override;
    void SetDisplayString(const QString& text) override;
    // The library changed without the edit buffer's flag changing: the
    // "*" of the title follows it.
    void OnLibraryChanged();

private:
    void open(const class QUuid& addOn, int number);
    // The document while it lives; null once the core is gone.
    IHalvarVoiceData* voiceData() const;
    void documentGone();

    IMemAPI* m_memAPI = nullptr;
    // Taken from the memory API when it is attached: the poll below and the
    // buttons reach the document only through this guard.
    QPointer<QObject> m_document;
    QMetaObject::Connection m_documentGone;
    IGenericEditorPluginInterface* m_addOn;
    IClientServices* m_services;
    // Catches the library edits the document tells nobody about.
    QTimer* m_titleRefresh;
};
