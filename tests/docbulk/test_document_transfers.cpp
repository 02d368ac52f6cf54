// Bulk transfers the dialogs start through the document's slots, against
// the simulated instrument answering on its own thread: receives, paced
// bank sends and the identity check that precedes a bank send.

#include "DocumentRig.h"

#include "converter_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>

namespace {

using Doc = HalvarIMemAPIQObject;

class DocumentTransfers : public DocumentRig {};

TEST_F(DocumentTransfers, ReceiveStartedByTheDocumentFillsTheLibraryAndReportsItOnce)
{
    struct Case {
        const char* name;
        std::function<void(Doc*)> start;
        int bank;
        int stallMs; // the answer is taken in before the request returns
    };
    const Case cases[] = {
        {"multi", [](Doc* d) { d->requestMultiBulk(); }, 0, 0},
        {"plug-in user bank", [](Doc* d) { d->requestUserVoiceBulk(kPluginBank); }, kPluginBank, 0},
        {"multi answered at once", [](Doc* d) { d->requestMultiBulk(); }, 0, 50},
    };
    uint32_t seed = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.fillVoices(seed++);
        ASSERT_NE(editorBank(c.bank), simBank(c.bank));
        QObject guard;
        QList<int> progress;
        int modified = 0;
        QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });
        QObject::connect(doc, &Doc::voiceLibraryModified, &guard, [&] { ++modified; });

        port->stallNextSendMs = c.stallMs;
        c.start(doc);
        EXPECT_EQ(doc->requestState(), 1);
        EXPECT_TRUE(doc->requestTimer()->isActive());
        ASSERT_TRUE(pumpUntil([&] { return modified > 0 && doc->requestState() == 0; }, 10000));
        settle(100);

        EXPECT_EQ(modified, 1);
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last(), 100);
        EXPECT_EQ(progress.count(100), 1);
        EXPECT_EQ(doc->requestState(), 0);
        EXPECT_FALSE(doc->requestTimer()->isActive());
        EXPECT_TRUE(doc->DSL_documentDirty());
        EXPECT_EQ(editorBank(c.bank), simBank(c.bank));
    }
}

// Waits until the bank send reported 100; in timer mode the timer's slot is
// run back to back once the pacing is shown, so a bank needs no 13 s.
bool finishSend(Doc* doc, bool thread, const QList<int>& progress)
{
    if (thread)
        doc->sendThread()->setInterval(0);
    QElapsedTimer t;
    t.start();
    while (!progress.contains(100)) {
        if (t.elapsed() > 30000)
            return false;
        if (!thread && doc->bulkTimerObject()->isActive())
            doc->bulkTimer();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST_F(DocumentTransfers, BankSendIsPacedByTheThreadBelowTwentyMillisecondsAndByTheTimerFromTwenty)
{
    struct Case {
        int interval;
        bool thread;
    };
    // The first dumps show the pacing; a timer may fire a little early.
    constexpr int kPaced = 12;
    constexpr int kSlackMs = 3;
    uint32_t seed = 21;
    for (const Case& c : {Case{19, true}, Case{20, false}}) {
        SCOPED_TRACE(c.interval);
        fillEditorBank(kPluginBank, seed++);
        ASSERT_NE(simBank(kPluginBank), editorBank(kPluginBank));
        setTransmitInterval(c.interval);
        port->clear();
        QObject guard;
        QList<int> progress;
        QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });

        doc->sendUserVoiceBulk(kPluginBank);
        ASSERT_TRUE(pumpUntil([&] { return port->count() >= kPaced + 2; }, 10000));
        EXPECT_EQ(doc->bulkSendInterval(), c.interval);
        EXPECT_EQ(doc->sendThreadInUse(), c.thread);
        EXPECT_EQ(doc->sendThread()->isRunning(), c.thread);
        EXPECT_EQ(doc->bulkTimerObject()->isActive(), !c.thread);

        const auto paced = port->sent();
        EXPECT_EQ(paced[0].bytes.toHex(), QByteArray("f07e000601f7")); // the identity request
        // paced[1] goes at once when the send starts; each later one waits.
        for (int i = 2; i < kPaced + 2; ++i) {
            const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(paced[i].at - paced[i - 1].at);
            EXPECT_GE(gap.count(), c.interval - kSlackMs) << "dump " << i;
        }
        // The send's stop clears the document's identity wiring.
        const auto marker = QObject::connect(doc, &Doc::identityReplyChecked, &guard, [] {});

        ASSERT_TRUE(finishSend(doc, c.thread, progress));
        EXPECT_TRUE(pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000));
        settle();
        EXPECT_EQ(progress.last(), 100);
        EXPECT_FALSE(QObject::disconnect(marker)) << "the stop at 100 did not run";
        const int dumps = port->count() - 1;
        EXPECT_GE(dumps, 64 * 10); // every voice's ten dumps
        EXPECT_EQ(sim.rejectedMessages(), 0);
        EXPECT_EQ(simBank(kPluginBank), editorBank(kPluginBank));
    }
}

