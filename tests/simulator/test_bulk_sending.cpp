// The send side of the bulk engine: the queue, its progress, the address
// series of a dump entry, multiple-bulk framing, a voice that cannot be
// sent whole, and progress that reaches its receivers with the engine's
// lock let go.

#include "SimRig.h"

#include <chrono>
#include <functional>
#include <future>

namespace {

class Sending : public SimRig {};

TEST_F(Sending, ProgressCountsTheStepsAndHundredComesFromTheStepThatFindsTheEnd)
{
    ASSERT_TRUE(bulk().sendVoiceBulk(3, 0)); // selection, header, 10 dumps, footer
    const int n = bulk().queueLength();
    ASSERT_EQ(n, 13);
    EXPECT_EQ(port.sent.size(), 1); // the first message goes at once
    sendAll();
    QList<std::pair<int, int>> expected;
    for (int i = 1; i <= n; ++i) {
        const int p = int(double(i) / n * 100.0);
        if (p < 100)
            expected.append({p, 0});
    }
    expected.append({100, 0});
    EXPECT_EQ(sendProgress, expected);
    EXPECT_EQ(bulk().sendProgress(), 100);
    EXPECT_EQ(port.sent.size(), n);
    // The edit buffer is selected first: the plug-in kind.
    EXPECT_EQ(port.sent[0].toHex(), QByteArray("f07d104f36000002f7"));
}

// A send that starts while another's messages are still queued replaces
// them: the old ones are not sent again from the start.
TEST_F(Sending, ASendStartedMidwayReplacesTheQueue)
{
    ASSERT_TRUE(bulk().sendEditBufferBulk(0, 0));
    sendAll();
    const int alone = port.sent.size();
    ASSERT_GT(alone, 1);
    ASSERT_TRUE(bulk().sendVoiceBulk(3, 0)); // 13 messages, the first sent
    ASSERT_TRUE(bulk().sendQueuedMessages());
    port.sent.clear();
    ASSERT_TRUE(bulk().sendEditBufferBulk(0, 0));
    EXPECT_EQ(bulk().queueLength(), alone);
    sendAll();
    EXPECT_EQ(port.sent.size(), alone);
}

TEST_F(Sending, AStoppedTransferReportsZero)
{
    ASSERT_TRUE(bulk().sendVoiceBulk(0, 1));
    bulk().stopBulkRequest();
    bulk().connect(&bulk(), &CBulk::bulkSendProgressChanged, [this](int p, int s) { sendProgress.append({p, s}); });
    sendProgress.clear();
    EXPECT_FALSE(bulk().sendQueuedMessages());
    EXPECT_EQ(sendProgress, (QList<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(port.sent.size(), 1);
}

// A message the output does not take ends the transfer with an error
// naming the loss, and no step reports it complete; nothing goes after it.
TEST_F(Sending, AMessageTheOutputRefusesEndsTheTransferWithAnError)
{
    struct Case {
        const char* what;
        int refuse;
    };
    const Case cases[] = {{"the first, sent at once", 0}, {"one in the middle", 6}, {"the footer", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> lost;
        const auto connection =
            bulk().connect(&bulk(), &CBulk::bulkSendErrorOccurred, [&lost](int n) { lost.append(n); });
        sendProgress.clear();
        port.sent.clear();
        port.offered = 0;
        port.refuseAt = c.refuse;
        ASSERT_TRUE(bulk().sendVoiceBulk(3, 0)); // 13 messages
        sendAll();
        EXPECT_EQ(lost, QList<int>{1});
        for (const auto& p : sendProgress)
            EXPECT_NE(p.first, 100);
        EXPECT_NE(bulk().sendProgress(), 100);
        EXPECT_EQ(bulk().state(), CBulk::kIdle);
        EXPECT_EQ(port.sent.size(), c.refuse);
        EXPECT_EQ(bulk().queueLength(), 0);
        QObject::disconnect(connection);
    }
    // The next transfer starts clean.
    port.refuseAt = -1;
    sendProgress.clear();
    ASSERT_TRUE(bulk().sendVoiceBulk(3, 0));
    sendAll();
    ASSERT_FALSE(sendProgress.isEmpty());
    EXPECT_EQ(sendProgress.last(), (std::pair<int, int>{100, 0}));
}

TEST_F(Sending, AVoiceThatCannotBeSentWholeIsNotSentAtAll)
{
    // The current voices have no stored voice to send.
    EXPECT_FALSE(bulk().sendVoiceBulk(13, 0));
    EXPECT_TRUE(port.sent.isEmpty());
    EXPECT_EQ(bulk().queueLength(), 0);
    EXPECT_EQ(bulk().state(), CBulk::kIdle);
    EXPECT_EQ(sendProgress, (QList<std::pair<int, int>>{{0, 0}}));
}

TEST_F(Sending, AddressSeriesStepsEachByteByItself)
{
    BULK_ADRS e;
    e.adrs = {0, 0, 0};
    e.rangeLow = {0, 0, 0};
    e.rangeHigh = {0, 1, 3};
    QList<QByteArray> seen;
    CBulk::forEachAddress(e, [&](const uint8_t* a) {
        seen.append(QByteArray(reinterpret_cast<const char*>(a), 3));
        return true;
    });
    EXPECT_EQ(seen, (QList<QByteArray>{QByteArray::fromHex("000000"), QByteArray::fromHex("000001"),
                                       QByteArray::fromHex("000002"), QByteArray::fromHex("000003"),
                                       QByteArray::fromHex("000003"), QByteArray::fromHex("000103")}));
    e.rangeHigh = {0, 0, 0};
    seen.clear();
    CBulk::forEachAddress(e, [&](const uint8_t* a) {
        seen.append(QByteArray(reinterpret_cast<const char*>(a), 3));
        return true;
    });
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(Sending, BankSendsInMultipleModeOnlyQueueAndReportPlainProgressAfterTheFooter)
{
    bulk().sendMultipleHeader();
    const int header = bulk().queueLength();
    EXPECT_EQ(header, 1);
    bulk().sendUserVoiceBulk(3);
    bulk().sendUserVoiceBulk(4);
    EXPECT_EQ(bulk().segmentCount(), 2);
    EXPECT_EQ(bulk().queueLength(), 1 + 2 * 64 * 12);
    EXPECT_TRUE(port.sent.isEmpty());
    bulk().sendMultipleFooter();
    sendAll();
    for (int i = 0; i + 1 < sendProgress.size(); ++i)
        EXPECT_EQ(sendProgress[i].second, 0);
    EXPECT_EQ(sendProgress.last(), std::make_pair(100, 2));
    EXPECT_EQ(port.sent.last(), QByteArray::fromHex("f07d004f00000f7f0072f7"));
}

TEST_F(Sending, AfterTheMultiEveryPartGetsItsStateAgain)
{
    ASSERT_GE(editor->editorBlk().partAddressCount(), 16);
    editor->setPartMute(3, 1, false);
    ASSERT_TRUE(bulk().sendMultiBulk());
    sendAll();
    const QByteArray footer = QByteArray::fromHex("f07d004f00000f0f00");
    int at = -1;
    for (int i = 0; i < port.sent.size(); ++i) {
        if (port.sent[i].startsWith(footer))
            at = i;
    }
    ASSERT_GE(at, 0);
    ASSERT_GT(port.sent.size(), at + 16);
    // The first state after the last dump is part 0's, and the muted part
    // is sent silent.
    const auto addressOf = [&](int part) {
        const AdrsBytes& a = editor->editorBlk().partAddress(part);
        return QByteArray::fromHex("f07d104f") + QByteArray(reinterpret_cast<const char*>(a.data()), int(a.size()));
    };
    EXPECT_TRUE(port.sent[at + 1].startsWith(addressOf(0)));
    bool sawPart3 = false;
    for (int i = at + 1; i < port.sent.size(); ++i) {
        if (port.sent[i].startsWith(addressOf(3)) && !sawPart3) {
            sawPart3 = true;
            const QByteArray data = port.sent[i].mid(addressOf(3).size()).chopped(1);
            EXPECT_EQ(data, QByteArray(data.size(), '\0'));
        }
    }
    EXPECT_TRUE(sawPart3);
}

// A receiver of the progress may wait for locks that come before the
// engine's (the memory API's, the host's); the engine must not be holding
// its own then. Each report is probed from another thread, which takes the
// engine's lock, within a generous bound.
TEST_F(Sending, EveryProgressReportComesWithTheEnginesLockLetGo)
{
    struct Case {
        const char* name;
        std::function<void(CBulk&)> start;
    };
    const Case cases[] = {
        {"voice", [](CBulk& b) { b.sendVoiceBulk(3, 0); }},
        {"refused voice", [](CBulk& b) { b.sendVoiceBulk(13, 0); }},
        {"multi", [](CBulk& b) { b.sendMultiBulk(); }},
        {"edit buffer", [](CBulk& b) { b.sendEditBufferBulk(0, 0); }},
        {"user bank", [](CBulk& b) { b.sendUserVoiceBulk(3); }},
        {"framed banks",
         [](CBulk& b) {
             b.sendMultipleHeader();
             b.sendUserVoiceBulk(3);
             b.sendMultipleFooter();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        // A probe that timed out ends once the engine lets go; it is
        // waited for here, not inside the report.
        std::future<int> stuck;
        QObject guard;
        QObject::connect(
            &bulk(), &CBulk::bulkSendProgressChanged, &guard,
            [&](int, int) {
                ++reports;
                if (stuck.valid())
                    return; // one bounded wait is enough to tell
                auto probe = std::async(std::launch::async, [this] { return bulk().queueLength(); });
                if (probe.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
                    stuck = std::move(probe);
            },
            Qt::DirectConnection);
        c.start(bulk());
        sendAll();
        EXPECT_GT(reports, 0);
        EXPECT_FALSE(stuck.valid()) << "a report came while the engine held its lock";
        if (stuck.valid())
            stuck.wait();
    }
}

} // namespace
