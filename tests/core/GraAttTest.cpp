/*
 * Exercises TGraAtt, which keeps attributes for layers, pens and line types, by writing through
 * its setters and checking both getters and public fields. PenSlot and LineTypeSlot turn a number
 * into an array slot, or -1 where there is none. Pen calls and line type getters take numbers,
 * while line type setters take slots. Dash data is set in order, count, segments, then
 * UpdateDashPeriod, because SetDash drops an index at or past the count. Where a call must change
 * nothing, the object is copied first and compared afterwards.
 */
#include "core/GraAtt.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace tarnuk {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Packs alpha, red, green and blue from the high byte down, so Argb(250, 250, 246) is 0xFFFAFAF6.
// Channels are not masked; one above 255 would spill into its neighbour.
uint32_t Argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0xFF) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Compares the layer entries but not LayerCount. Scales are compared exactly, so a NaN scale would
// make even a copy differ.
bool SameLayers(const TGraAtt& a, const TGraAtt& b) {
    for (size_t i = 0; i < a.Layers.size(); ++i) {
        const auto &x = a.Layers[i], &y = b.Layers[i];
        if (x.Mode != y.Mode || x.Scale != y.Scale || x.GroupLabel != y.GroupLabel ||
            x.LayerLabel != y.LayerLabel)
            return false;
    }
    return true;
}

// Segments is compared whole, including entries past Count, so a stray write behind the used part
// shows up too.
bool SameLineTypes(const TGraAtt& a, const TGraAtt& b) {
    for (size_t i = 0; i < a.LineTypes.size(); ++i) {
        const auto &x = a.LineTypes[i], &y = b.LineTypes[i];
        if (x.Count != y.Count || x.Amplitude != y.Amplitude || x.Segments != y.Segments ||
            x.Period != y.Period)
            return false;
    }
    return true;
}

TEST(GraAtt, SlotMappingsCoverTheNumberRangesAndNothingElse) {
    // Pens 1 to 9 map to n - 1 and 101 to 356 to n - 92, so 200 gives 108 and the two ranges fill
    // slots 0 to 264 without a gap. The int32_t limits must give -1 rather than wrap into a slot.
    const struct {
        int32_t n, slot;
    } pens[] = {{1, 0},
                {9, 8},
                {10, -1},
                {100, -1},
                {101, 9},
                {356, 264},
                {357, -1},
                {0, -1},
                {-1, -1},
                {-92, -1},
                {200, 108},
                {std::numeric_limits<int32_t>::min(), -1},
                {std::numeric_limits<int32_t>::max(), -1}};
    for (const auto& c : pens)
        EXPECT_EQ(TGraAtt::PenSlot(c.n), c.slot) << c.n;

    // Three ranges: 1 to 9 map to t - 1, 11 to 19 to t - 2, and 31 to 62 to t - 13, which makes 50
    // adjoining slots.
    const struct {
        int32_t t, slot;
    } types[] = {{1, 0},   {9, 8},   {10, -1}, {11, 9}, {19, 17}, {20, -1}, {30, -1},
                 {31, 18}, {62, 49}, {63, -1}, {0, -1}, {-1, -1}, {100, -1}};
    for (const auto& c : types)
        EXPECT_EQ(TGraAtt::LineTypeSlot(c.t), c.slot) << c.t;
}

TEST(GraAtt, BackSchemeSetsBackAndForeOnlyForZeroAndOne) {
    const struct {
        int32_t scheme;
        int32_t wantScheme;
        uint32_t back, fore;
    } cases[] = {
        {0, 0, kWhite, kBlack}, {1, 1, kBlack, kWhite}, {2, 7, 0x11, 0x22}, {-1, 7, 0x11, 0x22}};
    for (const auto& c : cases) {
        TGraAtt g;
        // Neither scheme produces these values, so the rows for 2 and -1 can tell an untouched
        // field from one set to a default.
        g.Scheme = 7;
        g.BackColor = 0x11;
        g.ForeColor = 0x22;
        g.SetBackScheme(c.scheme);
        EXPECT_EQ(g.Scheme, c.wantScheme) << c.scheme;
        EXPECT_EQ(g.BackColor, c.back) << c.scheme;
        EXPECT_EQ(g.ForeColor, c.fore) << c.scheme;
    }
}

