// The voice list of a drum key on a real core: packed voice values, what is
// written when, both search modes, and OK and Cancel.

#include "SelectRig.h"

#include <VListBox.h>
#include <VoiceList.h>

#include <QComboBox>
#include <SharedSettings.h>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using selecttest::Bound;
using testsupport::CoreRig;

class VoiceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        selecttest::isolateSettings();
        ASSERT_TRUE(core.ready());
        QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication).clear();
    }
    int packed()
    {
        IMemAPI::TAddressList list;
        core.memAPI()->MAPI_resolveNamedAddress(&list, QStringLiteral("FEkDrumKey/kDrmKeyVoiceNumber"));
        const int block = list.records[0].block, param = list.records[0].param;
        IMemAPI::freeAddressRecords(list.records);
        return core.memAPI()->MAPI_getValue(block, param, core.voiceData()->getCurrDrumKeyChannel(), 0, nullptr);
    }
    void setPacked(int value)
    {
        Bound<VoiceList> d(core.memAPI());
        d.setMemAPI(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, false);
        core.port.clear();
    }
    int savedMode()
    {
        return QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication)
            .value(QStringLiteral("VoiceSeachMode"), -1)
            .toInt();
    }
    // A voice that lies in a display bank: position p's first program.
    void firstDisplayVoice(int p, int& lsb, int& msb)
    {
        short bank = 0, m = 0, l = 0;
        ASSERT_FALSE(core.voiceData()->nthDisplayBank(static_cast<short>(p), bank, m, l).isEmpty());
        lsb = l;
        msb = m;
    }

    CoreRig core;
};

TEST_F(VoiceListTest, PacksMsbLsbAndProgram)
{
    Bound<VoiceList> d(core.memAPI());
    d.setMemAPI(5, 2, 0x3F, false);
    EXPECT_EQ(packed(), 0x3F0205);
    int voice = -1, lsb = -1, msb = -1;
    d.getMemAPI(voice, lsb, msb);
    EXPECT_EQ(voice, 5);
    EXPECT_EQ(lsb, 2);
    EXPECT_EQ(msb, 0x3F);

    // Without a memory API the out values keep what they held.
    Bound<VoiceList> none(nullptr);
    voice = lsb = msb = 7;
    none.getMemAPI(voice, lsb, msb);
    EXPECT_EQ(voice, 7);
}

// In bank mode a voice in no display bank opens on the first bank's first
// voice, and that voice plays at once; Cancel puts the key's voice back.
TEST_F(VoiceListTest, OpeningOnAVoiceInNoBankWritesTheFirstBanksFirstVoiceAtOnce)
{
    int lsb = 0, msb = 0;
    firstDisplayVoice(0, lsb, msb);
    setPacked(0x7F7F7F);
    QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication).setValue("VoiceSeachMode", 0);
    auto* d = new Bound<VoiceList>(core.memAPI());
    QSignalSpy reset(d, &VoiceList::resetVoiceParameterData);
    int sentAtOpen = -1, sentAfterKeys = -1, rowAtOpen = -1, bankAtOpen = -1, packedAtOpen = -1, packedAfterKeys = -1;
    const bool gone = selecttest::runModal<VoiceList>(d, [&](VoiceList* v) {
        sentAtOpen = static_cast<int>(core.port.sent().size());
        packedAtOpen = packed();
        rowAtOpen = v->VoiceListBox->currentRow();
        bankAtOpen = v->BankComboBox->currentIndex();
        v->VoiceListBox->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(v->VoiceListBox, Qt::Key_Down);
        sentAfterKeys = static_cast<int>(core.port.sent().size());
        packedAfterKeys = packed();
        v->CancelButton->click();
    });
    EXPECT_TRUE(gone);
    EXPECT_EQ(bankAtOpen, 0);
    EXPECT_EQ(rowAtOpen, 0);
    EXPECT_GT(sentAtOpen, 0) << "the voice shown current is not the one that plays";
    EXPECT_EQ(packedAtOpen, (msb << 16) | (lsb << 8));
    EXPECT_EQ(sentAfterKeys, sentAtOpen + 3);
    EXPECT_EQ(packedAfterKeys, (msb << 16) | (lsb << 8) | 3);
    // Cancel: the opening voice is back, the document restores its copy,
    // and the search mode is not saved over.
    EXPECT_EQ(packed(), 0x7F7F7F);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(savedMode(), 0);
}

