#include "CRemoteCtrlMng.h"

// The instrument's editor ships with the remote-control surface switched
// off: nothing outside the library can open the gate.
bool RemoteGate::opened()
{
    return false;
}
