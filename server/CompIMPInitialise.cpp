/*
 * Runs the component's life from construction to teardown. The constructor loads the add-ons and
 * makes the sub-objects; Initialise takes the host, obtains the memory API, makes one port object
 * per MIDI port and connects to the host's notifications. Uninitialise undoes the host and port
 * part but keeps the memory API for the next Initialise. The last Release enters finalRelease,
 * which brings the teardown to the GUI thread: disposeOnGuiThread lets go of windows, add-ons and
 * the memory API, and a later event-loop turn deletes the object itself.
 */
#include "CompIMPInitialise.h"

#include "AddOnLoader.h"
#include "CUserInterfaceServer.h"
#include "CompIMPEventFilter.h"
#include "CompSubObjects.h"
#include "EditorIPrefsQuery.h"
#include "ServerModule.h"
#include "TInputOutput.h"

#include <CAppServer.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <TMarshallEvent.h>
#include <TModalDialogObserver.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

namespace {

// How long a host thread that released the last reference waits for the
// GUI thread to finish the shutdown.
constexpr int kShutdownWaitMs = 4000;
// How long the shutdown waits for another thread to leave the server mutex
// before it leaves the mutex alone instead of destroying it under that thread.
constexpr int kMutexReleaseWaitMs = 500;

void runReleaseSelf(QObject* target)
{
    if (auto* w = qobject_cast<ObjectWrapper*>(target))
        w->doReleaseSelf();
}

// Qt lets an object be pushed only from the thread it lives in, so call this from the creating
// thread. Without an application object it does nothing.
void moveToGuiThread(QObject* o)
{
    if (QCoreApplication::instance() && o->thread() != QCoreApplication::instance()->thread())
        o->moveToThread(QCoreApplication::instance()->thread());
}

} // namespace

IUnknown* ownerUnknown(CompIMPInitialise* owner)
{
    return static_cast<IMPInitialise*>(owner);
}

CompIMPInitialise::CompIMPInitialise(IUnknown* outer) : m_outer(outer)
{
    m_appServer = &CAppServer::Instance();

    m_shutdown = std::make_shared<ShutdownSignal>();
    m_mutex = new QRecursiveMutex;
    m_reopen = 1;
    m_disposing = false;
    m_editorSize = QSize(996, 716);

    m_prefs = new EditorIPrefsQuery(this);
    m_uiServer = new CUserInterfaceServer(this);
    moveToGuiThread(m_uiServer);

    m_addOns = AddOnLoader::loadFolder(ServerModule::addOnFolder());

    m_factory = ServerModule::memAPIFactory();
    m_memAPI = nullptr;
    m_cookie = 0;

    m_notificationSink = new CompIMPNotificationSink(this);
    m_specifyPages = new CompISpecifyPropertyPages(this);
    m_eventFilter = new CompIMPEventFilter(this);
    m_persistStream = new CompIPersistStream(this);
    m_services = new CompIMPServices(this);

    // Paired with objectDestroyedAtExit in doDiposeSelfAndFramework, not with the destructor.
    ServerModule::objectCreated();
}

CompIMPInitialise::~CompIMPInitialise()
{
    if (m_hostMidi)
        m_hostMidi->Release();
    if (m_host)
        m_host->Release();
    // Has to precede the release of the event filter, because deletePortObjects empties the
    // filter's port table first.
    deletePortObjects();
    // The sub-objects count for themselves from here on.
    m_services->detach();
    m_services->Release();
    m_eventFilter->detach();
    m_eventFilter->Release();
    m_persistStream->detach();
    m_persistStream->Release();
    m_notificationSink->detach();
    m_notificationSink->Release();
    m_specifyPages->detach();
    m_specifyPages->Release();
}

HRESULT CompIMPInitialise::QueryInterface(REFIID iid, void** out)
{
    if (m_outer)
        return m_outer->QueryInterface(iid, out);
    return internalQuery(iid, out);
}

