// The receive dialogs bound to a real core on a capturing port: what they
// ask of the document, how progress from another thread reaches them, and
// how they end.

#include "BulkDialogsRig.h"

#include <AddOnRig.h>
#include <ReceiveDialogs.h>

#include <winui/winui.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace bulktest;

namespace {

// Drives the receive dialogs through modal runs against a real core and checks the document's
// request state, the dialogs' widgets and the count of library changes. The script of each run
// clicks buttons, calls the dialog's slots or emits the document's signals, often from a worker
// thread standing in for the MIDI thread. A dialog deletes itself once its run ends, so widget
// values are read inside the script and kept in locals for checking afterwards. Tests with worker
// threads order their steps by atomics, and must keep the GUI thread from processing events
// exactly as long as a value has to stay pending.
class ReceiveDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.ready());
        doc = core.document();
        QObject::connect(doc, &HalvarIMemAPIQObject::voiceLibraryModified, &guard, [this] { ++modified; });
    }
    void TearDown() override
    {
        // The document is null when SetUp failed, as TearDown runs then too. Otherwise an open
        // request is withdrawn first, and settle() deletes the finished dialogs while the core
        // still exists.
        if (doc)
            doc->stopBulkRequest();
        settle();
    }

    AppServerUse appServer;
    // Declared ahead of the core, so the settings path is already redirected when the core is
    // constructed.
    TestSettings settings;
    testsupport::CoreRig core;
    HalvarIMemAPIQObject* doc = nullptr;
    // Context object of the voiceLibraryModified connection. Being declared after the core it is
    // destroyed before it, which cuts the connection while the core is taken down.
    QObject guard;
    int modified = 0;
};

QTimer* dialogTimer(QObject* dialog)
{
    // Takes the first unnamed timer that is a direct child of the dialog. Named timers and those
    // of child widgets are passed over, so giving the dialog's timer an object name would make
    // this return null.
    for (QTimer* t : dialog->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->objectName().isEmpty())
            return t;
    return nullptr;
}

TEST_F(ReceiveDialogs, TheKindsAreTheDocumentsThenThePresetsAndStartAsksForTheChosenOne)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    QSignalSpy bulk(dialog, SIGNAL(startBulkTransfer(int)));
    QSignalSpy preset(dialog, SIGNAL(startPresetTransfer()));
    QStringList items;
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            auto* combo = child<QComboBox>(d, "ReceiveTypeComboBox");
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            EXPECT_FALSE(child<QPushButton>(d, "StopButton")->isVisible());
            // The index of the entry is what the signal carries: entry 1 has to give
            // startBulkTransfer(1).
            combo->setCurrentIndex(1);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            // The last entry is the presets, which have a signal of their own. That is why the
            // bulk spy still counts one after two starts.
            combo->setCurrentIndex(combo->count() - 1);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
    EXPECT_EQ(items, QStringList({"Normal User 1", "Normal User 2", "Drum User", "Plug-in 1 User", "Plug-in 2 User",
                                  "Plug-in 3 User", "All", "Preset Voices"}));
    ASSERT_EQ(bulk.count(), 1);
    EXPECT_EQ(bulk.at(0).at(0).toInt(), 1);
    EXPECT_EQ(preset.count(), 1);
}

TEST_F(ReceiveDialogs, StopBeforeTheFirstProgressWithdrawsTheRequestAndAfterItCancelsTheReceive)
{
    struct Case {
        const char* name;
        int progress; // delivered before Stop; 0 for none
        int libraryModified;
    };
    // Without progress, Stop leaves the change count at 0; after a single setProgress(1) the same
    // click raises it to 1. In both cases the bar and the request state go back to 0.
    for (const Case& c : {Case{"before", 0, 0}, Case{"after", 1, 1}}) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and would otherwise carry over from one case to the
        // next.
        modified = 0;
        auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
        int barAfterStop = -1;
        int requestStateAfterStop = -1;
        runModal(
            dialog, [&] { dialog->execute(); },
            [&](QDialog* d) {
                child<QComboBox>(d, "ReceiveTypeComboBox")->setCurrentIndex(3);
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                // State 1 means a request is outstanding; it is 0 again once the request has been
                // withdrawn or cancelled.
                EXPECT_EQ(doc->requestState(), 1);
                if (c.progress)
                    dialog->setProgress(c.progress);
                QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
                barAfterStop = child<QProgressBar>(d, "ReceiveProgressBar")->value();
                requestStateAfterStop = doc->requestState();
                // A timer left running would later report a time-out for a transfer that the user
                // had already stopped.
                EXPECT_FALSE(dialogTimer(d)->isActive());
                QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
            });
        EXPECT_EQ(barAfterStop, 0);
        EXPECT_EQ(requestStateAfterStop, 0);
        EXPECT_EQ(modified, c.libraryModified);
    }
}

