// The document's request state machine with its time-out and the host's
// MIDI thru, the stop at the end of a send, and what reaches the GUI thread
// when workers call in: refreshes, recall completion, remote focus and the
// remote control's window requests.

#include "DocumentRig.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace {

using Doc = HalvarIMemAPIQObject;

class DocumentEvents : public DocumentRig {
protected:
    static bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    // Runs f on a worker thread and waits for it; the GUI thread runs none
    // of its events meanwhile.
    static void fromWorker(const std::function<void()>& f) { std::thread(f).join(); }
    // Records every emission of a signal of three ints, and whether any came
    // off the GUI thread.
    void recordTriples(void (Doc::*signal)(int, int, int), QObject* guard, QList<QList<int>>& out, bool& offThread)
    {
        QObject::connect(
            doc, signal, guard,
            [&out, &offThread](int a, int b, int c) {
                offThread = offThread || !onGuiThread();
                out.append({a, b, c});
            },
            Qt::DirectConnection);
    }
};

TEST_F(DocumentEvents, RequestSlotsToggleWithTheTimeOutAndKeepThruOffUntilTheStop)
{
    struct Case {
        const char* name;
        std::function<void(Doc*)> request;
    };
    const Case cases[] = {
        {"multi", [](Doc* d) { d->requestMultiBulk(); }},
        {"preset voices", [](Doc* d) { d->requestPresetVoiceBulk(); }},
        {"user bank", [](Doc* d) { d->requestUserVoiceBulk(kPluginBank); }},
    };
    port->absent = true; // nothing answers, so only the document ends a request
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(host.thruOn());
        c.request(doc);
        EXPECT_EQ(doc->requestState(), 1);
        EXPECT_TRUE(doc->requestTimer()->isActive());
        EXPECT_EQ(doc->requestTimer()->interval(), Doc::kRequestTimeoutMs);
        EXPECT_TRUE(host.thruOff());

        c.request(doc); // a second click within the time-out cancels
        EXPECT_EQ(doc->requestState(), 0);
        c.request(doc); // a third one starts anew
        EXPECT_EQ(doc->requestState(), 1);
        EXPECT_TRUE(doc->requestTimer()->isActive());
        EXPECT_EQ(doc->requestTimer()->interval(), Doc::kRequestTimeoutMs);

        // The time-out, brought forward: the timer's slot cancels the request.
        doc->requestTimer()->start(5);
        EXPECT_TRUE(pumpUntil([&] { return doc->requestState() == 0; }, 2000));
        EXPECT_TRUE(host.thruOff());

        doc->stopBulkRequest();
        EXPECT_EQ(doc->requestState(), 0);
        EXPECT_FALSE(doc->requestTimer()->isActive());
        EXPECT_TRUE(host.thruOn());
    }
    // The host object handed out for each switch is released again.
    EXPECT_EQ(host.refs.load(), 1);
}

TEST_F(DocumentEvents, SendProgressOfHundredTwiceStopsOnce)
{
    QObject guard;
    QList<int> progress;
    QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });
    // The stop puts the host's thru back: that shows whether it ran.
    doc->TurnOffThruPort(true);
    ASSERT_TRUE(host.thruOff());
    doc->onSendProgressChanged(100, 0);
    EXPECT_TRUE(host.thruOn());

    doc->TurnOffThruPort(true);
    doc->onSendProgressChanged(100, 2);
    EXPECT_TRUE(host.thruOff()) << "stopped again on a repeated 100";

    doc->onSendProgressChanged(40, 0);
    doc->onSendProgressChanged(100, 0);
    EXPECT_TRUE(host.thruOn());
    EXPECT_EQ(progress, (QList<int>{100, 40, 100}));
}

TEST_F(DocumentEvents, TenNotifyAllCallsFromAWorkerRefreshObserversOnce)
{
    ProbeObserver probe(QStringLiteral("00kNormalCommon/kNrmComVolume"));
    ASSERT_EQ(api->MAPI_connectProxy(&probe, 0), S_OK);
    ASSERT_TRUE(probe.isConnected());
    settle();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = probe.guiRefreshes.load();
        fromWorker([&] {
            for (int i = 0; i < 10; ++i)
                doc->NotifyAll();
        });
        EXPECT_EQ(probe.guiRefreshes.load(), before);
        ASSERT_TRUE(pumpUntil([&] { return probe.guiRefreshes.load() > before; }, 2000));
        settle();
        EXPECT_EQ(probe.guiRefreshes.load(), before + 1);
    }
    EXPECT_EQ(probe.offThreadCalls.load(), 0);
}

