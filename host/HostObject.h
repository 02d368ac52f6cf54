#pragma once

// The host as its components see it: the host object (notification
// connection point, port tables, port connections, preferences), the MIDI
// object through which components send, and the event lists through which
// incoming MIDI reaches their event filters.

#include "HostPorts.h"

#include <MPHostInterfaces.h>
#include <com/ole.h>
#include <com/unknown_impl.h>

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>

class CHostObject final : public IConnectionPointContainer,
                          public IMPPortTable,
                          public IMPPortConnection,
                          public IMPPreferences {
public:
    // Returned with one reference. Preferences persist in `settingsFile`
    // (none: kept in memory only).
    static CHostObject* create(std::shared_ptr<HostPortList> ports, const QString& settingsFile = QString());

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    // IMPPortTable
    HRESULT portTable(bool output, MPPortTable* table) override;

    // IMPPortConnection
    HRESULT unused3() override { return E_NOTIMPL; }
    HRESULT unused4() override { return E_NOTIMPL; }
    HRESULT unused5() override { return E_NOTIMPL; }
    HRESULT unused6() override { return E_NOTIMPL; }
    HRESULT connectPort(int operation, const GUID* port, BSTR suffix, const GUID* clsid, IUnknown* component,
                        int portIndexMinusOne) override;

    // IMPPreferences
    HRESULT readSetting(const GUID* setting, int reserved1, int reserved2, unsigned int size, void* out) override;
    HRESULT writeSetting(const GUID* setting, int reserved, unsigned int size, const void* in) override;

    // Tells every advised component that the ports changed.
    void notifyPortsChanged();
    // Calls notify on every advised sink; answers the number of sinks.
    int notifyAll(const GUID& event);
    size_t adviseCount();

    // Whether some component has connected the port.
    bool isConnected(const QUuid& port);
    // The components' event filters that receive what arrives at an input
    // port they connected. The host holds a reference to each filter.
    void addEventFilter(IUnknown* component, IMPEventFilter* filter);
    void removeEventFilter(IUnknown* component);
    // Delivers one message that arrived at an input port.
    void deliverInput(uint64_t inputHandle, const QByteArray& message);

    std::shared_ptr<HostPortList> ports() const { return m_ports; }
    // Run before a component reads the input table (and so before the
    // output table it reads next): the host lists the machine's ports again,
    // so a port that came or went since is seen.
    void setPortScanner(std::function<void()> scan);

private:
    CHostObject(std::shared_ptr<HostPortList> ports, const QString& settingsFile);
    ~CHostObject();
    void persistSettings();

    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<HostPortList> m_ports;
    CConnectionPoint* m_sinkPoint;
    QString m_settingsFile;

    QMutex m_lock;
    // Port id -> the components (and their port index) that connected it.
    QMap<QUuid, QSet<QPair<IUnknown*, int>>> m_connections;
    QMap<QUuid, QByteArray> m_settings;
    QList<QPair<IUnknown*, IMPEventFilter*>> m_filters;
    std::atomic<uint64_t> m_sequence{0};
    std::function<void()> m_scanner;
};

// The host's MIDI object: records from the components go out to the ports.
class CHostMidi final : public TUnknownImpl<IMPMIDIOutput> {
public:
    static CHostMidi* create(std::shared_ptr<HostPortList> ports);
    HRESULT sendEvents(const MPEvent* events, int count) override;

private:
    explicit CHostMidi(std::shared_ptr<HostPortList> ports) : m_ports(std::move(ports)) {}

    std::shared_ptr<HostPortList> m_ports;
};

// One batch of incoming records. A record's data belongs to whoever fetched
// the record; what was never fetched is freed with the list.
class CHostEventList final : public TUnknownImpl<IMPEventList> {
public:
    static CHostEventList* create(QList<MPEvent> events);
    int eventCount() override;
    HRESULT firstEvent(void** handle, MPEvent* event, bool* more, uint32_t kindMask) override;
    HRESULT nextEvent(void** handle, MPEvent* event, bool* more, uint32_t kindMask) override;

private:
    explicit CHostEventList(QList<MPEvent> events) : m_events(std::move(events)) {}
    ~CHostEventList() override;
    HRESULT deliverFrom(int start, void** handle, MPEvent* event, bool* more, uint32_t kindMask);

    QList<MPEvent> m_events;
    QList<bool> m_taken;
    int m_next = 0;
};
