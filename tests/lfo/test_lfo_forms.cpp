// The LFO add-on's four forms, compiled into the test: each keeps one
// pointer per control of its table, under the control's object name.

#include "CtrlSetForms.h"
#include "CtrlSet_ComLFO.h"
#include "LFOTables.h"
#include "userLFO.h"

#include <CDial.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CRadioButton.h>
#include <CTextSlider.h>

#include <QFrame>

#include <gtest/gtest.h>


namespace {

using FormTable::Item;
using FormTable::Kind;

// The members a form names, with the widget each points at.
struct Member {
    QString name;
    QWidget* widget;
};

template <class Form>
QList<Member> membersOf(Form& form);

#define MEMBER(Class, name) members.append({QStringLiteral(#name), form.name});
#define MEMBERS_OF(Form, list)                                                                                         \
    template <>                                                                                                        \
    QList<Member> membersOf(Form& form)                                                                                \
    {                                                                                                                  \
        QList<Member> members;                                                                                         \
        list(MEMBER)                                                                                                   \
        return members;                                                                                                \
    }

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
    Form form;
    const QList<Member> members = membersOf(form);
    QStringList controls;
    for (const Item& item : table)
        if (item.kind != Kind::Caption)
            controls << QString::fromLatin1(item.name);
    QStringList named;
    for (const Member& m : members)
        named << m.name;
    EXPECT_EQ(named, controls) << form.objectName().toStdString();
    for (const Member& m : members) {
        SCOPED_TRACE(m.name.toStdString());
        ASSERT_NE(m.widget, nullptr);
        EXPECT_EQ(m.widget->objectName(), m.name);
        EXPECT_TRUE(form.isAncestorOf(m.widget));
        EXPECT_EQ(m.widget, form.template findChild<QWidget*>(m.name));
    }
}

} // namespace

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
    CtrlSet_ComLFO window;
    EXPECT_EQ(window.ctrlSetSwitch(3, 5), window.CSetEl3_5);
    EXPECT_EQ(window.ctrlSetSwitch(1, 1), window.CSetEl1);
    EXPECT_EQ(window.ctrlSetSwitch(4, 6), window.CSetEl4_6);
    EXPECT_EQ(window.lfoSwitch(2, 3), window.CLFOEl2_3);
    EXPECT_EQ(window.lfoSwitch(4, 1), window.CLFOEl4);
    EXPECT_EQ(window.CSetAS2_6->parentWidget(), window.buttonGroupCSet6);
}
