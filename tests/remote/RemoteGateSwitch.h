#pragma once

// The switch of the remote-control gate, in the tests' build of the core
// only (corliss_tlm21_console_gated): the shipped library has none.

#include <corliss_export.h>

namespace RemoteGate {
// Opens the gate for every controller of the process.
CORLISS_EXPORT void openForTests(bool open);
}  // namespace RemoteGate
