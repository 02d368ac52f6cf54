// Every transfer between the editor's bulk engine and the simulated
// instrument, proven by comparing the two memories byte for byte.

#include "SimRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kUserBanks = 6;

class Transfers : public SimRig {};

TEST_F(Transfers, IdentityRequestIsAnsweredAndRecognised)
{
    int replies = 0;
    bulk().connect(&bulk(), &CBulk::identityReplyRecieved, [&] { ++replies; });
    bulk().sendIdentityRequest();
    ASSERT_EQ(port.sent.size(), 1);
    EXPECT_EQ(port.sent[0], QByteArray::fromHex("f07e000601f7"));
    ASSERT_EQ(answers.size(), 1u);
    pump();
    EXPECT_EQ(replies, 1);

    // An instrument on another device number answers only its own.
    sim.setDeviceNumber(3);
    bulk().sendIdentityRequest();
    EXPECT_TRUE(answers.empty());
    editor->setDeviceNumber(3);
    bulk().sendIdentityRequest();
    pump();
    EXPECT_EQ(replies, 2);
}

TEST_F(Transfers, EveryUserBankRequestedArrivesWhole)
{
    sim.fillVoices(7);
    for (int list = 0; list < kUserBanks; ++list) {
        rcvProgress.clear();
        port.sent.clear();
        bulk().requestUserVoiceBulk(list, -1);
        pump();
        EXPECT_EQ(bulk().state(), CBulk::kIdle) << list;
        EXPECT_EQ(rcvProgress.count(100), 1) << list;
        EXPECT_EQ(rcvProgress.last(), 100) << list;
        EXPECT_EQ(port.sent.size(), bulk().requestCount(list)) << list;
        EXPECT_EQ(editorBank(list), simBank(list)) << list;
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Transfers, TheListOfAllBanksLosesNoVoiceBetweenBanks)
{
    sim.fillVoices(11);
    bulk().requestUserVoiceBulk(6, -1);
    pump();
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
    EXPECT_EQ(port.sent.size(), 480);
    EXPECT_TRUE(errors.isEmpty());
    for (int bank = 0; bank < kUserBanks; ++bank)
        EXPECT_EQ(editorBank(bank), simBank(bank)) << bank;
}

TEST_F(Transfers, MultiRequestFillsTheBankAndLoadsItsFirstVoice)
{
    sim.fillVoices(3);
    bulk().requestMultiBulk(-1);
    pump();
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(editorBank(0), simBank(0));
    // The edit buffer holds voice 0 of bank 0 now.
    EXPECT_EQ(imageOf(*editor, 0), sim.voice(0, 0));
    EXPECT_EQ(rcvProgress.last(), 100);
}

TEST_F(Transfers, CurrentVoiceRequestFillsTheEditBuffer)
{
    sim.fillVoices(5);
    bulk().requestCurrentVoiceBulk(-1);
    EXPECT_EQ(port.sent.size(), 3);
    pump();
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
    EXPECT_EQ(bulk().editBufferItem(), 0);
    EXPECT_EQ(imageOf(*editor, 0), simImageOf(0));
    EXPECT_EQ(rcvProgress.last(), 100);
}

TEST_F(Transfers, EveryBankSentArrivesWhole)
{
    fillEditorVoices(21);
    for (int bank = 0; bank < kUserBanks; ++bank) {
        sendProgress.clear();
        bulk().sendUserVoiceBulk(bank);
        sendAll();
        EXPECT_EQ(simBank(bank), editorBank(bank)) << bank;
        ASSERT_FALSE(sendProgress.isEmpty());
        EXPECT_EQ(sendProgress.last(), std::make_pair(100, 0)) << bank;
        EXPECT_EQ(bulk().state(), CBulk::kIdle);
    }
    EXPECT_EQ(sim.rejectedMessages(), 0);
}

TEST_F(Transfers, BanksFramedAsOneUploadArriveWhole)
{
    fillEditorVoices(33);
    bulk().sendMultipleHeader();
    for (int bank : {0, 2, 3})
        bulk().sendUserVoiceBulk(bank);
    EXPECT_TRUE(port.sent.isEmpty()); // nothing goes before the footer
    EXPECT_EQ(bulk().segmentCount(), 3);
    bulk().sendMultipleFooter();
    sendAll();
    for (const auto& p : sendProgress)
        EXPECT_EQ(p.second == 0 || p.first == 100, true);
    EXPECT_EQ(sendProgress.last(), std::make_pair(100, 3));
    for (int bank : {0, 2, 3})
        EXPECT_EQ(simBank(bank), editorBank(bank)) << bank;
    EXPECT_EQ(port.sent.first(), QByteArray::fromHex("f07d004f00000e7f0073f7"));
}

TEST_F(Transfers, MultiAndSingleVoicesSentReachTheInstrumentsEditBuffer)
{
    fillEditorVoices(44);
    ASSERT_TRUE(bulk().sendMultiBulk());
    EXPECT_EQ(bulk().state(), CBulk::kSendingMulti);
    sendAll();
    EXPECT_EQ(simImageOf(0), editorVoice(0, 0));

    ASSERT_TRUE(bulk().sendVoiceBulk(3, 5)); // a plug-in voice
    sendAll();
    EXPECT_EQ(simImageOf(3), editorVoice(3, 5));
    ASSERT_TRUE(bulk().sendVoiceBulk(2, 9)); // a drum voice
    sendAll();
    EXPECT_EQ(simImageOf(2), editorVoice(2, 9));
    EXPECT_EQ(sim.rejectedMessages(), 0);
    EXPECT_EQ(sendProgress.last(), std::make_pair(100, 0));
}

TEST_F(Transfers, EditBufferSentReachesTheInstrumentsEditBuffer)
{
    fillEditorVoices(55);
    ASSERT_TRUE(editor->vceMem().refreshVoice(2, 4, false)); // a drum voice into the edit buffer
    bulk().sendEditBufferBulk(1, 2);
    sendAll();
    EXPECT_EQ(simImageOf(2), imageOf(*editor, 2));
    EXPECT_EQ(simImageOf(2), editorVoice(2, 4));
    EXPECT_EQ(bulk().editBufferItem(), 1);
}

TEST_F(Transfers, PresetRequestFillsThePresetBanksAndSavesThePresetFile)
{
    // A copy of the data folder, so the preset file is written there.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shipped = QFileInfo(shippedDefinition()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("PlugIn"))));
    ASSERT_TRUE(QFile::copy(shippedDefinition(), dir.filePath(QStringLiteral("TLMCORLISS.tpm"))));
    for (const QString& name : QDir(shipped + QStringLiteral("/PlugIn")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/PlugIn/") + name, dir.filePath(QStringLiteral("PlugIn/") + name)));
    editor = std::make_unique<CPrmCtrl>(nullptr);
    ASSERT_EQ(editor->load(dir.filePath(QStringLiteral("TLMCORLISS.tpm"))), 1);
    editor->setPort(&port, 0);
    bulk().connect(&bulk(), &CBulk::bulkRcvErrorOccurred, [this](int e) { errors.append(e); });

    sim.fillVoices(8);
    ASSERT_EQ(bulk().presetRequestCount(0), 736);
    EXPECT_TRUE(bulk().requestPresetVoiceBulk(0, -1));
    pump();
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
    EXPECT_TRUE(errors.isEmpty());
    for (int c = 6; c <= 12; ++c)
        EXPECT_EQ(editorBank(c), simBank(c)) << c;
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("CORLISSPRESETS"))));

    // The next load reads them back.
    CPrmCtrl again(nullptr);
    ASSERT_EQ(again.load(dir.filePath(QStringLiteral("TLMCORLISS.tpm"))), 1);
    uint32_t size = 0;
    const uint8_t* p = again.vceMem().voicePointer(11, 31, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p), int(size)), sim.voice(11, 31));
}

