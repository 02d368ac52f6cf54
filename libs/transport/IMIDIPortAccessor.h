#pragma once

// Stable identities for the machine's MIDI ports: a port accessor keeps one
// table of input ports and one of output ports, each from port GUID to port
// text "index;name" (index the 1-based device number, name the product name
// followed by "<[Inp]>" or "<[Out]>").

#include <corliss_export.h>

#include <QMap>
#include <QString>
#include <QUuid>

typedef QMap<QUuid, QString> TSystemMIDIMap;

class CORLISS_EXPORT IMIDIPortAccessor {
public:
    // Ends the accessor (an accessor of this library first stores the
    // identities it made).
    virtual void Release() = 0;
    // The first port, inputs first, whose name field equals the name
    // exactly (suffix included); the null GUID when none.
    virtual QUuid portIdentity(const QString& name, bool output) = 0;
    // The stored port text, inputs first; "<unknown port name>" when none.
    virtual QString portName(const QUuid& id) = 0;
    virtual int numberOfPlugs(bool output) = 0;
    // The output table when true, the input table when false.
    virtual TSystemMIDIMap plugs(bool output) = 0;

protected:
    ~IMIDIPortAccessor() = default;
};
