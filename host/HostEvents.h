#pragma once

// MIDI messages as the host's event records carry them, both ways.

#include <MPHostInterfaces.h>

#include <QByteArray>

namespace HostEvents {

// Fills *event for one whole message arriving at input port `port`. A
// system-exclusive message gets a copy of its bytes after F0 in task
// memory, which the receiver of the record frees. False for a message the
// records cannot carry (system common and real-time messages, or bytes
// that are not a message).
bool messageToEvent(const QByteArray& message, uint64_t port, uint64_t sequence, MPEvent* event);

// The bytes of a record a component sent; empty for a record that carries
// no message.
QByteArray eventToMessage(const MPEvent& event);

} // namespace HostEvents
