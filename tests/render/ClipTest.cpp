#include "render/Clip.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

// The rectangle of every case: x 0..10, y 0..10.
constexpr double X0 = 0, Y0 = 0, X1 = 10, Y1 = 10;

struct TOutCodeCase {
    double x, y;
    int32_t code;
};

TEST(OutCode, EdgesAndTheirTolerance) {
    const TOutCodeCase cases[] = {
        {5, 5, 0},       {0, 5, 1},       {1e-13, 5, 1},      {1e-11, 5, 0},
        {-3, 5, 1},      {10, 5, 2},      {10 - 1e-13, 5, 2}, {10 - 1e-11, 5, 0},
        {5, 0, 4},       {5, 1e-13, 4},   {5, 10, 8},         {5, 10 - 1e-13, 8},
        {-1, 11, 1 | 8}, {11, -1, 2 | 4}, {0, 0, 1 | 4},      {10, 10, 2 | 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(OutCode(c.x, c.y, X0, Y0, X1, Y1), c.code);
        EXPECT_EQ(PointOutside(c.x, c.y, X0, Y0, X1, Y1), c.code == 0 ? 0 : 2);
    }
}

struct TClipCase {
    const char* name;
    double x1, y1, x2, y2;
    int32_t result;
    double ex1, ey1, ex2, ey2; // the ends afterwards
};

TEST(ClipLine, Cases) {
    const TClipCase cases[] = {
        {"both inside, untouched", 1.1, 2.2, 8.8, 9.9, 0, 1.1, 2.2, 8.8, 9.9},
        {"along the left edge", 0, 2, 0, 8, 2, 0, 2, 0, 8},
        {"both above", 2, 11, 8, 12, 2, 2, 11, 8, 12},
        {"inside to the left: second end on x = 0", 5, 5, -5, 7, 1, 5, 5, 0, 6},
        {"outside to inside: first end moved", -5, 5, 5, 5, 1, 0, 5, 5, 5},
        {"through both sides", -5, 2, 15, 2, 1, 0, 2, 10, 2},
        // Left and below; after the move to x = 0 the end is inside in y: no second move.
        {"bit 1, then 4 on the recomputed code", 5, 5, -5, -1, 1, 5, 5, 0, 2},
        // Left and below; still below after the move to x = 0: moved to y = 0 as well.
        {"bit 1, then bit 4", 5, 5, -1, -10, 1, 5, 5, 3, 0},
        // Right and above; the move to x = 10 leaves it above: then y = 10.
        {"bit 2, then bit 8", 5, 5, 11, 20, 1, 5, 5, 7, 10},
        // Through the upper left corner: the first end moves to x = 0, then (on the recomputed
        // code) to y = 10, and ends on the corner, which counts as outside.
        {"through a corner", -1, 11, 1, 9, 1, 0, 10, 1, 9},
        // Both ends clipped onto (-1, 0), beside the lower left corner: collapsed, left clipped.
        {"collapsed", -2, 1, 1, -2, 2, -1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipLine(x1, y1, x2, y2, X0, Y0, X1, Y1), c.result);
        EXPECT_EQ(x1, c.ex1);
        EXPECT_EQ(y1, c.ey1);
        EXPECT_EQ(x2, c.ex2);
        EXPECT_EQ(y2, c.ey2);
    }
}

TEST(ClipLine, NearlyVerticalEndMovesOnlyInY) {
    // |dx| = 9e-13: no move to x = 0; the end left of the rectangle and above it goes to y = 10
    // and stays left of it.
    double x1 = 1.2e-12, y1 = 5, x2 = 3e-13, y2 = 15;
    EXPECT_EQ(OutCode(x1, y1, X0, Y0, X1, Y1), 0);
    EXPECT_EQ(OutCode(x2, y2, X0, Y0, X1, Y1), 1 | 8);
    EXPECT_EQ(ClipLine(x1, y1, x2, y2, X0, Y0, X1, Y1), 1);
    EXPECT_EQ(x1, 1.2e-12);
    EXPECT_EQ(y1, 5);
    EXPECT_EQ(y2, 10);
    EXPECT_EQ(OutCode(x2, y2, X0, Y0, X1, Y1), 1 | 8);
}

TEST(ClipLine, SecondEndFromTheUnclippedFirstEnd) {
    // Computed from the clipped first end the second end's y would come out one unit in the
    // last place higher (1.7119760479041914).
    double x1 = -5.3, y1 = 8.4, x2 = 11.4, y2 = 1.1;
    EXPECT_EQ(ClipLine(x1, y1, x2, y2, X0, Y0, X1, Y1), 1);
    EXPECT_EQ(x2, 10);
    EXPECT_EQ(y2, 1.7119760479041912);
}

} // namespace
} // namespace tarnuk
