#include "HostDevicePorts.h"

#include <TMIDITransport.h>
#include <TWinMIDI.h>
#include <winmm_midi.h>

#include <QMap>
#include <QString>

#include <memory>

namespace {

// One device pair: what a component sends goes out of the device's output;
// what arrives at its input (system exclusive reassembled by the
// transport) goes to the host.
class HostDevicePeer final : public HostMidiPeer, public TMIDIReaderRefConInterface {
public:
    static std::shared_ptr<HostDevicePeer> open(int inputDevice, int outputDevice)
    {
        std::shared_ptr<HostDevicePeer> peer(new HostDevicePeer);
        if (!peer->m_transport)
            return nullptr;
        peer->m_transport->registerMIDIobserver(peer.get());
        if (!peer->m_transport->openOutput(outputDevice) || !peer->m_transport->openInput(inputDevice))
            return nullptr;
        return peer;
    }
    ~HostDevicePeer() override
    {
        if (m_transport) {
            m_transport->terminate();
            m_transport->closeInput();
            m_transport->closeOutput();
            m_transport->Release();
        }
    }

    void receive(const QByteArray& message) override
    {
        m_transport->outputData(int(message.size()), reinterpret_cast<const unsigned char*>(message.constData()));
    }
    int read(int length, const unsigned char* bytes, bool, bool) override
    {
        if (length > 0 && bytes)
            send(QByteArray(reinterpret_cast<const char*>(bytes), length));
        return length;
    }

private:
    HostDevicePeer() : m_transport(MIDITransportInstance(nullptr)) {}

    TMIDITransport* m_transport;
};

QString deviceName(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

namespace HostDevicePorts {

QStringList addAll(HostPortList& ports)
{
    // 1-based device numbers by name; the first device of a name counts.
    QMap<QString, int> inputs;
    const UINT inCount = midiInGetNumDevs();
    for (UINT i = 0; i < inCount; ++i) {
        MIDIINCAPSW caps{};
        if (midiInGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR && !inputs.contains(deviceName(caps.szPname)))
            inputs.insert(deviceName(caps.szPname), int(i) + 1);
    }
    QStringList added;
    const UINT outCount = midiOutGetNumDevs();
    for (UINT i = 0; i < outCount; ++i) {
        MIDIOUTCAPSW caps{};
        if (midiOutGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR)
            continue;
        const QString name = deviceName(caps.szPname);
        if (!inputs.contains(name) || added.contains(name))
            continue;
        std::shared_ptr<HostDevicePeer> peer = HostDevicePeer::open(inputs.value(name), int(i) + 1);
        if (!peer)
            continue;
        ports.addPair(name, peer);
        added << name;
    }
    return added;
}

} // namespace HostDevicePorts
