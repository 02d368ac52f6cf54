// Fuzz entry of the memory API's state in the host's project: any bytes as
// a COM stream (the tagged layout with its length, or the older layout)
// load or are refused, without harm. The preferences are the component's
// own object, so its reader of the preference map meets the bytes too.

#include <EditorIPrefsQuery.h>
#include <HalvarIMemAPI.h>

#include <com/stream.h>

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EditorIPrefsQuery* prefs = new EditorIPrefsQuery(nullptr);
    static HalvarIMemAPI* api = [] {
        auto* a = new HalvarIMemAPI;
        a->createCore();
        a->MAPI_attachMIDIPorts(nullptr, prefs, 0, nullptr);
        return a;
    }();
    IStream* s = CreateMemoryStream(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    api->MAPI_loadFromIStream(s);
    s->Release();
    return 0;
}
