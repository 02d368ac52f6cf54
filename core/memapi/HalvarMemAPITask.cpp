/*
 * Carries parameter changes to their observers by two routes. The thread's loop drains the
 * controller's pending addresses, then waits until an alert or a stop request. A changed block is
 * instead walked parameter by parameter, each address going straight to alertProxy.
 */
#include "HalvarMemAPITask.h"

#include "CPrmCtrl.h"
#include "CSynthMemory.h"
#include "HalvarIMemAPI.h"

#include <NS_Utilities.h>

HalvarMemAPITask::HalvarMemAPITask(IMemAPI* memAPI) : MemAPITask(memAPI) {}

HalvarMemAPITask::~HalvarMemAPITask()
{
    // The thread must be gone before this part of the object is.
    if (isRunning())
        stopAndWait(10000);
}

bool HalvarMemAPITask::drainPending()
{
    auto* api = dynamic_cast<HalvarIMemAPI*>(memAPI());
    CSynthMemory* synth = api ? api->synth() : nullptr;
    CPrmCtrl* ctrl = synth ? synth->controller() : nullptr;
    if (!ctrl)
        return false;
    uint32_t high = 0;
    uint32_t middle = 0;
    uint32_t low = 0;
    while (ctrl->takePending(&high, &middle, &low)) {
        MemAPITask* task = api->MAPI_task(nullptr);
        if (!task)
            continue;
        // A high part with its top bit set, such as 0xFFFFFFFF, turns negative and names no
        // address to pass on; the task is still woken. alertProxy takes low before middle, so 1,
        // 2, 3 goes out as 1, 3, 2.
        if (static_cast<int32_t>(high) >= 0)
            task->alertProxy(static_cast<int>(high), static_cast<int>(low), static_cast<int>(middle));
        task->alert();
    }
    return true;
}

void HalvarMemAPITask::run()
{
    waitForAlert(0);
    if (stopRequested() || !dynamic_cast<HalvarIMemAPI*>(memAPI()))
        return;
    while (!stopRequested()) {
        drainPending();
        if (stopRequested())
            break;
        // Each alert of the drain raised the wake count, so the loop runs
        // once more after a drain: an address added meanwhile is not lost.
        while (!stopRequested() && !waitForAlert(kIdleWaitMs)) {
        }
    }
}

void HalvarMemAPITask::serviceBlock(quint32 block)
{
    auto* api = dynamic_cast<HalvarIMemAPI*>(memAPI());
    if (!api || stopRequested())
        return;
    quint8 flags = 0;
    const quint8* flagList = nullptr;
    const quint32 count = api->MAPI_blockInfo(static_cast<int>(block), &flags, &flagList);
    // Bit 0 counts as a change even when both calls answer 0.
    const quint32 changeBits = api->MAPI_internalChangeFlag(nullptr) | api->MAPI_remoteChangeFlag(nullptr) | 1u;
    if (count == 0 || !(flags & changeBits))
        return;
    for (int n = static_cast<int>(count) - 1; n >= 0 && !stopRequested();) {
        // n moves on only after a successful lock, so a busy mutex delays a parameter by about 1
        // ms per try but never skips it. The stop test in the loop condition ends the retries.
        if (api->MAPI_tryLock() != S_OK) {
            NS_Utilities::milisecondDelay(1);
            continue;
        }
        quint8 adrs[3] = {0, 0, 0};
        if (api->MAPI_blockParamAddress(static_cast<int>(block), n, adrs) == S_OK)
            alertProxy(adrs[0], adrs[2], adrs[1]);
        api->MAPI_lock(false);
        --n;
    }
}
