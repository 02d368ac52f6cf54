// The knobs of a form bound to the real core: the core's memory API made by
// its factory, values loaded on binding, a worker thread's write shown on
// the GUI thread through the memory task, and a drag that reaches the port.

#include "widget_test_support.h"

#include <CDial.h>
#include <CapturingMIDIPort.h>
#include <HalvarMemAPIFactory.h>
#include <IMemAPI.h>
#include <TestPrefsQuery.h>

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using namespace widget_test;

namespace {

// Runs a form of two dials against the real memory core, with a capturing port standing at its
// output. The test gets the core from its factory, attaches the port, connects the form, and then
// changes one value from a worker thread and another by mouse. Each change is checked both in the
// dials and in the number of messages the port holds. The form lives in an inner scope, so its
// dials are gone before the core's reference count is checked.
class CoreForm : public QWidget {
public:
    CoreForm()
    {
        const QPixmap knob(":/corliss_tlm21_widgets/halvar_knob1states.png");
        const char* addresses[] = {"00kNormalCommon/kNrmComVolume", "FEkNormalElementAmplitude/kNrmElmLevel"};
        for (int i = 0; i < 2; ++i) {
            auto* d = new CDial(this, qPrintable(QString("dial%1").arg(i)));
            d->setCombinedImage(knob);
            d->setnSubImages(29);
            d->setNamedAddress(addresses[i]);
            d->move(10 + 40 * i, 10);
            dials[i] = d;
        }
        resize(100, 50);
    }
    CDial* dials[2];
};

} // namespace

TEST(BindingCore, DialsFollowTheCoreAndWriteToThePort)
{
    ensureAppServer();
    CDial::setVerticalMode(false);
    IUnknown* factory = MemAPI_Factory();
    void* out = nullptr;
    ASSERT_EQ(factory->QueryInterface(IID_IMemAPI, &out), S_OK);
    auto* api = static_cast<IMemAPI*>(out);
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    ASSERT_EQ(api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr), S_OK);
    {
        CoreForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The second argument selects the element: the level dial ends up with middle address 1,
        // which is checked below.
        ASSERT_EQ(api->MAPI_connectEditor(&form, 1), 0);
        // Delivers events already queued for the GUI thread before the dials are examined.
        QCoreApplication::sendPostedEvents();
        CDial* volume = form.dials[0];
        CDial* level = form.dials[1];
        ASSERT_TRUE(volume->isConnected());
        ASSERT_TRUE(level->isConnected());
        EXPECT_EQ(level->middle(), 1);
        EXPECT_EQ(volume->value(), api->MAPI_getValue(volume->high(), volume->low(), volume->middle(), 0, nullptr));
        EXPECT_TRUE(port.sent().isEmpty()) << "binding writes nothing back";

        // The target has to differ from the loaded value, or the wait below would succeed without
        // any update: a dial at 30 gets 31, any other gets 30.
        const int target = volume->value() == 30 ? 31 : 30;
        std::thread worker([&] { api->MAPI_setValue(volume->high(), volume->low(), volume->middle(), target, 0, 0); });
        worker.join();
        // No event loop has run since the worker started, so this message left the port without
        // help from the GUI thread.
        EXPECT_EQ(port.sent().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(volume->value(), target, 5000);
        // Gives a late echo from the dial time to reach the port before the messages are counted
        // again.
        QTest::qWait(50);
        EXPECT_EQ(port.sent().size(), 1) << "the dial did not send back the value it was shown";

        // A drag on the level knob goes to the core and out of the port.
        const QPoint c(13, 13);
        // Angles run clockwise from straight up; screen y grows downwards, hence the minus before
        // the cosine. at(90) is (25, 13).
        auto at = [&](double degrees) {
            const double a = degrees * M_PI / 180.0;
            return c + QPoint(static_cast<int>(std::lround(12 * std::sin(a))),
                              -static_cast<int>(std::lround(12 * std::cos(a))));
        };
        const int before = level->value();
        // Turns the value into its angle, with 0 at -135 degrees and 127 at 135; a value of 64
        // gives about 1 degree.
        const double start = before * 270.0 / 127.0 - 135.0;
        // Turns towards the middle so that the drag can't run into a limit: from 135 it ends at
        // 75, from -135 at -75. Sixty degrees are about 28 values.
        const double end = start > 0 ? start - 60 : start + 60;
        QTest::mousePress(level, Qt::LeftButton, Qt::NoModifier, at(start));
        for (int k = 1; k <= 6; ++k)
            QTest::mouseMove(level, at(start + (end - start) * k / 6));
        QTest::mouseRelease(level, Qt::LeftButton, Qt::NoModifier, at(end));
        EXPECT_NE(level->value(), before);
        EXPECT_EQ(api->MAPI_getValue(level->high(), level->low(), level->middle(), 0, nullptr), level->value());
        // One message came from the worker's write, so a second one must come from the drag.
        EXPECT_GE(port.sent().size(), 2);
    }
    // A count of zero shows that the destroyed form left no reference to the core behind.
    EXPECT_EQ(api->Release(), 0u);
    factory->Release();
}