TEST(GraAtt, ResetLayersGivesModeScaleAndHexLabelsToEveryEntry) {
    auto g = std::make_unique<TGraAtt>();
    for (int32_t i = 0; i < 256; ++i)
        g->SetLayer(i, 3, 5.0, u"group", u"layer");
    g->LayerCount = 10; // the reset covers every entry, not only the counted ones
    g->ResetLayers();

    // The labels are the two hex digits of the index, the high one for the group: 42 is 0x2A,
    // giving "[2] " and "(A) ". The trailing space belongs to the head, since SetLayer puts the
    // name right after it.
    const struct {
        int32_t index;
        Text group, layer;
    } cases[] = {{0, u"[0] ", u"(0) "},  {15, u"[0] ", u"(F) "},  {16, u"[1] ", u"(0) "},
                 {42, u"[2] ", u"(A) "}, {171, u"[A] ", u"(B) "}, {255, u"[F] ", u"(F) "}};
    for (const auto& c : cases) {
        EXPECT_EQ(g->Layers[c.index].GroupLabel, c.group) << c.index;
        EXPECT_EQ(g->Layers[c.index].LayerLabel, c.layer) << c.index;
    }
    for (const auto& e : g->Layers) {
        EXPECT_EQ(e.Mode, 1);
        EXPECT_EQ(e.Scale, 1.0);
    }
}

TEST(GraAtt, SetLayerChecksModeAndScaleAndPutsNamesAfterTheHeads) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Modes 1 to 3 and scales above zero are kept; other values become 1 and 1.0. The two are
    // judged apart: {2, -0.0} keeps its mode and loses just its scale. NaN fails a
    // greater-than-zero comparison, as negative zero does, so both end as 1.0.
    const struct {
        int32_t mode;
        double scale;
        int32_t wantMode;
        double wantScale;
    } cases[] = {{1, 2.5, 1, 2.5}, {2, 0.001, 2, 0.001}, {3, 1e9, 3, 1e9}, {0, -2, 1, 1.0},
                 {4, 0, 1, 1.0},   {-1, nan, 1, 1.0},    {2, -0.0, 2, 1.0}};
    for (const auto& c : cases) {
        auto g = std::make_unique<TGraAtt>();
        g->SetLayer(42, c.mode, c.scale, u"壁", u"柱 2");
        EXPECT_EQ(g->Layers[42].Mode, c.wantMode) << c.mode;
        EXPECT_EQ(g->LayerMode(42), c.wantMode) << c.mode;
        EXPECT_EQ(g->Layers[42].Scale, c.wantScale) << c.scale;
        EXPECT_EQ(g->Layers[42].GroupLabel, u"[2] 壁");
        EXPECT_EQ(g->Layers[42].LayerLabel, u"(A) 柱 2");

        // The labels stay as they are when only mode and scale are set.
        g->SetLayerModeScale(42, c.mode == 3 ? 2 : 3, 4.0);
        EXPECT_EQ(g->LayerMode(42), c.mode == 3 ? 2 : 3);
        EXPECT_EQ(g->Layers[42].Scale, 4.0);
        EXPECT_EQ(g->Layers[42].GroupLabel, u"[2] 壁");
        // The stored mode and scale are valid but different by now, so a bad mode such as 4 must
        // reset the stored 3 to 1, not leave it in place.
        g->SetLayerModeScale(42, c.mode, c.scale);
        EXPECT_EQ(g->LayerMode(42), c.wantMode);
        EXPECT_EQ(g->Layers[42].Scale, c.wantScale);
        EXPECT_EQ(g->Layers[42].LayerLabel, u"(A) 柱 2");
    }
}

TEST(GraAtt, LayerIndexOutsideTheTableIsIgnoredAndReadsAsModeOne) {
    // An index is valid from 0 up to, but not including, the smaller of LayerCount and the array
    // size of 256.
    const struct {
        int32_t layerCount;
        int32_t index;
    } cases[] = {{256, -1},  {256, 256}, {256, std::numeric_limits<int32_t>::min()},
                 {100, 100}, {100, 255},  // beyond the count, inside the array
                 {300, 256}, {300, 299}}; // a count larger than the array holds
    for (const auto& c : cases) {
        auto g = std::make_unique<TGraAtt>();
        g->LayerCount = c.layerCount;
        const auto before = std::make_unique<TGraAtt>(*g);
        g->SetLayer(c.index, 3, 2.0, u"g", u"l");
        g->SetLayerModeScale(c.index, 2, 3.0);
        EXPECT_TRUE(SameLayers(*g, *before)) << c.layerCount << " " << c.index;
        EXPECT_EQ(g->LayerMode(c.index), 1) << c.layerCount << " " << c.index;
    }
    auto g = std::make_unique<TGraAtt>();
    g->LayerCount = 100;
    g->SetLayer(99, 3, 2.0, u"", u"");
    EXPECT_EQ(g->LayerMode(99), 3);
}

