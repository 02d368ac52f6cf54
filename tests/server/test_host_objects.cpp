// The host's side of the component protocol: event records both ways, the
// event list handed to a filter, port connections and the host settings.

#include "HostEvents.h"
#include "HostObject.h"
#include "HostPorts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Drives the host's objects without a real component. MIDI byte strings become MPEvent records and
// turn back into bytes, records travel through CHostMidi and the shared port list to a peer, a
// CHostEventList is walked with a kind filter, and a CHostObject connects ports and stores
// settings. A system exclusive record carries a separately allocated data buffer, so the tests
// follow who has to free it at each step.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int x : b)
        out.append(char(x));
    return out;
}

// Plays the device at the far end of a port pair: it keeps what the host sends, and through the
// inherited send() it can speak back to the host.
class RecordingPeer : public HostMidiPeer {
public:
    QList<QByteArray> received;
    void receive(const QByteArray& m) override { received << m; }
    void answer(const QByteArray& m) { send(m); }
};

} // namespace

TEST(HostEvents, MessagesBecomeRecordsAndBack)
{
    struct Case {
        QByteArray message;
        // False means that messageToEvent must refuse the message; the remaining columns are then
        // not looked at.
        bool carried;
        uint32_t kind;
        // The low four bits of the status byte: 0xB3 gives 3 and 0xEF gives 15.
        uint32_t channel;
        // Counts the buffer of a system exclusive message without its leading 0xF0, so F0 7D 10 F7
        // gives 3. Short messages have no buffer and give 0.
        uint32_t length;
    } cases[] = {
        {bytes({0xF0, 0x7D, 0x10, 0xF7}), true, MPEvent::SystemExclusive, 0, 3},
        {bytes({0xB3, 0x07, 0x64}), true, MPEvent::ControlChange, 3, 0},
        {bytes({0xD2, 0x40}), true, MPEvent::ChannelPressure, 2, 0},
        {bytes({0x80, 0x3C, 0x00}), true, MPEvent::NoteOff, 0, 0},
        {bytes({0xEF, 0x00, 0x40}), true, MPEvent::PitchBend, 15, 0},
        {bytes({0xF8}), false, 0, 0, 0},
        {bytes({0x45, 0x01}), false, 0, 0, 0},
        {QByteArray(), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MPEvent e;
        ASSERT_EQ(HostEvents::messageToEvent(c.message, 0x1001, 9, &e), c.carried) << c.message.toHex().constData();
        // A lone 0xF8, data bytes without a status byte and an empty message are refused, and
        // there is no record to check or free.
        if (!c.carried)
            continue;
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.channel, c.channel);
        EXPECT_EQ(e.port, 0x1001u);
        EXPECT_EQ(e.sequence, 9u);
        EXPECT_EQ(e.one, 1u);
        EXPECT_EQ(e.length, c.length);
        // The way back has to restore the 0xF0 that the length leaves out, and must keep D2 40 at
        // two bytes instead of padding it to three.
        EXPECT_EQ(HostEvents::eventToMessage(e), c.message);
        if (e.kind == MPEvent::SystemExclusive) {
            EXPECT_EQ(e.data[0], 0x7D);
            // The buffer belongs to the caller, and it may go only now because the conversion back
            // and the check above still read it.
            CoTaskMemFree(e.data);
        } else {
            EXPECT_EQ(e.data, nullptr);
            // Short messages keep their data bytes inside the record, after the status: for B3 07
            // 64 the first one is 07.
            EXPECT_EQ(e.bytes[0], uint8_t(c.message[1]));
        }
    }
}

TEST(HostObjects, SentRecordsReachThePeerAndAnswersReachTheHost)
{
    auto ports = std::make_shared<HostPortList>();
    auto peer = std::make_shared<RecordingPeer>();
    // Directions are seen from the host: it sends on the second handle and hears the peer on the
    // first.
    const auto [in, out] = ports->addPair(QStringLiteral("Sim"), peer);
    EXPECT_NE(in, 0u);
    EXPECT_NE(out, 0u);
    EXPECT_NE(in, out);
    CHostMidi* midi = CHostMidi::create(ports);

    MPEvent records[2];
    ASSERT_TRUE(HostEvents::messageToEvent(bytes({0xF0, 0x43, 0xF7}), out, 1, &records[0]));
    ASSERT_TRUE(HostEvents::messageToEvent(bytes({0x91, 0x3C, 0x7F}), out, 2, &records[1]));
    EXPECT_EQ(midi->sendEvents(records, 2), S_OK);
    // Sending leaves the buffer with the caller. The second record is a short message and has none
    // to free.
    CoTaskMemFree(records[0].data);
    ASSERT_EQ(peer->received.size(), 2);
    EXPECT_EQ(peer->received[0], bytes({0xF0, 0x43, 0xF7}));
    EXPECT_EQ(peer->received[1], bytes({0x91, 0x3C, 0x7F}));
    // An input port or an unknown handle cannot send.
    records[1].port = in;
    EXPECT_EQ(midi->sendEvents(&records[1], 1), E_FAIL);
    midi->Release();

    QList<QPair<uint64_t, QByteArray>> arrived;
    // Input is reported by the port list itself, so it still arrives after the CHostMidi object
    // has been released.
    ports->setInputHandler([&](uint64_t h, const QByteArray& m) { arrived.append({h, m}); });
    peer->answer(bytes({0xC0, 0x05}));
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived[0].first, in);
    EXPECT_EQ(arrived[0].second, bytes({0xC0, 0x05}));
}

