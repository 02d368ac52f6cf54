/*
 * Connects components to the host's ports in both directions. Incoming bytes enter at
 * deliverInput, which matches the port's connections with the registered filters by component and
 * hands each filter an event list of its own; outgoing records pass through CHostMidi to the
 * shared port list. m_lock guards connections, settings, filters and the scanner, and is let go
 * before scanners, sinks or filters are called, since those may call back into the host.
 */
#include "HostObject.h"

#include "HostEvents.h"

#include <QMutexLocker>
#include <QSettings>

#include <cstring>

// --- CHostObject ---

CHostObject* CHostObject::create(std::shared_ptr<HostPortList> ports, const QString& settingsFile)
{
    return new CHostObject(std::move(ports), settingsFile);
}

CHostObject::CHostObject(std::shared_ptr<HostPortList> ports, const QString& settingsFile)
    : m_ports(std::move(ports)),
      m_sinkPoint(CConnectionPoint::create(IID_IMPNotificationSink, this)),
      m_settingsFile(settingsFile)
{
    if (!m_settingsFile.isEmpty()) {
        QSettings s(m_settingsFile, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("preferences"));
        for (const QString& key : s.childKeys()) {
            // Keys that do not parse as a UUID are skipped; values are stored as hex text, as
            // persistSettings writes them.
            const QUuid id = QUuid::fromString(key);
            if (!id.isNull())
                m_settings[id] = QByteArray::fromHex(s.value(key).toByteArray());
        }
    }
}

CHostObject::~CHostObject()
{
    m_sinkPoint->Release();
    // Filters still registered carry the reference addEventFilter took.
    for (auto& f : m_filters)
        f.second->Release();
}

HRESULT CHostObject::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // The class inherits IUnknown through several bases, so IUnknown is answered through one fixed
    // base: COM compares these pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IConnectionPointContainer)
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IMPPortTable)
        *out = static_cast<IMPPortTable*>(this);
    else if (iid == IID_IMPPortConnection)
        *out = static_cast<IMPPortConnection*>(this);
    else if (iid == IID_IMPPreferences)
        *out = static_cast<IMPPreferences*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CHostObject::AddRef()
{
    return ++m_refs;
}

