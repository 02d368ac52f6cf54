#pragma once

// What the benchmarks measure against: the time bytes take on a MIDI cable,
// and a port object that only counts what it is sent.

#include <TMIDIProxyInOut.h>

#include <atomic>

namespace bench {

// Ten bits a byte at 31,250 bits a second.
constexpr double kSecondsPerByte = 10.0 / 31250.0;

class CountingPort : public TMIDIProxyInOut {
public:
    std::atomic<long> bytes{0};
    int read(int, const unsigned char*, bool, bool) override { return 0; }
    bool outputData(int length, const unsigned char*) override
    {
        bytes += length;
        return true;
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }
};

} // namespace bench
