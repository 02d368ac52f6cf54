// The store dialog on a real core: names, destination banks, and a store
// that reaches the library or, when it fails, changes nothing.

#include "SelectRig.h"

#include <StoreDialog.h>

#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <CVceMem.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <IHalvarVoiceData.h>
#include <winui/winui.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using selecttest::Bound;
using testsupport::CoreRig;

// Message boxes answered at once and remembered.
struct Boxes {
    Boxes()
    {
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
            texts << text;
            return QMessageBox::Ok;
        });
    }
    ~Boxes() { WinUI::setMessageBoxHook(nullptr); }
    QStringList texts;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.ready());
        doc = core.voiceData();
        ASSERT_NE(doc, nullptr);
    }
    // The first editable bank, and its name.
    short userBank()
    {
        for (short b = 0; !doc->bankName(b).isEmpty(); ++b)
            if (doc->isBankEditable(b) && !doc->bankName(b).contains(QLatin1String("Current")))
                return b;
        return -1;
    }
    QString nameAt(short bank, short voice)
    {
        QString category;
        return doc->voiceNameCategory(bank, voice, category);
    }
    // Stores with the name typed, from inside the modal run.
    QString storeAs(const QString& typed, int row)
    {
        auto* d = new Bound<StoreDialog>(core.memAPI());
        QString shownName;
        selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
            shownName = s->cVoiceNameEdit->text();
            s->cVoiceNameEdit->setText(typed);
            if (QTreeWidgetItem* item = s->cVoiceList->topLevelItem(row)) {
                s->cVoiceList->setCurrentItem(item);
                item->setSelected(true);
            }
            s->StoreButton->click();
            if (s->isVisible())
                s->CancelButton_clicked();
        });
        return shownName;
    }

    CoreRig core;
    IHalvarVoiceData* doc = nullptr;
    Boxes boxes;
};

TEST_F(StoreTest, DestinationsAreTheEditableBanksOfTheEditVoicesKind)
{
    const short user = userBank();
    ASSERT_GE(user, 0);
    ASSERT_TRUE(doc->loadToEditBuffer(user, 4, false));
    auto* d = new Bound<StoreDialog>(core.memAPI());
    QList<int> banks;
    int selectedRow = -1, comboRow = -1;
    QString firstNumber;
    selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
        banks = s->bankNumbers();
        comboRow = s->MemBankComboBox->currentIndex();
        if (QTreeWidgetItem* item = s->cVoiceList->currentItem())
            selectedRow = s->cVoiceList->indexOfTopLevelItem(item);
        if (QTreeWidgetItem* first = s->cVoiceList->topLevelItem(0))
            firstNumber = first->text(0);
        s->CancelButton_clicked();
    });
    ASSERT_FALSE(banks.isEmpty());
    const QString prefix = doc->bankName(user).left(4);
    for (int b : banks) {
        EXPECT_TRUE(doc->isBankEditable(static_cast<short>(b)));
        EXPECT_TRUE(doc->bankName(static_cast<short>(b)).contains(prefix));
        EXPECT_FALSE(doc->bankName(static_cast<short>(b)).contains(QLatin1String("Current")));
    }
    EXPECT_EQ(banks.value(comboRow), user);
    EXPECT_EQ(selectedRow, 4);
    EXPECT_EQ(firstNumber, QStringLiteral("  1"));
}

