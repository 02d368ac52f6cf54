#pragma once

// The dialogs' tests against a real core and the simulated instrument,
// whose answers reach the core on a thread of their own.

#include "BulkDialogsRig.h"

#include <ThreadedSimSupport.h>

#include <HalvarIMemAPIQObject.h>

namespace bulktest {

class SimDialogsCore : public ThreadedSimCore {
protected:
    void SetUp() override
    {
        ThreadedSimCore::SetUp();
        if (HasFatalFailure())
            return;
        doc = api->document();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        if (doc)
            doc->stopBulkRequest();
        settle();
        if (api)
            ThreadedSimCore::TearDown();
    }

    AppServerUse appServer;
    TestSettings settings;
    HalvarIMemAPIQObject* doc = nullptr;
};

} // namespace bulktest
