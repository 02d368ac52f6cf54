#pragma once

// The port accessor that keeps its identities in the settings store:
// "/preferences/SystemPorts/Input/portNames" and ".../portIds" (and the same
// under Output), entry k of the ids list the GUID of entry k of the names.
// A port is recognised again by its device number and name together; a new
// port gets a new random GUID, and the lists only ever grow.

#include "IMIDIPortAccessor.h"

#include <QStringList>

class CORLISS_EXPORT UniIMIDIPortAccessor : public IMIDIPortAccessor {
public:
    UniIMIDIPortAccessor(const QString& organisation, const QString& application);
    // A copy shares the tables (implicitly shared maps) and copies the texts.
    UniIMIDIPortAccessor(const UniIMIDIPortAccessor&) = default;
    UniIMIDIPortAccessor& operator=(const UniIMIDIPortAccessor&) = default;

    void Release() override;
    QUuid portIdentity(const QString& name, bool output) override;
    QString portName(const QUuid& id) override;
    int numberOfPlugs(bool output) override;
    TSystemMIDIMap plugs(bool output) override;

    virtual ~UniIMIDIPortAccessor();
    // Product name plus suffix of device number `device` (0-based), or empty.
    virtual QString deviceName(int device, bool output) = 0;
    // The number of devices to list.
    virtual int deviceCount(bool output) = 0;

    // Fills both tables from the devices and the stored identities.
    void init();

protected:
    TSystemMIDIMap m_inputs;
    TSystemMIDIMap m_outputs;
    QString m_organisation;
    QString m_application;

private:
    void initDirection(bool output);
    void storeDirection(bool output);
};

// The device source of the direct MIDI transport: the midiIn/midiOut lists.
class CORLISS_EXPORT WinIMIDIPortAccessor : public UniIMIDIPortAccessor {
public:
    using UniIMIDIPortAccessor::UniIMIDIPortAccessor;
    QString deviceName(int device, bool output) override;
    int deviceCount(bool output) override;
};

// A new, initialised accessor over the machine's MIDI devices; the caller
// ends it with Release. Null when memory is short.
CORLISS_EXPORT IMIDIPortAccessor* MIDIPortAccessor(const QString& organisation, const QString& application);
