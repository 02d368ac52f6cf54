#pragma once

// An in-process MIDI device: it appears in both device lists under its name
// (before the real MIDI system's ports, in the order of creation) and is
// driven from the other end by its owner: a test or the simulated
// instrument.
//
// - What the editor sends to the device's output reaches the sink, one
//   message per call, on the device's own driver thread, in the order sent.
// - send() plays one message into the device's input, as an instrument on
//   the wire would: short messages as such, system exclusive split over the
//   input buffers that the opener has added.
// - sendPiece() delivers a run of bytes as one input buffer by itself, as a
//   MIDI system that hands over a long dump in pieces does.
// - With loopback on, whatever reaches the output plays into the input.
//
// Destroying the object unplugs the device: it leaves the lists and open
// handles on it stop carrying data.

#include <corliss_export.h>

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

namespace corliss::winmm {
class VirtualDeviceCore;
}

class CORLISS_EXPORT VirtualMidiDevice {
public:
    using Sink = std::function<void(const unsigned char* bytes, size_t length)>;

    explicit VirtualMidiDevice(const QString& name);
    ~VirtualMidiDevice();
    VirtualMidiDevice(const VirtualMidiDevice&) = delete;
    VirtualMidiDevice& operator=(const VirtualMidiDevice&) = delete;

    QString name() const;

    void setSink(Sink sink);
    void setLoopback(bool on);

    // False when nobody has the device's input open and started.
    bool send(const unsigned char* bytes, size_t length);
    bool sendPiece(const unsigned char* bytes, size_t length);

    // While stalled, messages sent to the output stay queued and their
    // buffer headers stay in flight, as with a slow or blocked wire.
    void setOutputStalled(bool stalled);

    // Waits until everything sent to the output has been handed on and
    // everything played into the input has been handed to the opener;
    // false when that takes longer than timeoutMs.
    bool waitIdle(int timeoutMs);

    // Whether the device's input or output is open now.
    bool inputOpen() const;
    bool outputOpen() const;

private:
    std::shared_ptr<corliss::winmm::VirtualDeviceCore> m_core;
};