// An opened import file as the library-file object serves it: one voice
// record and the bank block address table of its layout.
struct ImportFile {
    CPrmCtrl* ctrl;
    QByteArray record;
    unsigned int table;
    const uint8_t* voiceDataPointer(short, short, unsigned int* t)
    {
        *t = table;
        return reinterpret_cast<const uint8_t*>(record.constData());
    }
    LIBVCEDATA_ADRS importVoiceData(unsigned int t, unsigned int k)
    {
        LIBVCEDATA_ADRS a{};
        ctrl->blkAdrs().adrs(&a, t, static_cast<int>(k));
        return a;
    }
};

TEST_F(Transfers, AnImportVoiceSentReachesTheInstrumentsEditBuffer)
{
    fillEditorVoices(66);
    for (int category : {0, 2, 3}) {
        ImportFile file{editor.get(), editorVoice(category, 7),
                        editor->vceMem().category(category)->templ};
        bulk().sendImportVoiceBulk(&file, category, 7);
        sendAll();
        EXPECT_EQ(simImageOf(category), file.record) << category;
    }
    EXPECT_EQ(sim.rejectedMessages(), 0);
}

// A stored voice of a category, put into a parameter model's blocks the
// way a received voice lands there, with the definitions its selectors
// imply.
void loadVoice(CPrmCtrl& ctrl, int category, const QByteArray& voice)
{
    const VCEMEM_INFO* info = ctrl.vceMem().category(category);
    ASSERT_NE(info, nullptr);
    for (const VCEMEM_ADRS& b : info->blocks) {
        ASSERT_LE(int(b.offset + b.size), voice.size());
        ASSERT_TRUE(ctrl.editorBlk().setBlockData(b.midiType, b.adrs.data(),
                                                  reinterpret_cast<const uint8_t*>(voice.constData()) + b.offset,
                                                  int(b.size)));
    }
    ctrl.applyAllInitLinks();
}

