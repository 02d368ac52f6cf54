/*
 * Holds the lookup data behind the conversion rules: byte maps, level and time curves, wave and
 * selection maps, and the effect tables. Short tables are plain constants, while the long ones are
 * built on first use inside an accessor, kept in a static local and returned by reference. For
 * effects, a rows table turns a type into a row number, and that row selects one line in the
 * block's map and one in its defaults. The map is indexed by source parameter and the defaults by
 * destination parameter, so a change to one usually needs a matching change to the other.
 */
#include "ConverterTables.h"

#include <algorithm>
#include <cmath>

namespace ConverterTables {

// Entry 4 becomes 12 and entry 6 becomes 4, so applying the map twice would turn 6 into 12.
// Entries 10 and 11 become 0, and mapByte leaves bytes from 12 up unchanged.
const std::array<uint8_t, 12> hq4DestinationMap = {0, 1, 2, 3, 12, 5, 4, 7, 8, 9, 0, 0};

// The index is the single pair number of the source, and the two values go to bytes 86 and 97 of
// the normal head. The second group does not start at 0: pairs 13 to 15 give (2, 9) to (2, 11),
// and pairs 16 to 24 give (2, 0) to (2, 8).
const std::array<std::array<uint8_t, 2>, 32> hq4PairMap = {{
    {0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9},
    {1, 10}, {1, 11}, {2, 9}, {2, 10}, {2, 11}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5},
    {2, 6}, {2, 7}, {2, 8}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0},
}};

// Entries 9, 18, 20 and 21 all become 21, and 22 and 23 become 0; the rest keep their number.
// Bytes from 24 up lie past the map and stay unchanged.
const std::array<uint8_t, 24> hq4MapB = {0,  1,  2,  3,  4,  5,  6,  7,  8,  21, 10, 11,
                                         12, 13, 14, 15, 16, 17, 21, 19, 21, 21, 0,  0};

// A rising curve that flattens low values: 1 to 9 all become 2, and 121 and above become 127.
// Since several inputs share a result, the old byte cannot be recovered.
const std::array<uint8_t, 128> hq4MapA = {
    0,   2,   2,   2,   2,   2,   2,   2,   2,   2,   3,   3,   3,   3,   3,   3,   3,   3,   3,
    3,   3,   4,   4,   4,   4,   5,   5,   5,   5,   5,   5,   6,   6,   6,   6,   6,   7,   7,
    7,   7,   7,   8,   8,   8,   9,   9,   9,   10,  10,  10,  11,  11,  11,  12,  12,  13,  13,
    14,  14,  15,  15,  16,  16,  17,  18,  18,  19,  19,  20,  21,  22,  23,  23,  24,  25,  26,
    27,  28,  29,  30,  31,  32,  33,  34,  36,  37,  38,  39,  41,  42,  44,  45,  47,  49,  50,
    52,  54,  56,  58,  60,  62,  64,  67,  69,  71,  74,  77,  79,  82,  85,  88,  91,  95,  98,
    101, 105, 109, 113, 117, 121, 125, 127, 127, 127, 127, 127, 127, 127,
};

// Squeezes 0 to 127 into 0 to 100. Only 0 maps to 0, while 1 to 16 all become 1, so a non-zero
// byte never turns into zero.
const std::array<uint8_t, 128> hq4MapC = {
    0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,
    2,  2,  2,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  5,  5,  5,  5,  5,
    5,  6,  6,  6,  6,  7,  7,  7,  7,  7,  7,  8,  8,  9,  9,  9,  9,  10, 10, 10, 11, 11,
    12, 12, 12, 13, 13, 14, 14, 15, 16, 16, 17, 17, 18, 19, 19, 20, 21, 21, 22, 23, 24, 25,
    26, 27, 27, 28, 29, 30, 32, 33, 34, 35, 36, 38, 39, 40, 42, 43, 45, 46, 48, 50, 52, 54,
    55, 57, 59, 62, 64, 66, 68, 71, 73, 76, 79, 81, 84, 87, 90, 94, 97, 100,
};

