// The population helper, the launcher and the adapter driven directly:
// the tables of label pairing, address rewriting, value lists, channels
// and the label scan, and the faults mended in them.

#include <DetailDialogsIEditorExtensions.h>
#include <DetailDialogsPopulationHelper.h>
#include <DetailDialogsSlotHelper.h>
#include <Fenwick.h>
#include <InsertionEffect.h>
#include <DrumKeyDetail.h>
#include <ELDetail.h>
#include <PluginElementDetail.h>
#include <ReverbChorus.h>
#include <CtrlSet.h>
#include <Arpeggio.h>
#include <PortamentoDetail.h>

#include <AddOnRig.h>
#include <MapMemAPI.h>
#include <RecordingServices.h>

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CTextSlider.h>
#include <SharedSettings.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <CSimpleNotifier.h>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A map memory API that also resolves named addresses: the index byte as
// written, the parameter by the rest of the address. Parameter names are
// "name@channel", so a label shows which channel it was asked for.
class FakeMemAPI : public MapMemAPI {
public:
    // The function captures this and reads names at each call, so a test can change names after
    // the API is attached and the next refresh sees the new text.
    FakeMemAPI()
    {
        setTextFunction([this](int channel, int table, int value, QPixmap*) {
            // Table 1 yields a parameter name and other tables a value text. With names holding 3
            // -> "Level", channel 3 gives "Level@3", a channel without an entry gives "name@0",
            // and value 2 in another table gives "v2".
            if (table == 1)
                return names.value(channel, QStringLiteral("name")) + QLatin1Char('@') + QString::number(channel);
            return QStringLiteral("v%1").arg(value);
        });
    }
    // Registers a parameter twice: in the base class by its numeric address with a middle byte of
    // 0, and here by its name without the two index digits. "00kX/kY" and "FEkX/kY" therefore
    // share one entry, and adding the same name again replaces the pair held for it.
    void add(const QString& address, int high, int low, int min, int max, int value = 0)
    {
        addParameter(address, high, 0, low, min, max, value);
        m_where.insert(address.mid(2), {high, low});
    }
    // An unknown name or a prefix that is not hexadecimal still returns 0, so a caller has to look
    // at the count to tell whether anything was found.
    HRESULT MAPI_resolveNamedAddress(TAddressList* list, const QString& address) override
    {
        // The list is emptied before the lookup so that the early return leaves a valid empty
        // result instead of whatever the caller passed in.
        list->count = 0;
        list->records = nullptr;
        bool ok = false;
        const int index = address.left(2).toInt(&ok, 16);
        auto it = m_where.constFind(address.mid(2));
        if (!ok || it == m_where.constEnd())
            return 0;
        list->records = allocAddressRecords(1);
        list->records[0].block = qint16(it->first);
        // The narrowing to qint8 gives the index its sign: "FE" parses as 254 and becomes -2, the
        // current instance, while "00" and "01" stay 0 and 1.
        list->records[0].index = qint16(qint8(index));
        list->records[0].param = qint16(it->second);
        list->count = 1;
        return 0;
    }
    QHash<int, QString> names; // channel -> name text

private:
    // Address without its two index digits -> high and low byte.
    QHash<QString, QPair<int, int>> m_where;
};

// A dialog with one tab widget and one page, as every detail form has.
struct Dialog {
    // Member order matters here. Members are destroyed in reverse, so the helper goes first, while
    // the dialog, the map and the API it points to are still alive.
    QDialog dialog;
    QTabWidget* tabs = new QTabWidget(&dialog);
    // Made without a parent; addTab() in the constructor hands it to the tab widget, and the
    // dialog frees it from then on.
    QWidget* page = new QWidget;
    QMap<QString, QString> map;
    FakeMemAPI api;
    DetailDialogsPopulationHelper helper{&dialog};

