// The voice document on a real core: compare mode, loading and storing the
// edit buffer, the edit voice name, monitor selection, the registry of
// native-parameter dialogs, and dirty and MIDI suppression across threads.

#include "DocumentFixture.h"

#include <QMap>
#include <QPointer>

#include <ostream>

#include <thread>

using namespace doctest;

namespace {

constexpr int kCommon = 64;  // normal common block: volume is parameter 1
constexpr int kElement = 65; // element amplitude: level is parameter 32

// A value of the parameter other than its current one.
int otherValue(HalvarIMemAPI* api, int block, int param, int channel)
{
    const int v = api->MAPI_getValue(block, param, channel, 0, nullptr);
    const int lo = api->MAPI_minValue(block, param, channel, nullptr);
    const int hi = api->MAPI_maxValue(block, param, channel, nullptr);
    return v < hi ? v + 1 : lo;
}

} // namespace

TEST_F(DocumentTest, CompareModeShowsTheStoredVoiceAndGivesTheEditBack)
{
    ASSERT_TRUE(doc->loadToEditBuffer(0, 5, false));
    const QByteArray stored = voiceBytes(0, 5);
    ASSERT_EQ(editBytes(), stored);
    const int volume = otherValue(api, kCommon, 1, 0);
    const int level = otherValue(api, kElement, 32, 2);
    ASSERT_EQ(api->MAPI_setValue(kCommon, 1, 0, volume, 0, 0), S_OK);
    ASSERT_EQ(api->MAPI_setValue(kElement, 32, 2, level, 0, 0), S_OK);
    const QByteArray edited = editBytes();
    ASSERT_NE(edited, stored);
    log->clear();
    services.opened.clear();

    doc->setCompareMode(true);
    EXPECT_TRUE(doc->compareMode());
    EXPECT_EQ(editBytes(), stored);
    EXPECT_EQ(voiceBytes(0, 5), stored) << "comparing never writes the stored voice";
    EXPECT_EQ(services.opened, QList<RecordingServices::Opened>{dialogsEditor(36)});
    EXPECT_TRUE(log->inOrder({"editBufferLoaded(-2,-2)", "enterCompareMode(true)"})) << log->entries.join(' ').toStdString();

    // Asked again: the signal again, no second swap.
    doc->setCompareMode(true);
    EXPECT_EQ(log->count("enterCompareMode(true)"), 2);
    EXPECT_EQ(log->count("editBufferLoaded(-2,-2)"), 1);
    EXPECT_EQ(services.opened.size(), 1);
    EXPECT_EQ(editBytes(), stored);

    doc->setCompareMode(false);
    EXPECT_FALSE(doc->compareMode());
    EXPECT_EQ(editBytes(), edited);
    EXPECT_EQ(api->MAPI_getValue(kCommon, 1, 0, 0, nullptr), volume);
    EXPECT_EQ(api->MAPI_getValue(kElement, 32, 2, 0, nullptr), level);
    EXPECT_EQ(services.opened.size(), 2);
    EXPECT_EQ(services.opened.last(), dialogsEditor(34));
    EXPECT_EQ(log->count("editBufferLoaded(-2,-2)"), 2);
    EXPECT_EQ(log->entries.last(), QStringLiteral("enterCompareMode(false)"));
}

TEST_F(DocumentTest, CompareModeOfAnEditBufferFromNoStoredVoiceSwapsNothing)
{
    // Only the kind is known, as after a received edit buffer.
    ctrl()->setEditBufferSource(ctrl()->editBufferKind() == 0xFFFF ? 0 : ctrl()->editBufferKind(), 0xFFFF, 0);
    ASSERT_EQ(api->MAPI_setValue(kCommon, 1, 0, otherValue(api, kCommon, 1, 0), 0, 0), S_OK);
    const QByteArray edited = editBytes();
    ASSERT_FALSE(edited.isEmpty());
    const QByteArray library = libraryBytes();

    doc->setCompareMode(true);
    EXPECT_TRUE(doc->compareMode());
    EXPECT_EQ(editBytes(), edited);
    EXPECT_EQ(services.opened, QList<RecordingServices::Opened>{dialogsEditor(36)});
    EXPECT_TRUE(log->inOrder({"editBufferLoaded(-2,-2)", "enterCompareMode(true)"}));

    doc->setCompareMode(false);
    EXPECT_EQ(editBytes(), edited);
    EXPECT_EQ(libraryBytes(), library);
    EXPECT_EQ(services.opened.last(), dialogsEditor(34));
}

