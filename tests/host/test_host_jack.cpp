// Real JACK MIDI ports of a private server reach the component: a client
// whose input and output ports have different names (as every JACK client
// has) is offered as one input and one output, both of which the component
// lists, connects and talks through; a port that goes and comes back keeps
// its identity.

#include "HostRig.h"

#include <HostDevicePorts.h>
#include <HostPortWatch.h>
#include <JackTestSupport.h>
#include <TInputOutput.h>


namespace {

class HostJack : public JackSuite<> {
protected:
    void SetUp() override
    {
        if (!s_running)
            GTEST_SKIP() << s_why;
    }
};

QString plug(uint64_t handle, const char* name)
{
    return QStringLiteral("%1;%2").arg(handle).arg(QLatin1String(name));
}

} // namespace

TEST_F(HostJack, TheComponentSeesBothPortsOfAClientAndTalksThroughThem)
{
    JackPeer synth;
    ASSERT_TRUE(synth.open("Synth Box"));
    HostRig rig;
    auto known = std::make_shared<QSet<QUuid>>();
    const HostDevicePorts::Scan scan = HostDevicePorts::update(*rig.ports, known.get());
    EXPECT_TRUE(scan.problems.isEmpty()) << scan.problems.join(' ').toStdString();
    EXPECT_TRUE(scan.inputs.contains(QStringLiteral("Synth Box:out"))) << scan.inputs.join(',').toStdString();
    EXPECT_TRUE(scan.outputs.contains(QStringLiteral("Synth Box:in"))) << scan.outputs.join(',').toStdString();
    rig.host->setPortScanner([&] { HostDevicePorts::update(*rig.ports, known.get()); });

    HostPort in, out;
    ASSERT_TRUE(rig.ports->find(HostPortList::identityOf(QStringLiteral("Synth Box:out"), false), &in));
    ASSERT_TRUE(rig.ports->find(HostPortList::identityOf(QStringLiteral("Synth Box:in"), true), &out));

    rig.keepInput();
    ASSERT_TRUE(rig.start());
    TInputOutput* port = rig.component()->portAt(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->plugs(false).value(in.id), plug(in.handle, "Synth Box:out"));
    EXPECT_EQ(port->plugs(true).value(out.id), plug(out.handle, "Synth Box:in"));
    EXPECT_EQ(port->portIdentity(plug(in.handle, "Synth Box:out"), false), in.id);
    EXPECT_EQ(port->portIdentity(plug(out.handle, "Synth Box:in"), true), out.id);

    // Any input pairs with any output.
    const QUuid ids[2] = {in.id, out.id};
    port->setPortDescriptors(ids, 0);
    EXPECT_TRUE(port->connected(false));
    EXPECT_TRUE(port->connected(true));
    EXPECT_TRUE(rig.host->isConnected(in.id));
    EXPECT_TRUE(rig.host->isConnected(out.id));

    const QByteArray request = QByteArray::fromHex("f07e7f0601f7");
    EXPECT_TRUE(port->outputData(int(request.size()), reinterpret_cast<const unsigned char*>(request.constData())));
    ASSERT_TRUE(synth.waitForReceived(1, 5000));
    EXPECT_EQ(synth.received().value(0), request);

    const QByteArray reply = QByteArray::fromHex("f07e7f060243000000000000f7");
    synth.play({reply});
    EXPECT_EQ(rig.waitForInput(), (QList<QPair<uint64_t, QByteArray>>{{in.handle, reply}}));
    rig.stop();
}

