/*
 * Runs the utility functions against hooks that replace the message box, the keyboard modifiers,
 * the window count and the desktop's open call, so results don't depend on the machine. A test
 * sets its hook, changes a captured variable to steer the answer, and clears the hook before the
 * variable goes away. BoxRecorder does the same for message boxes through its lifetime. The
 * drawing tests build tiny images with known colours and compare single pixels.
 */
#include "NS_Utilities.h"

#include <winui/winui.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

using namespace NS_Utilities;

namespace {

// Answers message boxes and records what they said.
struct BoxRecorder {
    QStringList captions, texts;
    BoxRecorder()
    {
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            captions << caption;
            texts << text;
            return QMessageBox::Ok;
        });
    }
    // The hook captures this, so it has to be cleared before the recorder is gone.
    ~BoxRecorder() { WinUI::setMessageBoxHook({}); }
};

void touch(const QString& path)
{
    QFile f(path);
    // A failed ASSERT here leaves touch alone; the calling test carries on. The file stays empty
    // and is closed by the QFile destructor.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Utilities, MainThreadTest)
{
    EXPECT_TRUE(mainThreadRunning());
    bool onWorker = true;
    // onWorker starts as true, so the false below can only come from the worker, and join makes
    // its write visible before the read.
    std::thread([&] { onWorker = mainThreadRunning(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(Utilities, AbortedCodes)
{
    struct Case {
        long hr;
        bool aborted;
    } cases[] = {
        {1223, true},
        {static_cast<long>(E_ABORT), true},
        {static_cast<long>(static_cast<int32_t>(0x800704C7u)), false}, // HRESULT form of 1223
        {0, false},
        {static_cast<long>(E_FAIL), false},
    };
    // The plain code 1223 counts as aborted, yet 0x800704C7, which carries the same 1223 (0x04C7)
    // in its low word, does not. The cast through int32_t keeps that value negative where long has
    // 64 bits.
    for (const Case& c : cases)
        EXPECT_EQ(aborted(c.hr), c.aborted) << c.hr;
}

TEST(Utilities, ModifierBits)
{
    struct Case {
        int held;
        int expected;
    } cases[] = {
        {0, 0},
        {WinUI::ShiftBit, 0x100},
        {WinUI::ControlBit, 0x200},
        {WinUI::ShiftBit | WinUI::AltBit, 0x500},
        {WinUI::ShiftBit | WinUI::ControlBit | WinUI::AltBit, 0x700},
    };
    // The bits add up: Shift gives 0x100 and Control 0x200, so Shift with Alt at 0x500 puts Alt at
    // 0x400, and all three make 0x700.
    for (const Case& c : cases) {
        // Set anew on each pass, since the lambda refers to that pass's c.
        WinUI::setKeyboardModifierHook([&] { return c.held; });
        EXPECT_EQ(modifierState(), c.expected);
    }
    WinUI::setKeyboardModifierHook({});
}

TEST(Utilities, SystemLimitOnBothSidesOfTheLimit)
{
    BoxRecorder boxes;
    // A count equal to the limit is still allowed; the first refusal comes at one more.
    int windows = kSystemWindowLimit;
    WinUI::setWindowHandleCountHook([&] { return windows; });

    auto* w = new QWidget;
    EXPECT_EQ(checkForSystemLimit(w, "Caption", false), w);
    EXPECT_TRUE(boxes.texts.isEmpty());

    windows = kSystemWindowLimit + 1;
    // QPointer turns null when its widget is destroyed, which shows that a refused widget is
    // deleted before the call returns, not merely dropped. The caller must not touch w after a
    // null result.
    QPointer<QWidget> guard(w);
    EXPECT_EQ(checkForSystemLimit(w, "Caption", false), nullptr);
    EXPECT_TRUE(guard.isNull());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.captions[0], "Caption");
    EXPECT_EQ(boxes.texts[0],
              "No more editor windows can be opened at this time.\n\nPlease try closing other windows, and try again.");

    auto* quiet = new QWidget;
    QPointer<QWidget> quietGuard(quiet);
    EXPECT_EQ(checkForSystemLimit(quiet, "Caption", true), nullptr);
    EXPECT_TRUE(quietGuard.isNull());
    // With the last argument true the refusal is silent: the widget is deleted but the count of
    // boxes stays at 1.
    EXPECT_EQ(boxes.texts.size(), 1);

    // Off the GUI thread the widget comes back untouched, whatever the count.
    QWidget* fromWorker = nullptr;
    // The window count is still over the limit here. A stack object is fine because this path must
    // hand the widget back without deleting it.
    QWidget dummy;
    std::thread([&] { fromWorker = checkForSystemLimit(&dummy, "Caption", false); }).join();
    EXPECT_EQ(fromWorker, &dummy);
    WinUI::setWindowHandleCountHook({});
}

TEST(Utilities, EnumDirectoryDepthFirstInSortOrder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir root(tmp.path());
    ASSERT_TRUE(root.mkpath("b_sub/inner"));
    ASSERT_TRUE(root.mkpath("Empty"));
    touch(root.filePath("a.txt"));
    touch(root.filePath("c.txt"));
    touch(root.filePath("b_sub/z.dll"));
    touch(root.filePath("b_sub/inner/y.dll"));

    QStringList flat;
    QDir d1(tmp.path());
    // The listing follows the sorting set on the QDir that is passed in, so the expected order
    // below depends on this line.
    d1.setSorting(QDir::Name | QDir::IgnoreCase);
    enumDirectory(d1, flat, false);
    // Without recursion the subdirectories b_sub and Empty are skipped, and they don't appear as
    // entries themselves.
    EXPECT_EQ(flat, QStringList({root.filePath("a.txt"), root.filePath("c.txt")}));

    QStringList deep;
    QDir d2(tmp.path());
    d2.setSorting(QDir::Name | QDir::IgnoreCase);
    enumDirectory(d2, deep, true);
    // A directory is expanded at its own place in the order: b_sub falls between a.txt and c.txt,
    // and inside it inner comes before z.dll.
    EXPECT_EQ(deep, QStringList({root.filePath("a.txt"), root.filePath("b_sub/inner/y.dll"),
                                 root.filePath("b_sub/z.dll"), root.filePath("c.txt")}));

    QStringList none;
    QDir empty(root.filePath("Empty"));
    enumDirectory(empty, none, true);
    EXPECT_TRUE(none.isEmpty());
}

TEST(Utilities, NumberOfWidgetsCountsAllDepths)
{
    QWidget top;
    auto* child = new QWidget(&top);
    new QWidget(child);
    new QWidget(child);
    // The widget itself counts too: top, child and two grandchildren make 4.
    EXPECT_EQ(numberOfWidgets(&top), 4);
    // With null the count is not tied to top, so other live widgets may add to it and just a lower
    // bound can be checked.
    EXPECT_GE(numberOfWidgets(nullptr), 4);
}

TEST(Utilities, HelpDocumentLiesBesideTheModule)
{
    BoxRecorder boxes;
    QStringList opened;
    bool succeed = true;
    // Captures by reference, so changing succeed later alters the desktop's answer without setting
    // the hook again.
    WinUI::setShellOpenHook([&](const QString& p) {
        opened << p;
        return succeed;
    });
    // The address of a function in the library is passed as the module handle, and the path that
    // comes back is that of the library holding it.
    const QString module = moduleLocation(reinterpret_cast<HINSTANCE>(&mainThreadRunning));
    ASSERT_TRUE(module.endsWith("libcorliss_tlm21_utilities.so")) << module.toStdString();
    // A document of this test's own beside the module.
    const QString document = QFileInfo(module).dir().filePath("HelpDocumentTest.pdf");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ShowHelpDocumentation("Help", nullptr, "HelpDocumentTest.pdf", reinterpret_cast<HINSTANCE>(&mainThreadRunning));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], document);
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The document is there but no program shows it: the box says so and
    // where the document lies, and does not send the musician to re-install.
    succeed = false;
    ShowHelpDocumentation("Help", nullptr, "HelpDocumentTest.pdf", reinterpret_cast<HINSTANCE>(&mainThreadRunning));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.captions[0], "Help");
    EXPECT_EQ(boxes.texts[0], QString("Failed to load \"%1\" help document.\r\nNo program to show it was found; the "
                                      "document is in \"%2\".")
                                  .arg(document, QFileInfo(module).absolutePath()));

    // A document that is not there is not handed to the desktop at all, and
    // the musician is told to re-install.
    QFile::remove(document);
    succeed = true;
    ShowHelpDocumentation("Help", nullptr, "HelpDocumentTest.pdf", reinterpret_cast<HINSTANCE>(&mainThreadRunning));
    // Still 2: the first call and the failed second one each reached the hook, the third did not.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[1], QString("Failed to load \"%1\" help document.\r\nPlease try re-installing the package.")
                                  .arg(document));
    WinUI::setShellOpenHook({});
}

