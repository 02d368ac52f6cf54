// The arpeggio and wave lists on a real core: which row a value opens on,
// the value each row writes, and Cancel.

#include "SelectRig.h"

#include <MapMemAPI.h>

#include <SelectDialogs.h>
#include <VListBox.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using testsupport::CoreRig;

// These names go both to a dialog, as its list address, and to value() and setValue(), so the test
// and the dialog reach the same parameter.
const QString kArpType = QStringLiteral("00kNormalCommonExtra/kNrmComARPType");
const QString kArpSF1 = QStringLiteral("00kNormalCommonExtra/kNrmComARPSF1");
const QString kWave = QStringLiteral("00kNormalElement/kNrmElmWaveNumber");

// The base constructor has finished before these members are set, so the dialog can get its memory
// and address from the overrides only afterwards, as when execute() runs. The memory API is
// borrowed and must outlive the dialog.
class ArpBound : public ArpSelectDialog {
public:
    ArpBound(IMemAPI* api, QString address, bool range = false)
        : m_api(api), m_address(std::move(address)), m_range(range)
    {
    }
    IMemAPI* memAPI() override { return m_api; }
    QString listAddress() override { return m_address; }
    bool rangeFromParameter() override { return m_range; }
    QString listCaption() override { return QStringLiteral("Arp Select Dialog"); }

private:
    IMemAPI* m_api;
    QString m_address;
    bool m_range;
};

class WaveBound : public WaveSelectDialog {
public:
    WaveBound(IMemAPI* api, QString address) : m_api(api), m_address(std::move(address)) {}
    IMemAPI* memAPI() override { return m_api; }
    QString listAddress() override { return m_address; }

private:
    IMemAPI* m_api;
    QString m_address;
};

struct Param {
    int block, param, index;
};

// Takes the first record without looking at the count, so the name has to resolve to at least one.
// The numbers are copied out before the records are freed.
Param resolve(IMemAPI* api, const QString& name)
{
    IMemAPI::TAddressList list;
    api->MAPI_resolveNamedAddress(&list, name);
    Param p{list.records[0].block, list.records[0].param, list.records[0].index};
    IMemAPI::freeAddressRecords(list.records);
    return p;
}

// Each test gets a fresh fixture, and with it a CoreRig of its own, so no value carries over from
// one test to the next.
class SelectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(core.ready()); }
    // The instance is the address's own unless one is given.
    int value(const QString& name, int instance = -1)
    {
        const Param p = resolve(core.memAPI(), name);
        // A negative instance selects the index the address resolved to. value(kWave, 2) overrides
        // it and reads the third element instead.
        return core.memAPI()->MAPI_getValue(p.block, p.param, instance < 0 ? p.index : instance, 0, nullptr);
    }
    void setValue(const QString& name, int v, int instance = -1)
    {
        const Param p = resolve(core.memAPI(), name);
        ASSERT_EQ(core.memAPI()->MAPI_setValue(p.block, p.param, instance < 0 ? p.index : instance, v, 0, 1), S_OK);
        // Forgets what the setup itself sent, so that a later look at sent() counts only the
        // dialog's messages.
        core.port.clear();
    }
    CoreRig core;
};

