// Part mute and solo with what they send, and the switch word's bits, on
// the shipped data (parts' volumes at 37 p 0B, the switch word at 36 00 60).

#include "ControllerTestSupport.h"

#include <IMemAPI.h>
#include <RemotePrmAccess.h>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kParts = 16;

class SoloMute : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_s = std::make_unique<ShippedCtrl>();
        ASSERT_EQ(m_s->loaded, 1);
        // Distinct volumes, so a sent state tells the part's own data apart
        // from silence.
        for (int p = 0; p < kParts; ++p) {
            const uint8_t a[3] = {0x37, static_cast<uint8_t>(p), 0x0B};
            const uint8_t v = static_cast<uint8_t>(p + 1);
            ASSERT_TRUE(ctrl().setParamData(0, a, &v, nullptr, 0, 0));
        }
        drainPending();
    }
    CPrmCtrl& ctrl() { return *m_s->ctrl; }
    std::vector<Bytes>& sent() { return m_s->port.sent; }

    // Part -> the volume byte sent for it (0: silenced).
    std::map<int, int> sentStates()
    {
        std::map<int, int> out;
        for (const Bytes& m : sent()) {
            EXPECT_EQ(m.size(), 9u);
            if (m.size() == 9 && m[4] == 0x37 && m[6] == 0x0B)
                out[m[5]] = m[7];
        }
        return out;
    }
    std::set<uint32_t> drainPending()
    {
        std::set<uint32_t> keys;
        uint32_t h = 0, m = 0, l = 0;
        while (ctrl().takePending(&h, &m, &l))
            keys.insert(IMemAPI::observerKey(static_cast<int>(h), static_cast<int>(l), static_cast<int>(m)));
        return keys;
    }

    std::unique_ptr<ShippedCtrl> m_s;
};

TEST_F(SoloMute, MuteSendsTheSilencedPartUnlessAPartIsSoloed)
{
    ctrl().setPartMute(3, 1, true);
    EXPECT_TRUE(ctrl().isPartMuted(3));
    EXPECT_EQ(sentStates(), (std::map<int, int>{{3, 0}}));
    EXPECT_EQ(drainPending(), (std::set<uint32_t>{0x100003u}));
    sent().clear();
    ctrl().setPartMute(3, 0, false); // not sent
    EXPECT_FALSE(ctrl().isPartMuted(3));
    EXPECT_TRUE(sent().empty());

    ctrl().setPartSolo(5, 1, false);
    ctrl().setPartMute(4, 1, true); // a part is soloed: nothing to send
    EXPECT_TRUE(ctrl().isPartMuted(4));
    EXPECT_TRUE(sent().empty());

    // A part the memory does not have: no flag, nothing sent, still pending.
    drainPending();
    ctrl().setPartMute(40, 1, true);
    ctrl().setPartSolo(40, 1, true);
    EXPECT_FALSE(ctrl().isPartMuted(40));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(drainPending(), (std::set<uint32_t>{0x100028u, 0x100128u}));
}

TEST_F(SoloMute, SoloSilencesTheOthersAndUnsoloRestoresTheirMutes)
{
    ctrl().setPartMute(7, 1, false);
    ctrl().setPartSolo(2, 1, true);
    std::map<int, int> expect;
    for (int p = 0; p < kParts; ++p)
        expect[p] = p == 2 ? 3 : 0;
    EXPECT_EQ(sentStates(), expect);
    EXPECT_EQ(sent().size(), static_cast<size_t>(kParts));

    // A second solo only unmutes that part.
    sent().clear();
    ctrl().setPartSolo(9, 1, true);
    EXPECT_EQ(sentStates(), (std::map<int, int>{{9, 10}}));
    // Un-soloing while another part stays soloed silences it again.
    sent().clear();
    ctrl().setPartSolo(9, 0, true);
    EXPECT_EQ(sentStates(), (std::map<int, int>{{9, 0}}));
    // The last solo off: every part gets its own mute state back.
    sent().clear();
    ctrl().setPartSolo(2, 0, true);
    for (int p = 0; p < kParts; ++p)
        expect[p] = p == 7 ? 0 : p + 1;
    EXPECT_EQ(sentStates(), expect);
    EXPECT_TRUE(drainPending().count(0x100102u));

    // Clearing with flags set sends every part unmuted; with none, nothing.
    ctrl().setPartSolo(1, 1, false);
    sent().clear();
    ctrl().clearSoloMute();
    EXPECT_FALSE(ctrl().isPartMuted(7));
    EXPECT_FALSE(ctrl().isPartSoloed(1));
    for (int p = 0; p < kParts; ++p)
        expect[p] = p + 1;
    EXPECT_EQ(sentStates(), expect);
    sent().clear();
    ctrl().clearSoloMute();
    EXPECT_TRUE(sent().empty());
}

