#pragma once

// The component's object for one MIDI port pair of the memory API: the
// core's MIDI proxy, bound to one input and one output port of the host.
// It reads the host's port tables, connects the ports it selects through
// the host's port connection, turns what the core sends into host events
// and lists the host's ports for the setup dialog.

#include <IMIDIPortAccessor.h>
#include <MPHostInterfaces.h>
#include <TMIDIProxyInOut.h>
#include <corliss_export.h>

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QUuid>

#include <atomic>

class CompIMPInitialise;
class IMemAPI;

class CORLISS_EXPORT TInputOutput : public QObject, public TMIDIProxyInOut, public IMIDIPortAccessor {
    Q_OBJECT
public:
    TInputOutput(CompIMPInitialise* server, IMPMIDIOutput* hostMidi, int portIndex);
    ~TInputOutput() override;

    int read(int length, const unsigned char* bytes, bool isSysex, bool isChannel) override;
    bool outputData(int length, const unsigned char* bytes) override;
    QUuid portDescriptor(int which) override;
    int setPortDescriptors(const QUuid* ids, unsigned int portIndex) override;
    void setPortFlag(int flag) override;
    bool portFlag() override;

    // The port list: port GUID to "handle;name", one map per direction.
    // Release deletes the port object.
    void Release() override;
    QUuid portIdentity(const QString& name, bool output) override;
    QString portName(const QUuid& id) override;
    int numberOfPlugs(bool output) override;
    TSystemMIDIMap plugs(bool output) override;

    void setMemAPI(IMemAPI* memAPI) { m_memAPI = memAPI; }
    TMIDIProxyInOut* midiProxy() { return this; }
    int portIndex() const { return m_portIndex; }

    // Asks the host for both port tables again.
    void refreshPortTables();
    // Selects the port with that identity for one direction, connecting,
    // switching or disconnecting it at the host.
    void selectPort(const QUuid& id, bool output, unsigned int portIndex);

    uint64_t handle(bool output) const;
    bool connected(bool output) const;
    const MPPortTable& table(bool output) const { return output ? m_outputTable : m_inputTable; }

private:
    struct Selection {
        uint64_t handle = 0;
        QUuid id;
        bool connected = false;
    };

    // The server's host object with a reference for the caller, or null.
    IUnknown* hostObject() const;
    void rebuildNameMaps();

    IMPMIDIOutput* m_hostMidi;
    IMPPortTable* m_portTable = nullptr;
    IMPPortConnection* m_portConnection = nullptr;
    IMemAPI* m_memAPI = nullptr;
    CompIMPInitialise* m_server;
    MPPortTable m_inputTable{0, nullptr};
    MPPortTable m_outputTable{0, nullptr};
    Selection m_in;
    Selection m_out;
    int m_portIndex;
    // Set by the core, read by the pusher thread.
    std::atomic<bool> m_portFlag{false};
    TSystemMIDIMap m_inputNames;
    TSystemMIDIMap m_outputNames;
    // Sends reach the port from the GUI thread, host threads, the memory
    // task and the bulk sender: the port serialises them itself rather
    // than relying on the caller's locks.
    QMutex m_sendLock;
    // Guards the tables, selections and name maps.
    mutable QRecursiveMutex m_tableLock;
};