    // The helper receives a pointer to the map, so tests can fill the map after construction as
    // long as they do so before attach().
    Dialog()
    {
        tabs->addTab(page, QStringLiteral("PAGE"));
        helper.setLabelMap(&map);
    }
    // The object name is the key under which the label map finds the label. Positions are relative
    // to the page, as they are for control(), so the two can be compared directly.
    QLabel* label(const char* name, const QString& text, int x, int y)
    {
        auto* l = new QLabel(text, page);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, 60, 16);
        return l;
    }
    // Creates a control of type W on the page. Call it before attach(), which rewrites and binds
    // the addresses found at that moment.
    template <class W = CTextSlider>
    W* control(const char* name, const QString& address, int x, int y)
    {
        W* w = nullptr;
        // CTextSlider takes a third constructor argument and the other controls used here take
        // two. The choice has to be made at compile time, since the branch not taken would not
        // compile for the given W.
        if constexpr (std::is_same_v<W, CTextSlider>)
            w = new CTextSlider(page, name, {});
        else
            w = new W(page, name);
        w->setNamedAddress(address);
        w->setGeometry(x, y, 60, 16);
        return w;
    }
    // Connects everything in the order the helper needs: the memory API first, because
    // setVoiceKind() is ignored without one, then the kind, so that addresses are rewritten before
    // slotInitialise() binds the controls and names the labels.
    void attach(int kind = kVoiceKindNormal)
    {
        helper.memAPI = &api;
        helper.setVoiceKind(kind);
        api.MAPI_connectEditor(&dialog, 0);
        helper.slotInitialise();
    }
};

// --- pairing

struct PairCase {
    // Offset of the control's top left corner from that of the label, which sits at (100, 100).
    int dx, dy;
    bool paired;
};
// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as PairCase. Without it a failing case is printed as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << "dx " << c.dx << " dy " << c.dy;
}
class Pairing : public ::testing::TestWithParam<PairCase> {};

// Places one label and one control per case, so the result depends on the offset alone and no
// second label can compete.
TEST_P(Pairing, LabelAboveWithinReach)
{
    const PairCase& c = GetParam();
    Dialog d;
    QLabel* l = d.label("textLabel1", QStringLiteral("Level"), 100, 100);
    CTextSlider* s = d.control("cTextSlider1", QString(), 100 + c.dx, 100 + c.dy);
    d.attach();
    EXPECT_EQ(d.helper.labelOf(s), c.paired ? l : nullptr);
    EXPECT_EQ(d.helper.labelOf(l), l) << "a label is its own pair";
}

// The cases stand on both sides of each limit. A control pairs when it lies 0 to 24 below the
// label and from 10 to its left up to 200 to its right, limits included: dy 24 pairs and 25 does
// not, dx -10 pairs and -11 does not.
INSTANTIATE_TEST_SUITE_P(Table, Pairing,
                         ::testing::Values(PairCase{0, 0, true}, PairCase{0, 24, true}, PairCase{0, 25, false},
                                           PairCase{0, -1, false}, PairCase{-10, 16, true}, PairCase{-11, 16, false},
                                           PairCase{200, 16, true}, PairCase{201, 16, false}));

TEST(PopulationHelper, TheNearestLabelWinsAndHotSpotsAreNoPartners)
{
    Dialog d;
    QLabel* far = d.label("textLabel1", QStringLiteral("Far"), 100, 80);
    QLabel* near = d.label("textLabel2", QStringLiteral("Near"), 100, 96);
    auto* hot = new CHotspotLabel(d.page, "hot");
    hot->setText(QStringLiteral("Hot"));
    hot->setGeometry(400, 100, 60, 16);
    CTextSlider* s = d.control("cTextSlider1", QString(), 100, 112);
    // This slider is 16 below the hot spot at the same x, an offset that pairs with a plain
    // QLabel, so the null result comes from the label's type and not from its distance.
    CTextSlider* underHot = d.control("cTextSlider2", QString(), 400, 116);
    d.attach();
    EXPECT_EQ(d.helper.labelOf(s), near);
    EXPECT_NE(d.helper.labelOf(s), far);
    EXPECT_EQ(d.helper.labelOf(underHot), nullptr);
    // Being no partner for controls does not stop a hot spot from being its own pair.
    EXPECT_EQ(d.helper.labelOf(hot), hot);
}

