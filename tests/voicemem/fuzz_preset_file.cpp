// Fuzz entry of the factory preset file reader: any bytes are taken whole or
// refused, and never read past their end.

#include <CPrmCtrl.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPrmCtrl* ctrl = [] {
        auto* c = new CPrmCtrl;
        c->load(qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm"));
        return c;
    }();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CORLISSPRESETS"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    f.close();
    ctrl->vceMem().loadPresets(path);
    return 0;
}
