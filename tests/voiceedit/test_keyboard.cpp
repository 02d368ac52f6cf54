// The on-screen keyboard: its hit test and note names as tables, and the
// key-on/key-off order of presses, glides and releases with and without a
// key range.

#include <CKeyboard.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Hit {
    int x, y, note;
};

class KeyboardEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyboard = std::make_unique<CKeyboard>(nullptr, "", "kbd");
        QObject::connect(keyboard.get(), &CKeyboard::keyOn, [this](int n) { events.push_back(n); });
        QObject::connect(keyboard.get(), &CKeyboard::keyOff, [this](int n) { events.push_back(-n); });
    }
    // The centre of a key's lower part (white) or of the key (black).
    static QPoint at(int note)
    {
        const CKeyboard::KeyShape s = CKeyboard::keyRects(note);
        return s.black ? s.first.center() : QPoint(s.first.center().x(), 28);
    }
    void press(const QPoint& p) { QTest::mousePress(keyboard.get(), Qt::LeftButton, Qt::NoModifier, p); }
    void release(const QPoint& p) { QTest::mouseRelease(keyboard.get(), Qt::LeftButton, Qt::NoModifier, p); }
    void glide(const QPoint& p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), keyboard->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(keyboard.get(), &move);
    }

    std::unique_ptr<CKeyboard> keyboard;
    std::vector<int> events; // keyOn n as n, keyOff n as -n
};

} // namespace

TEST(Keyboard, HitTestTable)
{
    CKeyboard k(nullptr, "", nullptr);
    EXPECT_EQ(k.size(), QSize(520, 33));
    const Hit hits[] = {
        {0, 25, 21},  {519, 25, 108}, {520, 25, -1}, {-1, 25, -1}, {5, 1, -1}, {5, 35, -1},
        {1, 10, 21},  // the first key's upper part starts at x 0
        {25, 10, 24}, // the column C and C# share goes to the white key
        {26, 10, 25}, {31, 10, 25}, {32, 10, 26}, {5, 34, -1},
        // A white key's lower part reaches row 33, one below the widget's
        // last; row 34 is looked at but lies in no key.
        {5, 32, 21},  {5, 33, 21}, {15, 33, 23}, {25, 33, 24},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(k.keyAt(h.x, h.y), h.note) << h.x << "," << h.y;
}

TEST(Keyboard, EveryKeyHasSevenPixelBlackKeysAndTenPixelWhiteKeys)
{
    int whites = 0;
    for (int n = 21; n <= 108; ++n) {
        const CKeyboard::KeyShape s = CKeyboard::keyRects(n);
        ASSERT_TRUE(s.valid) << n;
        if (s.black) {
            EXPECT_EQ(s.first.width(), 7) << n;
            EXPECT_EQ(s.first.top(), 2);
            EXPECT_EQ(s.first.bottom(), 21);
        } else {
            ++whites;
            EXPECT_EQ(s.first.width(), 10) << n;
            EXPECT_EQ(s.first.top(), 22);
        }
    }
    EXPECT_EQ(whites, 52);
    EXPECT_FALSE(CKeyboard::keyRects(20).valid);
    EXPECT_FALSE(CKeyboard::keyRects(109).valid);
}

TEST(Keyboard, NoteNames)
{
    const std::pair<int, const char*> names[] = {
        {0, ""}, {23, ""}, {24, "C 0"}, {37, "C# 1"}, {60, "C 3"}, {96, "C 6"}, {107, "B 6"}, {108, "C 7"},
    };
    for (const auto& [note, name] : names)
        EXPECT_EQ(CKeyboard::noteName(note), QString::fromLatin1(name)) << note;
}

TEST_F(KeyboardEvents, WithoutRangeEveryKeyOnHasItsKeyOff)
{
    press(at(60));
    glide(at(62));
    release(at(62));
    EXPECT_EQ(events, (std::vector<int>{60, -60, 62, -62}));
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(keyboard->holdCount(n), 0) << n;

    // Held, the mouse glides along the row below the widget: a white key's
    // lower part reaches it, so the keys go on sounding there.
    events.clear();
    press(at(60));
    glide(QPoint(at(62).x(), 33));
    glide(QPoint(at(62).x(), 34));
    release(QPoint(at(62).x(), 34));
    EXPECT_EQ(events, (std::vector<int>{60, -60, 62, -62}));

    events.clear();
    press(at(60));
    glide(QPoint(5, 1)); // off the keys with the button held
    EXPECT_EQ(events, (std::vector<int>{60, -60}));
    release(QPoint(5, 1));
    EXPECT_EQ(events, (std::vector<int>{60, -60}));
}

// Each signal goes out before the keyboard's own state changes: a slot sees
// the key that is about to start or stop as not yet held or still held.
TEST_F(KeyboardEvents, EachSignalComesBeforeTheKeyIsMarkedOrUnmarked)
{
    std::vector<std::pair<int, int>> seen; // pressed key and the key's count
    QObject::connect(keyboard.get(), &CKeyboard::keyOn,
                     [&](int n) { seen.emplace_back(keyboard->pressedKey(), keyboard->holdCount(n)); });
    QObject::connect(keyboard.get(), &CKeyboard::keyOff,
                     [&](int n) { seen.emplace_back(keyboard->pressedKey(), keyboard->holdCount(n)); });
    press(at(60));
    glide(at(62));
    release(at(62));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{-1, 0}, {60, 1}, {-1, 0}, {62, 1}}));
}

TEST_F(KeyboardEvents, WithRangeTheCurrentKeyStaysMarkedAndNothingHangs)
{
    keyboard->rangeEnabled = true;
    keyboard->lowKey = 24;
    keyboard->highKey = 96;
    press(at(100));
    EXPECT_TRUE(events.empty());

    press(at(36));
    release(at(36));
    EXPECT_EQ(events, (std::vector<int>{36, -36}));
    EXPECT_EQ(keyboard->holdCount(36), 1) << "the current key stays marked";

    events.clear();
    press(at(40));
    EXPECT_EQ(events, (std::vector<int>{-36, 40}));
    glide(QPoint(5, 1));
    EXPECT_EQ(events, (std::vector<int>{-36, 40})) << "leaving the keys keeps the current key";
    // Let go off the keys: the sounding key is released all the same.
    release(QPoint(5, 1));
    EXPECT_EQ(events, (std::vector<int>{-36, 40, -40}));
    EXPECT_EQ(keyboard->holdCount(40), 1);

    // Let go over another key: the sounding key is released, not that one.
    events.clear();
    press(at(50));
    release(at(52));
    EXPECT_EQ(events, (std::vector<int>{-40, 50, -50}));
}

TEST_F(KeyboardEvents, SetCurrentKeyMarksWithoutASignal)
{
    keyboard->rangeEnabled = true;
    keyboard->lowKey = 24;
    keyboard->highKey = 96;
    keyboard->setCurrentKey(30);
    EXPECT_EQ(keyboard->holdCount(30), 1);
    EXPECT_EQ(keyboard->pressedKey(), 30);
    keyboard->setCurrentKey(10);
    EXPECT_EQ(keyboard->pressedKey(), 30);
    EXPECT_TRUE(events.empty());
}
