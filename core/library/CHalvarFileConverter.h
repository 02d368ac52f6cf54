#pragma once

// Converters of sibling editors' voice files into the library image. Each
// converter is one process-wide object; constructing it registers it, and
// tryConvert walks the registry in registration order.

#include <corliss_export.h>

#include <cstdint>
#include <vector>

class CORLISS_EXPORT CHalvarFileConverter {
public:
    static constexpr uint32_t kImageSize = 522624; // library image and hq3 image
    static constexpr uint32_t kHq56Size = 284544;
    static constexpr uint32_t kHq4Size = 409088;
    static constexpr uint32_t kHq2Size = 551424;
    static constexpr int kHeaderSize = 128;

    CHalvarFileConverter();
    virtual ~CHalvarFileConverter();
    CHalvarFileConverter(const CHalvarFileConverter&) = delete;
    CHalvarFileConverter& operator=(const CHalvarFileConverter&) = delete;

    // True when the source was accepted and the image written into dst;
    // false leaves dst untouched.
    virtual bool convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize) = 0;
    // Voices of a bank in the converter's source kind (0 for a bank it lacks).
    virtual int bankSize(int bank) = 0;

    // Creates the two converters every import starts from (once).
    static void registerConverters();
    static bool tryConvert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize,
                           CHalvarFileConverter** used);
    static const std::vector<CHalvarFileConverter*>& registry();

    // The 128-byte headers the sources begin with.
    static void editorHeader(const char* productCode, uint8_t out[kHeaderSize]);
    static void shortHeader(const char* productCode, uint8_t out[kHeaderSize]);
    // The first bytes equal the header, compared as a string of at most 128
    // bytes: an equal zero byte ends the comparison with a match.
    static bool headerMatches(const uint8_t* src, const uint8_t header[kHeaderSize]);

    // The kind of file that `used` read in its last conversion, numbered as
    // the library file numbers file kinds (hq6 0, hq5 1, hq4 2, hq3 3,
    // hq2 4); -1 for none. A chained conversion answers the kind its chain
    // went through, so ask right after the conversion.
    static int sourceType(const CHalvarFileConverter* used);

protected:
    // The converter that read the source in the last conversion: this one,
    // or the one a chain went through.
    const CHalvarFileConverter* m_lastSource = this;

private:
    static std::vector<CHalvarFileConverter*>& list();
};