TEST_F(DocumentEvents, RecallCompletionFromAWorkerIsHandledOnTheGuiThread)
{
    struct Case {
        const char* name;
        bool uploading;
        bool libraryChanged;
        bool editBufferChanged;
        QStringList signals_;
    };
    const QStringList reloaded = {"dirty 1", "loaded -2 -2", "loaded -2 -2", "compare 0"};
    const Case cases[] = {
        {"library only", false, true, false, {"modified"}},
        {"edit buffer only", false, false, true, reloaded},
        {"both", false, true, true, QStringList{"modified"} + reloaded},
        {"upload", true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->setEditBufferDirty(false);
        doc->setVoiceLibraryDirty(false);
        doc->DSL_setDocumentDirty(false);
        api->synth()->compareMode = true;
        QObject guard;
        QStringList seen;
        bool offThread = false;
        auto note = [&](const QString& s) {
            offThread = offThread || !onGuiThread();
            seen.append(s);
        };
        const auto direct = Qt::DirectConnection;
        QObject::connect(doc, &Doc::voiceLibraryModified, &guard, [&] { note("modified"); }, direct);
        QObject::connect(doc, &Doc::onDirty, &guard, [&](bool b) { note(QStringLiteral("dirty %1").arg(b)); }, direct);
        QObject::connect(
            doc, &Doc::editBufferLoaded, &guard,
            [&](short bank, short voice) { note(QStringLiteral("loaded %1 %2").arg(bank).arg(voice)); }, direct);
        QObject::connect(
            doc, &Doc::enterCompareMode, &guard, [&](bool on) { note(QStringLiteral("compare %1").arg(on)); }, direct);

        fromWorker([&] { doc->OnRecallComplete(c.uploading, c.libraryChanged, c.editBufferChanged); });
        EXPECT_FALSE(doc->DSL_documentDirty()); // not before the GUI thread runs it
        ASSERT_TRUE(pumpUntil([&] { return doc->DSL_documentDirty(); }, 2000));
        settle();

        EXPECT_FALSE(offThread);
        EXPECT_EQ(seen, c.signals_);
        const bool received = !c.uploading;
        EXPECT_EQ(doc->isVoiceLibraryDirty(), received && c.libraryChanged);
        EXPECT_EQ(doc->isEditBufferDirty(), received && c.editBufferChanged);
        EXPECT_EQ(api->synth()->compareMode, !(received && c.editBufferChanged));
    }
}

TEST_F(DocumentEvents, RemoteFocusFromAWorkerArrivesOnceWithTheNewestTriple)
{
    QObject guard;
    QList<QList<int>> focus;
    bool offThread = false;
    recordTriples(&Doc::remoteControlFocus, &guard, focus, offThread);

    fromWorker([&] {
        for (int i = 1; i <= 20; ++i)
            doc->internalRemoteControlFocus(i, i + 1, i + 2);
    });
    EXPECT_TRUE(focus.isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return !focus.isEmpty(); }, 2000));
    settle();
    EXPECT_EQ(focus, (QList<QList<int>>{{20, 21, 22}}));

    // A triple with -1 in it is not passed on; the next one is again.
    focus.clear();
    for (const QList<int>& t : {QList<int>{-1, 2, 3}, QList<int>{1, -1, 3}, QList<int>{1, 2, -1}}) {
        fromWorker([&] { doc->internalRemoteControlFocus(t[0], t[1], t[2]); });
        settle();
    }
    EXPECT_TRUE(focus.isEmpty());
    fromWorker([&] { doc->internalRemoteControlFocus(7, 8, 9); });
    ASSERT_TRUE(pumpUntil([&] { return !focus.isEmpty(); }, 2000));
    EXPECT_EQ(focus, (QList<QList<int>>{{7, 8, 9}}));
    EXPECT_FALSE(offThread);

    // On the GUI thread it goes out at once.
    doc->internalRemoteControlFocus(4, 5, 6);
    EXPECT_EQ(focus.last(), (QList<int>{4, 5, 6}));
}

TEST_F(DocumentEvents, WindowRequestsFromAWorkerMarkTheEditBufferOrOpenAWindow)
{
    QObject guard;
    QList<QList<int>> windows;
    QList<bool> dirty;
    bool offThread = false;
    recordTriples(&Doc::openGuiWindow, &guard, windows, offThread);
    QObject::connect(
        doc, &Doc::onDirty, &guard,
        [&](bool b) {
            offThread = offThread || !onGuiThread();
            dirty.append(b);
        },
        Qt::DirectConnection);
    ASSERT_FALSE(doc->isEditBufferDirty());

    fromWorker([&] {
        doc->internalOpenGuiWindow(1, 2, 3);
        doc->internalOpenGuiWindow(-1, -1, -1);
        doc->internalOpenGuiWindow(1, 2, 3); // every request counts, none is merged
        doc->internalOpenGuiWindow(-1, 0, -1);
    });
    EXPECT_FALSE(doc->isEditBufferDirty());
    ASSERT_TRUE(pumpUntil([&] { return windows.size() == 3; }, 2000));
    settle();
    EXPECT_EQ(windows, (QList<QList<int>>{{1, 2, 3}, {1, 2, 3}, {-1, 0, -1}}));
    EXPECT_TRUE(doc->isEditBufferDirty());
    EXPECT_EQ(dirty, QList<bool>{true});
    EXPECT_FALSE(offThread);
}

} // namespace