uint32_t number(const uint8_t* b, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | b[i];
    return v;
}

// What the voice loaded into the model shows: every parameter a value of
// its range with a text where its style has one, or why not.
QStringList unbelievable(CPrmCtrl& ctrl, int category, int* shown)
{
    QStringList out;
    for (const VCEMEM_ADRS& b : ctrl.vceMem().category(category)->blocks) {
        BLK* blk = nullptr;
        if (!ctrl.editorBlk().findBlock(b.midiType, b.adrs.data(), &blk))
            continue;
        for (const BLKPRM& p : blk->params) {
            PRM_INFO info;
            if (!ctrl.paramInfo(b.midiType, p.adrs.data(), &info) || info.dispStyle == -1)
                continue;
            ++*shown;
            uint8_t data[8] = {}, value[8] = {}, lo[8] = {}, hi[8] = {};
            const int n = ctrl.readParamData(b.midiType, p.adrs.data(), data);
            QString text;
            const bool decoded = ctrl.decodeValue(b.midiType, p.adrs.data(), data, value) == 1;
            ctrl.minValue(b.midiType, p.adrs.data(), lo);
            ctrl.maxValue(b.midiType, p.adrs.data(), hi);
            const uint32_t v = number(value, n);
            // Style 0 shows the number itself; every other style has a text.
            const bool texted = info.dispStyle == 0
                                || (ctrl.valueText(b.midiType, p.adrs.data(), value, text) == 1 && !text.trimmed().isEmpty());
            if (!decoded || v < number(lo, n) || v > number(hi, n) || !texted)
                out << QStringLiteral("%1 = %2 (%3..%4) \"%5\"")
                           .arg(info.name)
                           .arg(v)
                           .arg(number(lo, n))
                           .arg(number(hi, n))
                           .arg(text);
        }
    }
    return out;
}

int byteAt(CPrmCtrl& ctrl, std::initializer_list<uint8_t> adrs)
{
    const std::vector<uint8_t> a(adrs);
    uint8_t data[8] = {};
    ctrl.readParamData(0, a.data(), data);
    return data[0];
}

QString shownText(CPrmCtrl& ctrl, std::initializer_list<uint8_t> adrs)
{
    const std::vector<uint8_t> a(adrs);
    uint8_t data[8] = {}, value[8] = {};
    ctrl.readParamData(0, a.data(), data);
    ctrl.decodeValue(0, a.data(), data, value);
    QString text;
    ctrl.valueText(0, a.data(), value, text);
    return text;
}

