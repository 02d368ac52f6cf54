// The voice edit form's layout bound to the real core: the three pages and
// every control (class, object name, named address, Tab order) as the
// form's design gives them, the bindings, dials that reach the instrument, the insertion
// radios and their lamps, and the plug-in bank pop-ups' mapping.

#include "VoiceEditFormRows.h"
#include "VoiceEditRig.h"

#include <CHotspotLabel.h>
#include <CNameEditor.h>
#include <COnOffButton.h>
#include <CPixmapSwitcher.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CRadioButton.h>
#include <CTextSlider.h>
#include <IMemAPI.h>

#include <QButtonGroup>
#include <QFrame>
#include <QStackedWidget>

#include <map>
#include <vector>

using voiceedit_test::FormRow;
using voiceedit_test::WindowFixture;

namespace {

struct PageRows {
    const FormRow* rows;
    std::size_t count;
    const char* page;
    const char* frame;
};

const PageRows kPages[3] = {
    {voiceedit_test::kNormalRows, std::size(voiceedit_test::kNormalRows), "NormalVoice", "frame0"},
    {voiceedit_test::kDrumRows, std::size(voiceedit_test::kDrumRows), "DrumVoice", "frame1"},
    {voiceedit_test::kPluginRows, std::size(voiceedit_test::kPluginRows), "PluginVoice", "frame2"},
};

const char* const kClasses[8] = {"CDial",         "COnOffButton",   "CPopup",          "CTextSlider",
                                 "CRadioButton", "CHotspotLabel", "CPixmapSwitcher", "CNameEditor"};

// The last message sent, or empty.
QByteArray lastSent(const CapturingMIDIPort& port)
{
    const auto sent = port.sent();
    return sent.isEmpty() ? QByteArray() : sent.last();
}

} // namespace

TEST_F(WindowFixture, ThreePagesOfTheirControls)
{
    EXPECT_EQ(window->minimumSize(), QSize(653, 416));
    EXPECT_EQ(window->maximumSize(), QSize(653, 416));
    auto* stack = find<QStackedWidget>("widgetStack");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->geometry(), QRect(0, 0, 653, 416));
    ASSERT_EQ(stack->count(), 3);

    // For each page, how many controls of each class its frame holds
    // (knobs, buttons, pop-ups, text sliders, radios, hot-spot labels,
    // switchers, name fields), and how many of them name a parameter once
    // the start has taken the hidden audition and bank controls out.
    const int expected[3][9] = {
        {33, 25, 15, 3, 12, 2, 2, 1, 65},
        {24, 8, 9, 3, 0, 2, 2, 1, 34},
        {27, 10, 15, 7, 0, 2, 2, 1, 48},
    };
    for (int p = 0; p < 3; ++p) {
        QWidget* page = stack->widget(p);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(kPages[p].page));
        ASSERT_EQ(page->children().size(), 1) << "the frame is the page's only child";
        auto* frame = qobject_cast<QFrame*>(page->children().first());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->objectName(), QString::fromLatin1(kPages[p].frame));
        EXPECT_EQ(frame->geometry(), QRect(0, 0, 653, 416));
        EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
        EXPECT_EQ(frame->frameShadow(), QFrame::Raised);

        for (std::size_t i = 0; i < kPages[p].count; ++i) {
            const FormRow& row = kPages[p].rows[i];
            QWidget* w = find<QWidget>(row.name);
            ASSERT_NE(w, nullptr) << row.name;
            EXPECT_STREQ(w->metaObject()->className(), row.className) << row.name;
            EXPECT_TRUE(frame->isAncestorOf(w)) << row.name;
            EXPECT_EQ(w->isHidden(), (row.flags & (voiceedit_test::Hidden | voiceedit_test::Unbound)) != 0)
                << row.name;
            // Named addresses reach the controls character for character;
            // the controls taken out at the start have none.
            auto* proxy = dynamic_cast<TMemProxy*>(w);
            const bool named = row.address && !(row.flags & voiceedit_test::Unbound);
            if (proxy)
                EXPECT_EQ(proxy->namedAddress(), named ? QString::fromLatin1(row.address) : QString()) << row.name;
            else
                EXPECT_FALSE(named) << row.name << " names a parameter it cannot bind";
        }
        int counts[9] = {};
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            for (int k = 0; k < 8; ++k)
                counts[k] += std::strcmp(w->metaObject()->className(), kClasses[k]) == 0;
            if (auto* proxy = dynamic_cast<TMemProxy*>(w))
                counts[8] += !proxy->namedAddress().isEmpty();
        }
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(counts[k], expected[p][k]) << "page " << p << " column " << k;
    }

    // The element radio buttons live in exclusive groups that they fill.
    for (int e = 1; e <= 4; ++e) {
        auto* box = find<QFrame>(qPrintable(QStringLiteral("buttonGroupInsEfSwElm%1").arg(e)));
        ASSERT_NE(box, nullptr);
        auto* group = box->findChild<QButtonGroup*>();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->exclusive());
        EXPECT_EQ(group->buttons().size(), 3);
        EXPECT_EQ(box->size(), QSize(105, 13));
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(find<QWidget>("PortaPullDownNormal")->toolTip(), QStringLiteral("Time Mode"));
    EXPECT_EQ(find<QWidget>("CPullDownMenuArpTypeDrum")->toolTip(), QStringLiteral("Hold"));
    EXPECT_EQ(find<QWidget>("cOnOffButtonPortaDetailNormal")->toolTip(), QStringLiteral("Open Portamento Detail"));
    EXPECT_EQ(find<QWidget>("cPullDownMenuNrmComQEDPortamentoMode")->toolTip(), QStringLiteral("Portamento Mode"));
}