TEST(GraAtt, PensAreKeptPerSlotAndNumbersWithoutSlotGiveDefaults) {
    auto g = std::make_unique<TGraAtt>();
    // These are the ends of both pen ranges. Writing all four before reading them back shows that
    // they do not share slots.
    const struct {
        int32_t n;
        uint32_t argb;
        double width, radius;
    } pens[] = {{1, 0xFF112233, 0.13, 0.2},
                {9, 0xFF445566, 0.5, 0.3},
                {101, 0xFF778899, 0.25, 0.4},
                {356, 0xFFAABBCC, 1.0, 0.05}};
    for (const auto& p : pens)
        g->SetPen(p.n, p.argb, p.width, p.radius);
    for (const auto& p : pens) {
        EXPECT_EQ(g->PenColor(p.n), p.argb) << p.n;
        EXPECT_EQ(g->PenWidth(p.n), p.width) << p.n;
        EXPECT_EQ(g->PointRadius(p.n), p.radius) << p.n;
    }

    // Numbers without a slot read as this colour, width 0 and radius 0.1. An unusual background
    // shows that the field is read and not a constant.
    g->BackColor = 0xFF010203;
    const auto before = std::make_unique<TGraAtt>(*g);
    for (const int32_t n : {0, 10, 100, 357, -1}) {
        g->SetPen(n, 0xFFFFFFFF, 9.0, 9.0);
        EXPECT_EQ(g->PenColor(n), 0xFF010203u) << n;
        EXPECT_EQ(g->PenWidth(n), 0.0) << n;
        EXPECT_EQ(g->PointRadius(n), 0.1) << n;
    }
    for (size_t i = 0; i < g->Pens.size(); ++i) {
        EXPECT_EQ(g->Pens[i].Argb, before->Pens[i].Argb) << i;
        EXPECT_EQ(g->Pens[i].Width, before->Pens[i].Width) << i;
        EXPECT_EQ(g->Pens[i].Radius, before->Pens[i].Radius) << i;
    }
}

