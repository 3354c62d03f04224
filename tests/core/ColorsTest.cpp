/*
 * Checks conversions between 0xAARRGGBB colours and Windows colour values, which hold red in the
 * lowest byte and blue in the third. Tables of literal pairs cover both directions and the
 * building of both forms from separate components, including components that do not fit a byte.
 * Going to ARGB sets alpha to 0xFF and going back drops it.
 */
#include "core/Colors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tarnuk {
namespace {

TEST(Colors, WindowsColourValueBecomesOpaqueArgb) {
    const struct {
        int32_t colorRef;
        uint32_t argb;
    } cases[] = {
        {0x0000FF, 0xFFFF0000u}, // pure red
        {0x00FF00, 0xFF00FF00u},
        {0xFF0000, 0xFF0000FFu},
        {0, 0xFF000000u},
        {0x123456, 0xFF563412u},
        {0x7F123456, 0xFF563412u}, // the top byte is ignored
        {0x00FFFFFF, 0xFFFFFFFFu},
        // Negative values: the byte terms keep the sign, the sum wraps.
        {-1, 0xFEFF0000u},
        {-257, 0xFEFEFF00u},
        {-0x123456, 0xFEA9CBEEu},
        {std::numeric_limits<int32_t>::min(), 0xFF000000u},
    };
    // -257 splits, rounding toward zero, into red -1, green -1 and blue 0, so 0xFF000000 - 0x10000
    // - 0x100 gives 0xFEFEFF00; masking the bytes would give 0xFFFFFEFF.
    for (const auto& c : cases)
        EXPECT_EQ(ColorRefToArgb(c.colorRef), c.argb) << c.colorRef;
}

TEST(Colors, ArgbBecomesAWindowsColourValueWithoutAlpha) {
    const struct {
        uint32_t argb;
        int32_t colorRef;
    } cases[] = {
        {0x80FF0000u, 0x0000FF}, {0xFF00FF00u, 0x00FF00}, {0x000000FFu, 0xFF0000},
        {0xFF563412u, 0x123456}, {0xFFFFFFFFu, 0xFFFFFF}, {0x12000000u, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArgbToColorRef(c.argb), c.colorRef) << c.argb;
        // Alpha is lost on the way, so just the opaque rows can come back unchanged.
        if (c.argb >> 24 == 0xFF) {
            EXPECT_EQ(ColorRefToArgb(c.colorRef), c.argb);
        }
    }
    // No component can be -1, so an output left unset shows.
    int32_t a = -1, r = -1, g = -1, b = -1;
    SplitArgb(0x80FF4001u, a, r, g, b);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 0x40);
    EXPECT_EQ(b, 0x01);
}

TEST(Colors, ComponentsAreCombinedWithoutMasking) {
    const struct {
        int32_t r, g, b;
        int32_t colorRef;
        uint32_t argb;
    } cases[] = {
        {255, 0, 0, 0x0000FF, 0xFFFF0000u},
        {0x12, 0x34, 0x56, 0x563412, 0xFF123456u},
        {256, 0, 0, 0x000100, 0x00000000u}, // red spills into alpha, which wraps
        {0, 256, 0, 0x010000, 0xFF010000u},
        {0, 0, 256, 0x1000000, 0xFF000100u},
        {-1, 0, 0, -1, 0xFEFF0000u},
        {0, 0, -1, -65536, 0xFEFFFFFFu},
        {0, 0, 0x8000, std::numeric_limits<int32_t>::min(), 0xFF008000u},
    };
    // Blue 0x8000 times 65536 reaches the sign bit of the colour value, but in ARGB it merely
    // spills into green as 0x80.
    for (const auto& c : cases) {
        EXPECT_EQ(RgbToColorRef(c.r, c.g, c.b), c.colorRef) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(RgbToArgb(c.r, c.g, c.b), c.argb) << c.r << " " << c.g << " " << c.b;
    }
}

} // namespace
} // namespace tarnuk
