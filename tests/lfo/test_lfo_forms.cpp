// The LFO add-on's four forms, compiled into the test: each keeps one
// pointer per control of its table, under the control's object name, and
// places and binds its controls as its layout gives them.

#include "CtrlSetForms.h"
#include "CtrlSet_ComLFO.h"
#include "LFOTables.h"
#include "userLFO.h"

#include <FormRows.h>

#include <CDial.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CRadioButton.h>
#include <CTextSlider.h>

#include <QFrame>

#include <memory>

#include <gtest/gtest.h>


namespace {

using FormTable::Item;
using FormTable::Kind;

// The members a form names, with the widget each points at.
struct Member {
    // Spelled as in the form class. The test demands that the control's object name is the same.
    QString name;
    // Owned by the form, so a list of members may be used only while its form is alive.
    QWidget* widget;
};

// Declared without a general body: each form gets its own specialisation from MEMBERS_OF below,
// and a form without one does not build.
template <class Form>
QList<Member> membersOf(Form& form);

// Turns the member's name into text and reads the member of that same name, so a control that is
// in the list but not in the form class fails to compile. The class argument comes from the list
// macros and is not needed here.
#define MEMBER(Class, name) members.append({QStringLiteral(#name), form.name});
// The list argument is itself a macro that applies MEMBER to each control. One line per form thus
// expands to one append per control, and the result keeps the order of the list.
#define MEMBERS_OF(Form, list)                                                                                         \
    template <>                                                                                                        \
    QList<Member> membersOf(Form& form)                                                                                \
    {                                                                                                                  \
        QList<Member> members;                                                                                         \
        list(MEMBER)                                                                                                   \
        return members;                                                                                                \
    }

// The specialisations have to stand before expectOneMemberPerControl is instantiated with these
// forms. A further form needs a line here and a call in EachFormKeepsOneMemberPerControl.
MEMBERS_OF(CtrlSet_ComLFO, CORLISS_COMLFO_CONTROLS)
MEMBERS_OF(userLFO, CORLISS_USERLFO_CONTROLS)
MEMBERS_OF(Drum_CtrlSet, CORLISS_DRUM_CTRLSET_CONTROLS)
MEMBERS_OF(Plugin_CtrlSet, CORLISS_PLUGIN_CTRLSET_CONTROLS)

#undef MEMBERS_OF
#undef MEMBER

// Every control of the table has its member, in the table's (creation)
// order, pointing at the control of that name and class.
template <class Form, std::size_t N>
void expectOneMemberPerControl(const Item (&table)[N])
{
    // The form is a local that outlives the member list, so the pointers in it stay valid through
    // the checks.
    Form form;
    const QList<Member> members = membersOf(form);
    QStringList controls;
    // Captions are in the table too but have no member in the form, so they are left out of the
    // expected names.
    for (const Item& item : table)
        if (item.kind != Kind::Caption)
            controls << QString::fromLatin1(item.name);
    QStringList named;
    for (const Member& m : members)
        named << m.name;
    // Compares names and order at once, so a missing, surplus or swapped control fails here,
    // before the pointers are looked at.
    EXPECT_EQ(named, controls) << form.objectName().toStdString();
    for (const Member& m : members) {
        // Adds the member's name to a failure in this pass. The checks below would otherwise not
        // say which control they were about.
        SCOPED_TRACE(m.name.toStdString());
        // Fatal, because the next line reads through the pointer. It returns from this function
        // only, which has to be void for that reason.
        ASSERT_NE(m.widget, nullptr);
        EXPECT_EQ(m.widget->objectName(), m.name);
        EXPECT_TRUE(form.isAncestorOf(m.widget));
        // Searching by name must lead to the same object, so another control with that name found
        // earlier in the form would fail. The word template is needed because the type of form
        // depends on the parameter.
        EXPECT_EQ(m.widget, form.template findChild<QWidget*>(m.name));
    }
}

} // namespace

// The four calls are independent: a fatal failure in one form ends its own check, and the
// remaining forms are still compared with their tables.
TEST(LFOForms, EachFormKeepsOneMemberPerControl)
{
    expectOneMemberPerControl<CtrlSet_ComLFO>(LFOTables::kComLFO);
    expectOneMemberPerControl<userLFO>(LFOTables::kUserLFO);
    expectOneMemberPerControl<Drum_CtrlSet>(LFOTables::kDrumCtrlSet);
    expectOneMemberPerControl<Plugin_CtrlSet>(LFOTables::kPluginCtrlSet);
}

