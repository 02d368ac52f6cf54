// The component's state in the host's project: the tagged COM stream, the
// older layout, and damaged streams that must change nothing.

#include <CSynthMemory.h>
#include <CapturingMIDIPort.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <TestPrefsQuery.h>

#include <com/stream.h>

#include <QIODevice>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Tests how HalvarIMemAPI saves its state to COM streams and loads it back, and what a refused
// stream leaves alone. An Api holds one object with a port and preferences of its own; save() and
// load() carry bytes through memory streams, while voice() and scribble() reach the first library
// voice directly. A test scribbles a pattern, moves or damages the bytes, then compares voice,
// preferences and dirty flag. The object is released in the destructor body, so port and prefs,
// being members, outlive it.
struct Api {
    Api()
    {
        api = new HalvarIMemAPI;
        api->createCore();
        api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr);
    }
    ~Api() { api->Release(); }
    QByteArray save()
    {
        IStream* s = CreateMemoryStream();
        const HRESULT hr = api->MAPI_saveToIStream(s);
        // EXPECT and not ASSERT: a fatal assertion cannot be used in a function that returns a
        // value, and the stream must be released after a failed save too.
        EXPECT_EQ(hr, S_OK);
        const QByteArray bytes = MemoryStreamBytes(s);
        s->Release();
        return bytes;
    }
    HRESULT load(const QByteArray& bytes)
    {
        IStream* s = CreateMemoryStream(bytes);
        const HRESULT hr = api->MAPI_loadFromIStream(s);
        s->Release();
        return hr;
    }
    // Block 64, parameter 1 is the address that the text 00kNormalCommon/kNrmComVolume resolves
    // to.
    int volume() { return api->MAPI_getValue(64, 1, 0, 0, nullptr); }
    // The first voice of the first bank: part of the voice library.
    QByteArray voice()
    {
        uint32_t size = 0;
        uint8_t* p = api->synth()->controller()->vceMem().voicePointer(0, 0, &size);
        // The bytes are copied, so a result kept as "before" does not follow later writes to the
        // same memory. Without a voice the result is empty.
        return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
    }
    // Writes past MAPI_setValue, so tests that need a dirty document set a value as well. The mask
    // keeps each byte within 0 to 127: seed 11 gives 11, 18, 25, and at i = 17 the sum 130 becomes
    // 2.
    void scribble(uint8_t seed)
    {
        uint32_t size = 0;
        uint8_t* p = api->synth()->controller()->vceMem().voicePointer(0, 0, &size);
        for (uint32_t i = 0; p && i < size; ++i)
            p[i] = static_cast<uint8_t>((seed + i * 7) & 0x7F);
    }

    HalvarIMemAPI* api;
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
};

// Builds the tag, a four-byte length with the high byte first, and the payload; length 300 becomes
// 00 00 01 2C. The length is passed separately so that a test can make it disagree with the
// payload.
QByteArray tagged(const QByteArray& payload, quint32 length)
{
    QByteArray b("BRKS2000");
    b.append(static_cast<char>(length >> 24)).append(static_cast<char>(length >> 16));
    b.append(static_cast<char>(length >> 8)).append(static_cast<char>(length));
    return b + payload;
}

} // namespace

TEST(MemAPIStreams, SavedStateLoadsIntoASecondObjectAsTheSameDocument)
{
    Api first;
    first.scribble(11);
    // Picks a value other than the current one, since an unchanged write does not mark the
    // document dirty.
    const int v = first.volume() == 100 ? 101 : 100;
    ASSERT_EQ(first.api->MAPI_setValue(64, 1, 0, v, 0, 0), S_OK);
    first.prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, 30);
    ASSERT_TRUE(first.api->document()->DSL_documentDirty());
    const QByteArray bytes = first.save();
    EXPECT_FALSE(first.api->document()->DSL_documentDirty());

    ASSERT_GE(bytes.size(), 12);
    EXPECT_EQ(bytes.left(8), QByteArray("BRKS2000"));
    // The quint8 casts matter where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and spoil the sum.
    const quint32 n = (quint32(quint8(bytes[8])) << 24) | (quint32(quint8(bytes[9])) << 16)
        | (quint32(quint8(bytes[10])) << 8) | quint8(bytes[11]);
    EXPECT_EQ(n, static_cast<quint32>(bytes.size() - 12));

    Api second;
    // The voices must differ beforehand, or the equality after the load would prove nothing.
    ASSERT_NE(second.voice(), first.voice());
    EXPECT_EQ(second.load(bytes), S_OK);
    EXPECT_EQ(second.voice(), first.voice());
    EXPECT_EQ(second.prefs.value(HalvarIMemAPI::kPrefTransmitInterval).toInt(), 30);
    // Saved again, the second gives the document of the first back.
    Api third;
    EXPECT_EQ(third.load(second.save()), S_OK);
    EXPECT_EQ(third.voice(), first.voice());
}

