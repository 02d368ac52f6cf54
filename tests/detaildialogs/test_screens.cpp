// One dialog of each kind on the real core, shown on the X display the test
// script runs (offscreen without one) and saved as a picture in this build
// folder: detail_<number>.png.

#include "DetailRig.h"

#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTabWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace detailtest;

namespace {

struct Shot {
    int number;
    const char* kind; // the voice in the edit buffer
    int page = 0;
};

class Screens : public ::testing::TestWithParam<Shot> {};

TEST_P(Screens, DialogPicture)
{
    const Shot& s = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(rig.loadVoiceOfKind(s.kind));
    QWidget* w = rig.open(s.number);
    ASSERT_NE(w, nullptr);
    if (s.page)
        child<QTabWidget>(w, QStringLiteral("tabWidget2"))->setCurrentIndex(s.page);
    w->move(40, 40);
    w->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Rig::settle(150);
    const QImage picture = w->grab().toImage();
    ASSERT_EQ(picture.size(), w->size());
    const QString path =
        QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(s.page ? QStringLiteral("detail_%1_%2.png").arg(s.number).arg(s.page)
               : QStringLiteral("detail_%1.png").arg(s.number));
    ASSERT_TRUE(picture.save(path)) << qPrintable(path);
    std::printf("picture: %s (%s)\n", qPrintable(path), qPrintable(w->objectName()));
    // The page is grey and something is drawn on it.
    EXPECT_EQ(picture.pixelColor(w->width() - 4, w->height() - 4), QColor(192, 192, 192));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Screens,
                         ::testing::Values(Shot{21, "Drum"}, Shot{6, "Norm"}, Shot{7, "Norm"}, Shot{17, "Plug"},
                                           Shot{8, "Norm"}, Shot{12, "Norm"}, Shot{18, "Plug"}, Shot{11, "Norm"},
                                           Shot{17, "Plug", 1}, Shot{24, "Drum", 1}));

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
