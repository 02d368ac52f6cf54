#pragma once

// The memory task thread: it empties the controller's pending set
// round-robin and lets the framework tell each address's observers.

#include <MemAPITask.h>

#include <corliss_export.h>

class CORLISS_EXPORT HalvarMemAPITask : public MemAPITask {
    Q_OBJECT
public:
    explicit HalvarMemAPITask(IMemAPI* memAPI);
    ~HalvarMemAPITask() override;

    // Walks the block's parameters from the last to the first and alerts
    // their observers; never blocks on the memory-API mutex.
    void serviceBlock(quint32 block) override;

protected:
    void run() override;

private:
    // One drain of the pending set; false when there was no controller.
    bool drainPending();
};
