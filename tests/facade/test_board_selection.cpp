// The four board selection parameters seen through the facade: board
// number, positions in the board's voice list and the voice texts.

#include "FacadeTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// High address byte shared by the parameters under test here; an address is high, middle, low, so
// the board number 4C 20 40 packs to 0x4C2040. Two views of a parameter are compared throughout:
// readValue gives the raw number stored, paramValue the position in the list the user picks from.
// Board numbers count from 1, with 0 for no board, while the board block counts its boards from 0.
constexpr int B = 0x4C;

// Empties the controller's pending changes into a set of packed addresses. Tests call it once to
// throw away what the preparation left behind and again to see what the tested step announced.
std::set<uint32_t> drainPending(CPrmCtrl* c)
{
    std::set<uint32_t> keys;
    uint32_t h = 0, m = 0, l = 0;
    // A repeated address ends the loop, so a queue that goes on handing out the same addresses
    // cannot hang the test.
    while (c->takePending(&h, &m, &l))
        if (!keys.insert(h << 16 | m << 8 | l).second)
            break;
    return keys;
}

class BoardSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { m = std::make_unique<CSynthMemory>(nullptr); }
    // Built anew for each test, because a selected board would otherwise carry over into the next
    // one.
    std::unique_ptr<CSynthMemory> m;
};

TEST_F(BoardSelectionTest, SelectingABoardStoresItsCodeAndFirstBankAndNotifies)
{
    CPlugInBoardBlk& boards = m->controller()->boards();
    ASSERT_GE(boards.boardCount(), 2);
    // The maximum is the count itself, not count - 1, since 0 is taken by "no board".
    EXPECT_EQ(m->paramMax(B, 0x20, 0x40), boards.boardCount());
    // A voice number other than 0, so that a selection which reset it would show below.
    ASSERT_TRUE(m->setParamValue(B, 0x10, 0x02, 9, 0));
    drainPending(m->controller());

    // Board number 2 is index 1 in the board block.
    ASSERT_TRUE(m->setParamValue(B, 0x20, 0x40, 2, 0));
    EXPECT_EQ(m->readValue(B, 0x20, 0x40), static_cast<unsigned int>(boards.boardData(1)->code()));
    const int msb = boards.msbValue(1, 0);
    EXPECT_EQ(m->readValue(B, 0x10, 0x00), static_cast<unsigned int>(msb));
    EXPECT_EQ(m->readValue(B, 0x10, 0x01), static_cast<unsigned int>(boards.lsbValue(1, msb, 0)));
    EXPECT_EQ(m->readValue(B, 0x10, 0x02), 9u); // the voice number stays
    EXPECT_EQ(boards.currentBoard(), 1);
    const std::set<uint32_t> pending = drainPending(m->controller());
    EXPECT_TRUE(pending.count(B << 16 | 0x10 << 8 | 0x00));
    EXPECT_TRUE(pending.count(B << 16 | 0x10 << 8 | 0x01));
    // The 64 addresses 4C 20 00 to 4C 20 3F must be announced too, as they belong to the newly
    // current board.
    for (uint32_t low = 0; low < 0x40; ++low)
        EXPECT_TRUE(pending.count(B << 16 | 0x20 << 8 | low)) << low;

    EXPECT_EQ(m->paramValue(B, 0x20, 0x40), 2);
    // The stored MSB is a bank number, but its position in the board's list is 0, the first entry.
    EXPECT_EQ(m->paramValue(B, 0x10, 0x00), 0);
    EXPECT_EQ(m->paramValue(B, 0x10, 0x01), 0);
    EXPECT_EQ(m->paramMax(B, 0x10, 0x00), boards.msbCount(1) - 1);
    uint8_t available = 0;
    EXPECT_TRUE(m->paramState(B, 0x10, 0x02, &available, nullptr));
    EXPECT_EQ(available, 1);

    QString text;
    ASSERT_TRUE(m->paramValueText(B, 0x20, 0x40, text, 2));
    EXPECT_EQ(text, boards.boardData(1)->name);
    // The text follows the value passed in, not the board selected at the moment.
    ASSERT_TRUE(m->paramValueText(B, 0x20, 0x40, text, 0));
    EXPECT_EQ(text, QStringLiteral("----------"));
    EXPECT_FALSE(m->paramValueText(B, 0x20, 0x40, text, boards.boardCount() + 1));
    const int lsb = static_cast<int>(m->readValue(B, 0x10, 0x01));
    const struct {
        // Voices are stored from 0 and shown from 1 with three digits: 9 becomes "010: ".
        unsigned int v;
        const char* prefix;
    } voices[] = {{0, "001: "}, {9, "010: "}, {127, "128: "}};
    for (const auto& c : voices) {
        ASSERT_TRUE(m->paramValueText(B, 0x10, 0x02, text, c.v));
        EXPECT_EQ(text, QString::fromLatin1(c.prefix) + boards.voiceName(1, msb, lsb, static_cast<int>(c.v)));
    }
    EXPECT_FALSE(m->paramValueText(B, 0x10, 0x02, text, 128));
    ASSERT_TRUE(m->paramValueText(B, 0x10, 0x00, text, 0));
    EXPECT_EQ(text, QString::number(msb));

    // An MSB position past the list stores 0.
    ASSERT_TRUE(m->setParamValue(B, 0x10, 0x00, static_cast<unsigned int>(boards.msbCount(1)), 0));
    EXPECT_EQ(m->readValue(B, 0x10, 0x00), 0u);
}

