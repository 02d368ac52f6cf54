#pragma once

// The two interfaces through which MIDI moves between the libraries: the
// receiving side, and the port object through which the core sends.

#include <corliss_export.h>

#include <QUuid>

class CORLISS_EXPORT TMIDIReaderRefConInterface {
public:
    // One received message (or a piece of one, when `pieces` is set).
    virtual int read(int length, const unsigned char* bytes, bool pieces, bool flag2) = 0;

protected:
    ~TMIDIReaderRefConInterface() = default;
};

class CORLISS_EXPORT TMIDIProxyInOut : public TMIDIReaderRefConInterface {
public:
    virtual ~TMIDIProxyInOut();
    // Sends one message; false when no port is attached.
    virtual bool outputData(int length, const unsigned char* bytes) = 0;
    // Identity of the input (0) or output (1) port; null for 2 or more.
    virtual QUuid portDescriptor(int which) = 0;
    // Takes over both identities of the pair (output first, then input).
    virtual int setPortDescriptors(const QUuid* ids, unsigned int pairIndex) = 0;
    virtual void setPortFlag(int flag) = 0;
    virtual bool portFlag() = 0;
};