TEST_F(DocumentTransfers, ASendFromTwentyMillisecondsTakingOverFromTheThreadIsPacedByTheTimerAndTheThreadEnds)
{
    fillEditorBank(kPluginBank, 77);
    setTransmitInterval(19);
    QObject guard;
    QList<int> progress;
    QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });
    doc->sendUserVoiceBulk(kPluginBank);
    ASSERT_TRUE(pumpUntil([&] { return port->count() >= 6; }, 10000));
    ASSERT_TRUE(doc->sendThreadInUse());

    // The bank again, now from 25 ms: the timer's pace, not the thread's.
    setTransmitInterval(25);
    doc->sendUserVoiceBulk(kPluginBank);
    ASSERT_TRUE(pumpUntil([&] { return doc->bulkSendInterval() == 25; }, 10000));
    EXPECT_FALSE(doc->sendThreadInUse());
    const int from = port->count();
    ASSERT_TRUE(pumpUntil([&] { return port->count() >= from + 14; }, 10000));
    const auto sent = port->sent();
    // The thread may send one more before it hands over.
    for (int i = from + 3; i < from + 14; ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(sent[i].at - sent[i - 1].at);
        EXPECT_GE(gap.count(), 25 - 3) << "dump " << i - from;
    }
    EXPECT_TRUE(pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 2000)) << "the thread goes on sending";

    ASSERT_TRUE(finishSend(doc, false, progress));
    settle();
    EXPECT_EQ(simBank(kPluginBank), editorBank(kPluginBank));
    EXPECT_FALSE(doc->sendThread()->isRunning());
}