TEST_F(DocumentTest, LoadingAndStoringTheEditBuffer)
{
    fillVoice(1, 4, 3, QStringLiteral("LOADED 1 4"));
    ASSERT_TRUE(doc->loadToEditBuffer(1, 4, false));
    EXPECT_EQ(editBytes(), voiceBytes(1, 4));
    EXPECT_TRUE(log->inOrder({"editBufferLoaded(-1,-1)", "editBufferLoaded(1,4)", "enterCompareMode(false)"}))
        << log->entries.join(' ').toStdString();
    EXPECT_FALSE(doc->isEditBufferDirty());
    EXPECT_TRUE(services.opened.isEmpty());
    short bank = -9, voice = -9;
    bool notStored = true;
    doc->getEditBufferVoice(bank, voice, notStored);
    EXPECT_EQ(bank, 1);
    EXPECT_EQ(voice, 4);
    EXPECT_FALSE(notStored);

    // Sent: the monitor selection goes to the edit buffer and the voice
    // library's transmitting dialog opens.
    ASSERT_TRUE(doc->loadToEditBuffer(0, 2, true));
    int mb = 0, mv = 0;
    IHalvarVoiceData::ImportFile mf = &mb;
    doc->getMonitorVoice(mb, mv, mf);
    EXPECT_EQ(mb, -1);
    EXPECT_EQ(mv, 0);
    EXPECT_EQ(mf, nullptr);
    const QList<RecordingServices::Opened> transmitting{{GUID_VoiceLibraryAddOn.toQUuid(), 3, true}};
    EXPECT_EQ(services.opened, transmitting);

    ASSERT_TRUE(doc->loadToEditBuffer(1, 4, false));
    doc->setEditBufferDirty(true);
    log->clear();
    ASSERT_FALSE(doc->isVoiceLibraryDirty());
    ASSERT_TRUE(doc->storeEditBuffer(0, 6));
    EXPECT_EQ(voiceBytes(0, 6), editBytes());
    EXPECT_TRUE(doc->isVoiceLibraryDirty());
    EXPECT_TRUE(doc->isDocDirty());
    EXPECT_FALSE(doc->isEditBufferDirty());
    EXPECT_TRUE(log->contains("voiceStored(0,6)"));
    EXPECT_FALSE(log->contains("onDirty(false)")) << "storing clears the flag silently";

    EXPECT_FALSE(doc->loadToEditBuffer(0, 200, false));
    EXPECT_FALSE(doc->storeEditBuffer(0, 200));
}

TEST_F(DocumentTest, AVoiceOfAnotherKindClosesTheEditorsOfTheOldKind)
{
    QWidget element, detail, drumKey, lfo, library;
    services.addWindow(GUID_NormalElementAddOn.toQUuid(), 4, &element);
    services.addWindow(GUID_DetailDialogsAddOn.toQUuid(), 35, &detail);
    services.addWindow(GUID_DrumKeyAddOn.toQUuid(), 1, &drumKey);
    services.addWindow(GUID_LFOAddOn.toQUuid(), 2, &lfo);
    services.addWindow(GUID_VoiceLibraryAddOn.toQUuid(), 1, &library);

    ASSERT_TRUE(doc->loadToEditBuffer(0, 0, false));
    ASSERT_TRUE(doc->loadToEditBuffer(1, 3, false));
    EXPECT_TRUE(services.closed.isEmpty()) << "the same kind keeps its editors";
    ASSERT_TRUE(doc->loadToEditBuffer(2, 0, false));
    EXPECT_EQ(services.closed, (QList<QWidget*>{&element, &detail, &drumKey, &lfo}));
}