// Answers from the object's own interfaces without asking the outer unknown. The sub-objects are
// tried in a fixed order and the first that accepts ends the search; out is nulled when none does.
HRESULT CompIMPInitialise::internalQuery(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMPInitialise) {
        *out = static_cast<IMPInitialise*>(this);
        AddRef();
        return S_OK;
    }
    if (SUCCEEDED(m_services->ownQuery(iid, out)) || SUCCEEDED(m_eventFilter->ownQuery(iid, out)) ||
        SUCCEEDED(m_persistStream->ownQuery(iid, out)) || SUCCEEDED(m_notificationSink->ownQuery(iid, out)) ||
        SUCCEEDED(m_specifyPages->ownQuery(iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CompIMPInitialise::AddRef()
{
    if (m_outer)
        return m_outer->AddRef();
    return ++m_refs;
}

ULONG CompIMPInitialise::Release()
{
    if (m_outer)
        return m_outer->Release();
    // The count is kept in a local because finalRelease may wait until the GUI thread has deleted
    // this object; no member may be touched after it.
    const ULONG n = --m_refs;
    if (n == 0)
        finalRelease();
    return n;
}

CUserInterfaceServer* CompIMPInitialise::userInterfaceServer() const
{
    return m_uiServer.data();
}

HRESULT CompIMPInitialise::Initialise(IUnknown* host, IMPMIDIOutput* hostMidi, void*, void*, int* flags)
{
    HRESULT result = S_OK;
    {
        // This scope ends before advise(), so the host's connection point is not called under the
        // lock taken here.
        QMutexLocker guard(m_mutex);
        if (!host || !flags)
            return E_INVALIDARG;
        m_flags = *flags & kMPInitialiseKeptFlag;

        // A second Initialise first drops the old host, connection and ports. Uninitialise locks
        // m_mutex again, which works because the mutex is recursive.
        if (m_host)
            Uninitialise();

        // Both pointers are kept beyond this call and need references of their own; hostMidi may
        // be null.
        host->AddRef();
        if (hostMidi)
            hostMidi->AddRef();
        replaceHost(host);
        if (m_hostMidi)
            m_hostMidi->Release();
        m_hostMidi = hostMidi;

        if (!m_memAPI) {
            if (!m_factory) {
                result = E_UNEXPECTED;
            } else {
                void* p = nullptr;
                result = m_factory->QueryInterface(IID_IMemAPI, &p);
                m_memAPI = SUCCEEDED(result) ? static_cast<IMemAPI*>(p) : nullptr;
                if (SUCCEEDED(result) && !m_memAPI)
                    result = E_NOINTERFACE;
            }
        }
        // The port objects die with every Uninitialise, so they are made on
        // every Initialise that finds none, not only when the memory API is
        // first obtained: otherwise a re-initialised component has no MIDI.
        if (m_memAPI && m_ports.isEmpty()) {
            const int count = qMax(0, m_memAPI->MAPI_numMIDIPorts());
            m_ports.fill(nullptr, count);
            // The filter's table must have its size before setPort runs, since setPort ignores an
            // index outside it. With count 2, both tables start as two nulls and the loop fills 0
            // and 1.
            m_eventFilter->setPortCount(count);
            for (int i = 0; i < count; ++i) {
                auto* port = new TInputOutput(this, m_hostMidi, i);
                m_ports[i] = port;
                m_eventFilter->setPort(i, port);
                m_memAPI->MAPI_attachMIDIPorts(port, m_prefs, quint32(i), userInterfaceServer());
                port->setMemAPI(m_memAPI);
            }
            initialiseAddOnsOnce();
        }
    }

    advise();

    // Having a memory API, new or kept from an earlier call, decides success. Without one, the
    // error found above is returned.
    if (m_memAPI) {
        result = S_OK;
    } else {
        QMutexLocker guard(m_mutex);
        deletePortObjects();
    }
    m_eventFilter->setEnabled(m_memAPI != nullptr);
    return result;
}

HRESULT CompIMPInitialise::Uninitialise()
{
    // Comes first because it needs the host, which replaceHost(nullptr) takes away below.
    unadvise();
    m_eventFilter->setEnabled(false);
    QMutexLocker guard(m_mutex);
    if (m_hostMidi) {
        m_hostMidi->Release();
        m_hostMidi = nullptr;
    }
    replaceHost(nullptr);
    if (m_memAPI) {
        // Every port index is attached to nulls before the objects are deleted, so the memory API
        // is not left with a port that is about to go.
        const int count = m_memAPI->MAPI_numMIDIPorts();
        for (int i = 0; i < count; ++i)
            m_memAPI->MAPI_attachMIDIPorts(nullptr, nullptr, quint32(i), nullptr);
    }
    deletePortObjects();
    return S_OK;
}

void CompIMPInitialise::deletePortObjects()
{
    // The filter calls ports only under its own lock, which setPortCount also takes. Once this
    // returns, no delivery is using a port and the objects can be deleted.
    if (m_eventFilter)
        m_eventFilter->setPortCount(0);
    for (TInputOutput* port : std::as_const(m_ports))
        delete port;
    m_ports.clear();
}

// Takes over the caller's reference to host instead of adding one. The old host is released
// outside the lock, because that call can run foreign code.
void CompIMPInitialise::replaceHost(IUnknown* host)
{
    IUnknown* old = nullptr;
    {
        QMutexLocker guard(&m_hostLock);
        old = m_host;
        m_host = host;
    }
    if (old)
        old->Release();
}

// The caller must release a non-null result. Adding the reference under the lock keeps replaceHost
// from releasing the host between the read and the AddRef.
IUnknown* CompIMPInitialise::hostReference() const
{
    QMutexLocker guard(&m_hostLock);
    if (m_host)
        m_host->AddRef();
    return m_host;
}

void CompIMPInitialise::advise()
{
    IUnknown* host = hostReference();
    if (!host)
        return;
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(host->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
        container) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(IID_IMPNotificationSink, &point)) && point) {
            DWORD cookie = 0;
            // The connection point asks this unknown for the sink interface, so QueryInterface
            // must be ready to answer. On failure m_cookie stays unchanged.
            if (SUCCEEDED(point->Advise(static_cast<IMPInitialise*>(this), &cookie)))
                m_cookie = cookie;
            point->Release();
        }
        container->Release();
    }
    host->Release();
}

