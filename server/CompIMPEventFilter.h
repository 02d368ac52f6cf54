#pragma once

// The event filter through which the host hands incoming MIDI to the
// component. It knows the component's port objects and is enabled while
// the component is initialised. Buffering and delivery to the core arrive
// with the MIDI bridge; until then every record handed in is discarded and
// its data freed.

#include "CompSubObject.h"

#include <MPHostInterfaces.h>

#include <QRecursiveMutex>
#include <QVector>

#include <atomic>

class TInputOutput;

class CORLISS_EXPORT CompIMPEventFilter final : public CompSubObject<IMPEventFilter> {
public:
    explicit CompIMPEventFilter(CompIMPInitialise* owner);

    HRESULT filterEvents(IMPEventList* events, const MPFilterInfo* info) override;
    HRESULT filterInfo(int* a, int* b, int* c) override;
    HRESULT acceptsKinds(int kinds) override;

    void setPortCount(int count);
    void setPort(int index, TInputOutput* port);
    int portCount();
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }

private:
    QRecursiveMutex m_lock;
    QVector<TInputOutput*> m_ports;
    std::atomic<bool> m_enabled{false};
};