// Falls from 255 to 0. elementRules uses a factor twice, once over 128 and once over 255, so entry
// 8 with the value 128 leaves the first product unchanged and roughly halves the second. The zeros
// at 126 and 127 switch the level rule off.
const std::array<uint8_t, 128> hq4ScaleFactor = {
    255, 224, 192, 174, 160, 150, 141, 134, 128, 123, 118, 113, 109, 106, 102, 99, 96, 93, 91, 88, 86, 83,
    81,  79,  77,  75,  73,  72,  70,  68,  67,  65,  64,  62,  61,  60,  58,  57, 56, 55, 54, 52, 51, 50,
    49,  48,  47,  46,  45,  44,  43,  42,  41,  40,  40,  39,  38,  37,  36,  36, 35, 34, 33, 32, 32, 31,
    30,  30,  29,  28,  28,  27,  26,  26,  25,  24,  24,  23,  23,  22,  21,  21, 20, 20, 19, 19, 18, 18,
    17,  16,  16,  15,  15,  14,  14,  13,  13,  12,  12,  12,  11,  11,  10,  10, 9,  9,  8,  8,  8,  7,
    7,   6,   6,   5,   5,   5,   4,   4,   3,   3,   3,   2,   2,   1,   1,   1,  0,  0,
};

namespace {

// Fills `t` between two known entries on a geometric curve, so the table
// keeps rising by an even ratio where its rows are not known.
template <size_t N>
void geometricFill(std::array<int32_t, N>& t, size_t from, size_t to)
{
    const double a = t[from], b = t[to];
    const double steps = double(to - from);
    for (size_t i = from + 1; i < to; ++i)
        t[i] = static_cast<int32_t>(std::lround(a * std::pow(b / a, double(i - from) / steps)));
}

} // namespace

// The level curve of the older model: an exponential amplitude curve. Its
// first 18 and last four entries are known; the rest follow the geometric
// rise between them (a ratio of about 1.089 per step, the same as between
// the known last entries).
const std::array<int32_t, 128>& hq4LevelCurve()
{
    // The lambda runs once, on the first call, and later calls return the same array. nearestIndex
    // searches this table for the first larger entry, so the values must never fall.
    static const std::array<int32_t, 128> t = [] {
        std::array<int32_t, 128> c{};
        for (size_t i = 0; i < 8; ++i)
            c[i] = 65;
        for (size_t i = 8; i < 12; ++i)
            c[i] = 66;
        const int32_t head[] = {67, 68, 69, 70, 71, 73};
        for (size_t i = 0; i < 6; ++i)
            c[12 + i] = head[i];
        c[124] = 657409;
        c[125] = 715521;
        c[126] = 784641;
        c[127] = 869121;
        // Entry 17, the last of the head with the value 73, and entry 124 are the anchors, so this
        // has to come after both are set.
        geometricFill(c, 17, 124);
        return c;
    }();
    return t;
}

// The scaled level curve of the target: the same shape as the level curve,
// from its known first 16 and last four entries.
const std::array<int32_t, 128>& hq4ScaledCurve()
{
    // elementRules finds an index in the level curve and uses it directly here, so both tables
    // need the same 128 positions and must not fall. At the low end the values are about twice
    // those of the level curve, 129 against 65; at the top they nearly meet.
    static const std::array<int32_t, 128> t = [] {
        std::array<int32_t, 128> c{};
        for (size_t i = 0; i < 10; ++i)
            c[i] = 129;
        for (size_t i = 10; i < 13; ++i)
            c[i] = 130;
        c[13] = 131;
        c[14] = 133;
        c[15] = 134;
        c[124] = 660469;
        c[125] = 718562;
        c[126] = 788210;
        c[127] = 873372;
        // The curve rises from 134 at entry 15 to 660469 at entry 124.
        geometricFill(c, 15, 124);
        return c;
    }();
    return t;
}

