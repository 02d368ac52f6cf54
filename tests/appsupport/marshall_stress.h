#pragma once

// Four threads post marshalled calls of all six kinds to the application
// server's dispatcher; the calls check on arrival that they run on the GUI
// thread, once each, in each thread's order, and that the targets destroyed
// on the way arrive as null.

#include <QString>

#include <functional>

struct MarshallStressResult {
    long delivered = 0;
    long expected = 0;
    long errors = 0;
    QString firstError;
};

// `waitUntil(done, ms)` waits, in the way the process allows, until
// `done()` holds or the time is up.
MarshallStressResult runMarshallStress(int callsPerThread,
                                       const std::function<void(const std::function<bool()>& done, int ms)>& waitUntil);
