#pragma once

// A direct transport with an observer, opened on two ports found by name.

#include "TransportTestSupport.h"

#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

class TransportOnPorts : public ::testing::Test {
protected:
    // Lists the ports, then opens the transport on the input and output
    // port of these names (suffixes included).
    void openPorts(const QString& inputName, const QString& outputName)
    {
        accessor = MIDIPortAccessor(kOrganisation, kApplication);
        ASSERT_NE(accessor, nullptr);
        inDevice = deviceNumber(accessor, inputName, false);
        outDevice = deviceNumber(accessor, outputName, true);
        ASSERT_GT(inDevice, 0);
        ASSERT_GT(outDevice, 0);
        transport = static_cast<TWinMIDI*>(MIDITransportInstance(accessor));
        ASSERT_NE(transport, nullptr);
        transport->registerMIDIobserver(&observer);
        ASSERT_NE(transport->openInput(inDevice), nullptr);
        ASSERT_NE(transport->openOutput(outDevice), nullptr);
    }
    void TearDown() override
    {
        if (transport)
            transport->Release();
        transport = nullptr;
        if (accessor)
            accessor->Release();
        accessor = nullptr;
    }
    bool send(const QByteArray& m) { return transport->outputData(int(m.size()), data(m)); }

    // Sends `count` controller messages at 4 a millisecond (a fast
    // controller sends about 1 a millisecond) and expects every one back at
    // the observer, in order; the port must loop output to input.
    void expectStreamLoopsBackInOrder(int count)
    {
        auto message = [](int i) { return bytes({0xB0 | (i % 16), (i / 16) % 128, i % 128}); };
        // Four messages a millisecond. A sender that fell behind (a busy
        // machine) picks the pace up from where it is instead of catching up
        // in a burst that no controller would send.
        auto start = std::chrono::steady_clock::now();
        int anchor = 0;
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(send(message(i))) << i;
            if (i % 4 == 3) {
                const auto due = start + std::chrono::milliseconds((i - anchor) / 4);
                const auto now = std::chrono::steady_clock::now();
                if (now > due + std::chrono::milliseconds(2)) {
                    start = now;
                    anchor = i;
                } else {
                    std::this_thread::sleep_until(due);
                }
            }
        }
        ASSERT_TRUE(observer.waitForCount(size_t(count), 10000)) << observer.count();
        const std::vector<RecordingReader::Read> reads = observer.reads();
        ASSERT_EQ(reads.size(), size_t(count));
        // Channel messages come in padded to 4 bytes.
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(reads[size_t(i)].bytes, message(i) + QByteArray(1, '\0')) << i;
    }

    IsolatedSettings settings;
    RecordingReader observer;
    IMIDIPortAccessor* accessor = nullptr;
    TWinMIDI* transport = nullptr;
    int inDevice = 0;
    int outDevice = 0;
};
