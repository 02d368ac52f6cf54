/*
 * Anchors the port interface's vtable here through its out-of-line virtual destructor.
 */
#include "TMIDIProxyInOut.h"

TMIDIProxyInOut::~TMIDIProxyInOut() = default;