TEST_F(DocumentTransfers, IdentityCheckDecidesTheSendInterval)
{
    struct Case {
        const char* name;
        bool answered;
        bool realTimeOut; // else the time-out slot is called at once
        int preference;
        int interval;
        int stateAtCheck;
    };
    const Case cases[] = {
        {"answered, thread pace", true, false, 7, 7, 3},
        {"answered, timer pace", true, false, 25, 25, 3},
        {"silent, raised to 15", false, false, 7, 15, 2},
        {"silent, above 15 kept", false, false, 25, 25, 2},
        {"silent, the real time-out", false, true, 0, 15, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port->absent = !c.answered;
        port->clear();
        setTransmitInterval(c.preference);
        QObject guard;
        int seenState = -1;
        int seenBank = -1;
        // Connected before the document wires the check to its send, so it
        // sees the state the reply or the time-out left.
        QObject::connect(doc, &Doc::identityReplyChecked, &guard, [&](int bank) {
            seenState = doc->identityState();
            seenBank = bank;
        });

        QElapsedTimer t;
        t.start();
        doc->sendUserVoiceBulk(kPluginBank);
        EXPECT_TRUE(doc->identityTimer()->isActive());
        EXPECT_EQ(doc->identityTimer()->interval(), Doc::kIdentityTimeoutMs);
        ASSERT_EQ(port->count(), 1);
        EXPECT_EQ(port->sent()[0].bytes.toHex(), QByteArray("f07e000601f7"));
        if (!c.answered && !c.realTimeOut)
            doc->identityReplyTimeOut();

        ASSERT_TRUE(pumpUntil([&] { return port->count() >= 2; }, 10000));
        if (c.realTimeOut) {
            EXPECT_GE(t.elapsed(), Doc::kIdentityTimeoutMs * 95 / 100);
        }
        EXPECT_EQ(seenState, c.stateAtCheck);
        EXPECT_EQ(seenBank, kPluginBank);
        EXPECT_EQ(doc->identityState(), 0);
        EXPECT_EQ(doc->bulkSendInterval(), c.interval);
        EXPECT_EQ(doc->sendThreadInUse(), c.interval < Doc::kThreadIntervalLimitMs);

        doc->stopBulkRequest();
        EXPECT_FALSE(doc->identityTimer()->isActive());
        EXPECT_TRUE(pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000));
        settle();
    }
}

TEST_F(DocumentTransfers, MultiSendAndMonitoringGoUnpacedThroughTheThreadToTheInstrumentsEditBuffer)
{
    struct Case {
        const char* name;
        int loadFirst[2]; // a stored voice into the edit buffer first, or -1
        std::function<void(Doc*)> send;
        int category;
        int voice; // -1: the edit buffer's own image
    };
    // The multi carries the edit buffer as its first voice.
    const Case cases[] = {
        {"multi", {0, 7}, [](Doc* d) { d->sendMultiBulk(); }, 0, -1},
        {"plug-in voice", {-1, -1}, [](Doc* d) { d->monitorVoice(kPluginBank, 5); }, kPluginBank, 5},
        {"drum voice", {-1, -1}, [](Doc* d) { d->monitorVoice(2, 9); }, 2, 9},
        {"edit buffer from a drum voice", {2, 4}, [](Doc* d) { d->monitorEditBuffVoice(2, 0); }, 2, -1},
    };
    for (int category : {0, 2, kPluginBank})
        fillEditorBank(category, 40 + category);
    setTransmitInterval(25); // not what these sends go by
    auto image = [](CPrmCtrl& c, int category) {
        QByteArray out;
        c.vceMem().getVoiceData(category, out);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loadFirst[0] >= 0) {
            ASSERT_TRUE(api->synth()->loadToEditBuffer(c.loadFirst[0], c.loadFirst[1]));
        }
        const QByteArray expected =
            c.voice < 0 ? image(*controller(), c.category) : editorVoiceBytes(*controller(), c.category, c.voice);
        QByteArray before;
        sim.withMemory([&](CPrmCtrl& m) { before = image(m, c.category); });
        ASSERT_NE(before, expected);
        QObject guard;
        QList<int> progress;
        QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });

        c.send(doc);
        EXPECT_EQ(doc->bulkSendInterval(), 0);
        EXPECT_TRUE(doc->sendThreadInUse());
        ASSERT_TRUE(pumpUntil([&] { return progress.contains(100); }, 20000));
        EXPECT_TRUE(pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000));
        QByteArray after;
        sim.withMemory([&](CPrmCtrl& m) { after = image(m, c.category); });
        EXPECT_EQ(after, expected);
    }
    EXPECT_EQ(sim.rejectedMessages(), 0);
}

