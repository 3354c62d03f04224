#include "core/BlockMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnuk {
namespace {

constexpr double Pi = 3.14159265358979323846;

::testing::AssertionResult SameBits(double got, double want) {
    if (std::bit_cast<uint64_t>(got) == std::bit_cast<uint64_t>(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The transforms every mapping routine is taken through.
struct NamedTransform {
    const char* name;
    BlockTransform m;
};
const double C30 = std::cos(Pi / 6);
const double S30 = std::sin(Pi / 6);
const std::vector<NamedTransform> Transforms = {
    {"identity", {0, 0, 1, 0, 0, 1, 1}},
    {"translation", {5, -3, 1, 0, 0, 1, 1}},
    {"rotation 90", {0, 0, 0, -1, 1, 0, 1}},
    {"rotation 30 moved", {2, 1, C30, -S30, S30, C30, 1}},
    {"mirror in x", {0, 0, -1, 0, 0, 1, 1}},
    {"mirror in y", {1, 0, 1, 0, 0, -1, 1}},
    {"uniform scale 2", {0, 0, 2, 0, 0, 2, 1}},
    {"scale 2 by 1", {0, 0, 2, 0, 0, 1, 1}},
    {"scale 0.5 by 3 moved", {-1, 4, 0.5, 0, 0, 3, 1}},
    {"shear", {0, 0, 1, 1, 0, 1, 1}},
    {"rotated non-uniform", {0, 0, 2 * C30, -S30, 2 * S30, C30, 1}},
    {"mirror and scale", {0, 0, -3, 0, 0, 1, 1}},
};

TEST(BlockMappingPoint, MapsThroughMatrixMoveAndDivisor) {
    const struct {
        BlockTransform m;
        double x, y, X, Y;
    } cases[] = {
        {{0, 0, 1, 0, 0, 1, 1}, 1.5, -2, 1.5, -2}, {{5, 0, 1, 0, 0, 1, 2}, 1, 1, 3, 0.5},
        {{0, 0, 0, -1, 1, 0, 1}, 1, 0, 0, 1},      {{0, 0, -1, 0, 0, 1, 1}, 2, 3, -2, 3},
        {{1, 1, 2, 0, 0, 3, 1}, 1, 1, 3, 4},       {{0, 0, 1, 2, 3, 4, 0.5}, 1, 1, 6, 14},
    };
    for (const auto& c : cases) {
        double X = 0, Y = 0;
        MapPoint(c.x, c.y, c.m, X, Y);
        EXPECT_EQ(X, c.X);
        EXPECT_EQ(Y, c.Y);
        // A line maps end by end, exactly as the points do.
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        MapLine(c.x, c.y, -c.y, 0.25, c.m, X1, Y1, X2, Y2);
        double wantX = 0, wantY = 0;
        MapPoint(-c.y, 0.25, c.m, wantX, wantY);
        EXPECT_TRUE(SameBits(X1, X) && SameBits(Y1, Y));
        EXPECT_TRUE(SameBits(X2, wantX) && SameBits(Y2, wantY));
    }
}

TEST(BlockMappingPoint, OutputsMayAliasTheInputs) {
    double x = 1, y = 2;
    MapPoint(x, y, {0, 0, 0, -1, 1, 0, 1}, x, y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, 1);
}

TEST(BlockMappingTranslation, EveryMatrixElementWithin1e14OfTheIdentity) {
    const struct {
        BlockTransform m;
        bool pure;
    } cases[] = {
        {{7, -9, 1, 0, 0, 1, 3}, true},
        {{0, 0, 1 + 1e-14, 0.9e-14, -0.9e-14, 1 - 1e-14, 1}, true},
        {{0, 0, 1 + 2e-14, 0, 0, 1, 1}, false},
        {{0, 0, 1, 1.1e-14, 0, 1, 1}, false},
        {{0, 0, 1, 0, -1.1e-14, 1, 1}, false},
        {{0, 0, 1, 0, 0, 1 - 2e-14, 1}, false},
        {{0, 0, -1, 0, 0, 1, 1}, false},
        {{0, 0, 2, 0, 0, 2, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPureTranslation(c.m), c.pure) << c.m.b1 << " " << c.m.b2;
}

TEST(BlockMappingTranslation, TreeNodeGivesMoveAndMatrix) {
    TEntJwwBlockTree node;
    node.x = 10;
    node.y = 20;
    node.r1 = 1;
    node.r2 = 2;
    node.r3 = 3;
    node.r4 = 4;
    EXPECT_EQ(BlockTransformOf(node), (BlockTransform{10, 20, 1, 2, 3, 4, 1}));
    EXPECT_EQ(BlockTransformOf(node, 5).sc, 5);
}

// --- Arcs ---

struct Arc {
    double cx, cy, r, h, s, w, t;
};

// The world point of an arc at a parameter angle.
void ArcPointAt(const Arc& a, double p, double& x, double& y) {
    const double lx = a.r * std::cos(p);
    const double ly = a.r * a.h * std::sin(p);
    x = a.cx + lx * std::cos(a.t) - ly * std::sin(a.t);
    y = a.cy + lx * std::sin(a.t) + ly * std::cos(a.t);
}

// The same point carried through the matrix and move (never the divisor).
void MappedArcPointAt(const Arc& a, const BlockTransform& m, double p, double& x, double& y) {
    double wx = 0, wy = 0;
    ArcPointAt(a, p, wx, wy);
    x = m.b1 * wx + m.b2 * wy + m.bx;
    y = m.b3 * wx + m.b4 * wy + m.by;
}

Arc AsArc(const MappedArc& a) {
    return {a.cx, a.cy, a.r, a.h, a.s, a.w, a.t};
}

const Arc ArcInputs[] = {
    {0, 0, 1, 1, 0, Pi / 2, 0},         // quarter of the unit circle
    {1, 2, 2, 0.5, 0.2, 1.5, 0.3},      // tilted elliptic arc
    {-3, 1, 1.5, 0.8, 1, -0.7, 2.5},    // negative sweep
    {0.5, -0.5, 4, 0.25, 5, 3, -1},     // start past 3 pi/2, over the zero direction
    {2, 2, 1, 1.5, 0.4, 2 * Pi - 1, 0}, // flattening above 1, nearly whole
};

// A scale without shear, for which the axis is read off directly rather than searched.
bool DirectCase(const BlockTransform& m) {
    return std::fabs(std::fabs(m.b1) - std::fabs(m.b4)) <= 1e-14 && m.b2 == 0 && m.b3 == 0;
}

TEST(BlockMappingArc, MappedArcCoversTheMappedPointsUnderEveryTransform) {
    for (const auto& [name, m] : Transforms) {
        // Near its maximum the mapped radius changes only in the second order of the angle, so
        // distances in double precision fix the searched axis to about 1e-8 only.
        const double tol = DirectCase(m) ? 1e-12 : 1e-7;
        for (const Arc& in : ArcInputs) {
            SCOPED_TRACE(std::string(name) + ", arc at " + std::to_string(in.cx));
            const MappedArc got = MapArc(0, in.cx, in.cy, in.r, in.h, in.s, in.w, in.t, m);
            const Arc out = AsArc(got);
            EXPECT_NEAR(got.cx, m.b1 * in.cx + m.b2 * in.cy + m.bx, 1e-12);
            EXPECT_NEAR(got.cy, m.b3 * in.cx + m.b4 * in.cy + m.by, 1e-12);
            EXPECT_GE(got.t, 0);
            // An angle just below 2 pi may round to the double nearest 2 pi.
            EXPECT_LE(got.t, 2 * Pi + 1e-15);
            EXPECT_GE(got.s, 0);
            EXPECT_LE(got.s, 2 * Pi + 1e-15);
            EXPECT_GE(got.w, 0);
            EXPECT_LE(got.w, 2 * Pi);

            // Every mapped point of the old ellipse lies on the new one.
            for (int k = 0; k < 12; ++k) {
                double px = 0, py = 0;
                MappedArcPointAt(in, m, k * Pi / 6, px, py);
                const double dx = px - got.cx;
                const double dy = py - got.cy;
                const double u = dx * std::cos(got.t) + dy * std::sin(got.t);
                const double v = -dx * std::sin(got.t) + dy * std::cos(got.t);
                EXPECT_NEAR(std::pow(u / got.r, 2) + std::pow(v / (got.r * got.h), 2), 1, tol);
            }

            // An affine map turns the parameter circle rigidly: the sweep keeps its size, and
            // the new arc runs between the mapped ends (from the mapped end when the transform
            // reverses the orientation) through the mapped middle.
            EXPECT_NEAR(got.w, std::fabs(in.w), tol);
            const double lo = in.w < 0 ? in.s + in.w : in.s;
            const double hi = in.w < 0 ? in.s : in.s + in.w;
            const bool reverses = m.b1 * m.b4 - m.b2 * m.b3 < 0;
            const struct {
                double oldParam, newParam;
            } pins[] = {
                {reverses ? hi : lo, got.s},
                {reverses ? lo : hi, got.s + got.w},
                {in.s + in.w / 2, got.s + got.w / 2},
            };
            for (const auto& pin : pins) {
                double wantX = 0, wantY = 0, gotX = 0, gotY = 0;
                MappedArcPointAt(in, m, pin.oldParam, wantX, wantY);
                ArcPointAt(out, pin.newParam, gotX, gotY);
                EXPECT_NEAR(gotX, wantX, tol);
                EXPECT_NEAR(gotY, wantY, tol);
            }
        }
    }
}

TEST(BlockMappingArc, SearchFindsTheLongestRadiusAndNeverUsesTheDivisor) {
    // Unless the matrix is a scale without shear, the radius is the longest one the search
    // finds, so the new flattening is at most 1, also for an arc flattened above 1. The divisor
    // sc is ignored throughout.
    for (const auto& [name, m0] : Transforms) {
        for (const Arc& in : ArcInputs) {
            SCOPED_TRACE(std::string(name) + ", arc at " + std::to_string(in.cx));
            BlockTransform m = m0;
            m.sc = 4;
            const MappedArc got = MapArc(0, in.cx, in.cy, in.r, in.h, in.s, in.w, in.t, m);
            m.sc = 1;
            EXPECT_EQ(got, MapArc(0, in.cx, in.cy, in.r, in.h, in.s, in.w, in.t, m));
            if (DirectCase(m)) continue;
            EXPECT_LE(got.h, 1 + 1e-12);
            // The first pass samples the parameters 0..pi only, and the later passes stay within
            // pi/9 of it: the parameter of the long axis, recovered from the mapped start, lies
            // there too (the one opposite, just as long, is never taken).
            const bool reverses = m.b1 * m.b4 - m.b2 * m.b3 < 0;
            const double a1 = in.w < 0 ? in.s + in.w : in.s;
            const double a2 = in.w < 0 ? in.s : in.s + in.w;
            double best = std::fmod(reverses ? got.s + a2 : a1 - got.s, 2 * Pi);
            if (best < -Pi / 9) best += 2 * Pi;
            if (best >= 2 * Pi - Pi / 9) best -= 2 * Pi;
            EXPECT_LE(best, Pi + Pi / 9);
            for (int k = 0; k < 360; ++k) {
                double px = 0, py = 0;
                MappedArcPointAt(in, m, k * Pi / 180, px, py);
                EXPECT_LE(std::hypot(px - got.cx, py - got.cy), got.r * (1 + 1e-12));
            }
        }
    }
}

TEST(BlockMappingArc, EdgeCases) {
    const struct {
        const char* what;
        int32_t full;
        Arc in;
        BlockTransform m;
        MappedArc want;
    } cases[] = {
        {"mirror in x: direct, tilt pi, orientation reversed",
         0,
         {0, 0, 1, 1, 0, Pi / 2, 0},
         {0, 0, -1, 0, 0, 1, 1},
         {0, 0, 1, 1, 3 * Pi / 2, Pi / 2, Pi}},
        {"mirror in x, whole ellipse: start and sweep kept",
         1,
         {0, 0, 1, 1, 0, Pi / 2, 0},
         {0, 0, -1, 0, 0, 1, 1},
         {0, 0, 1, 1, 0, Pi / 2, Pi}},
        {"uniform scale 2",
         0,
         {1, 1, 3, 1, 0.5, 1, 0},
         {0, 0, 2, 0, 0, 2, 1},
         {2, 2, 6, 1, 0.5, 1, 0}},
        {"scale 2 by 1 of a circle: flattening 0.5",
         0,
         {0, 0, 1, 1, 0, Pi / 2, 0},
         {0, 0, 2, 0, 0, 1, 1},
         {0, 0, 2, 0.5, 0, Pi / 2, 0}},
        {"rotation by 90 of an ellipse",
         0,
         {0, 0, 2, 0.5, 0, Pi / 2, 0},
         {0, 0, 0, -1, 1, 0, 1},
         {0, 0, 2, 0.5, 0, Pi / 2, Pi / 2}},
        {"negative sweep starts at its far end",
         0,
         {0, 0, 1, 1, 1, -0.5, 0},
         {0, 0, 1, 0, 0, 1, 1},
         {0, 0, 1, 1, 0.5, 0.5, 0}},
        {"translation",
         0,
         {1, 2, 3, 0.5, 0.25, 1, 0.75},
         {10, -20, 1, 0, 0, 1, 7},
         {11, -18, 3, 0.5, 0.25, 1, 0.75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MappedArc got =
            MapArc(c.full, c.in.cx, c.in.cy, c.in.r, c.in.h, c.in.s, c.in.w, c.in.t, c.m);
        EXPECT_NEAR(got.cx, c.want.cx, 1e-14);
        EXPECT_NEAR(got.cy, c.want.cy, 1e-14);
        EXPECT_NEAR(got.r, c.want.r, 1e-14);
        EXPECT_NEAR(got.h, c.want.h, 1e-14);
        EXPECT_NEAR(got.s, c.want.s, 1e-14);
        EXPECT_NEAR(got.w, c.want.w, 1e-14);
        // For the rotated ellipse the search may settle on either end of the long axis.
        const double turn = std::fmod(got.t - c.want.t + 2 * Pi, Pi);
        EXPECT_NEAR(std::min(turn, Pi - turn), 0, 1e-14) << got.t;
    }
}

TEST(BlockMappingArc, WholeEllipseKeepsStartAndSweepBitForBit) {
    for (const auto& [name, m] : Transforms) {
        const MappedArc got = MapArc(1, 1, 2, 2, 0.5, -0.3, -7, 0.3, m);
        EXPECT_TRUE(SameBits(got.s, -0.3)) << name;
        EXPECT_TRUE(SameBits(got.w, -7)) << name;
    }
}

TEST(BlockMappingArc, EqualRadiiKeepTheFirstSampledAngle) {
    // Under a scale of 2 by 1 the parameters 0 and (about) pi give the same longest radius, and
    // the finer passes only graze it: only a strictly longer radius moves the best angle, so the
    // tilt and the start stay exactly 0.
    const MappedArc got = MapArc(0, 0, 0, 1, 1, 0, Pi / 2, 0, {0, 0, 2, 0, 0, 1, 1});
    EXPECT_TRUE(SameBits(got.t, 0));
    EXPECT_TRUE(SameBits(got.r, 2));
    EXPECT_TRUE(SameBits(got.s, 0));
}

TEST(BlockMappingArc, CollapseOntoALineGivesFlatteningZeroWithoutTrap) {
    const MappedArc got = MapArc(0, 0, 0, 1, 1, 0, Pi / 2, 0, {0, 0, 1, 0, 0, 0, 1});
    EXPECT_NEAR(got.r, 1, 1e-15);
    EXPECT_EQ(got.h, 0);
    EXPECT_EQ(got.cy, 0);
}

// --- Point entities ---

TEST(BlockMappingPointEntity, MarkerTurnsWithTheMappedXAxisOthersReset) {
    const struct {
        const char* what;
        int32_t style;
        BlockTransform m;
        double wantX, wantY;
        uint32_t wantCode;
        double wantRotation, wantScale;
    } cases[] = {
        {"marker, identity", 100, {0, 0, 1, 0, 0, 1, 1}, 1, 2, 7, 0.3, 1.5},
        {"marker, moved and divided", 100, {3, 4, 1, 0, 0, 1, 2}, 2, 3, 7, 0.3, 1.5},
        {"marker, rotation 90", 100, {0, 0, 0, -1, 1, 0, 1}, -2, 1, 7, 0.3 + Pi / 2, 1.5},
        {"marker, scale 2 by 3", 100, {0, 0, 2, 0, 0, 3, 1}, 2, 6, 7, 0.3, 1.5},
        // The x axis already points to pi; b1 < 0 adds pi once more, and nothing is reduced.
        {"marker, mirror in x", 100, {0, 0, -1, 0, 0, 1, 1}, -1, 2, 7, 0.3 + 2 * Pi, 1.5},
        {"marker, mirror in y", 100, {0, 0, 1, 0, 0, -1, 1}, 1, -2, 7, 0.3, 1.5},
        {"ordinary point, identity", 1, {0, 0, 1, 0, 0, 1, 1}, 1, 2, 0, 0, 1},
        {"ordinary point, rotation", 1, {0, 0, 0, -1, 1, 0, 1}, -2, 1, 0, 0, 1},
        {"style 0", 0, {5, 5, 1, 0, 0, 1, 1}, 6, 7, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MappedPoint got = MapPointEntity(c.style, 7, 1, 2, 0.3, 1.5, c.m);
        EXPECT_EQ(got.x, c.wantX);
        EXPECT_EQ(got.y, c.wantY);
        EXPECT_EQ(got.code, c.wantCode);
        EXPECT_NEAR(got.rotation, c.wantRotation, 2e-15);
        EXPECT_EQ(got.scale, c.wantScale);
    }
}

// --- Texts ---

struct TextCase {
    const char* what;
    BlockTransform m;
    double x1, y1, x2, y2; // unmapped base line
    double W, H, S;
    // wanted
    double X1, Y1, X2, Y2;
    double width, height, spacing;
    uint32_t type;
};

TEST(BlockMappingText, SizesFollowTheTransformAlongAndAcrossTheBaseLine) {
    const TextCase cases[] = {
        {"translation divides by sc and keeps the type",
         {4, 6, 1, 0, 0, 1, 2},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         2,
         3,
         7,
         3,
         1.5,
         1,
         0.25,
         12345},
        {"identity", {0, 0, 1, 0, 0, 1, 1}, 1, 1, 5, 1, 3, 2, 0.5, 1, 1, 5, 1, 3, 2, 0.5, 12345},
        {"uniform scale 2 keeps only the thousands of the type",
         {0, 0, 2, 0, 0, 2, 1},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         0,
         0,
         20,
         0,
         6,
         4,
         1,
         12000},
        {"rotation 90",
         {0, 0, 0, -1, 1, 0, 1},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         0,
         0,
         0,
         10,
         3,
         2,
         0.5,
         12000},
        {"mirror in x exchanges start and end",
         {0, 0, -1, 0, 0, 1, 1},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         -10,
         0,
         0,
         0,
         3,
         2,
         0.5,
         12000},
        {"mirror in y exchanges start and end",
         {0, 0, 1, 0, 0, -1, 1},
         0,
         1,
         10,
         1,
         3,
         2,
         0.5,
         10,
         -1,
         0,
         -1,
         3,
         2,
         0.5,
         12000},
        {"scale 2 by 3, horizontal text",
         {0, 0, 2, 0, 0, 3, 1},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         0,
         0,
         20,
         0,
         6,
         6,
         1,
         12000},
        {"scale 2 by 3, vertical text: width by 3, height by 2",
         {0, 0, 2, 0, 0, 3, 1},
         0,
         0,
         0,
         10,
         3,
         2,
         0.5,
         0,
         0,
         0,
         30,
         9,
         4,
         1.5,
         12000},
        {"scale with a divisor: the sizes are divided once, as the points are",
         {0, 0, 2, 0, 0, 2, 2},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         12000},
        {"rotation 90 with a divisor: sizes as under the pure translation of that divisor",
         {0, 0, 0, -1, 1, 0, 2},
         0,
         0,
         10,
         0,
         3,
         2,
         0.5,
         0,
         0,
         0,
         5,
         1.5,
         1,
         0.25,
         12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MappedText got = MapTextEntity(12345, c.x1, c.y1, c.x2, c.y2, c.W, c.H, c.S, c.m);
        EXPECT_NEAR(got.x1, c.X1, 1e-14);
        EXPECT_NEAR(got.y1, c.Y1, 1e-14);
        EXPECT_NEAR(got.x2, c.X2, 1e-14);
        EXPECT_NEAR(got.y2, c.Y2, 1e-14);
        EXPECT_NEAR(got.width, c.width, 1e-14);
        EXPECT_NEAR(got.height, c.height, 1e-14);
        EXPECT_NEAR(got.spacing, c.spacing, 1e-14);
        EXPECT_EQ(got.roundedWidth, c.width);
        EXPECT_EQ(got.roundedHeight, c.height);
        EXPECT_EQ(got.roundedSpacing, c.spacing);
        EXPECT_EQ(got.type, c.type);
    }
}

TEST(BlockMappingText, SizesRoundHalfUpToFourDecimalsWidthAndHeightAtLeastAStep) {
    const struct {
        double W, H, S;
        double width, height, spacing; // rounded
    } cases[] = {
        {1.23456, 2.34564, 0.12345, 1.2346, 2.3456, 0.1235},
        {0.00004, 0.00004, 0.00004, 0.0001, 0.0001, 0},
        {0.00005, 0.00006, 0.00006, 0.0001, 0.0001, 0.0001},
        {0, 0, 0, 0.0001, 0.0001, 0},
    };
    const BlockTransform moved{1, 1, 1, 0, 0, 1, 1};
    const BlockTransform turned{0, 0, 0, -1, 1, 0, 1};
    for (const auto& c : cases) {
        for (const BlockTransform& m : {moved, turned}) {
            const MappedText got = MapTextEntity(3, 0, 0, 10, 0, c.W, c.H, c.S, m);
            EXPECT_NEAR(got.width, c.W, 1e-15) << c.W;
            EXPECT_NEAR(got.height, c.H, 1e-15);
            EXPECT_NEAR(got.spacing, c.S, 1e-15);
            EXPECT_EQ(got.roundedWidth, c.width) << c.W;
            EXPECT_EQ(got.roundedHeight, c.height) << c.H;
            EXPECT_EQ(got.roundedSpacing, c.spacing) << c.S;
        }
    }
}

TEST(BlockMappingText, ZeroLengthBaseLineMeasuresHeightFromAHorizontalLine) {
    // With start and end on one point the text runs along 0 and the mapped base line has no
    // direction either: the height is taken against the horizontal through the mapped start.
    // Under a turn of 90 degrees it collapses and the rounded height is raised to a step.
    const MappedText got = MapTextEntity(0, 1, 1, 1, 1, 3, 2, 1, {0, 0, 0, -1, 1, 0, 1});
    EXPECT_NEAR(got.width, 3, 1e-14);
    EXPECT_NEAR(got.spacing, 1, 1e-14);
    EXPECT_EQ(got.height, 0);
    EXPECT_EQ(got.roundedHeight, 0.0001);
    EXPECT_EQ(got.x1, got.x2);
}

TEST(BlockMappingDimText, ReCentresTheValueTextUnlessOnlyMoved) {
    const struct {
        const char* what;
        BlockTransform m;
        Text text;
        double X1, Y1, X2, Y2;
    } cases[] = {
        // Rounded width 4 and spacing 1: "123" measures 3 * 2 + 2 * 0.5 = 7 about (10, 0).
        {"scale 2", {0, 0, 2, 0, 0, 2, 1}, u"123", 6.5, 0, 13.5, 0},
        // "寸法" measures 4 + 1 + 4 = 9.
        {"scale 2, full-width text", {0, 0, 2, 0, 0, 2, 1}, u"寸法", 5.5, 0, 14.5, 0},
        // The ends are exchanged first, so the text still reads left to right.
        // "12" with width 2 and spacing 0.5 measures 1 + 0.25 + 1 = 2.25.
        {"mirror in x", {0, 0, -1, 0, 0, 1, 1}, u"12", -6.125, 0, -3.875, 0},
        {"rotation 90", {0, 0, 0, -1, 1, 0, 1}, u"12", 0, 3.875, 0, 6.125},
        {"empty text sits on the midpoint", {0, 0, 2, 0, 0, 2, 1}, u"", 10, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MappedText got = MapDimText(2001, c.text, 0, 0, 10, 0, 2, 3, 0.5, c.m);
        const MappedText plain = MapTextEntity(2001, 0, 0, 10, 0, 2, 3, 0.5, c.m);
        EXPECT_NEAR(got.x1, c.X1, 1e-14);
        EXPECT_NEAR(got.y1, c.Y1, 1e-14);
        EXPECT_NEAR(got.x2, c.X2, 1e-14);
        EXPECT_NEAR(got.y2, c.Y2, 1e-14);
        EXPECT_EQ(got.roundedWidth, plain.roundedWidth);
        EXPECT_EQ(got.width, plain.width);
        EXPECT_EQ(got.type, 2000u);
    }
    // Only moved: nothing is re-centred.
    const BlockTransform moved{3, 0, 1, 0, 0, 1, 1};
    EXPECT_EQ(MapDimText(2001, u"12345", 0, 0, 10, 0, 2, 3, 0.5, moved),
              MapTextEntity(2001, 0, 0, 10, 0, 2, 3, 0.5, moved));
}

} // namespace
} // namespace tarnuk