TEST(MemAPIStreams, DamagedTaggedStreamsChangeNothing)
{
    Api source;
    source.scribble(23);
    const QByteArray good = source.save();
    const QByteArray payload = good.mid(12);

    Api target;
    const QByteArray before = target.voice();
    // Each row breaks one thing. The first announces the whole payload but carries 10 bytes;
    // 0xFFFFFFF0 would be -16 if taken as a signed 32-bit number; the other version keeps a
    // correct length and payload; 100 bytes fall short of the older layout's 284.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"length past the end", tagged(payload.left(10), static_cast<quint32>(payload.size()))},
        {"huge length", tagged(payload, 0xFFFFFFF0u)},
        {"other version", QByteArray("BRKS1999") + good.mid(8)},
        {"tag only", QByteArray("BRKS")},
        {"three bytes", QByteArray("BRK")},
        {"short older layout", QByteArray(100, '\0')},
    };
    // One target serves all rows, so a change let through by one row also fails the rows after it.
    for (const auto& c : cases) {
        EXPECT_NE(target.load(c.bytes), S_OK) << c.what;
        EXPECT_EQ(target.voice(), before) << c.what;
    }
    // The intact stream still loads, so the refusals left the object usable and the voice
    // comparison is able to see a change.
    EXPECT_EQ(target.load(good), S_OK);
    EXPECT_EQ(target.voice(), source.voice());
}

// Our own save never writes an empty payload (the document's part always
// has its tag), so a tagged stream without one holds no state: it is
// refused, the settings are read all the same, and the document and the
// preferences stay as they were.
TEST(MemAPIStreams, EmptyPayloadIsRefusedAndKeepsTheDocument)
{
    Api a;
    a.scribble(5);
    const QByteArray before = a.voice();
    a.prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, 40);
    // Set after the ports were attached, so the controller learns of device 7 only when the load
    // reads the settings.
    a.prefs.setValue(HalvarIMemAPI::kPrefDevice, 7);
    ASSERT_NE(a.api->synth()->controller()->deviceNumber(), 7u);
    EXPECT_EQ(a.load(tagged(QByteArray(), 0)), E_FAIL);
    EXPECT_EQ(a.voice(), before);
    EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefTransmitInterval).toInt(), 40);
    EXPECT_EQ(a.api->synth()->controller()->deviceNumber(), 7u) << "the settings step still ran";

    // What our save writes for a document that was never touched is a
    // payload of its own and loads.
    Api fresh;
    const QByteArray saved = fresh.save();
    ASSERT_GT(saved.size(), 12);
    EXPECT_EQ(a.load(saved), S_OK);
}

TEST(MemAPIStreams, OlderLayoutSetsPortsChannelAndDevice)
{
    Api a;
    a.scribble(9);
    const QByteArray before = a.voice();
    // The older layout has 284 bytes: channel at 0, device at 1, output GUID at 244 to 259, input
    // GUID at 264 to 279, and a four-byte flag at 280.
    QByteArray old(284, '\0');
    old[0] = 3; // MIDI channel
    old[1] = 9; // device number
    // Two different identities, so reading the output and input fields the wrong way round would
    // show.
    const QUuid out = QUuid::createUuid();
    const QUuid in = QUuid::createUuid();
    const GUID g_out = guidFromQUuid(out);
    const GUID g_in = guidFromQUuid(in);
    std::memcpy(old.data() + 244, &g_out, 16);
    std::memcpy(old.data() + 264, &g_in, 16);
    // flag 0: no library image follows
    EXPECT_EQ(a.load(old), S_OK);
    EXPECT_EQ(QUuid(a.prefs.value(HalvarIMemAPI::kPrefOutGuid).toString()), out);
    EXPECT_EQ(QUuid(a.prefs.value(HalvarIMemAPI::kPrefInGuid).toString()), in);
    EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefMidiChannel).toInt(), 3);
    EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefDevice).toInt(), 9);
    EXPECT_EQ(a.api->synth()->controller()->deviceNumber(), 9u);
    EXPECT_EQ(a.voice(), before);
}

