// Recalls of the host against the simulated instrument: the host's thread
// blocks in the start while the GUI thread's event loop runs the transfer;
// the instrument's answers arrive on a thread of their own, as the component
// server's MIDI pusher delivers them.

#include "MemAPITestSupport.h"
#include "ThreadedSimSupport.h"

#include <CSimInstrument.h>
#include <CSynthMemory.h>
#include <HalvarIMemAPI.h>
#include <IRecallProgress.h>
#include <RecallLogic.h>
#include <TestPrefsQuery.h>

#include <QMutex>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Records what a recall reports, for a test to compare afterwards. Reports may come from a thread
// other than the one reading the lists, so both sides take m_mutex. QMutex is not recursive: a
// test that holds it must not call anything that reports or locks again on the same thread.
class Progress : public IRecallProgress {
public:
    HRESULT progress(int, int done, int total, const char16_t* text) override
    {
        QMutexLocker lock(&m_mutex);
        dones.append(done);
        // A null text is kept as an empty string, so texts and dones stay the same length and
        // entry i of both belongs to the same report.
        texts.append(text ? QString::fromUtf16(text) : QString());
        EXPECT_EQ(total, 100);
        return S_OK;
    }
    HRESULT failed(int, HRESULT code) override
    {
        QMutexLocker lock(&m_mutex);
        failures.append(code);
        return S_OK;
    }
    QMutex m_mutex;
    QList<int> dones;
    QStringList texts;
    QList<HRESULT> failures;
};

class Recall : public ThreadedSimCore {
protected:
    // Starts the recall on a host thread and runs the GUI thread until it
    // returns (at most timeoutMs).
    HRESULT runRecall(quint8 mode, quint32 mask, int timeoutMs, qint64* elapsed = nullptr)
    {
        // Atomic because the host thread sets it while this thread polls it. The plain hr needs no
        // such care: it is read after the join.
        std::atomic<bool> done{false};
        HRESULT hr = E_PENDING_FOR_TEST;
        QElapsedTimer t;
        t.start();
        std::thread host([&] {
            hr = api->MAPI_startRecall(0, mode, mask, &progress);
            done = true;
        });
        const bool ended = pumpUntil([&] { return done.load(); }, timeoutMs);
        // On a time-out the recall is cancelled before the join, which would otherwise wait for a
        // start that may still be blocked.
        if (!ended)
            api->MAPI_cancelRecall();
        host.join();
        // Taken before the closing 50 ms of event processing, so that time does not count towards
        // the limits the tests check.
        if (elapsed)
            *elapsed = t.elapsed();
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns an HRESULT.
        EXPECT_TRUE(ended) << "recall did not end in time";
        // Let the posted refresh and timer stops run.
        pumpUntil([] { return false; }, 50);
        return hr;
    }

    // Takes the progress lock itself, so call it before locking in the test body. Equal neighbours
    // pass, a step back fails, and the last report must be 100.
    void expectMonotonic()
    {
        QMutexLocker lock(&progress.m_mutex);
        ASSERT_FALSE(progress.dones.isEmpty());
        for (int i = 1; i < progress.dones.size(); ++i)
            EXPECT_GE(progress.dones[i], progress.dones[i - 1]) << i;
        EXPECT_EQ(progress.dones.last(), 100);
    }

    // Start value of hr that differs from both S_OK and E_FAIL, the results the tests expect, so
    // it cannot pass for either.
    static constexpr HRESULT E_PENDING_FOR_TEST = static_cast<HRESULT>(0x8000000Au);
    Progress progress;
};

} // namespace