// Two labels at the same distance: the one first in key order (the lower
// address) wins, whichever was made first (the labels are made so the
// first has the higher address).
TEST(PopulationHelper, TiesGoToTheLabelFirstInKeyOrder)
{
    // Several rounds are run because the heap decides which of the two labels gets the lower
    // address.
    for (int round = 0; round < 4; ++round) {
        Dialog d;
        // Both labels start without a parent so that their order among the page's children can be
        // chosen once their addresses are known.
        auto* a = new QLabel(QStringLiteral("Left"));
        auto* b = new QLabel(QStringLiteral("Right"));
        // std::less gives a total order over unrelated pointers, which the built-in < does not
        // guarantee. With it as the comparison, std::max picks the label with the higher address.
        QLabel* first = std::max(a, b, std::less<QLabel*>());
        QLabel* second = first == a ? b : a;
        first->setParent(d.page);
        second->setParent(d.page);
        first->setObjectName(QStringLiteral("first"));
        second->setObjectName(QStringLiteral("second"));
        // The slider at x 100 is 10 to the right of one label and 10 to the left of the other,
        // both 16 above it. The distances are equal and both are within reach, so the key order
        // has to decide.
        first->setGeometry(90, 100, 60, 16);
        second->setGeometry(110, 100, 60, 16);
        CTextSlider* s = d.control("cTextSlider1", QString(), 100, 116);
        d.attach();
        EXPECT_EQ(d.helper.labelOf(s), second) << "round " << round;
    }
}

// --- addresses

struct RewriteCase {
    // Passed to setVoiceKind() as a plain number, so that values without a rewrite of their own
    // can be covered too.
    int kind;
    const char* expected;
};
void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << "kind " << c.kind;
}
class Rewrite : public ::testing::TestWithParam<RewriteCase> {};

// Neither slotInitialise() nor a connected editor is needed here: setVoiceKind() rewrites the
// addresses at once, provided the memory API is set.
TEST_P(Rewrite, BlockAndParameterFollowTheVoiceKind)
{
    const RewriteCase& c = GetParam();
    Dialog d;
    CTextSlider* onPage = d.control("cTextSlider1", QStringLiteral("00kNormalCommonInsA/kNrmInsAParam1"), 0, 0);
    CTextSlider* empty = d.control("cTextSlider2", QString(), 0, 40);
    // A direct child of the dialog, outside the tab page, so a rewrite that walked the pages alone
    // would miss it.
    auto* onDialog = new CFader(&d.dialog, "cFader1");
    onDialog->setNamedAddress(QStringLiteral("FEkNormalElement/kNrmElmLevel"));
    d.helper.memAPI = &d.api;
    d.helper.setVoiceKind(c.kind);
    EXPECT_EQ(onPage->namedAddress(), QString::fromLatin1(c.expected));
    // The same mapping can be asked for without a control and follows the kind set last.
    EXPECT_EQ(d.helper.rewriteAddress(QStringLiteral("00kNormalCommonInsA/kNrmInsAParam1")),
              QString::fromLatin1(c.expected));
    EXPECT_TRUE(empty->namedAddress().isEmpty());
    // Derives the element address from the block name in the expected text, so the table needs no
    // second column. The index "FE" must survive the rewrite unchanged.
    const QString element = QString::fromLatin1(c.expected).contains(QLatin1String("Drum"))
                                ? QStringLiteral("FEkDrumElement/kDrmElmLevel")
                                : QString::fromLatin1(c.expected).contains(QLatin1String("Plugin"))
                                      ? QStringLiteral("FEkPluginElement/kPlgElmLevel")
                                      : QStringLiteral("FEkNormalElement/kNrmElmLevel");
    EXPECT_EQ(onDialog->namedAddress(), element) << "the dialog's own children are rewritten too";
}

// Kinds 2 and 3 change the address; 0, 1 and 4 leave it alone. For kind 3 "Normal" becomes "Drum"
// in the block and "kNrm" becomes "kDrm" in the parameter, while the index "00" and the remaining
// text are kept.
INSTANTIATE_TEST_SUITE_P(Table, Rewrite,
                         ::testing::Values(RewriteCase{0, "00kNormalCommonInsA/kNrmInsAParam1"},
                                           RewriteCase{1, "00kNormalCommonInsA/kNrmInsAParam1"},
                                           RewriteCase{2, "00kPluginCommonInsA/kPlgInsAParam1"},
                                           RewriteCase{3, "00kDrumCommonInsA/kDrmInsAParam1"},
                                           RewriteCase{4, "00kNormalCommonInsA/kNrmInsAParam1"}));

