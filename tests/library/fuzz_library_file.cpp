// Opens library files built from the fuzzer's bytes: a saved library image,
// an hq3 or an hq6 file with a stretch of bytes overwritten and the file
// cut short or lengthened, or the bytes themselves. Each file is opened as a
// library, as an import file or as a stream block.
#include "../common/ShippedController.h"

#include "CHalvarFileConverter.h"
#include "CLibraryFile.h"
#include "CPrmCtrl.h"

#include <QBuffer>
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
    // Mode 0: the bytes are the file. Otherwise: base, 3 bytes of offset, a
    // length rule (0 keep, 1 cut at the offset, 2 append), then the bytes
    // written at the offset.
    QByteArray file;
    const int mode = data[0] % 4;
    // A whole image is costly to open three ways: an edited base file takes
    // one of them, chosen by the length rule's byte.
    int ways = 7;
    if (mode == 0 || size < 5) {
        file = QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    } else {
        file = context->bases[mode - 1];
        const int offset = ((data[1] << 16) | (data[2] << 8) | data[3]) % file.size();
        const QByteArray bytes(reinterpret_cast<const char*>(data + 5), static_cast<int>(size - 5));
        ways = 1 << ((data[4] / 3) % 3);
        switch (data[4] % 3) {
        case 1: file.truncate(offset); break;
        case 2: file.append(bytes); break;
        default: break;
        }
        if (offset < file.size())
            file.replace(offset, std::min<int>(bytes.size(), file.size() - offset), bytes.left(file.size() - offset));
    }
    {
        QFile f(context->path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            return 0;
    }
    if (ways & 1) {
        CLibraryFile lib(&context->ctrl, context->path);
        lib.openFile();
    }
    if (ways & 2) {
        CLibraryFile imp(&context->ctrl, context->path);
        if (imp.openImportFile()) {
            for (unsigned short bank = 0; bank < 8; ++bank) {
                const int voices = imp.bankVoiceCount(bank);
                QString name;
                imp.importVoiceName(&name, bank, static_cast<unsigned short>(voices > 0 ? voices - 1 : 0));
                uint32_t list = 0;
                if (imp.voiceDataPointer(static_cast<short>(bank), 0, &list) && voices > 0)
                    imp.copyVoiceToMemory(bank, 0, bank, 0, 1);
            }
        }
    }
    if (ways & 4) {
        QByteArray block;
        QDataStream w(&block, QIODevice::WriteOnly);
        w << quint32(file.size());
        w.writeRawData(file.constData(), static_cast<int>(file.size()));
        QDataStream r(block);
        CLibraryFile lib(&context->ctrl, QStringLiteral("loadViaStream"));
        std::vector<uint8_t> image(static_cast<size_t>(lib.fileSize()));
        if (lib.loadFromStream(r, image.data()))
            lib.applyToMemory(image.data());
    }
    return 0;
}