TEST_F(BoardSelectionTest, BoardZeroSelectsNothing)
{
    CPlugInBoardBlk& boards = m->controller()->boards();
    // Board 1 is chosen first, so that index 0 below is what this selection left behind.
    ASSERT_TRUE(m->setParamValue(B, 0x20, 0x40, 1, 0));
    ASSERT_EQ(boards.currentBoard(), 0);

    ASSERT_TRUE(m->setParamValue(B, 0x20, 0x40, 0, 0));
    EXPECT_EQ(m->readValue(B, 0x20, 0x40), 0u);
    EXPECT_EQ(m->paramValue(B, 0x20, 0x40), 0);
    EXPECT_EQ(boards.currentBoard(), 0); // the previous board's blocks stay current
    QString text;
    EXPECT_FALSE(m->paramValueText(B, 0x10, 0x02, text, 0));
    // Starts at 1, so the 0 expected below has to be written by the call, which still returns
    // true.
    uint8_t available = 1;
    EXPECT_TRUE(m->paramState(B, 0x10, 0x02, &available, nullptr));
    EXPECT_EQ(available, 0);
    EXPECT_EQ(m->paramMax(B, 0x10, 0x00), 0);
    // The voice range stays 0 to 127 without a board, while the MSB list shrinks to the single
    // position 0.
    EXPECT_EQ(m->paramMax(B, 0x10, 0x02), 127);
    EXPECT_EQ(m->paramValue(B, 0x10, 0x00), 0);
    EXPECT_FALSE(m->paramValueText(B, 0x10, 0x00, text, 0));
    // Positions without a board store 0.
    ASSERT_TRUE(m->setParamValue(B, 0x10, 0x01, 3, 0));
    EXPECT_EQ(m->readValue(B, 0x10, 0x01), 0u);
}

// A board number past the last is refused and changes nothing: the board
// stored, the current board, the bank and the voice all stay, and no
// observer is told of a change.
TEST_F(BoardSelectionTest, ABoardPastTheLastIsRefusedAndChangesNothing)
{
    CPlugInBoardBlk& boards = m->controller()->boards();
    ASSERT_GE(boards.boardCount(), 2);
    ASSERT_TRUE(m->setParamValue(B, 0x20, 0x40, 2, 0));
    ASSERT_TRUE(m->setParamValue(B, 0x10, 0x02, 9, 0));
    drainPending(m->controller());
    const unsigned int code = m->readValue(B, 0x20, 0x40);
    const unsigned int msb = m->readValue(B, 0x10, 0x00);
    const unsigned int lsb = m->readValue(B, 0x10, 0x01);

    // The first value is one past the end; the second would be -1 if the range check were made on
    // a signed number.
    for (unsigned int past : {static_cast<unsigned int>(boards.boardCount() + 1), 0xFFFFFFFFu}) {
        EXPECT_FALSE(m->setParamValue(B, 0x20, 0x40, past, 0)) << past;
        EXPECT_EQ(m->readValue(B, 0x20, 0x40), code) << past;
        EXPECT_EQ(m->paramValue(B, 0x20, 0x40), 2) << past;
        EXPECT_EQ(boards.currentBoard(), 1) << past;
        EXPECT_EQ(m->readValue(B, 0x10, 0x00), msb) << past;
        EXPECT_EQ(m->readValue(B, 0x10, 0x01), lsb) << past;
        EXPECT_EQ(m->readValue(B, 0x10, 0x02), 9u) << past;
        // The set was drained before the loop, so a single announced address would show here.
        EXPECT_TRUE(drainPending(m->controller()).empty()) << past;
    }
}

} // namespace