// A second transfer after a completed one: the bar starts from nothing,
// and Stop before its first progress withdraws the request as for the
// first transfer (the library is not taken as changed).
TEST_F(ReceiveDialogs, StartingAgainAfterACompletionStartsTheBarFromNothing)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    int barOnRestart = -1;
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            auto* bar = child<QProgressBar>(d, "ReceiveProgressBar");
            child<QComboBox>(d, "ReceiveTypeComboBox")->setCurrentIndex(3);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            // The first transfer ends at the document and at the dialog.
            doc->stopBulkRequest();
            // The document's request was ended directly and the dialog hears of it only through
            // this 100. Both sides have to be finished, so that the state 1 after the next Start
            // can only come from a new request.
            dialog->setProgress(100);
            ASSERT_EQ(bar->value(), 100);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            // Read straight after the click, before any progress of the second transfer could move
            // the bar.
            barOnRestart = bar->value();
            EXPECT_EQ(doc->requestState(), 1);
            QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            EXPECT_EQ(doc->requestState(), 0);
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
    EXPECT_EQ(barOnRestart, 0);
    // The first transfer was closed by stopBulkRequest, which does not count as a library change,
    // so a 1 could only come from the Stop click. A bar still at 100 would look like data already
    // received.
    EXPECT_EQ(modified, 0) << "Stop took the new transfer for one that had received something";

    // The preset dialog shows only with 0 stored here. The same restart is then checked for its
    // own bar.
    core.prefs.setValue(518, 0);
    auto* preset = new Bound<PresetReceiveDialog>(core.memAPI());
    barOnRestart = -1;
    runModal(
        preset, [&] { preset->execute(); },
        [&](QDialog* d) {
            auto* bar = child<QProgressBar>(d, "ReceiveProgressBar");
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            preset->setProgress(100);
            ASSERT_EQ(bar->value(), 100);
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            barOnRestart = bar->value();
            QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
    EXPECT_EQ(barOnRestart, 0);
}

TEST_F(ReceiveDialogs, ProgressOnTheGuiThreadRestartsTheStallTimerUntilItCompletes)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            QTimer* timer = dialogTimer(d);
            ASSERT_NE(timer, nullptr);
            // Two bounds apply in turn: one for the wait from Start to the first progress, another
            // between progress values. Two values are sent so that a later one is seen to keep the
            // timer going as well.
            EXPECT_EQ(timer->interval(), ReceiveDialog::kStartTimeoutMs);
            for (int v : {40, 70}) {
                dialog->setProgress(v);
                EXPECT_TRUE(timer->isActive());
                EXPECT_EQ(timer->interval(), ReceiveDialog::kStallTimeoutMs);
            }
            // Completion has to stop the timer, since the dialog stays open and would otherwise
            // time out while idle.
            dialog->setProgress(100);
            EXPECT_FALSE(timer->isActive());
            EXPECT_EQ(groupTitle(d), QStringLiteral("Receive completed successfully"));
            EXPECT_TRUE(child<QPushButton>(d, "StartButton")->isVisible());
            EXPECT_TRUE(d->isVisible()) << "the dialog stays for another transfer";
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
}

