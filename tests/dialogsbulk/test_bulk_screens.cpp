// Pictures of the setup, receive and transmit dialogs as a musician sees
// them, at mid-progress of a real transfer from the simulated instrument
// and at its end. Wants an X server (the test script runs one); the
// pictures are saved in this build folder as bulk_*.png.

#include "SimDialogsRig.h"

#include <ReceiveDialogs.h>
#include <SetupDialog.h>
#include <TransmitDialogs.h>

#include <winui/winui.h>

#include <QComboBox>
#include <QUuid>
#include <QDir>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <thread>

using namespace bulktest;

namespace {

// Takes pictures of the bulk dialogs while each runs modally against a real core and the simulated
// instrument. The fixture slows the instrument's answers, and transfer() carries one dialog from
// Start to Close, saving a picture part-way and one at the end. The bank tests then compare the
// editor's bank with the simulator's; the others drive their windows from a script of their own.
// Scripts run inside the dialog's event loop, so what they use from outside has to live until
// runModal returns.
QString shotPath(const QString& name)
{
    return QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("bulk_%1.png").arg(name));
}

bool save(QWidget* w, const QString& name)
{
    const QImage image = w->grab().toImage();
    return !image.isNull() && image.save(shotPath(name));
}

class Screens : public SimDialogsCore {
protected:
    void SetUp() override
    {
        // GoogleTest still calls TearDown after a skip, although the rig below was never set up,
        // so TearDown has to cope with a null document.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "no X display";
        SimDialogsCore::SetUp();
        // A fatal assertion in the base SetUp returns only from that function; without this check
        // the lines below would go on with a rig that is half built.
        if (HasFatalFailure())
            return;
        prefs.setValue(516, 5);
        // An instrument that takes its time over every answer, so the
        // progress has a middle to show.
        answers.reset();
        // The old answer thread was destroyed by the reset first. Assigning alone would construct
        // the new one while the old one still ran on the same simulator.
        answers = std::make_unique<SimAnswerThread>(sim, [this](const QByteArray& m) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            api->MAPI_receivePortMIDI(0, reinterpret_cast<const quint8*>(m.constData()),
                                      static_cast<quint32>(m.size()), 0, false);
        });
    }

    // Runs a transfer dialog: Start on `kind`, a picture at the first
    // progress value between 1 and 99 and one at the end.
    void transfer(QDialog* dialog, const char* combo, const char* bar, const QString& kind, const QString& name)
    {
        // Stays -1 until the first value strictly between 0 and 100, which alone gets the picture.
        // With 0, 2, 4, 100 the 0 is passed over, 2 is saved, and 4 is ignored because mid is then
        // 2.
        int mid = -1;
        bool midSaved = false;
        QObject::connect(child<QProgressBar>(dialog, bar), &QProgressBar::valueChanged, [&](int v) {
            if (mid < 0 && v > 0 && v < 100) {
                mid = v;
                midSaved = save(dialog, name + QStringLiteral("_mid"));
            }
        });
        // Execute is called by name because only a QDialog pointer is at hand for two unrelated
        // forms. The direct connection makes the call return when the modal run does, as runModal
        // needs.
        runModal(
            dialog, [&] { QMetaObject::invokeMethod(dialog, "execute", Qt::DirectConnection); },
            [&](QDialog* d) {
                // A failed ASSERT leaves only this script; runModal then closes the dialog after
                // the 5000 ms of grace, so the test cannot hang here.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                auto* c = child<QComboBox>(d, combo);
                c->setCurrentIndex(c->findText(kind));
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                // An enabled Close button is the sign of the end. This relies on Start disabling
                // it before the click returns, or the wait would be over at once.
                EXPECT_TRUE(bulktest::pumpUntil([&] { return child<QPushButton>(d, "CloseButton")->isEnabled(); },
                                                120000));
                // A condition that is never true makes this a plain 100 ms of event processing
                // before the last picture; the false answer is expected.
                bulktest::pumpUntil([] { return false; }, 100);
                EXPECT_TRUE(save(d, name + QStringLiteral("_end")));
                QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
            },
            5000);
        EXPECT_GT(mid, 0) << "no progress between 1 and 99 came";
        EXPECT_TRUE(midSaved);
        settle();
    }

};

TEST_F(Screens, ReceiveOfABank)
{
    sim.fillVoices(3);
    transfer(new Bound<ReceiveDialog>(api), "ReceiveTypeComboBox", "ReceiveProgressBar",
             QStringLiteral("Plug-in 1 User"), QStringLiteral("receive"));
    // Bank 3 is compared here and in the stop test, whether fillVoices was given 3 or 5.
    EXPECT_EQ(editorBank(3), simBank(3));
}

TEST_F(Screens, TransmitOfABank)
{
    // The data goes the other way here: the editor's bank is filled before the dialog starts, and
    // the simulator has to end up with the same bytes.
    fillEditorBankBytes(*controller(), 3, 53);
    transfer(new Bound<TransmitDialog>(api), "TransmitTypeComboBox", "TransmitProgressBar",
             QStringLiteral("Plug-in 1 User"), QStringLiteral("transmit"));
    EXPECT_EQ(editorBank(3), simBank(3));
}

