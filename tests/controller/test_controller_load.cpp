// The controller's paths and its fixed load order: the shipped data folder
// loads whole; a definition file missing one required section or key stops
// the load at the table that reads it, keeping the tables before it.

#include "ControllerTestSupport.h"

#include <CRemoteCtrlMng.h>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Only the folder is set and nothing is loaded, so each path here is derived from the module
// folder's string. The folder is given without a closing slash while dataFolder() ends in one, so
// a file name can be put straight after it: "/opt/F" gives "/opt/F/HTEDITOR/CORLISS/" and then
// "TLMCORLISS.tpm".
TEST(ControllerPaths, FollowTheModuleFolder)
{
    CPrmCtrl ctrl;
    ctrl.setModuleFolder(QStringLiteral("/opt/F"));
    EXPECT_EQ(ctrl.moduleFolder(), QStringLiteral("/opt/F"));
    EXPECT_EQ(ctrl.dataFolder(), QStringLiteral("/opt/F/HTEDITOR/CORLISS/"));
    EXPECT_EQ(ctrl.baseName(), QStringLiteral("TLMCORLISS"));
    EXPECT_EQ(ctrl.definitionPath(), QStringLiteral("/opt/F/HTEDITOR/CORLISS/TLMCORLISS.tpm"));
    EXPECT_EQ(ctrl.presetsPath(), QStringLiteral("/opt/F/HTEDITOR/CORLISS/CORLISSPRESETS"));
}

TEST(ControllerPaths, InitFindsTheDataBesideTheCoreLibrary)
{
    CPrmCtrl ctrl;
    // Non-zero values go in before init(), so the zeros checked afterwards show that init() resets
    // all three settings and are not just what a new controller holds.
    ctrl.setDeviceNumber(7);
    ctrl.setBoardCheck(3);
    ctrl.setRemoteEnable(1);
    ASSERT_EQ(ctrl.init(5), 1);
    EXPECT_EQ(ctrl.loadMode(), 5u);
    // Canonical paths are compared because the folder init() finds and the one in the environment
    // may spell the same place differently, for instance through a symbolic link.
    EXPECT_EQ(QFileInfo(ctrl.moduleFolder()).canonicalFilePath(),
              QFileInfo(qEnvironmentVariable("CORLISS_BIN_DIR")).canonicalFilePath());
    EXPECT_EQ(ctrl.deviceNumber(), 0u);
    EXPECT_EQ(ctrl.boardCheck(), 0u);
    EXPECT_EQ(ctrl.remoteEnable(), 0u);
}

TEST(ControllerPorts, OnlyTwoPortsAndNoneWhileSuppressed)
{
    CPrmCtrl ctrl;
    CapturePort a, b, c;
    ctrl.setPort(&a, 0);
    ctrl.setPort(&b, 1);
    // Valid port indexes are 0 and 1; setting index 2 is ignored, and asking for it answers null.
    ctrl.setPort(&c, 2);
    EXPECT_EQ(ctrl.port(0), &a);
    EXPECT_EQ(ctrl.port(1), &b);
    EXPECT_EQ(ctrl.port(2), nullptr);
    // Suppression hides the ports without forgetting them: once it is lifted, port(1) answers &b
    // again with no second setPort().
    ctrl.suppressMIDI(true);
    EXPECT_EQ(ctrl.port(0), nullptr);
    EXPECT_EQ(ctrl.port(1), nullptr);
    ctrl.suppressMIDI(false);
    EXPECT_EQ(ctrl.port(1), &b);
    // The remote-control manager lives with the controller and does nothing
    // while its mode is off.
    EXPECT_EQ(ctrl.remoteCtrl().m_pPrmCtrl, &ctrl);
    // MIDI is no longer suppressed here, so the empty record of b comes from the manager staying
    // quiet, not from a hidden port.
    ctrl.remoteCtrl().update(15);
    EXPECT_TRUE(b.sent.empty());
}

