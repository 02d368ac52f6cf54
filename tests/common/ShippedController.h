#pragma once

// A parameter controller loaded once, for the life of the process, from the
// definition file the build copies beside the core (fuzz targets that need a
// memory map to read against).

#include <CPrmCtrl.h>

#include <QString>

inline CPrmCtrl& shippedController()
{
    static CPrmCtrl* ctrl = [] {
        auto* c = new CPrmCtrl;
        c->load(qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm"));
        return c;
    }();
    return *ctrl;
}
