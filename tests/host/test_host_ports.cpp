// The machine's MIDI devices as the host lends them while it runs, with an
// in-process device standing in for an instrument: unplugged, its ports
// leave the list; plugged in again under its name, it is reached again
// under the same identity and handle, also when it went and came back
// between two looks, and the component connects the ports it had chosen by
// itself.

#include "HostRig.h"

#include <HostPortWatch.h>
#include <HostStart.h>
#include <TInputOutput.h>
#include <VirtualMidiDevice.h>

#include <QMutex>
#include <QSignalSpy>

namespace {

const QString kName = QStringLiteral("Stage Synth");

// An instrument on an in-process device that keeps what reaches it.
class Instrument {
public:
    Instrument() : device(kName)
    {
        device.setSink([this](const unsigned char* b, size_t n) {
            QMutexLocker guard(&m_lock);
            m_received << QByteArray(reinterpret_cast<const char*>(b), qsizetype(n));
        });
    }
    QList<QByteArray> received()
    {
        device.waitIdle(3000);
        QMutexLocker guard(&m_lock);
        return m_received;
    }
    VirtualMidiDevice device;

private:
    QMutex m_lock;
    QList<QByteArray> m_received;
};

bool send(TInputOutput* port, const QByteArray& m)
{
    return port->outputData(int(m.size()), reinterpret_cast<const unsigned char*>(m.constData()));
}

} // namespace

TEST(HostPortsOverTime, AnInstrumentThatComesBackIsReachedAgainHoweverTheHostLearnsOfIt)
{
    const QUuid inId = HostPortList::identityOf(kName, false);
    const QUuid outId = HostPortList::identityOf(kName, true);
    const QByteArray note = QByteArray::fromHex("903c64");
    const QByteArray reply = QByteArray::fromHex("f07e7f060243000000000000f7");

    enum class Learns {
        LookWhileGone,   // a look sees the ports gone, a later one sees them back
        LookOnceBack,    // it went and came back between two looks
        SetupListsPorts, // no look: the component lists the ports (Setup does) and selects them again
    };
    for (const Learns how : {Learns::LookWhileGone, Learns::LookOnceBack, Learns::SetupListsPorts}) {
        SCOPED_TRACE(int(how));
        auto instrument = std::make_unique<Instrument>();
        HostRig rig;
        HostPortWatch& watch = rig.watchPorts();
        TInputOutput* port = rig.startOn(inId, outId);
        ASSERT_NE(port, nullptr);
        const QUuid ids[2] = {inId, outId};
        HostPort in, out;
        ASSERT_TRUE(rig.ports->find(inId, &in));
        ASSERT_TRUE(rig.ports->find(outId, &out));
        EXPECT_TRUE(send(port, note));
        EXPECT_EQ(instrument->received(), QList<QByteArray>{note});
        QSignalSpy changes(&watch, &HostPortWatch::portsChanged);

        instrument.reset();
        if (how == Learns::LookWhileGone) {
            watch.look();
            EXPECT_EQ(changes.size(), 1);
            EXPECT_FALSE(watch.inputs().contains(kName));
            EXPECT_FALSE(watch.outputs().contains(kName));
            EXPECT_FALSE(HostStart::statusText(true, {}, watch.inputs(), watch.outputs(), QString()).contains(kName));
            // The component was told: the gone port is let go, the choice kept.
            EXPECT_FALSE(port->connected(true));
            EXPECT_FALSE(rig.host->isConnected(outId));
            EXPECT_EQ(port->portDescriptor(1), outId);
        }
        instrument = std::make_unique<Instrument>();
        if (how == Learns::SetupListsPorts) {
            port->refreshPortTables();
            port->setPortDescriptors(ids, 0);
        } else {
            watch.look();
            EXPECT_EQ(changes.size(), how == Learns::LookWhileGone ? 2 : 1);
        }
        EXPECT_TRUE(watch.inputs().contains(kName));
        EXPECT_TRUE(HostStart::statusText(true, {}, watch.inputs(), watch.outputs(), QString()).contains(kName));
        HostPort inAgain, outAgain;
        ASSERT_TRUE(rig.ports->find(inId, &inAgain));
        ASSERT_TRUE(rig.ports->find(outId, &outAgain));
        EXPECT_EQ(inAgain.handle, in.handle);
        EXPECT_EQ(outAgain.handle, out.handle);
        EXPECT_TRUE(port->connected(true));
        EXPECT_TRUE(port->connected(false));
        EXPECT_TRUE(rig.host->isConnected(inId));

        // Both ways through the device that came back.
        EXPECT_TRUE(send(port, note));
        EXPECT_EQ(instrument->received(), QList<QByteArray>{note});
        EXPECT_TRUE(instrument->device.send(reinterpret_cast<const unsigned char*>(reply.constData()),
                                            size_t(reply.size())));
        EXPECT_EQ(rig.waitForInput(), (QList<QPair<uint64_t, QByteArray>>{{in.handle, reply}}));
        rig.stop();
    }
}

TEST(HostPortsOverTime, ALookThatFindsNothingNewTellsNobody)
{
    Instrument instrument;
    HostRig rig;
    HostPortWatch watch(rig.ports, rig.host);
    watch.scan();
    watch.start(0);
    QSignalSpy changes(&watch, &HostPortWatch::portsChanged);
    watch.look();
    watch.look();
    EXPECT_EQ(changes.size(), 0);
    EXPECT_TRUE(watch.inputs().contains(kName));
    EXPECT_TRUE(watch.outputs().contains(kName));
}