// Progress from a worker thread through the document's own signal, as the
// MIDI thread delivers it; the GUI thread busy meanwhile.
TEST_F(ReceiveDialogs, ProgressFromAnotherThreadIsThrottledToOneInFlightAndTheCompletionWaitsForIt)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    QList<int> shown;
    QObject::connect(child<QProgressBar>(dialog, "ReceiveProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { shown << v; });
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            // Start itself may move the bar, so the list is emptied after the click and holds only
            // what the worker sends.
            shown.clear();
            // Stage 1 says that the three intermediate values have been emitted, stage 2 that the
            // completion's emit has returned.
            std::atomic<int> stage{0};
            std::thread midi([&] {
                for (int v : {10, 20, 30})
                    emit doc->bulkProgressChanged(v);
                stage = 1;
                emit doc->bulkProgressChanged(100);
                stage = 2;
            });
            // Busy: no event runs until the intermediate values are in.
            while (stage.load() < 1)
                std::this_thread::yield();
            // Events run again only from here. Processing them takes the pending 10, which lets
            // the completion through; a join before this would block the very thread the worker is
            // waiting for.
            EXPECT_TRUE(bulktest::pumpUntil([&] { return stage.load() == 2 && shown.contains(100); }, 5000));
            midi.join();
            // While the GUI thread is busy, 10 is put on its way and 20 and 30 are dropped because
            // 10 has not been taken. The 100 is not dropped but waits for the 10, so exactly these
            // two values reach the bar, in this order.
            EXPECT_EQ(shown, QList<int>({10, 100}));
            EXPECT_EQ(groupTitle(d), QStringLiteral("Receive completed successfully"));
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
}

// The GUI thread never takes the pending value (as when it waits for a lock
// the MIDI thread holds): the completion still goes out, after the bound.
TEST_F(ReceiveDialogs, ACompletionWaitingForABlockedGuiThreadGivesUpAfterItsBound)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    QList<int> shown;
    QObject::connect(child<QProgressBar>(dialog, "ReceiveProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { shown << v; });
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            shown.clear();
            std::atomic<bool> done{false};
            std::thread midi([&] {
                emit doc->bulkProgressChanged(10);
                emit doc->bulkProgressChanged(100);
                done = true;
            });
            // Blocked: no events at all while the MIDI thread waits.
            // Well past the dialog's bound of a few seconds.
            QDeadlineTimer limit(8000);
            // Spins without processing events, so the pending 10 cannot be taken. The worker can
            // get past its second emit only by giving up its wait.
            while (!done.load() && !limit.hasExpired())
                std::this_thread::yield();
            EXPECT_TRUE(done.load()) << "the completion waited without end";
            // Matters only when the check above failed: events then run so that the worker can
            // finish and the join does not hang the test.
            bulktest::pumpUntil([&] { return done.load(); }, 10000);
            midi.join();
            EXPECT_TRUE(bulktest::pumpUntil([&] { return shown.contains(100); }, 2000));
            // Both values were queued while the thread was blocked. Giving up the wait loses
            // neither of them and keeps their order.
            EXPECT_EQ(shown, QList<int>({10, 100}));
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
}

// A bound dialog whose progress gate the test can watch.
template <class Form>
class Gated : public Bound<Form> {
public:
    using Bound<Form>::Bound;
    // Makes the form's own gate readable from the test. The base depends on the template
    // parameter, so the name has to be looked up through this.
    NS_BulkDialogs::SharedProgressGate gate() const { return this->progressGate(); }
};

// Both instances have the same function type, which lets the test loop over two unrelated forms.
// The gate goes out through the pointer because the returned QDialog no longer gives access to it.
template <class Form>
QDialog* makeGated(IMemAPI* api, NS_BulkDialogs::SharedProgressGate* gate)
{
    auto* dialog = new Gated<Form>(api);
    *gate = dialog->gate();
    return dialog;
}

// A dialog deleted while a value is on its way and a completion waits: the
// waiting thread is let go at once and nothing reaches the dead dialog.
TEST_F(ReceiveDialogs, ADialogDeletedWhileAValueIsPendingLetsTheWaitingThreadGo)
{
    for (auto make : {&makeGated<ReceiveDialog>, &makeGated<ReceivingDialog>}) {
        NS_BulkDialogs::SharedProgressGate gate;
        QDialog* dialog = make(core.memAPI(), &gate);
        QPointer<QDialog> alive(dialog);
        std::atomic<int> stage{0};
        std::thread midi;
        runModal(
            dialog,
            [&] { QMetaObject::invokeMethod(dialog, "execute", Qt::DirectConnection); },
            [&](QDialog* d) {
                // The receiving dialog has no Start button, as it makes its request from
                // execute(). The receive dialog needs the click to get a transfer going.
                if (auto* start = child<QPushButton>(d, "StartButton"))
                    QTest::mouseClick(start, Qt::LeftButton);
                midi = std::thread([&] {
                    emit doc->bulkProgressChanged(10);
                    stage = 1;
                    emit doc->bulkProgressChanged(100);
                    stage = 2;
                    // The connections went with the dialog.
                    emit doc->bulkProgressChanged(50);
                    stage = 3;
                });
                // Closed from outside once the completion waits in the
                // gate: a dialog deleted while a thread is still on its way
                // into one of its slots is a use after free whatever the
                // slot does.
                QDeadlineTimer limit(5000);
                // Waits without processing events on purpose. Handling them would take the 10, the
                // completion would pass, and nothing would be left waiting when the dialog is
                // deleted.
                while (gate->waiting() == 0 && !limit.hasExpired())
                    std::this_thread::yield();
                // Still 1, so the emit of 100 has not returned; together with one waiter in the
                // gate this shows where the worker stands.
                EXPECT_EQ(stage.load(), 1);
                EXPECT_EQ(gate->waiting(), 1) << "the completion never waited";
                // Deletes the dialog inside its own modal run. runModal holds it by a QPointer,
                // which turns null, so its closing loop ends without touching the dialog.
                delete d;
            });
        EXPECT_FALSE(alive);
        // Sooner than the bound of a completion's wait would let it go.
        QDeadlineTimer limit(1000);
        // No events run here either, so only the deletion itself can have released the worker.
        // Stage 3 also needs the emit of 50 to return, now with no dialog connected.
        while (stage.load() < 3 && !limit.hasExpired())
            std::this_thread::yield();
        EXPECT_EQ(stage.load(), 3) << "the MIDI thread still waits for a dialog that is gone";
        // Runs events in case the release did not come, so that the worker can end and be joined.
        bulktest::pumpUntil([&] { return stage.load() == 3; }, 10000);
        midi.join();
        settle();
    }
}

TEST_F(ReceiveDialogs, ErrorCodesEndTheTransferAndShowTheirText)
{
    struct Case {
        int code;
        QString title;
        bool ended;
    };
    // Code 0 is no error and the transfer goes on. Code 7 has no text of its own: it ends the
    // transfer but leaves the title that Start has set.
    const Case cases[] = {
        {0, QStringLiteral("Receiving..."), false},
        {1, QStringLiteral("Bulk Data Checksum Error!"), true},
        {2, QStringLiteral("Bulk Data Byte Count Error!"), true},
        {3, QStringLiteral("Bulk Data Number Error!"), true},
        {7, QStringLiteral("Receiving..."), true},
    };
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.code);
                modified = 0;
                // Start puts the title back to the receiving text. Without that, case 7 would
                // still show the message of case 3.
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                // From the MIDI thread, as the document reports it.
                std::thread([&] { emit doc->bulkRcvErrorOccurred(c.code); }).join();
                // The error was emitted on another thread, so its effect on the widgets is checked
                // only after queued events have run.
                settle();
                EXPECT_EQ(groupTitle(d), c.title);
                EXPECT_EQ(child<QPushButton>(d, "CloseButton")->isEnabled(), c.ended);
                EXPECT_EQ(modified, c.ended ? 1 : 0) << "the receive is cancelled";
                // Only code 0 leaves a transfer running, which has to be stopped before the next
                // Start. Stopping after the checks keeps this click out of the change count.
                if (!c.ended)
                    QTest::mouseClick(child<QPushButton>(d, "StopButton"), Qt::LeftButton);
            }
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
}

