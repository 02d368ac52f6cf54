/*
 * Converts voice library images between format generations, with hq1 as the end form. An hq3
 * source is read into member buffers, patched, widened and written out; an hq6, hq4 or hq2 source
 * is first turned into a temporary hq3 image, which then takes the same steps. The hq2 and hq4
 * converters below follow the same pattern: check the source, copy its records into hq3-shaped
 * buffers, edit them in place, write them. Each converter is a single shared instance whose
 * buffers are overwritten by the next conversion, so calls on one instance must not overlap, and
 * the steps must run in the order convert() gives.
 */
#include "CHQ3ToHQ1Converter.h"

#include "CHQ56Converters.h"
#include "ConverterRules.h"
#include "ConverterTables.h"

#include <cstring>
#include <memory>

using namespace Hq3;
using namespace ConverterRules;

namespace {

// A 312-byte head plus four widened elements of 161 bytes: 312 + 644 = 956. A narrow element has
// 159 bytes, so each one grows by two.
constexpr size_t kWideNormal = kNormalHead + 4 * kWideElement; // 956
constexpr size_t kVoices = kNormalVoices + kDrumVoices + kPluginVoices;

// Decides whether a source is of the expected kind, by exact size and then by the header built
// from the given code. It does not see the destination pointer, so callers have to check that for
// null themselves.
bool accepts(const uint8_t* src, uint32_t srcSize, uint32_t dstSize, uint32_t size, bool editorForm,
             const char* code)
{
    // These tests come first because headerMatches reads through src; a null pointer or a source
    // of another size is turned away before that.
    if (srcSize != size || dstSize != CHalvarFileConverter::kImageSize || !src)
        return false;
    uint8_t header[CHalvarFileConverter::kHeaderSize];
    if (editorForm)
        CHalvarFileConverter::editorHeader(code, header);
    else
        CHalvarFileConverter::shortHeader(code, header);
    return CHalvarFileConverter::headerMatches(src, header);
}

} // namespace

// ---- hq3 -> library image ------------------------------------------------

CHQ3ToHQ1Converter& CHQ3ToHQ1Converter::instance()
{
    static CHQ3ToHQ1Converter converter;
    return converter;
}

// The buffers get their full size once and are reused by each conversion, so whatever a step does
// not overwrite is still there from the previous call.
CHQ3ToHQ1Converter::CHQ3ToHQ1Converter()
    : m_normal(kNormalVoices * kWideNormal), m_drum(kDrumVoices * kDrumRecord),
      m_plugin(kPluginVoices * kPluginRecord), m_directory(kVoices * kDirectoryBytes)
{
}

// Number of voices in a bank of this source kind. A bank number outside the list gives 0, so a
// loop over its voices does nothing.
int CHQ3ToHQ1Converter::bankSize(int bank)
{
    switch (bank) {
    case 0: case 1: return 128;
    case 2: return 32;
    case 3: case 4: case 5: return 64;
    default: return 0;
    }
}

// Returns false for a null pointer, a wrong destination size or a source that no converter
// accepts; dst is then untouched, because it is written only by writeImage at the very end.
// m_lastSource changes only on success and names the converter that recognised the source, which
// for a chained conversion is not this one.
bool CHQ3ToHQ1Converter::convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize)
{
    if (dstSize != kImageSize || !src || !dst)
        return false;
    if (accepts(src, srcSize, dstSize, kImageSize, true, "Q7305")) {
        readSource(src);
        adaptWaves();
        writeImage(dst);
        m_lastSource = this;
        return true;
    }
    // Other sources go through a temporary hq3 image. It starts zeroed, so
    // the voices a source kind lacks come out as empty records.
    std::unique_ptr<uint8_t[]> temp(new uint8_t[kImageSize]());
    // The candidates are tried in turn until one accepts. The hq4 and hq2 converters test size and
    // header before they write, so a refusal from them leaves the temporary image as it was.
    CHalvarFileConverter* chain = &CHQ6ToHQ3Converter::instance();
    bool made = chain->convert(src, srcSize, temp.get(), kImageSize);
    if (!made) {
        chain = &CHQ4ToHQ3Converter::instance();
        made = chain->convert(src, srcSize, temp.get(), kImageSize);
    }
    if (!made) {
        chain = &CHQ2ToHQ3Converter::instance();
        made = chain->convert(src, srcSize, temp.get(), kImageSize);
    }
    if (!made)
        return false;
    m_lastSource = chain;
    // The temporary image goes straight to readSource without a second header check, since the
    // chain has just built it in hq3 layout.
    readSource(temp.get());
    adaptWaves();
    writeImage(dst);
    return true;
}