TEST(ControllerLoad, ShippedDataFolderLoadsEveryTable)
{
    ShippedCtrl s;
    ASSERT_EQ(s.loaded, 1);
    const CPrmCtrl& c = *s.ctrl;
    EXPECT_EQ(c.headerTemplates().templateCount(), 3);
    EXPECT_EQ(c.midiFormat().typeCount(), 1);
    EXPECT_EQ(c.blockCount(), 127);
    EXPECT_EQ(c.blkAdrs().adrsCount(0), 32);
    EXPECT_EQ(c.categoryCount(), 16);
    EXPECT_EQ(c.bulk().bulkOutListSize(), 7);
    EXPECT_EQ(c.boardCount(), 7);
    EXPECT_GT(c.dispStyleTableCount(), 0);
    EXPECT_GT(c.assignStyleCount(), 0);
    EXPECT_EQ(c.baseController(), &c);
    // Block queries: the count of parameter lines, no flags, 0 past the end.
    uint8_t first = 0xEE;
    // Starts non-null, so the null check below proves that blockInfo() wrote the pointer.
    const uint8_t* flags = &first;
    EXPECT_GT(c.blockParamCount(0), 0);
    EXPECT_EQ(c.blockInfo(0, &first, &flags), static_cast<unsigned>(c.blockParamCount(0)));
    EXPECT_EQ(flags, nullptr);
    // With 127 blocks the last index is 126, which makes 127 the first one past the end.
    EXPECT_EQ(c.blockParamCount(127), 0);
    EXPECT_EQ(c.blockInfo(127, &first, &flags), 0u);
    EXPECT_EQ(c.blockFlag(0, 0), 0);
    // No presets file is shipped: the load succeeds without it.
    EXPECT_FALSE(c.presetsLoaded());

    QString text;
    // Board numbers are one higher than record indexes: 0 is the dashed text for no board, 1 reads
    // boardRecord(0), and with seven boards 8 is refused.
    EXPECT_TRUE(c.boardNameText(0, text));
    EXPECT_EQ(text, QStringLiteral("----------"));
    EXPECT_TRUE(c.boardNameText(1, text));
    EXPECT_EQ(text, c.boardRecord(0)->name);
    EXPECT_FALSE(c.boardNameText(8, text));
    c.styleText(text, static_cast<unsigned>(c.dispStyleTableCount()), 1);
    EXPECT_TRUE(text.isEmpty());
}

TEST(ControllerLoad, VoiceHeaderTextsOfAStoredVoice)
{
    ShippedCtrl s;
    ASSERT_EQ(s.loaded, 1);
    CPrmCtrl& c = *s.ctrl;
    ASSERT_TRUE(c.renameVoice(0, 4, QStringLiteral("Bright")));
    QString text;
    c.voiceHeaderText(text, 0, 0, 0, 4);
    EXPECT_EQ(text, QStringLiteral("Bright")); // trailing blanks cut
    c.voiceHeaderText(text, 0, 0, 1, 4);
    // Item 1 is the voice number, counted from one and padded to three columns: index 4 reads "
    // 5", while voiceHeaderValue() below answers the raw 4.
    EXPECT_EQ(text, QStringLiteral("  5"));
    c.voiceHeaderText(text, 0, 0, 3, 4);
    EXPECT_TRUE(text.isEmpty());
    uint8_t value[4] = {};
    EXPECT_TRUE(c.voiceHeaderValue(0, 0, 1, 4, value));
    EXPECT_EQ(value[0], 4);
    EXPECT_FALSE(c.voiceHeaderValue(0, 0, 0, 4, value)); // a text item
    EXPECT_FALSE(c.voiceHeaderValue(0, 0, 3, 4, value));
}

struct MissingCase {
    const char* section;
    const char* key; // null: the whole section
    int step;        // the load step that fails
};

// The last load step that started, told by what each table records on
// starting; the bank block addresses (step 4) show by their first list.
int failedStep(const CPrmCtrl& c)
{
    // Each check looks at the table after the step it answers: an empty path there means that
    // table never started, so the step before it was the last. The checks must keep the load
    // order. A complete load also ends at 7, so the answer means something only after load()
    // returned 0.
    if (c.midiFormat().path().isEmpty())
        return 1;
    if (c.editorBlk().path().isEmpty())
        return 2;
    // Steps 3 and 4 both leave the voice memory unstarted. Addresses under template 0 mean step 4
    // had begun; the BankBlkPlugin row counts on this, as removing that later list leaves the
    // first one read.
    if (c.vceMem().path().isEmpty())
        return c.blkAdrs().adrsCount(0) > 0 ? 4 : 3;
    if (c.bulk().path().isEmpty())
        return 5;
    if (c.boards().folder().isEmpty())
        return 6;
    return 7;
}

