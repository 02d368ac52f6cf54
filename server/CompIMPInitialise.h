#pragma once

// The component object the host makes. Everything the server holds hangs
// off it: the loaded add-ons, the core's factory and memory API, the window
// manager, the MIDI port objects, and the COM sub-objects the host calls.

#include <MPHostInterfaces.h>
#include <TAddOnDescriptor.h>
#include <corliss_export.h>

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSize>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class CAppServer;
class CompIMPEventFilter;
class CompIMPNotificationSink;
class CompIMPServices;
class CompIPersistStream;
class CompISpecifyPropertyPages;
class CUserInterfaceServer;
class EditorIPrefsQuery;
class IMemAPI;
class TInputOutput;
class QWidget;

class CORLISS_EXPORT CompIMPInitialise : public IMPInitialise {
public:
    explicit CompIMPInitialise(IUnknown* outer);

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Initialise(IUnknown* host, IMPMIDIOutput* hostMidi, void* reserved1, void* reserved2,
                       int* flags) override;
    HRESULT Uninitialise() override;
    virtual ~CompIMPInitialise();

    // The query routing without the outer unknown.
    HRESULT internalQuery(REFIID iid, void** out);

    // Initialises every add-on once with the memory API and the window
    // manager's services.
    void initialiseAddOnsOnce();
    void notifyAddOns(int event);

    TInputOutput* portAt(int index);
    void refreshMIDIPorts();
    // Re-reads the port tables and selects each port object's ports again;
    // true only when there was no port object.
    bool reconnectMIDIPorts();

    IMemAPI* memAPI() const { return m_memAPI; }
    IUnknown* host() const { return m_host; }
    // The host object with a reference of the caller's, or null. Takes only
    // the host pointer's own lock, so any thread may ask whatever it holds.
    IUnknown* hostReference() const;
    QRecursiveMutex* mutex() const { return m_mutex; }
    CUserInterfaceServer* userInterfaceServer() const;
    EditorIPrefsQuery* prefs() const { return m_prefs; }
    // Lock order: the server mutex may be held while the memory API's lock
    // is taken (initialisation, add-on set-up and notices), never the other
    // way round. What the core asks of the lent preferences under its lock
    // (the host's settings object) therefore reaches the host pointer
    // through a lock of its own, under which nothing else is taken. The
    // add-on records are loaded by the constructor and freed
    // only by the disposal on the GUI thread; their ids are written on the
    // GUI thread while menus are built. So the GUI thread reads them without
    // the mutex, which it must do where it may hold the memory API's lock
    // (window creation, reopening saved windows); other threads use mutex().
    const QList<TAddOnDescriptor*>& addOns() const { return m_addOns; }
    DWORD adviseCookie() const { return m_cookie; }
    int keptFlags() const { return m_flags; }
    CompIMPEventFilter* eventFilter() const { return m_eventFilter; }

    QSize editorSize() const { return m_editorSize; }
    void setEditorSize(const QSize& s) { m_editorSize = s; }
    QPointer<QWidget>& workspace() { return m_workspace; }
    int& reopenFlag() { return m_reopen; }

private:
    friend class ObjectWrapper;

    void finalRelease();
    void disposeOnGuiThread();
    void deletePortObjects();
    // Takes over the caller's reference on host and gives up the old one.
    void replaceHost(IUnknown* host);
    void advise();
    void unadvise();

    // Set when the shutdown on the GUI thread is complete; shared so that a
    // waiting host thread can still look at it after the component is gone.
    struct ShutdownSignal {
        QMutex lock;
        QWaitCondition condition;
        bool done = false;
    };

    std::atomic<ULONG> m_refs{1};
    IUnknown* m_outer;
    QRecursiveMutex* m_mutex;

    CompIMPNotificationSink* m_notificationSink = nullptr;
    CompISpecifyPropertyPages* m_specifyPages = nullptr;
    IUnknown* m_factory = nullptr;
    IMemAPI* m_memAPI = nullptr;
    CompIMPEventFilter* m_eventFilter = nullptr;
    CompIPersistStream* m_persistStream = nullptr;
    CompIMPServices* m_services = nullptr;

    QVector<TInputOutput*> m_ports;
    // Written under both the server mutex and m_hostLock; read under either.
    IUnknown* m_host = nullptr;
    mutable QMutex m_hostLock;
    IMPMIDIOutput* m_hostMidi = nullptr;
    DWORD m_cookie = 0;
    int m_flags = 0;

    QList<TAddOnDescriptor*> m_addOns;
    bool m_addOnsInitialised = false;

    EditorIPrefsQuery* m_prefs = nullptr;
    QPointer<CUserInterfaceServer> m_uiServer;
    QPointer<QWidget> m_workspace;
    QSize m_editorSize;
    int m_reopen = 1;
    bool m_disposing = false;
    std::shared_ptr<ShutdownSignal> m_shutdown;
    QThread::Priority m_savedPriority = QThread::InheritPriority;
    CAppServer* m_appServer = nullptr;
};

// Carries the component's shutdown steps to the GUI thread.
class CORLISS_EXPORT ObjectWrapper : public QObject {
    Q_OBJECT
public:
    explicit ObjectWrapper(CompIMPInitialise* owner);

public slots:
    void doReleaseSelf();
    void doDiposeSelfAndFramework();

private:
    CompIMPInitialise* m_owner;
};
