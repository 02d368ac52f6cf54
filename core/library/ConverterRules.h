#pragma once

// Layout of the hq3 image and the rules the sibling-file converters share.
// Records are handled in their hq3 form: a normal voice as its 312-byte head
// and four 159-byte elements (948 bytes), a drum voice as 3,915 bytes, a
// plug-in voice as 349 bytes.

#include <cstddef>
#include <cstdint>

namespace Hq3 {

constexpr size_t kNormalVoices = 256, kDrumVoices = 32, kPluginVoices = 192;
constexpr size_t kNormalRecord = 948, kNormalHead = 312, kElement = 159, kWideElement = 161;
constexpr size_t kDrumRecord = 3915, kDrumHead = 265, kDrumKey = 50, kDrumKeys = 73;
constexpr size_t kPluginRecord = 349;
constexpr size_t kDirectoryBytes = 14, kNameBytes = 10;

constexpr size_t normalDirectory(size_t n) { return 608 + 32 * n; }
constexpr size_t drumDirectory(size_t n) { return 8832 + 32 * n; }
constexpr size_t pluginDirectory(size_t n) { return 9888 + 32 * n; }
constexpr size_t normalVoice(size_t n) { return 39712 + 960 * n; }
constexpr size_t drumVoice(size_t n) { return 286528 + 5072 * n; }
constexpr size_t pluginVoice(size_t n) { return 455008 + 352 * n; }

// Writes a directory entry: the voice's name and four zero bytes.
void writeDirectory(uint8_t* entry, const uint8_t* record);

// An hq3 element widened to the library's 161 bytes: 0 before byte 29,
// 127 before byte 59.
void widenElement(const uint8_t* element159, uint8_t* element161);

} // namespace Hq3

namespace ConverterRules {

// The common block (hq3 bytes 0 to 51) from the older models' 36 bytes.
// The selection pair is left raw in bytes 19 and 20 for selectionRule.
void placeCommonBlock(uint8_t* D, const uint8_t* S);
// A normal voice's hq3 bytes 0 to 98 from the older models' first 81:
// the common block, the bytes behind it and the raw pair index in 86.
void placeNormalHeadStart(uint8_t* D, const uint8_t* S);
// Bytes 19 to 21 from the raw selection pair in bytes 19 and 20.
void selectionRule(uint8_t* D);
// 0x0E50 effects: their first parameter byte 0, 1, 2 becomes 11, 8, 5.
void type0E50Rule(uint8_t* typePair, uint8_t* byte);
// (10, 8) -> (10, 0) and (15, 24) -> (15, 16).
void typePairRule(uint8_t* typePair);
// Moves the parameters of effects (2, 64) and (2, 72); P is the type's low byte.
void effectRearrangement(uint8_t* P);

struct WaveTables {
    const uint16_t* map;
    size_t size;
};
// Wave, default, level, time and byte-map rules of one hq3 element.
void elementRules(uint8_t* E, WaveTables waves);
// Wave rule of a drum key; a wave of 0 becomes 1 (with K[0] = 0) when asked.
void drumKeyWaveRule(uint8_t* K, WaveTables waves, bool zeroBecomesOne);
// Index of the entry nearest to x in an ascending table, or `fallback` when
// no entry exceeds x.
int nearestIndex(const int32_t* table, int n, int64_t x, int fallback);

// The rules that follow the effect blocks in an hq3-form normal voice
// (effect rearrangement, type pairs, pair and destination maps, element
// rules) and in a drum voice's head.
void normalVoiceRules(uint8_t* D, WaveTables waves);
void drumHeadRules(uint8_t* D);

// Writes hq3-form records and their directory entries into an image; with
// `widen` the elements get the library's 161-byte layout.
void writeRecords(uint8_t* dst, const uint8_t* normal, size_t normals, const uint8_t* drum, size_t drums,
                  const uint8_t* plugin, size_t plugins, bool widen);

// hq6/hq5 effect blocks: block is 1 to 4, typeHigh points at its type.
void convertEffectBlock(uint8_t* typeHigh, int block);
// A controller destination number renumbered to follow the moved parameters.
uint8_t destinationRule(uint8_t b, int block3Type, int block4Type);

} // namespace ConverterRules