TEST_F(SelectTest, ArpeggioTypesOpenOnTheirBankAndRow)
{
    struct Case {
        QString address;
        int value;
        int bank;
        int rowValue;
    };
    // One case for each bank. User values start at 8192, so 8195 lies in bank 1 at a value whose
    // low part is 3, while 5 is a preset. kNoType has a bank to itself, which kArpSF1 offers.
    const Case cases[] = {
        {kArpType, 5, 0, 5},
        {kArpType, 8195, 1, 8195},
        {kArpSF1, ArpSelectDialog::kNoType, 2, ArpSelectDialog::kNoType},
    };
    for (const Case& c : cases) {
        setValue(c.address, c.value);
        // Not deleted here: execute() and the flush of deferred deletes in runModal may leave the
        // pointer dangling. Whatever is checked later is therefore copied into locals during the
        // run.
        auto* d = new ArpBound(core.memAPI(), c.address);
        int bank = -1, shown = -1, rows = -1;
        QString caption;
        // The template argument is spelled out because a lambda cannot be deduced as a
        // std::function; it also lets the callback take the base class.
        selecttest::runModal<ArpSelectDialog>(d, [&](ArpSelectDialog* a) {
            bank = a->BankCombo->currentIndex();
            shown = a->rowValue(a->ArpListBox->currentRow());
            rows = a->ArpListBox->count();
            caption = a->windowTitle();
            a->OKButton->click();
        });
        EXPECT_EQ(bank, c.bank) << c.value;
        EXPECT_EQ(shown, c.rowValue) << c.value;
        EXPECT_EQ(caption, QStringLiteral("Arp Select Dialog"));
        EXPECT_EQ(value(c.address), c.value) << "OK kept the opening value";
        if (c.bank == 1) {
            EXPECT_EQ(rows, 256);
        }
    }
}

TEST_F(SelectTest, NoTypeWritesItsValueAndPickingBanksWritesTheirFirstEntry)
{
    // 10 differs from all three values the bank picks write, so finding it again at the end proves
    // that Cancel wrote it.
    setValue(kArpSF1, 10);
    auto* d = new ArpBound(core.memAPI(), kArpSF1);
    int afterUser = -1, afterPreset = -1, afterNoType = -1;
    selecttest::runModal<ArpSelectDialog>(d, [&](ArpSelectDialog* a) {
        ASSERT_EQ(a->BankCombo->count(), 3);
        a->selectBank(1);
        // Read between the picks, with the dialog still open: a pick writes to the memory at once
        // and does not wait for OK.
        afterUser = value(kArpSF1);
        a->selectBank(0);
        afterPreset = value(kArpSF1);
        a->selectBank(2);
        afterNoType = value(kArpSF1);
        a->CancelButton->click();
    });
    EXPECT_EQ(afterUser, 8192);
    EXPECT_EQ(afterPreset, 0);
    EXPECT_EQ(afterNoType, 0x3FFF);
    EXPECT_EQ(value(kArpSF1), 10) << "Cancel writes the opening value back";
}

TEST_F(SelectTest, EachRowWritesTheValueItStandsFor)
{
    // The rows are the values with a text; moving down writes the next
    // listed value, which need not be the row's number.
    setValue(kArpType, 0);
    auto* d = new ArpBound(core.memAPI(), kArpType);
    bool consistent = true;
    int moves = 0;
    selecttest::runModal<ArpSelectDialog>(d, [&](ArpSelectDialog* a) {
        a->ArpListBox->setFocus();
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(a->ArpListBox, Qt::Key_Down);
            ++moves;
            // Compares the memory with the row's value after each key, not just at the end. One
            // mismatch keeps the flag false for good.
            consistent = consistent && value(kArpType) == a->rowValue(a->ArpListBox->currentRow());
        }
        a->OKButton->click();
    });
    EXPECT_EQ(moves, 5);
    EXPECT_TRUE(consistent);
    EXPECT_EQ(value(kArpType), 5);
    // One message for each key press. Since setValue() cleared the port, this also shows that
    // neither opening on a listed value nor OK sent anything.
    EXPECT_EQ(core.port.sent().size(), 5);
}