TEST_F(VoiceListTest, CategoryAndBankViewsKeepTheVoice)
{
    int lsb = 0, msb = 0;
    firstDisplayVoice(0, lsb, msb);
    setPacked((msb << 16) | (lsb << 8) | 3);
    auto* d = new Bound<VoiceList>(core.memAPI());
    QString bankText, categoryText, backText;
    int backRow = -1;
    selecttest::runModal<VoiceList>(d, [&](VoiceList* v) {
        // No stored mode: the list opens by category.
        EXPECT_EQ(v->searchMode(), 1);
        categoryText = v->VoiceListBox->currentItem() ? v->VoiceListBox->currentItem()->text() : QString();
        v->SearchModeComboBox->setCurrentIndex(0);
        v->selectSearchMode(0);
        backRow = v->VoiceListBox->currentRow();
        backText = v->VoiceListBox->currentItem() ? v->VoiceListBox->currentItem()->text() : QString();
        v->SearchModeComboBox->setCurrentIndex(1);
        v->selectSearchMode(1);
        bankText = v->VoiceListBox->currentItem() ? v->VoiceListBox->currentItem()->text() : QString();
        v->SearchModeComboBox->setCurrentIndex(0);
        v->selectSearchMode(0);
        v->OKButton->click();
    });
    ASSERT_FALSE(categoryText.isEmpty());
    EXPECT_EQ(backRow, 3);
    EXPECT_TRUE(categoryText.endsWith(backText)) << categoryText.toStdString() << " / " << backText.toStdString();
    EXPECT_EQ(bankText, categoryText);
    EXPECT_EQ(packed(), (msb << 16) | (lsb << 8) | 3);
    // OK in bank mode saves the mode under its old spelling.
    EXPECT_EQ(savedMode(), 0);
}

// A stored mode without a row opens in bank mode but stays the mode the
// dialog holds: picking "Bank" then is a change of mode, which shows the
// first bank's first voice and plays it.
TEST_F(VoiceListTest, AStoredModeWithoutARowOpensByBankAndAPickOfBankIsAChange)
{
    int lsb = 0, msb = 0;
    firstDisplayVoice(0, lsb, msb);
    setPacked((msb << 16) | (lsb << 8) | 3);
    QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication).setValue("VoiceSeachMode", 5);
    auto* d = new Bound<VoiceList>(core.memAPI());
    int modeRow = -1, rowAtOpen = -1, packedAtOpen = -1, rowAfterPick = -1, sentByPick = -1;
    selecttest::runModal<VoiceList>(d, [&](VoiceList* v) {
        modeRow = v->SearchModeComboBox->currentIndex();
        rowAtOpen = v->VoiceListBox->currentRow();
        packedAtOpen = packed();
        core.port.clear();
        emit v->SearchModeComboBox->activated(0);
        sentByPick = static_cast<int>(core.port.sent().size());
        rowAfterPick = v->VoiceListBox->currentRow();
        v->OKButton->click();
    });
    EXPECT_EQ(modeRow, 0);
    EXPECT_EQ(rowAtOpen, 3);
    EXPECT_EQ(packedAtOpen, (msb << 16) | (lsb << 8) | 3);
    EXPECT_EQ(rowAfterPick, 0);
    EXPECT_EQ(sentByPick, 1);
    EXPECT_EQ(packed(), (msb << 16) | (lsb << 8));
    EXPECT_EQ(savedMode(), 0);
}

TEST_F(VoiceListTest, WithoutAMemoryApiTheDialogIsNeverShown)
{
    auto* d = new Bound<VoiceList>(nullptr);
    bool shown = false;
    const bool gone = selecttest::runModal<VoiceList>(d, [&](VoiceList* v) {
        shown = true;
        v->reject();
    });
    EXPECT_TRUE(gone);
    EXPECT_FALSE(shown);
}

TEST(VListBoxKeys, ReturnAndEnterAreLeftToTheDialog)
{
    VListBox list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setAccepted(true);
        QCoreApplication::sendEvent(&list, &press);
        EXPECT_FALSE(press.isAccepted());
    }
}

} // namespace

namespace {

TEST_F(VoiceListTest, PictureOfTheOpenList)
{
    auto* d = new Bound<VoiceList>(core.memAPI());
    selecttest::runModal<VoiceList>(d, [&](VoiceList* v) {
        EXPECT_TRUE(v->grab().save(QStringLiteral(CORLISS_GALLERY_DIR "/voice_list.png")));
        v->CancelButton->click();
    });
}

} // namespace
