// Values, ranges, texts, block queries, named addresses and binding of the
// memory-API object on the shipped definition files.

#include "MemAPITestSupport.h"

#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <CVceMem.h>
#include <CapturingMIDIPort.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <TestPrefsQuery.h>

#include <CAppServer.h>
#include <IMIDIPortAccessor.h>
#include <MPHostInterfaces.h>

#include <QWidget>

#include <ostream>

#include <cstring>

#include <gtest/gtest.h>

namespace {

class MemAPI : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = new HalvarIMemAPI;
        api->createCore();
        // A fatal failure in SetUp skips the test body, so the tests may use the synth without
        // checking it again.
        ASSERT_NE(api->synth(), nullptr);
        ASSERT_TRUE(api->synth()->isReady());
        ASSERT_EQ(api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr), S_OK);
    }
    // Release gives the count that remains; anything but 0 means a reference taken during the test
    // was not given back.
    void TearDown() override { EXPECT_EQ(api->Release(), 0u); }

    HalvarIMemAPI* api = nullptr;
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
};

// One row of the table: the text, how many records it must give, and the first of them. With a
// count of 0 the test returns before it looks at first.
struct Resolved {
    const char* text;
    int count;
    IMemAPI::TSingleAddress first;
};

// Failure output names the address, not the record's bytes.
void PrintTo(const Resolved& r, std::ostream* os)
{
    *os << '"' << r.text << '"';
}

// Joins the fixture to the table, so each row runs as a test of its own on a fresh object.
class Resolve : public MemAPI, public ::testing::WithParamInterface<Resolved> {};

} // namespace

TEST_P(Resolve, NamedAddressGivesItsRecords)
{
    const Resolved& c = GetParam();
    IMemAPI::TAddressList list;
    // A junk count, so that a text without records passes only if the resolver writes the 0
    // itself.
    list.count = 99;
    // The result is 0 even for texts that give no records; the count tells the two apart.
    EXPECT_EQ(api->MAPI_resolveNamedAddress(&list, QString::fromLatin1(c.text)), 0);
    ASSERT_EQ(list.count, c.count);
    if (c.count == 0) {
        EXPECT_EQ(list.records, nullptr);
        return;
    }
    const IMemAPI::TSingleAddress& r = list.records[0];
    EXPECT_EQ(r.block, c.first.block);
    EXPECT_EQ(r.index, c.first.index);
    EXPECT_EQ(r.param, c.first.param);
    EXPECT_EQ(r.firstChannel, c.first.firstChannel);
    EXPECT_EQ(r.channelCount, c.first.channelCount);
    // The records belong to the caller and are given back through freeAddressRecords.
    IMemAPI::freeAddressRecords(list.records);
}

// Leading FE gives index -2 and leading 00 gives index 0; lower-case fe works as well. An @ before
// the parameter name turns param 2 into -3. Unknown names still give one record, zeroed but for
// its 16 channels, whereas "F" and the empty text give none. The drum row covers 73 channels, the
// limit of block 71.
INSTANTIATE_TEST_SUITE_P(
    Table, Resolve,
    ::testing::Values(Resolved{"FEkNormalElementEQ/kNrmElmEQ1Freq", 1, {68, -2, 2, 0, 16}},
                      Resolved{"00kNormalCommon/kNrmComVolume", 1, {64, 0, 1, 0, 16}},
                      Resolved{"FEkNormalElementAmplitude/kNrmElmLevel", 1, {65, -2, 32, 0, 16}},
                      Resolved{"FEkDrumKeyAmplitude/kDrmKeyLevel", 1, {71, -2, 32, 0, 73}},
                      Resolved{"fekNormalElementEQ/@kNrmElmEQ1Freq", 1, {68, -2, -3, 0, 16}},
                      Resolved{"00kNoSuchGroup/kNoSuchParam", 1, {0, 0, 0, 0, 16}},
                      Resolved{"F", 0, {}}, Resolved{"", 0, {}}));