TEST(Utilities, DrawPartialPixmapPicksOneFrame)
{
    // Two columns, three rows; each frame 4x2 in its own colour.
    QImage sheet(8, 6, QImage::Format_ARGB32);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x)
                    sheet.setPixel(col * 4 + x, row * 2 + y, qRgb(row * 80, col * 200, 7));
    const QPixmap pm = QPixmap::fromImage(sheet);

    // Draws one cell into a transparent image the size of a single frame, so an untouched target
    // reads back as 0. The painter must end before the pixel is read.
    auto draw = [&](QPoint cell) {
        QImage target(4, 2, QImage::Format_ARGB32);
        target.fill(Qt::transparent);
        QPainter p(&target);
        drawPartialPixmap(p, cell, pm, QSize(2, 3), nullptr);
        p.end();
        return target.pixel(1, 1);
    };
    // Column 1, row 2 has red 2 * 80 = 160 and green 1 * 200 = 200; swapped column and row would
    // give another colour.
    EXPECT_EQ(draw(QPoint(1, 2)), qRgb(160, 200, 7));
    EXPECT_EQ(draw(QPoint(0, 0)), qRgb(0, 0, 7));
    EXPECT_EQ(draw(QPoint(0, 3)), qRgba(0, 0, 0, 0)); // row = rows: nothing drawn
    EXPECT_EQ(draw(QPoint(0, -1)), qRgba(0, 0, 0, 0));
}