TEST_F(SelectTest, WaveListsOfElementsAndTheirRows)
{
    // Editor 42's list: element 1 of the normal voice, instance 0.
    setValue(kWave, 100, 0);
    // Instances count from 0 and setElement() from 1, so element 3 is instance 2. The two elements
    // hold different waves, so that opening on or writing to the wrong one shows.
    setValue(kWave, 200, 2);
    auto* d = new WaveBound(core.memAPI(), kWave);
    d->setElement(3);
    int instance = -1, first = -1, current = -1, max = -1;
    bool bankHidden = false;
    selecttest::runModal<WaveSelectDialog>(d, [&](WaveSelectDialog* w) {
        instance = w->instance();
        first = w->rowValue(0);
        current = w->rowValue(w->WaveListBox->currentRow());
        max = w->maximum();
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents.
        bankHidden = w->BankCombo->isHidden() && w->textLabel1->isHidden();
        w->WaveListBox->setFocus();
        // Moves off 200 first, so that Cancel has a change to undo.
        QTest::keyClick(w->WaveListBox, Qt::Key_Down);
        w->CancelButton->click();
    });
    EXPECT_EQ(instance, 2);
    EXPECT_EQ(current, 200);
    EXPECT_EQ(first, 1) << "a 1-based range lists value 1 first";
    EXPECT_GT(max, 1024);
    EXPECT_TRUE(bankHidden);
    EXPECT_EQ(value(kWave, 2), 200) << "Cancel wrote the opening value back";
    EXPECT_EQ(value(kWave, 0), 100) << "another element's wave is untouched";
}