TEST_F(MemAPI, FurtherItemsFollowTheFirstOnesChannels)
{
    IMemAPI::TAddressList list;
    // A semicolon separates the items. The first covers channels 0 to 15, so the second starts at
    // 16; its leading 04 gives four channels, 16 to 19, and the 00 after it gives index 0.
    api->MAPI_resolveNamedAddress(&list, QStringLiteral("FEkNormalElementAmplitude/kNrmElmLevel;0400kNormalCommon/kNrmComVolume"));
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.records[1].firstChannel, 16);
    EXPECT_EQ(list.records[1].channelCount, 4);
    EXPECT_EQ(list.records[1].index, 0);
    EXPECT_EQ(list.records[1].param, 1);
    IMemAPI::freeAddressRecords(list.records);
}

TEST_F(MemAPI, ConnectingChoosesTheRecordForTheChannel)
{
    ProbeObserver p(QStringLiteral("FEkNormalElementAmplitude/kNrmElmLevel"));
    EXPECT_EQ(api->MAPI_connectProxy(&p, -1), E_FAIL);
    EXPECT_EQ(p.memAPI(), nullptr);

    // The record's index -2 is replaced by the channel, so channel 2 gives middle 2, while block
    // 65 and parameter 32 stay as resolved.
    EXPECT_EQ(api->MAPI_connectProxy(&p, 2), S_OK);
    EXPECT_TRUE(p.isConnected());
    EXPECT_EQ(p.high(), 65);
    EXPECT_EQ(p.middle(), 2);
    EXPECT_EQ(p.low(), 32);
    // Connecting a bound observer again moves it to the new channel without a disconnect in
    // between.
    EXPECT_EQ(api->MAPI_connectProxy(&p, 0), S_OK);
    EXPECT_EQ(p.middle(), 0);
    // Channel 16 lies past the element records: it stays unconnected.
    EXPECT_EQ(api->MAPI_connectProxy(&p, 16), S_OK);
    EXPECT_FALSE(p.isConnected());

    // An observer with no usable address is not an error: the call answers S_OK and binds nothing,
    // so callers must ask isConnected().
    ProbeObserver unnamed{QString()};
    EXPECT_EQ(api->MAPI_connectProxy(&unnamed, 0), S_OK);
    EXPECT_FALSE(unnamed.isConnected());
    ProbeObserver shortText(QStringLiteral("F"));
    EXPECT_EQ(api->MAPI_connectProxy(&shortText, 0), S_OK);
    EXPECT_FALSE(shortText.isConnected());
}

TEST_F(MemAPI, ConnectingAnEditorBindsEveryProxyInsideIt)
{
    // Both a widget and an observer, so it can be found through the widget tree and then bound.
    class ProbeWidget : public QWidget, public ProbeObserver {
    public:
        ProbeWidget(QWidget* parent, const QString& a) : QWidget(parent), ProbeObserver(a) {}
    };
    QWidget editor;
    auto* a = new ProbeWidget(&editor, QStringLiteral("FEkNormalElementAmplitude/kNrmElmLevel"));
    // Puts the second probe one level deeper, so looking only at the editor's direct children
    // would miss it.
    auto* inner = new QWidget(&editor);
    auto* b = new ProbeWidget(inner, QStringLiteral("00kNormalCommon/kNrmComVolume"));
    EXPECT_EQ(api->MAPI_connectEditor(&editor, 3), 0);
    EXPECT_TRUE(a->isConnected());
    EXPECT_TRUE(b->isConnected());
    EXPECT_EQ(a->middle(), 3);
    // Neither the probe nor the document may be left with its signals blocked once the binding is
    // done.
    EXPECT_FALSE(a->signalsBlocked());
    EXPECT_FALSE(api->document()->signalsBlocked());
    EXPECT_GT(a->guiRefreshes.load(), 0); // processed once bound
    // The editor deletes both probes as its children when the test ends, before TearDown releases
    // the object, so they are unbound first.
    a->disconnectMemAPI();
    b->disconnectMemAPI();
}

