// A picture of the drum key window on a loaded drum voice, bound to the
// real core, with a key played: "drumkey-window.png" in this build folder,
// for review. Both pictures must show every graph of the window framed and
// editable.

#include "DrumKeyRig.h"
#include "GraphPicture.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace drumkeytest;

TEST(DrumKeyGallery, TheWindowOnADrumVoice)
{
    DrumKeyRig rig;
    ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString();
    ASSERT_TRUE(rig.loadDrumVoice());
    pump();
    const int key = 36;
    rig.data()->setCurrDrumKeyChannel(key);
    struct Value {
        const char* address;
        int value;
    };
    const Value values[] = {
        {"FEkDrumKey/kDrmKeyWaveType", 0},          {"FEkDrumKey/kDrmKeyWaveNumber", 12},
        {"FEkDrumKeyEQ/kDrmKeyEQType", 0},          {"FEkDrumKeyEQ/kDrmKeyEQ1Gain", 70},
        {"FEkDrumKeyEQ/kDrmKeyEQ2Gain", 58},        {"FEkDrumKey/kDrmKeyInsEffSwitch", 0},
        {"FEkDrumKey/kDrmKeyOutputSelect", 0},      {"FEkDrumKey/kDrmKeyReverbSend", 60},
        {"FEkDrumKey/kDrmKeyChorusSend", 20},       {"FEkDrumKeyAmplitude/kDrmKeyLevel", 110},
        {"FEkDrumKey/kDrmKeyPan", 40},              {"FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time", 50},
        {"FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level", 80}, {"FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time", 70},
        {"FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq", 180}, {"FEkDrumKeyFilter/kDrmKeyFilterResonance", 60},
        {"FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq", 30},
    };
    for (const Value& v : values)
        rig.param(v.address, key)->set(v.value);
    pump();
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    pump();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(638, 372));
    // The envelope, the filter and the EQ.
    graphpicture::expectEditableGraphs(w, shot, 3);
    const QDir dir(QStringLiteral(CORLISS_GALLERY_DIR));
    EXPECT_TRUE(shot.save(dir.filePath(QStringLiteral("drumkey-window.png"))));

    // A key that plays a voice, through insertion effect A.
    rig.param("FEkDrumKey/kDrmKeyWaveType", 40)->set(1);
    // Voice 5 of the first preset bank.
    rig.param("FEkDrumKey/kDrmKeyVoiceNumber", 40)->set((63 << 16) | 4);
    rig.param("FEkDrumKey/kDrmKeyInsEffSwitch", 40)->set(1);
    rig.param("FEkDrumKeyEQ/kDrmKeyEQType", 40)->set(1);
    pump();
    QTest::mousePress(keyboardOf(w), Qt::LeftButton, {}, keyPoint(64));
    QTest::mouseRelease(keyboardOf(w), Qt::LeftButton, {}, keyPoint(64));
    pump();
    const QImage voiceShot = w->grab().toImage();
    EXPECT_TRUE(voiceShot.save(dir.filePath(QStringLiteral("drumkey-window-voice.png"))));
    // The EQ graph shows only while its parameter is in use: not for this key.
    graphpicture::expectEditableGraphs(w, voiceShot, 2);
}
