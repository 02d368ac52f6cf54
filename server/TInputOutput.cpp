/*
 * Binds one port pair of the core to the host's MIDI ports. refreshPortTables fetches the host's
 * port lists, selectPort looks an identity up in them and stores its handle, and outputData stamps
 * that handle on each record it sends. Input goes the other way, through read to the memory API.
 * m_tableLock guards tables, selections and name maps, while m_sendLock only orders the sends.
 * After a refresh the ports must be selected again before output flows.
 */
#include "TInputOutput.h"

#include "CompIMPInitialise.h"
#include "ServerIds.h"

#include <IMemAPI.h>
#include <NS_Utilities.h>

#include <QMutexLocker>

#include <atomic>
#include <cstring>

namespace {
// The host refreshes its lists asynchronously: give it a moment per table.
constexpr long kTableDelayMs = 50;
// One sequence number for every record the module sends.
std::atomic<uint64_t> g_sequence{0};
} // namespace

// Blocks for about 100 ms when the host offers port tables, since the refresh pauses before each
// of the two. Until setMemAPI is called, read answers 0 and outputData false.
TInputOutput::TInputOutput(CompIMPInitialise* server, IMPMIDIOutput* hostMidi, int portIndex)
    : m_hostMidi(hostMidi), m_server(server), m_portIndex(portIndex)
{
    refreshPortTables();
}

TInputOutput::~TInputOutput()
{
    // The ports are disconnected while m_portConnection is still held; its reference is released
    // at the end.
    for (Selection* s : {&m_in, &m_out}) {
        if (s->connected && m_portConnection) {
            const GUID id = guidFromQUuid(s->id);
            m_portConnection->connectPort(MPPortDisconnect, &id, nullptr, &CLSID_GenericEditor,
                                          static_cast<IMPInitialise*>(m_server), m_portIndex - 1);
        }
        *s = Selection();
    }
    MPFreePortTable(m_inputTable);
    MPFreePortTable(m_outputTable);
    m_inputNames.clear();
    m_outputNames.clear();
    if (m_portTable)
        m_portTable->Release();
    if (m_portConnection)
        m_portConnection->Release();
}

// The caller must release the object it gets, as refreshPortTables does at its end.
IUnknown* TInputOutput::hostObject() const
{
    return m_server ? m_server->hostReference() : nullptr;
}

// All or nothing: the answer is the full length when the memory API accepts the bytes, else 0.
int TInputOutput::read(int length, const unsigned char* bytes, bool isSysex, bool isChannel)
{
    if (!m_memAPI)
        return 0;
    const HRESULT hr =
        m_memAPI->MAPI_receivePortMIDI(m_portIndex, bytes, quint32(length), isSysex ? 1 : 0, isChannel);
    return SUCCEEDED(hr) ? length : 0;
}

// False means there is no memory API, host output or selected port, or that the host refused the
// record. True also covers input that is deliberately not sent, such as an empty message.
bool TInputOutput::outputData(int length, const unsigned char* bytes)
{
    if (!m_memAPI || !m_hostMidi)
        return false;
    // handle() takes and releases m_tableLock before m_sendLock is taken, so the two locks are not
    // nested here.
    const uint64_t port = handle(true);
    if (!port)
        return false;
    if (length < 1 || !bytes)
        return true;
    const unsigned char status = bytes[0];
    MPEvent record;
    std::memset(&record, 0, sizeof record);
    record.port = port;
    record.one = 1;
    if (status == 0xF0) {
        // The leading F0 is left out: F0 7E F7 gives length 2 with data at 7E. The data is not
        // copied but points into the caller's buffer, which must stay valid until sendEvents
        // returns.
        record.kind = MPEvent::SystemExclusive;
        record.length = uint32_t(length - 1);
        record.data = const_cast<unsigned char*>(bytes + 1);
    } else if (status >= 0x80 && status <= 0xEF && length <= 5) {
        // Each status nibble gets its own bit, from 0x20 for 0x8n up to 0x800 for 0xEn. The bytes
        // 93 3C 64 give kind 0x40, channel 3 and data 3C 64.
        record.kind = 0x20u << ((status >> 4) - 8);
        record.channel = status & 0x0F;
        for (int i = 1; i < length; ++i)
            record.bytes[i - 1] = bytes[i];
    } else {
        // Running status, system common and real-time messages, and channel
        // messages too long for a record are not sent.
        return true;
    }
    QMutexLocker guard(&m_sendLock);
    // Numbered under the send lock, so this port's records reach the host in rising order. The
    // counter is shared between ports, so one port's numbers may have gaps.
    record.sequence = ++g_sequence;
    return m_hostMidi->sendEvents(&record, 1) == 0;
}

