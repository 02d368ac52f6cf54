// The MIDI device layer; its backends are added beside this file.
