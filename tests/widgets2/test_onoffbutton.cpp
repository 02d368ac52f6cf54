// COnOffButton: value to state and back, the clip value, the pictures cut
// from the combined image, triggers and sharing through the image cache.

#include "COnOffButton.h"
#include "Images.h"
#include "TCacheServer.h"
#include "Widgets2Core.h"

#include <CSimpleNotifier.h>

#include <QTimer>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The fixture's parameter ranges from 0 to 10 and starts at 0. Buttons made with new belong to the
// window and die with it; buttons on the stack are destroyed at the end of the test body, before
// the window.
class OnOffButtonTest : public ::testing::Test {
protected:
    void SetUp() override { core.add("00Blk/kMode", 1, 2, 0, 10, 0); }
    
    // Calling process by hand makes the button take the parameter's present value at once, so a
    // test can set the value first and check the state right after binding.
    void bind(COnOffButton& b) { core.bind(b, "00Blk/kMode"); b.process(nullptr, 0, 0); }

    // Declared before the window and so destroyed after it: buttons the window still owns go away
    // while the core they are bound to exists.
    Widgets2Core core;
    QWidget window;
};

// With a clip value of 5 the button is on at 4, one below the clip, and off at 3. A click can
// switch it on, which writes 4, but a click on a button that is already on changes nothing.
TEST_F(OnOffButtonTest, ClipValueButtonCannotBeClickedOff)
{
    auto* b = new COnOffButton(&window);
    // The clicks at 10,10 must land inside the button, so it needs a size of its own.
    b->setGeometry(0, 0, 40, 20);
    b->setBoolClipValue(5);
    window.show();
    core.change("00Blk/kMode", 4);
    bind(*b);
    EXPECT_TRUE(b->isChecked());

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(core.asked() == 0);

    // Switched off by other means: nothing is written either.
    core.change("00Blk/kMode", 3);
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(core.asked() == 0);

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->isChecked());
    // Neither the core.change calls nor the click without effect counted as a write, so the one
    // counted here comes from the second click.
    ASSERT_EQ(core.sentCount(), 1);
    EXPECT_EQ(core.lastSent(), 4);
    EXPECT_EQ(core.value("00Blk/kMode"), 4);
}

// For a clipped button the off state decides whether going off has a value to write. Without it
// nothing is sent; with it 0 is sent, although the value just below the clip is 4.
TEST_F(OnOffButtonTest, OffWritesNothingForClippedButtonWithoutOffState)
{
    auto* b = new COnOffButton(&window);
    b->setBoolClipValue(5);
    core.change("00Blk/kMode", 4);
    bind(*b);
    b->setChecked(false); // not by a click
    EXPECT_TRUE(core.asked() == 0);

    b->setHasOffState(true);
    b->setChecked(true);
    // Drops whatever switching on has written, so that the count below covers the switch to off
    // alone.
    core.resetCounts();
    b->setChecked(false);
    ASSERT_EQ(core.sentCount(), 1);
    EXPECT_EQ(core.lastSent(), 0);
}

// Inverted logic swaps both directions: a value of 0 shows as on, switching on writes 0 and
// switching off writes 1.
TEST_F(OnOffButtonTest, PlainAndInvertedLogic)
{
    struct Case {
        bool inverted;
        int valueShownOn;
        int writtenOn;
        int writtenOff;
    } cases[] = {{false, 1, 1, 0}, {true, 0, 0, 1}};
    for (const Case& c : cases) {
        // This must also empty the list of changes, because the second pass reads it from index 0
        // again and expects 1 there, where the first pass had 0.
        core.resetCounts();
        core.change("00Blk/kMode", c.valueShownOn);
        COnOffButton b(&window);
        b.setInvertedLogic(c.inverted);
        bind(b);
        EXPECT_TRUE(b.isChecked()) << c.inverted;
        // The button starts on, so going off first makes both calls real changes and gives two
        // writes in a known order.
        b.setChecked(false);
        b.setChecked(true);
        ASSERT_EQ(core.sentCount(), 2);
        EXPECT_EQ(core.port().changes().at(0).value, c.writtenOff);
        EXPECT_EQ(core.port().changes().at(1).value, c.writtenOn);
    }
}

