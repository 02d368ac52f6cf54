// Binding of knobs to their parameters through the memory API: a form
// bound by the memory API, updates from another thread, drags written
// back to the port, deferred signals, and the unbound case.
//
// The memory API here is a test double on the framework's StdIMemAPI; the
// same form against the core through its factory belongs to the core's
// tests.

#include "MapMemAPI.h"
#include "widget_test_support.h"

#include <CDial.h>
#include <CValueTip.h>

#include <QApplication>
#include <QDataStream>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace widget_test;

namespace {

// A small editor form: three knobs of 26 x 26 from the library's image.
class Form : public QWidget {
public:
    Form()
    {
        const QPixmap knob(":/corliss_tlm21_widgets/halvar_knob1states.png");
        const char* addresses[] = {"FEkNormalElementEQ/kNrmElmEQ1Freq", "FEkNormalElementEQ/kNrmElmEQ1Gain",
                                   "FEkNormalElementEQ/kNrmElmEQ1Q"};
        for (int i = 0; i < 3; ++i) {
            auto* d = new CDial(this, qPrintable(QString("dial%1").arg(i)));
            d->setCombinedImage(knob);
            d->setnSubImages(29);
            d->setPageStep(10);
            d->setNamedAddress(addresses[i]);
            d->move(10 + 40 * i, 10);
            dials[i] = d;
        }
        resize(140, 50);
    }
    CDial* dials[3];
};

class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureAppServer();
        CDial::setVerticalMode(false);
        api = new MapMemAPI;
        api->addParameter("FEkNormalElementEQ/kNrmElmEQ1Freq", 0x41, 0, 0x20, 0, 127, 10);
        api->addParameter("FEkNormalElementEQ/kNrmElmEQ1Gain", 0x41, 0, 0x21, -12, 12, 0);
        api->addParameter("FEkNormalElementEQ/kNrmElmEQ1Q", 0x41, 0, 0x22, 1, 120, 60);
        form = std::make_unique<Form>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        api->Release();
    }
    void bindAll()
    {
        ASSERT_EQ(api->MAPI_connectEditor(form.get(), 0), S_OK);
        // The signals deferred while the form was being bound.
        QCoreApplication::sendPostedEvents();
    }
    CDial* freq() { return form->dials[0]; }

    MapMemAPI* api = nullptr;
    std::unique_ptr<Form> form;
};

TEST_F(Binding, UnboundDialKeepsItsOwnValueAndCallsNothing)
{
    QSignalSpy toMemAPI(freq(), &CDial::memoryAPIValueChange);
    QSignalSpy text(freq(), &CDial::textualValueChange);
    freq()->setRange(0, 127);
    freq()->setValue(77);
    EXPECT_EQ(freq()->value(), 77);
    EXPECT_EQ(toMemAPI.count(), 0);
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(api->valueCalls(), 0);
    EXPECT_EQ(freq()->currentIndex(), 17);
}

