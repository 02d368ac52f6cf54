#pragma once

// Runs the GUI thread's events and posted events: until a condition holds
// (with a time limit), or for a few rounds.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

inline void pumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

inline void pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
