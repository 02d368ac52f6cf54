// The controls of the second half of the library bound to the real core:
// its memory API made by the factory, parameters of the shipped definition
// files, every write leaving through the port.

#include "CPopup.h"
#include "CPopupItem.h"
#include "COnOffButton.h"
#include "CRadioButton.h"
#include "CTextSlider.h"
#include "widget_test_support.h"

#include <CapturingMIDIPort.h>
#include <HalvarMemAPIFactory.h>
#include <IMemAPI.h>
#include <TestPrefsQuery.h>
#include <winui/winui.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a bound popup, button, radio group and text slider against a memory API made by the
// factory, and compares what the controls show with what the core holds. The form gives its
// controls their addresses on construction, and the fixture attaches the capturing port before it
// connects the form. A test first puts a known value into the core and waits until the control
// shows it, then acts by key or mouse and reads the value back. Where messages are counted, the
// count is taken after that wait, so that it covers the user's action alone.
class CoreBoundForm : public QWidget {
public:
    CoreBoundForm()
    {
        popup = new CPopup(this);
        popup->setGeometry(0, 0, 40, 16);
        popup->setLabels("A;B;C;D;E");
        popup->setNamedAddress("00kNormalCommon/kNrmComMicroTuningRoot");

        button = new COnOffButton(this);
        button->setGeometry(50, 0, 40, 20);
        button->setBoolClipValue(5);
        button->setNamedAddress("00kNormalCommon/kNrmComChorusSend");

        // The three share one address and differ in their on value, 1 to 3, so a core value of 2
        // checks radios[1].
        for (int i = 0; i < 3; ++i) {
            radios[i] = new CRadioButton(this);
            radios[i]->setGeometry(0, 30 + 25 * i, 60, 20);
            radios[i]->setOnValue(i + 1);
            radios[i]->setNamedAddress("00kNormalCommon/kNrmComLegatoSlope");
        }

        slider = new CTextSlider(this);
        slider->setGeometry(100, 30, 33, 40);
        slider->setNamedAddress("00kNormalCommon/kNrmComReverbSend");
        resize(160, 120);
    }
    CPopup* popup;
    COnOffButton* button;
    CRadioButton* radios[3];
    CTextSlider* slider;
};

class CoreBound : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget_test::ensureAppServer();
        factory = MemAPI_Factory();
        void* out = nullptr;
        ASSERT_EQ(factory->QueryInterface(IID_IMemAPI, &out), S_OK);
        api = static_cast<IMemAPI*>(out);
        ASSERT_EQ(api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr), S_OK);
        form = std::make_unique<CoreBoundForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_EQ(api->MAPI_connectEditor(form.get(), 0), 0);
        // Delivers what showing and connecting have posted before the test body starts.
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override
    {
        // The controls go while the API they are connected to still exists. After that the
        // fixture's reference must be the last one, so Release has to return 0.
        form.reset();
        // TearDown also runs when an ASSERT in SetUp has failed, and api is still null if
        // QueryInterface gave nothing.
        if (api) {
            EXPECT_EQ(api->Release(), 0u);
        }
        if (factory)
            factory->Release();
    }
    // A change made elsewhere, shown once the memory task has told the control.
    void setFromCore(TMemProxy* p, int v)
    {
        api->MAPI_setValue(p->high(), p->low(), p->middle(), v, 0, 0);
    }
    int coreValue(TMemProxy* p) { return api->MAPI_getValue(p->high(), p->low(), p->middle(), 0, nullptr); }

    IUnknown* factory = nullptr;
    IMemAPI* api = nullptr;
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    std::unique_ptr<CoreBoundForm> form;
};

TEST_F(CoreBound, KeyboardChoiceInThePopupWritesTheChosenValue)
{
    CPopup* p = form->popup;
    ASSERT_TRUE(p->isConnected());
    setFromCore(p, 0);
    QTRY_COMPARE_WITH_TIMEOUT(p->text(), QString("A"), 5000);
    const auto before = port.sent().size();
    p->dynamicPopup();
    CPopupItem* item = p->PopupItem();
    ASSERT_NE(item, nullptr);
    // From entry 0 two steps right reach entry 2, "C". The steps themselves must send nothing: the
    // whole choice makes one message.
    QTest::keyClick(item, Qt::Key_Right);
    QTest::keyClick(item, Qt::Key_Right);
    QTest::keyClick(item, Qt::Key_Return);
    EXPECT_EQ(coreValue(p), 2);
    EXPECT_EQ(p->text(), "C");
    EXPECT_EQ(port.sent().size(), before + 1);
}

TEST_F(CoreBound, ButtonWithClipValueFiveCannotBeClickedOff)
{
    COnOffButton* b = form->button;
    setFromCore(b, 4);
    QTRY_VERIFY_WITH_TIMEOUT(b->isChecked(), 5000);
    const auto before = port.sent().size();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(coreValue(b), 4);
    EXPECT_EQ(port.sent().size(), before);
}

TEST_F(CoreBound, RadioButtonsOfOneParameterStayInStep)
{
    CRadioButton** r = form->radios;
    // The last radio stands for 3, so the parameter's range must reach that far.
    ASSERT_GE(api->MAPI_maxValue(r[0]->high(), r[0]->low(), r[0]->middle(), nullptr), 3);
    setFromCore(r[0], 2);
    QTRY_VERIFY_WITH_TIMEOUT(r[1]->isChecked(), 5000);
    EXPECT_FALSE(r[0]->isChecked());
    EXPECT_FALSE(r[2]->isChecked());
    const auto before = port.sent().size();
    QTest::mouseClick(r[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(coreValue(r[0]), 3);
    // Checked without waiting: the click's write must have reached the other radios when
    // mouseClick returns.
    EXPECT_TRUE(r[2]->isChecked());
    EXPECT_FALSE(r[1]->isChecked());
    EXPECT_EQ(port.sent().size(), before + 1);
}

TEST_F(CoreBound, TextSliderDragOfTenPixelsOnRange127)
{
    CTextSlider* s = form->slider;
    EXPECT_EQ(s->maxValue(), 127);
    setFromCore(s, 0);
    QTRY_COMPARE_WITH_TIMEOUT(s->value(), 0, 5000);
    auto drag = [&] {
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(10, 20));
        // Built by hand so that the move carries the held left button. The pointer goes up from y
        // 20 to y 10.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(s, &move);
        QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(10, 10));
    };
    drag();
    EXPECT_EQ(s->value(), 50);
    EXPECT_EQ(coreValue(s), 50);
    // The mouse events carry no modifier; Shift comes from this hook. The same ten pixels now add
    // 5 instead of 50, starting from the 50 already held.
    WinUI::setKeyboardModifierHook([] { return int(WinUI::ShiftBit); });
    drag();
    WinUI::setKeyboardModifierHook(nullptr);
    EXPECT_EQ(s->value(), 55);
    EXPECT_EQ(coreValue(s), 55);
}

} // namespace
