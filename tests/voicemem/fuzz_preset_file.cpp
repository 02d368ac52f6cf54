// Fuzz entry of the factory preset file reader: any bytes are taken whole or
// refused, and never read past their end.

#include "../common/ShippedController.h"

#include <CPrmCtrl.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPrmCtrl& ctrl = shippedController();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CORLISSPRESETS"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    f.close();
    ctrl.vceMem().loadPresets(path);
    return 0;
}