// A value coming in from the memory API moves the button but must not be echoed as a request to
// write, or the two sides would answer each other.
TEST_F(OnOffButtonTest, ValueFromMemoryApiIsNotWrittenBack)
{
    COnOffButton b(&window);
    bind(b);
    core.change("00Blk/kMode", 1);
    EXPECT_TRUE(b.isChecked());
    core.change("00Blk/kMode", 0);
    EXPECT_FALSE(b.isChecked());
    EXPECT_TRUE(core.asked() == 0);
}

// Without a binding the button still maps numbers to states: clip 3 makes 2 on and 1 off. toggle
// works too, and no write is asked for.
TEST_F(OnOffButtonTest, UnboundButtonTogglesFreelyAndTakesNonBoolValues)
{
    COnOffButton b(&window);
    b.setBoolClipValue(3);
    b.setNonBoolValue(2);
    EXPECT_TRUE(b.isChecked());
    b.setNonBoolValue(1);
    EXPECT_FALSE(b.isChecked());
    b.toggle();
    EXPECT_TRUE(b.isChecked());
    EXPECT_TRUE(core.asked() == 0);
}

// The strip has one column and four rows of 20 by 10 frames. The rows are read from the top as on,
// off, tracking and disabled, and the button takes the size of one frame.
TEST_F(OnOffButtonTest, FourRowsAreCutIntoOnOffTrackingAndDisabled)
{
    COnOffButton b(&window);
    b.setCombinedImage(combinedImage(1, 4, 20, 10));
    b.setnSubImages(4);
    // The button is never shown here, so the polish that cuts the strip has to be forced before
    // the pictures are read.
    b.ensurePolished();
    EXPECT_EQ(b.size(), QSize(20, 10));
    const auto* d = b.privateData();
    EXPECT_EQ(pixelAt(d->onPicture, 5, 5), frameColour(0, 0));
    EXPECT_EQ(pixelAt(d->offPicture, 5, 5), frameColour(0, 1));
    EXPECT_EQ(pixelAt(d->trackingPicture, 5, 5), frameColour(0, 2));
    EXPECT_EQ(pixelAt(d->disabledPicture, 5, 5), frameColour(0, 3));
    // One category: the combined image is not kept.
    EXPECT_TRUE(b.combinedImage()->isNull());

    // Disabled without the disable-image flag: the grey image, not row 3.
    b.setEnabled(false);
    // Equal red and green parts stand for a grey picture, made without using the fourth row.
    const QColor shown = pixelAt(b.erasePixmap(), 5, 5);
    EXPECT_EQ(shown.red(), shown.green());
    EXPECT_NE(shown, frameColour(0, 3));
    b.setHasDisableImage(true);
    b.updateErasePixmap();
    EXPECT_EQ(pixelAt(b.erasePixmap(), 5, 5), frameColour(0, 3));
}

