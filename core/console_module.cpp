// The voice-editor core; each subsystem lies in its own folder beside this file.
