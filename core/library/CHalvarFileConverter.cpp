/*
 * Keeps the list of converter objects and offers a foreign voice file to them in turn until one
 * accepts it. Construction adds an object to the list, so registerConverters has to run before
 * tryConvert can count on finding one. The header builders and headerMatches serve the converters'
 * own tests, and sourceType tells afterwards which kind of file was read.
 */
#include "CHalvarFileConverter.h"

#include "CHQ3ToHQ1Converter.h"
#include "CHQ56Converters.h"

#include <cstring>

std::vector<CHalvarFileConverter*>& CHalvarFileConverter::list()
{
    // Created before the first converter finishes construction, so it is
    // destroyed after the last one.
    static std::vector<CHalvarFileConverter*> converters;
    return converters;
}

const std::vector<CHalvarFileConverter*>& CHalvarFileConverter::registry()
{
    return list();
}

CHalvarFileConverter::CHalvarFileConverter()
{
    // The pointer is stored while the derived part is still being built, so the list must not be
    // walked from a constructor.
    list().push_back(this);
}

CHalvarFileConverter::~CHalvarFileConverter() = default;

void CHalvarFileConverter::registerConverters()
{
    CHQ5ToHQ1Converter::instance();
    CHQ3ToHQ1Converter::instance();
}

bool CHalvarFileConverter::tryConvert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize,
                                      CHalvarFileConverter** used)
{
    // Converters created during the walk are appended; the index stays valid
    // and the length is read afresh each step.
    for (size_t i = 0; i < list().size(); ++i) {
        // Copied out first: a converter created inside convert may make the vector move its
        // storage.
        CHalvarFileConverter* c = list()[i];
        if (c->convert(src, srcSize, dst, dstSize)) {
            if (used)
                *used = c;
            return true;
        }
    }
    if (used)
        *used = nullptr;
    return false;
}

int CHalvarFileConverter::sourceType(const CHalvarFileConverter* used)
{
    // With no converter the pointer is null, the casts below fail and the answer is -1.
    const CHalvarFileConverter* source = used ? used->m_lastSource : nullptr;
    if (dynamic_cast<const CHQ6ToHQ3Converter*>(source))
        return 0;
    if (dynamic_cast<const CHQ5ToHQ1Converter*>(source))
        return 1;
    if (dynamic_cast<const CHQ4ToHQ3Converter*>(source))
        return 2;
    if (dynamic_cast<const CHQ3ToHQ1Converter*>(source))
        return 3;
    if (dynamic_cast<const CHQ2ToHQ3Converter*>(source))
        return 4;
    return -1;
}

void CHalvarFileConverter::editorHeader(const char* productCode, uint8_t out[kHeaderSize])
{
    // No byte of this header is zero, so headerMatches compares all 128.
    std::memset(out, 0xFF, kHeaderSize);
    char text[33];
    std::memset(text, ' ', 32);
    std::memcpy(text, productCode, 5);
    std::memcpy(text + 6, "TLM EDITORVer 01.00", 19);
    std::memcpy(out, text, 32);
    std::memcpy(out + 48, "QBDX", 4);
}

void CHalvarFileConverter::shortHeader(const char* productCode, uint8_t out[kHeaderSize])
{
    std::memset(out, 0, kHeaderSize);
    std::memcpy(out, productCode, 5);
    out[5] = ' ';
    std::memcpy(out + 6, "TLM V1.00", 9);
}

bool CHalvarFileConverter::headerMatches(const uint8_t* src, const uint8_t header[kHeaderSize])
{
    // src must hold 128 bytes. A header from shortHeader ends the comparison at its first zero,
    // index 15.
    for (int i = 0; i < kHeaderSize; ++i) {
        if (src[i] != header[i])
            return false;
        if (header[i] == 0)
            return true;
    }
    return true;
}