TEST_F(MemAPI, WriteSendsAtOnceUnlessTheValueIsUnchanged)
{
    // Writing back the value just read is the unchanged case.
    const int v = api->MAPI_getValue(64, 1, 0, 0, nullptr);
    EXPECT_EQ(api->MAPI_setValue(64, 1, 0, v, 0, 0), S_OK);
    EXPECT_TRUE(port.sent().isEmpty());
    // An unchanged write neither creates the task nor marks the document.
    EXPECT_EQ(api->existingTask(), nullptr);
    EXPECT_FALSE(api->document()->DSL_documentDirty());

    const int nv = v == 100 ? 101 : 100;
    EXPECT_EQ(api->MAPI_setValue(64, 1, 0, nv, 1, 0), S_OK);
    // No events are pumped before this check, so the message must have gone out within the call.
    EXPECT_EQ(port.sent().size(), 1);
    EXPECT_EQ(api->MAPI_getValue(64, 1, 0, 0, nullptr), nv);
    EXPECT_TRUE(api->document()->DSL_documentDirty());
    EXPECT_TRUE(api->document()->isEditBufferDirty());
}

TEST_F(MemAPI, WriteThatLandsNothingMarksNothing)
{
    // Neither a write the core refuses (no such parameter, a plug-in board
    // past the last) nor a command sent again with the value it holds
    // changes the voice.
    const int program = api->MAPI_getValue(55, 2, 0, 0, nullptr);
    // One past the reported maximum is the first board number the core must refuse.
    const int pastTheBoards = api->MAPI_maxValue(0x4C, 0x40, 0x20, nullptr) + 1;
    ASSERT_GE(pastTheBoards, 2);
    // Goes straight to the core, so the document is still unmarked when the cases start. The order
    // here is block, channel, parameter, whereas MAPI_setValue takes the parameter before the
    // channel.
    ASSERT_TRUE(api->synth()->setParamValue(0x4C, 0x20, 0x40, 1, 0)); // a board is chosen
    const int board = api->MAPI_getValue(0x4C, 0x40, 0x20, 0, nullptr);
    // Result and message count are checked apart: the refused writes send nothing, while the
    // repeated program is a command and goes out once although no value changes.
    struct Case {
        const char* what;
        int block, param, channel, value;
        HRESULT result;
        int sent;
    } cases[] = {
        {"no parameter", 0, 0, 0, 1, E_FAIL, 0},
        {"board past the last", 0x4C, 0x40, 0x20, pastTheBoards, E_FAIL, 0},
        {"part program again", 55, 2, 0, program, S_OK, 1},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below belongs to this write alone.
        port.clear();
        EXPECT_EQ(api->MAPI_setValue(c.block, c.param, c.channel, c.value, 0, 1), c.result) << c.what;
        EXPECT_EQ(api->MAPI_getValue(0x4C, 0x40, 0x20, 0, nullptr), board) << c.what;
        EXPECT_EQ(port.sent().size(), c.sent) << c.what;
        EXPECT_FALSE(api->document()->DSL_documentDirty()) << c.what;
        EXPECT_FALSE(api->document()->isEditBufferDirty()) << c.what;
    }
}

