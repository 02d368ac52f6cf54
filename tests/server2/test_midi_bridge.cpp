// The host MIDI bridge: what the core sends leaves as host event records,
// and what arrives at the host's input port reaches the core through the
// event filter, the event buffer and the pusher thread.

#include "SiteFixture.h"

#include <CompIMPEventFilter.h>
#include <HostEvents.h>
#include <MPEventBuffer.h>
#include <com/unknown_impl.h>

#include <QMutex>
#include <QThread>

#include <cstring>
#include <thread>

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// The far end of the "Sim" ports: answers the identity request with its
// identity reply followed by a bulk dump; records everything it receives.
class InstrumentPeer : public HostMidiPeer {
public:
    static QByteArray identityReply() { return bytes({0xF0, 0x7E, 0x10, 0x06, 0x02, 0x43, 0x00, 0x41, 0x12, 0x34, 0x00, 0x00, 0x00, 0x01, 0xF7}); }
    static QByteArray bulkDump()
    {
        QByteArray dump = bytes({0xF0, 0x43, 0x00, 0x7F, 0x01, 0x00});
        for (int i = 0; i < 3000; ++i)
            dump.append(char(i % 128));
        dump.append(char(0x7A)).append(char(0xF7));
        return dump;
    }
    void receive(const QByteArray& message) override
    {
        {
            QMutexLocker guard(&lock);
            received << message;
        }
        if (message == bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})) {
            send(identityReply());
            send(bulkDump());
        }
    }
    void play(const QByteArray& message) { send(message); }
    QList<QByteArray> got()
    {
        QMutexLocker guard(&lock);
        return received;
    }

    QMutex lock;
    QList<QByteArray> received;
};

// The host's MIDI object as a recorder of the records it is handed.
class CaptureMidi final : public TUnknownImpl<IMPMIDIOutput> {
public:
    struct Sent {
        MPEvent record;
        QByteArray data; // what the data pointer showed at the time
    };
    ~CaptureMidi() override = default;
    HRESULT sendEvents(const MPEvent* events, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Sent s{events[i], {}};
            if (events[i].data)
                s.data = QByteArray(reinterpret_cast<const char*>(events[i].data), qsizetype(events[i].length));
            sent << s;
        }
        return result;
    }
    HRESULT result = S_OK;
    QList<Sent> sent;
};

class MidiBridgeTest : public SiteFixture {
protected:
    std::shared_ptr<HostMidiPeer> makePeer() override
    {
        instrument = std::make_shared<InstrumentPeer>();
        return instrument;
    }
    // Initialises the component again with a recording host MIDI object
    // and selects the "Sim" ports.
    TInputOutput* useCapture(CaptureMidi& capture)
    {
        int flags = 0x40;
        if (component()->Initialise(static_cast<IConnectionPointContainer*>(host), &capture, nullptr, nullptr,
                                    &flags) != S_OK)
            return nullptr;
        return selectSimPorts();
    }

    std::shared_ptr<InstrumentPeer> instrument;
};

} // namespace

TEST_F(MidiBridgeTest, IdentityRequestReachesTheInstrumentAndItsAnswersComeBackWholeAndInOrder)
{
    ASSERT_TRUE(startSite());
    TInputOutput* port = selectSimPorts();
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->connected(false) && port->connected(true));

    const QByteArray request = bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    EXPECT_TRUE(port->outputData(int(request.size()), reinterpret_cast<const unsigned char*>(request.constData())));
    ASSERT_EQ(instrument->got().size(), 1);
    EXPECT_EQ(instrument->got().first(), request);

    pumpUntil([&] { return core->received().size() >= 2; });
    const QList<ReceivedMIDI> in = core->received();
    ASSERT_EQ(in.size(), 2);
    // System exclusive reaches the core without its F0, flagged to add it.
    EXPECT_EQ(in[0].bytes, InstrumentPeer::identityReply().mid(1));
    EXPECT_EQ(in[1].bytes, InstrumentPeer::bulkDump().mid(1));
    for (const ReceivedMIDI& r : in) {
        EXPECT_EQ(r.port, 0);
        EXPECT_TRUE(r.addF0);
        EXPECT_FALSE(r.remote);
    }
}