void CompIMPInitialise::unadvise()
{
    DWORD cookie = 0;
    {
        // Taking and clearing the cookie in one locked step means that two callers cannot both
        // disconnect with it. Zero stands for no connection.
        QMutexLocker guard(m_mutex);
        cookie = m_cookie;
        m_cookie = 0;
    }
    IUnknown* host = hostReference();
    if (!host)
        return;
    if (cookie) {
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(host->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
            container) {
            IConnectionPoint* point = nullptr;
            if (SUCCEEDED(container->FindConnectionPoint(IID_IMPNotificationSink, &point)) && point) {
                point->Unadvise(cookie);
                point->Release();
            }
            container->Release();
        }
    }
    host->Release();
}

void CompIMPInitialise::initialiseAddOnsOnce()
{
    QMutexLocker guard(m_mutex);
    if (m_addOnsInitialised || !m_memAPI)
        return;
    // Set before the loop, so an add-on that re-enters on this thread returns at once.
    // Uninitialise leaves it set, so add-ons are not initialised again with the next host.
    m_addOnsInitialised = true;
    IClientServices* services = userInterfaceServer();
    for (TAddOnDescriptor* a : std::as_const(m_addOns))
        a->plugin->initialise(m_memAPI, services);
}

void CompIMPInitialise::notifyAddOns(int event)
{
    QMutexLocker guard(m_mutex);
    for (TAddOnDescriptor* a : std::as_const(m_addOns))
        a->plugin->notify(event);
    if (m_memAPI)
        m_memAPI->MAPI_runInGuiThread(quint32(event));
}

TInputOutput* CompIMPInitialise::portAt(int index)
{
    QMutexLocker guard(m_mutex);
    if (index < 0 || index >= m_ports.size())
        return nullptr;
    return m_ports[index];
}

void CompIMPInitialise::refreshMIDIPorts()
{
    QMutexLocker guard(m_mutex);
    for (qsizetype i = m_ports.size() - 1; i >= 0; --i) {
        if (m_ports[i])
            m_ports[i]->refreshPortTables();
    }
}

bool CompIMPInitialise::reconnectMIDIPorts()
{
    int i = 0;
    // portAt returns null past the end, which stops the loop. With two ports it ends at i = 2 and
    // the result is false; true means that port 0 was not found.
    for (TInputOutput* port = portAt(0); port; port = portAt(++i)) {
        port->refreshPortTables();
        const QUuid ids[2] = {port->portDescriptor(0), port->portDescriptor(1)};
        port->setPortDescriptors(ids, unsigned(i));
    }
    return i == 0;
}

// --- shutdown ---