TEST_F(Recall, ItemListAndHostSlots)
{
    // The order of the names gives the mask bits. "All" has index -1 and no bit, Current is bit 0,
    // Normal User 1 bit 1 and Drum User bit 3. Mask 2 is therefore Normal User 1, and mask 9 (1 +
    // 8) is Current with Drum User.
    EXPECT_STREQ(api->recall()->recallItems(),
                 "All;Current;Normal User 1;Normal User 2;Drum User;Plug-in 1 User;Plug-in 2 User;Plug-in 3 User");
    int first = 0;
    BSTR items = nullptr;
    // The 9s differ from the expected zeros, which shows that the call really writes both values.
    quint32 a = 9;
    quint8 b = 9;
    quint32 ports = 0;
    EXPECT_EQ(api->MAPI_recallItems(&first, &items, &a, &b, &ports), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(ports, 1u);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(QString::fromUtf16(items), QString::fromLatin1(api->recall()->recallItems()));
    // The caller owns the returned string and has to free it.
    SysFreeString(items);
}

TEST_F(Recall, DownloadFromAHostThreadFillsTheBank)
{
    // Also when the instrument's first answer is taken in before the
    // request that asked for it has returned.
    for (const int stallMs : {0, 50}) {
        SCOPED_TRACE(stallMs);
        // The seeds are 7 and 57. With one seed for both passes the editor would already hold the
        // bank after the first, and the second could succeed without transferring anything.
        sim.fillVoices(7 + stallMs);
        ASSERT_NE(editorBank(0), simBank(0));
        {
            // The first pass ends at 100, so its reports have to go or the lower values of the
            // second would fail the monotonic check. The failures stay, since none are expected in
            // either pass.
            QMutexLocker lock(&progress.m_mutex);
            progress.dones.clear();
            progress.texts.clear();
        }
        port->stallNextSendMs = stallMs;
        EXPECT_EQ(runRecall(0, 2, 30000), S_OK);
        EXPECT_EQ(editorBank(0), simBank(0));
        // Must come before the lock below, because it locks the same mutex.
        expectMonotonic();
        QMutexLocker lock(&progress.m_mutex);
        EXPECT_TRUE(progress.failures.isEmpty());
        ASSERT_FALSE(progress.texts.isEmpty());
        EXPECT_EQ(progress.texts.last(), QStringLiteral("Completed download of Normal User 1"));
        EXPECT_FALSE(api->recall()->isRunning());
    }
}

TEST_F(Recall, UploadThroughTheTimerThreadReachesTheInstrument)
{
    // The editor's first bank gets its own bytes, which the instrument lacks.
    fillEditorBankBytes(*api->synth()->controller(), 0, 5);
    // Below 20 ms the timer thread paces the dumps; 0 keeps the test short.
    prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, 0);
    // Guards the test's meaning: if the banks were equal beforehand, the comparison after the
    // upload would prove nothing.
    ASSERT_NE(editorBank(0), simBank(0));
    EXPECT_EQ(runRecall(1, 2, 60000), S_OK);
    EXPECT_EQ(simBank(0), editorBank(0));
    expectMonotonic();
    QMutexLocker lock(&progress.m_mutex);
    EXPECT_TRUE(progress.failures.isEmpty());
    EXPECT_EQ(progress.texts.last(), QStringLiteral("Completed upload of Normal User 1"));
}

TEST_F(Recall, MaskZeroCompletesAtOnceWithAll)
{
    // No bit set means no item to transfer, yet the start still succeeds, reports 100 and names
    // the item "All".
    EXPECT_EQ(runRecall(0, 0, 30000), S_OK);
    QMutexLocker lock(&progress.m_mutex);
    ASSERT_FALSE(progress.texts.isEmpty());
    EXPECT_EQ(progress.dones.last(), 100);
    EXPECT_EQ(progress.texts.last(), QStringLiteral("Completed download of All"));
}

TEST_F(Recall, SilentInstrumentEndsWithTheTimeOutFailure)
{
    sim.setFault(CSimInstrument::Fault::NoReply);
    qint64 elapsed = 0;
    // The start still returns S_OK when the instrument stays silent; the time-out is reported
    // through failed() instead.
    EXPECT_EQ(runRecall(0, 2, 20000, &elapsed), S_OK);
    EXPECT_GE(elapsed, RecallLogic::kReceiveTimeoutMs - 500);
    EXPECT_LT(elapsed, RecallLogic::kReceiveTimeoutMs + 5000);
    QMutexLocker lock(&progress.m_mutex);
    ASSERT_EQ(progress.failures.size(), 1);
    EXPECT_EQ(progress.failures.first(), RecallLogic::kReceiveTimeoutCode);
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Receiving timed out!")));
    EXPECT_FALSE(api->recall()->isRunning());
}