TEST_F(ReceiveDialogs, ARunningTransferKeepsTheDialogOpenAgainstEscapeAndTheTitleBar)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    QPointer<QDialog> alive(dialog);
    bool openWhileRunning = false;
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
            d->close();
            // Gives a close that was merely queued the chance to happen before the dialog is taken
            // as still open.
            settle();
            openWhileRunning = d->isVisible();
            dialog->setProgress(100);
            QTest::keyClick(d, Qt::Key_Escape);
        });
    EXPECT_TRUE(openWhileRunning);
    // True means that runModal did not have to close the dialog by force, so the second Escape did
    // it.
    EXPECT_TRUE(ended) << "Escape after completion closes";
    settle();
    EXPECT_FALSE(alive);
}

TEST_F(ReceiveDialogs, TheTimeOutStopsTheRequestAndSaysSo)
{
    auto* dialog = new Bound<ReceiveDialog>(core.memAPI());
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            dialog->setProgress(30);
            dialog->timeout();
            EXPECT_EQ(doc->requestState(), 0);
            EXPECT_EQ(groupTitle(d), QStringLiteral("Bulk Data Timeout Error!"));
            // A time-out leaves the bar where the transfer stood, here at 30, while Stop puts it
            // back to 0.
            EXPECT_EQ(child<QProgressBar>(d, "ReceiveProgressBar")->value(), 30);
            EXPECT_TRUE(child<QPushButton>(d, "CloseButton")->isEnabled());
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
}