TEST(GraAtt, PenColorAppliesTheMonochromeAndLightRules) {
    constexpr int32_t off = -1;
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    // A threshold of -1 switches its rule off; ColorRules 0 switches off all three. Mono turns
    // pale colours white and the rest black, while the light rules turn pale colours black and
    // leave the rest alone. Their limits differ by one: at threshold 10 a channel of 245 fails
    // mono but passes light, and 244 fails light. PenLightThreshold serves the pens from 1 to 9,
    // ColorLightThreshold those from 101.
    const struct {
        const char* what;
        uint8_t rules;
        int32_t mono, penLight, colorLight;
        int32_t pen;
        // A rule that recolours also makes the result opaque, so Argb(0, 0, 0, 0) under a huge
        // light threshold becomes 0xFF000000. Otherwise the stored alpha survives, as the 0x80 row
        // shows.
        uint32_t argb, want;
    } cases[] = {
        {"rules off", 0, 10, 10, 10, 1, Argb(250, 250, 246), Argb(250, 250, 246)},
        {"all thresholds off", 1, off, off, off, 1, Argb(250, 250, 250, 0x80),
         Argb(250, 250, 250, 0x80)},
        {"mono: pale", 1, 10, off, off, 1, Argb(250, 250, 246), kWhite},
        {"mono: one channel too dark", 1, 10, off, off, 1, Argb(250, 250, 200), kBlack},
        {"mono: each channel alone", 1, 10, off, off, 101, Argb(245, 250, 250), kBlack},
        {"mono: 246 in the low byte", 1, 10, off, off, 101, Argb(250, 250, 246), kWhite},
        {"mono 0: only 255 counts", 1, 0, off, off, 5, Argb(255, 255, 255, 0x10), kWhite},
        {"mono 0: 254 is dark", 1, 0, off, off, 5, Argb(255, 254, 255), kBlack},
        {"mono: huge threshold", 1, big, off, off, 5, Argb(0, 0, 0), kWhite},
        {"pen light: pale pen", 1, off, 10, off, 1, Argb(250, 250, 245), kBlack},
        {"pen light: one short", 1, off, 10, off, 1, Argb(250, 250, 244), Argb(250, 250, 244)},
        {"pen light: not for colours", 1, off, 10, off, 101, Argb(250, 250, 245),
         Argb(250, 250, 245)},
        {"colour light: colours", 1, off, off, 10, 101, Argb(245, 250, 250), kBlack},
        {"colour light: not for pens", 1, off, off, 10, 9, Argb(245, 250, 250),
         Argb(245, 250, 250)},
        {"light: huge threshold", 1, off, big, off, 2, Argb(0, 0, 0, 0), kBlack},
        {"mono white, then light", 1, 10, 0, off, 1, Argb(250, 250, 246), kBlack},
        {"mono white, light of the other group", 1, 10, off, 0, 1, Argb(250, 250, 246), kWhite},
    };
    // Mono runs first and the light rule judges its result: in "mono white, then light" the pen
    // becomes white, and white then passes the light threshold of 0 and ends black.
    for (const auto& c : cases) {
        auto g = std::make_unique<TGraAtt>();
        g->ColorRules = c.rules;
        g->MonoThreshold = c.mono;
        g->PenLightThreshold = c.penLight;
        g->ColorLightThreshold = c.colorLight;
        g->SetPen(c.pen, c.argb, 0, 0);
        EXPECT_EQ(g->PenColor(c.pen), c.want) << c.what;
    }

    // A number without a slot gives the background, the rules notwithstanding.
    auto g = std::make_unique<TGraAtt>();
    g->ColorRules = 1;
    g->MonoThreshold = 10;
    g->SetBackScheme(1);
    EXPECT_EQ(g->PenColor(10), kBlack);
}

TEST(GraAtt, DashSegmentsOnlyInsideTheCountAndPeriodSumsTheirLengths) {
    auto g = std::make_unique<TGraAtt>();
    const int32_t slot = 18; // line type 31
    // The count must come first, since SetDash accepts indexes from 0 to count - 1.
    g->SetDashCount(slot, 3);
    g->SetDash(slot, 0, 3);
    g->SetDash(slot, 1, -1);
    g->SetDash(slot, 2, 0.5);
    g->SetDash(slot, 3, 7); // i equal to the count
    g->SetDash(slot, -1, 7);
    g->SetDash(slot, 31, 7);
    g->UpdateDashPeriod(slot);
    EXPECT_EQ(g->DashCount(31), 3);
    // Lengths add up by magnitude: 3 + 1 + 0.5 = 4.5, where a signed sum would give 2.5.
    EXPECT_EQ(g->DashPeriod(31), 4.5);
    EXPECT_EQ(g->LineTypes[slot].Segments[3], 0.0);
    EXPECT_EQ(g->LineTypes[slot].Segments[31], 0.0);

    std::array<double, 32> out;
    out.fill(99);
    ASSERT_EQ(g->Dashes(31, out), 3);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], 0.5);
    EXPECT_EQ(out[3], 99) << "written past the count";

    // A shorter buffer takes what fits; the result says how many.
    std::array<double, 2> small{};
    EXPECT_EQ(g->Dashes(31, small), 2);
    EXPECT_EQ(small[1], -1);

    // A shorter count leaves the later segments out of the period.
    g->SetDashCount(slot, 1);
    g->UpdateDashPeriod(slot);
    EXPECT_EQ(g->DashPeriod(31), 3);
    out.fill(99);
    EXPECT_EQ(g->Dashes(31, out), 1);
    EXPECT_EQ(out[1], 99);
}