TEST_F(Recall, UnsetPortsAreReportedAndRefused)
{
    port->clearIds();
    // Called straight from the test's thread without running events: a refused start returns at
    // once, so no host thread is needed.
    EXPECT_EQ(api->MAPI_startRecall(0, 0, 2, &progress), E_FAIL);
    QMutexLocker lock(&progress.m_mutex);
    ASSERT_EQ(progress.texts.size(), 1);
    EXPECT_EQ(progress.texts.first(), QStringLiteral("Corliss Editor ports are not setup!"));
}

namespace {

// Silences the instrument once the first of two steps is complete.
class SilencingProgress : public Progress {
public:
    explicit SilencingProgress(CSimInstrument* sim) : m_sim(sim) {}
    HRESULT progress(int zero, int done, int total, const char16_t* text) override
    {
        // With two steps each is worth half of the total, so 50 means that the first is complete.
        // 100 is left out because nothing remains to be silenced then.
        if (done >= 50 && done < 100)
            m_sim->setFault(CSimInstrument::Fault::NoReply);
        return Progress::progress(zero, done, total, text);
    }
    CSimInstrument* m_sim;
};

} // namespace

TEST_F(Recall, InstrumentFallingSilentAfterTheFirstStepStillEndsTheRecall)
{
    // runRecall() passes the fixture's own progress object, so this test repeats its thread
    // handling with the silencing one.
    SilencingProgress silencing(&sim);
    std::atomic<bool> done{false};
    HRESULT hr = E_FAIL;
    std::thread host([&] {
        hr = api->MAPI_startRecall(0, 0, 3, &silencing); // Current, then Normal User 1
        done = true;
    });
    const bool ended = pumpUntil([&] { return done.load(); }, 25000);
    if (!ended)
        api->MAPI_cancelRecall();
    // Join before the ASSERT below: leaving the test with a joinable std::thread would terminate
    // the whole program.
    host.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(hr, S_OK);
    QMutexLocker lock(&silencing.m_mutex);
    ASSERT_EQ(silencing.failures.size(), 1);
    EXPECT_EQ(silencing.failures.first(), RecallLogic::kReceiveTimeoutCode);
}

TEST_F(Recall, UploadAtTwentyMillisecondsOrMoreIsPacedByTheRequestTimer)
{
    prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, 20);
    // The instrument's count is a running total, so the upload's share is the difference.
    const int before = sim.dumpsStored();
    qint64 elapsed = 0;
    EXPECT_EQ(runRecall(1, 1, 30000, &elapsed), S_OK); // Current
    const int dumps = sim.dumpsStored() - before;
    EXPECT_GT(dumps, 0);
    // One message a tick: no faster than the interval allows.
    EXPECT_GE(elapsed, static_cast<qint64>(dumps) * 20 - 20);
    QMutexLocker lock(&progress.m_mutex);
    EXPECT_TRUE(progress.failures.isEmpty());
    EXPECT_EQ(progress.texts.last(), QStringLiteral("Completed upload of Current"));
}