// Index 0 is the input and 1 the output; another index gives a null id. The id may belong to a
// port the host does not list, because selectPort stores it either way.
QUuid TInputOutput::portDescriptor(int which)
{
    if (which == 0)
        return m_in.id;
    if (which == 1)
        return m_out.id;
    return QUuid();
}

// Expects two ids, input first, and selects the output before the input. The answer is 0 even when
// a port is not found; connected() and handle() tell the outcome.
int TInputOutput::setPortDescriptors(const QUuid* ids, unsigned int portIndex)
{
    if (!ids)
        return 0;
    selectPort(ids[1], true, portIndex);
    selectPort(ids[0], false, portIndex);
    return 0;
}

void TInputOutput::setPortFlag(int flag)
{
    m_portFlag = flag != 0;
}

bool TInputOutput::portFlag()
{
    return m_portFlag;
}

// Zero means no usable port, which is how outputData knows to refuse.
uint64_t TInputOutput::handle(bool output) const
{
    QMutexLocker guard(&m_tableLock);
    return output ? m_out.handle : m_in.handle;
}

bool TInputOutput::connected(bool output) const
{
    QMutexLocker guard(&m_tableLock);
    return output ? m_out.connected : m_in.connected;
}

void TInputOutput::Release()
{
    delete this;
}

// The name must be the whole "handle;name" text from the map: handle 5 and name Piano match
// "5;Piano", not "Piano". A null id means no match.
QUuid TInputOutput::portIdentity(const QString& name, bool output)
{
    QMutexLocker guard(&m_tableLock);
    const TSystemMIDIMap& names = output ? m_outputNames : m_inputNames;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return QUuid();
}

QString TInputOutput::portName(const QUuid& id)
{
    QMutexLocker guard(&m_tableLock);
    // Inputs are searched first, so an id present in both maps gives the input's text.
    if (m_inputNames.contains(id))
        return m_inputNames.value(id);
    if (m_outputNames.contains(id))
        return m_outputNames.value(id);
    return QStringLiteral("<unknown port name>");
}

int TInputOutput::numberOfPlugs(bool output)
{
    QMutexLocker guard(&m_tableLock);
    return int((output ? m_outputNames : m_inputNames).size());
}

TSystemMIDIMap TInputOutput::plugs(bool output)
{
    QMutexLocker guard(&m_tableLock);
    return output ? m_outputNames : m_inputNames;
}

// The caller holds m_tableLock. The handle in front keeps ports of the same name apart in the
// list.
void TInputOutput::rebuildNameMaps()
{
    for (bool output : {false, true}) {
        const MPPortTable& t = output ? m_outputTable : m_inputTable;
        TSystemMIDIMap& names = output ? m_outputNames : m_inputNames;
        names.clear();
        for (int i = 0; i < t.count && t.entries; ++i) {
            names.insert(guidToQUuid(t.entries[i].id),
                         QStringLiteral("%1;%2").arg(t.entries[i].handle).arg(qstringFromOle(t.entries[i].name)));
        }
    }
}

