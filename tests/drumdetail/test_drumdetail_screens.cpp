// Pictures of the drum key detail (both pages, the key playing a wave and
// a voice) and the plug-in element detail on the real core, shown on the
// X display the test script runs (offscreen without one) and saved in this
// build folder as drumdetail_<name>.png.

#include "DetailRig.h"

#include <QDir>
#include <QImage>
#include <QTabWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace detailtest;

namespace {

struct Shot {
    const char* file;
    int number;
    const char* kind; // the voice in the edit buffer
    int page;
    int waveType; // of the current drum key; -1 leaves it
};

class Screens : public ::testing::TestWithParam<Shot> {};

TEST_P(Screens, DialogPicture)
{
    const Shot& s = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(rig.loadVoiceOfKind(s.kind));
    IMemAPI* api = rig.core.memAPI();
    rig.data()->setCurrDrumKeyChannel(12);
    if (s.waveType >= 0) {
        api->MAPI_setValue(0x47, 0x01, 12, s.waveType, 0, 1);
        api->MAPI_setValue(0x47, 0x08, 12, (63 << 16) | (0 << 8) | 10, 0, 1);
    }
    QWidget* w = rig.open(s.number);
    ASSERT_NE(w, nullptr);
    child<QTabWidget>(w, QStringLiteral("tabWidget2"))->setCurrentIndex(s.page);
    w->move(40, 40);
    w->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Painted once the window is up: drawn pages have their grey.
    QImage picture;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            picture = w->grab().toImage();
            return picture.pixelColor(w->width() - 4, w->height() - 4) == QColor(192, 192, 192);
        },
        3000));
    ASSERT_EQ(picture.size(), QSize(487, 339));
    const QString path = QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QString::fromLatin1(s.file));
    ASSERT_TRUE(picture.save(path)) << qPrintable(path);
    std::printf("picture: %s (%s)\n", qPrintable(path), qPrintable(w->objectName()));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Screens,
                         ::testing::Values(Shot{"drumdetail_oscillator_wave.png", 28, "Drum", 0, 0},
                                           Shot{"drumdetail_oscillator_voice.png", 28, "Drum", 0, 1},
                                           Shot{"drumdetail_parameter.png", 28, "Drum", 1, -1},
                                           Shot{"drumdetail_plugin_element.png", 20, "Plug", 0, -1}));

// Each group title of the two pages stands on its box's top line and
// covers it (places as the form gives them: title rectangle, box top).
const GroupTitle kTitles[] = {
    {0, "textLabel2290", 18, 95, 23, 20, 105}, {1, "textLabel2338", 18, 7, 31, 20, 17},
    {1, "textLabel2339", 170, 7, 32, 20, 17},  {1, "textLabel2340", 18, 167, 55, 20, 177},
    {1, "textLabel2341", 170, 167, 71, 20, 177},
};

class Titles : public ::testing::TestWithParam<GroupTitle> {};

TEST_P(Titles, CoverTheirBoxLine)
{
    EXPECT_EQ(boxLineInTitle(28, "Drum", GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(DrumKey, Titles, ::testing::ValuesIn(kTitles));

} // namespace

int main(int argc, char** argv)
{
    // A real X server when there is one, so the windows are drawn as a
    // musician sees them.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