// A voice whose record holds a byte that no system-exclusive message may
// carry: the builder refuses its dump, and the audition says so at once
// instead of leaving the caller waiting for progress.
TEST_F(DocumentTransfers, AnAuditionTheBuilderRefusesAnswersFalseAndSendsNothing)
{
    fillEditorBank(kPluginBank, 51);
    uint32_t size = 0;
    uint8_t* record = controller()->vceMem().voicePointer(kPluginBank, 6, &size);
    ASSERT_NE(record, nullptr);
    ASSERT_GT(size, 12u);
    record[12] = 0x90;

    // An import file's voice converted with such a byte: an hq6 element
    // byte that the conversion doubles past 127.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<uint8_t> hq6 = fixture::makeFile(fixture::Kind::Hq6, 3);
    for (int voice = 0; voice < 2; ++voice)
        for (int e = 0; e < 4; ++e)
            hq6[26400 + 880 * voice + 257 + 152 * e + 92] = voice == 0 && e == 2 ? 60 : 10;
    const QString path = dir.filePath(QStringLiteral("refused.hq6"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(hq6.data()), static_cast<qint64>(hq6.size()));
    }
    IHalvarVoiceData::ImportFile file = doc->loadImportFile(path);
    ASSERT_NE(file, nullptr);

    struct Case {
        const char* name;
        std::function<bool(Doc*)> refused;
        std::function<bool(Doc*)> sent; // a voice beside it that goes out
    };
    const Case cases[] = {
        {"library voice", [](Doc* d) { return d->monitorVoice(kPluginBank, 6); },
         [](Doc* d) { return d->monitorVoice(kPluginBank, 5); }},
        {"import file voice", [file](Doc* d) { return d->monitorImportVoice(file, 0, 0); },
         [file](Doc* d) { return d->monitorImportVoice(file, 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may still have its last progress events queued.
        settle(200);
        QObject guard;
        QList<int> progress;
        QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });
        const int sentBefore = port->count();
        EXPECT_FALSE(c.refused(doc));
        settle(200);
        EXPECT_EQ(port->count(), sentBefore) << "nothing of the refused voice went out";
        EXPECT_TRUE(progress.isEmpty());

        EXPECT_TRUE(c.sent(doc));
        EXPECT_TRUE(pumpUntil([&] { return progress.contains(100); }, 20000));
        EXPECT_GT(port->count(), sentBefore);
        EXPECT_TRUE(pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000));
    }
    doc->closeImportFile(file);
    EXPECT_EQ(sim.rejectedMessages(), 0);
}

