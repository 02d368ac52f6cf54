#pragma once

// The dialogs' tests against a real core and the simulated instrument,
// whose answers reach the core on a thread of their own: the document's
// own rig, with the application server and settings the dialogs use.

#include "BulkDialogsRig.h"

#include <DocumentRig.h>

namespace bulktest {

class SimDialogsCore : public DocumentRig {
protected:
    void TearDown() override
    {
        if (doc)
            doc->stopBulkRequest();
        settle();
        DocumentRig::TearDown();
    }

    AppServerUse appServer;
    TestSettings settings;
};

} // namespace bulktest