TEST(MemAPIStreams, BytesThatAreNeitherLayoutLeaveTheSettingsAlone)
{
    Api a;
    a.scribble(4);
    const QByteArray before = a.voice();
    const QString in = QUuid::createUuid().toString();
    const QString out = QUuid::createUuid().toString();
    a.prefs.setValue(HalvarIMemAPI::kPrefInGuid, in);
    a.prefs.setValue(HalvarIMemAPI::kPrefOutGuid, out);
    a.prefs.setValue(HalvarIMemAPI::kPrefMidiChannel, 5);
    a.prefs.setValue(HalvarIMemAPI::kPrefDevice, 2);

    // The filler 0x11 is not zero, so GUID fields applied by mistake would replace the stored
    // ports with visibly different ones.
    auto older = [](quint8 channel, quint8 device, quint32 flag) {
        QByteArray b(284, '\x11');
        b[0] = char(channel);
        b[1] = char(device);
        std::memcpy(b.data() + 280, &flag, 4);
        return b;
    };
    // The text is 49 characters repeated 8 times, 392 bytes, so it is long enough for the older
    // layout and must be refused by its content. Channels count from 0, which makes 16 the first
    // one too high, and 282 bytes cut the flag in half.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"text", QByteArray("Another component's project state, kept as text. ").repeated(8)},
        {"channel past 16", older(16, 0, 0)},
        {"device past 16", older(0, 0x7F, 0)},
        {"unknown flag", older(0, 0, 2)},
        {"cut before the flag", older(0, 0, 0).left(282)},
    };
    for (const auto& c : cases) {
        EXPECT_NE(a.load(c.bytes), S_OK) << c.what;
        EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefInGuid).toString(), in) << c.what;
        EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefOutGuid).toString(), out) << c.what;
        EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefMidiChannel).toInt(), 5) << c.what;
        EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefDevice).toInt(), 2) << c.what;
        EXPECT_EQ(a.voice(), before) << c.what;
    }
    // The last channel and device of the older layout still load.
    EXPECT_EQ(a.load(older(15, 15, 0)), S_OK);
    EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefMidiChannel).toInt(), 15);
    EXPECT_EQ(a.prefs.value(HalvarIMemAPI::kPrefDevice).toInt(), 15);
}

TEST(MemAPIStreams, DataStreamNeedsPreferencesAndFacade)
{
    // No ports are attached here, so the object has a core but was never given preferences.
    HalvarIMemAPI* api = new HalvarIMemAPI;
    api->createCore();
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    EXPECT_EQ(api->MAPI_saveViaStream(s), E_UNEXPECTED);
    QDataStream r(b);
    EXPECT_EQ(api->MAPI_loadViaStream(r), E_UNEXPECTED);
    api->Release();
}

namespace {

// A stream that takes only its first `room` bytes, then writes short with
// a success code, as a full medium may.
class ShortWritingStream : public IStream {
public:
    explicit ShortWritingStream(qsizetype room) : m_room(room) {}
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The stream lives on the test's stack, so the count is a constant and nothing is deleted.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(void*, ULONG, ULONG* read) override
    {
        *read = 0;
        return S_FALSE;
    }
    HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override
    {
        // Takes what still fits: with room 10 and 8 bytes stored, a write of 4 takes 2. The stored
        // size never passes m_room, so the difference cannot go negative.
        const ULONG n = static_cast<ULONG>(std::min<qsizetype>(bytes, m_room - m_bytes.size()));
        m_bytes.append(static_cast<const char*>(buffer), n);
        *written = n;
        // S_FALSE passes SUCCEEDED(), so a caller testing only for failure would miss the short
        // write.
        return n == bytes ? S_OK : S_FALSE;
    }
    HRESULT Seek(int64_t, DWORD, uint64_t*) override { return E_NOTIMPL; }
    HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

private:
    qsizetype m_room;
    QByteArray m_bytes;
};

} // namespace

TEST(MemAPIStreams, AStreamThatTakesPartOfTheStateIsAFailure)
{
    // The rooms end in different parts of the stream: 2 and 6 inside the eight-byte tag, 10 inside
    // the length, 100 inside the payload.
    for (const qsizetype room : {2, 6, 10, 100}) {
        SCOPED_TRACE(room);
        Api a;
        a.scribble(3);
        ASSERT_EQ(a.api->MAPI_setValue(64, 1, 0, a.volume() == 100 ? 101 : 100, 0, 0), S_OK);
        ASSERT_TRUE(a.api->document()->DSL_documentDirty());
        ShortWritingStream s(room);
        // S_FALSE would not be enough here; the save has to turn the short write into a real
        // failure code.
        EXPECT_TRUE(FAILED(a.api->MAPI_saveToIStream(&s)));
        EXPECT_TRUE(a.api->document()->DSL_documentDirty()) << "the project still lacks the state";
    }
}
