// Fuzz entry of the definition-file reader: any bytes parse into an image
// without harm, and every value it gives can be split into tokens and read
// as a byte string the way the table loaders do.

#include <CByteAlloc.h>
#include <CIniFileJob.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFileImage image;
    image.parse(reinterpret_cast<const char*>(data), size);
    // The tokenizers do not need a file; this reader has none.
    static CIniFileJob tokens(QStringLiteral("/nonexistent/fuzz.tpm"));
    char token[64];
    for (const auto& [key, entry] : image.entries) {
        if (entry.isSection)
            continue;
        const char* value = entry.value.c_str();
        tokens.firstToken(value, "\t,", token);
        for (int i = 0; i < 8; ++i)
            tokens.nextToken(token);
        tokens.firstInt(value, "\t,");
        tokens.nextInt();
        tokens.firstHex(value, "\t,");
        tokens.nextHex();
        unsigned char* bytes = nullptr;
        const int count = static_cast<int>(std::strlen(value) / 2 + 1);
        if (CByteAlloc::allocHex(value, &bytes, count))
            CByteAlloc::release(bytes);
    }
    return 0;
}