TEST_F(ReceiveDialogs, TheReceivingDialogRequestsTheMultiAndClosesShortlyAfterCompletion)
{
    auto* dialog = new Bound<ReceivingDialog>(core.memAPI());
    QElapsedTimer sinceCompletion;
    bool refused = false;
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            // No button was clicked: the request is already out when the script starts, because
            // execute() makes it.
            EXPECT_EQ(doc->requestState(), 1) << "the multi was requested";
            d->close();
            refused = d->isVisible();
            // The join cannot block although no events run meanwhile: with no earlier value
            // pending, the completion has nothing to wait for.
            std::thread([&] { emit doc->bulkProgressChanged(100); }).join();
            sinceCompletion.start();
        },
        5000);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ended);
    // The clock starts before the GUI thread handles the completion, so later delays only lengthen
    // the measured time. The 5 ms allow for a timer that fires slightly early.
    EXPECT_GE(sinceCompletion.elapsed(), ReceivingDialog::kCloseDelayMs - 5);
}

// A transfer that ends inside its own request (the document answers at
// once, or fails at once) leaves no window waiting for a completion that
// came already, and no time-out message after it.
TEST_F(ReceiveDialogs, TheReceivingDialogEndedInsideItsRequestRunsNoWindow)
{
    struct Case {
        const char* name;
        int progress; // delivered inside the request; 0: error code 2 instead
    };
    for (const Case& c : {Case{"completed", 100}, Case{"failed", 0}}) {
        SCOPED_TRACE(c.name);
        QStringList boxes;
        WinUI::setMessageBoxHook([&](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                     QMessageBox::StandardButtons) {
            boxes << text;
            return QMessageBox::Ok;
        });
        auto* dialog = new Bound<ReceivingDialog>(core.memAPI());
        QPointer<QDialog> alive(dialog);
        // The dialog emits this signal from execute() on the same thread, so the lambda runs
        // inside the emit and the transfer is over before execute() gets to its modal run.
        QObject::connect(dialog, &ReceivingDialog::startBulkTransfer, dialog, [dialog, &c] {
            if (c.progress)
                dialog->setProgress(c.progress);
            else
                dialog->getBulkRcvError(2);
        });
        const bool ended = runModal(
            dialog, [&] { dialog->execute(); },
            [&](QDialog*) { ADD_FAILURE() << "a modal run waits for a transfer that ended already"; }, 300);
        WinUI::setMessageBoxHook(nullptr);
        EXPECT_TRUE(ended);
        // The completed case has to end silently. The failed one shows the text of code 2 once,
        // with no time-out message following it.
        EXPECT_EQ(boxes, c.progress ? QStringList() : QStringList({"Bulk Data Byte Count Error!"}));
        settle();
        // The dialog has to delete itself even though its window never ran.
        EXPECT_FALSE(alive);
    }
}

// The bulk dialogs are fixed in size, their layouts as well, while they run.
TEST_F(ReceiveDialogs, TheRunningDialogsAreFixedInSize)
{
    auto* receive = new Bound<ReceiveDialog>(core.memAPI());
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    bool fixed = false;
    runModal(
        receive, [&] { receive->execute(); },
        [&](QDialog* d) {
            constraint = d->layout()->sizeConstraint();
            // Equal minimum and maximum sizes are how a fixed size shows. It is read during the
            // run, since the dialog is gone afterwards.
            fixed = d->minimumSize() == d->maximumSize();
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        });
    EXPECT_EQ(constraint, QLayout::SetFixedSize);
    EXPECT_TRUE(fixed);
}