TEST_F(MemAPI, ValueRewrittenByALinkReachesItsObservers)
{
    // The wave bank decides the wave number's range and starting value.
    ProbeObserver bank(QStringLiteral("00kNormalElement/kNrmElmWaveSelect"));
    ProbeObserver wave(QStringLiteral("00kNormalElement/kNrmElmWaveNumber"));
    ASSERT_EQ(api->MAPI_connectProxy(&bank, 0), S_OK);
    ASSERT_EQ(api->MAPI_connectProxy(&wave, 0), S_OK);
    ASSERT_TRUE(bank.isConnected() && wave.isConnected());
    // Bank 1 comes first, so the write of 0 that follows is a real change and must rewrite the
    // wave number again.
    for (const int user : {1, 0}) {
        SCOPED_TRACE(user);
        // Binding and the previous round may already have counted refreshes; from zero, only new
        // ones satisfy the wait.
        bank.guiRefreshes = 0;
        wave.guiRefreshes = 0;
        ASSERT_EQ(api->MAPI_setValue(bank.high(), bank.low(), bank.middle(), user, 0, 1), S_OK);
        // Read before any events are pumped: the core must have rewritten the number by the time
        // the write returns, to 8192 for bank 1 and to 1 for bank 0.
        const int number = api->MAPI_getValue(wave.high(), wave.low(), wave.middle(), 0, nullptr);
        EXPECT_EQ(number, user ? 8192 : 1);
        // Only the bank was written, so a refresh of the wave observer must come from the link.
        // Refreshes may arrive later, hence the wait of up to three seconds.
        EXPECT_TRUE(pumpUntil([&] { return bank.guiRefreshes.load() > 0 && wave.guiRefreshes.load() > 0; }, 3000));
        EXPECT_EQ(wave.lastValue.load(), number);
    }
}