TEST_F(SelectTest, WithoutAMemoryApiNothingIsReadOrWritten)
{
    auto* a = new ArpBound(nullptr, kArpType);
    int rows = -1, banks = -1;
    selecttest::runModal<ArpSelectDialog>(a, [&](ArpSelectDialog* d) {
        rows = d->ArpListBox->count();
        banks = d->BankCombo->count();
        d->CancelButton->click();
    });
    EXPECT_EQ(rows, 0);
    // Only the preset and user banks remain; the third one seen with kArpSF1 is absent.
    EXPECT_EQ(banks, 2);

    auto* w = new WaveBound(nullptr, kWave);
    // Starts as true so that a callback that never runs fails the test; rows still holds 0 from
    // the first dialog and could not tell.
    bool bankShown = true;
    selecttest::runModal<WaveSelectDialog>(w, [&](WaveSelectDialog* d) {
        rows = d->WaveListBox->count();
        bankShown = d->BankCombo->isVisible();
        d->CancelButton->click();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(bankShown);
    EXPECT_TRUE(core.port.sent().isEmpty());
}

} // namespace

namespace {

// A memory of two parameters whose value texts have a gap, as a list
// whose rows are not its values.
class GapMemAPI : public MapMemAPI {
public:
    GapMemAPI()
    {
        // The values run from 0 to 6 here and from 1 to 8 for the wave. The numbers 0x20 and 0x01
        // must agree with the record made in MAPI_resolveNamedAddress() and with the calls of
        // at().
        addParameter(QStringLiteral("00kTest/kArp"), 0x20, 0, 0x01, 0, 6, 0);
        addParameter(QStringLiteral("00kTest/kWave"), 0x21, 0, 0x02, 1, 8, 1);
        // Values 2 and 3 have an empty text for both parameters, since the function looks at the
        // value alone. The arpeggio rows thus stand for 0, 1, 4, 5 and 6: row 2 is value 4.
        setTextFunction([](int, int, int v, QPixmap*) { return v == 2 || v == 3 ? QString() : QString::number(v); });
    }
    ~GapMemAPI() override { terminate(); }
    HRESULT MAPI_resolveNamedAddress(TAddressList* list, const QString& name) override
    {
        // Emptied first, because an unknown name also returns S_OK; only the zero count and the
        // null records tell the caller that nothing was found.
        list->count = 0;
        list->records = nullptr;
        const int high = name == QLatin1String("00kTest/kArp") ? 0x20 : name == QLatin1String("00kTest/kWave") ? 0x21 : 0;
        if (!high)
            return S_OK;
        // Taken from the interface's own allocator, the counterpart of the freeAddressRecords()
        // with which a caller releases the records.
        list->records = allocAddressRecords(1);
        list->records[0] = {static_cast<qint16>(high), 0, static_cast<qint16>(high == 0x20 ? 1 : 2), 0, 1};
        list->count = 1;
        return S_OK;
    }
    int at(int high, int low) { return MAPI_getValue(high, low, 0, 0, nullptr); }
};

TEST(SelectRows, RowsAfterAValueWithoutTextWriteTheirOwnValue)
{
    GapMemAPI api;
    // Passing true makes rangeFromParameter() answer yes; the rows expected below span the
    // parameter's own 0 to 6, less the two values without text.
    auto* a = new ArpBound(&api, QStringLiteral("00kTest/kArp"), true);
    QList<int> written;
    selecttest::runModal<ArpSelectDialog>(a, [&](ArpSelectDialog* d) {
        for (int row = 0; row < d->ArpListBox->count(); ++row) {
            d->ArpListBox->setCurrentRow(row);
            // Choosing a row has to write immediately, as OK is clicked only after the loop. A
            // dialog that wrote row numbers would give 2 where 4 is expected.
            written << api.at(0x20, 0x01);
        }
        d->OKButton->click();
    });
    EXPECT_EQ(written, (QList<int>{0, 1, 4, 5, 6}));

    auto* w = new WaveBound(&api, QStringLiteral("00kTest/kWave"));
    written.clear();
    selecttest::runModal<WaveSelectDialog>(w, [&](WaveSelectDialog* d) {
        for (int row = 0; row < d->WaveListBox->count(); ++row) {
            d->WaveListBox->setCurrentRow(row);
            written << api.at(0x21, 0x02);
        }
        d->OKButton->click();
    });
    // A range from 1 to at most 1024: the first row is value 1.
    EXPECT_EQ(written, (QList<int>{1, 4, 5, 6, 7, 8}));
}

} // namespace

namespace {

// Pictures of the open lists, kept in the build folder for review.
TEST(SelectGallery, PicturesOfTheOpenLists)
{
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    const QString dir = QStringLiteral(CORLISS_GALLERY_DIR);
    auto* a = new ArpBound(core.memAPI(), QStringLiteral("00kNormalCommonExtra/kNrmComARPType"));
    selecttest::runModal<ArpSelectDialog>(a, [&](ArpSelectDialog* d) {
        // Grabbed inside the modal run, while the dialog is shown and filled. save() creates no
        // folders, so the gallery folder must exist beforehand or the check fails.
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/arp_select.png")));
        d->OKButton->click();
    });
    auto* w = new WaveBound(core.memAPI(), QStringLiteral("00kNormalElement/kNrmElmWaveNumber"));
    w->setElement(1);
    selecttest::runModal<WaveSelectDialog>(w, [&](WaveSelectDialog* d) {
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/wave_select.png")));
        d->OKButton->click();
    });
}

} // namespace

namespace {

// A translation that knows the bank names only in the dialogs' own contexts.
class DialogContextTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded reports itself empty; this one makes its texts in code and
    // has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QByteArray c(context);
        // The QByteArray wrappers make these comparisons of text; two plain char pointers would be
        // compared by address.
        if ((c == "ArpSelectDialog" || c == "WaveSelectDialog") && QByteArray(source) == "Preset")
            return QStringLiteral("Werk");
        // A null string means "not known here", so Qt goes on to other translators and finally to
        // the source text. That is why "User" stays as it is.
        return QString();
    }
};

TEST(SelectTexts, TheBankNamesAreTranslatedInTheDialogsOwnContext)
{
    DialogContextTranslator translator;
    // Installed before the dialogs are built, since their constructors fill the bank lists. The
    // combo boxes keep the strings they were given, so the translator can go before the checks.
    QCoreApplication::installTranslator(&translator);
    // These two are never executed, so they can live on the stack, unlike the dialogs handed to
    // runModal.
    ArpSelectDialog arp(nullptr, "arp", false, {});
    WaveSelectDialog wave(nullptr, "wave", false, {});
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(arp.BankCombo->itemText(0), QStringLiteral("Werk"));
    EXPECT_EQ(wave.BankCombo->itemText(0), QStringLiteral("Werk"));
    EXPECT_EQ(arp.BankCombo->itemText(1), QStringLiteral("User"));
}

} // namespace