TEST_F(OnOffButtonTest, FrameCountOrImageGivenAfterPolishCutsThePictures)
{
    // A form gives the image, shows the button, then sets the count.
    COnOffButton b(&window);
    b.setCombinedImage(combinedImage(1, 3, 20, 10));
    window.show();
    // Waiting for the window makes sure the button has been polished before the frame count
    // arrives, which is the order under test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    b.setnSubImages(3);
    EXPECT_EQ(b.size(), QSize(20, 10));
    const auto* d = b.privateData();
    EXPECT_EQ(pixelAt(d->onPicture, 5, 5), frameColour(0, 0));
    EXPECT_EQ(pixelAt(d->offPicture, 5, 5), frameColour(0, 1));
    EXPECT_EQ(pixelAt(d->trackingPicture, 5, 5), frameColour(0, 2));
    b.setChecked(false);
    b.updateErasePixmap();
    EXPECT_EQ(pixelAt(b.erasePixmap(), 5, 5), frameColour(0, 1));

    // A new strip given later is cut too: frames of another size and colour.
    b.setCombinedImage(combinedImage(2, 3, 16, 8).copy(16, 0, 16, 24));
    // The new strip is the right half of a two-column image: columns are 16 wide, so copying from
    // x 16 with height 3 times 8 leaves column 1. Size and colour both differ from the first
    // strip, so old pictures can't pass for new ones.
    EXPECT_EQ(b.size(), QSize(16, 8));
    EXPECT_EQ(pixelAt(d->onPicture, 5, 5), frameColour(1, 0));
    // The button is still off, so the shown picture is row 1, and it has followed the new strip
    // without a call to updateErasePixmap.
    EXPECT_EQ(pixelAt(b.erasePixmap(), 5, 5), frameColour(1, 1));
}

TEST_F(OnOffButtonTest, OneRowGivesTheSamePictureForEveryState)
{
    COnOffButton b(&window);
    b.setCombinedImage(combinedImage(1, 1, 12, 8));
    b.setnSubImages(1);
    b.ensurePolished();
    const auto* d = b.privateData();
    EXPECT_EQ(d->onPicture.toImage(), d->offPicture.toImage());
    EXPECT_EQ(d->onPicture.toImage(), d->trackingPicture.toImage());
}

// A 10 by 10 frame centred in the 30 by 20 pixmap covers x 10 to 19 and y 5 to 14. The point 15,10
// therefore shows the frame, while 0,0 keeps the black of the pixmap.
TEST_F(OnOffButtonTest, OwnPixmapLargerThanFrameKeepsItsSizeAndCentresTheFrame)
{
    COnOffButton b(&window);
    QPixmap own(30, 20);
    own.fill(Qt::black);
    b.setPixmap(own);
    b.setCombinedImage(combinedImage(1, 2, 10, 10));
    b.setnSubImages(2);
    b.ensurePolished();
    EXPECT_EQ(b.size(), QSize(30, 20));
    const auto* d = b.privateData();
    EXPECT_EQ(pixelAt(d->onPicture, 0, 0), QColor(Qt::black));
    EXPECT_EQ(pixelAt(d->onPicture, 15, 10), frameColour(0, 0));
}

// Three categories allow the indices 0 to 2. Index 2 cuts from the third column; 3 and -1 leave
// the choice as it was.
TEST_F(OnOffButtonTest, CurrentImageOutsideTheCategoriesIsIgnored)
{
    COnOffButton b(&window);
    b.setCombinedImage(combinedImage(3, 2, 10, 10));
    b.setnSubImages(2);
    b.setnImageCategories(3);
    b.ensurePolished();
    b.setCurrentImage(2);
    EXPECT_EQ(b.currentImage(), 2);
    EXPECT_EQ(pixelAt(b.privateData()->onPicture, 5, 5), frameColour(2, 0));
    b.setCurrentImage(3);
    b.setCurrentImage(-1);
    EXPECT_EQ(b.currentImage(), 2);
}

// A count of zero is accepted and leaves the pictures null, even though a strip and a row count
// are present.
TEST_F(OnOffButtonTest, ZeroCategoriesCutNothing)
{
    COnOffButton b(&window);
    b.setCombinedImage(combinedImage(1, 2, 10, 10));
    b.setnSubImages(2);
    b.setnImageCategories(0);
    b.ensurePolished();
    EXPECT_TRUE(b.privateData()->onPicture.isNull());
}