// The element switches the window writes through are its named members:
// CSetEl3_5 is set 5 of element 3, CLFOEl2_3 destination 3 of element 2.
TEST(LFOForms, TheSwitchGridHoldsTheNamedSwitches)
{
    // Both lookups count element and column from 1, and column 1 has no suffix in the member's
    // name: ctrlSetSwitch(1, 1) is CSetEl1, while ctrlSetSwitch(4, 6) at the far corner is
    // CSetEl4_6. An index shifted by one would give a different member.
    CtrlSet_ComLFO window;
    EXPECT_EQ(window.ctrlSetSwitch(3, 5), window.CSetEl3_5);
    EXPECT_EQ(window.ctrlSetSwitch(1, 1), window.CSetEl1);
    EXPECT_EQ(window.ctrlSetSwitch(4, 6), window.CSetEl4_6);
    EXPECT_EQ(window.lfoSwitch(2, 3), window.CLFOEl2_3);
    EXPECT_EQ(window.lfoSwitch(4, 1), window.CLFOEl4);
    // The radio buttons are children of their group's frame and not of the window, so their layout
    // positions count from the frame.
    EXPECT_EQ(window.CSetAS2_6->parentWidget(), window.buttonGroupCSet6);
}

namespace {

// Tells a layout row which form class to build. Rows need it because control names repeat between
// windows: cDial1_2_2 is in both ComLFO and Drum, bound to different parameters.
enum class Window { ComLFO, UserLFO, Drum, Plugin };

using WindowRow = formrows::RowOf<Window>;

// Rows of each window's layout, the irregular places among them.
const WindowRow kRows[] = {
    {Window::ComLFO, {"CCtrlDepth", "CTextSlider", 279, 42, 25, 13, "FEkNormalCommonController/kNrmComCtrlDepth1"}},
    {Window::ComLFO, {"cDial1_2_2", "CDial", 308, 93, 26, 26, "FEkNormalCommonController/kNrmComCtrlDepth3"}},
    {Window::ComLFO, {"cPullDownMenu1_4", "CPopup", 342, 132, 69, 13, "FEkNormalCommonController/kNrmComCtrlDest4"}},
    {Window::ComLFO, {"CSetAS2_6", "CRadioButton", 216, 0, 23, 13, "FEkNormalCommonController/kNrmComCtrlSrc6"}},
    {Window::ComLFO, {"CSetEl1_6", "COnOffButton", 424, 191, 35, 13, ""}},
    {Window::ComLFO, {"cPullDownMenu1_7_4_2_3", "CPopup", 50, 325, 45, 13, "FEkNormalCommonLFO/kNrmComLFOKeyOnReset"}},
    {Window::ComLFO,
     {"CCtrlDepth_LFORandomSpeedDepth", "CTextSlider", 50, 392, 45, 12, "FEkNormalCommonLFO/kNrmComLFORandomSpeedDepth"}},
    {Window::ComLFO, {"cOnOffButton1", "COnOffButton", 101, 257, 57, 16, ""}},
    {Window::ComLFO, {"cDial1_5", "CDial", 308, 367, 26, 26, "FEkNormalCommonLFO/kNrmComLFODepth3"}},
    {Window::ComLFO, {"CCtrlDepth_7_2", "CTextSlider", 279, 333, 25, 13, "FEkNormalCommonLFO/kNrmComLFODepth2"}},
    {Window::ComLFO, {"CLFOEl4_3", "COnOffButton", 538, 374, 35, 13, ""}},
    {Window::ComLFO,
     {"CCtrlDepth_LFODepth3_4", "CTextSlider", 545, 391, 25, 14, "03kNormalElementLFO/kNrmElmLFODepth3"}},
    {Window::ComLFO,
     {"cPullDownMenu_LFOPhaseOffset_3", "CPopup", 505, 260, 24, 13, "02kNormalElementLFO/kNrmElmLFOPhaseOffset"}},
    {Window::UserLFO, {"TotSteps", "CTextSlider", 16, 44, 23, 15, "FEkNormalCommonLFO/kNrmComUserWaveTotalStep"}},
    {Window::UserLFO, {"SlopeComboBox", "CPopup", 13, 82, 78, 15, "FEkNormalCommonLFO/kNrmComUserWaveSlope"}},
    {Window::UserLFO, {"templateComboBox", "CPopup", 122, 294, 71, 11, ""}},
    {Window::UserLFO, {"ResetButton", "COnOffButton", 315, 294, 40, 11, ""}},
    {Window::UserLFO, {"m_Step2", "CDial", 63, 338, 26, 26, "FEkNormalCommonLFO/kNrmComUserWaveStepValue2"}},
    {Window::UserLFO, {"m_Step10", "CDial", 64, 402, 26, 26, "FEkNormalCommonLFO/kNrmComUserWaveStepValue10"}},
    {Window::UserLFO, {"stepVal", "CTextSlider", 22, 368, 25, 12, "FEkNormalCommonLFO/kNrmComUserWaveStepValue1"}},
    {Window::UserLFO, {"stepVal_16", "CTextSlider", 329, 431, 25, 12, "FEkNormalCommonLFO/kNrmComUserWaveStepValue16"}},
    {Window::Drum, {"cPullDownMenu1", "CPopup", 343, 42, 69, 12, "FEkDrumCommonController/kDrmComCtrlDest1"}},
    {Window::Drum, {"cDial1_2_2", "CDial", 308, 93, 26, 26, "FEkDrumCommonController/kDrmComCtrlDepth3"}},
    {Window::Drum, {"CCtrlDepth_6", "CTextSlider", 279, 192, 25, 12, "FEkDrumCommonController/kDrmComCtrlDepth6"}},
    {Window::Drum, {"CSetFS_2", "CRadioButton", 0, 0, 23, 13, "FEkDrumCommonController/kDrmComCtrlSrc2"}},
    {Window::Plugin, {"CCtrlDepth_1", "CTextSlider", 279, 42, 25, 12, "FEkPluginCommonController/kPlgComCtrlDepth1"}},
    {Window::Plugin, {"cPullDownMenu1_3", "CPopup", 110, 220, 69, 12, "FEkPluginElement/kPlgElmAC1CtrlNo"}},
    {Window::Plugin, {"CCtrlDepth_2_2_2", "CTextSlider", 298, 151, 25, 12, "FEkPluginElement/kPlgElmMWPM"}},
    {Window::Plugin, {"cDial1_3_4_2_2", "CDial", 513, 209, 26, 26, "FEkPluginElement/kPlgElmAC1AM"}},
};

// Holds no state, since each row builds a window of its own and cannot be influenced by the row
// before it.
class LayoutRows : public ::testing::TestWithParam<WindowRow> {};

// A row gives the object name, the class, x, y, width, height and the address. CCtrlDepth in
// ComLFO, for example, is a CTextSlider at 279, 42 of size 25 by 13, bound to kNrmComCtrlDepth1.
// For radio buttons x and y are relative to the frame, which is how CSetFS_2 can be at 0, 0.
TEST_P(LayoutRows, PlacedAndBoundAsLaidOut)
{
    const WindowRow& r = GetParam();
    // Owned through the common base. QWidget's destructor is virtual, so the form is destroyed
    // completely and takes its controls with it.
    std::unique_ptr<QWidget> window;
    // There is no default branch: a new Window value needs its own case here, or the pointer
    // passed on stays null.
    switch (r.which) {
    case Window::ComLFO: window = std::make_unique<CtrlSet_ComLFO>(); break;
    case Window::UserLFO: window = std::make_unique<userLFO>(); break;
    case Window::Drum: window = std::make_unique<Drum_CtrlSet>(); break;
    case Window::Plugin: window = std::make_unique<Plugin_CtrlSet>(); break;
    }
    formrows::expectRow(window.get(), r.row);
}

// Without a name generator the cases are numbered from 0 in the order of kRows, so a row inserted
// in the middle renumbers those after it. Anyone who filters tests by number has to allow for
// that.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutRows, ::testing::ValuesIn(kRows));

} // namespace
