#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace dialogstest {

// Runs the event loop until `done` or the time limit; whether it was done.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace dialogstest
