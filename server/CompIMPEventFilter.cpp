#include "CompIMPEventFilter.h"

#include "CompIMPInitialise.h"

#include <QMutexLocker>

CompIMPEventFilter::CompIMPEventFilter(CompIMPInitialise* owner) : CompSubObject(owner, IID_IMPEventFilter)
{
}

HRESULT CompIMPEventFilter::filterEvents(IMPEventList* events, const MPFilterInfo* info)
{
    const bool haveMemAPI = m_owner && m_owner->memAPI();
    if (!m_enabled || !events || !info || !(info->flags & MPFilterInfo::kDeliverMIDI) || portCount() == 0)
        return haveMemAPI ? S_OK : E_FAIL;
    void* handle = nullptr;
    MPEvent record;
    bool more = false;
    HRESULT hr = events->firstEvent(&handle, &record, &more, MPEvent::kFilterKindMask);
    while (hr == S_OK && handle) {
        // Fetched records are ours: their data is freed here.
        if (record.kind & MPEvent::kDataKinds)
            CoTaskMemFree(record.data);
        if (!more || !m_enabled)
            break;
        hr = events->nextEvent(&handle, &record, &more, MPEvent::kFilterKindMask);
    }
    return haveMemAPI ? S_OK : E_FAIL;
}

HRESULT CompIMPEventFilter::filterInfo(int* a, int* b, int* c)
{
    if (a)
        *a = 2;
    if (b)
        *b = 2;
    if (c)
        *c = 7;
    return S_OK;
}

HRESULT CompIMPEventFilter::acceptsKinds(int kinds)
{
    return (kinds & 7) ? S_OK : E_FAIL;
}

void CompIMPEventFilter::setPortCount(int count)
{
    QMutexLocker guard(&m_lock);
    m_ports.fill(nullptr, qMax(0, count));
}

void CompIMPEventFilter::setPort(int index, TInputOutput* port)
{
    QMutexLocker guard(&m_lock);
    if (index >= 0 && index < m_ports.size())
        m_ports[index] = port;
}

int CompIMPEventFilter::portCount()
{
    QMutexLocker guard(&m_lock);
    return int(m_ports.size());
}

void CompIMPEventFilter::setEnabled(bool on)
{
    m_enabled = on;
}
