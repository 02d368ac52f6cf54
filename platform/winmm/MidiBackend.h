#pragma once

// Which real MIDI system the device list shows beside the virtual devices.
//
// The choice comes from the environment variable CORLISS_MIDI_BACKEND
// ("auto", "jack", "alsa" or "none"; "auto" when unset) on first use, or from
// winmmSetBackend. "auto" takes JACK when a JACK server runs (the one that
// JACK_DEFAULT_SERVER names, as every JACK client does), else the ALSA
// sequencer when /dev/snd/seq can be opened, else none.

#include <corliss_export.h>

#include <QString>

#include <cstddef>

enum class MidiBackend { Auto, None, Alsa, Jack };

// Sets the choice; ports already open stay on the system they were opened on.
CORLISS_EXPORT void winmmSetBackend(MidiBackend choice);
// The system in use (never Auto): resolves "auto" on first call after a
// change.
CORLISS_EXPORT MidiBackend winmmBackend();
CORLISS_EXPORT QString winmmBackendName(MidiBackend backend);
// Whether a JACK server answers now.
CORLISS_EXPORT bool winmmJackServerRunning();

// Name under which our own ports appear in the MIDI system; our own ports
// are left out of the device lists. "Corliss Editor" unless set.
CORLISS_EXPORT void winmmSetClientName(const QString& name);
CORLISS_EXPORT QString winmmClientName();

// The longest message the system in use carries whole; 0 for no limit.
CORLISS_EXPORT size_t winmmBackendMessageLimit(MidiBackend backend);

// Lets go of every connection to the real MIDI system (for a clean end
// before its server stops). Open ports must be closed first.
CORLISS_EXPORT void winmmShutdown();
