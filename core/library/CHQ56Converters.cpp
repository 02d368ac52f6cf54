/*
 * Rebuilds a 284544-byte voice file as wider records and writes them out as an hq3 or library
 * image. convert checks sizes and header, then readSource spreads the packed source records into
 * three member buffers. The effect, selection and element passes rewrite those buffers in place,
 * using offsets that exist only after the widening. writeImage fills the destination last, so a
 * rejected source leaves it untouched. The buffers belong to the converter object, so one object
 * can run one conversion at a time.
 */
#include "CHQ56Converters.h"

#include "ConverterRules.h"
#include "ConverterTables.h"

#include <cstring>

using namespace Hq3;
using namespace ConverterRules;
using namespace ConverterTables;

namespace {
// Byte offsets and sizes in the source file. The normal records end at 26400 + 128 * 880 = 139040
// and the plugin records at 226144 + 192 * 304 = 284512, both inside the 284544 bytes that convert
// insists on.
constexpr size_t kSrcNormal = 26400, kSrcNormalSize = 880, kSrcElement = 152, kSrcNormalVoices = 128;
constexpr size_t kSrcDrum = 139584, kSrcDrumSize = 5024, kSrcDrumVoices = 16;
constexpr size_t kSrcPlugin = 226144, kSrcPluginSize = 304, kSrcPluginVoices = 192;

int typeAt(const uint8_t* t)
{
    return t[0] * 256 + t[1];
}

// Places a source effect block: its type and parameters into the first
// places of the hq3 block (two type bytes, sixteen parameter pairs).
void placeBlock(uint8_t* D, const uint8_t* S, int params)
{
    // The whole 34-byte block is cleared first because a ten-parameter source block fills just 22
    // bytes; the other twelve would otherwise keep values from an earlier conversion.
    std::memset(D, 0, 34);
    std::memcpy(D, S, 2 + 2 * size_t(params));
}

// The effect section that normal and drum voices share, at D and S: three
// insertion blocks with their connection bytes, the system effect block and
// the thirty destination bytes (mapped later).
void placeEffectSection(uint8_t* D, const uint8_t* S)
{
    placeBlock(D, S, 10);
    std::memcpy(D + 34, S + 22, 2);
    placeBlock(D + 36, S + 24, 10);
    std::memcpy(D + 70, S + 46, 3);
    placeBlock(D + 73, S + 49, 10);
    placeBlock(D + 107, S + 71, 16);
    std::memcpy(D + 141, S + 105, 30);
}

} // namespace

CHQ6ToHQ3Converter& CHQ6ToHQ3Converter::instance()
{
    static CHQ6ToHQ3Converter converter;
    return converter;
}

CHQ5ToHQ1Converter& CHQ5ToHQ1Converter::instance()
{
    static CHQ5ToHQ1Converter converter;
    return converter;
}

// The buffers are sized once and reused by later conversions. The product code is kept as a
// pointer, so it must outlive the object.
CHQ56Converter::CHQ56Converter(const char* productCode, bool toLibrary)
    : m_code(productCode), m_toLibrary(toLibrary), m_normal(kSrcNormalVoices * kNormalRecord),
      m_drum(kSrcDrumVoices * kDrumRecord), m_plugin(kSrcPluginVoices * kPluginRecord)
{
}

int CHQ56Converter::bankSize(int bank)
{
    switch (bank) {
    case 0: return 128;
    case 2: return 16;
    case 3: case 4: case 5: return 64;
    default: return 0;
    }
}

bool CHQ56Converter::convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize)
{
    // The exact size test comes before any read, because headerMatches may look at 128 bytes and
    // readSource uses fixed offsets without further checks.
    if (!src || !dst || srcSize != kHq56Size || dstSize != kImageSize)
        return false;
    uint8_t header[kHeaderSize];
    editorHeader(m_code, header);
    if (!headerMatches(src, header))
        return false;
    readSource(src);
    convertEffects();
    convertPluginEffects();
    convertSelect();
    convertElements();
    writeImage(dst);
    return true;
}

