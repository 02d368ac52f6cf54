// Choosing a plug-in board through the memory API, against the simulated
// instrument: afterwards the instrument holds the native bytes that the
// editor shows for the chosen board.

#include "MemAPITestSupport.h"
#include "ThreadedSimSupport.h"

#include <CEditorBlk.h>
#include <CSynthMemory.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>

#include <gtest/gtest.h>

namespace {

const uint8_t kNativeFirst[3] = {0x4C, 0x20, 0x00};

QByteArray nativeBlock(CPrmCtrl& c)
{
    BLK* blk = nullptr;
    if (!c.editorBlk().findBlockOf(0, kNativeFirst, nullptr, &blk))
        return {};
    return QByteArray(reinterpret_cast<const char*>(blk->curImage.data()), static_cast<int>(blk->curImage.size()));
}

class BoardChoice : public ThreadedSimCore {
protected:
    // The instrument's native bytes as a voice of another board left them.
    void fillInstrumentNative(uint8_t start)
    {
        sim.withMemory([&](CPrmCtrl& c) {
            BLK* blk = nullptr;
            ASSERT_TRUE(c.editorBlk().findBlockOf(0, kNativeFirst, nullptr, &blk));
            for (size_t i = 0; i < blk->curImage.size(); ++i)
                blk->curImage[i] = static_cast<uint8_t>((start + 7 * i) & 0x7F);
        });
    }
    QByteArray instrumentNative()
    {
        QByteArray out;
        sim.withMemory([&](CPrmCtrl& c) { out = nativeBlock(c); });
        return out;
    }
    int boardNumber(const QString& name)
    {
        const int count = api->MAPI_maxValue(0x4C, 0x40, 0x20, nullptr);
        for (int n = 1; n <= count; ++n) {
            QString text;
            if (api->synth()->paramValueText(0x4C, 0x20, 0x40, text, static_cast<unsigned int>(n)) && text == name)
                return n;
        }
        return 0;
    }
    // What the voice window does with a choice in its board popup.
    void choose(int board)
    {
        ASSERT_EQ(api->MAPI_setValue(0x4C, 0x40, 0x20, board, 0, 1), S_OK);
        api->document()->selectPluginBoard(board - 1, false);
    }
};

TEST_F(BoardChoice, TheInstrumentHoldsTheChosenBoardsNativeBytes)
{
    const int tz = boardNumber(QStringLiteral("Fenwick-TZ"));    // one-byte parameters only
    const int sw = boardNumber(QStringLiteral("Fenwick-SW"));    // two-byte parameters too
    ASSERT_GT(tz, 0);
    ASSERT_GT(sw, 0);
    ASSERT_EQ(api->MAPI_getValue(0x4C, 0x40, 0x20, 0, nullptr), 0); // "----------"

    struct Step {
        const char* what;
        int board;
        int carrierLevel; // written on the board once chosen; -1 for none
    };
    const Step steps[] = {
        {"from no board", tz, 0x11},
        {"to a board with two-byte parameters", sw, -1},
        {"back to the edited board", tz, -1},
    };
    uint8_t start = 73;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        fillInstrumentNative(start);
        start = static_cast<uint8_t>(start + 5);
        ASSERT_NE(instrumentNative(), nativeBlock(*controller()));
        choose(s.board);
        const QByteArray shown = nativeBlock(*controller());
        ASSERT_EQ(shown.size(), 64);
        EXPECT_EQ(instrumentNative(), shown);
        if (s.carrierLevel >= 0) {
            ASSERT_EQ(api->MAPI_setValue(0x4C, 0x00, 0x20, s.carrierLevel, 0, 1), S_OK);
            EXPECT_EQ(instrumentNative(), nativeBlock(*controller()));
        }
    }
    // The edit made on the first board came back with it.
    EXPECT_EQ(static_cast<uint8_t>(nativeBlock(*controller()).at(0)), 0x11);
    EXPECT_EQ(static_cast<uint8_t>(instrumentNative().at(0)), 0x11);
}

} // namespace
