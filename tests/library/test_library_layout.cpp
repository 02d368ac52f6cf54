// Where the library file puts the blocks of each voice record: the places
// the controller keeps between library file objects must give the same
// images and voice memory as walking the block address lists with the
// parameter model's lookups, block by block, on the shipped data and under
// every plug-in board selection.

#include "library_test_support.h"

#include <CPrmCtrl.h>

#include <QDataStream>

#include <algorithm>
#include <cstring>

using namespace libtest;

namespace {

// One block of a voice record as the address list lays it out.
struct RecordBlock {
    LIBVCEDATA_ADRS adrs;
    int64_t pos; // from the record's start
    int size;
};

// The blocks of a record of the list, up to the first address the parameter
// model does not know.
std::vector<RecordBlock> recordBlocks(CPrmCtrl& ctrl, uint32_t list)
{
    std::vector<RecordBlock> out;
    int64_t pos = 0;
    for (int i = 0; i < ctrl.blkAdrs().adrsCount(list); ++i) {
        LIBVCEDATA_ADRS a{nullptr, 0};
        BLK* blk = nullptr;
        BLKPRM* prm = nullptr;
        if (!ctrl.blkAdrs().adrs(&a, list, i) || !a.adrs
            || !ctrl.editorBlk().findParam(static_cast<uint16_t>(a.midiType), a.adrs, &blk, &prm))
            break;
        pos += prm->offset;
        const int size = static_cast<int16_t>(blk->memSize);
        out.push_back({a, pos, size});
        pos += size;
    }
    return out;
}

int64_t recordStart(const CLibraryFile& f, size_t k, int v)
{
    const VOICEDATA_DATA& e = f.voiceDataEntries()[k];
    return int64_t(f.voiceDataOffset()) + e.offset + int64_t(v) * e.stride;
}

// The image's voice records as they are when every block is fetched from
// voice memory where it locates the block for that very voice; the rest of
// each record zero.
std::vector<uint8_t> expectedRecords(CPrmCtrl& ctrl, const CLibraryFile& f, std::vector<uint8_t> image)
{
    CVceMem& vm = ctrl.vceMem();
    for (size_t k = 0; k < f.voiceDataEntries().size(); ++k) {
        for (int v = 0; v < f.voiceDataEntries()[k].voiceCount; ++v)
            std::memset(image.data() + recordStart(f, k, v), 0, f.voiceDataEntries()[k].stride);
    }
    // Records may reach into the next one: they are written in order.
    for (size_t k = 0; k < f.voiceDataEntries().size(); ++k) {
        const VOICEDATA_DATA& e = f.voiceDataEntries()[k];
        const std::vector<RecordBlock> blocks = recordBlocks(ctrl, e.adrsList);
        for (int v = 0; v < e.voiceCount; ++v) {
            uint8_t* record = image.data() + recordStart(f, k, v);
            for (const RecordBlock& b : blocks) {
                uint8_t* data = nullptr;
                int available = 0;
                if (vm.voiceDataLocation(int(k), v, b.adrs.adrs, &data, &available, nullptr))
                    std::memcpy(record + b.pos, data, size_t(std::min(b.size, available)));
            }
        }
    }
    return image;
}

// Voice memory after every block of the image is put where voice memory
// locates it for that voice.
Memory expectedVoices(CPrmCtrl& ctrl, const CLibraryFile& f, const std::vector<uint8_t>& image)
{
    CVceMem& vm = ctrl.vceMem();
    const Memory before = snapshot(vm);
    for (size_t k = 0; k < f.voiceDataEntries().size(); ++k) {
        const VOICEDATA_DATA& e = f.voiceDataEntries()[k];
        const std::vector<RecordBlock> blocks = recordBlocks(ctrl, e.adrsList);
        for (int v = 0; v < e.voiceCount; ++v) {
            for (const RecordBlock& b : blocks) {
                uint8_t* data = nullptr;
                int available = 0;
                if (vm.voiceDataLocation(int(k), v, b.adrs.adrs, &data, &available, nullptr))
                    std::memcpy(data, image.data() + recordStart(f, k, v) + b.pos,
                                size_t(std::min(b.size, available)));
            }
        }
    }
    Memory expected = snapshot(vm);
    // Back to the state before, for the library file to do the same.
    size_t n = 0;
    for (int c = 0; c < kUserBanks; ++c) {
        for (int v = 0; v < vm.categoryInfo(c).voiceCount; ++v, ++n) {
            uint32_t size = 0;
            std::memcpy(vm.voicePointer(c, v, &size), before[n].data(), before[n].size());
        }
    }
    return expected;
}

std::vector<uint8_t> streamImage(CPrmCtrl& ctrl)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        CLibraryFile f(&ctrl, QStringLiteral("saveViaStream"));
        EXPECT_TRUE(f.saveToStream(out));
    }
    EXPECT_EQ(bytes.size(), 4 + kImageSize);
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
}

