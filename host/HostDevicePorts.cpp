#include "HostDevicePorts.h"

#include <MidiBackend.h>
#include <TMIDITransport.h>
#include <TWinMIDI.h>
#include <winmm_midi.h>

#include <QMap>
#include <QString>

#include <memory>

namespace {

// One device port: what a component sends goes out of the device's output;
// what arrives at its input (system exclusive reassembled by the
// transport) goes to the host.
class HostDevicePeer final : public HostMidiPeer, public TMIDIReaderRefConInterface {
public:
    // `device` is 1-based; null with the reason in *why when it does not open.
    static std::shared_ptr<HostDevicePeer> open(int device, bool output, QString* why)
    {
        std::shared_ptr<HostDevicePeer> peer(new HostDevicePeer(output));
        if (!peer->m_transport) {
            *why = QStringLiteral("no MIDI transport could be made");
            return nullptr;
        }
        peer->m_transport->registerMIDIobserver(peer.get());
        peer->m_device = output ? peer->m_transport->openOutput(device) : peer->m_transport->openInput(device);
        if (!peer->m_device) {
            const QString text = QString::fromUtf8(midiLastErrorText());
            *why = text.isEmpty() ? QStringLiteral("the MIDI system refused to open it") : text;
            return nullptr;
        }
        return peer;
    }
    ~HostDevicePeer() override
    {
        if (m_transport) {
            m_transport->terminate();
            if (m_output)
                m_transport->closeOutput();
            else
                m_transport->closeInput();
            m_transport->Release();
        }
    }

    void receive(const QByteArray& message) override { deliver(message); }
    bool deliver(const QByteArray& message) override
    {
        return !m_output ||
            m_transport->outputData(int(message.size()), reinterpret_cast<const unsigned char*>(message.constData()));
    }
    bool reachesDevice() const override
    {
        return m_output ? midiOutReachesDevice(static_cast<HMIDIOUT>(m_device))
                        : midiInReachesDevice(static_cast<HMIDIIN>(m_device));
    }
    int read(int length, const unsigned char* bytes, bool, bool) override
    {
        if (length > 0 && bytes)
            send(QByteArray(reinterpret_cast<const char*>(bytes), length));
        return length;
    }

private:
    explicit HostDevicePeer(bool output) : m_transport(MIDITransportInstance(nullptr)), m_output(output) {}

    TMIDITransport* m_transport;
    bool m_output;
    void* m_device = nullptr; // the open handle
};

// The device names of one direction, in device order; a name that comes
// again gets its number among its namesakes, so every port has a name of
// its own.
QStringList deviceNames(bool output)
{
    QStringList names;
    QMap<QString, int> seen;
    const UINT count = output ? midiOutGetNumDevs() : midiInGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        QString name;
        if (output) {
            MIDIOUTCAPSW caps{};
            if (midiOutGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
                name = QString::fromUtf16(caps.szPname);
        } else {
            MIDIINCAPSW caps{};
            if (midiInGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
                name = QString::fromUtf16(caps.szPname);
        }
        const int n = ++seen[name];
        names << (n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n));
    }
    return names;
}

} // namespace

namespace HostDevicePorts {

Scan update(HostPortList& ports, QSet<QUuid>* known)
{
    Scan scan;
    for (const bool output : {false, true}) {
        const QStringList names = deviceNames(output);
        QSet<QUuid> present;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names[i];
            const QUuid id = HostPortList::identityOf(name, output);
            present.insert(id);
            (output ? scan.outputs : scan.inputs) << name;
            if (ports.find(id, nullptr)) {
                // A device that went and came back between two looks keeps
                // its name, but the old connection does not reach it: it is
                // opened again, under the same identity and handle.
                const std::shared_ptr<HostMidiPeer> peer = ports.peerOf(id);
                if (!known || !known->contains(id) || !peer || peer->reachesDevice())
                    continue;
                ports.removePort(id);
            }
            QString why;
            std::shared_ptr<HostDevicePeer> peer = HostDevicePeer::open(int(i) + 1, output, &why);
            if (!peer) {
                (output ? scan.outputs : scan.inputs).removeLast();
                scan.problems << QStringLiteral("The MIDI %1 \"%2\" could not be opened: %3.")
                                     .arg(output ? QStringLiteral("output") : QStringLiteral("input"), name, why);
                continue;
            }
            ports.addPort(name, output, peer);
            if (known)
                known->insert(id);
        }
        if (!known)
            continue;
        for (const HostPort& p : ports.ports(output)) {
            if (known->contains(p.id) && !present.contains(p.id))
                ports.removePort(p.id);
        }
    }
    return scan;
}

QStringList addAll(HostPortList& ports)
{
    const Scan scan = update(ports);
    QStringList names = scan.inputs;
    for (const QString& n : scan.outputs)
        if (!names.contains(n))
            names << n;
    return names;
}

QString systemName()
{
    switch (winmmBackend()) {
    case MidiBackend::Jack:
        return QStringLiteral("JACK");
    case MidiBackend::Alsa:
        return QStringLiteral("ALSA");
    default:
        return QString();
    }
}

} // namespace HostDevicePorts
