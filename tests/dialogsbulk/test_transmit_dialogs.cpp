// The transmit dialogs: against the simulated instrument a bank and the
// multi arrive byte for byte; bound to a core on a capturing port, success
// is exactly 100 and the ways out stop what they started.

#include "SimDialogsRig.h"

#include <AddOnRig.h>
#include <MapMemAPI.h>
#include <TransmitDialogs.h>
#include <winui/winui.h>


#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace bulktest;

namespace {

class TransmitSimulator : public SimDialogsCore {
protected:
    void SetUp() override
    {
        SimDialogsCore::SetUp();
        // Must follow the base SetUp, which prepares the core that this setting applies to.
        setTransmitInterval(0); // as fast as the instrument takes it
    }
};

TEST_F(TransmitSimulator, ABankSentFromTheDialogEqualsTheLibraryInTheInstrument)
{
    fillEditorBankBytes(*controller(), kPluginBank, 123);
    // Guards the final comparison: with equal banks at the start, a dialog that sends nothing
    // would pass.
    ASSERT_NE(simBank(kPluginBank), editorBank(kPluginBank));
    auto* dialog = new Bound<TransmitDialog>(api);
    QList<int> shown;
    // Every change of the bar is recorded, so a 100 is still found in the list if the bar has
    // moved on by the time the test looks.
    QObject::connect(child<QProgressBar>(dialog, "TransmitProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { shown << v; });
    QString title;
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            auto* combo = child<QComboBox>(d, "TransmitTypeComboBox");
            const int kind = combo->findText(QStringLiteral("Plug-in 1 User"));
            // Inside this lambda a failed ASSERT leaves only the lambda, not the test. It keeps an
            // index of -1 from reaching the combo box.
            ASSERT_GE(kind, 0);
            combo->setCurrentIndex(kind);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            EXPECT_EQ(groupTitle(d), QStringLiteral("Transmitting..."));
            EXPECT_FALSE(child<QPushButton>(d, "CloseButton")->isEnabled());
            EXPECT_TRUE(bulktest::pumpUntil([&] { return shown.contains(100); }, 60000));
            // The bar can reach 100 while the send thread is still finishing, so the title is read
            // after the thread has ended or the wait has run out.
            bulktest::pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000);
            title = groupTitle(d);
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        },
        5000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(title, QStringLiteral("Transmit completed successfully"));
    EXPECT_EQ(simBank(kPluginBank), editorBank(kPluginBank));
    // A matching bank alone would not reveal extra messages that the instrument turned down.
    EXPECT_EQ(sim.rejectedMessages(), 0);
}

// A message the output did not take ends the send with the failure named in
// the status line, never with the success text; the dialog is idle again.
TEST_F(TransmitSimulator, AMessageTheOutputRefusesIsNamedInsteadOfSuccess)
{
    fillEditorBankBytes(*controller(), kPluginBank, 124);
    auto* dialog = new Bound<TransmitDialog>(api);
    QList<int> shown;
    QObject::connect(child<QProgressBar>(dialog, "TransmitProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { shown << v; });
    QString title;
    bool closable = false;
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            auto* combo = child<QComboBox>(d, "TransmitTypeComboBox");
            combo->setCurrentIndex(combo->findText(QStringLiteral("Plug-in 1 User")));
            // Past the identity request, in the middle of the bank.
            port->refuseMessage = port->offered() + 40;
            // The refusal is counted from the messages offered so far: with 2 already offered,
            // refuseMessage would be 42. It has to be set before this click, because sending may
            // begin at once.
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            // Waits for the title to change, not for 100 on the bar, since a failed send is not
            // supposed to get there.
            EXPECT_TRUE(bulktest::pumpUntil([&] { return groupTitle(d) != QStringLiteral("Transmitting..."); }, 60000));
            bulktest::pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000);
            title = groupTitle(d);
            closable = child<QPushButton>(d, "CloseButton")->isEnabled();
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        },
        5000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(title, QStringLiteral("Transmit failed: 1 message not sent"));
    EXPECT_TRUE(closable);
    EXPECT_FALSE(shown.contains(100));
}

TEST_F(TransmitSimulator, TheMultiOfTheTransmittingDialogReachesTheInstrumentsEditBufferAndTheWindowCloses)
{
    fillEditorBankBytes(*controller(), 0, 77);
    ASSERT_TRUE(api->synth()->loadToEditBuffer(0, 7));
    // Takes the same voice data image from either memory, the editor's or the instrument's, so
    // that the two can be compared byte for byte.
    auto image = [](CPrmCtrl& c) {
        QByteArray out;
        c.vceMem().getVoiceData(0, out);
        return out;
    };
    const QByteArray expected = image(*controller());
    QByteArray before;
    // The simulator's memory is read through withMemory, which hands the controller to the
    // callback; the image is copied out and no reference to the controller is kept.
    sim.withMemory([&](CPrmCtrl& m) { before = image(m); });
    ASSERT_NE(before, expected);

    auto* dialog = new Bound<TransmittingDialog>(api);
    // The step does nothing on purpose: no click or key ends this dialog, so runModal returns true
    // only if the window closes by itself.
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); }, [&](QDialog*) {}, 30000);
    EXPECT_TRUE(ended) << "the window did not close at 100";
    bulktest::pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000);
    ASSERT_TRUE(port->count() > 0);
    QByteArray after;
    // The end of the send thread does not mean that the simulator has processed the last message,
    // so the image is read again until it matches or the time is up.
    bulktest::pumpUntil(
        [&] {
            sim.withMemory([&](CPrmCtrl& m) { after = image(m); });
            return after == expected;
        },
        5000);
    EXPECT_EQ(after, expected);
}

class TransmitDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.ready());
        doc = core.document();
    }
    // Stops whatever a test left running while the core still exists, as core is destroyed only
    // after TearDown. doc stays null if SetUp fails at its first check.
    void TearDown() override
    {
        if (doc)
            doc->stopBulkRequest();
        settle();
    }

    // Members are built in this order and destroyed in reverse, so the application and the
    // settings are there before the core and outlast it.
    AppServerUse appServer;
    TestSettings settings;
    testsupport::CoreRig core;
    HalvarIMemAPIQObject* doc = nullptr;
};

TEST_F(TransmitDialogs, TheKindsAreTheDocumentsAndStartSendsTheChosenOneUnderTheWaitCursor)
{
    auto* dialog = new Bound<TransmitDialog>(core.memAPI());
    QStringList items;
    QList<int> started;
    bool waitCursor = false;
    QObject::connect(dialog, &TransmitDialog::startBulkTransfer, [&](int kind) {
        started << kind;
        // The cursor is looked at inside the signal, the moment at which the transfer starts.
        // overrideCursor() is null when none is set, hence the test before shape().
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            auto* combo = child<QComboBox>(d, "TransmitTypeComboBox");
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // The combo index is the kind that the signal carries: index 2 is "Drum User" in the
            // list checked below, and started must then hold exactly one 2.
            combo->setCurrentIndex(2);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            EXPECT_TRUE(doc->identityTimer()->isActive()) << "the document asks who is there first";
            QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            EXPECT_FALSE(doc->identityTimer()->isActive()) << "Stop reaches the document";
            EXPECT_EQ(groupTitle(d), QStringLiteral("Transmit"));
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
    EXPECT_EQ(items, QStringList({"Normal User 1", "Normal User 2", "Drum User", "Plug-in 1 User", "Plug-in 2 User",
                                  "Plug-in 3 User", "All"}));
    EXPECT_EQ(started, QList<int>({2}));
    EXPECT_TRUE(waitCursor);
    // A null override cursor shows that the wait cursor was taken back; one left on the
    // application's stack would stay over every window and leak into later tests.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TransmitDialogs, SuccessIsExactlyOneHundred)
{
    struct Case {
        int value;
        bool transmitDone;     // the transmit dialog idle with its success title
        bool transmittingDone; // the transmitting dialog allowed to close, and closed
    };
    // The values on both sides of 100 catch a comparison written as "at least 100" (101 would
    // pass) as well as one that is a step early (99 would pass).
    const Case cases[] = {{99, false, false}, {100, true, true}, {101, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* transmit = new Bound<TransmitDialog>(core.memAPI());
        runModal(
            transmit, [&] { transmit->execute(); },
            [&](QDialog* d) {
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                transmit->setProgress(c.value);
                EXPECT_EQ(!transmit->sending(), c.transmitDone);
                EXPECT_EQ(groupTitle(d) == QStringLiteral("Transmit completed successfully"), c.transmitDone);
                // At 99 and 101 the dialog is still sending, and Close is disabled in that state,
                // so Stop has to come first. At 100 it is already idle and this is skipped.
                if (transmit->sending())
                    QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
            });

        auto* transmitting = new Bound<TransmittingDialog>(core.memAPI());
        bool allowed = false;
        const bool closedByItself = runModal(
            transmitting, [&] { transmitting->transmit(); },
            [&](QDialog*) {
                // Progress is reported from another thread here, as a sender would do it. join()
                // blocks the GUI thread meanwhile, so setProgress must not wait for that thread;
                // settle() then delivers what was queued.
                std::thread([&] { transmitting->setProgress(c.value); }).join();
                settle();
                allowed = transmitting->closeAllowed();
            },
            300);
        EXPECT_EQ(allowed, c.transmittingDone);
        // For 99 and 101 nothing in the step closes the window, so runModal is expected to give up
        // after its limit and return false.
        EXPECT_EQ(closedByItself, c.transmittingDone);
        settle();
    }
}

TEST_F(TransmitDialogs, TheTitleBarCannotCloseTheTransmittingDialogBeforeCompletion)
{
    auto* dialog = new Bound<TransmittingDialog>(core.memAPI());
    bool refused = false;
    int startCalls = 0;
    const bool ended = runModal(
        dialog, [&] { dialog->transmit(); },
        [&](QDialog* d) {
            EXPECT_FALSE(dialog->closeAllowed());
            // close() takes the same path as the title bar's button. A refused close leaves the
            // dialog visible, which is what the next line records.
            d->close();
            refused = d->isVisible();
            std::thread([&] { dialog->setProgress(50); }).join();
            settle();
            EXPECT_EQ(child<QProgressBar>(d, "TransmitProgressBar")->value(), 50);
            // No step closes the dialog after this, so a true result from runModal shows that 100
            // alone ended it.
            dialog->setProgress(100);
        });
    Q_UNUSED(startCalls);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ended);
}

// A document that completes inside the start: its 100 arrives before the
// start returns.
TEST_F(TransmitDialogs, ACompletionInsideTheStartLeavesNoDialogWaitingForIt)
{
    auto* transmit = new Bound<TransmitDialog>(core.memAPI());
    // The slot runs directly within the emit, so setProgress(100) is called while the click on
    // Start is still being handled. If the start code set the sending state after the emit, it
    // would overwrite the completion.
    QObject::connect(transmit, &TransmitDialog::startBulkTransfer, transmit, [&] { transmit->setProgress(100); });
    bool idle = false;
    QString title;
    runModal(
        transmit, [&] { transmit->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            idle = !transmit->sending() && child<QPushButton>(d, "StartButton")->isVisible();
            title = groupTitle(d);
            if (transmit->sending())
                QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
    EXPECT_TRUE(idle) << "stuck in the sending state";
    EXPECT_EQ(title, QStringLiteral("Transmit completed successfully"));

    // Completes inside startTransmit, before the call that started it returns. This serves the
    // transmit() path; the execute() path gets its early 100 from a slot on startBulkTransfer
    // below.
    class AtOnce : public Bound<TransmittingDialog> {
    public:
        using Bound::Bound;
        void startTransmit() override
        {
            ++starts;
            setProgress(100);
        }
        int starts = 0;
    };
    for (bool viaTransmit : {true, false}) {
        SCOPED_TRACE(viaTransmit ? "transmit" : "execute");
        auto* dialog = new AtOnce(core.memAPI());
        // The test never deletes the dialog. This guarded pointer turns null when the dialog is
        // destroyed and so shows that it goes away by itself even when no modal run took place.
        QPointer<QDialog> alive(dialog);
        if (!viaTransmit)
            QObject::connect(dialog, &TransmittingDialog::startBulkTransfer, dialog,
                             [dialog] { dialog->setProgress(100); });
        // The step is a trap: it runs only if a modal loop is entered, and with the completion
        // already in, that loop would have nothing left to end it.
        const bool ended = runModal(
            dialog, [&] { viaTransmit ? dialog->transmit() : dialog->execute(); },
            [&](QDialog*) { ADD_FAILURE() << "a modal run waits for a completion that came already"; }, 200);
        EXPECT_TRUE(ended);
        if (viaTransmit) {
            // Has to be read before settle(), after which the dialog is expected to be gone.
            EXPECT_EQ(dialog->starts, 1);
        }
        settle();
        EXPECT_FALSE(alive);
    }
}

TEST_F(TransmitDialogs, TheFormsEmptyStartSendsNothingAndEscapeEndsTheWait)
{
    auto* dialog = new Bound<TransmittingDialog>(core.memAPI());
    // Drops anything sent while the core was set up, so the check for an empty list covers this
    // dialog alone.
    core.port.clear();
    const bool ended = runModal(
        dialog, [&] { dialog->transmit(); }, [&](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(core.port.sent().isEmpty());
}

// Escape ends the window at any time; the transmission it showed ends too,
// or its queued dump would later overwrite what the musician edits once the
// window is gone. When part of the dump went out, the musician hears that
// the instrument holds only that part.
TEST_F(TransmitDialogs, EscapeOnTheTransmittingDialogStopsTheTransmission)
{
    // Starts a real bank transfer in the document instead of the empty default. The slot is called
    // by name with bank 3, so a renamed slot would fail at run time, not when compiling. doc must
    // be set before transmit().
    class BankSend : public Bound<TransmittingDialog> {
    public:
        using Bound::Bound;
        void startTransmit() override { QMetaObject::invokeMethod(doc, "sendUserVoiceBulk", Q_ARG(int, 3)); }
        QObject* doc = nullptr;
    };
    const QString told = QStringLiteral("Corliss Editor: The transmission was stopped before it was complete: the "
                                        "instrument now holds only part of the bulk data.");
    struct Case {
        const char* name;
        bool partOut; // Escape once the bar has moved, else while the identity request waits
        QStringList boxes;
    };
    for (const Case& c : {Case{"before the dump", false, {}}, Case{"part-way", true, {told}}}) {
        SCOPED_TRACE(c.name);
        QStringList boxes;
        // Takes the place of real message boxes, which would block the run. It captures the local
        // list by reference, so it is removed again before the list goes out of scope.
        WinUI::setMessageBoxHook([&](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                     QMessageBox::StandardButtons) {
            boxes << caption + QStringLiteral(": ") + text;
            return QMessageBox::Ok;
        });
        core.prefs.setValue(516, 30); // paced by the document's timer
        auto* dialog = new BankSend(core.memAPI());
        dialog->doc = doc;
        // Already true for the first case, where Escape comes during the identity request. In the
        // part-way case it becomes true only if the bar really moves above 0; otherwise that case
        // would not test what its name says.
        bool sending = !c.partOut;
        const bool ended = runModal(
            dialog, [&] { dialog->transmit(); },
            [&](QDialog* d) {
                if (c.partOut) {
                    // No instrument answers the identity request: its time-out, then the bank.
                    doc->identityReplyTimeOut();
                    sending = bulktest::pumpUntil(
                        [&] { return child<QProgressBar>(d, "TransmitProgressBar")->value() > 0; }, 10000);
                }
                QTest::keyClick(d, Qt::Key_Escape);
            });
        WinUI::setMessageBoxHook(nullptr);
        EXPECT_TRUE(sending);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(doc->identityTimer()->isActive());
        // The pacing timer's turns send nothing more once the transfer stopped.
        const int sent = int(core.port.sent().size());
        // Calls the timer's slot by hand instead of waiting for it. If Escape had closed only the
        // window, these turns would send further messages and the count would grow.
        for (int i = 0; i < 5; ++i)
            doc->bulkTimer();
        EXPECT_EQ(int(core.port.sent().size()), sent) << "the transmission goes on without its window";
        // Before the dump no box may appear, since the instrument has received no part of it;
        // part-way exactly one is due.
        EXPECT_EQ(boxes, c.boxes);
        settle();
    }
}

TEST_F(TransmitDialogs, ATransmitDialogClosedFromOutsideStopsItsTransmission)
{
    auto* dialog = new Bound<TransmitDialog>(core.memAPI());
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            EXPECT_TRUE(doc->identityTimer()->isActive());
            // Destroys the dialog inside its own modal run, without Stop or Close. After this
            // neither d nor dialog may be used, so the final check asks the document only.
            delete d;
        });
    EXPECT_FALSE(doc->identityTimer()->isActive());
}

} // namespace

namespace {

// Kind tables of other sizes, from a memory API of the test's own.
TEST(BulkDialogKinds, TheListsFollowTheTablesUpToTwentyKindsToSend)
{
    AppServerUse appServer;
    struct Case {
        int kinds;
        int receiveItems; // the kinds, then "Preset Voices"
        int transmitItems;
    };
    // With 25 kinds the transmit list stops at 20, while the receive list shows all 25 plus
    // "Preset Voices", 26 in total. With none, the receive list still has its one fixed entry.
    for (const Case& c : {Case{0, 1, 0}, Case{2, 3, 2}, Case{25, 26, 20}}) {
        SCOPED_TRACE(c.kinds);
        MapMemAPI api;
        // Tables 3 and 4 both answer for values below c.kinds: with 2 kinds, values 0 and 1 have a
        // text and value 2 has none, which is where the lists should end.
        api.setTextFunction([&](int, int table, int value, QPixmap*) {
            return (table == 3 || table == 4) && value < c.kinds ? QStringLiteral("Kind %1").arg(value) : QString();
        });
        auto* transmit = new Bound<TransmitDialog>(&api);
        int transmitItems = -1;
        runModal(transmit, [&] { transmit->execute(); }, [&](QDialog* d) {
            transmitItems = child<QComboBox>(d, "TransmitTypeComboBox")->count();
            d->close();
        });
        auto* receive = new Bound<ReceiveDialog>(&api);
        // The SIGNAL macro is matched by its text at run time. A changed signal name would leave
        // the spy at 0 and show up only in the case without kinds.
        QSignalSpy preset(receive, SIGNAL(startPresetTransfer()));
        QStringList receiveItems;
        runModal(receive, [&] { receive->execute(); }, [&](QDialog* d) {
            auto* combo = child<QComboBox>(d, "ReceiveTypeComboBox");
            for (int i = 0; i < combo->count(); ++i)
                receiveItems << combo->itemText(i);
            // Without kinds, "Preset Voices" is the only entry and thus the current one, so Start
            // must emit startPresetTransfer once. In the other cases Start is not clicked and the
            // count stays 0.
            if (c.kinds == 0)
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            receive->getBulkRcvError(7); // ends the transfer, shows nothing
            d->close();
        });
        settle();
        EXPECT_EQ(transmitItems, c.transmitItems);
        // An ASSERT, because last() below must not be called on an empty list.
        ASSERT_EQ(receiveItems.size(), c.receiveItems);
        EXPECT_EQ(receiveItems.last(), QStringLiteral("Preset Voices"));
        EXPECT_EQ(preset.count(), c.kinds == 0 ? 1 : 0);
    }
}

} // namespace