TEST(PopulationHelper, NoKindOrNoMemoryApiKeepsTheKindAndTheAddresses)
{
    Dialog d;
    CTextSlider* s = d.control("cTextSlider1", QStringLiteral("00kNormalCommon/kNrmComVolume"), 0, 0);
    // Without a memory API the call is dropped whole: the kind is not remembered for later, so it
    // has to be set again once the API is there.
    d.helper.setVoiceKind(kVoiceKindDrum);
    EXPECT_EQ(d.helper.voiceKind(), kVoiceKindNone) << "no memory API yet";
    EXPECT_EQ(s->namedAddress(), QStringLiteral("00kNormalCommon/kNrmComVolume"));
    d.helper.memAPI = &d.api;
    d.helper.setVoiceKind(kVoiceKindDrum);
    // Setting no kind does not undo the rewrite; the drum kind and the drum address both stay.
    d.helper.setVoiceKind(kVoiceKindNone);
    EXPECT_EQ(d.helper.voiceKind(), kVoiceKindDrum);
    EXPECT_EQ(s->namedAddress(), QStringLiteral("00kDrumCommon/kDrmComVolume"));
}

// --- value lists

TEST(PopulationHelper, ValueListsSpanTheRange)
{
    Dialog d;
    // The range includes both ends, so 0 to 2 gives three entries.
    d.api.add(QStringLiteral("00kNormalCommon/kNrmThree"), 0x40, 0x01, 0, 2);
    // With the minimum above the maximum the range is empty, and the list must come out empty too.
    d.api.add(QStringLiteral("00kNormalCommon/kNrmNone"), 0x40, 0x02, 5, 3);
    auto* three = d.control<CPopup>("cPullDownMenu1", QStringLiteral("00kNormalCommon/kNrmThree"), 0, 0);
    auto* none = d.control<CPopup>("cPullDownMenu2", QStringLiteral("00kNormalCommon/kNrmNone"), 0, 40);
    auto* menu = d.control<CPullDownMenu>("cPullDownMenu3", QStringLiteral("00kNormalCommon/kNrmThree"), 0, 80);
    d.attach();
    EXPECT_EQ(DetailDialogsPopulationHelper::valueTextList(&d.api, three), QStringLiteral("v0;v1;v2;"));
    EXPECT_EQ(DetailDialogsPopulationHelper::valueTextList(&d.api, none), QString());
    // The controls keep their lists without the closing ";".
    EXPECT_EQ(three->labels(), QStringLiteral("v0;v1;v2"));
    EXPECT_TRUE(none->labels().isEmpty());
    // Empty parts are skipped, so this comparison holds whether or not the menu keeps a closing
    // separator.
    EXPECT_EQ(menu->menuItemList().split(QLatin1Char(';'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("v0"), QStringLiteral("v1"), QStringLiteral("v2")}));
}

// --- label texts

TEST(PopulationHelper, LabelsAskTheEditChannelForTheCurrentInstance)
{
    Dialog d;
    // Registered with index "00" but looked up below with "FE"; both reach this entry because
    // add() drops the index.
    d.api.add(QStringLiteral("00kNormalElement/kNrmElmLevel"), 0x41, 0x20, 0, 127);
    d.api.add(QStringLiteral("00kNormalCommon/kNrmComVolume"), 0x40, 0x01, 0, 127);
    d.api.names.insert(3, QStringLiteral("Level"));
    // The index in the mapped address selects the channel: "FE" follows the edit channel, here 3,
    // and "00" stays on channel 0 whatever the edit channel is.
    QLabel* current = d.label("textLabelCurrent", QStringLiteral("StaticText"), 0, 0);
    QLabel* first = d.label("textLabelFirst", QStringLiteral("00kNormalCommon/kNrmComVolume"), 0, 40);
    // This name has no entry in the map, so the label keeps its text even though it reads like a
    // placeholder.
    QLabel* unmapped = d.label("textLabelUnmapped", QStringLiteral("StaticText"), 0, 80);
    QLabel* fixed = d.label("textLabelFixed", QStringLiteral("Fixed"), 0, 120);
    d.map.insert(QStringLiteral("textLabelCurrent"), QStringLiteral("FEkNormalElement/kNrmElmLevel"));
    d.map.insert(QStringLiteral("textLabelFirst"), QStringLiteral("00kNormalCommon/kNrmComVolume"));
    // Set before attach() so that the first naming of the labels already uses channel 3.
    d.helper.slotSetEditChannel(3);
    d.attach();
    EXPECT_EQ(current->text(), QStringLiteral("Level@3"));
    EXPECT_EQ(current->toolTip(), QStringLiteral("Level@3"));
    EXPECT_EQ(first->text(), QStringLiteral("name@0"));
    EXPECT_EQ(unmapped->text(), QStringLiteral("StaticText"));
    EXPECT_EQ(fixed->text(), QStringLiteral("Fixed"));
}

