// Every board's dialog on the real core with a plug-in voice and its board
// chosen, shown on the X display the test script runs (offscreen without
// one) and saved in this build folder: fenwick_<board>[_<page>].png, and
// one opened in compare mode, fenwick_RK_compare.png.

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
    int board; // 0 QM .. 6 XJ
    int page;
    bool compare = false; // opened while the document compares
};

class FenwickScreens : public ::testing::TestWithParam<Shot> {};

TEST_P(FenwickScreens, DialogPicture)
{
    static const char* const kLetters[] = {"QM", "RK", "SW", "TZ", "UV", "WB", "XJ"};
    const Shot& s = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(rig.loadVoiceOfKind("Plug"));
    // The board by its name: the board type's values name the boards.
    IMemAPI::TAddressList list;
    rig.core.memAPI()->MAPI_resolveNamedAddress(&list, QStringLiteral("00kPluginNative/kPlgNtvPluginBoardType"));
    ASSERT_GT(list.count, 0);
    const IMemAPI::TSingleAddress at = list.records[0];
    IMemAPI::freeAddressRecords(list.records);
    int value = -1;
    for (int v = 1; v <= 7 && value < 0; ++v) {
        QString name;
        rig.core.memAPI()->MAPI_valueText(at.index, 0, &name, nullptr, v, 0, at.block, at.param);
        if (name == QStringLiteral("Fenwick-") + QLatin1String(kLetters[s.board]))
            value = v;
    }
    ASSERT_GT(value, 0);
    ASSERT_EQ(rig.core.memAPI()->MAPI_setValue(at.block, at.param, at.index, value, 0, 1), S_OK);
    rig.data()->selectPluginBoard(value - 1, false);
    if (s.compare)
        rig.data()->setCompareMode(true);
    QWidget* w = rig.open(29 + s.board);
    ASSERT_NE(w, nullptr);
    if (s.page)
        child<QTabWidget>(w, QStringLiteral("tabWidget2"))->setCurrentIndex(s.page);
    w->move(40, 40);
    w->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Rig::settle(150);
    const QImage picture = w->grab().toImage();
    ASSERT_EQ(picture.size(), w->size());
    const QString name = s.compare ? QStringLiteral("fenwick_%1_compare.png").arg(QLatin1String(kLetters[s.board])) : s.page ? QStringLiteral("fenwick_%1_%2.png").arg(QLatin1String(kLetters[s.board])).arg(s.page + 1)
                                : QStringLiteral("fenwick_%1.png").arg(QLatin1String(kLetters[s.board]));
    const QString path = QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(name);
    ASSERT_TRUE(picture.save(path)) << qPrintable(path);
    std::printf("picture: %s (%s)\n", qPrintable(path), qPrintable(w->objectName()));
    EXPECT_EQ(picture.pixelColor(w->width() - 4, w->height() - 4), QColor(192, 192, 192));
}

INSTANTIATE_TEST_SUITE_P(Boards, FenwickScreens,
                         ::testing::Values(Shot{0, 0}, Shot{0, 1}, Shot{1, 0}, Shot{2, 0}, Shot{2, 1}, Shot{3, 0},
                                           Shot{4, 0}, Shot{5, 0}, Shot{5, 1}, Shot{6, 0},
                                           Shot{1, 0, true}));

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
