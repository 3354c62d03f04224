/*
 * Checks lines and arcs drawn with a dash pattern by comparing result codes, canvas logs and the
 * dash state kept in the renderer. A pattern is a list of lengths in world units: positive for a
 * dash, negative for a gap, zero for a dot; an amplitude turns it into a zig-zag. A line is
 * clipped to the view and then walked along the pattern, and the walk leaves its layer, type, end
 * point, segment and phase behind. The next line carries on from there if it has the same layer
 * and type and starts at that end. Arcs are cut into chords that go through the same walk, so the
 * pattern runs on along them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/ShapeFixture.h"

namespace tarnuk {
namespace {

// Line types of the cases: 2 and 3 carry the pattern under test, 4 has no segments.
constexpr int32_t Type = 2;
// Carries the same pattern as Type where only the type number should differ, and a pattern too
// fine to show where a solid line is wanted.
constexpr int32_t OtherType = 3;
constexpr int32_t SolidType = 4;
constexpr int32_t Layer = 0x17;

// A copy of the renderer's dash state, so that it can be compared before and after a call.
struct TDashState {
    int32_t layer, type;
    double x, y;
    // Index into the pattern's segments.
    int32_t segment;
    // Length already used of that segment, in world units, not what is left of it.
    double phase;
};

class LineTypeTest : public ShapeTest {
protected:
    void SetUp() override {
        ShapeTest::SetUp();
        SetView(10); // world (x, y) is pixel (10 x, 1000 - 10 y)
        SetType(SolidType, {});
    }

    // Writes a whole pattern into the slot of a line type, updating the period last, when the
    // segments are in place. Only the attribute table changes; the renderer's dash state stays, so
    // tests that swap patterns also call ResetDashPhase.
    void SetType(int32_t type, const std::vector<double>& segments, double amplitude = 0) {
        const int32_t slot = TGraAtt::LineTypeSlot(type);
        Att.SetDashCount(slot, static_cast<int32_t>(segments.size()));
        for (size_t i = 0; i < segments.size(); ++i)
            Att.SetDash(slot, static_cast<int32_t>(i), segments[i]);
        Att.SetDashAmplitude(slot, amplitude);
        Att.UpdateDashPeriod(slot);
    }

    TDashState State() const {
        return {G.DashLastLayer, G.DashLastType, G.DashLastX,
                G.DashLastY,     G.DashSegment,  G.DashPhase};
    }

    // Layer, type, segment and position are compared exactly. The phase gets a tolerance because
    // it is the outcome of floating-point steps along the line.
    static void ExpectState(const TDashState& s, const TDashState& e, const std::string& name) {
        EXPECT_EQ(s.layer, e.layer) << name;
        EXPECT_EQ(s.type, e.type) << name;
        EXPECT_EQ(s.x, e.x) << name;
        EXPECT_EQ(s.y, e.y) << name;
        EXPECT_EQ(s.segment, e.segment) << name;
        EXPECT_NEAR(s.phase, e.phase, 1e-9) << name;
    }
};

// Layer and type -1 match nothing the tests draw with, so the next line starts at the beginning of
// its pattern.
constexpr TDashState Reset{-1, -1, 0, 0, 0, 0};

struct TLineCase {
    const char* name;
    std::vector<double> pattern;
    double amplitude;
    double x1, y1, x2, y2;
    int32_t result;
    const char* log;
    int32_t segment; // the dash state after a walk; -1: the state stays reset
    double phase;
};

// In the first row the line is 7 units long and the period 3: dashes cover 10 to 12, 13 to 15 and
// 16 to 17, and the walk stops 1 unit into segment 0. The slope has length 5 (3-4-5), so its first
// dash of 2 ends at (11.2, 11.6), pixel (112, 884).
TEST_F(LineTypeTest, DashSequences) {
    // Patterns too fine to see are drawn solid. At 10 pixels per unit a longest gap of 0.2 is 2
    // pixels and is drawn, while 0.15 is 1.5 pixels and gives a solid line. A zig-zag goes solid
    // when its period (0.1 + 0.09 is 1.9 pixels) or its amplitude (0.15 is 1.5 pixels) is too
    // small.
    const TLineCase cases[] = {
        {"dashes and gaps",
         {2, -1},
         0,
         10,
         50,
         17,
         50,
         0,
         "moveto 100 500\nlineto 120 500\nmoveto 130 500\nlineto 150 500\nmoveto 160 500\n"
         "lineto 170 500\n",
         0,
         1},
        {"along a slope, ending at a dash end",
         {2, -1},
         0,
         10,
         10,
         13,
         14,
         0,
         "moveto 100 900\nlineto 112 884\nmoveto 118 876\nlineto 130 860\n",
         0,
         2},
        {"a dash of no length is a pixel",
         {3, -1, 0, -1},
         0,
         10,
         50,
         20,
         50,
         0,
         "moveto 100 500\nlineto 130 500\nmoveto 140 500\nlineto 141 500\nmoveto 150 500\n"
         "lineto 180 500\nmoveto 190 500\nlineto 191 500\n",
         3,
         1},
        {"the longest gap of 2 pixels is drawn",
         {3, -0.1, 1, -0.2},
         0,
         10,
         50,
         20,
         50,
         0,
         "moveto 100 500\nlineto 130 500\nmoveto 131 500\nlineto 141 500\nmoveto 143 500\n"
         "lineto 173 500\nmoveto 174 500\nlineto 184 500\nmoveto 186 500\nlineto 200 500\n",
         0,
         1.4},
        {"clipped to the view before the walk",
         {2, -1},
         0,
         -5,
         50,
         5,
         50,
         0,
         "moveto 0 500\nlineto 20 500\nmoveto 30 500\nlineto 50 500\n",
         0,
         2},
        // Dash ends to the left of the direction, gap ends to the right, the end on the line.
        {"random: a zig-zag",
         {1, -1},
         0.5,
         10,
         50,
         14,
         50,
         0,
         "moveto 100 500\nlineto 110 495\nmoveto 110 495\nlineto 120 505\nmoveto 120 505\n"
         "lineto 130 495\nmoveto 130 495\nlineto 140 500\n",
         1,
         1},
        {"random: a zero segment stays on the line",
         {1, 0, -1},
         0.5,
         10,
         50,
         14,
         50,
         0,
         "moveto 100 500\nlineto 110 495\nmoveto 110 495\nlineto 110 500\nmoveto 110 500\n"
         "lineto 120 505\nmoveto 120 505\nlineto 130 495\nmoveto 130 495\nlineto 130 500\n"
         "moveto 130 500\nlineto 140 500\n",
         2,
         1},
        {"random: a negative amplitude mirrors",
         {1, -1},
         -0.5,
         10,
         50,
         12,
         50,
         0,
         "moveto 100 500\nlineto 110 505\nmoveto 110 505\nlineto 120 500\n",
         1,
         1},
        {"random: going left turns the sides",
         {1, -1},
         0.5,
         14,
         50,
         12,
         50,
         0,
         "moveto 140 500\nlineto 130 505\nmoveto 130 505\nlineto 120 500\n",
         1,
         1},
        // Drawn solid, by DrawLine, with its result.
        {"no segments", {}, 0, 10, 50, 20, 50, 0, "moveto 100 500\nlineto 200 500\n", -1, 0},
        {"a zig-zag of a period under 2 pixels",
         {0.1, -0.09},
         0.5,
         10,
         50,
         20,
         50,
         0,
         "moveto 100 500\nlineto 200 500\n",
         -1,
         0},
        {"dashes only", {1, 2}, 0, 10, 50, 20, 50, 0, "moveto 100 500\nlineto 200 500\n", -1, 0},
        {"gaps under 2 pixels",
         {3, -0.1, 1, -0.15},
         0,
         10,
         50,
         20,
         50,
         0,
         "moveto 100 500\nlineto 200 500\n",
         -1,
         0},
        {"a zig-zag under 2 pixels high",
         {1, -1},
         0.15,
         10,
         50,
         20,
         50,
         0,
         "moveto 100 500\nlineto 200 500\n",
         -1,
         0},
        {"solid and outside", {0.1, -0.1}, 0, -10, 50, -5, 50, 1, "", -1, 0},
        // Early exits of the walk.
        {"outside", {2, -1}, 0, -10, 50, -5, 50, 1, "", -1, 0},
        {"2 pixels (|dx| + |dy|): a pixel at the start",
         {2, -1},
         0,
         10,
         50,
         10.1,
         50.1,
         2,
         "moveto 100 500\nlineto 101 500\n",
         -1,
         0},
        {"a coordinate that is not a number", {2, -1}, 0, 10, NaN, 20, 50, 3, "", -1, 0},
        {"an infinite coordinate", {2, -1}, 0, 10, 50, Inf, 50, 3, "", -1, 0},
        {"a segment that is not a number", {2, NaN}, 0, 10, 50, 20, 50, 3, "", -1, 0},
        {"an infinite segment", {2, -Inf}, 0, 10, 50, 20, 50, 3, "", -1, 0},
        {"an amplitude that is not a number", {2, -1}, NaN, 10, 50, 20, 50, 3, "", -1, 0},
    };
    for (const auto& c : cases) {
        SetType(Type, c.pattern, c.amplitude);
        // Needed in each round, since the state survives a change of pattern. Without it the rows
        // that expect a reset state would see the end of an earlier walk.
        G.ResetDashPhase();
        Canvas.Clear();
        EXPECT_EQ(G.DrawStyledLine(Layer, Type, c.x1, c.y1, c.x2, c.y2), c.result) << c.name;
        EXPECT_EQ(Canvas.Log(), c.log) << c.name;
        // A walked row is expected to end at its own x2, y2, so such a row may be clipped at its
        // start but not at its far end, where the clipped point would be stored instead.
        if (c.segment < 0)
            ExpectState(State(), Reset, c.name);
        else
            ExpectState(State(), {Layer, Type, c.x2, c.y2, c.segment, c.phase}, c.name);
    }
}

TEST_F(LineTypeTest, ResetDashPhase) {
    ExpectState(State(), Reset, "a new renderer");
    SetType(Type, {2, -1});
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 14, 50), 0);
    // 4 units are one period of 3 plus 1 unit of the next dash.
    ExpectState(State(), {Layer, Type, 14, 50, 0, 1}, "after a line");
    G.ResetDashPhase();
    ExpectState(State(), Reset, "reset");
}

TEST_F(LineTypeTest, PatternRunsOnLikeOneLine) {
    SetType(Type, {2, -1});
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 16, 50), 0);
    const std::string whole = Canvas.Log();
    EXPECT_EQ(whole, "moveto 100 500\nlineto 120 500\nmoveto 130 500\nlineto 150 500\n");

    G.ResetDashPhase();
    Canvas.Clear();
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 13, 50), 0);
    // 13 is exactly where the gap ends. The state stays on the gap with all of its length used
    // rather than moving to the next dash, and the second half must still start with a full dash.
    ExpectState(State(), {Layer, Type, 13, 50, 1, 1}, "first half");
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 13, 50, 16, 50), 0);
    ExpectState(State(), {Layer, Type, 16, 50, 1, 1}, "second half");
    EXPECT_EQ(Canvas.Log(), whole);
}

// One second line, drawn after a first from 10 to 14, and whether it should take up the first
// line's pattern.
struct TContinueCase {
    const char* name;
    int32_t layer, type;
    double x1;
    bool continues;
};

TEST_F(LineTypeTest, PatternContinuesOnlyWhereTheLastLineEnded) {
    SetType(Type, {2, -1});
    SetType(OtherType, {2, -1});
    // After 10..14 the walk is 1 into the dash; a continued 14..18 finishes it.
    const char* continued = "moveto 140 500\nlineto 150 500\nmoveto 160 500\nlineto 180 500\n";
    // A restart draws a full dash from 14 to 16 and ends 1 unit into the next. A continued line
    // first uses the 1 unit left, then ends with a full dash at 18, so the final phase of 2 or 1
    // tells the two apart.
    const char* restarted = "moveto 140 500\nlineto 160 500\nmoveto 170 500\nlineto 180 500\n";
    // The start may differ slightly from the stored end: 8e-15 still matches and 1e-13 does not.
    // Doubles near 14 are about 1.8e-15 apart, so both offsets survive the addition.
    const TContinueCase cases[] = {
        {"same layer, type and start", Layer, Type, 14, true},
        {"a start 8e-15 away", Layer, Type, 14 + 8e-15, true},
        {"a start 1e-13 away", Layer, Type, 14 + 1e-13, false},
        {"another line type", Layer, OtherType, 14, false},
        {"another layer", Layer + 1, Type, 14, false},
    };
    for (const auto& c : cases) {
        G.ResetDashPhase();
        // Redrawn for each row, because the second line moves the stored end to 18.
        ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 14, 50), 0);
        ExpectState(State(), {Layer, Type, 14, 50, 0, 1}, c.name);
        Canvas.Clear();
        EXPECT_EQ(G.DrawStyledLine(c.layer, c.type, c.x1, 50, 18, 50), 0) << c.name;
        EXPECT_EQ(Canvas.Log(), c.continues ? continued : restarted) << c.name;
        ExpectState(State(), {c.layer, c.type, 18, 50, 0, c.continues ? 2.0 : 1.0}, c.name);
    }
}

TEST_F(LineTypeTest, LineEndingAtADashEnd) {
    SetType(Type, {2, -1});
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 12, 50), 0);
    // The used-up dash stays current with phase 2, the full segment length, instead of becoming a
    // gap with phase 0. This is why the next line begins with a dot.
    ExpectState(State(), {Layer, Type, 12, 50, 0, 2}, "the dash used up");
    Canvas.Clear();
    // The rest of the dash has no length: one pixel, then the gap.
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 12, 50, 15, 50), 0);
    EXPECT_EQ(Canvas.Log(), "moveto 120 500\nlineto 121 500\nmoveto 130 500\nlineto 150 500\n");
    ExpectState(State(), {Layer, Type, 15, 50, 0, 2}, "again at a dash end");
}

struct TExitCase {
    const char* name;
    int32_t type;
    double x1, y1, x2, y2;
    int32_t result;
};

// Calls that return without walking must not disturb the pattern of a line that follows. Rows that
// stay in the view start at (14, 50), where the first line ended, so a walk made by mistake would
// move the state.
TEST_F(LineTypeTest, EarlyExitsKeepTheDashState) {
    SetType(Type, {2, -1});
    SetType(OtherType, {0.1, -0.09}); // drawn solid at 10 pixels per unit
    // The bad value sits in the pattern, not in the coordinates, so the refusal has to come after
    // the pattern is read.
    SetType(5, {2, NaN});
    const TExitCase cases[] = {
        {"outside", Type, -10, 50, -5, 50, 1},
        {"one pixel", Type, 14, 50, 14.1, 50, 2},
        {"a period drawn solid", OtherType, 14, 50, 20, 50, 0},
        {"a type without segments", SolidType, 14, 50, 20, 50, 0},
        {"not finite", Type, 14, 50, NaN, 50, 3},
        {"a pattern not finite", 5, 14, 50, 20, 50, 3},
    };
    for (const auto& c : cases) {
        G.ResetDashPhase();
        ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 14, 50), 0);
        // Taken after a real walk; a freshly reset state could not show that a call had wrongly
        // reset it.
        const TDashState before = State();
        EXPECT_EQ(G.DrawStyledLine(Layer, c.type, c.x1, c.y1, c.x2, c.y2), c.result) << c.name;
        ExpectState(State(), before, c.name);
    }
    // The tiny arc and the solid arc leave it too.
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 14, 50), 0);
    const TDashState before = State();
    // Sweep 0 makes the arc a single pixel, result 2. The mapped arc two lines down gets there
    // through its radius, 0.01 units or 0.1 pixels.
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, 10, 1, 0, 0, 0), 2);
    EXPECT_EQ(G.DrawStyledArc(Layer, OtherType, 50, 50, 10, 1, 0, 0, 1), 0);
    EXPECT_EQ(G.DrawStyledArcMapped(Layer, Type, 50, 50, 0.01, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1), 2);
    ExpectState(State(), before, "arcs");
}

TEST_F(LineTypeTest, WalkIsBoundedByTheView) {
    SetType(Type, {2, -1});
    // A line of 2e300 units is walked only over the 100 units of the view: 34 dashes.
    EXPECT_EQ(G.DrawStyledLine(Layer, Type, -1e300, 50, 1e300, 50), 0);
    EXPECT_EQ(CallCount("moveto"), 34u);
    // 100 = 33 * 3 + 1, so the walk ends 1 unit into the 34th dash. The stored end is the clipped
    // x = 100, not 1e300.
    ExpectState(State(), {Layer, Type, 100, 50, 0, 1}, "clipped end");

    // A view of 1e5 pixels is walked whole: dashes at 1, 7, ... 99997.
    SetType(Type, {4, -2});
    ViewRight = 1e5;
    ViewZoom = 1;
    Canvas.Clear();
    G.ResetDashPhase();
    EXPECT_EQ(G.DrawStyledLine(Layer, Type, 1, 50, 1e5 - 1, 50), 0);
    // The line is 99998 units long and the period 6: 16666 periods cover 99996, and the last 2
    // units begin one more dash.
    EXPECT_EQ(CallCount("moveto"), 16667u);

    // A view of 1e300 pixels would take more pieces than the limit: nothing is drawn.
    ViewRight = 1e300;
    Canvas.Clear();
    G.ResetDashPhase();
    // The limit is checked before the first piece is drawn, so the log stays empty and the state
    // stays reset.
    EXPECT_EQ(G.DrawStyledLine(Layer, Type, 1, 50, 1e299, 50), 3);
    EXPECT_EQ(Canvas.Log(), "");
    ExpectState(State(), Reset, "past the limit");
}

struct TChordCase {
    const char* name;
    double r, f, w, zoom;
    size_t chords;
};

TEST_F(LineTypeTest, ArcChordCounts) {
    // Every chord is one piece of a long dash, so each draws one line or pixel.
    SetType(Type, {1000, -2});
    // The length estimate is r * |w| * zoom pixels, multiplied by the flattening f only where f is
    // above 1. Half of it, rounded half to even, is the chord count, held between 2 and 72: 35.25
    // * 4 = 141 pixels gives 70.5 and so 70, and 10 * 2 * 4 = 80 gives 40.
    const TChordCase cases[] = {
        {"2.5 px: at least 2", 0.625, 1, 4, 1, 2},
        {"5 px: Round(2.5) is 2", 1.25, 1, 4, 1, 2},
        {"7 px: Round(3.5) is 4", 1.75, 1, 4, 1, 4},
        {"10 px", 2.5, 1, 4, 1, 5},
        {"10 px, sweep backwards", 2.5, 1, -4, 1, 5},
        {"141 px: Round(70.5) is 70", 35.25, 1, 4, 1, 70},
        {"143 px: Round(71.5) is 72", 35.75, 1, 4, 1, 72},
        {"144 px", 36, 1, 4, 1, 72},
        {"2000 px", 40, 1, 4, 12.5, 72},
        {"flattening 2 doubles the estimate", 10, 2, 4, 1, 40},
        {"flattening 0.5 leaves it", 10, 0.5, 4, 1, 20},
    };
    for (const auto& c : cases) {
        SetView(c.zoom);
        Canvas.Clear();
        G.ResetDashPhase();
        EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, c.r, c.f, 0, 0.3, c.w), 0) << c.name;
        // Counting moveto counts chords only because no chord crosses a pattern boundary: the
        // longest arc here is 160 units, well within the dash of 1000.
        EXPECT_EQ(CallCount("moveto"), c.chords) << c.name;
    }
}

struct TMappedChordCase {
    const char* name;
    double r, f, w;
    int32_t result;
    size_t chords;
};

TEST_F(LineTypeTest, MappedArcChordCounts) {
    SetType(Type, {1000, -2});
    SetView(1);
    // (x, y) -> (x, y - x + 50): the centre (50, 50) stays, (50 + d, 50 + d) goes to (50 + d, 50),
    // so the estimate is r f, whatever the sweep.
    const TMappedChordCase cases[] = {
        {"0.8 px: the centre's pixel", 0.8, 1, 4, 2, 1},
        {"1 px: the centre's pixel", 0.5, 2, 4, 2, 1},
        {"1.5 px: 2 chords", 1.5, 1, 4, 0, 2},
        {"10 px", 10, 1, 4, 0, 5},
        {"10 px over a short sweep", 10, 1, 0.5, 0, 5},
        {"10 px from the flattening", 20, 0.5, 4, 0, 5},
    };
    for (const auto& c : cases) {
        Canvas.Clear();
        G.ResetDashPhase();
        EXPECT_EQ(G.DrawStyledArcMapped(Layer, Type, 50, 50, c.r, c.f, 0, 0.3, c.w, 0, 50, 1, 0, -1,
                                        1, 1),
                  c.result)
            << c.name;
        EXPECT_EQ(CallCount("moveto"), c.chords) << c.name;
        if (c.result == 2) {
            // The pixel is at the mapped centre, which this mapping leaves at (50, 50).
            EXPECT_EQ(Canvas.Log(), "moveto 50 50\nlineto 51 50\n") << c.name;
        }
    }
}

TEST_F(LineTypeTest, ArcEdgeCases) {
    SetType(Type, {2, -1});
    // Type 5 has one infinite segment behind two good ones, so the whole pattern has to be
    // checked.
    SetType(5, {2, -1, Inf});
    // Sweep 0: a pixel at the centre when it is inside.
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, 10, 1, 0, 0, 0), 2);
    EXPECT_EQ(Canvas.Log(), "moveto 500 500\nlineto 501 500\n");
    Canvas.Clear();
    // The result is 2 even with the centre outside the view. That nothing was drawn shows in the
    // next log comparison, which finds only the later pixel.
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 150, 50, 10, 1, 0, 0, 0), 2);
    // An estimate of exactly 2 pixels is still the pixel case.
    SetView(8);
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 20, 30, 0.125, 1, 0, 0, 2), 2);
    // The estimate is 0.125 * 2 * 8 = 2 pixels, and the centre (20, 30) lies at x = 160 and, from
    // a base line of 800, y = 560.
    EXPECT_EQ(Canvas.Log(), "moveto 160 560\nlineto 161 560\n");
    SetView(10);
    Canvas.Clear();
    // Every chord outside.
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 200, 50, 10, 1, 0, 0, 6), 1);
    // The mapping adds 150 to x, so an arc that would be in view before mapping ends up outside;
    // the test for visibility has to use mapped points.
    EXPECT_EQ(G.DrawStyledArcMapped(Layer, Type, 50, 50, 10, 1, 0, 0, 6, 150, 0, 1, 0, 0, 1, 1), 1);
    EXPECT_EQ(Canvas.Log(), "");
    // Not finite, also after mapping.
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, NaN, 1, 0, 0, 1), 3);
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, 10, 1, 0, 0, Inf), 3);
    EXPECT_EQ(G.DrawStyledArc(Layer, 5, 50, 50, 10, 1, 0, 0, 1), 3);
    EXPECT_EQ(G.DrawStyledArcMapped(Layer, Type, 50, 50, 10, 1, 0, 0, 1, 0, 0, NaN, 0, 0, 1, 1), 3);
    // The arguments are all finite, but 1e308 times a coordinate near 50 overflows to infinity.
    EXPECT_EQ(G.DrawStyledArcMapped(Layer, Type, 50, 50, 10, 1, 0, 0, 1, 0, 0, 1e308, 0, 0, 1e308,
                                    1e-308),
              3);
    EXPECT_EQ(Canvas.Log(), "");
}

TEST_F(LineTypeTest, PeriodOfTwoPixelsIsSolid) {
    // A dot and a gap of 2 pixels: the gap would show, the period decides.
    SetView(8);
    // The period is 0 + 0.25 units, 2 pixels at this zoom. A gap of 2 pixels is drawn when the
    // period is longer, as in DashSequences, so this separates the two limits.
    SetType(OtherType, {0, -0.25});
    EXPECT_EQ(G.DrawStyledLine(Layer, OtherType, 10, 50, 20, 50), 0);
    EXPECT_EQ(Canvas.Log(), "moveto 80 400\nlineto 160 400\n");
    // Covers both ways to a solid arc: a type without segments and a period too short to show. A
    // second renderer on its own canvas draws the plain arc, and results and logs must be the
    // same.
    for (const int32_t type : {SolidType, OtherType}) {
        TRecordingCanvas plain;
        TGraph1 P{&plain};
        Canvas.Clear();
        EXPECT_EQ(G.DrawStyledArc(Layer, type, 50, 50, 30, 0.5, 0.2, 0.3, 2),
                  P.DrawEllipseArc(50, 50, 30, 0.5, 0.2, 0.3, 2));
        EXPECT_EQ(
            G.DrawStyledArcMapped(Layer, type, 50, 50, 30, 0.5, 0.2, 0.3, 2, 5, 0, 1, 0.5, 0, 1, 1),
            P.DrawEllipseArcMapped(50, 50, 30, 0.5, 0.2, 0.3, 2, 5, 0, 1, 0.5, 0, 1, 1));
        // Keeps the comparison below from passing on two empty logs.
        EXPECT_FALSE(Canvas.Calls().empty());
        EXPECT_EQ(Canvas.Log(), plain.Log()) << type;
    }
    ExpectState(State(), Reset, "solid");
}

TEST_F(LineTypeTest, PatternRunsOnAlongTheChords) {
    // A quarter circle of radius 30 at 4 pixels per unit: 188 pixels, 72 chords of 0.654 units,
    // so a walk restarted at every chord would end at the chord's length.
    SetView(4);
    SetType(Type, {3, -2});
    // Length of one chord, 2 r sin(step / 2), with the quarter circle cut into 72 steps. The
    // pattern is measured along the chords, not along the true arc.
    const double chord = 2 * 30 * std::sin(Pi / 2 / 72 / 2);
    // 72 * 0.6545 is about 47.12, and with a period of 5 the walk ends about 2.12 into a period.
    const double walked = std::fmod(72 * chord, 5);
    // The expectations below assume the walk ends in the dash of 3, segment 0. If the numbers are
    // changed so that it ends in the gap, this stops the test first.
    ASSERT_LT(walked, 3);
    for (const bool mapped : {false, true}) {
        G.ResetDashPhase();
        const int32_t r = mapped ? G.DrawStyledArcMapped(Layer, Type, 50, 50, 30, 1, 0, 0, Pi / 2,
                                                         0, 0, 1, 0, 0, 1, 1)
                                 : G.DrawStyledArc(Layer, Type, 50, 50, 30, 1, 0, 0, Pi / 2);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(G.DashSegment, 0) << mapped;
        EXPECT_NEAR(G.DashPhase, walked, 1e-9) << mapped;
        EXPECT_NEAR(G.DashLastX, 50, 1e-12) << mapped;
        EXPECT_NEAR(G.DashLastY, 80, 1e-12) << mapped;
    }
}

TEST_F(LineTypeTest, CanvasFailureStopsTheWalk) {
    SetType(Type, {2, -1});
    ASSERT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 14, 50), 0);
    // The line about to fail starts where this one ended, so it would continue the pattern. The
    // state may be stored only once a walk succeeds.
    const TDashState before = State();
    Canvas.FailOn("lineto");
    Canvas.Clear();
    EXPECT_EQ(G.DrawStyledLine(Layer, Type, 14, 50, 24, 50), 3);
    EXPECT_EQ(CallCount("lineto"), 1u); // the first piece failed, no second was tried
    ExpectState(State(), before, "failed line");
    // Clearing the log leaves the failure set, which the arc below relies on.
    Canvas.Clear();
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, 30, 1, 0, 0, 3), 3);
    // The error also ends the loop over the chords: after the first failed piece no further chord
    // is tried.
    EXPECT_EQ(CallCount("lineto"), 1u);
    ExpectState(State(), before, "failed arc");
}

TEST_F(LineTypeTest, NoAttributeTable) {
    // The patterns are kept in this table. Without it the calls return 3 and do not fall back to a
    // solid line.
    GAtt = nullptr;
    EXPECT_EQ(G.DrawStyledLine(Layer, Type, 10, 50, 20, 50), 3);
    EXPECT_EQ(G.DrawStyledArc(Layer, Type, 50, 50, 10, 1, 0, 0, 1), 3);
    EXPECT_EQ(G.DrawStyledArcMapped(Layer, Type, 50, 50, 10, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1), 3);
    EXPECT_EQ(Canvas.Log(), "");
}

} // namespace
} // namespace tarnuk
