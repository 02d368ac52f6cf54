#include "TInputOutput.h"

#include "CompIMPInitialise.h"
#include "ServerIds.h"

#include <IMemAPI.h>
#include <NS_Utilities.h>

#include <QMutexLocker>

namespace {
// The host refreshes its lists asynchronously: give it a moment per table.
constexpr long kTableDelayMs = 50;
} // namespace

TInputOutput::TInputOutput(CompIMPInitialise* server, IMPMIDIOutput* hostMidi, int portIndex)
    : m_hostMidi(hostMidi), m_server(server), m_portIndex(portIndex)
{
    refreshPortTables();
}

TInputOutput::~TInputOutput()
{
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
    if (m_portTable)
        m_portTable->Release();
    if (m_portConnection)
        m_portConnection->Release();
}

IUnknown* TInputOutput::hostObject() const
{
    return m_server ? m_server->host() : nullptr;
}

int TInputOutput::read(int length, const unsigned char* bytes, bool isSysex, bool isChannel)
{
    if (!m_memAPI)
        return 0;
    const HRESULT hr =
        m_memAPI->MAPI_receivePortMIDI(m_portIndex, bytes, quint32(length), isSysex ? 1 : 0, isChannel);
    return SUCCEEDED(hr) ? length : 0;
}

bool TInputOutput::outputData(int, const unsigned char*)
{
    // Sending through the host's MIDI object arrives with the MIDI bridge.
    return false;
}

QUuid TInputOutput::portDescriptor(int which)
{
    if (which == 0)
        return m_in.id;
    if (which == 1)
        return m_out.id;
    return QUuid();
}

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

void TInputOutput::refreshPortTables()
{
    IUnknown* host = hostObject();
    if (!m_portTable && host)
        host->QueryInterface(IID_IMPPortTable, reinterpret_cast<void**>(&m_portTable));
    if (m_portTable) {
        for (bool output : {false, true}) {
            NS_Utilities::milisecondDelay(kTableDelayMs);
            MPPortTable& t = output ? m_outputTable : m_inputTable;
            MPFreePortTable(t);
            (output ? m_out : m_in).handle = 0;
            m_portTable->portTable(output, &t);
        }
    }
    if (!m_portConnection && host)
        host->QueryInterface(IID_IMPPortConnection, reinterpret_cast<void**>(&m_portConnection));
}

void TInputOutput::selectPort(const QUuid& id, bool output, unsigned int portIndex)
{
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
            connected = m_portConnection->connectPort(MPPortConnect, &wanted, suffix, &CLSID_GenericEditor,
                                                      component, index) >= 0;
        }
        SysFreeString(suffix);
    } else {
        connected = found;
    }
    s.id = id;
    s.handle = found ? handle : 0;
    s.connected = connected;
}