void CHQ56Converter::readSource(const uint8_t* src)
{
    for (size_t n = 0; n < kSrcNormalVoices; ++n) {
        const uint8_t* S = src + kSrcNormal + kSrcNormalSize * n;
        uint8_t* D = m_normal.data() + n * kNormalRecord;
        placeNormalHeadStart(D, S);
        std::memcpy(D + 99, S + 81, 4);      // D+99..102
        placeEffectSection(D + 103, S + 85); // D+103..273
        // Its first two bytes land on the last two of the effect section and carry the same source
        // bytes, S+218 and S+219, so the overlap changes nothing.
        std::memcpy(D + 272, S + 218, 39);   // D+272..310
        D[311] = 0;
        for (size_t e = 0; e < 4; ++e) {
            const uint8_t* s = S + 257 + kSrcElement * e;
            uint8_t* E = D + kNormalHead + kElement * e;
            E[0] = s[0];
            E[1] = s[1];
            E[2] = static_cast<uint8_t>(e);
            std::memcpy(E + 3, s + 3, 14);   // E[3..16]
            E[17] = s[17];                   // mapped later
            E[18] = 0;
            std::memcpy(E + 19, s + 19, 9);  // E[19..27]
            // Bytes 28 and 88 are inserted and move what follows by one and then two places:
            // source byte 28 lands at 29, source byte 93 at 95. The 127 at 38 takes the place of
            // source byte 37.
            E[28] = 11;
            std::memcpy(E + 29, s + 28, 4);  // E[29..32]
            E[33] = s[32];
            std::memcpy(E + 34, s + 33, 4);  // E[34..37]
            E[38] = 127;
            std::memcpy(E + 39, s + 38, 49); // E[39..87]
            E[88] = 64;
            E[89] = s[87];                   // mapped later
            E[90] = s[88];
            E[91] = s[89];
            E[92] = s[90];
            E[93] = s[91];
            // The sum wraps at eight bits and the doubled result is cut to a byte: 60 becomes 128
            // and 123 becomes 254, while 124 gives 256 and so 0.
            E[94] = static_cast<uint8_t>(((s[92] + 4) & 255) * 2);
            std::memcpy(E + 95, s + 93, 54); // E[95..148]
            E[149] = s[147];                 // both mapped later
            std::memcpy(E + 150, s + 148, 4);
            E[154] = s[147];
            E[155] = 0;
            E[156] = E[157] = E[158] = 127;
        }
    }
    for (size_t n = 0; n < kSrcDrumVoices; ++n) {
        const uint8_t* S = src + kSrcDrum + kSrcDrumSize * n;
        uint8_t* D = m_drum.data() + n * kDrumRecord;
        placeCommonBlock(D, S);
        std::memcpy(D + 52, S + 36, 42);     // D+52..93
        placeEffectSection(D + 94, S + 78);  // D+94..264
        std::memcpy(D + kDrumHead, S + 213, kDrumKeys * kDrumKey);
    }
    for (size_t n = 0; n < kSrcPluginVoices; ++n) {
        const uint8_t* S = src + kSrcPlugin + kSrcPluginSize * n;
        uint8_t* D = m_plugin.data() + n * kPluginRecord;
        placeCommonBlock(D, S);
        std::memcpy(D + 52, S + 36, 43);     // D+52..94
        placeBlock(D + 95, S + 79, 10);
        std::memcpy(D + 129, S + 101, 2);
        placeBlock(D + 131, S + 103, 10);
        std::memcpy(D + 165, S + 125, 3);
        placeBlock(D + 168, S + 128, 10);
        placeBlock(D + 202, S + 150, 16);
        std::memcpy(D + 236, S + 184, 10);   // two destination entries
        std::memcpy(D + 244, S + 192, 105);  // D+244..348
    }
}

