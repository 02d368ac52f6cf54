/*
 * Keeps one process-wide atomic flag that openForTests sets and opened reports.
 */
#include "RemoteGateSwitch.h"

#include <CRemoteCtrlMng.h>

#include <atomic>

namespace {
std::atomic<bool> g_open{false};
}

bool RemoteGate::opened()
{
    return g_open;
}

void RemoteGate::openForTests(bool open)
{
    g_open = open;
}
