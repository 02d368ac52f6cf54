// A picture of element 3's window on a voice with a low-pass filter,
// a peaking EQ and the half damper on, bound to the real core, for review:
// "element-window.png" in this build folder. The picture must show every
// graph of the window framed and editable.

#include "ElementRig.h"
#include "GraphPicture.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace elementtest;

TEST(ElementGallery, Element3OnAVoice)
{
    ElementRig rig;
    ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString();
    struct Value {
        const char* address;
        int value;
    };
    const Value values[] = {
        {"FEkNormalElementFilter/kNrmElmFilterType", 1},     {"FEkNormalElementFilter/kNrmElmFilterCutoffFreq", 90},
        {"FEkNormalElementFilter/kNrmElmFilterResonance", 70}, {"FEkNormalElementFilter/kNrmElmFilterGain", 200},
        {"FEkNormalElementFilter/kNrmElmDistance", 100},       {"FEkNormalElementEQ/kNrmElmEQType", 1},
        {"FEkNormalElement/kNrmElmHalfDamperSw", 1},           {"FEkNormalElementLFO/kNrmElmLFOPModDepth", 40},
        {"FEkNormalElementLFO/kNrmElmLFOFModDepth", 90},       {"FEkNormalElementLFO/kNrmElmLFOAModDepth", 127},
        {"FEkNormalElementLFO/kNrmElmLFOSpeed", 30},           {"FEkNormalElementAmplitude/kNrmElmAEGAttackTime", 40},
        {"FEkNormalElementAmplitude/kNrmElmAEGDecay1Time", 60}, {"FEkNormalElementPitch/kNrmElmPEGAttackTime", 50},
        {"FEkNormalElementFilter/kNrmElmFEGDecay1Time", 70}, {"FEkNormalElementLFO/kNrmElmLFOKeyOnDelayTime", 20},
        {"FEkNormalElementEQ/kNrmElmEQ1Gain", 70},
    };
    for (const Value& v : values)
        rig.param(v.address, 3)->set(v.value);
    pump();
    QWidget* w = rig.open(3);
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    pump();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(487, 359));
    // Three envelopes, the zone, the filter and the EQ.
    graphpicture::expectEditableGraphs(w, shot, 6);
    QWidget* detail = w->findChild<QWidget*>(QStringLiteral("detailButton"));
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisible());
    detail->grab().scaled(160, 44).save(QDir(QStringLiteral(CORLISS_GALLERY_DIR)).filePath(QStringLiteral("detail.png")));
    EXPECT_TRUE(shot.save(QDir(QStringLiteral(CORLISS_GALLERY_DIR)).filePath(QStringLiteral("element-window.png"))));
}