// A refresh asked for while one runs is dropped, not run afterwards.
TEST(PopulationHelper, AnUpdateDuringAnUpdateIsDropped)
{
    class Reentrant : public CTextSlider {
    public:
        using CTextSlider::CTextSlider;
        // Runs once, inside the next process() call, to place a second update in the middle of a
        // running one.
        std::function<void()> during;
        int processed = 0;
        void process(const quint8* data, int operation, quint32 extra) override
        {
            // Counts calls so that a nested pass would show up as extra ones.
            ++processed;
            CTextSlider::process(data, operation, extra);
            if (during) {
                // The callback is taken out and cleared before it runs. A moved-from std::function
                // is in an unspecified state, hence the explicit nullptr; if it stayed set, a
                // nested process() would call it again.
                auto f = std::move(during);
                during = nullptr;
                f();
            }
        }
    };
    Dialog d;
    d.api.add(QStringLiteral("00kNormalCommon/kNrmComVolume"), 0x40, 0x01, 0, 127);
    d.api.names.insert(0, QStringLiteral("Before"));
    QLabel* l = d.label("textLabel1", QStringLiteral("StaticText"), 0, 0);
    d.map.insert(QStringLiteral("textLabel1"), QStringLiteral("00kNormalCommon/kNrmComVolume"));
    auto* s = new Reentrant(d.page, "cTextSlider1", {});
    s->setNamedAddress(QStringLiteral("00kNormalCommon/kNrmComVolume"));
    s->setGeometry(0, 16, 60, 16);
    d.attach();
    ASSERT_EQ(l->text(), QStringLiteral("Before@0"));
    int before = s->processed;
    // Measures how often one undisturbed update processes the slider, so the test does not rely on
    // a fixed number of calls per pass.
    d.helper.slotUpdateTabs();
    const int onePass = s->processed - before;
    ASSERT_GT(onePass, 0);
    // Changes the name and asks for an update from within the running one. Had that request been
    // carried out, the label would read "After@0" and the count would exceed one pass.
    s->during = [&] {
        d.api.names.insert(0, QStringLiteral("After"));
        d.helper.slotUpdateTabs();
    };
    before = s->processed;
    d.helper.slotUpdateTabs();
    EXPECT_EQ(s->processed - before, onePass);
    // The label was named before the nested call; the next update renames it.
    EXPECT_EQ(l->text(), QStringLiteral("Before@0"));
    // Also shows that the guard is released when the outer update ends; otherwise this call would
    // be dropped as well.
    d.helper.slotUpdateTabs();
    EXPECT_EQ(l->text(), QStringLiteral("After@0"));
}

TEST(PopulationHelper, NothingBeforeInitialisationAndInitialiseOnce)
{
    Dialog d;
    d.api.add(QStringLiteral("00kNormalCommon/kNrmComVolume"), 0x40, 0x01, 0, 127);
    QLabel* l = d.label("textLabel1", QStringLiteral("StaticText"), 0, 0);
    d.map.insert(QStringLiteral("textLabel1"), QStringLiteral("00kNormalCommon/kNrmComVolume"));
    d.helper.memAPI = &d.api;
    // The memory API is set, so the missing initialisation is what makes this call and the next
    // one do nothing.
    d.helper.slotUpdateTabs();
    d.helper.slotOnEditBufferLoaded(3, 4);
    EXPECT_EQ(l->text(), QStringLiteral("StaticText"));
    d.helper.slotInitialise();
    EXPECT_TRUE(d.helper.initialised());
    EXPECT_EQ(l->text(), QStringLiteral("name@0"));
    d.api.names.insert(0, QStringLiteral("Again"));
    // Once initialised, a loaded edit buffer refreshes the label names too, which the changed name
    // makes visible.
    d.helper.slotOnEditBufferLoaded(-2, -2);
    EXPECT_EQ(l->text(), QStringLiteral("Again@0"));
}