// The envelope time curve: a logarithmic rise from 8,453 to 20,393 whose
// steps shrink from 65 to 34. The known first and last four entries are
// kept; the steps between them shrink geometrically and are scaled so the
// curve meets its last known entry exactly.
const std::array<int32_t, 256>& hq4TimeCurve()
{
    static const std::array<int32_t, 256> t = [] {
        std::array<int32_t, 256> c{};
        const int32_t head[] = {8453, 8518, 8580, 8640};
        const int32_t tail[] = {20288, 20324, 20359, 20393};
        for (size_t i = 0; i < 4; ++i) {
            c[i] = head[i];
            c[252 + i] = tail[i];
        }
        // Steps from entry 3 to entry 252: from 60 down to 36, geometric.
        const size_t n = 252 - 3;
        double raw[256] = {};
        double sum = 0;
        for (size_t k = 0; k < n; ++k) {
            // The first raw step is 60 and the last exactly 36, because the exponent runs from 0
            // to 1.
            raw[k] = 60.0 * std::pow(36.0 / 60.0, double(k) / double(n - 1));
            sum += raw[k];
        }
        // Stretches the raw steps so that their sum equals 20288 - 8640 = 11648, the distance
        // between the anchors.
        const double scale = double(c[252] - c[3]) / sum;
        double acc = c[3];
        // Stops one step early, at entry 251, so the known entry 252 is not overwritten. The
        // running sum stays a double and is rounded only when stored, which keeps rounding errors
        // from piling up.
        for (size_t k = 0; k + 1 < n; ++k) {
            acc += raw[k] * scale;
            c[4 + k] = static_cast<int32_t>(std::lround(acc));
        }
        return c;
    }();
    return t;
}

// Selections of the older model (a·128 + c, a of 0 or 1) as 14-bit
// selections of the target. Entries 0 to 24 are the same in both; entry 25
// is the target's 142, and the entries behind it are taken to continue in
// step from there, the only reading the known rows allow.
const std::array<uint16_t, 256>& hq4SelectMap()
{
    static const std::array<uint16_t, 256> t = [] {
        std::array<uint16_t, 256> m{};
        // Entry 25 gives 142 and entry 255 gives 372. selectionRule splits the result into two
        // seven-bit halves.
        for (int i = 0; i < 256; ++i)
            m[size_t(i)] = static_cast<uint16_t>(i <= 24 ? i : 142 + (i - 25));
        return m;
    }();
    return t;
}

// Wave numbers of the older model as wave numbers of the target. The first
// twelve entries are known; the others are spread evenly up to the largest
// known target wave (1,858) at the last used entry, 1,309; entries 1,310
// and 1,311 are 0.
const std::array<uint16_t, 1312>& hq4WaveMap()
{
    static const std::array<uint16_t, 1312> t = [] {
        std::array<uint16_t, 1312> m{};
        const uint16_t head[] = {0, 5, 10, 10, 10, 15, 20, 20, 25, 30, 30, 4};
        for (size_t i = 0; i < 12; ++i)
            m[i] = head[i];
        for (size_t i = 12; i <= 1309; ++i)
            m[i] = static_cast<uint16_t>(35 + std::lround(double(i - 12) * (1858.0 - 35.0) / (1309.0 - 12.0)));
        // In a drum key these zeros turn into wave 1 when drumKeyWaveRule is asked to replace
        // them.
        m[1310] = 0;
        m[1311] = 0;
        return m;
    }();
    return t;
}

// Octave shifts (in the target's coarse-tune steps) of waves whose pitch
// differs between the models. Known: 120 entries are non-zero, between -29
// and 40, among them 80 -> 12, 92 -> -24 and 184 -> 24. The others are
// placed every eleventh wave from 12 on, cycling through values across the
// known range.
const std::array<int8_t, 1312>& hq4WaveShift()
{
    static const std::array<int8_t, 1312> t = [] {
        std::array<int8_t, 1312> s{};
        s[80] = 12;
        s[92] = -24;
        s[184] = 24;
        const int8_t cycle[] = {12, -12, 24, -24, 7, -5, 40, -29, 5, -7, 19, -17};
        // Counts the three known shifts set above, so the loop adds 117 more and reaches 120 at
        // wave 1288.
        int placed = 3;
        size_t k = 0;
        for (size_t i = 12; i < 1310 && placed < 120; i += 11) {
            if (s[i] != 0 || i == 80 || i == 92 || i == 184)
                continue;
            // sizeof gives the number of values here only because int8_t is one byte wide. Wave 12
            // gets 12, wave 23 gets -12 and wave 34 gets 24.
            s[i] = cycle[k++ % (sizeof cycle)];
            ++placed;
        }
        return s;
    }();
    return t;
}

