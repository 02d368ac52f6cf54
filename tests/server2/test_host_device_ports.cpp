// The host lends the machine's MIDI devices as port pairs: here an
// in-process device stands in for an instrument on a real port.

#include "SiteFixture.h"

#include <HostDevicePorts.h>
#include <VirtualMidiDevice.h>

#include <QMutex>

TEST(HostDevicePorts, ADeviceBecomesAPortPairInBothDirections)
{
    VirtualMidiDevice device(QStringLiteral("Test Synth"));
    // One lock serves both lists: each callback appends under it, and the test body takes it
    // before reading, because the callbacks need not run on this thread.
    QMutex lock;
    QList<QByteArray> atDevice;
    device.setSink([&](const unsigned char* b, size_t n) {
        QMutexLocker guard(&lock);
        atDevice << QByteArray(reinterpret_cast<const char*>(b), qsizetype(n));
    });

    auto ports = std::make_shared<HostPortList>();
    QList<QPair<uint64_t, QByteArray>> atHost;
    ports->setInputHandler([&](uint64_t handle, const QByteArray& m) {
        QMutexLocker guard(&lock);
        atHost << qMakePair(handle, m);
    });
    const QStringList names = HostDevicePorts::addAll(*ports);
    ASSERT_TRUE(names.contains("Test Synth"));
    HostPort in, out;
    // The flag is part of the identity, so one name yields two ports: false finds the input, true
    // the output. Sends below use out.handle, and incoming data must carry in.handle.
    ASSERT_TRUE(ports->find(HostPortList::identityOf(QStringLiteral("Test Synth"), false), &in));
    ASSERT_TRUE(ports->find(HostPortList::identityOf(QStringLiteral("Test Synth"), true), &out));

    const QByteArray request = QByteArray::fromHex("f07e7f0601f7");
    EXPECT_TRUE(ports->send(out.handle, request));
    EXPECT_TRUE(ports->send(out.handle, QByteArray::fromHex("b30764")));
    ASSERT_TRUE(device.waitIdle(3000));

    QByteArray dump = QByteArray::fromHex("f0430000");
    // The modulo keeps each data byte below 0x80, so no status byte cuts the message short. With 4
    // leading bytes and the final F7 it is 5005 bytes long, and it must arrive as one message.
    for (int i = 0; i < 5000; ++i)
        dump.append(char(i % 128));
    dump.append(char(0xF7));
    EXPECT_TRUE(device.send(reinterpret_cast<const unsigned char*>(dump.constData()), size_t(dump.size())));
    ASSERT_TRUE(device.waitIdle(3000));
    pumpUntil([&] {
        QMutexLocker guard(&lock);
        return !atHost.isEmpty();
    });
    QMutexLocker guard(&lock);
    EXPECT_EQ(atDevice, QList<QByteArray>({request, QByteArray::fromHex("b30764")}));
    ASSERT_EQ(atHost.size(), 1);
    EXPECT_EQ(atHost[0].first, in.handle);
    EXPECT_EQ(atHost[0].second, dump);
    // The handler takes this same lock, so it is released first to let a call still waiting for it
    // finish. The handler is then cleared because it refers to atHost, which is destroyed before
    // ports.
    guard.unlock();
    ports->setInputHandler(nullptr);
}