// Rows follow the load order. A section may be required while some of its keys are not: edit_mode
// of common_info stops step 3, but preset_mode stands in kOptional.
const MissingCase kMissing[] = {
    {"LibHdrTplList", nullptr, 1},
    {"LibHdrDrum", nullptr, 1},
    {"midi_format_list", nullptr, 2},
    {"FmtParam", "adrs_pos", 2},
    {"block_list", nullptr, 3},
    {"common_info", "edit_mode", 3},
    {"BankBlkPlugin", nullptr, 4},
    {"voice_memory_category", nullptr, 5},
    {"VceCate3", "voice_num", 5},
    {"header", nullptr, 6},
    {"hooter", nullptr, 6},
    {"header", "size", 6},
    {"bulk_req_list", "ReqWaitTime", 6},
    {"BulkReqAll", "name", 6},
    {"bulk_out_list", nullptr, 6},
    {"bulk_out_item_list", nullptr, 6},
    {"BulkOutItem3", "LibCateNo", 6},
    {"BulkOutItem5", "7", 6},
    {"bulk_out_current_list", nullptr, 6},
    {"BulkOutCurrentPlugin", "blkSize", 6},
    {"EditBuffSelPrmChngList", nullptr, 6},
    {"EditBuffSelDrum", "waitTime", 6},
    {"DispStyleList", nullptr, 7},
    {"AssignStyleList", nullptr, 7},
};

TEST(ControllerLoad, MissingRequiredPartStopsAtItsStep)
{
    VariantFolder folder;
    const QByteArray shipped = shippedBytes();
    for (const MissingCase& m : kMissing) {
        const QString what = QStringLiteral("[%1] %2").arg(QLatin1String(m.section), QLatin1String(m.key ? m.key : ""));
        // A new controller for each row, since failedStep() relies on the paths of unstarted
        // tables still being empty.
        CPrmCtrl ctrl;
        EXPECT_EQ(ctrl.load(folder.write(withoutPart(shipped, m.section, m.key))), 0) << qPrintable(what);
        EXPECT_EQ(failedStep(ctrl), m.step) << qPrintable(what);
        if (m.step == 6) {
            // The bulk tables read before the failing section stay.
            if (QByteArray(m.section) == "hooter") {
                EXPECT_EQ(ctrl.bulk().headers().size(), 16u);
                EXPECT_TRUE(ctrl.bulk().hooters().empty());
            }
        }
        if (m.step == 7) {
            // The boards were read before the styles failed.
            EXPECT_EQ(ctrl.boardCount(), 7) << qPrintable(what);
            // Zero holds for both rows of step 7: without DispStyleList the load stops before the
            // assign styles, and without AssignStyleList there are none to read.
            EXPECT_EQ(ctrl.assignStyleCount(), 0) << qPrintable(what);
        }
    }
}

struct OptionalCase {
    const char* section;
    const char* key;
};

const OptionalCase kOptional[] = {
    {"multiple_bulk_control", nullptr},
    {"multiple_bulk_control", "WaitTime"},
    {"multiple_bulk_control", "footer3"},
    {"common_info", "preset_mode"},
    {"preset_info", nullptr},
    {"preset_bulk_req_list", nullptr},
    {"EditBuffSelPrmChngList", "mode"},
    {"BulkOutItem0", "BulkControlSend"},
};

TEST(ControllerLoad, OptionalBulkPartsDoNotFailTheLoad)
{
    VariantFolder folder;
    const QByteArray shipped = shippedBytes();
    for (const OptionalCase& m : kOptional) {
        CPrmCtrl ctrl;
        // withoutPart() expects at least one dropped line, so a row naming a part the shipped file
        // lacks fails the test instead of passing on an unchanged file.
        EXPECT_EQ(ctrl.load(folder.write(withoutPart(shipped, m.section, m.key))), 1)
            << m.section << " " << (m.key ? m.key : "");
    }
}

} // namespace