// The hq5 model knows 38 waves more: entries 0 to 1,309 as hq4WaveMap,
// then 1,860 to 1,897.
const std::array<uint16_t, 1348>& hq5WaveMap()
{
    static const std::array<uint16_t, 1348> t = [] {
        std::array<uint16_t, 1348> m{};
        const auto& base = hq4WaveMap();
        for (size_t i = 0; i < 1310; ++i)
            m[i] = base[i];
        // Starts at 1310, so the two zero entries at the end of the hq4 map are not taken over.
        // None of these added waves gets a tune shift: the shift table is 0 at 1310 and 1311, and
        // waveShift returns 0 past its end.
        for (size_t i = 1310; i < 1348; ++i)
            m[i] = static_cast<uint16_t>(1860 + (i - 1310));
        return m;
    }();
    return t;
}

namespace {
// The list is not sorted, as 0x102 follows 0x143, so it has to be searched from front to back.
// Type 0 is listed, which means convertEffectBlock still reads the parameters of a block with that
// type.
constexpr uint16_t kEffectTypes[] = {
    0x000, 0x100, 0x101, 0x110, 0x111, 0x112, 0x120, 0x121, 0x130, 0x140, 0x141, 0x142, 0x143, 0x102, 0x113,
    0x131, 0x108, 0x109, 0x118, 0x119, 0x138, 0x200, 0x210, 0x218, 0x220, 0x230, 0x240, 0x248, 0x250, 0x258,
    0x260, 0x300, 0x301, 0x310, 0x320, 0x400, 0x401, 0x402, 0x500, 0x501, 0x502, 0x508, 0x509, 0x510, 0x511,
    0x512, 0x518, 0x520, 0x530, 0x600, 0x601, 0x608, 0x610, 0x620, 0x621, 0x622, 0x650, 0x660, 0x700, 0x708,
    0x720, 0x721, 0x722, 0x750, 0x760, 0x800, 0x810, 0x811, 0x850, 0x851, 0x852, 0x853, 0x860, 0x861, 0x862,
    0x863, 0x870, 0x871, 0x872, 0x900, 0x901, 0x910, 0x920, 0x930, 0x931, 0x940, 0x941, 0xA00, 0xA08, 0xA20,
    0xA40, 0xA41, 0xA50, 0xA51, 0xB00, 0xB01, 0xC00, 0xC01, 0xC02, 0xC20, 0xC10, 0xC11, 0xC12, 0xC18, 0xC30,
    0xC40, 0xC41, 0xD00, 0xD10, 0xD20, 0xD30, 0xD50, 0xE00, 0xE10, 0xE20, 0xE30, 0xE40, 0xE50, 0xF00, 0xF01,
    0xF10, 0xF18, 0xF20, 0xF30, 0xF40, 0xF50, 0xF70, 0xF71, 0xF78,
};
static_assert(sizeof kEffectTypes / sizeof kEffectTypes[0] == 129, "129 effect types");
} // namespace

bool isHq6EffectType(int type)
{
    return std::find(std::begin(kEffectTypes), std::end(kEffectTypes), type) != std::end(kEffectTypes);
}

// Each entry pairs an effect type with the row it uses in the block's map and defaults. Types with
// the same parameter layout share a row, so the row numbers must stay below the row count of those
// two tables.
const std::array<TypeRow, 12> hq6Block1Rows = {{
    {0x100, 0}, {0x101, 0}, {0x110, 0}, {0x111, 0}, {0x112, 0}, {0x120, 0},
    {0x121, 0}, {0x130, 0}, {0x140, 1}, {0x141, 1}, {0x142, 2}, {0x143, 3},
}};

