#pragma once

// Value tables of the sibling-file converters. Tables the older models fix
// in full are literal; the long curves and maps of which only some rows are
// known are built once from those rows (see ConverterTables.cpp).

#include <array>
#include <cstddef>
#include <cstdint>

namespace ConverterTables {

// A marked place of an effect defaults row: filled by the parameter map,
// directly (Mapped) or through value table A or B.
constexpr int16_t Mapped = -1;
constexpr int16_t ThroughA = -2;
constexpr int16_t ThroughB = -3;
// A parameter map entry that drops the source parameter.
constexpr uint8_t Drop = 255;
// A block-4 row that leaves the parameters as they are.
constexpr int NoRow = 256;

extern const std::array<uint8_t, 12> hq4DestinationMap;
extern const std::array<std::array<uint8_t, 2>, 32> hq4PairMap;
extern const std::array<uint8_t, 24> hq4MapB;
extern const std::array<uint8_t, 128> hq4MapA;
extern const std::array<uint8_t, 128> hq4MapC;
extern const std::array<uint8_t, 128> hq4ScaleFactor;

const std::array<int32_t, 128>& hq4LevelCurve();
const std::array<int32_t, 128>& hq4ScaledCurve();
const std::array<int32_t, 256>& hq4TimeCurve();
const std::array<uint16_t, 256>& hq4SelectMap();
const std::array<uint16_t, 1312>& hq4WaveMap();
const std::array<int8_t, 1312>& hq4WaveShift();
const std::array<uint16_t, 1348>& hq5WaveMap();

// Effect blocks of hq6 and hq5 voices.
bool isHq6EffectType(int type);
struct TypeRow {
    uint16_t type;
    uint16_t row;
};
extern const std::array<TypeRow, 12> hq6Block1Rows;
extern const std::array<TypeRow, 26> hq6Block2Rows;
extern const std::array<TypeRow, 28> hq6Block3Rows;
extern const std::array<TypeRow, 15> hq6Block4Rows;
extern const std::array<std::array<uint8_t, 10>, 4> hq6Block1Map;
extern const std::array<std::array<int16_t, 16>, 4> hq6Block1Defaults;
extern const std::array<std::array<uint8_t, 10>, 15> hq6Block2Map;
extern const std::array<std::array<int16_t, 16>, 15> hq6Block2Defaults;
extern const std::array<std::array<uint8_t, 10>, 15> hq6Block3Map;
extern const std::array<std::array<int16_t, 16>, 15> hq6Block3Defaults;
extern const std::array<std::array<uint8_t, 16>, 15> hq6Block4Map;
extern const std::array<std::array<int16_t, 16>, 15> hq6Block4Defaults;
const std::array<uint16_t, 128>& hq6ValueTableA();
const std::array<uint16_t, 128>& hq6ValueTableB();
const std::array<uint8_t, 64>& hq6DestinationRenumber();

// The row of `type` in a rows table (the first pair wins), or -1.
template <size_t N>
int rowOf(const std::array<TypeRow, N>& rows, int type)
{
    for (const TypeRow& r : rows)
        if (r.type == type)
            return r.row;
    return -1;
}

} // namespace ConverterTables
