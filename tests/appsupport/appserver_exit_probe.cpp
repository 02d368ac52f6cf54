// A process without a Qt application that takes the application server's
// own GUI thread and returns from main while that thread still runs. The
// GUI thread's application says when it is destroyed: only a thread that is
// ended and joined at exit gets that far.

#include "CAppServer.h"

#include <QCoreApplication>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_running{false};

void applicationDestroyed()
{
    static const char text[] = "application destroyed\n";
    (void)!write(STDOUT_FILENO, text, sizeof text - 1);
}

} // namespace

int main()
{
    CAppServer::Instance();
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(nullptr, [](QObject*) {
                                    qAddPostRoutine(applicationDestroyed);
                                    g_running = true;
                                }));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!g_running && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!g_running)
        return 2;
    static const char text[] = "main returns\n";
    (void)!write(STDOUT_FILENO, text, sizeof text - 1);
    return 0;
}