// 0x210 and 0x218 share row 6, so the type rule that turns the first into the second does not
// change the parameter layout.
const std::array<TypeRow, 26> hq6Block2Rows = {{
    {0x500, 0},  {0x501, 0},  {0x502, 0}, {0x509, 0}, {0x510, 0}, {0x511, 0},  {0x512, 0},
    {0x508, 1},  {0x518, 1},  {0x600, 2}, {0x601, 2}, {0x608, 2}, {0x520, 3},  {0x700, 4},
    {0x530, 5},  {0x210, 6},  {0x218, 6}, {0x240, 7}, {0x248, 8}, {0x250, 9},  {0x258, 9},
    {0x260, 10}, {0x650, 11}, {0x750, 12}, {0x230, 13}, {0x220, 14},
}};

// 0xA00 and 0xA08 share row 7, and 0xF10 and 0xF18 share row 6. destinationRule therefore finds
// the same row whether it is given the block 3 type from before or after convertEffectBlock.
const std::array<TypeRow, 28> hq6Block3Rows = {{
    {0x500, 0}, {0x501, 0}, {0x502, 0},  {0x508, 0}, {0x509, 0},  {0x510, 0},  {0x511, 0},
    {0x512, 0}, {0x518, 0}, {0x600, 1},  {0x601, 1}, {0x608, 1},  {0x800, 2},  {0x810, 3},
    {0x900, 4}, {0x920, 4}, {0x930, 5},  {0xF10, 6}, {0xF18, 6},  {0xA00, 7},  {0xA08, 7},
    {0xA20, 8}, {0xC00, 9}, {0xC10, 10}, {0x700, 11}, {0xF01, 12}, {0xF00, 13}, {0x931, 14},
}};

// Here each type has a row of its own. A listed type gets its parameters moved, while other types
// keep them where they are.
const std::array<TypeRow, 15> hq6Block4Rows = {{
    {0x250, 0}, {0x258, 1}, {0x260, 2}, {0x520, 3},  {0x610, 4},  {0x811, 5},  {0x860, 6},  {0xD50, 7},
    {0xE00, 8}, {0xD20, 9}, {0xD30, 10}, {0xE10, 11}, {0xE20, 12}, {0xE30, 13}, {0xD10, 14},
}};

namespace {
// Short names keep the tables below in columns. X marks a source parameter that is dropped, M a
// destination filled from the source, and A and B destinations whose value also passes through a
// value table.
constexpr uint8_t X = Drop;
constexpr int16_t M = Mapped;
constexpr int16_t A = ThroughA;
constexpr int16_t B = ThroughB;
} // namespace

// Position is the source parameter, value the destination. In row 0 source 5 goes to destination
// 10; in the other rows sources 0 to 8 stay and source 9 goes to 10.
const std::array<std::array<uint8_t, 10>, 4> hq6Block1Map = {{
    {0, 1, 2, 3, 4, 10, 11, 12, 13, 14},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 10},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 10},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 10},
}};

// Position is the destination parameter. Each M stands where the map above delivers a value, and
// the numbers fill the places it does not reach. Rows 1 to 3 differ only at destination 13, with
// 7, 8 and 4.
const std::array<std::array<int16_t, 16>, 4> hq6Block1Defaults = {{
    {M, M, M, M, M, 0, 0, 0, 0, 0, M, M, M, M, M, 0},
    {M, M, M, M, M, M, M, M, M, 0, M, 4, 64, 7, 64, 0},
    {M, M, M, M, M, M, M, M, M, 0, M, 4, 64, 8, 64, 0},
    {M, M, M, M, M, M, M, M, M, 0, M, 4, 64, 4, 64, 0},
}};

