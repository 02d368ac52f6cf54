/*
 * Pins single entries of the conversion tables and the rising order of the curves, so that a slip
 * in a table shows here and not as an odd byte in a converted file.
 */
#include "ConverterTables.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ConverterTables;

// The nearest-index searches need ascending curves; the known rows must
// stand where they were given.
TEST(ConverterTables, CurvesKeepTheirKnownRowsAndRise)
{
    const auto& level = hq4LevelCurve();
    EXPECT_EQ(level[0], 65);
    EXPECT_EQ(level[17], 73);
    EXPECT_EQ(level[127], 869121);
    const auto& scaled = hq4ScaledCurve();
    EXPECT_EQ(scaled[15], 134);
    EXPECT_EQ(scaled[124], 660469);
    const auto& time = hq4TimeCurve();
    EXPECT_EQ(time[3], 8640);
    EXPECT_EQ(time[252], 20288);
    EXPECT_TRUE(std::is_sorted(level.begin(), level.end()));
    EXPECT_TRUE(std::is_sorted(scaled.begin(), scaled.end()));
    // adjacent_find looks for a neighbour pair that does not rise; finding none means that no two
    // neighbours are equal, which is_sorted above would let pass.
    EXPECT_TRUE(std::adjacent_find(time.begin(), time.end(), std::greater_equal<>()) == time.end());
}

TEST(ConverterTables, WaveTables)
{
    const auto& shift = hq4WaveShift();
    EXPECT_EQ(std::count_if(shift.begin(), shift.end(), [](int8_t s) { return s != 0; }), 120);
    EXPECT_EQ(*std::min_element(shift.begin(), shift.end()), -29);
    EXPECT_EQ(*std::max_element(shift.begin(), shift.end()), 40);
    // Waves 80 and 92 are the ones test_converters.cpp uses for its shifts of 12 and -24.
    EXPECT_EQ(shift[80], 12);
    EXPECT_EQ(shift[92], -24);
    EXPECT_EQ(shift[184], 24);
    EXPECT_EQ(*std::max_element(hq4WaveMap().begin(), hq4WaveMap().end()), 1858);
    EXPECT_EQ(hq4WaveMap()[11], 4);
    EXPECT_EQ(hq4WaveMap()[1310], 0);
    EXPECT_EQ(hq5WaveMap()[1309], hq4WaveMap()[1309]);
    // Both ends fit steps of one: 1347 lies 37 further on than 1310, and 1860 + 37 = 1897.
    EXPECT_EQ(hq5WaveMap()[1310], 1860);
    EXPECT_EQ(hq5WaveMap()[1347], 1897);
    EXPECT_EQ(hq6ValueTableA()[127], 7400);
    EXPECT_EQ(hq6ValueTableB()[127], 14800);
    EXPECT_EQ(hq6DestinationRenumber()[14], 20);
    EXPECT_EQ(hq6DestinationRenumber()[33], 40);
    EXPECT_EQ(hq6DestinationRenumber()[62], 39);
}