// Unpacks the image into the three record buffers, spacing the narrow elements at the wide stride
// so that adaptWaves can widen each one in place. The caller must have checked the image size, as
// nothing is bounds-checked here.
void CHQ3ToHQ1Converter::readSource(const uint8_t* src)
{
    for (size_t n = 0; n < kNormalVoices; ++n) {
        const uint8_t* s = src + normalVoice(n);
        uint8_t* w = m_normal.data() + n * kWideNormal;
        std::memcpy(w, s, kNormalHead);
        for (size_t e = 0; e < 4; ++e) {
            uint8_t* slot = w + kNormalHead + e * kWideElement;
            std::memcpy(slot, s + kNormalHead + e * kElement, kElement);
            // The two bytes past the narrow element have no source in hq3 and would otherwise keep
            // values from an earlier conversion.
            slot[159] = slot[160] = 0;
        }
    }
    for (size_t n = 0; n < kDrumVoices; ++n)
        std::memcpy(m_drum.data() + n * kDrumRecord, src + drumVoice(n), kDrumRecord);
    for (size_t n = 0; n < kPluginVoices; ++n)
        std::memcpy(m_plugin.data() + n * kPluginRecord, src + pluginVoice(n), kPluginRecord);
    // One running pointer fills the directory in the order normal, drum, plug-in, and writeImage
    // relies on that same order. The entries are made from the records as read, before adaptWaves
    // changes any element or key.
    uint8_t* d = m_directory.data();
    for (size_t n = 0; n < kNormalVoices; ++n, d += kDirectoryBytes)
        writeDirectory(d, m_normal.data() + n * kWideNormal);
    for (size_t n = 0; n < kDrumVoices; ++n, d += kDirectoryBytes)
        writeDirectory(d, m_drum.data() + n * kDrumRecord);
    for (size_t n = 0; n < kPluginVoices; ++n, d += kDirectoryBytes)
        writeDirectory(d, m_plugin.data() + n * kPluginRecord);
}

// Patches the wave fields of elements and drum keys, and widens the elements. It must run exactly
// once after each readSource: a second pass would treat already widened elements as narrow ones.
void CHQ3ToHQ1Converter::adaptWaves()
{
    for (size_t n = 0; n < kNormalVoices; ++n) {
        for (size_t e = 0; e < 4; ++e) {
            uint8_t* E = m_normal.data() + n * kWideNormal + kNormalHead + e * kWideElement;
            // Elements with 1 in byte 1 get fixed values in bytes 0, 1, 3 and 4. This happens
            // before the widening, so widenElement works from the replaced values.
            if (E[1] == 1) {
                E[0] = 0;
                E[1] = 0;
                E[3] = 0;
                E[4] = 1;
            }
            // The element is widened onto its own storage, so the input is copied aside first;
            // otherwise source and destination would overlap.
            uint8_t narrow[kElement];
            std::memcpy(narrow, E, kElement);
            widenElement(narrow, E);
        }
    }
    for (size_t n = 0; n < kDrumVoices; ++n) {
        for (size_t k = 0; k < kDrumKeys; ++k) {
            uint8_t* K = m_drum.data() + n * kDrumRecord + kDrumHead + k * kDrumKey;
            if (K[1] == 1) {
                // Only the pairs 63/4 to 63/7 in bytes 8 and 9 are changed: 63/5 becomes 63/0,
                // while 63/8 stays as it is.
                if (K[8] == 63 && K[9] >= 4 && K[9] <= 7)
                    K[9] = 0;
            } else if (K[1] == 2) {
                K[0] = 0;
                K[1] = 0;
                K[6] = 7;
                K[7] = 76;
            }
        }
    }
}