TEST_F(MemAPI, RangesTextsAndConstants)
{
    // Starts at -1, so a call that never writes its error code fails the check for 0.
    int err = -1;
    EXPECT_LE(api->MAPI_minValue(64, 1, 0, &err), api->MAPI_maxValue(64, 1, 0, nullptr));
    EXPECT_EQ(err, 0);
    EXPECT_GT(api->MAPI_numBlocks(nullptr), 0);
    EXPECT_EQ(api->MAPI_blockLimit(71, nullptr), 73);
    EXPECT_EQ(api->MAPI_blockLimit(74, nullptr), 73);
    EXPECT_EQ(api->MAPI_blockLimit(70, nullptr), 16);
    EXPECT_EQ(api->MAPI_sampleRate(&err), 48000);
    // The returned 0 is no answer by itself here; the failure is reported through err.
    EXPECT_EQ(api->MAPI_remoteChangeFlag(&err), 0u);
    EXPECT_EQ(err, E_FAIL);
    EXPECT_EQ(api->MAPI_internalChangeFlag(&err), 1u);
    EXPECT_EQ(api->MAPI_undoFlags(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(api->MAPI_numMIDIPorts(), 1);
    EXPECT_EQ(api->MAPI_reserved23(), E_FAIL);
    EXPECT_EQ(api->MAPI_reserved66(nullptr, 0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(api->MAPI_mapPart(0, 7, nullptr), 7);
    // Pairs are numbered 0 and 1, so 2 is the first index without a port.
    EXPECT_EQ(api->MAPI_midiPort(2), nullptr);
    EXPECT_EQ(api->MAPI_testBlockFlag(1, 0, 0, 4), S_OK);
    EXPECT_EQ(api->MAPI_testBlockFlag(2, 0, 0, 1), S_OK);
    EXPECT_EQ(api->MAPI_testBlockFlag(64, 0, 0, 1), E_FAIL);
    quint8 adrs[3] = {};
    // S_FALSE passes SUCCEEDED(), so a caller has to compare with S_OK to notice an unknown block.
    EXPECT_EQ(api->MAPI_blockParamAddress(9999, 0, adrs), S_FALSE);
    EXPECT_EQ(api->MAPI_blockInfo(9999, nullptr, nullptr), 0u);

    QString text;
    EXPECT_EQ(api->MAPI_valueText(0, 0, &text, nullptr, 64, 0, 0, 0), 0);
    EXPECT_EQ(text, QStringLiteral("64")); // no display style: decimal
    bool a = false;
    bool b = false;
    EXPECT_EQ(api->MAPI_parameterState(64, 1, 0, &a, &b), S_OK);
    EXPECT_TRUE(a);
}

// A stored name with a zero, a line feed and a delete byte, as the
// instrument may send it: the value texts that name the voice (by part and
// by bank) draw each of those bytes as the stand-in every window draws, on
// one line; the name itself keeps its bytes.
TEST_F(MemAPI, VoiceTextsDrawANamesControlBytesAsTheWindowsDo)
{
    constexpr int kCategory = 0; // USR1: bank select 63, 8
    constexpr int kVoice = 2;
    // The length 10 is given because the zero byte would otherwise end the text after N. The
    // literal is split after \x7F because the following e is a hex digit and would be read as part
    // of the escape.
    const QByteArray sent("N\0a\nm\x7F" "e 12", 10);
    CVceMem& vm = api->synth()->controller()->vceMem();
    const VCEMEM_INFO* info = vm.category(kCategory);
    ASSERT_NE(info, nullptr);
    uint8_t* at = nullptr;
    int size = 0;
    uint8_t range = 0;
    // Yields a pointer into the voice memory itself, so the copy below changes the stored name.
    ASSERT_TRUE(vm.voiceDataLocation(kCategory, kVoice, info->nameAdrs.data(), &at, &size, &range));
    std::memcpy(at, sent.constData(), size_t(sent.size()));
    const QChar standIn(0x00B7);
    const QString shown = QStringLiteral("N") + standIn + QStringLiteral("a") + standIn + QStringLiteral("m") + standIn +
                          QStringLiteral("e 12");

    constexpr int kPart = 3;
    // Block 0x37 is the 55 used in decimal above. Its parameters 0 and 1 take the bank select pair
    // 63 and 8, which points part 3 at the category holding the changed voice.
    ASSERT_EQ(api->MAPI_setValue(0x37, 0x00, kPart, 63, 0, 0), S_OK);
    ASSERT_EQ(api->MAPI_setValue(0x37, 0x01, kPart, 8, 0, 0), S_OK);
    struct Case {
        int table;
        short channel, block, param;
    };
    // Table 7 finds the voice by bank, with the pair 8 and 63 passed as block and parameter;
    // tables 2 and 6 find it through part 3.
    for (const Case& c : {Case{7, 0, 8, 63}, Case{2, kPart, 0, 0}, Case{6, kPart, 0, 0}}) {
        QString text;
        EXPECT_EQ(api->MAPI_valueText(c.channel, c.table, &text, nullptr, kVoice, 0, c.block, c.param), 0);
        // Other text may surround the name, so containing it is enough; table 6 must give the name
        // alone.
        EXPECT_TRUE(text.contains(shown)) << c.table << ": " << text.toStdString();
        if (c.table == 6) {
            EXPECT_EQ(text, shown);
        }
        for (QChar ch : text)
            EXPECT_GE(ch.unicode(), 0x20) << c.table;
    }
    QString category;
    // Drawing must not alter the data: both the document's name and the bytes in voice memory
    // still hold the zero, the line feed and the delete byte.
    EXPECT_EQ(api->document()->voiceNameCategory(kCategory, kVoice, category).toLatin1(), sent);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(at), sent.size()), sent);
}

TEST_F(MemAPI, PortPairsAndPreferences)
{
    // SetUp attached the port before these were stored, so the port is attached again to have
    // device 5 taken up.
    prefs.setValue(HalvarIMemAPI::kPrefDevice, 5);
    prefs.setValue(HalvarIMemAPI::kPrefMidiChannel, 3);
    ASSERT_EQ(api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr), S_OK);
    EXPECT_EQ(api->synth()->controller()->deviceNumber(), 5u);
    EXPECT_TRUE(prefs.value(HalvarIMemAPI::kPrefPresetsLoaded).isValid());

    CapturingMIDIPort remote;
    EXPECT_EQ(api->MAPI_attachMIDIPorts(&remote, &prefs, 1, nullptr), S_OK);
    EXPECT_EQ(api->MAPI_midiPort(1), &remote);
    EXPECT_TRUE(remote.portFlag());
    // An index past the second pair is refused, and the port already attached as pair 1 stays.
    EXPECT_EQ(api->MAPI_attachMIDIPorts(&remote, &prefs, 2, nullptr), E_INVALIDARG);
    EXPECT_EQ(api->MAPI_midiPort(1), &remote);

    const quint8 msg[3] = {0xF0, 0x43, 0xF7};
    EXPECT_EQ(api->MAPI_sendMIDI(msg, 3), 0);
    ASSERT_EQ(port.sent().size(), 1);
    EXPECT_EQ(port.sent().first(), QByteArray(reinterpret_cast<const char*>(msg), 3));
    EXPECT_EQ(api->MAPI_receivePortMIDI(0, msg, 3, 0, false), S_OK);
    EXPECT_EQ(api->MAPI_notify(GUID{}), 1);
    // A null port detaches the pair. The local port dies at the end of this test, before TearDown
    // releases the object.
    EXPECT_EQ(api->MAPI_attachMIDIPorts(nullptr, &prefs, 1, nullptr), S_OK);
}

namespace {

// The host's settings: the remote pair assigned to ports 3 (in) and 4
// (out), remote enable on.
class HostSettings : public IMPPreferences {
public:
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Counts for real, starting from 1, so a test can see whether the references taken were given
    // back.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT unused3() override { return E_NOTIMPL; }
    HRESULT unused4() override { return E_NOTIMPL; }
    HRESULT readSetting(const GUID* setting, int, int, unsigned int size, void* out) override
    {
        ++reads;
        // The size must match too: on a 64-bit build the record below is two 4-byte numbers and an
        // 8-byte pointer, 16 bytes.
        if (*setting == GUID_RemotePortAssignment && size == 16) {
            // Comes from the COM task allocator and is not freed here, because the pointer handed
            // out must stay valid after the call. Of the eight words, 0 carries the input port
            // number and 4 the output.
            auto* words = static_cast<qint32*>(CoTaskMemAlloc(32));
            std::memset(words, 0, 32);
            words[0] = 3;
            words[4] = 4;
            struct {
                qint32 kind;
                qint32 allocated;
                void* data;
            } record{2, 1, words};
            std::memcpy(out, &record, 16);
            return S_OK;
        }
        if (*setting == GUID_RemoteEnable && size == 4) {
            const quint32 on = 1;
            std::memcpy(out, &on, 4);
            return S_OK;
        }
        return E_FAIL;
    }
    HRESULT writeSetting(const GUID*, int, unsigned int, const void*) override { return E_NOTIMPL; }
    int refs = 1;
    int reads = 0;
};

// A remote port object that also lists the machine's ports.
class ListingPort : public CapturingMIDIPort, public IMIDIPortAccessor {
public:
    // Does nothing because the tests keep the object on the stack.
    void Release() override {}
    QUuid portIdentity(const QString&, bool) override { return QUuid(); }
    QString portName(const QUuid&) override { return QString(); }
    int numberOfPlugs(bool output) override { return plugs(output).size(); }
    TSystemMIDIMap plugs(bool output) override
    {
        TSystemMIDIMap m;
        m.insert(output ? outId : inId, output ? QStringLiteral("4;Remote <[Out]>") : QStringLiteral("3;Remote <[Inp]>"));
        m.insert(QUuid::createUuid(), output ? QStringLiteral("1;Other <[Out]>") : QStringLiteral("1;Other <[Inp]>"));
        return m;
    }
    QUuid inId = QUuid::createUuid();
    QUuid outId = QUuid::createUuid();
};

} // namespace

TEST_F(MemAPI, RemotePairTakesTheHostsAssignmentAndFollowsItsEvent)
{
    CAppServer::Instance();
    HostSettings host;
    prefs.setHost(&host);
    ListingPort remote;
    ASSERT_EQ(api->MAPI_attachMIDIPorts(&remote, &prefs, 1, nullptr), S_OK);
    CPrmCtrl* ctrl = api->synth()->controller();
    EXPECT_EQ(ctrl->remoteAvailable(), 1u);
    // The host gave only the numbers 3 and 4; the identities were found by matching those against
    // the listed names.
    EXPECT_EQ(remote.portDescriptor(0), remote.inId);
    EXPECT_EQ(remote.portDescriptor(1), remote.outId);
    EXPECT_EQ(remote.pairIndex(), 1u);

    // Attached again while set: the assignment is not asked again.
    const int reads = host.reads;
    api->MAPI_attachMIDIPorts(&remote, &prefs, 1, nullptr);
    EXPECT_EQ(host.reads, reads);

    // The host's event is handled on the GUI thread and asks again.
    EXPECT_EQ(api->MAPI_notify(GUID_RemotePortsChanged), S_OK);
    // The notification returns before the work is done, so events are pumped until the host has
    // been asked again.
    EXPECT_TRUE(pumpUntil([&] { return host.reads > reads; }, 2000));
    EXPECT_EQ(ctrl->remoteAvailable(), 1u);

    // Remote input reads the host's remote enable.
    const quint8 msg[3] = {0xB0, 0x10, 0x7F};
    EXPECT_EQ(api->MAPI_receivePortMIDI(1, msg, 3, 0, true), S_OK);
    EXPECT_EQ(ctrl->remoteEnable(), 1u);
    EXPECT_EQ(host.refs, 1) << "every host reference taken was given back";
    // Detached here because the remote port is a local and is gone before TearDown runs.
    api->MAPI_attachMIDIPorts(nullptr, &prefs, 1, nullptr);
}

TEST_F(MemAPI, SettingsNameTheStoredPortsAndGiveThemToThePortObject)
{
    ListingPort main;
    prefs.setValue(HalvarIMemAPI::kPrefInGuid, main.inId.toString());
    prefs.setValue(HalvarIMemAPI::kPrefOutGuid, main.outId.toString());
    prefs.setValue(HalvarIMemAPI::kPrefDevice, 4);
    ASSERT_EQ(api->MAPI_attachMIDIPorts(&main, &prefs, 0, nullptr), S_OK);
    // Looks up the stored identities among the listed ports and writes their names to the
    // preferences without the leading number: "3;Remote <[Inp]>" is stored as "Remote <[Inp]>".
    EXPECT_EQ(api->MAPI_readSettings(), 0);
    EXPECT_EQ(prefs.value(HalvarIMemAPI::kPrefInName).toString(), QStringLiteral("Remote <[Inp]>"));
    EXPECT_EQ(prefs.value(HalvarIMemAPI::kPrefOutName).toString(), QStringLiteral("Remote <[Out]>"));
    EXPECT_EQ(main.portDescriptor(0), main.inId);
    EXPECT_EQ(main.portDescriptor(1), main.outId);
    // This port serves the main pair, so it gets index 0 where the remote one got 1.
    EXPECT_EQ(main.pairIndex(), 0u);
    EXPECT_EQ(api->synth()->controller()->deviceNumber(), 4u);
}

TEST_F(MemAPI, SettingsLeaveTheStoredNameOfAPortThatIsGone)
{
    // The musician's port is not plugged in: its name stays as it was
    // stored, marker and all, and the port object is not pointed at it.
    ListingPort main;
    // A fresh identity that plugs() does not list, which is how an unplugged port looks to the
    // object.
    const QUuid gone = QUuid::createUuid();
    prefs.setValue(HalvarIMemAPI::kPrefOutGuid, gone.toString());
    prefs.setValue(HalvarIMemAPI::kPrefOutName, QStringLiteral("Studio Patchbay<[Out]>"));
    ASSERT_EQ(api->MAPI_attachMIDIPorts(&main, &prefs, 0, nullptr), S_OK);
    EXPECT_EQ(api->MAPI_readSettings(), 0);
    EXPECT_EQ(prefs.value(HalvarIMemAPI::kPrefOutName).toString(), QStringLiteral("Studio Patchbay<[Out]>"));
    // The identity is kept as well as the name, so the choice is still stored when the port is
    // back.
    EXPECT_EQ(prefs.value(HalvarIMemAPI::kPrefOutGuid).toString(), gone.toString());
    EXPECT_NE(main.portDescriptor(1), gone);
}
