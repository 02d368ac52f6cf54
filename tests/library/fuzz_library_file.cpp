// Opens library files built from the fuzzer's bytes: a saved library image,
// an hq3 or an hq6 file with a stretch of bytes overwritten and the file
// cut short or lengthened, or the bytes themselves. Each file is opened as a
// library, as an import file or as a stream block.
#include "../common/ShippedController.h"

#include "CHalvarFileConverter.h"
#include "CLibraryFile.h"
#include "CPrmCtrl.h"
#include "fuzz_file_edit.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Context {
    CPrmCtrl& ctrl = shippedController();
    QTemporaryDir dir;
    QString path;
    QByteArray bases[3];
    bool ok = false;

    Context()
    {
        ok = !ctrl.definitionPath().isEmpty() && dir.isValid();
        path = dir.filePath(QStringLiteral("fuzz.hq1"));
        QByteArray stream;
        {
            QDataStream s(&stream, QIODevice::WriteOnly);
            CLibraryFile f(&ctrl, QStringLiteral("saveViaStream"));
            ok = ok && f.saveToStream(s);
        }
        bases[0] = stream.mid(4);
        bases[1] = sibling(CHalvarFileConverter::kImageSize, "Q7305");
        bases[2] = sibling(CHalvarFileConverter::kHq56Size, "Q7301");
    }
    static QByteArray sibling(uint32_t size, const char* code)
    {
        QByteArray f(static_cast<int>(size), '\0');
        for (int i = 0; i < f.size(); ++i)
            f[i] = static_cast<char>((i * 37 + i / 960) & 0x7F);
        uint8_t header[CHalvarFileConverter::kHeaderSize];
        CHalvarFileConverter::editorHeader(code, header);
        std::memcpy(f.data(), header, sizeof header);
        return f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Context* context = new Context;
    if (!context->ok || size < 1)
        return 0;
    // Mode 0: the bytes are the file. Otherwise an edit of a base file.
    QByteArray file;
    const int mode = data[0] % 4;
    // A whole image is costly to open three ways: an edited base file takes
    // one of them, chosen by the length rule's byte.
    int ways = 7;
    if (mode == 0 || size < 5) {
        file = QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    } else {
        file = fuzzEditedFile(context->bases[mode - 1], data + 1, size - 1);
        ways = 1 << ((data[4] / 3) % 3);
    }
    fuzzOpenFile(context->ctrl, context->path, file, ways);
    return 0;
}