// Writes the directory entries and voice records only; every other byte of dst stays as the caller
// left it. The voice offsets are the ones readSource used, so a widened voice starts where its
// narrow form did.
void CHQ3ToHQ1Converter::writeImage(uint8_t* dst) const
{
    const uint8_t* d = m_directory.data();
    for (size_t n = 0; n < kNormalVoices; ++n, d += kDirectoryBytes)
        std::memcpy(dst + normalDirectory(n), d, kDirectoryBytes);
    for (size_t n = 0; n < kDrumVoices; ++n, d += kDirectoryBytes)
        std::memcpy(dst + drumDirectory(n), d, kDirectoryBytes);
    for (size_t n = 0; n < kPluginVoices; ++n, d += kDirectoryBytes)
        std::memcpy(dst + pluginDirectory(n), d, kDirectoryBytes);
    for (size_t n = 0; n < kNormalVoices; ++n)
        std::memcpy(dst + normalVoice(n), m_normal.data() + n * kWideNormal, kWideNormal);
    for (size_t n = 0; n < kDrumVoices; ++n)
        std::memcpy(dst + drumVoice(n), m_drum.data() + n * kDrumRecord, kDrumRecord);
    for (size_t n = 0; n < kPluginVoices; ++n)
        std::memcpy(dst + pluginVoice(n), m_plugin.data() + n * kPluginRecord, kPluginRecord);
}

// ---- hq2 -> hq3 -----------------------------------------------------------

namespace {
// The sections follow each other without gaps: 8192 + 384 * 952 = 373760, and 373760 + 32 * 4138 =
// 506176. The record sizes here are larger than what is copied, because each record has four bytes
// between its head and the rest that are skipped.
constexpr size_t kHq2Normal = 8192, kHq2NormalSize = 952;
constexpr size_t kHq2Drum = 373760, kHq2DrumSize = 4138;
constexpr size_t kHq2Plugin = 506176, kHq2PluginSize = 353;
constexpr size_t kHq2PluginVoices = 128;
} // namespace

CHQ2ToHQ3Converter& CHQ2ToHQ3Converter::instance()
{
    static CHQ2ToHQ3Converter converter;
    return converter;
}

CHQ2ToHQ3Converter::CHQ2ToHQ3Converter()
    : m_normal(kNormalVoices * kNormalRecord), m_drum(kDrumVoices * kDrumRecord),
      m_plugin(kHq2PluginVoices * kPluginRecord)
{
}

int CHQ2ToHQ3Converter::bankSize(int bank)
{
    switch (bank) {
    case 0: case 1: case 2: return 128;
    case 3: return 32;
    case 4: case 5: return 64;
    default: return 0;
    }
}

bool CHQ2ToHQ3Converter::convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize)
{
    if (!dst || !accepts(src, srcSize, dstSize, kHq2Size, false, "Q7304"))
        return false;
    readSource(src);
    adaptRecords();
    writeImage(dst);
    return true;
}

// Copies each record in two parts to close the four-byte gap after the head. In a normal voice the
// head ends at 312 and the elements start at 316, with 316 + 4 * 159 = 952; in a plug-in voice
// bytes 246 to 249 are dropped, leaving 246 + 103 = 349.
void CHQ2ToHQ3Converter::readSource(const uint8_t* src)
{
    for (size_t n = 0; n < kNormalVoices; ++n) {
        const uint8_t* s = src + kHq2Normal + kHq2NormalSize * n;
        uint8_t* w = m_normal.data() + n * kNormalRecord;
        std::memcpy(w, s, kNormalHead);
        for (size_t e = 0; e < 4; ++e)
            std::memcpy(w + kNormalHead + e * kElement, s + 316 + kElement * e, kElement);
    }
    for (size_t n = 0; n < kDrumVoices; ++n) {
        const uint8_t* s = src + kHq2Drum + kHq2DrumSize * n;
        uint8_t* w = m_drum.data() + n * kDrumRecord;
        std::memcpy(w, s, kDrumHead);
        std::memcpy(w + kDrumHead, s + 269, kDrumKeys * kDrumKey);
    }
    for (size_t n = 0; n < kHq2PluginVoices; ++n) {
        const uint8_t* s = src + kHq2Plugin + kHq2PluginSize * n;
        uint8_t* w = m_plugin.data() + n * kPluginRecord;
        std::memcpy(w, s, 246);
        std::memcpy(w + 246, s + 250, 103);
    }
}

