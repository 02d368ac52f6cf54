// Feeds the converters files of every kind whose size and header are right
// and whose records are the fuzzer's bytes, so every table lookup sees
// values the older models never wrote.
#include "CHalvarFileConverter.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const struct {
        uint32_t size;
        const char* code;
        bool editor;
    } kinds[] = {
        {CHalvarFileConverter::kHq2Size, "Q7304", false}, {CHalvarFileConverter::kImageSize, "Q7305", true},
        {CHalvarFileConverter::kHq4Size, "Q7303", false}, {CHalvarFileConverter::kHq56Size, "Q7302", true},
        {CHalvarFileConverter::kHq56Size, "Q7301", true},
    };
    const auto& kind = kinds[data[0] % 5];
    std::vector<uint8_t> file(kind.size);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = data[1 + i % (size - 1)];
    uint8_t header[128];
    if (kind.editor)
        CHalvarFileConverter::editorHeader(kind.code, header);
    else
        CHalvarFileConverter::shortHeader(kind.code, header);
    std::memcpy(file.data(), header, kind.editor ? 128 : 16);

    static std::vector<uint8_t> image(CHalvarFileConverter::kImageSize);
    CHalvarFileConverter::registerConverters();
    CHalvarFileConverter* used = nullptr;
    CHalvarFileConverter::tryConvert(file.data(), uint32_t(file.size()), image.data(), uint32_t(image.size()), &used);
    return 0;
}