TEST(GraAtt, DashCountStaysWithinTheSegmentArray) {
    // Counts are clamped to 0 to 32, the size of Segments, rather than refused.
    const struct {
        int32_t count, want;
    } cases[] = {{0, 0},
                 {1, 1},
                 {32, 32},
                 {33, 32},
                 {std::numeric_limits<int32_t>::max(), 32},
                 {-1, 0},
                 {std::numeric_limits<int32_t>::min(), 0}};
    for (const auto& c : cases) {
        auto g = std::make_unique<TGraAtt>();
        g->SetDashCount(0, c.count);
        EXPECT_EQ(g->LineTypes[0].Count, c.want) << c.count;
        EXPECT_EQ(g->DashCount(1), c.want) << c.count;
    }

    // A count written straight into the field is read no further than the array either.
    auto g = std::make_unique<TGraAtt>();
    g->LineTypes[1].Segments.fill(-0.25);
    // This bypasses the clamp in SetDashCount, so the readers must bound the count themselves: 32
    // segments of 0.25 give 8.0, while going on to 40 would leave the array.
    g->LineTypes[1].Count = 40;
    // Index 32 is below the count of 40 but one past the array, so it must be refused by array
    // size.
    g->SetDash(1, 32, 5);
    g->UpdateDashPeriod(1);
    EXPECT_EQ(g->DashPeriod(2), 8.0);
    std::vector<double> out(40, 99);
    EXPECT_EQ(g->Dashes(2, out), 32);
    EXPECT_EQ(out[32], 99);
    EXPECT_EQ(g->DashCount(2), 32);

    // A negative count must read as empty; converted to an unsigned size it would become huge.
    g->LineTypes[1].Count = -5;
    out.assign(40, 99);
    EXPECT_EQ(g->Dashes(2, out), 0);
    EXPECT_EQ(out[0], 99);
}

TEST(GraAtt, LineTypeSettersTakeSlotsAndGettersTakeLineTypeNumbers) {
    const struct {
        int32_t slot, lineType;
    } pairs[] = {{0, 1}, {8, 9}, {9, 11}, {17, 19}, {18, 31}, {49, 62}};
    auto g = std::make_unique<TGraAtt>();
    // Values derive from the slot, so a mix-up of slot and number shows: slot 49 gets length 50
    // and amplitude 24.5 and is read back as line type 62, whereas line type 49 would be slot 36.
    for (const auto& p : pairs) {
        g->SetDashCount(p.slot, 1);
        g->SetDash(p.slot, 0, p.slot + 1.0);
        g->SetDashAmplitude(p.slot, p.slot * 0.5);
        g->UpdateDashPeriod(p.slot);
    }
    for (const auto& p : pairs) {
        EXPECT_EQ(g->DashCount(p.lineType), 1) << p.lineType;
        EXPECT_EQ(g->DashAmplitude(p.lineType), p.slot * 0.5) << p.lineType;
        EXPECT_EQ(g->DashPeriod(p.lineType), p.slot + 1.0) << p.lineType;
        std::array<double, 32> out{};
        EXPECT_EQ(g->Dashes(p.lineType, out), 1);
        EXPECT_EQ(out[0], p.slot + 1.0) << p.lineType;
    }

    // Line types without a slot read as solid and plain, and copy nothing.
    for (const int32_t t : {0, 10, 20, 30, 63, -1}) {
        std::array<double, 32> out;
        out.fill(99);
        EXPECT_EQ(g->DashCount(t), 0) << t;
        EXPECT_EQ(g->DashAmplitude(t), 0.0) << t;
        EXPECT_EQ(g->DashPeriod(t), 0.0) << t;
        EXPECT_EQ(g->Dashes(t, out), 0) << t;
        EXPECT_EQ(out[0], 99) << t;
    }
}

TEST(GraAtt, LineTypeSlotsOutsideTheTableAreIgnored) {
    // The limit is the smaller of LineTypeCount and 50. With a count of 20, slot 20 is refused
    // though the array holds it; with 60, slot 50 is refused though the count allows it.
    const struct {
        int32_t lineTypeCount;
        int32_t slot;
    } cases[] = {{50, -1}, {50, 50}, {20, 20}, {20, 49}, {60, 50}, {60, 59}};
    for (const auto& c : cases) {
        auto g = std::make_unique<TGraAtt>();
        g->LineTypeCount = c.lineTypeCount;
        const auto before = std::make_unique<TGraAtt>(*g);
        g->SetDashCount(c.slot, 2);
        g->SetDashAmplitude(c.slot, 1.5);
        g->SetDash(c.slot, 0, 1.0);
        g->UpdateDashPeriod(c.slot);
        EXPECT_TRUE(SameLineTypes(*g, *before)) << c.lineTypeCount << " " << c.slot;
    }
}

} // namespace
} // namespace tarnuk
