// The capturing port object that other tests reuse, used through the port
// interface as the core uses it.

#include <CapturingMIDIPort.h>

#include <gtest/gtest.h>

TEST(CapturingPort, RecordsWhatItIsSentAndKeepsItsIdentities)
{
    CapturingMIDIPort port;
    TMIDIProxyInOut* p = &port;
    const unsigned char note[] = {0x90, 0x3C, 0x64};
    EXPECT_TRUE(p->outputData(3, note));
    port.setAttached(false);
    EXPECT_FALSE(p->outputData(3, note));
    ASSERT_EQ(port.sent().size(), 1);
    EXPECT_EQ(port.sent()[0], QByteArray("\x90\x3C\x64", 3));

    const QUuid ids[2] = {QUuid::createUuid(), QUuid::createUuid()};
    EXPECT_EQ(p->setPortDescriptors(ids, 1), 0);
    EXPECT_EQ(p->portDescriptor(0), ids[0]);
    EXPECT_EQ(p->portDescriptor(1), ids[1]);
    EXPECT_TRUE(p->portDescriptor(2).isNull());
    EXPECT_EQ(port.pairIndex(), 1u);
    EXPECT_FALSE(p->portFlag());
    p->setPortFlag(1);
    EXPECT_TRUE(p->portFlag());
}