class SwitchWord : public SoloMute {
protected:
    void setWord(uint16_t word)
    {
        const uint8_t value[4] = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word), 0, 0};
        uint8_t data[4] = {};
        ASSERT_EQ(ctrl().encodeValue(0, CPrmCtrl::kSwitchWord, value, data), 1);
        ASSERT_TRUE(ctrl().setParamData(0, CPrmCtrl::kSwitchWord, data, nullptr, 0, 0));
    }
    uint32_t word()
    {
        uint32_t w = 0;
        for (unsigned b = 0; b < 16; ++b)
            w |= static_cast<uint32_t>(ctrl().switchBit(b)) << b;
        return w;
    }
};

TEST_F(SwitchWord, BitsOfTheDecodedWord)
{
    setWord(8);
    EXPECT_EQ(ctrl().switchBit(3), 1);
    EXPECT_EQ(ctrl().switchBit(2), 0);
    EXPECT_EQ(ctrl().switchBit(40), 0);
    setWord(0x8001);
    EXPECT_EQ(word(), 0x8001u);
}

TEST_F(SwitchWord, SettingSendsTheWordAndAtMostEightBitsAreSet)
{
    setWord(0);
    drainPending();
    ctrl().setSwitchBit(3, 1);
    EXPECT_EQ(word(), 8u);
    // The new word went out as one parameter change: 36 00 60 and four
    // nibbles.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Bytes{0xF0, 0x7D, 0x10, 0x4F, 0x36, 0x00, 0x60, 0x00, 0x00, 0x00, 0x08, 0xF7}));
    EXPECT_EQ(drainPending(), (std::set<uint32_t>{0x100203u}));

    for (unsigned b = 4; b < 11; ++b)
        ctrl().setSwitchBit(b, 1);
    EXPECT_EQ(word(), 0x7F8u); // bits 3 to 10: eight set
    drainPending();
    ctrl().setSwitchBit(12, 1); // a ninth: the word stays, the key is added
    EXPECT_EQ(word(), 0x7F8u);
    EXPECT_EQ(drainPending(), (std::set<uint32_t>{0x10020Cu}));
    ctrl().setSwitchBit(3, 0);
    ctrl().setSwitchBit(12, 1);
    EXPECT_EQ(word(), 0x17F0u);
}

TEST_F(SwitchWord, ARefusedStoreKeepsTheWordAndStillAddsTheKey)
{
    setWord(0);
    drainPending();
    sent().clear();
    ctrl().setDeviceNumber(0x80); // every system-exclusive change is refused
    ctrl().setSwitchBit(3, 1);
    ctrl().setDeviceNumber(0);
    EXPECT_EQ(word(), 0u);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(drainPending(), (std::set<uint32_t>{0x100203u}));
}

TEST_F(SwitchWord, TheRemoteControlReachesTheSameBitsPartsAndPendingSet)
{
    setWord(0);
    drainPending();
    IRemotePrmAccess* access = ctrl().remotePrmAccess();
    ASSERT_NE(access, nullptr);
    access->setSwitchBit(5, 1);
    EXPECT_EQ(ctrl().switchBit(5), 1);
    EXPECT_EQ(access->switchBit(5), 1);
    access->setPartMute(2, 1, true);
    EXPECT_TRUE(ctrl().isPartMuted(2));
    access->addPending(0x40, 0x01, 0x02);
    EXPECT_EQ(drainPending(), (std::set<uint32_t>{0x100205u, 0x100002u, 0x4000201u}));
}

TEST(SwitchWordMissing, LeavesEverythingAndAddsNoKey)
{
    CPrmCtrl c; // nothing loaded: no switch word
    EXPECT_EQ(c.switchBit(3), 0);
    c.setSwitchBit(3, 1);
    EXPECT_EQ(c.pendingCount(), 0);
}

} // namespace