TEST_F(MidiBridgeTest, ChannelMessagesArriveWithTheirKindAndChannelOnlyWhileThePortFlagIsSet)
{
    ASSERT_TRUE(startSite());
    TInputOutput* port = selectSimPorts();
    ASSERT_NE(port, nullptr);

    // Without the flag, channel messages are dropped; system exclusive passes.
    instrument->play(bytes({0xB3, 0x07, 0x64}));
    instrument->play(bytes({0xF0, 0x7D, 0x01, 0xF7}));
    pumpUntil([&] { return core->received().size() >= 1; });
    pump();
    ASSERT_EQ(core->received().size(), 1);
    EXPECT_EQ(core->received()[0].bytes, bytes({0x7D, 0x01, 0xF7}));

    port->setPortFlag(1);
    const QList<QByteArray> messages = {
        bytes({0x80, 0x3C, 0x00}), bytes({0x91, 0x3C, 0x64}), bytes({0xA2, 0x3C, 0x10}), bytes({0xB3, 0x07, 0x64}),
        bytes({0xC4, 0x05}),       bytes({0xD2, 0x40}),       bytes({0xEF, 0x00, 0x40}),
    };
    for (const QByteArray& m : messages)
        instrument->play(m);
    pumpUntil([&] { return core->received().size() >= 1 + messages.size(); });
    const QList<ReceivedMIDI> in = core->received();
    ASSERT_EQ(in.size(), 1 + messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(in[1 + i].bytes, messages[i]) << i;
        EXPECT_TRUE(in[1 + i].remote);
        EXPECT_FALSE(in[1 + i].addF0);
    }
}

TEST_F(MidiBridgeTest, OutgoingRecordsCarryKindChannelDataAndOneSequence)
{
    ASSERT_TRUE(startSite());
    CaptureMidi capture;
    TInputOutput* port = useCapture(capture);
    ASSERT_NE(port, nullptr);

    const unsigned char sysex[] = {0xF0, 0x7D, 0x10, 0xF7};
    const unsigned char cc[] = {0xB3, 0x07, 0x64};
    const unsigned char clock[] = {0xF8};
    const unsigned char running[] = {0x07, 0x64};
    const unsigned char tooLong[] = {0x90, 1, 2, 3, 4, 5};
    EXPECT_TRUE(port->outputData(4, sysex));
    EXPECT_TRUE(port->outputData(3, cc));
    EXPECT_TRUE(port->outputData(1, clock));
    EXPECT_TRUE(port->outputData(2, running));
    EXPECT_TRUE(port->outputData(6, tooLong));
    ASSERT_EQ(capture.sent.size(), 2);

    const MPEvent& s = capture.sent[0].record;
    EXPECT_EQ(s.kind, 0x10000u);
    EXPECT_EQ(s.length, 3u);
    EXPECT_EQ(s.channel, 0u);
    EXPECT_EQ(s.one, 1u);
    EXPECT_EQ(s.port, port->handle(true));
    EXPECT_EQ(capture.sent[0].data, bytes({0x7D, 0x10, 0xF7}));

    const MPEvent& c = capture.sent[1].record;
    EXPECT_EQ(c.kind, 0x100u);
    EXPECT_EQ(c.channel, 3u);
    EXPECT_EQ(c.bytes[0], 0x07);
    EXPECT_EQ(c.bytes[1], 0x64);
    EXPECT_EQ(c.bytes[2], 0);
    EXPECT_EQ(c.length, 0u);
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.sequence, s.sequence + 1);

    // A failing host send reports false; without a selected output port
    // nothing is sent.
    capture.result = E_FAIL;
    EXPECT_FALSE(port->outputData(3, cc));
    const QUuid none[2] = {QUuid(), QUuid()};
    port->setPortDescriptors(none, 0);
    const qsizetype before = capture.sent.size();
    EXPECT_FALSE(port->outputData(3, cc));
    EXPECT_EQ(capture.sent.size(), before);
    component()->Uninitialise();
}