void CHQ56Converter::convertEffects()
{
    for (size_t n = 0; n < kSrcNormalVoices; ++n) {
        uint8_t* D = m_normal.data() + n * kNormalRecord;
        // The types in the third and fourth blocks feed destinationRule, so the four blocks are
        // converted first. The destination entries are five bytes long from D+244, and the rule
        // changes the third byte, at 246, 251 and so on up to 271.
        convertEffectBlock(D + 103, 1);
        convertEffectBlock(D + 139, 2);
        convertEffectBlock(D + 176, 3);
        convertEffectBlock(D + 210, 4);
        for (size_t j = 0; j < 6; ++j)
            D[246 + 5 * j] = destinationRule(D[246 + 5 * j], typeAt(D + 176), typeAt(D + 210));
    }
    for (size_t n = 0; n < kSrcDrumVoices; ++n) {
        uint8_t* D = m_drum.data() + n * kDrumRecord;
        convertEffectBlock(D + 94, 1);
        convertEffectBlock(D + 130, 2);
        convertEffectBlock(D + 167, 3);
        convertEffectBlock(D + 201, 4);
        for (size_t j = 0; j < 6; ++j)
            D[237 + 5 * j] = destinationRule(D[237 + 5 * j], typeAt(D + 167), typeAt(D + 201));
        for (size_t k = 0; k < kDrumKeys; ++k) {
            uint8_t* K = D + kDrumHead + kDrumKey * k;
            K[38] = static_cast<uint8_t>(((K[38] + 4) & 255) * 2);
            // A pair with K[9] = 0, or with K[8] = 0 and K[9] = 1, comes out as 63 and 16.
            // Otherwise K[9] drops by one, except that 8 stays 8: 5 and 3 become 5 and 2, and both
            // 8 and 9 give 8.
            if (K[9] == 0)
                K[8] = 0;
            else if (K[9] != 8)
                --K[9];
            if (K[8] == 0 && K[9] == 0) {
                K[8] = 63;
                K[9] = 16;
            }
        }
    }
}

void CHQ56Converter::convertPluginEffects()
{
    for (size_t n = 0; n < kSrcPluginVoices; ++n) {
        uint8_t* D = m_plugin.data() + n * kPluginRecord;
        convertEffectBlock(D + 95, 1);
        convertEffectBlock(D + 131, 2);
        convertEffectBlock(D + 168, 3);
        convertEffectBlock(D + 202, 4);
        for (size_t j = 0; j < 2; ++j) {
            uint8_t& first = D[236 + 5 * j];
            // One chain of tests, so that a 6 turned into 4 is not then turned into 12.
            if (first == 4)
                first = 12;
            else if (first == 6)
                first = 4;
            D[238 + 5 * j] = destinationRule(D[238 + 5 * j], typeAt(D + 168), typeAt(D + 202));
        }
    }
}

void CHQ56Converter::convertSelect()
{
    for (size_t n = 0; n < kSrcNormalVoices; ++n)
        selectionRule(m_normal.data() + n * kNormalRecord);
    for (size_t n = 0; n < kSrcDrumVoices; ++n)
        selectionRule(m_drum.data() + n * kDrumRecord);
    for (size_t n = 0; n < kSrcPluginVoices; ++n)
        selectionRule(m_plugin.data() + n * kPluginRecord);
}

void CHQ56Converter::convertElements()
{
    // The two targets need different wave maps for the same source, so the flag given at
    // construction picks one.
    const WaveTables waves = m_toLibrary ? WaveTables{hq5WaveMap().data(), hq5WaveMap().size()}
                                         : WaveTables{hq4WaveMap().data(), hq4WaveMap().size()};
    for (size_t n = 0; n < kSrcNormalVoices; ++n)
        normalVoiceRules(m_normal.data() + n * kNormalRecord, waves);
    for (size_t n = 0; n < kSrcDrumVoices; ++n) {
        uint8_t* D = m_drum.data() + n * kDrumRecord;
        drumHeadRules(D);
        for (size_t k = 0; k < kDrumKeys; ++k)
            drumKeyWaveRule(D + kDrumHead + kDrumKey * k, waves, false);
    }
    for (size_t n = 0; n < kSrcPluginVoices; ++n) {
        uint8_t* D = m_plugin.data() + n * kPluginRecord;
        effectRearrangement(D + 132);
        typePairRule(D + 168);
    }
}

void CHQ56Converter::writeImage(uint8_t* dst) const
{
    writeRecords(dst, m_normal.data(), kSrcNormalVoices, m_drum.data(), kSrcDrumVoices, m_plugin.data(),
                 kSrcPluginVoices, m_toLibrary);
}