ULONG CHostObject::Release()
{
    // The count is kept in a local because m_refs no longer exists after the delete.
    const ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

HRESULT CHostObject::EnumConnectionPoints(IEnumConnectionPoints** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CHostObject::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (!out)
        return E_POINTER;
    if (iid != IID_IMPNotificationSink) {
        *out = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    // The caller receives a reference of its own, apart from the one the destructor gives up.
    m_sinkPoint->AddRef();
    *out = m_sinkPoint;
    return S_OK;
}

HRESULT CHostObject::portTable(bool output, MPPortTable* table)
{
    if (!table)
        return E_POINTER;
    table->count = 0;
    table->entries = nullptr;
    if (!output) {
        std::function<void()> scan;
        {
            // The scanner is copied under the lock and run after it: QMutex is not recursive, so a
            // scan that led back to isConnected, for example, would block on itself.
            QMutexLocker guard(&m_lock);
            scan = m_scanner;
        }
        if (scan)
            scan();
    }
    // This is a snapshot, so ports may come or go while the table is filled. An empty list is a
    // success with count 0 and null entries.
    const QList<HostPort> list = m_ports->ports(output);
    if (list.isEmpty())
        return S_OK;
    auto* entries = static_cast<MPPortEntry*>(CoTaskMemAlloc(sizeof(MPPortEntry) * size_t(list.size())));
    if (!entries)
        return E_OUTOFMEMORY;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& name = list[i].name;
        // Each name is a task memory block separate from the entry array. If its allocation fails,
        // the entry still counts and has a null name.
        auto* text = static_cast<OLECHAR*>(CoTaskMemAlloc((size_t(name.size()) + 1) * sizeof(OLECHAR)));
        if (text) {
            std::memcpy(text, name.utf16(), size_t(name.size()) * sizeof(OLECHAR));
            text[name.size()] = 0;
        }
        entries[i].handle = list[i].handle;
        entries[i].id = guidFromQUuid(list[i].id);
        entries[i].name = text;
    }
    table->count = static_cast<int>(list.size());
    table->entries = entries;
    return S_OK;
}

HRESULT CHostObject::connectPort(int operation, const GUID* port, BSTR, const GUID*, IUnknown* component,
                                 int portIndexMinusOne)
{
    if (!port)
        return E_INVALIDARG;
    const QUuid id = guidToQUuid(*port);
    HostPort target;
    const bool known = m_ports->find(id, &target);
    const QPair<IUnknown*, int> user(component, portIndexMinusOne);
    QMutexLocker guard(&m_lock);
    switch (operation) {
    case MPPortDisconnect:
        // A port that is no longer listed can still be disconnected, so `known` is not checked
        // here, unlike in the other operations.
        m_connections[id].remove(user);
        return S_OK;
    case MPPortConnect:
        if (!known)
            return E_INVALIDARG;
        m_connections[id].insert(user);
        return S_OK;
    case MPPortSwitch: {
        if (!known)
            return E_INVALIDARG;
        // The same component's port of that direction moves to the new one.
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            // Only connections of the same component and index in the target's direction are
            // dropped: moving from input A to input B leaves an output connected under the same
            // pair alone. The port list takes its own lock inside find, so m_lock comes first and
            // the port list must not call in here while holding its lock.
            HostPort old;
            if (it.value().contains(user) && m_ports->find(it.key(), &old) && old.output == target.output)
                it.value().remove(user);
        }
        m_connections[id].insert(user);
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

void CHostObject::setPortScanner(std::function<void()> scan)
{
    QMutexLocker guard(&m_lock);
    m_scanner = std::move(scan);
}

bool CHostObject::isConnected(const QUuid& port)
{
    QMutexLocker guard(&m_lock);
    // value() answers an empty set for an unknown port without adding an entry to the map.
    return !m_connections.value(port).isEmpty();
}

HRESULT CHostObject::readSetting(const GUID* setting, int, int, unsigned int size, void* out)
{
    if (!setting || (!out && size))
        return E_INVALIDARG;
    QMutexLocker guard(&m_lock);
    const auto it = m_settings.constFind(guidToQUuid(*setting));
    if (it == m_settings.constEnd())
        return E_FAIL;
    // The caller's size rules: 4 stored bytes read into 8 leave the last 4 zero, and 8 stored
    // bytes read into 4 give the first 4. No error reports the difference.
    std::memset(out, 0, size);
    std::memcpy(out, it->constData(), std::min<size_t>(size, size_t(it->size())));
    return S_OK;
}

HRESULT CHostObject::writeSetting(const GUID* setting, int, unsigned int size, const void* in)
{
    if (!setting || (!in && size))
        return E_INVALIDARG;
    {
        // The inner scope ends before persistSettings, which takes the same non-recursive lock
        // again.
        QMutexLocker guard(&m_lock);
        m_settings[guidToQUuid(*setting)] = QByteArray(static_cast<const char*>(in), qsizetype(size));
    }
    persistSettings();
    return S_OK;
}

void CHostObject::persistSettings()
{
    if (m_settingsFile.isEmpty())
        return;
    QMutexLocker guard(&m_lock);
    QSettings s(m_settingsFile, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("preferences"));
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
        s.setValue(it.key().toString(), it.value().toHex());
}

int CHostObject::notifyAll(const GUID& event)
{
    // The loop works on a list taken beforehand and gives back one reference per sink after its
    // call. The cast relies on the connection point holding IMPNotificationSink pointers, the
    // interface it was created for.
    const auto sinks = m_sinkPoint->sinks();
    for (auto& [cookie, unknown] : sinks) {
        static_cast<IMPNotificationSink*>(unknown)->notify(&event);
        unknown->Release();
    }
    // Counts the sinks called, whatever their notify returned.
    return static_cast<int>(sinks.size());
}

void CHostObject::notifyPortsChanged()
{
    notifyAll(GUID_MPEventPortsChanged);
}

size_t CHostObject::adviseCount()
{
    return m_sinkPoint->connectionCount();
}

void CHostObject::addEventFilter(IUnknown* component, IMPEventFilter* filter)
{
    if (!filter)
        return;
    // The reference is taken before the filter is listed. Duplicates are not checked: a component
    // may register several filters, and removeEventFilter drops them all.
    filter->AddRef();
    QMutexLocker guard(&m_lock);
    m_filters.append({component, filter});
}

void CHostObject::removeEventFilter(IUnknown* component)
{
    QList<IMPEventFilter*> gone;
    {
        QMutexLocker guard(&m_lock);
        // Going backwards keeps the indices still to be visited valid after removeAt.
        for (qsizetype i = m_filters.size() - 1; i >= 0; --i) {
            if (m_filters[i].first == component) {
                gone.append(m_filters[i].second);
                m_filters.removeAt(i);
            }
        }
    }
    // Released outside the lock because a last Release can run component code that calls the host
    // again.
    for (IMPEventFilter* f : gone)
        f->Release();
}

void CHostObject::deliverInput(uint64_t inputHandle, const QByteArray& message)
{
    HostPort port;
    if (!m_ports->find(inputHandle, &port) || port.output)
        return;
    QList<IMPEventFilter*> targets;
    {
        QMutexLocker guard(&m_lock);
        const auto users = m_connections.value(port.id);
        for (auto& f : m_filters) {
            for (const auto& u : users) {
                if (u.first == f.first) {
                    // This reference keeps the filter alive if another thread removes it before
                    // its turn below.
                    f.second->AddRef();
                    targets.append(f.second);
                    // A component that connected the port under two indices still gets the message
                    // once per filter.
                    break;
                }
            }
        }
    }
    MPFilterInfo info{};
    info.flags = MPFilterInfo::kDeliverMIDI;
    for (IMPEventFilter* filter : targets) {
        MPEvent event;
        // The record is built anew for each filter because system exclusive data has one owner;
        // sharing it would free the same block twice. The sequence number therefore also differs
        // from filter to filter.
        if (HostEvents::messageToEvent(message, inputHandle, ++m_sequence, &event)) {
            CHostEventList* list = CHostEventList::create({event});
            filter->filterEvents(list, &info);
            list->Release();
        }
        filter->Release();
    }
}

// --- CHostMidi ---

CHostMidi* CHostMidi::create(std::shared_ptr<HostPortList> ports)
{
    return new CHostMidi(std::move(ports));
}

HRESULT CHostMidi::sendEvents(const MPEvent* events, int count)
{
    if (!events || count < 0)
        return E_INVALIDARG;
    HRESULT result = S_OK;
    for (int i = 0; i < count; ++i) {
        // A failed record does not stop the rest; the result only says that at least one failed.
        // The bytes are copied, so the sender's data is not freed here.
        const QByteArray message = HostEvents::eventToMessage(events[i]);
        if (message.isEmpty() || !m_ports->send(events[i].port, message))
            result = E_FAIL;
    }
    return result;
}

// --- CHostEventList ---

CHostEventList* CHostEventList::create(QList<MPEvent> events)
{
    return new CHostEventList(std::move(events));
}

CHostEventList::~CHostEventList()
{
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        // m_taken stays empty until the first fetch, hence the index check. Only kinds in
        // kDataKinds own a data block to free.
        if ((i >= m_taken.size() || !m_taken[i]) && (m_events[i].kind & MPEvent::kDataKinds))
            CoTaskMemFree(m_events[i].data);
    }
}

int CHostEventList::eventCount()
{
    return static_cast<int>(m_events.size());
}

// Finds the next record at or after `start` whose kind is in the mask. With kinds 0x20, 0x40, 0x20
// and mask 0x20, the first call gives record 0 with *more true, the next gives record 2 with *more
// false, and a third returns S_FALSE.
HRESULT CHostEventList::deliverFrom(int start, void** handle, MPEvent* event, bool* more, uint32_t kindMask)
{
    if (handle)
        *handle = nullptr;
    if (more)
        *more = false;
    if (!handle || !event)
        return E_POINTER;
    m_taken.resize(m_events.size(), false);
    for (int i = start; i < m_events.size(); ++i) {
        if (!(m_events[i].kind & kindMask))
            continue;
        *event = m_events[i];
        // From here the fetcher owns the record's data and the destructor leaves it alone.
        m_taken[i] = true;
        *handle = &m_events[i];
        // The handle points into m_events, so it is good only while the list lives.
        m_next = i + 1;
        if (more) {
            for (int j = m_next; j < m_events.size(); ++j) {
                if (m_events[j].kind & kindMask) {
                    *more = true;
                    break;
                }
            }
        }
        return S_OK;
    }
    // Further nextEvent calls keep returning S_FALSE until firstEvent starts over.
    m_next = static_cast<int>(m_events.size());
    return S_FALSE;
}

HRESULT CHostEventList::firstEvent(void** handle, MPEvent* event, bool* more, uint32_t kindMask)
{
    return deliverFrom(0, handle, event, more, kindMask);
}

HRESULT CHostEventList::nextEvent(void** handle, MPEvent* event, bool* more, uint32_t kindMask)
{
    return deliverFrom(m_next, handle, event, more, kindMask);
}