TEST_F(Recall, CompletionFlagsTellWhatChanged)
{
    QMutex m;
    QList<QList<bool>> flags;
    // A direct connection runs the lambda in the thread that emits the signal, hence the mutex
    // around flags.
    QObject::connect(
        api->recall(), &RecallLogic::recallComplete, api->recall(),
        [&](bool up, bool doc, bool buffer) {
            QMutexLocker lock(&m);
            flags.append({up, doc, buffer});
        },
        Qt::DirectConnection);
    sim.fillVoices(3);
    EXPECT_EQ(runRecall(0, 3, 30000), S_OK); // Current, Normal User 1
    prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, 0);
    EXPECT_EQ(runRecall(1, 9, 60000), S_OK); // Current, then Drum User framed
    QMutexLocker lock(&m);
    ASSERT_EQ(flags.size(), 2);
    // The download changed the document (Normal User 1) and the edit buffer (Current). The upload
    // that follows changes neither and sets just the first flag.
    EXPECT_EQ(flags[0], (QList<bool>{false, true, true}));
    EXPECT_EQ(flags[1], (QList<bool>{true, false, false}));
    QMutexLocker plock(&progress.m_mutex);
    // Nothing clears the reports between the two runs, so the lists hold both and are searched
    // rather than read at the end.
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Completed download of Current, Normal User 1")));
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Completed upload of Current, Drum User")));
    EXPECT_TRUE(progress.failures.isEmpty());
}

// The sequencer driven slot by slot on the GUI thread, against an
// instrument that answers nothing: a start returns at once here.
class RecallSlots : public Recall {
protected:
    void SetUp() override
    {
        Recall::SetUp();
        sim.setFault(CSimInstrument::Fault::NoReply);
        QObject::connect(
            api->recall(), &RecallLogic::recallComplete, api->recall(),
            [this](bool up, bool doc, bool buffer) { completions.append({up, doc, buffer}); },
            Qt::DirectConnection);
    }
    RecallLogic* recall() { return api->recall(); }
    // Starts a recall with empty records. A failed ASSERT in here leaves this helper but not the
    // calling test.
    void start(quint32 mask, bool uploading, int interval)
    {
        {
            // The inner scope frees the lock before the start, which would deadlock if it reported
            // progress on this thread.
            QMutexLocker lock(&progress.m_mutex);
            progress.dones.clear();
            progress.texts.clear();
            progress.failures.clear();
        }
        completions.clear();
        ASSERT_TRUE(recall()->startRecall(mask, api, uploading, &progress, interval));
        ASSERT_TRUE(recall()->isRunning());
        // The posted identity question or special request goes out.
        pumpUntil([] { return false; }, 30);
    }
    void end()
    {
        // Cancels, then runs events so that what this recall posted does not reach the next case
        // of a loop.
        recall()->cancelRecall();
        pumpUntil([] { return false; }, 30);
    }
    QList<QList<bool>> completions;
};

TEST_F(RecallSlots, NoIdentityReplySendsAtFifteenMillisecondsOrMoreUntilALateReply)
{
    const struct {
        int configured, withoutReply;
    } cases[] = {{0, 15}, {5, 15}, {14, 15}, {15, 15}, {20, 20}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        start(2, true, c.configured);
        EXPECT_EQ(recall()->interval(), c.configured);
        // The slot is called directly, so the test does not wait for a real time-out. Without a
        // reply the interval becomes the larger of the configured one and 15: 14 gives 15, 20
        // stays 20.
        recall()->identityReplyTimeOut();
        EXPECT_EQ(recall()->interval(), c.withoutReply);
        // The time-out settled the question: the upload goes on.
        EXPECT_TRUE(recall()->isRunning());
        // A late reply brings the configured interval back, even one below 15.
        recall()->onRcvIdentityReply();
        EXPECT_EQ(recall()->interval(), c.configured);
        end();
    }
}

TEST_F(RecallSlots, BulkDataErrorsEndADownloadWithTheirMessage)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Bulk Data Checksum Error!"},
        {2, "Bulk Data Byte Count Error!"},
        {3, "Bulk Data Number Error!"},
        {4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        start(2, false, 5);
        recall()->OnRcvErrorOccured(c.code);
        EXPECT_FALSE(recall()->isRunning());
        // A failed download still reports completion with the document flag set. The buffer flag
        // stays false because mask 2 does not include Current.
        EXPECT_EQ(completions, (QList<QList<bool>>{{false, true, false}}));
        QMutexLocker lock(&progress.m_mutex);
        ASSERT_FALSE(progress.texts.isEmpty());
        // Code 4 has no message of its own: the text is empty, but the recall ends with E_FAIL
        // just the same.
        EXPECT_EQ(progress.texts.last(), QString::fromLatin1(c.text));
        EXPECT_EQ(progress.dones.last(), 0);
        EXPECT_EQ(progress.failures, QList<HRESULT>{E_FAIL});
    }

    // Code 0, and any code while uploading, change nothing.
    for (const bool uploading : {false, true}) {
        start(2, uploading, 5);
        // Pairs code 0 with the download and code 1 with the upload, the two combinations that
        // must be ignored.
        recall()->OnRcvErrorOccured(uploading ? 1 : 0);
        EXPECT_TRUE(recall()->isRunning()) << uploading;
        {
            QMutexLocker lock(&progress.m_mutex);
            EXPECT_TRUE(progress.failures.isEmpty()) << uploading;
        }
        // Outside the scope of the lock above, since cancelling may report progress on this
        // thread.
        end();
    }
}