void CompIMPInitialise::finalRelease()
{
    if (m_host)
        Uninitialise();
    if (m_memAPI)
        m_memAPI->MAPI_closingDown(1);

    if (NS_Utilities::mainThreadRunning()) {
        CUserInterfaceServer* ui = userInterfaceServer();
        if (!m_disposing && ui && ui->modalDialogObserver()->moreProcessingNeeded()) {
            // Modal dialogs still run their own loops: close them, then
            // come back once the event loop has unwound them.
            ui->modalDialogObserver()->cancelAllDialogs();
            auto* wrapper = new ObjectWrapper(this);
            QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(wrapper, runReleaseSelf));
            return;
        }
        if (m_disposing)
            return;
        m_disposing = true;
        disposeOnGuiThread();
        return;
    }

    if (m_disposing)
        return;
    // This copy keeps the lock and condition alive after the GUI thread has deleted the object
    // that made them.
    std::shared_ptr<ShutdownSignal> signal = m_shutdown;
    auto* wrapper = new ObjectWrapper(this);
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(wrapper, runReleaseSelf));
    QMutexLocker guard(&signal->lock);
    // One deadline covers all the waits, so a spurious wake-up does not restart the 4000 ms. On
    // timeout this thread goes on, and the posted event still does the shutdown.
    QDeadlineTimer deadline(kShutdownWaitMs);
    while (!signal->done) {
        if (!signal->condition.wait(&signal->lock, deadline))
            break;
    }
}

void CompIMPInitialise::disposeOnGuiThread()
{
    QThread* gui = QThread::currentThread();
    // Kept in the object because doDiposeSelfAndFramework restores it in a later event.
    m_savedPriority = gui->priority();
    gui->setPriority(QThread::TimeCriticalPriority);
    // No MIDI reaches the memory API once it is let go.
    m_eventFilter->shutdown();
    {
        QMutexLocker guard(m_mutex);
        delete m_uiServer.data();
        // A workspace parked outside any page window has no owner but us.
        if (m_workspace && !m_workspace->parentWidget())
            delete m_workspace.data();
        qDeleteAll(m_addOns);
        m_addOns.clear();
        delete m_prefs;
        m_prefs = nullptr;
        // The add-ons were handed this pointer by initialiseAddOnsOnce, so it is released only
        // after they are deleted.
        if (m_memAPI) {
            m_memAPI->Release();
            m_memAPI = nullptr;
        }
        if (m_factory) {
            m_factory->Release();
            m_factory = nullptr;
        }
    }
    auto* wrapper = new ObjectWrapper(this);
    // The deletion waits for a later event-loop turn because finalRelease and its callers are
    // still on the stack and working on this object.
    QTimer::singleShot(0, wrapper, &ObjectWrapper::doDiposeSelfAndFramework);
}

// Gives the owner a QObject that events and timers can target. It may be made on a host thread,
// hence the move to the GUI thread.
ObjectWrapper::ObjectWrapper(CompIMPInitialise* owner) : m_owner(owner)
{
    moveToGuiThread(this);
}

void ObjectWrapper::doReleaseSelf()
{
    // Lets cancelled dialogs unwind before finalRelease looks at them again; user input is held
    // back meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_owner->finalRelease();
    deleteLater();
}

void ObjectWrapper::doDiposeSelfAndFramework()
{
    CAppServer* appServer = m_owner ? m_owner->m_appServer : nullptr;
    if (m_owner && NS_Utilities::mainThreadRunning()) {
        CompIMPInitialise* owner = m_owner;
        m_owner = nullptr;
        // Only a mutex that no other thread holds is unlocked and destroyed;
        // one still held elsewhere is left alone rather than released for
        // its owner.
        QRecursiveMutex* mutex = owner->m_mutex;
        // From here on a QMutexLocker on m_mutex gets null and locks nothing, so the owner's
        // destruction cannot touch the deleted mutex.
        owner->m_mutex = nullptr;
        if (mutex && mutex->tryLock(kMutexReleaseWaitMs)) {
            mutex->unlock();
            delete mutex;
        }
        // QThread::priority() can report InheritPriority, which setPriority does not accept, so
        // normal priority takes its place.
        QThread::currentThread()->setPriority(owner->m_savedPriority == QThread::InheritPriority
                                                  ? QThread::NormalPriority
                                                  : owner->m_savedPriority);
        std::shared_ptr<CompIMPInitialise::ShutdownSignal> signal = owner->m_shutdown;
        delete owner;
        // Signalled only after the delete, so a waiter in finalRelease that sees done knows the
        // object is gone.
        QMutexLocker guard(&signal->lock);
        signal->done = true;
        signal->condition.wakeAll();
    }
    // Only schedules the wrapper's deletion, so the remaining lines still run on a live object.
    // They use the appServer copy because the owner may already be deleted.
    deleteLater();
    ServerModule::objectDestroyedAtExit();
    if (appServer)
        appServer->release();
}