TEST_F(StoreTest, StoredUnderTheTypedNameOrUntitled)
{
    const short user = userBank();
    ASSERT_TRUE(doc->loadToEditBuffer(user, 0, false));
    struct Case {
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("MyPad"), QStringLiteral("MyPad")},
        {QString(), QStringLiteral("Untitled")},
        {QStringLiteral("   "), QStringLiteral("Untitled")},
        {QString::fromUtf8("Pad\xC2\xA5"), QStringLiteral("Pad\\")},
    };
    short voice = 5;
    for (const Case& c : cases) {
        ASSERT_TRUE(doc->loadToEditBuffer(user, 0, false));
        storeAs(c.typed, voice);
        EXPECT_EQ(nameAt(user, voice).trimmed(), c.stored) << c.typed.toStdString();
        ++voice;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(StoreTest, ANameBeyondAsciiIsRefusedAndTheOpeningNameComesBack)
{
    const short user = userBank();
    ASSERT_TRUE(doc->loadToEditBuffer(user, 0, false));
    const QString before = nameAt(user, 7);
    auto* d = new Bound<StoreDialog>(core.memAPI());
    QString afterWarning, opening;
    bool open = false;
    selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
        opening = s->cVoiceNameEdit->text();
        s->cVoiceNameEdit->setText(QString::fromUtf8("Caf\xC3\xA9"));
        s->cVoiceList->setCurrentItem(s->cVoiceList->topLevelItem(7));
        s->cVoiceList->topLevelItem(7)->setSelected(true);
        s->StoreButton->click();
        open = s->isVisible();
        afterWarning = s->cVoiceNameEdit->text();
        s->CancelButton_clicked();
    });
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Use the ASCII characters only")});
    EXPECT_TRUE(open);
    EXPECT_EQ(afterWarning, opening);
    EXPECT_EQ(nameAt(user, 7), before);
}

// A failed store leaves the edit voice's name as it was; a field left as it
// was writes nothing on the way (no rename and no write back).
TEST_F(StoreTest, AFailedStoreKeepsTheOldNameAndSaysSo)
{
    const short user = userBank();
    struct Case {
        const char* typed; // null: the field is left as it opened
        bool writes;
    };
    const Case cases[] = {{"NewName", true}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "unchanged");
        boxes.texts.clear();
        ASSERT_TRUE(doc->loadToEditBuffer(user, 0, false));
        // A number past the bank's last voice cannot be stored.
        auto* d = new Bound<StoreDialog>(core.memAPI());
        bool open = false;
        QString oldName;
        QSignalSpy writes(core.document(), SIGNAL(editVoiceNameChanged(const QString&, int)));
        int written = -1;
        selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
            oldName = s->cVoiceNameEdit->text();
            if (c.typed)
                s->cVoiceNameEdit->setText(QString::fromLatin1(c.typed));
            s->cVoiceList->setSortingEnabled(false);
            for (int i = 0; i < 600; ++i)
                new QTreeWidgetItem(s->cVoiceList, {QStringLiteral("x"), QStringLiteral("x")});
            QTreeWidgetItem* last = s->cVoiceList->topLevelItem(s->cVoiceList->topLevelItemCount() - 1);
            s->cVoiceList->setCurrentItem(last);
            last->setSelected(true);
            writes.clear();
            s->StoreButton->click();
            written = static_cast<int>(writes.size());
            open = s->isVisible();
            s->CancelButton_clicked();
        });
        EXPECT_TRUE(open);
        EXPECT_FALSE(oldName.isEmpty());
        EXPECT_EQ(doc->getEditVoiceName().trimmed(), oldName);
        EXPECT_EQ(written > 0, c.writes) << written;
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The voice could not be stored.")});
    }
}