void TInputOutput::refreshPortTables()
{
    IUnknown* host = hostObject();
    IMPPortTable* tables = nullptr;
    {
        QMutexLocker guard(&m_tableLock);
        if (!m_portTable && host)
            host->QueryInterface(IID_IMPPortTable, reinterpret_cast<void**>(&m_portTable));
        tables = m_portTable;
        // An extra reference for the stretch outside the lock, given back once both tables are
        // read.
        if (tables)
            tables->AddRef();
    }
    if (tables) {
        // The host's tables are read outside the lock, with the pause the
        // host wants before each: input and delivery, which ask the lock
        // for the selected handles, go on meanwhile. The new tables take
        // the old ones' place at once.
        MPPortTable fresh[2] = {{0, nullptr}, {0, nullptr}};
        for (bool output : {false, true}) {
            NS_Utilities::milisecondDelay(kTableDelayMs);
            tables->portTable(output, &fresh[output ? 1 : 0]);
        }
        tables->Release();
        QMutexLocker guard(&m_tableLock);
        // The selected handles are cleared but the ids and connected flags stay. outputData
        // therefore answers false until selectPort finds the handle in the new table.
        for (bool output : {false, true}) {
            MPPortTable& t = output ? m_outputTable : m_inputTable;
            MPFreePortTable(t);
            (output ? m_out : m_in).handle = 0;
            (output ? m_outputNames : m_inputNames).clear();
            t = fresh[output ? 1 : 0];
        }
    }
    QMutexLocker guard(&m_tableLock);
    if (!m_portConnection && host)
        host->QueryInterface(IID_IMPPortConnection, reinterpret_cast<void**>(&m_portConnection));
    rebuildNameMaps();
    if (host)
        host->Release();
}

// The host calls depend on whether the direction was connected and whether the new id is listed.
// Connected but not listed disconnects the old port; connected with another listed id switches;
// unconnected and listed connects. Selecting the same listed id again makes no host call and only
// renews the handle, which is what follows a refresh.
void TInputOutput::selectPort(const QUuid& id, bool output, unsigned int portIndex)
{
    QMutexLocker guard(&m_tableLock);
    const MPPortTable& t = output ? m_outputTable : m_inputTable;
    const GUID wanted = guidFromQUuid(id);
    uint64_t handle = 0;
    bool found = false;
    for (int i = 0; i < t.count && t.entries; ++i) {
        if (t.entries[i].id == wanted) {
            handle = t.entries[i].handle;
            found = true;
            break;
        }
    }
    Selection& s = output ? m_out : m_in;
    bool connected = s.connected;
    if (m_portConnection) {
        // portIndex counts from 1 and the host's index from 0: port 1 goes out as index 0 with the
        // suffix, port 2 as index 1 without one.
        BSTR suffix = portIndex == 1 ? bstrFromQString(QStringLiteral(" - Remote")) : nullptr;
        IUnknown* component = static_cast<IMPInitialise*>(m_server);
        const int index = int(portIndex) - 1;
        if (s.connected && !found) {
            const GUID old = guidFromQUuid(s.id);
            m_portConnection->connectPort(MPPortDisconnect, &old, suffix, &CLSID_GenericEditor, component, index);
            connected = false;
        } else if (s.connected && id != s.id) {
            m_portConnection->connectPort(MPPortSwitch, &wanted, suffix, &CLSID_GenericEditor, component, index);
        } else if (!s.connected && found) {
            // Only a fresh connect takes its state from the host's answer; a negative one leaves
            // the direction unconnected.
            connected = m_portConnection->connectPort(MPPortConnect, &wanted, suffix, &CLSID_GenericEditor,
                                                      component, index) >= 0;
        }
        // A null suffix is fine here, as SysFreeString ignores null.
        SysFreeString(suffix);
    } else {
        connected = found;
    }
    // The id is kept even when not listed, so portDescriptor still reports the wanted port while
    // the zero handle stops output.
    s.id = id;
    s.handle = found ? handle : 0;
    s.connected = connected;
}