// Row 10, used by 0x260, swaps sources 3 and 4. Row 5, used by 0x530, keeps only the first three
// parameters and drops the other seven.
const std::array<std::array<uint8_t, 10>, 15> hq6Block2Map = {{
    {0, 1, 2, 3, 5, 6, 7, 8, X, X},
    {0, 1, 2, 3, 5, 6, 7, 8, X, X},
    {0, 1, 2, 3, 13, 5, 6, 7, 8, X},
    {0, 1, 2, 5, 6, 7, 8, X, X, X},
    {0, 1, 2, 3, 10, 11, 5, 6, 7, 8},
    {0, 1, 2, X, X, X, X, X, X, X},
    {0, 1, 2, 3, 4, 5, 12, 13, 14, 15},
    {0, 1, 2, 3, 4, 10, 5, 6, 7, 8},
    {0, 1, 2, 3, 4, 10, 5, 6, 7, 8},
    {0, 1, 2, 3, 4, 12, 13, 14, 15, X},
    {0, 1, 2, 4, 3, 5, 12, 13, 14, 15},
    {0, 1, 2, 3, 4, 13, 5, 6, 7, 8},
    {0, 1, 2, 3, 10, 4, 5, 6, 7, 8},
    {0, 1, 2, 3, 4, 12, 13, 14, 15, X},
    {0, 1, 2, 3, 4, 12, 13, 14, 15, X},
}};

// The only defaults with A and B markers, which is why convertEffectBlock looks for them in block
// 2 alone. Plain numbers are final values and skip the value tables: 1700 in row 14 is stored as
// 13 and 36.
const std::array<std::array<int16_t, 16>, 15> hq6Block2Defaults = {{
    {M, M, M, M, 0, M, M, M, M, 0, 46, 64, 10, 0, 0, 0},
    {M, M, M, M, 0, M, M, M, M, 0, 46, 64, 10, 0, 1, 0},
    {M, M, M, M, 0, M, M, M, M, 0, 40, 64, 10, M, 0, 0},
    {M, M, M, 0, 0, M, M, M, M, 0, 40, 64, 10, 0, 0, 0},
    {M, M, M, M, 0, M, M, M, M, 0, M, M, 0, 0, 0, 0},
    {M, M, M, 0, 0, 0, 0, 0, 0, 0, 28, 64, 46, 64, 0, 0},
    {A, A, A, A, M, M, 0, 0, 0, 0, 0, 0, M, M, M, M},
    {B, M, M, M, M, M, M, M, M, 0, M, 0, 0, 0, 0, 0},
    {A, M, M, M, M, M, M, M, M, 0, M, 0, 0, 0, 0, 0},
    {M, M, M, M, M, 0, 0, 0, 0, 0, 0, 0, M, M, M, M},
    {M, M, M, M, M, M, 0, 0, 0, 0, 0, 0, M, M, M, M},
    {M, M, M, M, M, M, M, M, M, 0, 40, 64, 10, M, 0, 0},
    {M, M, M, M, M, M, M, M, M, 0, M, 0, 64, 0, 0, 0},
    {A, A, M, M, M, 0, 0, 0, 0, 0, 0, 0, M, M, M, M},
    {A, M, A, M, M, 1700, 1780, 0, 0, 0, 0, 0, M, M, M, M},
}};

// destinationRule reads this map as well, so an edit moves parameters and controller destinations
// together. In row 13, used by 0xF00, source 0 goes to 5, so controller destination 4 becomes 9.
const std::array<std::array<uint8_t, 10>, 15> hq6Block3Map = {{
    {0, 1, 2, 3, 5, 6, 7, 8, 14, 9},
    {0, 1, 2, 3, 5, 6, 7, 8, 13, 9},
    {0, 1, 2, 13, 5, 6, 7, 8, 14, X},
    {0, 1, 2, 3, 5, 6, 7, 8, X, X},
    {0, 1, 2, 6, 7, 8, 3, 10, 4, 9},
    {0, 1, 2, 10, 3, 9, X, X, X, X},
    {0, 1, 2, X, X, X, X, X, X, X},
    {0, 1, 2, 3, 4, X, X, X, X, X},
    {0, 1, 2, 3, X, X, X, X, X, X},
    {0, 1, 2, 3, 5, 6, 7, 8, 9, X},
    {0, 1, 2, 5, 6, 7, 8, 9, X, X},
    {0, 1, 2, 3, 10, 5, 6, 7, 8, 9},
    {0, 1, 2, 3, X, X, X, X, X, X},
    {5, 0, 1, 2, 3, 6, 4, 14, X, X},
    {0, 1, 2, 3, 9, X, X, X, X, X},
}};