struct KindCase {
    short bank;
    int kind;
    const char* name;
};

// Test names carry the bank, not the case's bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "bank" << c.bank;
}

class EditVoiceKind : public DocumentTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EditVoiceKind, FromTheBankNameAndTheNameRoundTrips)
{
    const KindCase& c = GetParam();
    ASSERT_TRUE(doc->loadToEditBuffer(c.bank, 0, false));
    int kind = -1;
    QString kindName;
    doc->getEditVoiceType(kind, kindName);
    EXPECT_EQ(kind, c.kind) << doc->bankName(c.bank).toStdString();
    EXPECT_EQ(kindName, QString::fromLatin1(c.name));

    EXPECT_TRUE(doc->getEditVoiceName().isNull()) << "no name before the observers exist";
    doc->setEditVoiceName(QStringLiteral("Ignored"), c.kind);
    doc->ObserveEditVoiceName();
    doc->ObserveEditVoiceName(); // a second call makes nothing new
    log->clear();

    // The ten characters are the name and the data's blank padding.
    const QString name = QStringLiteral("Trip %1").arg(c.bank);
    const QString padded = name.leftJustified(10, QLatin1Char(' '));
    doc->setEditVoiceName(name, c.kind);
    EXPECT_EQ(doc->getEditVoiceName(), padded);
    const QString wanted = QStringLiteral("editVoiceNameChanged(%1,%2)").arg(padded).arg(c.kind);
    EXPECT_TRUE(pumpUntil([&] { return !log->entries.isEmpty() && log->entries.last() == wanted; }, 3000))
        << log->entries.join(' ').toStdString();

    // A shorter name leaves nothing of the longer one.
    doc->setEditVoiceName(QStringLiteral("AB"), c.kind);
    EXPECT_EQ(doc->getEditVoiceName(), QStringLiteral("AB        "));
}

INSTANTIATE_TEST_SUITE_P(Banks, EditVoiceKind,
                         ::testing::Values(KindCase{0, 0, "Normal"}, KindCase{1, 0, "Normal"},
                                           KindCase{2, 1, "Drum"}, KindCase{3, 2, "Plugin"},
                                           KindCase{5, 2, "Plugin"}));

// A name given to the edit voice (the store dialog's and the voice edit
// window's road) and one given to a stored voice (the library's rename) lie
// in the voice alike, and what the instrument is sent for the edit voice
// stays within the characters' range.
TEST_F(DocumentTest, TheEditVoiceNameIsPaddedAsAStoredVoicesName)
{
    ASSERT_TRUE(doc->loadToEditBuffer(0, 0, false));
    doc->ObserveEditVoiceName();
    ASSERT_EQ(ctrl()->editorBlk().voiceNameTerminator(), ' ');
    port.clear();
    doc->setEditVoiceName(QStringLiteral("MyPad01"), 0);
    ASSERT_TRUE(doc->storeEditBuffer(0, 7));
    doc->setVoiceName(0, 8, QStringLiteral("MyPad01"));

    const VCEMEM_INFO* info = vm().category(0);
    ASSERT_NE(info, nullptr);
    auto field = [&](int voice) {
        uint8_t* at = nullptr;
        int size = 0;
        uint8_t byte = 0;
        EXPECT_TRUE(vm().voiceDataLocation(0, voice, info->nameAdrs.data(), &at, &size, &byte));
        return at ? QByteArray(reinterpret_cast<const char*>(at), info->nameLength) : QByteArray();
    };
    EXPECT_EQ(field(7), QByteArray("MyPad01   "));
    EXPECT_EQ(field(8), field(7));

    // Parameter changes F0 7D 1n 4F, address 40 70 0i, the character, F7.
    QMap<int, int> sentChars;
    for (const QByteArray& m : port.sent())
        if (m.size() == 9 && uint8_t(m[4]) == 0x40 && uint8_t(m[5]) == 0x70 && uint8_t(m[6]) < 10)
            sentChars[uint8_t(m[6])] = uint8_t(m[7]);
    for (int i = 7; i < 10; ++i)
        EXPECT_EQ(sentChars.value(i, -1), 0x20) << "character " << i + 1;
}

