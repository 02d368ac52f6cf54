// Fuzz entry of the plug-in board loader's voice-file reader: any bytes as
// the voice file of a good board load or leave the board out, within bounded
// time and memory and without harm. Every input is written to the same
// folder; the reader's cache of parsed files is emptied after each input,
// so the next one is read afresh and a long campaign stays bounded.

#include "../common/ShippedController.h"

#include <CIniFileJob.h>
#include <CPlugInBoardBlk.h>
#include <CPrmCtrl.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const char kBoard[] =
    "[PlugInBorad]\r\nName=Fenwick-FZ\r\nMSB=1\r\nLSB=0\r\nProductNo=9\r\nVoiceFile=V.vcl\r\n"
    "[block_list]\r\nsize=1\r\n0=BlkN\r\n[BlkN]\r\nMemSize=1\r\nmidi=0\r\nadrsInfoSize=1\r\n"
    "info0=4C2000,4C2000,000000,000000,0\r\nName=PluginNative\r\nBlkPrmSize=1\r\nsize=1\r\n"
    "0=4C2000,0,0,1,00,7F,00,0,0,65535,One\r\n[DispStyleList]\r\nsize=0\r\n[AssignStyleList]\r\nsize=0\r\n"
    "[AssignStyleDataList]\r\nsize=0\r\n";

void put(const QString& path, const char* data, qint64 size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPrmCtrl& ctrl = shippedController();
    static QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("input")) + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("PlugIn"));
    put(folder + QStringLiteral("PlugIn/B.tpm"), kBoard, sizeof kBoard - 1);
    put(folder + QStringLiteral("PlugIn/V.vcl"), reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    CPlugInBoardBlk boards;
    boards.load(folder, &ctrl.editorBlk());
    for (int b = 0; b < boards.boardCount(); ++b) {
        for (int j = 0; j < boards.msbCount(b); ++j) {
            const int msb = boards.msbValue(b, j);
            for (int k = 0; k < boards.lsbCount(b, msb); ++k)
                boards.voiceName(b, msb, boards.lsbValue(b, msb, k), k & 127);
        }
    }
    QDir(folder).removeRecursively();
    CIniFileJob::forgetCachedFiles();
    return 0;
}