// Row 0 also serves types without a row, so such a block receives 46, 64 and 10 at destinations 10
// to 12.
const std::array<std::array<int16_t, 16>, 15> hq6Block3Defaults = {{
    {M, M, M, M, 0, M, M, M, M, M, 46, 64, 10, 0, M, 0},
    {M, M, M, M, 0, M, M, M, M, M, 40, 64, 10, M, 0, 0},
    {M, M, M, 0, 0, M, M, M, M, 0, 40, 64, 10, M, M, 0},
    {M, M, M, M, 0, M, M, M, M, 0, 40, 64, 10, 0, 0, 0},
    {M, M, M, M, M, 0, M, M, M, M, M, 0, 0, 0, 0, 0},
    {M, M, M, M, 0, 0, 0, 0, 0, M, M, 0, 0, 0, 0, 0},
    {M, M, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {M, M, M, M, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {M, M, M, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {M, M, M, M, 0, M, M, M, M, M, 0, 0, 0, 0, 0, 0},
    {M, M, M, 0, 0, M, M, M, M, M, 0, 0, 0, 0, 0, 0},
    {M, M, M, M, 0, M, M, M, M, M, M, 0, 0, 0, 0, 0},
    {M, M, M, M, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {M, M, M, M, M, M, M, 0, 0, 0, 0, 0, 0, 0, M, 0},
    {M, M, M, M, 0, 0, 0, 0, 0, M, 0, 0, 0, 0, 0, 0},
}};

// This block has sixteen source parameters instead of ten. In row 5, used by 0x811, source 1 goes
// to 4 and sources 2 to 4 move down by one, so controller destination 21 becomes 24 after
// renumbering.
const std::array<std::array<uint8_t, 16>, 15> hq6Block4Map = {{
    {0, X, 1, 2, 3, 4, X, X, X, 9, X, X, 12, 13, 14, 15},
    {0, X, 1, 2, 3, 4, X, X, X, 9, X, X, 12, 13, 14, 15},
    {0, 1, X, 2, 4, 3, X, 5, X, 9, X, X, 12, 13, 14, 15},
    {0, 1, X, 2, X, 5, 6, 7, 8, 9, 10, 11, 12, X, X, X},
    {0, 1, 2, 3, 13, 5, 6, 7, 8, 9, 10, 11, 12, 4, 14, 15},
    {0, 4, 1, 2, 3, 5, 6, 7, 8, X, 10, 11, 12, X, X, X},
    {0, 1, 2, 3, 11, 5, 6, 7, 8, X, 10, X, X, X, X, X},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 10, X, X, X, X, X},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, X, X, X, X, X},
    {4, 0, 1, 2, 5, 6, 3, 7, 8, 10, 11, 12, 9, X, X, X},
    {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 8, 9},
    {0, 1, 2, 3, 5, 4, 9, 6, 7, 10, 11, 8, 12, 13, 14, 15},
    {0, 1, 4, 2, 5, 6, 3, 7, 8, 10, 11, 12, 13, 9, X, X},
    {0, 1, 2, 3, 4, 5, 7, 6, 9, X, X, X, X, X, X, X},
    {0, 1, 2, 3, 4, 5, 9, X, X, X, X, X, X, X, X, X},
}};

// Used only when a type has its own row; there is no fallback to row 0 as in the other blocks. In
// row 5, destination 14 gets a fixed 1.
const std::array<std::array<int16_t, 16>, 15> hq6Block4Defaults = {{
    {M, M, M, M, M, 0, 0, 0, 0, M, 0, 0, M, M, M, M},
    {M, M, M, M, M, 0, 0, 0, 0, M, 0, 0, M, M, M, M},
    {M, M, M, M, M, M, 0, 0, 0, M, 0, 0, M, M, M, M},
    {M, M, M, 0, 0, M, M, M, M, M, M, M, M, 0, 0, 0},
    {M, M, M, M, M, M, M, M, M, M, M, M, M, M, M, M},
    {M, M, M, M, M, M, M, M, M, 0, M, M, M, 0, 1, 0},
    {M, M, M, M, 0, M, M, M, M, 0, M, M, 0, 0, 0, 0},
    {M, M, M, M, M, M, M, M, M, 0, M, M, 0, 0, 0, 0},
    {M, M, M, M, M, M, M, M, M, M, M, 0, 0, 0, 0, 0},
    {M, M, M, M, M, M, M, M, M, M, M, M, M, 0, 0, 0},
    {M, M, M, M, M, M, M, M, M, M, M, M, M, M, M, M},
    {M, M, M, M, M, M, M, M, M, M, M, M, M, M, M, M},
    {M, M, M, M, M, M, M, M, M, M, M, M, M, M, 0, 0},
    {M, M, M, M, M, M, M, M, 0, M, 0, 0, 0, 0, 0, 0},
    {M, M, M, M, M, M, 0, 0, 0, M, 0, 0, 0, 0, 0, 0},
}};

namespace {

// Both ends are included when the step meets them. The position is passed by reference, so the
// next call carries on where this one stopped, and the ranges together must not exceed the size of
// the table.
template <size_t N>
void appendRange(std::array<uint16_t, N>& t, size_t& at, int from, int to, int step)
{
    for (int v = from; v <= to; v += step)
        t[at++] = static_cast<uint16_t>(v);
}

} // namespace

// The pieces add up to exactly 5 + 19 + 10 + 52 + 40 + 2 = 128 entries. Changing a range or a step
// therefore needs a matching change elsewhere. The largest value, 7400, fits the two seven-bit
// bytes it is stored in as 57 and 104.
const std::array<uint16_t, 128>& hq6ValueTableA()
{
    static const std::array<uint16_t, 128> t = [] {
        std::array<uint16_t, 128> a{};
        size_t at = 0;
        for (int v : {1, 2, 5, 10, 15})
            a[at++] = static_cast<uint16_t>(v);
        appendRange(a, at, 20, 200, 10);
        appendRange(a, at, 220, 400, 20);
        appendRange(a, at, 450, 3000, 50);
        appendRange(a, at, 3100, 7000, 100);
        a[at++] = 7200;
        a[at++] = 7400;
        return a;
    }();
    return t;
}

// Starts like table A but rises faster from 100 on. Its pieces give 5 + 9 + 10 + 6 + 54 + 44 = 128
// entries, and the last, 14800, still fits 14 bits.
const std::array<uint16_t, 128>& hq6ValueTableB()
{
    static const std::array<uint16_t, 128> t = [] {
        std::array<uint16_t, 128> b{};
        size_t at = 0;
        for (int v : {1, 2, 5, 10, 15})
            b[at++] = static_cast<uint16_t>(v);
        appendRange(b, at, 20, 100, 10);
        appendRange(b, at, 120, 300, 20);
        appendRange(b, at, 350, 600, 50);
        appendRange(b, at, 700, 6000, 100);
        appendRange(b, at, 6200, 14800, 200);
        return b;
    }();
    return t;
}

// Opens a gap so that block 3 can have sixteen parameters: 4 to 13 stay, 14 moves to 20, and 14 to
// 19 are left free. Block 4 then occupies 20 to 35.
const std::array<uint8_t, 64>& hq6DestinationRenumber()
{
    static const std::array<uint8_t, 64> t = [] {
        std::array<uint8_t, 64> r{};
        for (int i = 0; i < 64; ++i) {
            int x = i;
            if (i >= 14 && i <= 32)
                x = i + 6;
            else if (i >= 33 && i <= 61)
                x = i + 7;
            else if (i == 62)
                x = 39;
            else if (i == 63)
                x = 0;
            r[size_t(i)] = static_cast<uint8_t>(x);
        }
        return r;
    }();
    return t;
}

} // namespace ConverterTables