TEST_F(Binding, FormBindsEveryDialWithoutWritingBack)
{
    QSignalSpy text(freq(), &CDial::textualValueChange);
    bindAll();
    for (CDial* d : form->dials) {
        EXPECT_TRUE(d->isConnected());
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_EQ(freq()->minimum(), 0);
    EXPECT_EQ(freq()->maximum(), 127);
    EXPECT_EQ(freq()->value(), 10);
    EXPECT_EQ(form->dials[1]->value(), 0);
    EXPECT_EQ(form->dials[2]->value(), 60);
    EXPECT_EQ(api->port().count(), 0) << "the values loaded on binding are not written back";
    EXPECT_EQ(api->setValueCalls(), 0);
    ASSERT_GE(text.count(), 1);
    EXPECT_EQ(text.last().at(0).toString(), "10");
    // The signed gain is offered to the value text from its minimum.
    QSignalSpy gainText(form->dials[1], &CDial::textualValueChange);
    form->dials[1]->handle_changeAltNamedValue(0);
    EXPECT_EQ(gainText.last().at(0).toString(), "12");
}

TEST_F(Binding, WorkerThreadUpdatesDialsOnTheGuiThread)
{
    bindAll();
    std::thread worker([&] { api->MAPI_setValue(0x41, 0x20, 0, 77, 0, 1); });
    worker.join();
    QTRY_COMPARE(freq()->value(), 77);
    EXPECT_EQ(freq()->currentIndex(), 17);
    ASSERT_EQ(api->port().count(), 1);
    EXPECT_EQ(api->port().changes().first().value, 77);
    QTest::qWait(50);
    EXPECT_EQ(api->port().count(), 1) << "the dial did not send the value it was given";
}

TEST_F(Binding, UnchangedValueReportedOffThreadStillRefreshesTheText)
{
    bindAll();
    int n = 0;
    api->setTextFunction([&n](int, int, int value, QPixmap*) { return QString("%1 #%2").arg(value).arg(++n); });
    QSignalSpy text(freq(), &CDial::textualValueChange);
    std::thread worker([&] { api->reportChange(0x41, 0, 0x20, 1); });
    worker.join();
    QTRY_COMPARE(text.count(), 1);
    EXPECT_EQ(text.first().at(0).toString(), "10 #1");

    // Without the extra bit an unchanged value gives no text.
    std::thread quiet([&] { api->reportChange(0x41, 0, 0x20, 0); });
    quiet.join();
    QTest::qWait(50);
    EXPECT_EQ(text.count(), 1);
}

TEST_F(Binding, DragWritesTheValueBackAndAClickAloneChangesNothing)
{
    bindAll();
    CDial* d = freq();
    const QPoint c(13, 13);
    auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return c + QPoint(static_cast<int>(std::lround(12 * std::sin(a))), -static_cast<int>(std::lround(12 * std::cos(a))));
    };
    // Value 10 of 0 .. 127 points at about -114 degrees.
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, at(-114));
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at(-114));
    EXPECT_EQ(d->value(), 10);
    EXPECT_EQ(api->port().count(), 0);

    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, at(-114));
    for (int a = -110; a <= -20; a += 10)
        QTest::mouseMove(d, at(a));
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, at(-20));
    EXPECT_GT(d->value(), 40);
    ASSERT_GE(api->port().count(), 1);
    EXPECT_EQ(api->port().changes().last().value, d->value());
    EXPECT_EQ(api->port().changes().last().low, 0x20);
    EXPECT_EQ(api->stored(0x41, 0, 0x20), d->value());
}

TEST_F(Binding, BlockedSignalsArriveAfterThePostedEvent)
{
    bindAll();
    QSignalSpy toMemAPI(freq(), &CDial::memoryAPIValueChange);
    QSignalSpy text(freq(), &CDial::textualValueChange);
    QSignalSpy atMin(freq(), &CDial::altAddressMode);
    freq()->blockSignals(true);
    freq()->setValue(20);
    freq()->blockSignals(false);
    EXPECT_EQ(api->stored(0x41, 0, 0x20), 20) << "the value is written at once";
    EXPECT_EQ(toMemAPI.count(), 0);
    QTRY_COMPARE(toMemAPI.count(), 1);
    EXPECT_EQ(toMemAPI.first().at(0).toInt(), 20);
    EXPECT_EQ(text.last().at(0).toString(), "20");
    EXPECT_EQ(atMin.last().at(0).toBool(), false);
}

TEST_F(Binding, ImageFromTheMemoryAPIReplacesTheText)
{
    bindAll();
    api->setTextFunction([](int, int table, int value, QPixmap* image) {
        if (table == 9) {
            *image = QPixmap(4, 4);
            image->fill(Qt::red);
        }
        return QString::number(value);
    });
    freq()->setTableId(9);
    QSignalSpy text(freq(), &CDial::textualValueChange);
    QSignalSpy image(freq(), &CDial::pixmapValueChange);
    freq()->setValue(30);
    EXPECT_EQ(text.count(), 0);
    ASSERT_EQ(image.count(), 1);
    EXPECT_EQ(image.first().at(0).value<QPixmap>().size(), QSize(4, 4));
}

TEST_F(Binding, AlternateAddressModeShowsOnOff)
{
    bindAll();
    QSignalSpy text(freq(), &CDial::textualValueChange);
    freq()->changeAltAddressMode(true);
    // The pending mode change refreshes even an unchanged value.
    freq()->process(nullptr, 0, 0);
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text.last().at(0).toString(), "ON");
    freq()->setValue(0);
    EXPECT_EQ(text.last().at(0).toString(), "OFF");
    freq()->process(nullptr, 0, 0);
    EXPECT_EQ(text.count(), 2) << "nothing pending any more";
}

