#pragma once

// The machine's MIDI ports as the host lends them: every input and every
// output that the direct transport lists (the real MIDI system's ports and
// the in-process devices, such as the simulated instrument) becomes a host
// port of its own, named after the device, that talks to the device through
// a transport of its own.

#include "HostPorts.h"

#include <QSet>
#include <QStringList>
#include <QUuid>

namespace HostDevicePorts {

struct Scan {
    QStringList inputs;  // names of the input ports listed now
    QStringList outputs; // names of the output ports listed now
    QStringList problems; // what could not be opened, in words
};

// Adds a port for every device not yet listed, takes off the ports in
// `*known` whose device is gone and opens again those whose device went and
// came back since; `known` collects the identities of the device ports
// (null: nothing is taken off or opened again).
Scan update(HostPortList& ports, QSet<QUuid>* known = nullptr);

// Adds every device once; answers the names offered (each name once).
QStringList addAll(HostPortList& ports);

// The name of the MIDI system in use, for the host's messages.
QString systemName();

} // namespace HostDevicePorts