TEST_F(MidiBridgeTest, SendsFromManyThreadsGetDistinctIncreasingSequenceNumbers)
{
    ASSERT_TRUE(startSite());
    CaptureMidi capture;
    TInputOutput* port = useCapture(capture);
    ASSERT_NE(port, nullptr);
    // The port serialises its sends itself: the recorder is not thread-safe
    // and would lose records if two sends overlapped.
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([port, t] {
            const unsigned char m[] = {static_cast<unsigned char>(0x90 + t), 0x3C, 0x40};
            for (int i = 0; i < 500; ++i)
                port->outputData(3, m);
        });
    }
    for (auto& s : senders)
        s.join();
    ASSERT_EQ(capture.sent.size(), 2000);
    for (int i = 1; i < capture.sent.size(); ++i)
        ASSERT_EQ(capture.sent[i].record.sequence, capture.sent[i - 1].record.sequence + 1) << i;
    component()->Uninitialise();
}

TEST_F(MidiBridgeTest, EveryRecordOfAStreamOfSingleBatchesIsDelivered)
{
    // The pusher takes its wake-up before it drains: a record pushed while
    // it drains is never left behind waiting for the next one.
    ASSERT_TRUE(startSite());
    TInputOutput* port = selectSimPorts();
    port->setPortFlag(1);
    constexpr int kCount = 3000;
    std::thread player([&] {
        for (int i = 0; i < kCount; ++i) {
            instrument->play(bytes({0xB0 | (i % 16), (i / 16) % 128, i % 128}));
            if (i % 50 == 0)
                QThread::usleep(200);
        }
    });
    player.join();
    pumpUntil([&] { return core->received().size() >= kCount; }, 20000);
    const QList<ReceivedMIDI> in = core->received();
    ASSERT_EQ(in.size(), kCount);
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(in[i].bytes, bytes({0xB0 | (i % 16), (i / 16) % 128, i % 128})) << i;
}

TEST_F(MidiBridgeTest, InputThatArrivesWhileTheCoreKeepsThePusherWaitingArrivesLaterWholeAndInOrder)
{
    // The core's lock held keeps the pusher from taking anything, as a busy
    // machine can keep it off the processor through a whole dump: what
    // arrives meanwhile is held, data and all, until the core lets go.
    ASSERT_TRUE(startSite());
    TInputOutput* port = selectSimPorts();
    port->setPortFlag(1);
    CompIMPEventFilter* filter = component()->eventFilter();
    ASSERT_NE(filter, nullptr);
    auto message = [](int i) {
        return i % 3 ? bytes({0xB0 | (i % 16), (i / 16) % 128, i % 128})
                     : bytes({0xF0, 0x43, (i / 128) % 128, i % 128, 0xF7});
    };
    constexpr int kCount = 5000;
    core->MAPI_lock(true);
    for (int i = 0; i < kCount; ++i)
        instrument->play(message(i));
    EXPECT_EQ(filter->bufferedCount(), kCount);
    EXPECT_TRUE(core->received().isEmpty());
    core->MAPI_lock(false);

    pumpUntil([&] { return core->received().size() >= kCount; }, 20000);
    const QList<ReceivedMIDI> in = core->received();
    ASSERT_EQ(in.size(), kCount);
    for (int i = 0; i < kCount; ++i) {
        const QByteArray sent = message(i);
        ASSERT_EQ(in[i].bytes, i % 3 ? sent : sent.mid(1)) << i;
    }
    EXPECT_EQ(filter->droppedCount(), 0u);
}

TEST_F(MidiBridgeTest, PortListNamesHandleAndName)
{
    ports->addPair(QStringLiteral("Port A"), nullptr);
    ASSERT_TRUE(startSite());
    TInputOutput* port = component()->portAt(0);
    ASSERT_NE(port, nullptr);
    HostPort a;
    ASSERT_TRUE(ports->find(HostPortList::identityOf(QStringLiteral("Port A"), false), &a));
    const QString text = QStringLiteral("%1;Port A").arg(a.handle);
    EXPECT_EQ(port->portName(a.id), text);
    EXPECT_EQ(port->portIdentity(text, false), a.id);
    EXPECT_TRUE(port->portIdentity(text, true).isNull());
    EXPECT_EQ(port->numberOfPlugs(false), 2);
    EXPECT_EQ(port->numberOfPlugs(true), 2);
    EXPECT_EQ(port->plugs(true).size(), 2);
    EXPECT_EQ(port->portName(QUuid::createUuid()), "<unknown port name>");
    EXPECT_TRUE(port->portDescriptor(2).isNull());
}