// Overwrites fields in the copied records with fixed hq3 values, whatever the source held there.
// It has to follow readSource, which would otherwise copy the source bytes back over them.
void CHQ2ToHQ3Converter::adaptRecords()
{
    for (size_t n = 0; n < kNormalVoices; ++n) {
        uint8_t* w = m_normal.data() + n * kNormalRecord;
        w[52] = 2;
        for (size_t e = 0; e < 4; ++e) {
            uint8_t* E = w + kNormalHead + e * kElement;
            E[1] = 0;
            // Byte 2 takes the element's own position, 0 to 3, so the four elements of a voice
            // differ here.
            E[2] = static_cast<uint8_t>(e);
            E[5] = 1;
            E[6] = 1;
            E[7] = 0;
            E[19] = 127;
            E[20] = 127;
            E[23] = 0;
        }
    }
    for (size_t n = 0; n < kDrumVoices; ++n) {
        uint8_t* w = m_drum.data() + n * kDrumRecord;
        w[52] = 2;
        for (size_t k = 0; k < kDrumKeys; ++k) {
            uint8_t* K = w + kDrumHead + k * kDrumKey;
            // A key with both bytes zero gets the pair 63/16. The later hq3 to hq1 step leaves
            // that pair alone, since it only rewrites 63 with a second byte from 4 to 7.
            if (K[8] == 0 && K[9] == 0) {
                K[8] = 63;
                K[9] = 16;
            }
        }
    }
    for (size_t n = 0; n < kHq2PluginVoices; ++n)
        m_plugin[n * kPluginRecord + 52] = 2;
}

void CHQ2ToHQ3Converter::writeImage(uint8_t* dst) const
{
    writeRecords(dst, m_normal.data(), kNormalVoices, m_drum.data(), kDrumVoices, m_plugin.data(), kHq2PluginVoices, false);
}

// ---- hq4 -> hq3 -----------------------------------------------------------

namespace {
// These sections are also contiguous: 5632 + 256 * 918 = 240640, and 240640 + 32 * 3903 = 365536.
// That agrees with the two banks of 128 and the one of 32 in bankSize.
constexpr size_t kHq4Normal = 5632, kHq4NormalSize = 918, kHq4Element = 155;
constexpr size_t kHq4Drum = 240640, kHq4DrumSize = 3903;
constexpr size_t kHq4Plugin = 365536, kHq4PluginSize = 337;
constexpr size_t kHq4PluginVoices = 128;
} // namespace

CHQ4ToHQ3Converter& CHQ4ToHQ3Converter::instance()
{
    static CHQ4ToHQ3Converter converter;
    return converter;
}

CHQ4ToHQ3Converter::CHQ4ToHQ3Converter()
    : m_normal(kNormalVoices * kNormalRecord), m_drum(kDrumVoices * kDrumRecord),
      m_plugin(kHq4PluginVoices * kPluginRecord)
{
}

int CHQ4ToHQ3Converter::bankSize(int bank)
{
    switch (bank) {
    case 0: case 1: return 128;
    case 2: return 32;
    case 3: case 4: return 64;
    default: return 0;
    }
}

// The steps after readSource edit the same buffers in place and expect raw hq4 values at hq3
// offsets, so each must run once per conversion and in this order.
bool CHQ4ToHQ3Converter::convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize)
{
    if (!dst || !accepts(src, srcSize, dstSize, kHq4Size, false, "Q7303"))
        return false;
    readSource(src);
    rebuildCommon();
    adaptPluginVoices();
    convertSelect();
    convertEffectsAndElements();
    writeImage(dst);
    return true;
}

void CHQ4ToHQ3Converter::readSource(const uint8_t* src)
{
    // Every byte placed as the hq3 layout wants it; fields the rules map are
    // placed raw and mapped by the later steps.
    for (size_t n = 0; n < kNormalVoices; ++n) {
        const uint8_t* S = src + kHq4Normal + kHq4NormalSize * n;
        uint8_t* D = m_normal.data() + n * kNormalRecord;
        placeNormalHeadStart(D, S);
        // From here the head moves up by 18 bytes, S+81 to D+99. The copy ends at S+293, and the
        // elements start at S+298, so S+294 to S+297 are left out.
        std::memcpy(D + 99, S + 81, 213);  // D+99..311 (destinations mapped later)
        for (size_t e = 0; e < 4; ++e) {
            const uint8_t* s = S + 298 + kHq4Element * e;
            uint8_t* E = D + kNormalHead + kElement * e;
            std::memcpy(E, s, 155);
            // An hq4 element is 155 bytes long and an hq3 element 159; the four added bytes get
            // fixed values so that nothing remains from an earlier conversion.
            E[155] = 0;
            E[156] = E[157] = E[158] = 127;
        }
    }
    for (size_t n = 0; n < kDrumVoices; ++n) {
        const uint8_t* S = src + kHq4Drum + kHq4DrumSize * n;
        uint8_t* D = m_drum.data() + n * kDrumRecord;
        placeCommonBlock(D, S);
        std::memcpy(D + 52, S + 36, 213);  // D+52..264
        std::memcpy(D + kDrumHead, S + 253, kDrumKeys * kDrumKey);
    }
    for (size_t n = 0; n < kHq4PluginVoices; ++n) {
        const uint8_t* S = src + kHq4Plugin + kHq4PluginSize * n;
        uint8_t* D = m_plugin.data() + n * kPluginRecord;
        placeCommonBlock(D, S);
        std::memcpy(D + 52, S + 36, 194);  // D+52..245
        std::memcpy(D + 246, S + 234, 103); // D+246..348
    }
}

