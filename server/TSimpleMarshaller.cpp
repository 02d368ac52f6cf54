/*
 * Runs a COM call on the GUI thread for a caller on another thread. A subclass holds the arguments
 * and makes the call in call(); marshal posts an event, and dispatch runs the call when the event
 * arrives. The object must come from new and is used up by marshal. m_done and m_abandoned,
 * compared under m_ownerLock, decide which side deletes it.
 */
#include "TSimpleMarshaller.h"

#include "CompIPropertyPage.h"

#include <CAppServer.h>
#include <NS_Utilities.h>
#include <TMarshallEvent.h>
#include <com/stream.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
constexpr long kPollMs = 10;
} // namespace

// The reference keeps the target alive until the call has run, even if the caller has stopped
// waiting. A null target is not counted.
TSimpleMarshaller::TSimpleMarshaller(IUnknown* target, bool holdReference)
    : m_target(target), m_holdsReference(holdReference && target)
{
    if (m_holdsReference)
        m_target->AddRef();
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

TSimpleMarshaller::~TSimpleMarshaller()
{
    if (m_holdsReference)
        m_target->Release();
    ++m_done;
}

void TSimpleMarshaller::dispatch(QObject* target)
{
    auto* m = qobject_cast<TSimpleMarshaller*>(target);
    if (!m)
        return;
    m->m_result = m->call();
    bool deleteNow = false;
    {
        // Marking the call done and reading m_abandoned form one step, so just one side deletes.
        // The lock is a member, so it must be released before the delete.
        QMutexLocker guard(&m->m_ownerLock);
        ++m->m_done;
        deleteNow = m->m_abandoned;
    }
    if (deleteNow)
        delete m;
}

// Do not touch the object after this returns, whatever the result. E_FAIL can also mean the call
// was refused here or did not finish in time.
HRESULT TSimpleMarshaller::marshal(bool wait, int timeoutMs)
{
    if (NS_Utilities::mainThreadRunning() || !CAppServer::MS()) {
        delete this;
        return E_FAIL;
    }
    if (!wait) {
        // Set before posting, because dispatch may run at once and would otherwise not delete the
        // object. S_OK here says only that the call was posted.
        m_abandoned = true;
        QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(this, &TSimpleMarshaller::dispatch));
        return S_OK;
    }
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(this, &TSimpleMarshaller::dispatch));
    QElapsedTimer clock;
    clock.start();
    while (m_done.load() == 0 && clock.elapsed() < timeoutMs)
        NS_Utilities::milisecondDelay(kPollMs);
    {
        QMutexLocker guard(&m_ownerLock);
        // Checked again under the lock, as the call may finish just after the loop gives up; its
        // result is then still used. After a real timeout the call can still run later.
        if (m_done.load() == 0) {
            // The GUI thread has not got to it: it deletes it when it does.
            m_abandoned = true;
            return E_FAIL;
        }
    }
    const HRESULT result = m_result;
    delete this;
    return result;
}

// --- the calls ---

IPersistStream_Load_params::IPersistStream_Load_params(IPersistStream* target, IStream* stream)
    : TSimpleMarshaller(target, true), m_stream(stream)
{
    if (m_stream)
        m_stream->AddRef();
}

IPersistStream_Load_params::~IPersistStream_Load_params()
{
    if (m_stream)
        m_stream->Release();
}

HRESULT IPersistStream_Load_params::call()
{
    // This second Load does not marshal again: on the GUI thread a memory API that is still absent
    // gives E_FAIL.
    return static_cast<IPersistStream*>(target())->Load(m_stream);
}

IPropertyPage_Activate_params::IPropertyPage_Activate_params(IPropertyPage* target, HWND parent, const RECT& rect,
                                                             BOOL modal)
    : TSimpleMarshaller(target, true), m_parent(parent), m_rect(rect), m_modal(modal)
{
}

HRESULT IPropertyPage_Activate_params::call()
{
    return static_cast<IPropertyPage*>(target())->Activate(m_parent, &m_rect, m_modal);
}

IPropertyPage_Show_params::IPropertyPage_Show_params(IPropertyPage* target, uint32_t command)
    : TSimpleMarshaller(target, true), m_command(command)
{
}

HRESULT IPropertyPage_Show_params::call()
{
    return static_cast<IPropertyPage*>(target())->Show(m_command);
}

IPropertyPage_Move_params::IPropertyPage_Move_params(IPropertyPage* target, const RECT& rect)
    : TSimpleMarshaller(target, true), m_rect(rect)
{
}

HRESULT IPropertyPage_Move_params::call()
{
    return static_cast<IPropertyPage*>(target())->Move(&m_rect);
}

// Keeps the page under its own type as well, because removeUI is called on the class and not
// through IPropertyPage.
IPropertyPage_removeUI_params::IPropertyPage_removeUI_params(CompIPropertyPage* page)
    : TSimpleMarshaller(static_cast<IPropertyPage*>(page), true), m_page(page)
{
}

HRESULT IPropertyPage_removeUI_params::call()
{
    m_page->removeUI();
    // removeUI reports nothing, so S_OK means only that it ran.
    return S_OK;
}