TEST_F(WindowFixture, ControlsCarryTheirClassProperties)
{
    auto* dial = find<CDial>("AmpAttNormal");
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->nSubImages(), 29);
    EXPECT_EQ(dial->pageStep(), 10);
    EXPECT_TRUE(dial->transparent());
    EXPECT_TRUE(dial->numberToolTip());
    EXPECT_EQ(dial->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(dial->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(find<CDial>("AmpDecayNormal")->focusPolicy(), Qt::WheelFocus);
    EXPECT_FALSE(find<CDial>("cArpTempoNormal")->numberToolTip());
    EXPECT_EQ(find<CDial>("MEQLowNormal")->size(), QSize(27, 29));

    auto* grid = find<CPopup>("CPullDownMenuInsEffTypeANormal");
    EXPECT_EQ(grid->columnsCount(), 7);
    EXPECT_EQ(grid->labelSize(), QSize(77, 18));
    EXPECT_FALSE(grid->labelSizeToContents());
    EXPECT_EQ(find<CPopup>("CPullDownMenuTuningScaleNormal")->columnsCount(), 2);
    EXPECT_FALSE(find<CPopup>("CPullDownMenuTuningScaleNormal")->isUndoEnable());
    EXPECT_TRUE(find<CPopup>("CPullDownMenuKeyOnAssignNormal")->isUndoEnable());
    EXPECT_EQ(find<CPopup>("cPlugVoice")->columnsCount(), 5);
    EXPECT_TRUE(find<CPopup>("cPlugMSB")->sorted());
    EXPECT_TRUE(find<CPopup>("cPlugLSB")->sorted());
    EXPECT_FALSE(find<CPopup>("cPlugVoice")->sorted());
    EXPECT_EQ(find<CPopup>("CPullDownMenuNormalCat")->font().pointSize(), 8);

    EXPECT_EQ(find<CRadioButton>("el2_efB_btnNormal")->onValue(), 2);
    EXPECT_EQ(find<CRadioButton>("el2_efA_btnNormal")->onValue(), 1);
    EXPECT_EQ(find<CRadioButton>("el2_thru_btnNormal")->onValue(), 0);
    EXPECT_EQ(find<COnOffButton>("el3_efa_lightNormal")->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(find<COnOffButton>("cOnOffButtonArpDetailDrum")->isChecked()) << "detail buttons start on";
    EXPECT_EQ(find<CNameEditor>("cNameEditorPlugin")->maxLength(), 10);
    EXPECT_EQ(find<CPixmapSwitcher>("routingDisplayDrum")->size(), QSize(40, 85));
    EXPECT_EQ(find<CPixmapSwitcher>("routingDisplayPlugin")->nSubImages(), 2);
    EXPECT_EQ(find<CPixmapSwitcher>("cVoiceCategoryPixmapDrum")->nSubImages(), 17);
    EXPECT_EQ(find<CHotspotLabel>("cHotspotLabelArpeggioBankTypeNormal")->hotSpot(), QRect(0, 0, 82, 34));
    EXPECT_EQ(find<CHotspotLabel>("cHotspotLabelArpeggioBankTypeNormal")->hotButtons(), 0x03);
    EXPECT_TRUE(find<QWidget>("cHotspotLabelAuditionPhraseDrum")->isHidden());

    // Every image comes from the add-on's collection.
    EXPECT_FALSE(find<QFrame>("frame1")->palette().brush(QPalette::Window).texture().isNull());
}

TEST_F(WindowFixture, EveryNamedAddressResolvesAndTheShownOnesBind)
{
    int set = 0;
    for (const PageRows& page : kPages) {
        for (std::size_t i = 0; i < page.count; ++i) {
            const FormRow& row = page.rows[i];
            if (!row.address)
                continue;
            ++set;
            const QString address = QString::fromLatin1(row.address);
            if (address.contains(QStringLiteral("Audition")) || (row.flags & voiceedit_test::Unbound))
                continue;
            IMemAPI::TAddressList list;
            core.memAPI()->MAPI_resolveNamedAddress(&list, address);
            EXPECT_NE(list.records, nullptr) << row.address;
            IMemAPI::freeAddressRecords(list.records);
        }
    }
    EXPECT_EQ(set, 157);

    // Before binding a dial spans 0 to 127; after, its parameter's range.
    auto* cutoff = find<CDial>("FilterCutoffNormal");
    auto* pan = find<CDial>("RevPanDrum");
    EXPECT_EQ(cutoff->minimum(), 0);
    EXPECT_EQ(cutoff->maximum(), 127);
    bind();
    int bound = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* proxy = dynamic_cast<TMemProxy*>(w))
            bound += proxy->isConnected();
    EXPECT_EQ(bound, 147);
    int ownRanges = 0;
    for (CDial* d : window->findChildren<CDial*>()) {
        ASSERT_TRUE(d->isConnected()) << d->objectName().toStdString();
        EXPECT_EQ(d->minimum(), core.memAPI()->MAPI_minValue(d->high(), d->low(), d->middle(), nullptr))
            << d->objectName().toStdString();
        EXPECT_EQ(d->maximum(), core.memAPI()->MAPI_maxValue(d->high(), d->low(), d->middle(), nullptr))
            << d->objectName().toStdString();
        EXPECT_EQ(d->value(), coreValue(d)) << d->objectName().toStdString();
        ownRanges += d->minimum() != 0 || d->maximum() != 127;
    }
    EXPECT_GT(ownRanges, 0) << "no dial took a range of its own";
    (void)pan;
}

// Turning a knob on any page sends its change at once; normal and plug-in
// voices address their common block with index 01, drum voices with 00.
TEST_F(WindowFixture, ADialTurnOnEachPageReachesThePort)
{
    bind();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* stack = find<QStackedWidget>("widgetStack");
    const struct {
        int page;
        const char* dial;
        const char* index;   // the index byte of its named address
        const char* address; // the instrument's parameter address
    } turns[] = {
        {0, "AmpVolumeNormal", "00", "400001"}, {0, "ReverbSendNormal", "01", "40000B"},
        {0, "El3LevelNormal", "02", "410220"},  {1, "AmpVolumeDrum", "00", "460000"},
        {1, "ReverbSendDrum", "00", "460004"},  {1, "ChorusSendDrum", "00", "460005"},
        {2, "AmpVolumePlugin", "00", "4C0000"}, {2, "ReverbSendPlugin", "01", "4C000B"},
        {2, "ChorusSendPlugin", "01", "4C000C"},
    };
    for (const auto& t : turns) {
        stack->setCurrentIndex(t.page);
        auto* dial = find<CDial>(t.dial);
        ASSERT_NE(dial, nullptr) << t.dial;
        ASSERT_TRUE(dial->isConnected()) << t.dial;
        EXPECT_TRUE(dial->namedAddress().startsWith(QLatin1String(t.index))) << t.dial;
        const int before = dial->value();
        const int sentBefore = int(core.port.sent().size());
        dial->setFocus();
        QTest::keyClick(dial, before < dial->maximum() ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_NE(dial->value(), before) << t.dial;
        EXPECT_EQ(coreValue(dial), dial->value()) << t.dial;
        ASSERT_EQ(int(core.port.sent().size()), sentBefore + 1) << t.dial;
        const QByteArray msg = lastSent(core.port);
        // A parameter change: system exclusive carrying the parameter's
        // three address bytes and the new value.
        ASSERT_GE(msg.size(), 8) << t.dial;
        EXPECT_EQ(quint8(msg.front()), 0xF0);
        EXPECT_EQ(quint8(msg.back()), 0xF7);
        const QByteArray address = QByteArray::fromHex(t.address);
        EXPECT_TRUE(msg.contains(address)) << t.dial << " " << msg.toHex(' ').toStdString() << " / "
                                           << address.toHex(' ').toStdString();
        EXPECT_EQ(quint8(msg.at(msg.size() - 2)), quint8(dial->value() & 0x7F)) << msg.toHex(' ').toStdString();
    }
}

TEST_F(WindowFixture, InsertionRadiosAndLampsFollowTheSwitch)
{
    bind();
    for (int e = 1; e <= 4; ++e) {
        auto* a = find<CRadioButton>(qPrintable(QStringLiteral("el%1_efA_btnNormal").arg(e)));
        auto* b = find<CRadioButton>(qPrintable(QStringLiteral("el%1_efB_btnNormal").arg(e)));
        auto* thru = find<CRadioButton>(qPrintable(QStringLiteral("el%1_thru_btnNormal").arg(e)));
        auto* lampA = find<COnOffButton>(qPrintable(QStringLiteral("el%1_efa_lightNormal").arg(e)));
        auto* lampB = find<COnOffButton>(qPrintable(QStringLiteral("el%1_efb_lightNormal").arg(e)));
        ASSERT_TRUE(a && b && thru && lampA && lampB);
        EXPECT_EQ(a->namedAddress(), QStringLiteral("%1kNormalElement/kNrmElmInsEffSwitch").arg(e - 1, 2, 10, QChar('0')));
        // value: EF1, EF2, THRU on; lamp A, lamp B lit.
        const struct {
            int value;
            bool a, b, thru, lampA, lampB;
        } rows[] = {
            {1, true, false, false, true, false},
            {2, false, true, false, false, true},
            {0, false, false, true, false, false},
            {1, true, false, false, true, false},
        };
        for (const auto& r : rows) {
            core.memAPI()->MAPI_setValue(a->high(), a->low(), a->middle(), r.value, 0, 1);
            QTRY_COMPARE_WITH_TIMEOUT(a->isChecked(), r.a, 3000);
            QTRY_COMPARE_WITH_TIMEOUT(b->isChecked(), r.b, 3000);
            QTRY_COMPARE_WITH_TIMEOUT(thru->isChecked(), r.thru, 3000);
            EXPECT_EQ(lampA->isChecked(), r.lampA) << e << " " << r.value;
            EXPECT_EQ(lampB->isChecked(), r.lampB) << e << " " << r.value;
        }
    }
}

// A click on a lamp toggles its radio button; a lit lamp clicked stays lit
// with its button, which the exclusive group keeps on.
TEST_F(WindowFixture, ALampClickedStaysInStepWithItsRadio)
{
    bind();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* a = find<CRadioButton>("el2_efA_btnNormal");
    auto* b = find<CRadioButton>("el2_efB_btnNormal");
    auto* lampA = find<COnOffButton>("el2_efa_lightNormal");
    auto* lampB = find<COnOffButton>("el2_efb_lightNormal");
    core.memAPI()->MAPI_setValue(a->high(), a->low(), a->middle(), 1, 0, 1);
    QTRY_VERIFY_WITH_TIMEOUT(a->isChecked(), 3000);
    ASSERT_TRUE(lampA->isChecked());

    QTest::mouseClick(lampA, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(lampA->isChecked()) << "the lamp fell out of step with its radio button";
    EXPECT_EQ(coreValue(a), 1);

    QTest::mouseClick(lampB, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(lampB->isChecked());
    EXPECT_FALSE(lampA->isChecked());
    EXPECT_EQ(coreValue(a), 2) << "the lamp's click writes the element's insertion switch";
}

TEST_F(WindowFixture, TempoDialAndTextSliderShareOneParameter)
{
    bind();
    auto* dial = find<CDial>("cArpTempoDrum");
    auto* slider = find<CTextSlider>("cTextSliderArpTempoDrum");
    dial->setFocus();
    const int before = dial->value();
    QTest::keyClick(dial, before < dial->maximum() ? Qt::Key_Up : Qt::Key_Down);
    QTRY_COMPARE_WITH_TIMEOUT(slider->value(), dial->value(), 3000);
    // A slider whose value is the one it started with shows its text too.
    for (const char* name : {"cTextSliderElmLFOSpeedPlugin", "cTextSliderElmLFODelayPlugin", "cTextSliderArpTempoNormal"}) {
        auto* s = find<CTextSlider>(name);
        const QString text = valueText(s, s->value());
        EXPECT_FALSE(text.isEmpty()) << name;
        EXPECT_EQ(s->valueText(), text) << name;
    }
    auto* lfo = find<CDial>("EltLFOSpeedPlugin");
    auto* lfoText = find<CTextSlider>("cTextSliderElmLFOSpeedPlugin");
    core.memAPI()->MAPI_setValue(lfo->high(), lfo->low(), lfo->middle(), 77, 0, 1);
    QTRY_COMPARE_WITH_TIMEOUT(lfo->value(), 77, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(lfoText->value(), 77, 3000);
}

// The plug-in bank pop-ups keep their labels sorted by number: a row
// stands for the value its label came from, not for its place.
TEST_F(WindowFixture, SortedBankPopupsMapByValue)
{
    bind();
    // A plug-in voice in the edit buffer fills the plug-in page's lists.
    ASSERT_TRUE(core.voiceData()->loadToEditBuffer(3, 0, false));
    auto* board = find<CPopup>("cPluginBoardName");
    auto* lsb = find<CPopup>("cPlugLSB");
    ASSERT_GE(board->labelList().size(), 2) << "no plug-in boards in the definition data";
    board->setSelection(1);
    ASSERT_EQ(coreValue(board), 1);
    ASSERT_GE(core.memAPI()->MAPI_maxValue(lsb->high(), lsb->low(), lsb->middle(), nullptr), 1);
    lsb->setLabels(QStringLiteral("7;3;"));
    EXPECT_EQ(lsb->labelList(), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
    lsb->setSelection(1);
    EXPECT_EQ(coreValue(lsb), 0) << "row 1 shows the label of value 0";
    lsb->setSelection(0);
    EXPECT_EQ(coreValue(lsb), 1) << "row 0 shows the label of value 1";
}

// Tab walks every page's controls in the order of their rows, past the
// ones that are no stop or hidden at the start, from the normal page on to
// the drum and plug-in pages.
TEST_F(WindowFixture, FocusChainFollowsTheRows)
{
    std::vector<const char*> stops;
    for (const PageRows& page : kPages)
        for (std::size_t i = 0; i < page.count; ++i)
            if (!(page.rows[i].flags & (voiceedit_test::Hidden | voiceedit_test::Unbound | voiceedit_test::NoStop)))
                stops.push_back(page.rows[i].name);
    ASSERT_GT(stops.size(), 1u);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        QWidget* w = find<QWidget>(stops[i]);
        ASSERT_NE(w, nullptr) << stops[i];
        // The next widget that Tab stops at: focusable and not taken out.
        QWidget* next = w->nextInFocusChain();
        while (next != w && (!(next->focusPolicy() & Qt::TabFocus) || next->isHidden()))
            next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), QString::fromLatin1(stops[i + 1])) << stops[i];
    }
}

// The open window keeps the texts and addresses it was made with.
TEST_F(WindowFixture, LanguageChangeOnTheOpenWindowChangesNothing)
{
    bind();
    const QString caption = window->windowTitle();
    ASSERT_NE(caption, QStringLiteral("Form1"));
    QMetaObject::invokeMethod(window, "languageChange");
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_TRUE(find<CTextSlider>("cTextSliderAuditionNoteShiftNormal")->namedAddress().isEmpty());
    EXPECT_TRUE(find<CPopup>("cPullDownMenuNrmComARPBank")->namedAddress().isEmpty());
}
