/*
 * Turns voice data of the older models into hq3-form records by copying bytes to new offsets,
 * filling the gaps with constants and mapping single values through ConverterTables. The place
 * functions lay out a head first; after that normalVoiceRules, drumHeadRules and drumKeyWaveRule
 * edit the record in place. writeRecords comes last, because the element rules use the offsets of
 * the 159-byte element while it may store the 161-byte one. convertEffectBlock and destinationRule
 * read the same parameter maps, so a controller follows the parameter it pointed at. Several
 * mappings would change their own results, so a record goes through the rules once.
 */
#include "ConverterRules.h"

#include "ConverterTables.h"

#include <algorithm>
#include <cstring>

using namespace ConverterTables;

namespace Hq3 {

void writeDirectory(uint8_t* entry, const uint8_t* record)
{
    std::memcpy(entry, record, kNameBytes);
    std::memset(entry + kNameBytes, 0, kDirectoryBytes - kNameBytes);
}

// Source bytes 0 to 28 keep their offset, 29 to 58 move up by one and 59 to 158 by two. From byte
// 29 on, the offsets in elementRules therefore fit only the narrow form. The buffers must not
// overlap.
void widenElement(const uint8_t* e, uint8_t* w)
{
    std::memcpy(w, e, 29);
    w[29] = 0;
    std::memcpy(w + 30, e + 29, 30);
    w[60] = 127;
    std::memcpy(w + 61, e + 59, 100);
}

} // namespace Hq3