// A bank received with one voice's name starting with a zero byte: every
// voice of the bank stays a place to store to, and that one is listed with
// a stand-in for the byte, as every window shows it.
TEST_F(StoreTest, EveryVoiceOfTheBankIsListedAlsoPastANamelessOne)
{
    const short user = userBank();
    ASSERT_GE(user, 0);
    CVceMem& vm = core.api()->synth()->controller()->vceMem();
    const VCEMEM_INFO* info = vm.category(user);
    ASSERT_NE(info, nullptr);
    const int count = static_cast<int>(info->voices.size());
    ASSERT_GT(count, 20);
    uint8_t* name = nullptr;
    int size = 0;
    uint8_t range = 0;
    ASSERT_TRUE(vm.voiceDataLocation(user, 8, info->nameAdrs.data(), &name, &size, &range));
    ASSERT_NE(name, nullptr);
    name[0] = 0;
    const QString stored = nameAt(user, 8);
    ASSERT_TRUE(stored.startsWith(QChar(0))) << "a zero byte is a byte of the name";
    ASSERT_TRUE(doc->loadToEditBuffer(user, 0, false));

    auto* d = new Bound<StoreDialog>(core.memAPI());
    int rows = 0;
    QString ninth, last;
    selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
        rows = s->cVoiceList->topLevelItemCount();
        if (QTreeWidgetItem* item = s->cVoiceList->topLevelItem(8))
            ninth = item->text(0) + QLatin1Char('|') + item->text(1);
        if (QTreeWidgetItem* item = s->cVoiceList->topLevelItem(rows - 1))
            last = item->text(0);
        s->cVoiceList->scrollToItem(s->cVoiceList->topLevelItem(12));
        EXPECT_TRUE(s->grab().save(QStringLiteral(CORLISS_GALLERY_DIR "/store_dialog_nameless_voice.png")));
        s->CancelButton_clicked();
    });
    EXPECT_EQ(rows, count);
    EXPECT_EQ(ninth, QStringLiteral("  9|") + QChar(0x00B7) + stored.mid(1));
    EXPECT_EQ(last, QString::asprintf("%3d", count));

    // A voice past the nameless one is stored over as any other.
    storeAs(QStringLiteral("PastNine"), 20);
    EXPECT_EQ(nameAt(user, 20).trimmed(), QStringLiteral("PastNine"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

} // namespace

namespace {

TEST_F(StoreTest, PictureOfTheOpenDialog)
{
    ASSERT_TRUE(doc->loadToEditBuffer(userBank(), 2, false));
    auto* d = new Bound<StoreDialog>(core.memAPI());
    selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
        EXPECT_TRUE(s->grab().save(QStringLiteral(CORLISS_GALLERY_DIR "/store_dialog.png")));
        s->CancelButton_clicked();
    });
}

} // namespace

namespace {

// The name column is wider than the list: choosing a row, by a click on
// either column or by the keys, brings it into view up or down and never
// slides the list sideways, whichever way the user had scrolled it.
TEST_F(StoreTest, ChoosingARowNeverScrollsTheListSideways)
{
    ASSERT_TRUE(doc->loadToEditBuffer(userBank(), 2, false));
    auto* d = new Bound<StoreDialog>(core.memAPI());
    selecttest::runModal<StoreDialog>(d, [&](StoreDialog* s) {
        QTreeWidget* list = s->cVoiceList;
        QScrollBar* across = list->horizontalScrollBar();
        ASSERT_GT(across->maximum(), 0) << "the list is not wider than its window";
        struct Case {
            int startAcross; // 0: at the left edge, -1: scrolled right to the end
            int row;
            int column;
        };
        const Case cases[] = {{0, 3, 1}, {0, 5, 0}, {-1, 4, 1}, {-1, 6, 0}};
        for (const Case& c : cases) {
            const int start = c.startAcross < 0 ? across->maximum() : c.startAcross;
            across->setValue(start);
            QTreeWidgetItem* item = list->topLevelItem(c.row);
            ASSERT_NE(item, nullptr);
            // Inside the column where it shows, else at the list's left edge.
            const int x = std::clamp(list->header()->sectionViewportPosition(c.column) + 4, 2,
                                     list->viewport()->width() - 2);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, list->visualItemRect(item).center().y()));
            // The view brings a clicked row into view once a double click
            // can no longer come.
            QTest::qWait(QApplication::doubleClickInterval() + 200);
            EXPECT_EQ(list->currentItem(), item) << "row " << c.row;
            EXPECT_EQ(across->value(), start) << "row " << c.row << " column " << c.column;
        }
        across->setValue(0);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), list->topLevelItemCount() - 1);
        EXPECT_GT(list->verticalScrollBar()->value(), 0) << "the last row was not brought into view";
        EXPECT_EQ(across->value(), 0);
        EXPECT_EQ(list->header()->sectionViewportPosition(0), 0) << "the \"No.\" column is out of sight";
        s->CancelButton_clicked();
    });
}

} // namespace
