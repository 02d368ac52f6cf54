#pragma once

// The machine's MIDI ports as the host lends them: every device that the
// direct transport lists both as an input and as an output (the real MIDI
// system's ports and the in-process devices, such as the simulated
// instrument) becomes one host port pair that talks to that device through
// a transport of its own.

#include "HostPorts.h"

#include <QStringList>

namespace HostDevicePorts {

// Adds one pair per device name found in both lists, named after the
// device; answers the names added.
QStringList addAll(HostPortList& ports);

} // namespace HostDevicePorts
