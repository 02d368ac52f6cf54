/*
 * Answers each device call of TMIDITransport with "nothing there", so that bytes given to feed()
 * go straight into the inherited read() and from there to the registered observers, with no port
 * involved.
 */
#pragma once

// The receiving half of a transport, without devices.

#include <TMIDITransport.h>

#include <QByteArray>

class ReceiverOnly : public TMIDITransport {
public:
    ReceiverOnly() : TMIDITransport(nullptr) {}
    int numberOfInputs() override { return 0; }
    int numberOfOutputs() override { return 0; }
    QUuid getInpPortDescriptor(int) override { return QUuid(); }
    QUuid getOutPortDescriptor(int) override { return QUuid(); }
    void* openInput(int) override { return nullptr; }
    int closeInput() override { return -1; }
    void* openOutput(int) override { return nullptr; }
    int closeOutput() override { return -1; }
    bool outputData(int, const unsigned char*) override { return false; }

    void feed(const QByteArray& piece, bool pieces = true)
    {
        // The last flag is fixed at false; only the pieces flag varies between tests.
        read(int(piece.size()), reinterpret_cast<const unsigned char*>(piece.constData()), pieces, false);
    }
};