// The multi's request first puts the edit buffer into voice 0 of bank 0;
// a transfer that fails or is stopped before that voice came keeps the
// bank as it was.
TEST_F(DocumentTransfers, AMultiReceiveThatFailsBeforeItsFirstVoiceChangesNoVoice)
{
    struct Case {
        const char* name;
        CSimInstrument::Fault fault;
    };
    const Case cases[] = {
        {"wrong checksum in the first dump", CSimInstrument::Fault::WrongChecksum},
        {"no answer, then stopped", CSimInstrument::Fault::NoReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.fillVoices(17);
        fillEditorBank(0, 23);
        // The edit buffer holds another voice than voice 0.
        ASSERT_TRUE(api->synth()->loadToEditBuffer(0, 9));
        const QByteArray before = editorBank(0);
        sim.setFault(c.fault, 0);
        QObject guard;
        QList<int> errors;
        QObject::connect(doc, &Doc::bulkRcvErrorOccurred, &guard, [&](int e) { errors.append(e); });

        doc->requestMultiBulk();
        if (c.fault == CSimInstrument::Fault::WrongChecksum) {
            ASSERT_TRUE(pumpUntil([&] { return !errors.isEmpty(); }, 10000));
            EXPECT_EQ(editorBank(0), before) << "put back when the error came";
        } else {
            settle(200);
        }
        // As the receiving dialog ends a failed or abandoned transfer.
        doc->cancelBulkReceive();
        settle();
        EXPECT_EQ(editorBank(0), before);
        sim.setFault(CSimInstrument::Fault::None);
    }
}

// Start pressed again the moment a receive shows 100: the receive's
// completion is still on its way to the GUI thread when the next transfer
// starts, and must end only the receive it belongs to. The instrument stays
// silent at first, so the next transfer is still running when the
// completion arrives.
TEST_F(DocumentTransfers, AReceivesLateCompletionLeavesATransferStartedAfterItRunning)
{
    struct Case {
        const char* name;
        bool send; // a bank send waiting for the identity reply, else a bank request
    };
    uint32_t seed = 41;
    for (const Case& c : {Case{"bank request", false}, Case{"bank send", true}}) {
        SCOPED_TRACE(c.name);
        QObject guard;
        std::atomic<bool> shown100{false};
        std::atomic<bool> seen{false};
        QList<int> progress;
        int modified = 0;
        // Heard on the instrument's thread, as the receive dialogs hear it;
        // the first 100 is held there until this thread has seen it and
        // taken everything posted before it.
        QObject::connect(
            doc, &Doc::bulkProgressChanged, &guard,
            [&](int p) {
                if (p < 100 || shown100.exchange(true))
                    return;
                QElapsedTimer held;
                held.start();
                while (!seen && held.elapsed() < 10000)
                    QThread::msleep(1);
            },
            Qt::DirectConnection);
        QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });
        QObject::connect(doc, &Doc::voiceLibraryModified, &guard, [&] { ++modified; });

        sim.fillVoices(seed++);
        doc->requestUserVoiceBulk(kPluginBank);
        ASSERT_TRUE(pumpUntil([&] { return shown100.load(); }, 10000));
        settle();
        EXPECT_EQ(doc->requestState(), 0);
        EXPECT_EQ(modified, 0);
        EXPECT_EQ(editorBank(kPluginBank), simBank(kPluginBank));

        // The next transfer starts before this thread takes its events again,
        // so the completion reaches it afterwards.
        port->absent = true;
        seen = true;
        if (c.send) {
            fillEditorBank(kPluginBank, seed++);
            doc->sendUserVoiceBulk(kPluginBank);
        } else {
            doc->requestUserVoiceBulk(kPluginBank);
        }
        ASSERT_TRUE(pumpUntil([&] { return modified == 1; }, 5000)) << "the first receive is reported";
        settle();
        // ... and the transfer started after it goes on.
        if (c.send) {
            EXPECT_TRUE(doc->identityTimer()->isActive());
        } else {
            EXPECT_EQ(doc->requestState(), 1);
            EXPECT_TRUE(doc->requestTimer()->isActive());
            EXPECT_EQ(controller()->bulk().state(), 2);
        }
        EXPECT_TRUE(host.thruOff()) << "the instrument's thru came back in the middle of a transfer";

        // The instrument answers again; what its time-out would do, done at once.
        port->absent = false;
        progress.clear();
        if (c.send) {
            doc->identityReplyTimeOut();
            ASSERT_TRUE(finishSend(doc, true, progress));
            EXPECT_TRUE(pumpUntil([&] { return !doc->sendThread()->isRunning(); }, 5000));
        } else {
            sim.fillVoices(seed++);
            doc->specialBulkRequestTimeOuted();
            ASSERT_TRUE(pumpUntil([&] { return modified == 2 && doc->requestState() == 0; }, 10000));
        }
        settle();
        if (c.send) {
            // Each queued progress event of the send thread reports the
            // engine's progress when it is handled, so a GUI thread that
            // lags behind hears the end more than once; nothing comes after it.
            ASSERT_FALSE(progress.isEmpty());
            const qsizetype end = progress.indexOf(100);
            ASSERT_GE(end, 0);
            EXPECT_EQ(progress.count(100), progress.size() - end) << "only the end follows the end";
        } else {
            EXPECT_EQ(progress.count(100), 1);
        }
        EXPECT_EQ(editorBank(kPluginBank), simBank(kPluginBank));
        EXPECT_TRUE(host.thruOn()) << "the second transfer's own end restores the thru";
    }
}

} // namespace