// Applies the same rule to normal and drum voices at their own offsets; the second pointer is
// three bytes past the first in both. Plug-in voices get it in adaptPluginVoices.
void CHQ4ToHQ3Converter::rebuildCommon()
{
    for (size_t n = 0; n < kNormalVoices; ++n) {
        uint8_t* D = m_normal.data() + n * kNormalRecord;
        type0E50Rule(D + 210, D + 213);
    }
    for (size_t n = 0; n < kDrumVoices; ++n) {
        uint8_t* D = m_drum.data() + n * kDrumRecord;
        type0E50Rule(D + 201, D + 204);
    }
}

void CHQ4ToHQ3Converter::adaptPluginVoices()
{
    for (size_t n = 0; n < kHq4PluginVoices; ++n) {
        uint8_t* D = m_plugin.data() + n * kPluginRecord;
        // This rule and the last typePairRule both start at D+202, so the order matters: this one
        // sees the field before the pair rule has handled it.
        type0E50Rule(D + 202, D + 205);
        typePairRule(D + 168);
        typePairRule(D + 202);
    }
}

void CHQ4ToHQ3Converter::convertSelect()
{
    for (size_t n = 0; n < kNormalVoices; ++n)
        selectionRule(m_normal.data() + n * kNormalRecord);
    for (size_t n = 0; n < kDrumVoices; ++n)
        selectionRule(m_drum.data() + n * kDrumRecord);
    for (size_t n = 0; n < kHq4PluginVoices; ++n)
        selectionRule(m_plugin.data() + n * kPluginRecord);
}

// Maps the wave, effect and destination fields that readSource placed raw. The mapping replaces a
// value by its table entry, so running it twice would map a result again.
void CHQ4ToHQ3Converter::convertEffectsAndElements()
{
    using namespace ConverterTables;
    const WaveTables waves{hq4WaveMap().data(), hq4WaveMap().size()};
    for (size_t n = 0; n < kNormalVoices; ++n)
        normalVoiceRules(m_normal.data() + n * kNormalRecord, waves);
    for (size_t n = 0; n < kDrumVoices; ++n) {
        uint8_t* D = m_drum.data() + n * kDrumRecord;
        drumHeadRules(D);
        for (size_t k = 0; k < kDrumKeys; ++k) {
            uint8_t* K = D + kDrumHead + kDrumKey * k;
            drumKeyWaveRule(K, waves, true);
            // Tested after drumKeyWaveRule, so it judges the key as that rule leaves it, and a key
            // then holding 0/0 becomes 63/16.
            if (K[8] == 0 && K[9] == 0) {
                K[8] = 63;
                K[9] = 16;
            }
        }
    }
    for (size_t n = 0; n < kHq4PluginVoices; ++n) {
        uint8_t* D = m_plugin.data() + n * kPluginRecord;
        // The stored byte is used as an index, so a value beyond the end of the table is kept
        // unchanged rather than looked up.
        if (D[236] < hq4DestinationMap.size())
            D[236] = hq4DestinationMap[D[236]];
        if (D[241] < hq4DestinationMap.size())
            D[241] = hq4DestinationMap[D[241]];
    }
}

void CHQ4ToHQ3Converter::writeImage(uint8_t* dst) const
{
    // The plug-in count is that of the source kind, 128, matching the size of m_plugin; a larger
    // count would read past the buffer.
    writeRecords(dst, m_normal.data(), kNormalVoices, m_drum.data(), kDrumVoices, m_plugin.data(), kHq4PluginVoices, false);
}
