/*
 * Answers the host's calls on the component's sub-objects, mostly by passing them to the core's
 * memory API reached through the owner. Each method copes with a missing owner or core by
 * returning a failure, S_FALSE or fixed default values. A port change that arrives off the GUI
 * thread travels as a posted event with a wrapper object, which keeps the component alive until
 * the ports are reconnected. Strings and arrays given out become the host's to free.
 */
#include "CompSubObjects.h"

#include "CompIMPInitialise.h"
#include "ServerIds.h"
#include "ServerModule.h"

#include <CAppServer.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <TDocuSaveLoad.h>
#include <TMarshallEvent.h>

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

// --- notification sink ---

CompIMPNotificationSink::CompIMPNotificationSink(CompIMPInitialise* owner)
    : CompSubObject(owner, IID_IMPNotificationSink)
{
}

namespace {
void runReconnect(QObject* target)
{
    if (auto* w = qobject_cast<TObjWrapper*>(target)) {
        w->run();
        // Deleted later because the wrapper is still the target of the event being handled. Its
        // destructor gives back the component reference, so that too waits for the event loop.
        w->deleteLater();
    }
}
} // namespace

HRESULT CompIMPNotificationSink::notify(const GUID* event)
{
    // A detached sink has no component left to inform.
    if (!event || !m_owner)
        return S_FALSE;
    if (*event == GUID_MPEventPortsChanged) {
        if (NS_Utilities::mainThreadRunning()) {
            m_owner->reconnectMIDIPorts();
            return S_OK;
        }
        auto* wrapper = new TObjWrapper(this);
        QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(wrapper, runReconnect));
        return S_FALSE;
    }
    IMemAPI* memAPI = m_owner->memAPI();
    if (!memAPI)
        return S_FALSE;
    return memAPI->MAPI_notify(*event);
}

TObjWrapper::TObjWrapper(CompIMPNotificationSink* sink) : m_sink(sink)
{
    // While the sink has an owner this counts on the component itself, not on the sink.
    m_sink->AddRef();
    // An object can only be moved from its own current thread, so this is done while the creating
    // thread still has it. Without the move, deleteLater would depend on a host thread that may
    // run no Qt event loop.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

TObjWrapper::~TObjWrapper()
{
    // This may be the component's last reference.
    m_sink->Release();
}

void TObjWrapper::run()
{
    // The owner may have detached the sink between posting and running.
    if (CompIMPInitialise* owner = m_sink->owner())
        owner->reconnectMIDIPorts();
}

// --- property pages ---

CompISpecifyPropertyPages::CompISpecifyPropertyPages(CompIMPInitialise* owner)
    : CompSubObject(owner, IID_ISpecifyPropertyPages)
{
}

HRESULT CompISpecifyPropertyPages::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_OUTOFMEMORY;
    // Set to zero first, so a failed allocation leaves an empty list. The host frees the array
    // with CoTaskMemFree.
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = CLSID_GenericEditorPropertyPage;
    pages->cElems = 1;
    return S_OK;
}

// --- project stream ---

CompIPersistStream::CompIPersistStream(CompIMPInitialise* owner) : CompSubObject(owner, IID_IPersistStream)
{
}

HRESULT CompIPersistStream::GetClassID(CLSID* out)
{
    if (!out || !m_owner)
        return E_FAIL;
    *out = CLSID_GenericEditor;
    return S_OK;
}

HRESULT CompIPersistStream::IsDirty()
{
    bool dirty = false;
    if (m_owner) {
        // The server mutex is taken before the core is asked, in keeping with the lock order of
        // the component.
        QMutexLocker guard(m_owner->mutex());
        if (IMemAPI* memAPI = m_owner->memAPI()) {
            if (auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(memAPI->MAPI_qself()))
                dirty = doc->DSL_documentDirty();
        }
    }
    // S_OK means unsaved changes; a missing owner, core or document gives the same E_FAIL as an
    // unchanged session.
    return dirty ? S_OK : E_FAIL;
}

// Load and Save: ProjectStream.cpp.

HRESULT CompIPersistStream::GetSizeMax(uint64_t* size)
{
    // The answer is a fixed upper bound of 16,777,216 bytes, whatever the session holds.
    if (!size)
        return E_FAIL;
    *size = kSizeMax;
    return S_OK;
}

// --- services ---

CompIMPServices::CompIMPServices(CompIMPInitialise* owner) : CompSubObject(owner, IID_IMPServices)
{
}

HRESULT CompIMPServices::startRecall(unsigned char kind, void* progress, unsigned int item)
{
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (!memAPI)
        return E_UNEXPECTED;
    // The item and the progress pointer change places between the two calls.
    return memAPI->MAPI_startRecall(0, kind, item, progress);
}

HRESULT CompIMPServices::recallItemName(unsigned int n, BSTR* out)
{
    // The name is just the number in decimal, 12 giving "12", yet a core must be present.
    if (!m_owner || !m_owner->memAPI() || !out)
        return E_UNEXPECTED;
    *out = bstrFromQString(QString::number(n));
    return S_OK;
}

HRESULT CompIMPServices::cancelRecall()
{
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (!memAPI)
        return E_UNEXPECTED;
    memAPI->MAPI_cancelRecall();
    // E_ABORT is the answer once the core has been told to cancel; E_UNEXPECTED means there was no
    // core to tell.
    return E_ABORT;
}

HRESULT CompIMPServices::statusIcons(BSTR* off, BSTR* on)
{
    const QDir folder(ServerModule::folder());
    // Either output may be null. The strings are file URLs, not plain paths, and the files are not
    // checked for existence.
    if (off)
        *off = bstrFromQString(QUrl::fromLocalFile(folder.filePath(QStringLiteral("image_off.png"))).toString());
    if (on)
        *on = bstrFromQString(QUrl::fromLocalFile(folder.filePath(QStringLiteral("image_on.png"))).toString());
    return S_OK;
}

HRESULT CompIMPServices::recallItems(int* count, BSTR* names, int* a, bool* offline, int* b)
{
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (memAPI) {
        int first = 0;
        BSTR items = nullptr;
        quint32 ra = 0;
        quint8 rb = 0;
        quint32 ports = 0;
        const HRESULT hr = memAPI->MAPI_recallItems(&first, &items, &ra, &rb, &ports);
        // On success the core's string passes to the caller, or is freed here when the caller
        // wants no names. Other outputs are filled only where asked for.
        if (hr >= 0) {
            if (count)
                *count = first;
            if (names)
                *names = items;
            else
                SysFreeString(items);
            if (a)
                *a = int(ra);
            if (offline)
                *offline = rb != 0;
            if (b)
                *b = int(ports);
            return hr;
        }
        // Frees whatever a failed call may have left; SysFreeString accepts null.
        SysFreeString(items);
    }
    // Reached without a core or after its call failed: the host still gets S_OK and a usable list.
    if (names)
        *names = bstrFromQString(QStringLiteral("All;Current"));
    if (a)
        *a = 0;
    if (count)
        *count = 1;
    // True only when a core exists and says it is not online; with no core at all the answer is
    // false.
    if (offline)
        *offline = memAPI && !memAPI->MAPI_online();
    if (b)
        *b = 0;
    return S_OK;
}