// Enters and leaves compare mode to check that both directions are complete: the enabled state
// comes back and the slider's grey foreground returns to cyan.
TEST(PopulationHelper, CompareModeGreysAndDisablesEveryControlOfThePage)
{
    Dialog d;
    CTextSlider* s = d.control("cTextSlider1", QString(), 0, 16);
    QLabel* l = d.label("textLabel1", QStringLiteral("Level"), 0, 0);
    d.attach();
    d.helper.slotEnterCompareMode(true);
    EXPECT_FALSE(s->isEnabled());
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(s->palette().color(s->foregroundRole()), QColor(128, 128, 128));
    d.helper.slotEnterCompareMode(false);
    EXPECT_TRUE(s->isEnabled());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(s->palette().color(s->foregroundRole()), QColor(0, 255, 255));
    EXPECT_EQ(d.page->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// Every registration makes a notifier, the same address twice included.
TEST(PopulationHelper, EveryRegistrationMakesANotifier)
{
    Dialog d;
    d.api.add(QStringLiteral("00kNormalCommonInsA/kNrmInsAType"), 0x40, 0x03, 0, 10);
    d.attach();
    d.helper.slotRegisterNotifier(QStringLiteral("00kNormalCommonInsA/kNrmInsAType"), false);
    d.helper.slotRegisterNotifier(QStringLiteral("00kNormalCommonInsA/kNrmInsAType"), true);
    // The second registration neither replaces nor reuses the first, although the address is the
    // same.
    EXPECT_EQ(d.helper.notifierCount(), 2);
    EXPECT_EQ(d.dialog.findChildren<CSimpleNotifier*>().size(), 2) << "notifiers are the dialog's children";
    // A change of the edit channel removes no notifier, so the next registration brings the count
    // from 2 to 3.
    d.helper.slotSetEditChannel(2);
    d.helper.slotRegisterNotifier(QStringLiteral("00kNormalCommonInsA/kNrmInsAType"), false);
    EXPECT_EQ(d.helper.notifierCount(), 3);
}

// A label is recorded by its address as the form wrote it: one that only
// the plug-in block resolves keeps its text and pairs with nothing, while
// the control is bound under the plug-in address all the same.
TEST(PopulationHelper, LabelsAreRecordedByTheAddressAsWritten)
{
    Dialog d;
    // Only the plug-in name is registered, so resolving the normal address written in the map
    // yields an empty list.
    d.api.add(QStringLiteral("00kPluginElement/kPlgElmMWPM"), 0x4C, 0x0B, 0, 127);
    d.api.names.insert(0, QStringLiteral("MW PM"));
    QLabel* l = d.label("textLabel1", QStringLiteral("StaticText"), 0, 0);
    CTextSlider* s = d.control("cTextSlider1", QStringLiteral("00kNormalElement/kNrmElmMWPM"), 0, 16);
    d.map.insert(QStringLiteral("textLabel1"), QStringLiteral("00kNormalElement/kNrmElmMWPM"));
    d.attach(kVoiceKindPlugin);
    EXPECT_EQ(s->namedAddress(), QStringLiteral("00kPluginElement/kPlgElmMWPM"));
    EXPECT_EQ(l->text(), QStringLiteral("StaticText"));
    // The slider is 16 below the label, well within reach. They do not pair because the label's
    // mapped address could not be resolved.
    EXPECT_EQ(d.helper.labelOf(s), nullptr);
}

// --- channels of the real core

TEST(PopulationHelperOnCore, DrumKeyAddressesUseTheCurrentDrumKey)
{
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    QDialog dialog;
    DetailDialogsPopulationHelper helper(&dialog);
    helper.memAPI = core.memAPI();
    // The drum key and the edit channel get different values, 5 and 2, so the result shows which
    // of them was used.
    core.voiceData()->setCurrDrumKeyChannel(5);
    helper.slotSetEditChannel(2);
    struct Case {
        const char* address;
        int resolved;
        int channel;
    };
    // A resolved index of 0 or more is returned as it is, even for a drum key. At -2 the block
    // name decides: the drum key block, matched without regard to case, gives 5, and another block
    // gives the edit channel 2.
    for (const Case& c : {Case{"FEkDrumKey/kDrmKeyPan", -2, 5}, Case{"fekdrumkey/kDrmKeyPan", -2, 5},
                          Case{"00kDrumKey/kDrmKeyPan", 0, 0}, Case{"FEkNormalElement/kNrmElmPan", -2, 2},
                          Case{"00kNormalElement/kNrmElmPan", 0, 0}, Case{"01kNormalElement/kNrmElmPan", 1, 1}})
        EXPECT_EQ(helper.channelFor(QString::fromLatin1(c.address), c.resolved), c.channel) << c.address;
}

// A label recorded by its normal address shows, for a plug-in voice, the
// name of the plug-in parameter, also as its tool tip.
TEST(PopulationHelperOnCore, LabelsAreNamedForTheVoiceKind)
{
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    QDialog dialog;
    auto* tabs = new QTabWidget(&dialog);
    auto* page = new QWidget;
    tabs->addTab(page, QString());
    const QString address = QStringLiteral("00kNormalCommonInsA/kNrmInsAParam1");
    auto* named = new QLabel(QStringLiteral("StaticText"), page);
    named->setObjectName(QStringLiteral("textLabel1"));
    named->setGeometry(20, 20, 140, 16);
    auto* namedSlider = new CTextSlider(page, "cTextSlider1", {});
    namedSlider->setGeometry(20, 36, 60, 16);
    namedSlider->setNamedAddress(address);
    QMap<QString, QString> map{{QStringLiteral("textLabel1"), address}};
    // Declared after the dialog and the map so that it is destroyed before both of them.
    DetailDialogsPopulationHelper helper(&dialog);
    helper.setLabelMap(&map);
    helper.memAPI = core.memAPI();
    // Must come before slotInitialise(), which resolves the slider's address and names the label
    // for the kind in force.
    helper.setVoiceKind(kVoiceKindPlugin);
    core.memAPI()->MAPI_connectEditor(&dialog, 0);
    helper.slotInitialise();

    EXPECT_EQ(namedSlider->namedAddress(), QStringLiteral("00kPluginCommonInsA/kPlgInsAParam1"));
    QString expected;
    // Asks the core itself for the name, with the address bytes the slider was bound to after the
    // rewrite, so no parameter name is hard-coded here.
    core.memAPI()->MAPI_valueText(short(namedSlider->middle()), 1, &expected, nullptr, 0, 0,
                                  short(namedSlider->high()), short(namedSlider->low()));
    // Stops here if the core has no name for the parameter, since comparing two empty texts would
    // prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(named->text(), expected);
    EXPECT_EQ(named->toolTip(), expected);
    EXPECT_EQ(helper.labelOf(namedSlider), named);
}

// --- the label scan

TEST(Adapter, LabelScanTakesNamedAddressesOnly)
{
    QDialog dialog;
    auto* box = new QGroupBox(&dialog);
    struct Case {
        const char* text;
        bool taken;
    };
    // A text is taken when it starts with a two-digit index and a lower-case "k", followed by a
    // block, a slash and a parameter that again starts with a lower-case "k". Each refused text
    // departs from this form, for instance by a single digit, an upper-case "K", a missing slash
    // or a leading space.
    const Case cases[] = {{"00kNormalCommonInsA/kNrmInsAParam1", true},
                          {"FEkNormalElement/kNrmElmWaveNumber", true},
                          {"0kNormalCommon/kNrmComVolume", false},
                          {"00KNormalCommon/kNrmComVolume", false},
                          {"00kNormalCommon", false},
                          {"00kNormalCommon/KNrmComVolume", false},
                          {"AC1 Control Depth", false},
                          {" 00kNormalCommon/kNrmComVolume", false},
                          {"StaticText", false}};
    int i = 0;
    for (const Case& c : cases) {
        // Labels alternate between the dialog and the group box, so the scan has to descend into
        // nested widgets to find them all.
        auto* l = new QLabel(QString::fromLatin1(c.text), i % 2 ? static_cast<QWidget*>(box) : &dialog);
        l->setObjectName(QStringLiteral("label%1").arg(i++));
    }
    // Its text would be taken, but the map already has an entry under its name, and the scan must
    // not overwrite that.
    auto* kept = new QLabel(QStringLiteral("00kNormalCommon/kNrmComVolume"), box);
    kept->setObjectName(QStringLiteral("kept"));
    QMap<QString, QString> map{{QStringLiteral("kept"), QStringLiteral("the form's own")}};
    DetailAdapter::scanLabels(&dialog, map);
    // Restarts the numbering so that the names match the order in which the labels were made.
    i = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("label%1").arg(i++);
        EXPECT_EQ(map.contains(name), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(map.value(name), QString::fromLatin1(c.text));
        }
    }
    EXPECT_EQ(map.value(QStringLiteral("kept")), QStringLiteral("the form's own"));
}

// --- the launcher

TEST(SlotHelper, RequestsTheSelectionEditors)
{
    testsupport::RecordingServices services;
    DetailDialogsSlotHelper launcher(&services);
    // Returns the numbers requested since the last call and clears the record, so each group of
    // calls below is checked on its own. It also checks the id and the show flag of each request.
    auto numbers = [&] {
        QList<int> out;
        for (const auto& o : services.opened) {
            EXPECT_EQ(o.id, GUID_DialogsAddOn.toQUuid());
            EXPECT_TRUE(o.show);
            out.append(o.number);
        }
        services.opened.clear();
        return out;
    };
    // Elements 0 to 4 pass, tested unsigned: -1 and 5 ask for nothing.
    for (int n : {-1, 0, 1, 2, 3, 4, 5})
        launcher.slotWaveTypeSelect(n);
    EXPECT_EQ(numbers(), (QList<int>{41, 42, 43, 44, 45}));
    // SF numbers are passed on unchecked.
    for (int n : {-1, 0, 1, 2, 3, 4, 5, 6, 100})
        launcher.slotArpSFAssignTypeSelect(n);
    EXPECT_EQ(numbers(), (QList<int>{44, 45, 46, 47, 48, 49, 50, 51, 145}));
    launcher.slotArpTypeSelect();
    launcher.slotDrumWaveTypeSelect();
    launcher.slotDrumVoiceSelect();
    EXPECT_EQ(numbers(), (QList<int>{10, 38, 17}));

    // A launcher without services must accept the calls and do nothing.
    DetailDialogsSlotHelper none(nullptr);
    none.slotArpTypeSelect();
    none.slotWaveTypeSelect(1);
    none.slotArpSFAssignTypeSelect(1);
    EXPECT_TRUE(services.opened.isEmpty());
}

// --- the adapter's connections

template <class Form>
int connections()
{
    // The connections are made during construction, so the count can be read at once, and null
    // services and a null memory API are enough for it.
    DetailDialogsIEditorExtensions<Form> w(nullptr, nullptr, kVoiceKindNormal, nullptr, nullptr);
    return w.connectionCount();
}

// The counts differ because a form is connected for the signals it declares itself. Adding or
// removing one of those signals in a form changes its number here.
TEST(Adapter, ConnectsTheSignalsEachFormDeclares)
{
    EXPECT_EQ(connections<InsertionEFA>(), 3);
    EXPECT_EQ(connections<InsertionEFB>(), 3);
    EXPECT_EQ(connections<Reverb>(), 3);
    EXPECT_EQ(connections<Chorus>(), 3);
    EXPECT_EQ(connections<Arpeggio>(), 5);
    EXPECT_EQ(connections<PortamentoDetail>(), 3);
    // The controller-set dialogs declare none of the nine.
    EXPECT_EQ(connections<CtrlSet>(), 0);
    EXPECT_EQ(connections<CtrlSetComLFO>(), 0);
    EXPECT_EQ(connections<ELDetail>(), 5);
    EXPECT_EQ(connections<PluginElementDetail>(), 3);
    EXPECT_EQ(connections<DrumKeyDetail>(), 5);
    EXPECT_EQ(connections<FenwickQM>(), 3);
    EXPECT_EQ(connections<FenwickRK>(), 2);
    EXPECT_EQ(connections<FenwickXJ>(), 2);
}

TEST(Adapter, DeletingTheDialogDeletesBothHelpers)
{
    // Made on the heap because the test deletes it itself; the QPointers then show whether the
    // helpers went with it.
    auto* w = new DetailDialogsIEditorExtensions<InsertionEFA>(nullptr, nullptr, kVoiceKindDrum, nullptr, "x");
    QPointer<QObject> population(w->populationHelper());
    QPointer<QObject> launcher(w->launcher());
    ASSERT_TRUE(population && launcher);
    delete w;
    EXPECT_TRUE(population.isNull());
    EXPECT_TRUE(launcher.isNull());
}

TEST(Adapter, ExecuteWithoutMemoryApiShowsNothingAndGoes)
{
    // Must be on the heap, since the dialog deletes itself after execute(). The QPointer turns
    // null when that happens.
    QPointer<QWidget> w = new DetailDialogsIEditorExtensions<Reverb>(nullptr, nullptr, kVoiceKindNormal, nullptr,
                                                                      "Reverb");
    // A cross cast: the form reaches the interface through a different base than QWidget, so a
    // static_cast from QWidget would not compile.
    IEditorExtensions* ext = dynamic_cast<IEditorExtensions*>(w.data());
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->execute(), S_OK);
    // The dialog can still be used here because its deletion is deferred to the event loop.
    EXPECT_FALSE(w->isVisible());
    // qWaitFor() processes events, which lets the deferred deletion run, and returns as soon as
    // the pointer is null, or false after two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 2000));
}

} // namespace
