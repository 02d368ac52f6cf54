// Voice memory of the shipped data: the sixteen categories, storing a voice,
// the edit-buffer image with the boards' state, and the factory presets.

#include "MemoryMapTestSupport.h"

#include <CVceMem.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <set>
#include <string>

namespace {

constexpr uint16_t kType = 0;

class ShippedVoiceMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ctrl = std::make_unique<LoadedCtrl>(shippedDefinitionFile());
        ASSERT_EQ(m_ctrl->loaded, 1);
    }
    CPrmCtrl& ctrl() { return *m_ctrl->ctrl; }
    CVceMem& vm() { return ctrl().vceMem(); }
    // The ten name characters of a voice kind, blank-padded.
    void writeName(int high, const char* name)
    {
        const std::string padded = (std::string(name) + std::string(10, ' ')).substr(0, 10);
        for (int i = 0; i < 10; ++i) {
            const uint8_t adrs[] = {uint8_t(high), 0x70, uint8_t(i)};
            const uint8_t c = uint8_t(padded[i]);
            ASSERT_TRUE(ctrl().setParamData(kType, adrs, &c, nullptr, 0, 0));
        }
    }
    uint8_t imageByte(int high, int middle, int low)
    {
        uint8_t value[4] = {};
        const uint8_t adrs[] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
        EXPECT_GT(ctrl().readParamData(kType, adrs, value), 0);
        return value[0];
    }
    std::unique_ptr<LoadedCtrl> m_ctrl;
    TempFiles m_files;
};

TEST_F(ShippedVoiceMemory, SixteenCategoriesOfThreeVoiceKinds)
{
    ASSERT_EQ(vm().categoryCount(), 16);
    const struct {
        int category;
        const char* name;
        int voices;
        uint32_t size;
    } expected[] = {
        {0, "Normal User 1", 128, 956}, {2, "Drum User", 32, 3915},    {5, "Plug-in 3 User", 64, 349},
        {10, "Normal GM", 128, 956},    {12, "Plug-in Preset", 64, 349}, {15, "Current Plugin", 1, 0},
    };
    for (const auto& e : expected) {
        const VCEMEM_INFO* c = vm().category(e.category);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, e.name);
        EXPECT_EQ(c->voiceCount, e.voices);
        EXPECT_EQ(c->voiceSize, e.size);
    }
    for (int c = 13; c < 16; ++c)
        EXPECT_EQ(vm().voicePointer(c, 0, nullptr), nullptr);
    EXPECT_FALSE(ctrl().presetsLoaded()) << "no presets file is shipped";
    // One block copy record per category, all without a memory offset; no
    // parameter copy rules and no special functions.
    EXPECT_EQ(ctrl().copyBlocks().count(), 16);
    EXPECT_EQ(ctrl().copyBlocks().memoryOffsetSize(3), 0);
    EXPECT_EQ(ctrl().copyParams().ruleCount(), 0);
    EXPECT_EQ(ctrl().specialFunctions().functionCount(), 0);
}

TEST_F(ShippedVoiceMemory, StoredVoiceKeepsItsNameAndComesBack)
{
    writeName(0x4C, "Plug Lead");
    ASSERT_TRUE(vm().storeImageToVoice(3, 10));
    EXPECT_EQ(vm().voiceName(3, 10), QStringLiteral("Plug Lead"));
    EXPECT_NE(vm().voiceName(3, 11), QStringLiteral("Plug Lead"));
    writeName(0x4C, "Other");
    ASSERT_TRUE(vm().refreshVoice(3, 10, false));
    EXPECT_EQ(imageByte(0x4C, 0x70, 0x05), 'L');
}

TEST_F(ShippedVoiceMemory, EditBufferImageWithTheBoardsState)
{
    QByteArray image;
    vm().saveEditBuffer(&image, false);
    EXPECT_TRUE(image.isEmpty()) << "no edit-buffer source yet";
    EXPECT_FALSE(vm().restoreEditBuffer(nullptr, true));

    // The edit buffer came from the normal kind: category 0.
    ctrl().setEditBufferSource(0, 0xFFFF, 0);
    writeName(0x40, "Saved");
    CPlugInBoardBlk& boards = ctrl().boards();
    boards.boardData(2)->blocks[0].curImage[7] = 9;
    vm().saveEditBuffer(nullptr, true);
    ASSERT_EQ(vm().editBufferBackup().size(), 956 + 7 * 64);
    vm().saveEditBuffer(&image, false);
    ASSERT_EQ(image.size(), 956);

    writeName(0x40, "Changed");
    boards.boardData(2)->blocks[0].curImage[7] = 1;
    ctrl().selectPluginBoard(2, 1);
    EXPECT_FALSE(vm().restoreEditBuffer(&image, true)) << "an image without the boards' state";
    EXPECT_EQ(imageByte(0x40, 0x70, 0x00), 'C');
    EXPECT_EQ(boards.currentBoard(), 2);

    ASSERT_TRUE(vm().restoreEditBuffer(nullptr, true));
    EXPECT_EQ(imageByte(0x40, 0x70, 0x00), 'S');
    EXPECT_EQ(boards.boardData(2)->blocks[0].curImage[7], 9);
    EXPECT_EQ(boards.currentBoard(), -1) << "restoring selects no board";

    writeName(0x40, "Changed");
    ASSERT_TRUE(vm().restoreEditBuffer(&image, false));
    EXPECT_EQ(imageByte(0x40, 0x70, 0x01), 'a');
}