TEST_F(RecallSlots, AMessageTheOutputRefusedEndsTheRecallAtOnceWithThatFailure)
{
    for (const bool uploading : {true, false}) {
        SCOPED_TRACE(uploading);
        start(2, uploading, 5);
        // As the bulk engine reports it, from its sending thread.
        std::thread sender([this] { recall()->onSendErrorOccurred(3); });
        sender.join();
        pumpUntil([this] { return !recall()->isRunning(); }, 2000);
        // pumpUntil's result is dropped, so this check is what turns a recall still running after
        // 2 s into a failure.
        EXPECT_FALSE(recall()->isRunning());
        QMutexLocker lock(&progress.m_mutex);
        ASSERT_FALSE(progress.texts.isEmpty());
        EXPECT_EQ(progress.texts.last(), QStringLiteral("Transmit failed: 3 messages not sent"));
        EXPECT_EQ(progress.failures, QList<HRESULT>{E_FAIL});
    }
}

TEST_F(RecallSlots, AnUnansweredSpecialRequestIsRepeatedInThePlainForm)
{
    port->clear();
    start(2, false, 5);
    // The mode is static, not part of one recall object, so it is checked both before and after
    // the time-out.
    EXPECT_TRUE(RecallLogic::specialRequestMode());
    const std::vector<SimWirePort::Sent> special = port->sent();
    ASSERT_FALSE(special.empty());
    port->clear();
    recall()->specialBulkRequestTimeouted();
    EXPECT_FALSE(RecallLogic::specialRequestMode());
    EXPECT_TRUE(recall()->isRunning());
    const std::vector<SimWirePort::Sent> plain = port->sent();
    ASSERT_FALSE(plain.empty());
    // Normal User 1's first request, addressed 0E 00 00: the special form
    // puts 0x12 in the first address byte and adds the interval as data.
    EXPECT_EQ(special.back().bytes.mid(4).toHex(' '), QByteArray("12 00 00 05 f7"));
    EXPECT_EQ(plain.front().bytes.mid(4).toHex(' '), QByteArray("0e 00 00 f7"));
    end();
}

TEST_F(RecallSlots, OverallProgressCountsTheStepsStarted)
{
    // Current, Normal User 1 and Normal User 2: three steps.
    start(7, false, 5);
    // The figures below are thirds and depend on this count.
    ASSERT_EQ(recall()->totalSteps(), 3);
    recall()->onRcvProgressChanged(50);  // first step at 50 %
    recall()->onRcvProgressChanged(100); // first step done
    recall()->timeOut();                 // the second step starts
    recall()->onRcvProgressChanged(50);
    recall()->onRcvProgressChanged(60);
    {
        QMutexLocker lock(&progress.m_mutex);
        // Each value is (finished steps * 100 + percent of the current step) / 3, rounded down: 50
        // / 3 = 16, 100 / 3 = 33, 150 / 3 = 50, 160 / 3 = 53. Exactly four entries also means that
        // neither the start nor timeOut() recorded a value of its own.
        EXPECT_EQ(progress.dones, (QList<int>{16, 33, 50, 53}));
        EXPECT_EQ(progress.texts.last(), QStringLiteral("Downloading Normal User 1"));
    }
    end();
}