TEST_F(DocumentTest, MonitorSelectionReportsOnlyRealChanges)
{
    int dummy = 0;
    IHalvarVoiceData::ImportFile file = &dummy;
    struct Step {
        int bank, voice;
        IHalvarVoiceData::ImportFile file;
        bool force, result;
    } steps[] = {
        {-2, -1, nullptr, false, false}, // the initial triple
        {0, 3, nullptr, false, true},    {0, 3, nullptr, false, false}, {0, 3, nullptr, true, true},
        {0, 3, file, false, true},       {-2, 0, nullptr, false, false}, // changed, yet bank -2
        {-2, 0, nullptr, true, false},
    };
    for (const Step& s : steps)
        EXPECT_EQ(doc->setMonitorVoice(s.bank, s.voice, s.file, s.force), s.result)
            << s.bank << "," << s.voice << " force " << s.force;
    int b = 0, v = 0;
    IHalvarVoiceData::ImportFile f = file;
    doc->getMonitorVoice(b, v, f);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f, nullptr);
}

TEST_F(DocumentTest, NativeParameterDialogRegistry)
{
    QWidget qm, rk, tz, other;
    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("----------"), &other);
    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-ZZ"), &other);
    EXPECT_FALSE(doc->NP_anyPluginNativeParamsDialogsOpen());

    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-QM"), &qm);
    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-RK"), &rk);
    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-TZ"), &tz);
    doc->NP_editorClosing(QStringLiteral("----------"));
    doc->NP_editorClosing(QStringLiteral("fenwick-qm"));
    EXPECT_TRUE(doc->NP_anyPluginNativeParamsDialogsOpen());

    // One dialog per call; the board's own is the answer only once it was
    // met before the one closed.
    const QString tzName = QStringLiteral("Fenwick-TZ");
    EXPECT_EQ(doc->NP_closeAllButOneNativeParamsDialog(tzName, false, &services), nullptr);
    EXPECT_EQ(services.closed, QList<QWidget*>{&qm});
    EXPECT_EQ(doc->NP_closeAllButOneNativeParamsDialog(tzName, false, &services), nullptr);
    EXPECT_EQ(services.closed, (QList<QWidget*>{&qm, &rk}));
    EXPECT_EQ(doc->NP_closeAllButOneNativeParamsDialog(tzName, false, &services), &tz);
    EXPECT_EQ(services.closed.size(), 2);
    EXPECT_TRUE(doc->NP_anyPluginNativeParamsDialogsOpen());
    EXPECT_EQ(doc->NP_closeAllButOneNativeParamsDialog(tzName, true, &services), nullptr);
    EXPECT_EQ(services.closed.last(), &tz);
    EXPECT_FALSE(doc->NP_anyPluginNativeParamsDialogsOpen());

    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-XJ"), &other);
    doc->NP_editorClosing(QStringLiteral("Fenwick-XJ"));
    EXPECT_FALSE(doc->NP_anyPluginNativeParamsDialogsOpen());
}

TEST_F(DocumentTest, ADialogDeletedWithoutClosingLeavesItsSlotEmpty)
{
    QWidget rk;
    auto* qm = new QWidget;
    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-QM"), qm);
    doc->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-RK"), &rk);
    delete qm; // no close event, no NP_editorClosing
    // The next close-all-but-one meets only the live dialog.
    EXPECT_EQ(doc->NP_closeAllButOneNativeParamsDialog(QStringLiteral("Fenwick-RK"), false, &services), &rk);
    EXPECT_TRUE(services.closed.isEmpty());
    EXPECT_EQ(doc->NP_closeAllButOneNativeParamsDialog(QStringLiteral("Fenwick-RK"), true, &services), nullptr);
    EXPECT_EQ(services.closed, QList<QWidget*>{&rk});
    EXPECT_FALSE(doc->NP_anyPluginNativeParamsDialogsOpen());
}

