#pragma once

// An in-process MIDI device with the direct transport open on it, and a
// port object that hands the core's messages to that transport: the road a
// message takes from the core to a device, without a host in between.

#include <MidiBackend.h>
#include <TMIDIProxyInOut.h>
#include <TWinMIDI.h>
#include <VirtualMidiDevice.h>

#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace bench {

// Every virtual device appears first in both lists, in the order made: the
// device made by the n-th DeviceWire of a process is device n.
class DeviceWire : public TMIDIProxyInOut {
public:
    using Reader = std::function<void(const unsigned char*, int)>;

    DeviceWire(const QString& name, int deviceNumber, bool input, bool output)
    {
        winmmSetBackend(MidiBackend::None);
        device = std::make_unique<VirtualMidiDevice>(name);
        transport = static_cast<TWinMIDI*>(MIDITransportInstance(nullptr));
        if (transport)
            transport->registerMIDIobserver(this);
        ok = transport && (!output || transport->openOutput(deviceNumber)) && (!input || transport->openInput(deviceNumber));
    }
    ~DeviceWire() override
    {
        if (transport) {
            transport->terminate();
            transport->closeInput();
            transport->closeOutput();
            transport->Release();
        }
    }

    // What arrives at the transport's input goes to the reader (push thread).
    void setReader(Reader r) { m_reader = std::move(r); }

    // Input of the transport (the reader side of the port object) and the
    // core's sends, which go out of the device's output.
    int read(int length, const unsigned char* bytes, bool, bool) override
    {
        if (m_reader)
            m_reader(bytes, length);
        return length;
    }
    bool outputData(int length, const unsigned char* bytes) override
    {
        lastLength = length;
        sentBytes += length;
        return transport->outputData(length, bytes);
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }

    std::unique_ptr<VirtualMidiDevice> device;
    TWinMIDI* transport = nullptr;
    bool ok = false;
    std::atomic<int> lastLength{0};
    std::atomic<long> sentBytes{0};

private:
    Reader m_reader;
};

} // namespace bench