TEST(Utilities, GreyAndHighlightTransformations)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(200, 100, 50));
    img.setPixel(1, 0, qRgb(10, 10, 10));
    const QImage grey = applyGreyTransformation(QPixmap::fromImage(img));
    // Works out to (11200 + 3300 + 550) / 100 = 150 after integer division.
    const int level = (56 * 200 + 33 * 100 + 11 * 50) / 100;
    EXPECT_EQ(grey.pixel(0, 0), qRgb(level, level, level));
    // The weights alone would give 10 here, which lies below the floor of 50.
    EXPECT_EQ(grey.pixel(1, 0), qRgb(50, 50, 50)); // raised to the floor

    QImage square(6, 6, QImage::Format_ARGB32);
    square.fill(qRgb(255, 255, 255));
    const QImage framed = applyFocusHilite(QColor(0, 0, 0), QPixmap::fromImage(square));
    // The frame takes the focus colour at the rim, a darkened shade one pixel further in, and
    // leaves the middle as it was.
    EXPECT_EQ(framed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(1, 1), qRgb(60, 60, 60));
    EXPECT_EQ(framed.pixel(3, 3), qRgb(255, 255, 255));

    QImage grey50(1, 1, QImage::Format_ARGB32);
    grey50.fill(QColor::fromHsv(0, 0, 200).rgb());
    // Hue and saturation come from the focus colour and the value from the picture: (120, 100,
    // 255) over value 200 gives (120, 100, 200).
    const QImage tinted = applyFocusHilite(QColor::fromHsv(120, 100, 255), QPixmap::fromImage(grey50));
    int h, s, v;
    QColor::fromRgb(tinted.pixel(0, 0)).getHsv(&h, &s, &v);
    // Stored as RGB, so the HSV triple comes back within rounding.
    EXPECT_NEAR(h, 120, 2);
    EXPECT_NEAR(s, 100, 2);
    EXPECT_NEAR(v, 200, 2);

    // A grey focus colour has no hue to lend: a coloured picture turns grey
    // at its own value, never red.
    QImage blue(1, 1, QImage::Format_ARGB32);
    blue.fill(qRgb(40, 80, 200));
    const QRgb greyed = applyFocusHilite(QColor(128, 128, 128), QPixmap::fromImage(blue)).pixel(0, 0);
    EXPECT_EQ(qRed(greyed), qGreen(greyed));
    EXPECT_EQ(qGreen(greyed), qBlue(greyed));
    // The value in HSV is the largest channel, max(40, 80, 200) = 200, and with no saturation all
    // three channels take it.
    EXPECT_EQ(qBlue(greyed), 200);
}

TEST(Utilities, DisabledCoverHidesAndRestoresChildren)
{
    QWidget w;
    w.resize(40, 30);
    auto* a = new QWidget(&w);
    auto* b = new QWidget(&w);
    // Children are visible only once their parent is shown, so the visibility checks below need
    // this.
    w.show();
    hideShowWidgets(true, &w, false);
    auto* cover = w.findChild<QWidget*>(kDisabledCoverName);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->geometry(), QRect(0, 0, 40, 30));
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());

    // The false at the end keeps the cover as a hidden child for reuse; the later call with true
    // removes it, after which cover must not be used.
    hideShowWidgets(false, &w, false);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());

    hideShowWidgets(false, &w, true);
    EXPECT_EQ(w.findChild<QWidget*>(kDisabledCoverName), nullptr);
}
