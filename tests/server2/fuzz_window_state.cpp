// Project bytes as the component reads them: the frame around the session
// payload, then the window-state records inside it.

#include <CUserInterfaceServer.h>
#include <CompSubObjects.h>

#include <com/stream.h>

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static CUserInterfaceServer* manager = new CUserInterfaceServer(nullptr);

    // The bytes as window-state records.
    {
        QDataStream s(bytes);
        manager->restoreEditorWindows(s);
    }
    // The bytes as a project stream: a frame, whose payload is read as records.
    IStream* stream = CreateMemoryStream(bytes);
    QByteArray payload;
    if (SUCCEEDED(CompIPersistStream::readFrame(stream, &payload))) {
        QDataStream s(payload);
        manager->restoreEditorWindows(s);
    }
    stream->Release();
    return 0;
}
