// The instrument misbehaves: each fault gives its error or leaves the
// transfer waiting for the caller's time-out, and nothing already in the
// editor's voice memory is lost or half overwritten.

#include "SimRig.h"

namespace {

using Fault = CSimInstrument::Fault;

class Faults : public SimRig {};

struct FaultCase {
    const char* name;
    Fault fault;
    int error;
    bool multi;
};

TEST_F(Faults, DamagedDumpsGiveTheirErrorAndLeaveTheVoicesWhole)
{
    const FaultCase cases[] = {
        {"wrong checksum", Fault::WrongChecksum, CBulk::kChecksumError, false},
        {"truncated dump", Fault::TruncatedDump, CBulk::kByteCountError, false},
        {"short dump", Fault::ShortDump, CBulk::kByteCountError, false},
        {"missing dump", Fault::MissingDump, CBulk::kNumberError, false},
        {"missing dump in the multi", Fault::MissingDump, CBulk::kNumberError, true},
    };
    uint32_t seed = 100;
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim.fillVoices(++seed);
        fillEditorVoices(++seed);
        const QByteArray before = editorBank(0);
        // The 41st data dump: inside voice 1 (32 dumps a voice).
        sim.setFault(c.fault, 40);
        errors.clear();
        if (c.multi)
            bulk().requestMultiBulk(-1);
        else
            bulk().requestUserVoiceBulk(0, -1);
        pump();
        ASSERT_EQ(errors, QList<int>{c.error});
        // The error waits for the caller, which stops the transfer.
        EXPECT_EQ(bulk().state(), c.multi ? CBulk::kRequestingMulti : CBulk::kRequestingBank);
        bulk().stopBulkRequest();
        EXPECT_EQ(editorVoice(0, 0), sim.voice(0, 0)); // complete before the fault
        EXPECT_EQ(editorBank(0).mid(956), before.mid(956)); // untouched from the failed voice on
        SimRig::SetUp(); // the stop removed the connections
        sim.setFault(Fault::None);
    }
}

TEST_F(Faults, NoReplyLeavesTheTransferWaitingAndTheMemoryAsItWas)
{
    sim.fillVoices(9);
    fillEditorVoices(10);
    const QByteArray before = editorBank(2);
    int identity = 0;
    bulk().connect(&bulk(), &CBulk::identityReplyRecieved, [&] { ++identity; });
    sim.setFault(Fault::NoReply);
    bulk().sendIdentityRequest();
    bulk().requestUserVoiceBulk(2, -1);
    EXPECT_EQ(pump(), 0);
    EXPECT_EQ(identity, 0);
    EXPECT_EQ(bulk().state(), CBulk::kRequestingBank);
    EXPECT_FALSE(rcvProgress.contains(100));
    bulk().stopBulkRequest();
    EXPECT_EQ(editorBank(2), before);
}

TEST_F(Faults, AVoiceWithoutItsFooterIsNotKept)
{
    sim.fillVoices(12);
    fillEditorVoices(13);
    const QByteArray before = editorBank(3);
    sim.setFault(Fault::MissingFooter);
    bulk().requestUserVoiceBulk(3, -1);
    pump();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(bulk().state(), CBulk::kRequestingBank); // the caller's time-out ends it
    bulk().stopBulkRequest();
    EXPECT_EQ(editorBank(3), before);

    // Nothing is stuck: the next transfer goes through.
    SimRig::SetUp();
    sim.setFault(Fault::None);
    bulk().requestUserVoiceBulk(3, -1);
    pump();
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
    EXPECT_EQ(editorBank(3), simBank(3));
}

TEST_F(Faults, CutAndDamagedMessagesAreReadWithinTheirLength)
{
    // Every prefix of an answer, with and without an F7 put at its end, and
    // a long message without F7: errors at most, never a read past the end.
    sim.fillVoices(14);
    bulk().requestUserVoiceBulk(2, -1);
    ASSERT_GE(answers.size(), 3u);
    const QByteArray header = answers[0];
    const QByteArray dump = answers[1];
    answers.clear();
    bulk().receiveMIDI(reinterpret_cast<const unsigned char*>(header.constData()), int(header.size()));
    const QByteArray identity = QByteArray::fromHex("f07e000602") + QByteArray(9, '\0') + QByteArray(1, char(0xF7));
    for (const QByteArray& whole : {dump, identity}) {
        for (int n = 1; n < whole.size(); ++n) {
            for (bool ended : {false, true}) {
                QByteArray cut = whole.left(n);
                if (ended)
                    cut.append(char(0xF7));
                // A copy of exactly the message's length, so a sanitiser sees
                // any read past it.
                std::vector<unsigned char> exact(cut.begin(), cut.end());
                bulk().receiveMIDI(exact.data(), int(exact.size()));
            }
        }
    }
    std::vector<unsigned char> endless(40000, 0x10);
    std::memcpy(endless.data(), dump.constData(), 8);
    bulk().receiveMIDI(endless.data(), int(endless.size()));
    EXPECT_FALSE(errors.isEmpty());
    bulk().stopBulkRequest();
}

} // namespace
