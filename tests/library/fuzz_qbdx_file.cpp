// Opens container library files built from the fuzzer's bytes: a saved
// container with a stretch of bytes overwritten and the file cut short or
// lengthened, or the bytes themselves. Each file is opened as a library, as
// an import file and as a stream block, under a definition file that asks
// for the container form.
#include "CLibFileQBDX.h"
#include "CLibraryFile.h"
#include "CPrmCtrl.h"
#include "fuzz_file_edit.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

bool copyFile(const QString& from, const QString& to)
{
    return QFile::exists(to) || QFile::copy(from, to);
}

struct Context {
    CPrmCtrl ctrl;
    QTemporaryDir dir;
    QString path;
    QByteArray base;
    bool ok = false;

    Context()
    {
        const QDir shipped(qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS"));
        if (!dir.isValid())
            return;
        QFile tpm(shipped.filePath(QStringLiteral("TLMCORLISS.tpm")));
        if (!tpm.open(QIODevice::ReadOnly))
            return;
        QByteArray text = tpm.readAll();
        text.replace("fileSize=522624\r\n", "fileSize=522624\r\nfileFormat=QBDX\r\n");
        const QString definition = dir.filePath(QStringLiteral("TLMCORLISS.tpm"));
        QFile out(definition);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return;
        out.close();
        QDir(dir.path()).mkpath(QStringLiteral("PlugIn"));
        bool copied = copyFile(shipped.filePath(QStringLiteral("TLMCORLISS.qbd")), dir.filePath(QStringLiteral("TLMCORLISS.qbd")));
        const QDir plugins(shipped.filePath(QStringLiteral("PlugIn")));
        for (const QString& f : plugins.entryList(QDir::Files))
            copied = copyFile(plugins.filePath(f), dir.filePath(QStringLiteral("PlugIn/") + f)) && copied;
        ok = copied && ctrl.load(definition);
        path = dir.filePath(QStringLiteral("fuzz.hq1"));
        QByteArray stream;
        {
            QDataStream s(&stream, QIODevice::WriteOnly);
            CLibraryFile f(&ctrl, QStringLiteral("saveViaStream"));
            ok = ok && f.container() && f.saveToStream(s);
        }
        base = stream.mid(4);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Context* context = new Context;
    // Without the data folder nothing here is exercised: say so loudly.
    if (!context->ok)
        std::abort();
    if (size < 1)
        return 0;
    // Mode 0: the bytes are the file; otherwise an edit of the saved
    // container.
    const QByteArray file = data[0] % 2 == 0 || size < 5
        ? QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1))
        : fuzzEditedFile(context->base, data + 1, size - 1);
    fuzzOpenFile(context->ctrl, context->path, file);
    return 0;
}