// A bank received from the instrument goes back; Escape stops it part-way
// and the musician is told what the instrument was left with.
TEST_F(Screens, ATransmissionStoppedPartWay)
{
    sim.fillVoices(5);
    transfer(new Bound<ReceiveDialog>(api), "ReceiveTypeComboBox", "ReceiveProgressBar",
             QStringLiteral("Plug-in 1 User"), QStringLiteral("receive_before_stop"));
    ASSERT_EQ(editorBank(3), simBank(3));

    // Replaces what the dialog sends by a request for bank 3, made by name on the document. The
    // doc pointer has to be set before transmit() runs.
    class BankSend : public Bound<TransmittingDialog> {
    public:
        using Bound::Bound;
        void startTransmit() override { QMetaObject::invokeMethod(doc, "sendUserVoiceBulk", Q_ARG(int, 3)); }
        QObject* doc = nullptr;
    };
    prefs.setValue(516, 30); // paced, so that the bar has a middle
    QStringList boxes;
    // Builds a real box for the picture but shows it without a modal loop and answers Ok at once.
    // The hook refers to the local list of texts, so it is removed before the test ends.
    WinUI::setMessageBoxHook([&](QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                 const QString& text, QMessageBox::StandardButtons buttons) {
        boxes << text;
        QMessageBox box(icon, caption, text, buttons, parent);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        save(&box, QStringLiteral("transmit_stopped_box"));
        return QMessageBox::Ok;
    });
    auto* dialog = new BankSend(api);
    dialog->doc = api->MAPI_qself();
    runModal(dialog, [&] { dialog->transmit(); },
             [&](QDialog* d) {
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                 // Escape must meet a transfer that has already moved the bar, otherwise the stop
                 // would not be part-way.
                 EXPECT_TRUE(bulktest::pumpUntil(
                     [&] { return child<QProgressBar>(d, "TransmitProgressBar")->value() > 0; }, 20000));
                 EXPECT_TRUE(save(d, QStringLiteral("transmit_stopped_mid")));
                 QTest::keyClick(d, Qt::Key_Escape);
             });
    WinUI::setMessageBoxHook(nullptr);
    EXPECT_EQ(boxes.size(), 1);
    settle();
}

TEST_F(Screens, TheOtherWindows)
{
    // The setup dialog over two port pairs, one of them gone since it was
    // chosen last time.
    TablePorts tables;
    tables.add(false, 1, QStringLiteral("Corliss Simulator"));
    tables.add(true, 1, QStringLiteral("Corliss Simulator"));
    tables.add(false, 2, QStringLiteral("USB MIDI Interface"));
    tables.add(true, 2, QStringLiteral("USB MIDI Interface"));
    // A random identity is version 4, while the table's ports have version 5 ones made from their
    // names, so no listed port can match it.
    prefs.setValue(9, QUuid::createUuid().toString());
    prefs.setValue(12, QStringLiteral("Studio Patchbay<[Out]>"));
    prefs.setValue(519, 4);
    api->MAPI_attachMIDIPorts(&tables, &prefs, 0, nullptr);
    auto* setup = new Bound<SetupDialog>(api);
    runModal(setup, [&] { setup->execute(); },
             [&](QDialog* d) {
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                 child<QComboBox>(d, "MIDIInComboBox")->setCurrentIndex(1);
                 EXPECT_TRUE(save(d, QStringLiteral("setup")));
                 QTest::mouseClick(child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
             });
    settle();
    // The tables are a local of this test, so the rig's own port is attached again before they go,
    // and before the next dialogs run.
    api->MAPI_attachMIDIPorts(port.get(), &prefs, 0, nullptr);

    // With 1 here the preset dialog would not show at all and its script would never run.
    prefs.setValue(518, 0);
    auto* preset = new Bound<PresetReceiveDialog>(api);
    runModal(preset, [&] { preset->execute(); },
             [&](QDialog* d) {
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                 EXPECT_TRUE(save(d, QStringLiteral("preset")));
                 QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                 // Called directly, so the time-out state is pictured without waiting for the
                 // timer.
                 preset->timeout();
                 EXPECT_TRUE(save(d, QStringLiteral("preset_timeout")));
                 QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
             });
    settle();

    // The instrument keeps quiet: the picture shows a value of the test's.
    sim.setFault(CSimInstrument::Fault::NoReply);
    WinUI::setMessageBoxHook([](QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    auto* receiving = new Bound<ReceivingDialog>(api);
    runModal(receiving, [&] { receiving->execute(); },
             [&](QDialog* d) {
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                 // The value 60 is only for the picture; the 100 after it completes the dialog, so
                 // that it can close by itself.
                 receiving->setProgress(60);
                 EXPECT_TRUE(save(d, QStringLiteral("receiving")));
                 receiving->setProgress(100);
             });
    WinUI::setMessageBoxHook(nullptr);
    sim.setFault(CSimInstrument::Fault::None);
    settle();

    auto* transmitting = new Bound<TransmittingDialog>(api);
    runModal(transmitting, [&] { transmitting->transmit(); },
             [&](QDialog* d) {
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                 transmitting->setProgress(45);
                 EXPECT_TRUE(save(d, QStringLiteral("transmitting")));
                 transmitting->setProgress(100);
             });
    settle();
}

} // namespace