namespace ConverterRules {

void placeCommonBlock(uint8_t* D, const uint8_t* S)
{
    std::memcpy(D, S, 19);
    D[19] = S[19];
    D[20] = S[20];
    // The selection grows from two bytes to three, so from here on the source bytes land at higher
    // offsets. selectionRule fills this byte later.
    D[21] = 0;
    std::memcpy(D + 22, S + 21, 9);
    D[31] = 0;
    D[32] = 2;
    D[33] = 0;
    std::memcpy(D + 34, S + 30, 4);
    D[38] = 1;
    D[39] = 0;
    std::memcpy(D + 40, S + 34, 2);
    std::memset(D + 42, 127, 10);
}

void placeNormalHeadStart(uint8_t* D, const uint8_t* S)
{
    placeCommonBlock(D, S);
    std::memcpy(D + 52, S + 36, 34); // D+52..85
    D[86] = S[70];                   // pair index, mapped with the byte maps
    std::memcpy(D + 87, S + 71, 10); // D+87..96
    // normalVoiceRules later stores the second half of the mapped pair here.
    D[97] = 0;
    D[98] = 0;
}

void selectionRule(uint8_t* D)
{
    // Both values are copied first, since each branch overwrites the bytes they come from.
    const int a = D[19], c = D[20];
    if (a == 2) {
        D[19] = 0;
        // The top bit of c moves into the bank byte: c = 130 gives 65 and 2, c = 5 gives 64 and 5.
        D[20] = c >= 128 ? 65 : 64;
        D[21] = static_cast<uint8_t>(c >= 128 ? c - 128 : c);
        return;
    }
    // The older models know selections of a = 0 or 1 only.
    const int i = a * 128 + c;
    // A selection past the table becomes 0. For a = 0, c = 25 the table gives 142, stored as 1 and
    // 14 in seven-bit halves.
    const int w = i < 256 ? hq4SelectMap()[size_t(i)] : 0;
    D[19] = 0;
    D[20] = static_cast<uint8_t>((w >> 7) & 127);
    D[21] = static_cast<uint8_t>(w & 127);
}

void type0E50Rule(uint8_t* typePair, uint8_t* byte)
{
    if (typePair[0] != 0x0E || typePair[1] != 0x50)
        return;
    // The chain must stay else-if, so that a replaced value is not tested again. Values above 2
    // stay as they are.
    if (*byte == 0)
        *byte = 11;
    else if (*byte == 1)
        *byte = 8;
    else if (*byte == 2)
        *byte = 5;
}

void typePairRule(uint8_t* t)
{
    if (t[0] == 10 && t[1] == 8)
        t[1] = 0;
    else if (t[0] == 15 && t[1] == 24)
        t[1] = 16;
}

void effectRearrangement(uint8_t* P)
{
    const int high = P[-1], low = P[0];
    if (high != 2 || (low != 64 && low != 72))
        return;
    // The moves overlap: P[5] is written before its old value is needed for P[9]. The copy covers
    // 19 bytes because the last loop reads up to p[18].
    uint8_t p[19];
    std::memcpy(p, P, sizeof p);
    if (low == 64) {
        // The new low byte is neither 64 nor 72, so a second call would leave the block alone.
        P[0] = 16;
        P[3] = p[1], P[4] = p[2], P[5] = p[1], P[6] = p[2], P[7] = p[1], P[8] = p[2];
        P[9] = p[5], P[10] = p[6], P[11] = p[7], P[12] = p[8];
        P[13] = P[14] = 0;
    } else {
        P[0] = 32;
        P[3] = p[5], P[4] = p[6], P[5] = p[1], P[6] = p[2], P[7] = p[5], P[8] = p[6];
        P[9] = p[7], P[10] = p[8];
        P[11] = P[12] = 1;
        P[13] = P[14] = 1;
    }
    std::memset(P + 15, 0, 4);
    std::memset(P + 21, 0, 4);
    // The old bytes 11 to 18 move up to 25 to 32. P[19] and P[20] keep their values.
    for (int k = 0; k < 8; ++k)
        P[25 + k] = p[11 + k];
}

// A byte past the end of the map stays unchanged, which also keeps the lookup in range.
template <size_t N>
void mapByte(uint8_t& b, const std::array<uint8_t, N>& map)
{
    if (b < N)
        b = map[b];
}

// Finds the first entry above x and compares it with the one before. A tie goes to the lower
// index, and in a run of equal entries the last one wins: in the level curve, x = 65 gives 7.
int nearestIndex(const int32_t* T, int n, int64_t x, int fallback)
{
    int j = 0;
    while (j < n && !(x < T[j]))
        ++j;
    if (j == n)
        return fallback;
    if (j == 0)
        return 0;
    return (T[j] - x < x - T[j - 1]) ? j : j - 1;
}

namespace {

// Shifts a coarse-tune byte with the wave's shift, kept within 16 to 112.
uint8_t shiftedTune(uint8_t tune, int shift)
{
    const int t = tune + shift;
    return static_cast<uint8_t>(t >= 113 ? 112 : std::max(t, 16));
}

// The shift table covers the older model's waves; the waves only the hq5
// model knows need no shift.
int waveShift(size_t wave)
{
    return wave < hq4WaveShift().size() ? hq4WaveShift()[wave] : 0;
}

void setWave(uint8_t* high, uint8_t* low, int w)
{
    *high = static_cast<uint8_t>((w >> 7) & 127);
    *low = static_cast<uint8_t>(w & 127);
}

} // namespace

void elementRules(uint8_t* E, WaveTables waves)
{
    // Wave rule, for elements that play a wave (E[1] = 0). A wave number
    // past the tables names no wave of the older model: left as it is.
    if (E[1] == 0) {
        // The old number is taken once, before setWave overwrites it, because the shift table and
        // the wave map are both indexed by it.
        const size_t i = size_t(E[3]) * 128 + E[4];
        if (i < waves.size) {
            E[59] = shiftedTune(E[59], waveShift(i));
            setWave(&E[3], &E[4], waves.map[i]);
        }
    }
    // Default rule.
    if (E[38] == 0)
        E[38] = 127;
    // Level rule.
    if (E[33] != 0 && E[33] < 128 && E[37] < 128) {
        // The last two factors are 0, so E[37] of 126 or 127 leaves the level unchanged.
        const int f = hq4ScaleFactor[E[37]];
        if (f != 0) {
            const auto& level = hq4LevelCurve();
            const auto& scaled = hq4ScaledCurve();
            // With E[33] = 127 and E[37] = 8 the factor is 128, so v stays 869121. No entry
            // exceeds it and r falls back to 127. Then u = 873372 * 128 / 255 = 438398, which is
            // nearest to entry 119, the new level.
            const int64_t v = (int64_t(level[E[33]]) * f) >> 7;
            const int r = nearestIndex(level.data(), 128, v, E[33]);
            const int64_t u = (int64_t(scaled[size_t(r)]) * f) / 255;
            E[33] = static_cast<uint8_t>(nearestIndex(scaled.data(), 128, u, r));
        }
    }
    // Time rule, with E[149] before its map.
    {
        const auto& time = hq4TimeCurve();
        // The shift doubles the offset when E[149] is not 0. With E[153] = 4 that is 150; from
        // time index 0, x = 8603 lies between entries 2 and 3, so the index becomes 2.
        const int g = (E[153] * 75) >> (E[149] == 0 ? 2 : 1);
        int j = (((E[90] & 1) * 128) + E[91]) & 255;
        const int64_t x = int64_t(g) + time[size_t(j)];
        // x is at least the starting entry, so the loop advances at least once and m never falls
        // below the old index. It stops at 255 at the latest.
        while (j < 256 && !(x < time[size_t(j)]))
            ++j;
        const int m = j - 1;
        E[90] = static_cast<uint8_t>((m >> 7) & 1);
        E[91] = static_cast<uint8_t>(m & 127);
    }
    mapByte(E[89], hq4MapB);
    mapByte(E[17], hq4MapA);
    mapByte(E[149], hq4MapC);
    mapByte(E[154], hq4MapC);
}

void drumKeyWaveRule(uint8_t* K, WaveTables waves, bool zeroBecomesOne)
{
    if (K[1] != 0)
        return;
    const size_t i = size_t(K[6]) * 128 + K[7];
    if (i >= waves.size)
        return;
    K[31] = shiftedTune(K[31], waveShift(i));
    int w = waves.map[i];
    // The tune shift above still belongs to the old wave, even when the wave number is forced to 1
    // here.
    if (w == 0 && zeroBecomesOne) {
        w = 1;
        K[0] = 0;
    }
    setWave(&K[6], &K[7], w);
}

void normalVoiceRules(uint8_t* D, WaveTables waves)
{
    effectRearrangement(D + 140);
    typePairRule(D + 176);
    typePairRule(D + 210);
    // Kept aside because D[86] is overwritten before the second lookup. Pair 13 becomes 2 in D[86]
    // and 9 in D[97].
    const uint8_t pair = D[86];
    if (pair < hq4PairMap.size()) {
        D[86] = hq4PairMap[pair][0];
        D[97] = hq4PairMap[pair][1];
    } else {
        D[86] = D[97] = 0; // no such pair in the older model
    }
    for (size_t j = 0; j < 6; ++j)
        mapByte(D[244 + 5 * j], hq4DestinationMap);
    for (size_t e = 0; e < 4; ++e)
        elementRules(D + Hq3::kNormalHead + Hq3::kElement * e, waves);
}

// The offsets are those of the normal head less nine. The keys are not touched here.
void drumHeadRules(uint8_t* D)
{
    effectRearrangement(D + 131);
    typePairRule(D + 167);
    typePairRule(D + 201);
    for (size_t j = 0; j < 6; ++j)
        mapByte(D[235 + 5 * j], hq4DestinationMap);
}

void writeRecords(uint8_t* dst, const uint8_t* normal, size_t normals, const uint8_t* drum, size_t drums,
                  const uint8_t* plugin, size_t plugins, bool widen)
{
    using namespace Hq3;
    // Slots lie at fixed offsets, so the counts must stay within kNormalVoices, kDrumVoices and
    // kPluginVoices. A widened voice takes 312 + 4 * 161 = 956 bytes of its 960-byte slot; the
    // bytes left over in a slot are not written.
    for (size_t n = 0; n < normals; ++n) {
        const uint8_t* D = normal + n * kNormalRecord;
        writeDirectory(dst + normalDirectory(n), D);
        uint8_t* out = dst + normalVoice(n);
        if (!widen) {
            std::memcpy(out, D, kNormalRecord);
            continue;
        }
        std::memcpy(out, D, kNormalHead);
        for (size_t e = 0; e < 4; ++e)
            widenElement(D + kNormalHead + kElement * e, out + kNormalHead + kWideElement * e);
    }
    for (size_t n = 0; n < drums; ++n) {
        writeDirectory(dst + drumDirectory(n), drum + n * kDrumRecord);
        std::memcpy(dst + drumVoice(n), drum + n * kDrumRecord, kDrumRecord);
    }
    for (size_t n = 0; n < plugins; ++n) {
        writeDirectory(dst + pluginDirectory(n), plugin + n * kPluginRecord);
        std::memcpy(dst + pluginVoice(n), plugin + n * kPluginRecord, kPluginRecord);
    }
}

void convertEffectBlock(uint8_t* T, int block)
{
    // Type rule before the search.
    if (block == 2 && T[0] == 0x02 && T[1] == 0x10)
        T[1] = 0x18;
    if (block == 3) {
        if (T[0] == 0x0A && T[1] == 0x00)
            T[1] = 0x08;
        else if (T[0] == 0x0F && T[1] == 0x10)
            T[1] = 0x18;
    }
    if (block == 4)
        type0E50Rule(T, T + 3);
    // Taken after the type rules, so the row search sees the rewritten type.
    const int t = T[0] * 256 + T[1];

    int p[16] = {};
    if (isHq6EffectType(t)) {
        for (int i = 0; i < 16; ++i)
            p[i] = (T[2 + 2 * i] & 127) * 128 + (T[3 + 2 * i] & 127);
    } else {
        // An unlisted type is cleared and its parameters count as 0, but t keeps the old number
        // for the row search.
        T[0] = T[1] = 0;
    }

    int out[16];
    std::copy(std::begin(p), std::end(p), out);
    int row = -1;
    switch (block) {
    case 1: row = rowOf(hq6Block1Rows, t); break;
    case 2: row = rowOf(hq6Block2Rows, t); break;
    case 3: row = rowOf(hq6Block3Rows, t); break;
    default: row = rowOf(hq6Block4Rows, t); break;
    }
    // Block 4 without a usable row keeps its parameters in place, while blocks 1 to 3 fall back to
    // row 0.
    const bool remap = block != 4 || (row >= 0 && row != NoRow);
    if (remap) {
        if (row < 0)
            row = 0;
        const int16_t* defaults = nullptr;
        const uint8_t* map = nullptr;
        int sources = 10;
        switch (block) {
        case 1: defaults = hq6Block1Defaults[size_t(row)].data(); map = hq6Block1Map[size_t(row)].data(); break;
        case 2: defaults = hq6Block2Defaults[size_t(row)].data(); map = hq6Block2Map[size_t(row)].data(); break;
        case 3: defaults = hq6Block3Defaults[size_t(row)].data(); map = hq6Block3Map[size_t(row)].data(); break;
        default:
            defaults = hq6Block4Defaults[size_t(row)].data();
            map = hq6Block4Map[size_t(row)].data();
            sources = 16;
            break;
        }
        // Defaults go in first, so that the moved parameters can overwrite them. Negative entries
        // are markers and start as 0.
        for (int d = 0; d < 16; ++d)
            out[d] = defaults[d] >= 0 ? defaults[d] : 0;
        for (int i = 0; i < sources; ++i)
            if (map[i] < 16)
                out[map[i]] = p[i];
        if (block == 2) {
            // A value past a table's end cannot come from the older model:
            // the table's last entry stands for it.
            for (int d = 0; d < 16; ++d) {
                // The lookup needs the moved raw value, so it follows the move. For type 0x218, a
                // first parameter of 5 becomes 20.
                if (defaults[d] == ThroughA)
                    out[d] = hq6ValueTableA()[size_t(std::min(out[d], 127))];
                else if (defaults[d] == ThroughB)
                    out[d] = hq6ValueTableB()[size_t(std::min(out[d], 127))];
            }
        }
    }
    for (int i = 0; i < 16; ++i) {
        T[2 + 2 * i] = static_cast<uint8_t>((out[i] >> 7) & 127);
        T[3 + 2 * i] = static_cast<uint8_t>(out[i] & 127);
    }
}

uint8_t destinationRule(uint8_t b, int block3Type, int block4Type)
{
    // Numbers past the table name no destination of the older model.
    if (b >= 64)
        return 0;
    int x = hq6DestinationRenumber()[b];
    if (x >= 4 && x <= 19) {
        int row = rowOf(hq6Block3Rows, block3Type);
        if (row < 0)
            row = 0;
        // Block 3 of the older model has ten parameters; a destination past
        // them points at nothing.
        const int y = x - 4 < 10 ? hq6Block3Map[size_t(row)][size_t(x - 4)] : Drop;
        // With block 3 type 0x500, destination 8 is parameter 4, which moved to 5, so the result
        // is 9. The result stays below 20 and cannot enter the block 4 range below.
        x = y == Drop ? 0 : y + 4;
    }
    if (x >= 20 && x <= 35) {
        const int row = rowOf(hq6Block4Rows, block4Type);
        // Without a usable row the number stays, just as convertEffectBlock leaves the block's
        // parameters in place.
        if (row >= 0 && row != NoRow) {
            const int y = hq6Block4Map[size_t(row)][size_t(x - 20)];
            x = y == Drop ? 0 : y + 20;
        }
    }
    return static_cast<uint8_t>(x);
}

} // namespace ConverterRules