TEST_F(ReceiveDialogs, TheReceivingDialogsTimeOutShowsItsMessageThenStopsAndCloses)
{
    QStringList boxes;
    int stateDuringBox = -1;
    WinUI::setMessageBoxHook([&](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
        boxes << text;
        // The hook runs at the moment the box would be open, so this catches the request state
        // before the dialog goes on to stop it.
        stateDuringBox = doc->requestState();
        return QMessageBox::Ok;
    });
    auto* dialog = new Bound<ReceivingDialog>(core.memAPI());
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); }, [&](QDialog*) { dialog->timeout(); });
    WinUI::setMessageBoxHook(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(boxes, QStringList({"Bulk Data Timeout Error!"}));
    EXPECT_EQ(stateDuringBox, 1) << "stopped only after the box";
    EXPECT_EQ(doc->requestState(), 0);
}

// Counts the calls to setupDialog() in place of what the base does there, so the click on the
// setup button opens no further window in the middle of the script.
class SetupCounting : public Bound<PresetReceiveDialog> {
public:
    using Bound::Bound;
    void setupDialog() override { ++setups; }
    int setups = 0;
};

TEST_F(ReceiveDialogs, ThePresetDialogShowsOnlyWhileThePresetsAreMissing)
{
    // With 1 stored, execute() has to return without a window. The script then never runs and
    // shown stays false, yet the dialog must still delete itself.
    core.prefs.setValue(518, 1);
    auto* dialog = new Bound<PresetReceiveDialog>(core.memAPI());
    QPointer<QDialog> alive(dialog);
    bool shown = false;
    runModal(
        dialog, [&] { dialog->execute(); }, [&](QDialog*) { shown = true; });
    settle();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(alive);
}

TEST_F(ReceiveDialogs, ThePresetDialogStaysAfterCompletionAndShowsFaultsInItsStatusLine)
{
    core.prefs.setValue(518, 0);
    auto* dialog = new SetupCounting(core.memAPI());
    runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            auto* close = child<QPushButton>(d, "CloseButton");
            auto* setup = child<QPushButton>(d, "SetupButton");
            auto* status = child<QLabel>(d, "Status");
            EXPECT_FALSE(status->isVisible());
            QTest::mouseClick(setup, Qt::LeftButton);
            EXPECT_EQ(dialog->setups, 1);
            // Setting up must not end the dialog: the user comes back to it and can start the
            // transfer.
            EXPECT_TRUE(d->isVisible());

            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            EXPECT_EQ(doc->requestState(), 1);
            EXPECT_FALSE(close->isEnabled());
            EXPECT_FALSE(setup->isEnabled());
            // One short of completion, so the timer has to be running still, and with the dialog's
            // single time-out value rather than a separate stall bound.
            std::thread([&] { emit doc->bulkProgressChanged(99); }).join();
            settle();
            EXPECT_EQ(dialogTimer(d)->interval(), PresetReceiveDialog::kTimeoutMs);
            EXPECT_TRUE(dialogTimer(d)->isActive());
            dialog->setProgress(100);
            EXPECT_TRUE(close->isEnabled());
            EXPECT_TRUE(setup->isEnabled());
            EXPECT_TRUE(d->isVisible());

            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            std::thread([&] { emit doc->bulkRcvErrorOccurred(1); }).join();
            settle();
            EXPECT_TRUE(status->isVisible());
            EXPECT_EQ(status->text(), QStringLiteral("Bulk Data Checksum Error!"));
            // The status line takes the place of the bar when a fault is shown.
            EXPECT_FALSE(child<QProgressBar>(d, "ReceiveProgressBar")->isVisible());
            EXPECT_EQ(doc->requestState(), 0);
            EXPECT_TRUE(close->isEnabled());

            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            dialog->timeout();
            // The previous fault left the checksum text, so this match can only come from the
            // time-out of the new transfer.
            EXPECT_EQ(status->text(), QStringLiteral("Bulk Data Timeout Error!"));
            QTest::mouseClick(close, Qt::LeftButton);
        });
}

} // namespace