// What the instrument holds looks like an instrument's voices, seen through
// the editor's own parameter model: every parameter it shows of every
// stored voice has a value of its range and a text for it; a voice has a
// name of words and a category (a drum voice the drum one); a normal
// voice's first element sounds and its zones play; a plug-in voice holds a
// board. The same seed gives the same voices.
TEST_F(Transfers, FilledVoicesLookLikeAnInstrumentsVoices)
{
    sim.fillVoices(12);
    int voices = 0, shown = 0;
    for (int c = 0; c < editor->vceMem().categoryCount(); ++c) {
        const VCEMEM_INFO* info = editor->vceMem().category(c);
        if (info->current || info->blocks.empty())
            continue;
        for (int v = 0; v < int(info->voices.size()); ++v, ++voices) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromStdString(info->name)).arg(v).toStdString());
            const QByteArray voice = sim.voice(c, v);
            loadVoice(*editor, c, voice);
            const QStringList bad = unbelievable(*editor, c, &shown);
            ASSERT_TRUE(bad.isEmpty()) << bad.join(QLatin1String(", ")).toStdString();
            // The name is the voice's first bytes.
            const QString name = QString::fromLatin1(voice.mid(0, info->nameLength));
            EXPECT_FALSE(name.trimmed().isEmpty());
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9 ]*$")).match(name).hasMatch())
                << name.toStdString();
            // Its number stays whole, so no two voices of a bank look alike.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("[^0-9]%1$").arg(v + 1)).match(name.trimmed()).hasMatch())
                << name.toStdString();
            const QString main = shownText(*editor, {info->cateAdrs[0], info->cateAdrs[1], info->cateAdrs[2]});
            EXPECT_EQ(main.size(), 2) << main.toStdString();
            EXPECT_NE(main, QStringLiteral("--"));
            if (info->templ == 1) {
                EXPECT_EQ(main, QStringLiteral("Dr"));
            }
            if (info->templ == 0) {
                EXPECT_EQ(shownText(*editor, {0x41, 0x00, 0x00}), QStringLiteral("On")) << "the first element";
                // Each element's notes and velocities make a zone that plays.
                for (uint8_t e = 0; e < 4; ++e)
                    for (uint8_t low : {0x0C, 0x0E})
                        EXPECT_LE(byteAt(*editor, {0x41, e, low}), byteAt(*editor, {0x41, e, uint8_t(low + 1)}));
            }
            for (uint8_t low : {0x19, 0x1B})
                EXPECT_LE(byteAt(*editor, {info->cateAdrs[0], 0x70, low}),
                          byteAt(*editor, {info->cateAdrs[0], 0x70, uint8_t(low + 1)}));
            if (info->templ == 2) {
                EXPECT_TRUE(shownText(*editor, {0x4C, 0x20, 0x40}).startsWith(QLatin1String("Fenwick-")));
            }
        }
    }
    EXPECT_EQ(voices, 2 * 128 + 32 + 3 * 64 + 5 * 128 + 32 + 64);
    EXPECT_GT(shown, 100000);

    const QByteArray first = simBank(0);
    sim.fillVoices(12);
    EXPECT_EQ(simBank(0), first);
    sim.fillVoices(13);
    EXPECT_NE(simBank(0), first);
}

// An instrument whose memory holds any 7-bit bytes, whatever the
// parameters' ranges: the voices travel unchanged, and the editor reads
// every parameter of each, out of range or not, without harm.
TEST_F(Transfers, VoicesOutOfRangeTravelWholeAndCanBeRead)
{
    sim.fillVoicesWithNoise(9);
    for (int bank : {0, 2, 3}) {
        bulk().requestUserVoiceBulk(bank, -1);
        pump();
        EXPECT_EQ(editorBank(bank), simBank(bank)) << bank;
    }
    EXPECT_TRUE(errors.isEmpty());
    int outOfRange = 0, shown = 0;
    for (int bank : {0, 2, 3}) {
        for (int v = 0; v < 8; ++v) {
            loadVoice(*editor, bank, editorVoice(bank, v));
            outOfRange += int(unbelievable(*editor, bank, &shown).size());
        }
    }
    EXPECT_GT(outOfRange, 0) << "the bytes are out of range somewhere";
}

} // namespace