std::vector<uint8_t> noise(uint32_t seed, const CLibraryFile& f)
{
    std::vector<uint8_t> image(kImageSize);
    uint32_t x = seed;
    for (uint8_t& b : image) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    const QByteArray header = f.headerText().toLatin1();
    std::memcpy(image.data() + f.headerOffset(), header.constData(), size_t(header.size()));
    return image;
}

// Saves and applies twice: with the places worked out afresh, then with
// the kept ones.
void checkSaveAndApply(CPrmCtrl& ctrl, const char* what)
{
    CLibraryFile f(&ctrl, QStringLiteral("unused"));
    ASSERT_TRUE(f.isUsable()) << what;
    for (int pass = 0; pass < 2; ++pass) {
        fillVoices(ctrl.vceMem(), 11 + pass);
        const std::vector<uint8_t> image = streamImage(ctrl);
        EXPECT_TRUE(image == expectedRecords(ctrl, f, image)) << what << ", pass " << pass;

        const std::vector<uint8_t> in = noise(5 + pass, f);
        const Memory expected = expectedVoices(ctrl, f, in);
        ASSERT_TRUE(f.applyToMemory(in.data())) << what;
        EXPECT_TRUE(snapshot(ctrl.vceMem()) == expected) << what << ", pass " << pass;
    }
}

// The shipped definitions with one bank block address list changed.
const struct ListCase {
    const char* what;
    const char* from;
    const char* to;
} kListCases[] = {
    {"two blocks swapped", "[BankBlkNormal]\r\nsize=32\r\n0=0,407000\r\n1=0,400000\r\n2=0,400100\r\n",
     "[BankBlkNormal]\r\nsize=32\r\n0=0,407000\r\n1=0,400100\r\n2=0,400000\r\n"},
    {"a block twice", "[BankBlkNormal]\r\nsize=32\r\n0=0,407000\r\n1=0,400000\r\n2=0,400100\r\n",
     "[BankBlkNormal]\r\nsize=32\r\n0=0,407000\r\n1=0,400000\r\n2=0,400000\r\n"},
    {"a block of another voice kind", "[BankBlkPlugin]\r\nsize=10\r\n0=0,4C7000\r\n1=0,4C0000\r\n",
     "[BankBlkPlugin]\r\nsize=10\r\n0=0,4C7000\r\n1=0,400000\r\n"},
};

TEST(LibraryLayoutLists, BlocksNotBackToBackInTheRecordOrTheVoice)
{
    VariantDefinitions defs;
    for (const ListCase& c : kListCases) {
        LoadedCtrl variant(defs.write(shippedLibrarySections(), c.from, c.to));
        ASSERT_EQ(variant.loaded, 1) << c.what;
        checkSaveAndApply(*variant.ctrl, c.what);
    }
}