TEST_F(ShippedVoiceMemory, FactoryPresetsWrittenAndReadBackEqual)
{
    // A data folder of its own, so the shipped one stays without presets.
    QTemporaryDir folder;
    const QString definition = folder.filePath(QStringLiteral("TLMCORLISS.tpm"));
    ASSERT_TRUE(QFile::copy(shippedDefinitionFile(), definition));
    CPrmCtrl first;
    ASSERT_EQ(first.load(definition), 1);
    EXPECT_FALSE(first.presetsLoaded());
    CVceMem& vm = first.vceMem();
    ASSERT_TRUE(vm.setVoiceName(11, 31, QStringLiteral("Kit")));
    ASSERT_TRUE(vm.setVoiceName(6, 0, QStringLiteral("Grand")));
    ASSERT_TRUE(first.savePresets());
    EXPECT_TRUE(first.presetsLoaded());
    ASSERT_EQ(first.presetsPath(), folder.filePath(QStringLiteral("CORLISSPRESETS")));
    QFile f(first.presetsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Categories 6 to 12: five normal banks, the drum and plug-in presets.
    EXPECT_EQ(bytes.size(), 5 * (9 + 128 * (4 + 956)) + (9 + 32 * (4 + 3915)) + (9 + 64 * (4 + 349)));

    // The next controller reads them at the end of its load.
    CPrmCtrl second;
    ASSERT_EQ(second.load(definition), 1);
    EXPECT_TRUE(second.presetsLoaded());
    EXPECT_EQ(second.vceMem().voiceName(11, 31), QStringLiteral("Kit"));
    for (int c = 0; c < 16; ++c) {
        for (int v = 0; v < vm.category(c)->voiceCount; ++v) {
            uint32_t size = 0;
            const uint8_t* a = vm.voicePointer(c, v, &size);
            const uint8_t* b = second.vceMem().voicePointer(c, v, nullptr);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a) {
                ASSERT_EQ(std::memcmp(a, b, size), 0) << c << "/" << v;
            }
        }
    }

    // A file damaged half-way (in the drum presets) changes no voice.
    ASSERT_TRUE(second.vceMem().setVoiceName(6, 0, QStringLiteral("Kept")));
    QFile w(first.presetsPath());
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(bytes.left(5 * (9 + 128 * (4 + 956)) + 9 + 10 * (4 + 3915)));
    w.close();
    EXPECT_EQ(second.loadPresets(), 0);
    EXPECT_FALSE(second.presetsLoaded());
    EXPECT_EQ(second.vceMem().voiceName(6, 0), QStringLiteral("Kept"));
    EXPECT_EQ(second.vceMem().voiceName(11, 31), QStringLiteral("Kit"));
}

} // namespace

namespace {

// Where each address of a category's blocks lies in voice 0, as offsets
// from the voice's start (-1: not located).
std::vector<long> locations(CVceMem& vm)
{
    std::vector<long> out;
    for (int k = 0; k < vm.categoryCount(); ++k) {
        uint32_t voiceSize = 0;
        const uint8_t* first = vm.voicePointer(k, 0, &voiceSize);
        const VCEMEM_INFO* c = vm.category(k);
        if (!first || !c)
            continue;
        std::set<int> highs;
        for (const VCEMEM_ADRS& b : c->blocks)
            if (!b.adrs.empty())
                highs.insert(b.adrs[0]);
        for (const int high : highs) {
            for (int middle = 0; middle < 0x80; ++middle) {
                for (int low = 0; low < 0x80; ++low) {
                    const uint8_t adrs[3] = {uint8_t(high), uint8_t(middle), uint8_t(low)};
                    uint8_t* data = nullptr;
                    int size = 0;
                    uint8_t range = 0;
                    const bool found = vm.voiceDataLocation(k, 0, adrs, &data, &size, &range);
                    out.push_back(found ? long(data - first) : -1);
                    out.push_back(found ? size * 256 + range : -1);
                }
            }
        }
    }
    return out;
}

} // namespace

// The voice memory keeps what the map answers for its blocks; a board
// selected later is followed as a controller that starts with it answers.
TEST_F(ShippedVoiceMemory, LocationsFollowTheBoardSelection)
{
    const std::vector<long> none = locations(vm());
    ASSERT_GT(ctrl().boards().boardCount(), 1);
    for (const int board : {0, 1}) {
        SCOPED_TRACE(board);
        ctrl().selectPluginBoard(board, 1);
        LoadedCtrl fresh(shippedDefinitionFile());
        ASSERT_EQ(fresh.loaded, 1);
        fresh.ctrl->selectPluginBoard(board, 1);
        EXPECT_EQ(locations(vm()), locations(fresh.ctrl->vceMem()));
    }
    ctrl().selectPluginBoard(-1, 1);
    EXPECT_EQ(locations(vm()), none);
}