TEST_F(Binding, NumberToolTipShowsTheText)
{
    bindAll();
    freq()->setNumberToolTip(true);
    ASSERT_NE(freq()->tip(), nullptr);
    EXPECT_EQ(freq()->tip()->text(), "10");
    EXPECT_EQ(freq()->tip()->parentWidget(), form.get());
    freq()->setValue(11);
    EXPECT_EQ(freq()->tip()->text(), "11");
    EXPECT_FALSE(freq()->tip()->isVisible());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(freq()->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(freq(), &enter);
    EXPECT_TRUE(freq()->tip()->isVisible());
    EXPECT_EQ(freq()->tip()->pos(), freq()->pos());
    EXPECT_EQ(freq()->tip()->size(), QSize(freq()->tip()->fontMetrics().horizontalAdvance("11") + 2,
                                           freq()->tip()->fontMetrics().height() + 2));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(freq(), &leave);
    EXPECT_FALSE(freq()->tip()->isVisible());
    freq()->setNumberToolTip(false);
    EXPECT_EQ(freq()->tip(), nullptr);
}

TEST_F(Binding, PressUnderTheValueTipGrabsAndTurnsTheKnob)
{
    bindAll();
    CDial* d = freq();
    d->setNumberToolTip(true);
    CDialTip* tip = d->tip();
    ASSERT_NE(tip, nullptr);
    QWindow* window = form->windowHandle();
    // The mouse comes over the knob's corner: the tip shows there.
    const QPoint corner = d->pos() + QPoint(3, 3);
    QTest::mouseMove(window, corner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 2000));
    EXPECT_TRUE(tip->geometry().contains(corner));
    EXPECT_EQ(form->childAt(corner), d) << "the tip takes no mouse input";

    CDial::setVerticalMode(true);
    QSignalSpy pressed(d, &CDial::dialPressed);
    const int before = d->value();
    // Dragged down within the knob.
    QTest::mousePress(window, Qt::LeftButton, {}, corner);
    QTest::mouseMove(window, corner + QPoint(0, 1));
    QTest::mouseMove(window, corner + QPoint(0, 6));
    QTest::mouseRelease(window, Qt::LeftButton, {}, corner + QPoint(0, 6));
    CDial::setVerticalMode(false);
    EXPECT_GE(pressed.count(), 1);
    EXPECT_EQ(d->value(), before - 5);
    EXPECT_EQ(api->stored(0x41, 0, 0x20), before - 5);
    EXPECT_TRUE(tip->isVisible()) << "the mouse never left the knob";
}

TEST_F(Binding, ProcessOperations)
{
    bindAll();
    CDial* d = freq();
    api->setDefault(0x41, 0, 0x20, 64);
    d->process(nullptr, 1, 0);
    EXPECT_EQ(d->value(), 64);
    EXPECT_EQ(api->stored(0x41, 0, 0x20), 10) << "a value set from process is not written";

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        d->process(reinterpret_cast<const quint8*>(&out), 3, 0);
    }
    QDataStream in(bytes);
    qint16 middle = -1;
    qint32 value = -1;
    in >> middle >> value;
    EXPECT_EQ(middle, 0);
    EXPECT_EQ(value, 10) << "the stored value is what gets written";
}

TEST_F(Binding, DisconnectStopsUpdates)
{
    bindAll();
    freq()->disconnectMemAPI();
    EXPECT_FALSE(freq()->isConnected());
    api->MAPI_setValue(0x41, 0x20, 0, 99, 0, 1);
    EXPECT_EQ(freq()->value(), 10);
    // Binding again picks the parameter up.
    api->MAPI_connectProxy(freq(), 0);
    EXPECT_EQ(freq()->value(), 99);
}

TEST_F(Binding, TypedNumberGoesThroughTheTableAndUndo)
{
    bindAll();
    freq()->acceptNum(42.7);
    EXPECT_EQ(freq()->value(), 42);
    EXPECT_EQ(api->stored(0x41, 0, 0x20), 42);
    ASSERT_EQ(api->undoSteps().size(), 1);
    EXPECT_EQ(api->undoSteps().first().value, 10);

    // Text that is no number is refused: no value, no undo step.
    freq()->acceptNum(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(freq()->value(), 42);
    EXPECT_EQ(api->stored(0x41, 0, 0x20), 42);
    EXPECT_EQ(api->undoSteps().size(), 1);
}

} // namespace