TEST_F(DocumentTest, VoiceDataInterfaceIsReachableFromTheMemoryApisObject)
{
    QObject* self = api->MAPI_qself();
    ASSERT_NE(self, nullptr);
    IHalvarVoiceData* viaDynamic = dynamic_cast<IHalvarVoiceData*>(self);
    IHalvarVoiceData* viaQt = qobject_cast<IHalvarVoiceData*>(self);
    ASSERT_NE(viaDynamic, nullptr);
    EXPECT_EQ(viaQt, viaDynamic);
    EXPECT_EQ(viaDynamic, static_cast<IHalvarVoiceData*>(doc));
    EXPECT_EQ(qobject_cast<NS_Utilities::TDocuSaveLoad*>(self), static_cast<NS_Utilities::TDocuSaveLoad*>(doc));
    EXPECT_EQ(viaDynamic->bankName(0), doc->bankName(0));
    EXPECT_EQ(doc->DSL_moduleName(), QStringLiteral("Halvar Editor"));
}

TEST_F(DocumentTest, DirtyFromAWorkerThreadIsSignalledOnTheGuiThread)
{
    std::thread worker([this] { doc->dirty(true); });
    worker.join();
    EXPECT_TRUE(doc->isEditBufferDirty());
    ASSERT_TRUE(pumpUntil([&] { return log->contains("onDirty(true)"); }, 2000));
    EXPECT_EQ(log->threads[log->entries.indexOf("onDirty(true)")], QCoreApplication::instance()->thread());

    // Unchanged: no signal; changed on the GUI thread: at once.
    doc->dirty(true);
    doc->setEditBufferDirty(false);
    EXPECT_EQ(log->entries, (QStringList{"onDirty(true)", "onDirty(false)"}));
}

TEST_F(DocumentTest, SurplusEndOfMidiSuppressionIsIgnored)
{
    ASSERT_NE(ctrl()->port(0), nullptr);
    doc->suppressMIDI(false);
    EXPECT_EQ(doc->suppressCount(), 0);
    EXPECT_NE(ctrl()->port(0), nullptr);

    doc->suppressMIDI(true);
    EXPECT_EQ(doc->suppressCount(), 1);
    EXPECT_EQ(ctrl()->port(0), nullptr);
    doc->suppressMIDI(true);
    doc->suppressMIDI(false);
    EXPECT_EQ(ctrl()->port(0), nullptr) << "nested: still suppressed";
    doc->suppressMIDI(false);
    EXPECT_EQ(doc->suppressCount(), 0);
    EXPECT_NE(ctrl()->port(0), nullptr);
}

TEST_F(DocumentTest, DisplayBanksAndVoicesByBankSelect)
{
    // Every bank of the display list names its voice memory bank and is
    // found again by its bank-select pair.
    short n = 0;
    for (;; ++n) {
        short bank = -1, msb = -1, lsb = -1;
        const QString text = doc->nthDisplayBank(n, bank, msb, lsb);
        if (text.isNull()) {
            EXPECT_EQ(bank, 0);
            EXPECT_EQ(msb, 0);
            EXPECT_EQ(lsb, 0);
            break;
        }
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text, doc->bankName(bank));
        QString category, expectedCategory;
        const QString name = doc->voiceNameAndCategory(msb, lsb, 3, category);
        EXPECT_FALSE(name.isNull());
        EXPECT_EQ(name, doc->voiceNameCategory(bank, 3, expectedCategory));
        EXPECT_EQ(category, expectedCategory);
    }
    EXPECT_EQ(n, 13);

    QString category = QStringLiteral("x");
    EXPECT_TRUE(doc->voiceNameAndCategory(1, 2, 3, category).isNull());

    // The drum key channel is told every time, also when it is unchanged.
    int told = 0;
    QObject::connect(doc, &HalvarIMemAPIQObject::signalDrumKeyNoteChange, [&](int c) { told += c == 7; });
    doc->setCurrDrumKeyChannel(7);
    doc->setCurrDrumKeyChannel(7);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(doc->getCurrDrumKeyChannel(), 7);
}