TEST(HostObjects, EventListHandsOutMatchingRecordsAndFreesTheRest)
{
    QList<MPEvent> events;
    for (const QByteArray& m : {bytes({0xF0, 0x01, 0xF7}), bytes({0x90, 0x3C, 0x40}), bytes({0xF0, 0x02, 0xF7})}) {
        MPEvent e;
        ASSERT_TRUE(HostEvents::messageToEvent(m, 5, 0, &e));
        events << e;
    }
    // The list takes over the buffers of the records; from here on the test frees only those it
    // fetches.
    CHostEventList* list = CHostEventList::create(events);
    void* handle = nullptr;
    MPEvent e;
    bool more = false;
    // Only system exclusive asked for: the note is passed over.
    ASSERT_EQ(list->firstEvent(&handle, &e, &more, MPEvent::SystemExclusive), S_OK);
    EXPECT_NE(handle, nullptr);
    // Tells whether another record of the wanted kind follows: true here because of F0 02 F7,
    // false after that one has been fetched.
    EXPECT_TRUE(more);
    EXPECT_EQ(e.data[0], 0x01);
    // A fetched buffer passes to the caller, so the list must not free it again on its own
    // release.
    CoTaskMemFree(e.data);
    ASSERT_EQ(list->nextEvent(&handle, &e, &more, MPEvent::SystemExclusive), S_OK);
    EXPECT_FALSE(more);
    EXPECT_EQ(e.data[0], 0x02);
    CoTaskMemFree(e.data);
    EXPECT_EQ(list->nextEvent(&handle, &e, &more, MPEvent::SystemExclusive), S_FALSE);
    // The handle is the position in the list, and running off the end sets it back to null.
    EXPECT_EQ(handle, nullptr);
    list->Release();

    // Records nobody fetched are freed with their list.
    MPEvent fresh;
    ASSERT_TRUE(HostEvents::messageToEvent(bytes({0xF0, 0x03, 0xF7}), 5, 0, &fresh));
    CHostEventList::create({fresh})->Release();
}

TEST(HostObjects, PortConnectionsAndSettings)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("host.ini"));
    auto ports = std::make_shared<HostPortList>();
    ports->addPair(QStringLiteral("A"), nullptr);
    ports->addPair(QStringLiteral("B"), nullptr);
    CHostObject* host = CHostObject::create(ports, settings);
    // A made-up address that only identifies the owner of a connection. Calling through it would
    // crash, so connectPort must not use it as an object.
    IUnknown* component = reinterpret_cast<IUnknown*>(0x10);

    MPPortTable table{0, nullptr};
    ASSERT_EQ(host->portTable(true, &table), S_OK);
    // One entry per pair, because only one direction is asked for; entries follow the order of the
    // addPair calls, A before B.
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(qstringFromOle(table.entries[1].name), "B");
    EXPECT_EQ(guidToQUuid(table.entries[0].id), HostPortList::identityOf("A", true));
    MPFreePortTable(table);

    const GUID outA = guidFromQUuid(HostPortList::identityOf("A", true));
    const GUID outB = guidFromQUuid(HostPortList::identityOf("B", true));
    const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // A failed HRESULT is negative, so this accepts any error code for an id that no port has.
    EXPECT_LT(host->connectPort(MPPortConnect, &unknown, nullptr, nullptr, component, -1), 0);
    EXPECT_EQ(host->connectPort(MPPortConnect, &outA, nullptr, nullptr, component, -1), S_OK);
    EXPECT_TRUE(host->isConnected(guidToQUuid(outA)));
    // A switch moves the component's output from A to B.
    EXPECT_EQ(host->connectPort(MPPortSwitch, &outB, nullptr, nullptr, component, -1), S_OK);
    EXPECT_FALSE(host->isConnected(guidToQUuid(outA)));
    EXPECT_TRUE(host->isConnected(guidToQUuid(outB)));
    EXPECT_EQ(host->connectPort(MPPortDisconnect, &outB, nullptr, nullptr, component, -1), S_OK);
    EXPECT_FALSE(host->isConnected(guidToQUuid(outB)));

    const GUID thru = {0xEF742C81, 0xEFCD, 0x11D5, {0x92, 0xD4, 0x00, 0xB0, 0xD0, 0xD2, 0xCE, 0xA4}};
    uint8_t value[12] = {};
    // The settings file lies in a new folder, so nothing is stored yet and the read has to fail.
    EXPECT_LT(host->readSetting(&thru, 0, 0, sizeof value, value), 0);
    const uint8_t written[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(host->writeSetting(&thru, 0, sizeof written, written), S_OK);
    host->Release();

    // Settings outlive the host object.
    CHostObject* again = CHostObject::create(ports, settings);
    // The first object is gone, so the bytes have to come from what it stored under the same
    // settings path.
    EXPECT_EQ(again->readSetting(&thru, 0, 0, sizeof value, value), S_OK);
    EXPECT_EQ(std::memcmp(value, written, sizeof value), 0);
    again->Release();
}