TEST_F(MidiBridgeTest, UnclaimedAndDisabledInputIsDiscarded)
{
    ports->addPair(QStringLiteral("Other"), nullptr);
    ASSERT_TRUE(startSite());
    selectSimPorts();
    HostPort other;
    ASSERT_TRUE(ports->find(HostPortList::identityOf(QStringLiteral("Other"), false), &other));
    // A record from a port no port object selected never reaches the core.
    IMPEventFilter* filter = nullptr;
    ASSERT_EQ(site->component()->QueryInterface(IID_IMPEventFilter, reinterpret_cast<void**>(&filter)), S_OK);
    MPEvent e;
    ASSERT_TRUE(HostEvents::messageToEvent(bytes({0xF0, 0x01, 0xF7}), other.handle, 1, &e));
    CHostEventList* list = CHostEventList::create({e});
    MPFilterInfo info{};
    info.flags = MPFilterInfo::kDeliverMIDI;
    EXPECT_EQ(filter->filterEvents(list, &info), S_OK);
    list->Release();
    pump(20);
    EXPECT_TRUE(core->received().isEmpty());

    int a = 0, b = 0, c = 0;
    EXPECT_EQ(filter->filterInfo(&a, &b, &c), S_OK);
    EXPECT_EQ(a + b + c, 11);
    EXPECT_EQ(filter->acceptsKinds(4), S_OK);
    EXPECT_EQ(filter->acceptsKinds(8), E_FAIL);

    // After Uninitialise the filter is disabled: nothing is delivered.
    component()->Uninitialise();
    instrument->play(bytes({0xF0, 0x02, 0xF7}));
    pump(20);
    EXPECT_TRUE(core->received().isEmpty());
    filter->Release();
}

namespace {
// A system-exclusive record pushed into a full buffer is refused, its data
// freed and the record marked consumed.
void expectRefusedWithItsDataFreed(MPEventBuffer& full)
{
    MPEvent extra{};
    extra.kind = MPEvent::SystemExclusive;
    extra.data = static_cast<uint8_t*>(CoTaskMemAlloc(8));
    extra.length = 8;
    EXPECT_FALSE(full.push(&extra));
    EXPECT_EQ(extra.kind, uint32_t(MPEvent::Empty));
    EXPECT_EQ(extra.data, nullptr);
}
} // namespace

TEST(MPEventBuffer, KeepsOrderWrapsAndDropsTheNewestWhenFull)
{
    MPEventBuffer small(4);
    EXPECT_EQ(small.capacity(), 16);
    MPEvent e{};
    for (int round = 0; round < 3; ++round) {
        for (uint32_t i = 0; i < 16; ++i) {
            e.kind = MPEvent::ControlChange;
            e.sequence = round * 100 + i;
            EXPECT_TRUE(small.push(&e));
        }
        expectRefusedWithItsDataFreed(small);
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(small.pop().sequence, round * 100 + i);
        EXPECT_EQ(small.pop().kind, uint32_t(MPEvent::Empty));
        // Leave the head somewhere else for the next round.
        small.push(&e);
        small.pop();
    }
}

TEST(MPEventBuffer, AGrowingBufferKeepsEveryRecordInOrderUpToItsLimitAndCountsWhatItRefuses)
{
    MPEventBuffer ring(16, 64);
    MPEvent e{};
    e.kind = MPEvent::ControlChange;
    // Start away from the first slot, so the growth unrolls a wrapped ring.
    for (uint32_t i = 0; i < 10; ++i) {
        ring.push(&e);
        ring.pop();
    }
    for (uint32_t i = 0; i < 64; ++i) {
        e.sequence = i;
        ASSERT_TRUE(ring.push(&e)) << i;
    }
    EXPECT_EQ(ring.count(), 64);
    EXPECT_EQ(ring.dropped(), 0u);
    for (int extra = 1; extra <= 2; ++extra) {
        expectRefusedWithItsDataFreed(ring);
        EXPECT_EQ(ring.dropped(), quint64(extra));
    }
    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(ring.pop().sequence, i);
    EXPECT_EQ(ring.pop().kind, uint32_t(MPEvent::Empty));
    // Once drained it holds no more than it began with.
    EXPECT_EQ(ring.capacity(), 16);
}