// A plug-in voice's board settings are part of it. Loaded as the library
// loads it (board data re-initialised first) and taken up by the voice edit
// window (on each load: board data re-initialised, then the voice's board
// selected), its board shows them; an edit stays when the edit buffer is
// replaced in place, and compare mode shows the stored voice's settings and
// gives the edit back; storing keeps them, and the next voice brings its own.
TEST_F(DocumentTest, APluginVoiceKeepsItsBoardSettingsThroughTheBoardsSelection)
{
    constexpr int kPluginBank = 3;
    const PLUGIN_BOARD_DATA* board = ctrl()->boardRecord(1);
    ASSERT_NE(board, nullptr);
    CSynthMemory* synth = api->synth();
    auto giveBoardSettings = [&](int voice, int seed) {
        const uint8_t code[3] = {board->msb, board->lsb, board->productNo};
        const uint8_t type[3] = {0x4C, 0x20, 0x40};
        ASSERT_TRUE(vm().writeVoiceBytes(kPluginBank, voice, type, code));
        for (int a = 0; a < 64; ++a) {
            const uint8_t adrs[3] = {0x4C, 0x20, static_cast<uint8_t>(a)};
            const uint8_t value = static_cast<uint8_t>((a * 7 + seed) & 0x7F);
            ASSERT_TRUE(vm().writeVoiceBytes(kPluginBank, voice, adrs, &value));
        }
    };
    giveBoardSettings(4, 3);
    giveBoardSettings(5, 90);
    ASSERT_NE(voiceBytes(kPluginBank, 4), voiceBytes(kPluginBank, 5));
    QObject window;
    QObject::connect(doc, &HalvarIMemAPIQObject::editBufferLoaded, &window, [&](short bank, short voice) {
        if (bank != -2 && voice != -2)
            doc->initPluginBoardData();
        doc->selectPluginBoard(synth->paramValue(0x4C, 0x20, 0x40) - 1, false);
    });
    auto load = [&](int voice) {
        doc->initPluginBoardData();
        return doc->loadToEditBuffer(kPluginBank, static_cast<short>(voice), false);
    };

    ASSERT_TRUE(load(4));
    EXPECT_EQ(synth->paramValue(0x4C, 0x20, 0x40), 2);
    EXPECT_EQ(ctrl()->boards().currentBoard(), 1);
    const QByteArray stored = voiceBytes(kPluginBank, 4);
    EXPECT_EQ(editBytes(), stored);
    EXPECT_EQ(synth->readValue(0x4C, 0x20, 0x05), uint32_t((5 * 7 + 3) & 0x7F));

    ASSERT_TRUE(synth->setParamValue(0x4C, 0x20, 0x05, 0x11, 0));
    const QByteArray edited = editBytes();
    ASSERT_NE(edited, stored);
    // Replaced in place (as after a recall), the edit buffer keeps what its
    // board holds.
    doc->flush(true);
    EXPECT_EQ(editBytes(), edited);
    doc->setCompareMode(true);
    EXPECT_EQ(editBytes(), stored);
    doc->setCompareMode(false);
    EXPECT_EQ(editBytes(), edited);
    EXPECT_EQ(synth->readValue(0x4C, 0x20, 0x05), 0x11u);

    ASSERT_TRUE(doc->storeEditBuffer(kPluginBank, 6));
    EXPECT_EQ(voiceBytes(kPluginBank, 6), edited);

    ASSERT_TRUE(load(5));
    EXPECT_EQ(editBytes(), voiceBytes(kPluginBank, 5));
    ASSERT_TRUE(load(6));
    EXPECT_EQ(editBytes(), edited);
}