TEST_F(OnOffButtonTest, PushTriggerTurnsOnWhileTheButtonIsDown)
{
    auto* b = new COnOffButton(&window);
    b->setCombinedImage(combinedImage(1, 3, 20, 10));
    b->setnSubImages(3);
    window.show();
    b->ensurePolished();
    b->setOnStateTrigger(COnOffButton::buttonPush);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->isChecked());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->isChecked());

    // Release trigger: off at the release, the tracking picture 100 ms longer.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->isChecked());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b->isChecked());
    b->updateErasePixmap();
    EXPECT_EQ(pixelAt(b->erasePixmap(), 5, 5), frameColour(0, 2));
    // The wait allows 1000 ms for a picture due after about 100 ms, so a slow machine doesn't fail
    // the test.
    EXPECT_TRUE(waitUntil([&] { return pixelAt(b->erasePixmap(), 5, 5) == frameColour(0, 1); }, 1000));
}

TEST_F(OnOffButtonTest, SelectionObjectSuppliesTheValueUntilItGoes)
{
    core.add("00Blk/kSel", 1, 9, 0, 10, 1);
    QTimer receiver; // any object with a slot
    CSimpleNotifier* notifier =
        CSimpleNotifier::Create(core, &receiver, "00Blk/kSel", 0, SLOT(stop()), nullptr, nullptr);
    ASSERT_NE(notifier, nullptr);
    COnOffButton b(&window); // not bound itself
    b.setSelectionObject(notifier);
    b.process(nullptr, 0, 0);
    EXPECT_TRUE(b.isChecked());
    core.change("00Blk/kSel", 0);
    // The button has no binding to the parameter, so it asks the notifier again when process runs.
    b.process(nullptr, 0, 0);
    EXPECT_FALSE(b.isChecked());
    // Without a memory API of its own a toggle writes nothing.
    b.toggle();
    EXPECT_EQ(core.asked(), 0);

    // Clipped at 5 without an off state: on at 4, and a click does not
    // switch it off.
    b.setBoolClipValue(5);
    core.change("00Blk/kSel", 4);
    b.process(nullptr, 0, 0);
    ASSERT_TRUE(b.isChecked());
    b.resize(20, 10);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(b.isChecked());

    delete notifier;
    b.process(nullptr, 0, 0); // the guard is empty: nothing to ask
    // With the notifier gone the button keeps its last state.
    EXPECT_TRUE(b.isChecked());
}

class CacheWindow : public QWidget, public TCacheServer {
};

// Sharing needs a name and a cache server among the ancestors. The first button sits one level
// deeper than the second, so the server must be found beyond the direct parent. The unnamed button
// keeps data of its own.
TEST(OnOffButtonCache, EquallyNamedButtonsShareOneDataObject)
{
    CacheWindow window;
    auto* inner = new QWidget(&window);
    auto* first = new COnOffButton(inner, "lamp");
    auto* second = new COnOffButton(&window, "lamp");
    auto* unnamed = new COnOffButton(&window);
    for (COnOffButton* b : {first, second, unnamed}) {
        b->setnSubImages(2);
    }
    // The second button gets no image, so the off picture checked below can only have come through
    // the shared data.
    first->setCombinedImage(combinedImage(1, 2, 10, 10));
    unnamed->setCombinedImage(combinedImage(1, 2, 10, 10));
    first->ensurePolished();
    second->ensurePolished();
    unnamed->ensurePolished();

    EXPECT_TRUE(first->isShared());
    EXPECT_TRUE(second->isShared());
    EXPECT_FALSE(unnamed->isShared());
    EXPECT_EQ(first->privateData(), second->privateData());
    EXPECT_EQ(first->privateData()->refCount, 2);
    EXPECT_EQ(pixelAt(second->privateData()->offPicture, 5, 5), frameColour(0, 1));

    // A second polish does not share again.
    QEvent polish(QEvent::Polish);
    QCoreApplication::sendEvent(second, &polish);
    // Counting the same button twice would give 3 here, and the shared data would then outlive its
    // users.
    EXPECT_EQ(first->privateData()->refCount, 2);
}

} // namespace
