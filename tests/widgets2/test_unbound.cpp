// Controls that a window places without a named address (a button that
// opens another window, a template chooser): binding the window leaves
// them as the window made them, and working them writes nothing.

#include "CDial.h"
#include "CFader.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPullDownMenu.h"
#include "CRadioButton.h"
#include "CTextSlider.h"
#include "StateDisplayWidget.h"
#include "Widgets2Core.h"

#include <QTest>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

// One kind of control as a test parameter. The three functions are used in the order make,
// keptOwnState, work, on the same widget; the last two cast it back to the type that make created,
// so a row must name one type throughout.
struct UnboundCase {
    const char* kind;
    // Makes the control in the window, in the state the window gives it.
    std::function<QWidget*(QWidget*)> make;
    // What the window would show had binding read the stray parameter.
    std::function<bool(QWidget*)> keptOwnState;
    // The user (or the window) working the control.
    std::function<void(QWidget*)> work;
};

// Each row's own state must differ from what the stray parameter's value 5 would produce, or the
// test could not notice a read. That is why the sliders start at 7 or 77 and the lists have six
// entries, which makes index 5 a valid choice.
const UnboundCase kCases[] = {
    {"COnOffButton",
     [](QWidget* w) {
         auto* b = new COnOffButton(w);
         b->setGeometry(0, 0, 40, 11);
         b->setChecked(true);
         return b;
     },
     [](QWidget* w) { return static_cast<COnOffButton*>(w)->isChecked(); },
     [](QWidget* w) { QTest::mouseClick(static_cast<COnOffButton*>(w), Qt::LeftButton, {}, QPoint(5, 5)); }},
    {"CPopup",
     [](QWidget* w) {
         auto* p = new CPopup(w);
         p->setGeometry(0, 0, 40, 16);
         p->setLabels("A;B;C;D;E;F");
         return p;
     },
     [](QWidget* w) { return static_cast<CPopup*>(w)->currentSelection() == -1; },
     [](QWidget* w) { static_cast<CPopup*>(w)->setSelection(2); }},
    {"CTextSlider",
     [](QWidget* w) {
         auto* s = new CTextSlider(w);
         s->setGeometry(0, 0, 33, 14);
         s->setValue(7);
         return s;
     },
     [](QWidget* w) { return static_cast<CTextSlider*>(w)->value() == 7; },
     [](QWidget* w) { QTest::keyClick(static_cast<CTextSlider*>(w), Qt::Key_Up); }},
    {"CRadioButton",
     [](QWidget* w) {
         auto* r = new CRadioButton(w);
         r->setGeometry(0, 0, 20, 20);
         // The same number as the stray parameter's value: reading it would switch the button on.
         r->setOnValue(5);
         return r;
     },
     [](QWidget* w) { return !static_cast<CRadioButton*>(w)->isChecked(); },
     [](QWidget* w) { QTest::mouseClick(static_cast<CRadioButton*>(w), Qt::LeftButton, {}, QPoint(5, 5)); }},
    {"CDial",
     [](QWidget* w) {
         auto* d = new CDial(w, "dial");
         d->setGeometry(0, 0, 26, 26);
         d->setRange(0, 127);
         d->setValue(77);
         return d;
     },
     [](QWidget* w) { return static_cast<CDial*>(w)->value() == 77 && static_cast<CDial*>(w)->maximum() == 127; },
     [](QWidget* w) { static_cast<CDial*>(w)->setValue(80); }},
    {"CFader",
     [](QWidget* w) {
         auto* f = new CFader(w, "fader");
         f->setGeometry(0, 0, 20, 40);
         f->setRange(0, 127);
         f->setValue(77);
         return f;
     },
     [](QWidget* w) { return static_cast<CFader*>(w)->value() == 77 && static_cast<CFader*>(w)->maxValue() == 127; },
     [](QWidget* w) { static_cast<CFader*>(w)->setValue(80); }},
    {"CPullDownMenu",
     [](QWidget* w) {
         auto* m = new CPullDownMenu(w);
         m->setGeometry(0, 0, 40, 16);
         m->setMenuItemList("A;B;C;D;E;F");
         return m;
     },
     [](QWidget* w) { return static_cast<CPullDownMenu*>(w)->selectedItem() == 0; },
     [](QWidget* w) { static_cast<CPullDownMenu*>(w)->changedTheMenu(3); }},
    {"StateDisplayWidget",
     [](QWidget* w) {
         auto* s = new StateDisplayWidget(w);
         s->setGeometry(0, 0, 2, 2);
         return s;
     },
     [](QWidget* w) { return static_cast<StateDisplayWidget*>(w)->value() == -2147483647; },
     [](QWidget* w) { static_cast<StateDisplayWidget*>(w)->setValueFromData(3); }},
};

// GoogleTest finds this by the argument's type and so prints the kind in its messages. Without it
// the struct would be shown as raw bytes. It has to stay in the namespace of UnboundCase.
void PrintTo(const UnboundCase& c, std::ostream* os)
{
    *os << c.kind;
}

class UnboundControl : public ::testing::TestWithParam<UnboundCase> {};

TEST_P(UnboundControl, BindingLeavesItAloneAndWorkingItWritesNothing)
{
    // Declared before the window, so it is still there when the window deletes the control.
    Widgets2Core core;
    // The parameter a stray write or read would reach: the first one.
    core.add("00Blk/kFirst", 0, 0, 0, 127, 5);
    QWidget window;
    window.resize(60, 40);
    QWidget* control = GetParam().make(&window);
    window.show();
    // The first show and its events have to be over before binding, so that the state checked
    // below is the one after binding.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Binds the window as a whole, the way that reaches the control although it has no address.
    // Binding the control by name would miss the case under test.
    ASSERT_EQ(core.MAPI_connectEditor(&window, 0), S_OK);
    // Delivers what the binding may have queued, so that a late change cannot slip past the
    // checks.
    QCoreApplication::sendPostedEvents();
    // The proxy is a second base class beside the widget one, so getting from QWidget to it needs
    // a dynamic_cast. The assertion after it stops the test before a null pointer is used.
    auto* proxy = dynamic_cast<TMemProxy*>(control);
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(proxy->isConnected());
    EXPECT_TRUE(control->isVisible()) << "not hidden as a parameter that is not available";
    EXPECT_TRUE(GetParam().keptOwnState(control));
    // A notification that arrives in spite of the missing connection must not make the control
    // read the parameter either.
    proxy->process(nullptr, 0, 1);
    EXPECT_TRUE(GetParam().keptOwnState(control));

    // Binding may have read values for its own needs, so only the calls made while the control is
    // worked are counted.
    const int reads = core.valueCalls();
    GetParam().work(control);
    EXPECT_EQ(core.asked(), 0);
    EXPECT_EQ(core.valueCalls(), reads) << "an unbound control asks nothing of its parameter";
    // The value is compared as well as the counters, because a write that bypassed them would
    // still change the 5.
    EXPECT_EQ(core.value("00Blk/kFirst"), 5);
    EXPECT_EQ(core.sentCount(), 0);
}

// The kind becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, UnboundControl, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UnboundCase>& info) { return std::string(info.param.kind); });

} // namespace
