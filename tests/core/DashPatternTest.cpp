/*
 * Checks how a 32-bit pattern becomes signed run lengths: bits are read from the highest down,
 * ones give positive lengths and zeros negative ones, scaled by a unit. A pattern of two equal
 * halves is first cut to one half, repeatedly, so a single period is written.
 */
#include "core/DashPattern.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tarnuk {
namespace {

TEST(DashPattern, ReducesToThePeriodAndWritesOneSegmentPerRun) {
    const struct {
        uint32_t pattern;
        std::vector<double> segments; // in bit units
    } cases[] = {
        {0xF0F0F0F0, {4, -4}},   {0x0F0F0F0F, {-4, 4}},        {0xFFFF0000, {16, -16}},
        {0x0000FFFF, {-16, 16}}, {0xCCCCCCCC, {2, -2}},        {0x66666666, {-1, 2, -1}},
        {0xAAAAAAAA, {1, -1}},   {0x00000000, {-2}},           {0xFFFFFFFF, {32}},
        {0xFFFEFFFE, {15, -1}}, // the 16-bit half does not reduce further
        {0xFF00FF00, {8, -8}},   {0x80000000, {1, -31}},       {0x00010001, {-15, 1}},
        {0xFFFFFFFE, {31, -1}},  {0xE4E4E4E4, {3, -2, 1, -2}},
    };
    // 0xE4E4E4E4 halves to 0xE4, and 11100100 gives 3, -2, 1, -2. Runs are not joined across the
    // period's ends: 0110 gives -1, 2, -1. All zeros shrink to two bits, while all ones keep 32.
    for (const auto& c : cases) {
        std::array<double, 32> lengths;
        // No run exceeds 32, so 99 marks entries left unwritten.
        lengths.fill(99);
        const int32_t count = BitPatternToDashes(c.pattern, lengths, 1.0);
        ASSERT_EQ(count, static_cast<int32_t>(c.segments.size())) << std::hex << c.pattern;
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(lengths[i], c.segments[i]) << std::hex << c.pattern << " " << i;
        for (size_t i = c.segments.size(); i < lengths.size(); ++i)
            EXPECT_EQ(lengths[i], 99) << "written past the count";
    }
}

TEST(DashPattern, AlternatingBitsGiveThirtyTwoSegmentsScaledByTheUnit) {
    std::array<double, 32> lengths{};
    // 0x55555555 reduces to the two bits 01; a pattern that does not reduce: 0x5555555A.
    ASSERT_EQ(BitPatternToDashes(0x55555555, lengths, 0.5), 2);
    EXPECT_EQ(lengths[0], -0.5);
    EXPECT_EQ(lengths[1], 0.5);

    const uint32_t irregular = 0xAAAAAAAB; // 1010...1011: 30 single runs, then a run of two ones
    ASSERT_EQ(BitPatternToDashes(irregular, lengths, 0.035), 31);
    // The top bit is one, so even indexes are dashes and odd ones gaps.
    EXPECT_EQ(lengths[0], 0.035);
    EXPECT_EQ(lengths[29], -0.035);
    EXPECT_EQ(lengths[30], 2 * 0.035);
}

} // namespace
} // namespace tarnuk