TEST_F(HostJack, APortThatGoesAndComesBackKeepsItsIdentity)
{
    auto synth = std::make_unique<JackPeer>();
    ASSERT_TRUE(synth->open("Comes And Goes"));
    HostRig rig;
    auto known = std::make_shared<QSet<QUuid>>();
    HostDevicePorts::update(*rig.ports, known.get());
    rig.host->setPortScanner([&] { HostDevicePorts::update(*rig.ports, known.get()); });
    ASSERT_TRUE(rig.start());
    TInputOutput* port = rig.component()->portAt(0);
    ASSERT_NE(port, nullptr);

    const QUuid inId = HostPortList::identityOf(QStringLiteral("Comes And Goes:out"), false);
    const QUuid outId = HostPortList::identityOf(QStringLiteral("Comes And Goes:in"), true);
    const QString inPlug = port->plugs(false).value(inId);
    const QString outPlug = port->plugs(true).value(outId);
    ASSERT_FALSE(inPlug.isEmpty());
    ASSERT_FALSE(outPlug.isEmpty());

    synth.reset();
    QDeadlineTimer gone(5000);
    do {
        port->refreshPortTables();
    } while (port->plugs(false).contains(inId) && !gone.hasExpired());
    EXPECT_FALSE(port->plugs(false).contains(inId));
    EXPECT_FALSE(port->plugs(true).contains(outId));

    synth = std::make_unique<JackPeer>();
    ASSERT_TRUE(synth->open("Comes And Goes"));
    QDeadlineTimer back(5000);
    do {
        port->refreshPortTables();
    } while (!port->plugs(false).contains(inId) && !back.hasExpired());
    // The same identity and the same handle: a stored choice still names it.
    EXPECT_EQ(port->plugs(false).value(inId), inPlug);
    EXPECT_EQ(port->plugs(true).value(outId), outPlug);

    const QUuid ids[2] = {inId, outId};
    port->setPortDescriptors(ids, 0);
    EXPECT_TRUE(port->connected(true));
    const QByteArray note = QByteArray::fromHex("903c64");
    EXPECT_TRUE(port->outputData(int(note.size()), reinterpret_cast<const unsigned char*>(note.constData())));
    ASSERT_TRUE(synth->waitForReceived(1, 5000));
    EXPECT_EQ(synth->received().value(0), note);
    rig.stop();
}

// The instrument's client goes and comes back (as an instrument unplugged
// and plugged in again does): the host reaches it again, and the component
// connects the ports it had chosen, whether a look saw the client gone or
// it came back before the next look (JACK dropped the old connections with
// the old ports; the new ports need new ones).
TEST_F(HostJack, AClientThatComesBackIsConnectedAgainByItself)
{
    const QUuid inId = HostPortList::identityOf(QStringLiteral("Comes Back:out"), false);
    const QUuid outId = HostPortList::identityOf(QStringLiteral("Comes Back:in"), true);
    const QByteArray note = QByteArray::fromHex("903c64");
    const QByteArray reply = QByteArray::fromHex("f07e7f060243000000000000f7");
    for (const bool seenGone : {true, false}) {
        SCOPED_TRACE(seenGone ? "a look saw it gone" : "back before the next look");
        auto synth = std::make_unique<JackPeer>();
        ASSERT_TRUE(synth->open("Comes Back"));
        HostRig rig;
        HostPortWatch& watch = rig.watchPorts();
        TInputOutput* port = rig.startOn(inId, outId);
        ASSERT_NE(port, nullptr);

        synth.reset();
        if (seenGone) {
            QDeadlineTimer gone(5000);
            do
                watch.look();
            while (watch.outputs().contains(QStringLiteral("Comes Back:in")) && !gone.hasExpired());
            EXPECT_FALSE(watch.inputs().contains(QStringLiteral("Comes Back:out")));
            EXPECT_FALSE(port->connected(true));
        }
        synth = std::make_unique<JackPeer>();
        ASSERT_TRUE(synth->open("Comes Back"));
        QDeadlineTimer back(5000);
        do
            watch.look();
        while (!(watch.outputs().contains(QStringLiteral("Comes Back:in")) && port->connected(true)) &&
               !back.hasExpired());
        EXPECT_TRUE(watch.inputs().contains(QStringLiteral("Comes Back:out")));
        EXPECT_TRUE(port->connected(true));
        EXPECT_TRUE(port->connected(false));

        EXPECT_TRUE(port->outputData(int(note.size()), reinterpret_cast<const unsigned char*>(note.constData())));
        ASSERT_TRUE(synth->waitForReceived(1, 5000)) << "the note did not reach the client that came back";
        EXPECT_EQ(synth->received().value(0), note);
        synth->play({reply});
        const auto input = rig.waitForInput();
        ASSERT_EQ(input.size(), 1);
        EXPECT_EQ(input[0].second, reply);
        rig.stop();
    }
}
