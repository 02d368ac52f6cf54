#pragma once

// The component's object for one MIDI port pair of the memory API: the
// core's MIDI proxy, bound to one input and one output port of the host.
// It reads the host's port tables and connects the ports it selects through
// the host's port connection. Sending to the host and the port list for the
// setup dialog arrive with the MIDI bridge.

#include <MPHostInterfaces.h>
#include <TMIDIProxyInOut.h>
#include <corliss_export.h>

#include <QObject>
#include <QUuid>

class CompIMPInitialise;
class IMemAPI;

class CORLISS_EXPORT TInputOutput : public QObject, public TMIDIProxyInOut {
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

    void setMemAPI(IMemAPI* memAPI) { m_memAPI = memAPI; }
    TMIDIProxyInOut* midiProxy() { return this; }
    int portIndex() const { return m_portIndex; }

    // Asks the host for both port tables again.
    void refreshPortTables();
    // Selects the port with that identity for one direction, connecting,
    // switching or disconnecting it at the host.
    void selectPort(const QUuid& id, bool output, unsigned int portIndex);

    uint64_t handle(bool output) const { return output ? m_out.handle : m_in.handle; }
    bool connected(bool output) const { return output ? m_out.connected : m_in.connected; }
    const MPPortTable& table(bool output) const { return output ? m_outputTable : m_inputTable; }

private:
    struct Selection {
        uint64_t handle = 0;
        QUuid id;
        bool connected = false;
    };

    IUnknown* hostObject() const;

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
    bool m_portFlag = false;
};