class LibraryLayout : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_ctrl.loaded, 1); }
    CPrmCtrl& ctrl() { return *m_ctrl.ctrl; }

    LoadedCtrl m_ctrl{shippedDefinitionFile()};
};

TEST_F(LibraryLayout, KeptPlacesGiveTheBlockByBlockImageAndVoicesUnderEveryBoard)
{
    ASSERT_GT(ctrl().boardCount(), 0);
    checkSaveAndApply(ctrl(), "no board");
    for (int board = 0; board < ctrl().boardCount(); ++board) {
        ctrl().selectPluginBoard(board, 1);
        checkSaveAndApply(ctrl(), qPrintable(QStringLiteral("board %1").arg(board)));
    }
    ctrl().selectPluginBoard(-1, 1);
    checkSaveAndApply(ctrl(), "no board again");
}

TEST_F(LibraryLayout, AReloadedMapIsWalkedAfresh)
{
    checkSaveAndApply(ctrl(), "shipped");
    VariantDefinitions defs;
    for (const ListCase& c : kListCases) {
        ASSERT_EQ(ctrl().load(defs.write(shippedLibrarySections(), c.from, c.to)), 1) << c.what;
        checkSaveAndApply(ctrl(), c.what);
    }
    ASSERT_EQ(ctrl().load(shippedDefinitionFile()), 1);
    checkSaveAndApply(ctrl(), "shipped again");
}

TEST_F(LibraryLayout, AKeptPlanThatNoLongerAnswersForTheMapIsWorkedOutAgain)
{
    CLibraryFile f(&ctrl(), QStringLiteral("unused"));
    ASSERT_TRUE(f.isUsable());
    streamImage(ctrl());
    LibraryLayoutCache& cache = ctrl().libraryLayoutCache();
    const uint32_t list = f.voiceDataEntries()[0].adrsList;
    const std::shared_ptr<const LibraryRecordPlan> kept =
        cache.plan(cache.key(true, ctrl().boards().currentBoard()), list, 0);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->whole);
    ASSERT_TRUE(kept->located);

    // A plan that puts every block one byte further into the voice, said to
    // hang on the size of a parameter record of the map.
    BLK* blk = nullptr;
    BLKPRM* prm = nullptr;
    LIBVCEDATA_ADRS a{nullptr, 0};
    ASSERT_TRUE(ctrl().blkAdrs().adrs(&a, list, 0));
    ASSERT_TRUE(ctrl().editorBlk().findParam(uint16_t(a.midiType), a.adrs, &blk, &prm));
    const struct {
        const char* what;
        uint8_t size;
        bool located;
        int board; // added to the current one
        bool used;
    } cases[] = {
        {"still answering", prm->size, true, 0, true},
        {"made with another parameter size", uint8_t(prm->size + 1), true, 0, false},
        {"made while voice 0 had no buffer", prm->size, false, 0, false},
        {"made under another board", prm->size, true, 1, false},
    };
    for (const auto& c : cases) {
        auto shifted = std::make_shared<LibraryRecordPlan>(*kept);
        for (LibraryBlockCopy& b : shifted->blocks) {
            b.bufferOffset += 1;
            b.bytes -= 1;
        }
        shifted->joinRuns();
        shifted->sizes = {{prm, c.size}};
        shifted->located = c.located;
        LibraryLayoutCache::Key at = cache.key(true, ctrl().boards().currentBoard());
        at.board += c.board;
        cache.storePlan(at, list, 0, shifted);
        ASSERT_EQ(cache.plan(at, list, 0), shifted) << c.what;

        fillVoices(ctrl().vceMem(), 3);
        const std::vector<uint8_t> in = noise(9, f);
        const Memory expected = expectedVoices(ctrl(), f, in);
        ASSERT_TRUE(f.applyToMemory(in.data())) << c.what;
        EXPECT_EQ(snapshot(ctrl().vceMem()) == expected, !c.used) << c.what;
        cache.clear();
    }
}

} // namespace
