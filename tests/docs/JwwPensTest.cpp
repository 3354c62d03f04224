/*
 * Checks how the pen and line-type tables of a drawing are loaded into the attribute table used
 * for drawing. A test fills a TJwwData, chooses the screen or print values through the globals
 * ColorSource and LtypeSource, calls FileColorSet or FileLtypeSet, and reads the result back from
 * the TGraAtt that GAtt points to. The unit globals LowDpiUnits and DashUnit and the background
 * scheme in BackScheme are further shared state, so they must be set before the load they are
 * meant to affect. Sentinel values written beforehand tell a slot that was loaded from one that
 * was left alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Colors.h"
#include "core/DashPattern.h"
#include "core/GraAtt.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

// Line type numbers of the slots the tables fill.
constexpr std::array<int32_t, 8> kDashTypes{2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int32_t, 5> kRandomTypes{11, 12, 13, 14, 15};
constexpr std::array<int32_t, 4> kWideTypes{16, 17, 18, 19};

// Bitwise equality of two whole tables' pens, line types and scheme (NaN and -0 included).
::testing::AssertionResult SameTables(const TGraAtt& a, const TGraAtt& b) {
    // With == a NaN would differ from itself, and a change from 0 to -0 would go unnoticed.
    const auto same = [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    };
    if (a.Scheme != b.Scheme || a.BackColor != b.BackColor || a.ForeColor != b.ForeColor)
        return ::testing::AssertionFailure() << "scheme differs";
    for (size_t s = 0; s < a.Pens.size(); ++s) {
        const auto &p = a.Pens[s], &q = b.Pens[s];
        if (p.Argb != q.Argb || !same(p.Width, q.Width) || !same(p.Radius, q.Radius))
            return ::testing::AssertionFailure() << "pen slot " << s << " differs";
    }
    for (size_t s = 0; s < a.LineTypes.size(); ++s) {
        const auto &p = a.LineTypes[s], &q = b.LineTypes[s];
        bool eq = p.Count == q.Count && same(p.Amplitude, q.Amplitude) && same(p.Period, q.Period);
        // Compares the whole segment array, not just the first Count entries, so a write beyond
        // the count also makes the tables differ.
        for (size_t i = 0; eq && i < p.Segments.size(); ++i)
            eq = same(p.Segments[i], q.Segments[i]);
        if (!eq) return ::testing::AssertionFailure() << "line-type slot " << s << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Every pen and line-type slot holds a recognisable non-default value, so that a slot the
// loading must not touch shows when it was touched.
void FillSentinels(TGraAtt& g) {
    // Covers pens 1 to 9 and the named colours, which are numbered 100 + k for k from 1 to 256.
    for (int32_t n = 1; n <= 356; ++n)
        g.SetPen(n, 0x12345678, 9.5, 7.25);
    // Three positive lengths in a row cannot be mistaken for a loaded named type, where dashes are
    // positive and gaps negative. The period is updated last, once the count and the lengths are
    // in place.
    for (int32_t s = 0; s < TGraAtt::kLineTypeSlots; ++s) {
        g.SetDashAmplitude(s, 3.5);
        g.SetDashCount(s, 3);
        for (int32_t i = 0; i < 3; ++i)
            g.SetDash(s, i, 1.5);
        g.UpdateDashPeriod(s);
    }
}

// Dashes fills the buffer and returns how many lengths it wrote; that count must lie between 0 and
// 32, or the vector would be built from an invalid range.
std::vector<double> DashesOf(const TGraAtt& g, int32_t t) {
    std::array<double, 32> buf{};
    const int32_t n = g.Dashes(t, buf);
    return {buf.begin(), buf.begin() + n};
}

// The expected lengths come from BitPatternToDashes itself, so a comparison with them tests which
// pattern, pitch and unit were chosen, not how bits are split into runs. A 32-bit word has at most
// 32 runs, which is what the buffer holds.
std::vector<double> PatternDashes(int32_t pattern, double bit) {
    std::array<double, 32> buf{};
    const int32_t n = BitPatternToDashes(static_cast<uint32_t>(pattern), buf, bit);
    return {buf.begin(), buf.begin() + n};
}

// Gives each test a fresh table and start values in the globals. GAtt merely borrows the table;
// the unique_ptr owns it.
class JwwPensTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwwDefaults();
        SetStartValues();
        table = std::make_unique<TGraAtt>();
        GAtt = table.get();
    }
    void TearDown() override {
        // The table is destroyed with the fixture after TearDown, so the global pointer is cleared
        // first and does not outlive it. The start values are restored because tests change the
        // sources, units and scheme.
        GAtt = nullptr;
        SetStartValues();
    }

    // The default drawing with distinct screen and print values in every pen, so that a wrong
    // field or a wrong entry shows.
    static void MakeDistinct(TJwwData& d) {
        // Must come first: the loops below index entries 0 to 9 and 0 to 256, which have to exist
        // by then.
        d.DataDefaultSet();
        for (int32_t i = 0; i < 10; ++i) {
            TEntJwwColorNo& c = d.EntCol[static_cast<size_t>(i)];
            // The three bytes differ, and the print colour has them in reverse order, so swapped
            // channels show as well as swapped fields. Even the largest factor, 10, gives 0x0A141E
            // without a carry between bytes.
            c.aPenColor = 0x010203 * (i + 1);
            c.aPrtPenColor = 0x030201 * (i + 1);
            c.anPenWidth = 10 + i;
            c.anPrtPenWidth = 30 + i;
            c.adPrtTenHankei = 0.5 + i;
        }
        for (int32_t k = 0; k < 257; ++k) {
            TEntJwwColorExNo& c = d.EntColS[static_cast<size_t>(k)];
            c.aPenColor = 0x100000 + k;
            c.aPrtPenColor = 0x200000 + k;
            // Screen widths run from 0 to 256 and print widths from 1000 to 1256, so the two
            // ranges cannot be confused.
            c.anPenWidth = k;
            c.anPrtPenWidth = 1000 + k;
            c.adPrtTenHankei = 0.25 * k;
        }
        // Colour 0 neither dark nor light: the scheme stays unless a test sets it.
        d.EntCol[0].aPenColor = 0x808080;
        d.EntCol[0].aPrtPenColor = 0x808080;
    }

    std::unique_ptr<TGraAtt> table;
};

// With no entry for colour 0 there is nothing to judge the background by, and with EntLtp1 empty
// even line type 1 keeps its sentinel, although a filled table would clear it.
TEST_F(JwwPensTest, EmptyDocumentChangesNothingNotEvenTheScheme) {
    TJwwData d; // DataInit: every table empty
    d.Enthd.nMaxDrawWid = -100;
    for (int32_t source : {1, 2, 3}) {
        SCOPED_TRACE(source);
        ColorSource = source;
        LtypeSource = source;
        FillSentinels(*table);
        table->SetBackScheme(1);
        // 7 is neither of the schemes a load can choose, so any write to the global shows.
        BackScheme = 7;
        const auto before = std::make_unique<TGraAtt>(*table);
        d.FileColorSet();
        d.FileLtypeSet();
        EXPECT_TRUE(SameTables(*table, *before));
        EXPECT_EQ(BackScheme, 7);
    }
}

TEST_F(JwwPensTest, WithoutTableNothingIsLoaded) {
    TJwwData d;
    d.DataDefaultSet();
    d.EntCol[0].aPenColor = 0; // black: would switch the scheme
    // The table object still exists; what is tested is that both loads return early on a null
    // pointer, before the background is judged.
    GAtt = nullptr;
    BackScheme = 0;
    d.FileColorSet();
    d.FileLtypeSet();
    EXPECT_EQ(BackScheme, 0);
}

// One header setting with the two units it must lead to. Pen widths and dash pitches follow
// different rules, so each has its own expected value.
struct UnitCase {
    // A negative value -n makes one width unit 1/n millimetres, with n capped at 100: -50 gives
    // 0.02, while -101 and -5000 both give 0.01. Zero or a positive value leaves the choice to the
    // resolution fields below.
    int32_t maxDrawWid;
    int32_t ver;
    // Takes part when maxDrawWid is not negative, the value is above 0 and ver is above 420. Then
    // 1 gives 0.085 and the other values tried, 2 and 9, give 0.042, for widths and pitches alike.
    int32_t prtDpi;
    // The fallback when maxDrawWid is not negative and prtDpi does not count: 1 gives 0.085 for
    // both units, but 0 gives 0.042 for widths and leaves pitches at DashUnit.
    int32_t lowDpi;
    double widthFactor; // millimetres per pen-width unit
    // For a negative maxDrawWid this is DashUnit, whatever the width unit is.
    double pitchUnit;   // millimetres per pattern bit and pitch unit
};

// DashUnit is 0.035 (the start value), distinct from every other unit.
const UnitCase kUnitCases[] = {
    {-100, 600, 1, 0, 0.01, 0.035},  {-101, 600, 1, 0, 0.01, 0.035},
    {-5000, 420, 0, 1, 0.01, 0.035}, {-50, 600, 2, 0, 0.02, 0.035},
    {-1, 420, 0, 0, 1.0, 0.035},     {-3, 700, 1, 1, 1.0 / 3.0, 0.035},
    {0, 420, 0, 0, 0.042, 0.035},    {0, 420, 0, 1, 0.085, 0.085},
    {0, 420, 1, 0, 0.042, 0.035}, // the resolution counts only after 420
    {5, 600, 1, 0, 0.085, 0.085},    {5, 600, 2, 0, 0.042, 0.042},
    {5, 600, 2, 1, 0.042, 0.042},    {5, 600, 1, 1, 0.085, 0.085},
    {5, 600, 0, 0, 0.042, 0.035},    {5, 600, -1, 1, 0.085, 0.085},
    {5, 421, 9, 0, 0.042, 0.042},
};

TEST_F(JwwPensTest, PenWidthsFollowTheHeaderUnitButNamedColoursAreHundredths) {
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(::testing::Message() << c.maxDrawWid << " v" << c.ver << " dpi " << c.prtDpi
                                          << " low " << c.lowDpi);
        TJwwData d;
        MakeDistinct(d);
        d.Enthd.nMaxDrawWid = c.maxDrawWid;
        d.Enthd.jwVer = c.ver;
        d.Enthd.nPrtDpi = c.prtDpi;
        LowDpiUnits = c.lowDpi;
        for (int32_t source : {1, 2}) {
            ColorSource = source;
            d.FileColorSet();
            for (int32_t i = 1; i <= 8; ++i) {
                const TEntJwwColorNo& e = d.EntCol[static_cast<size_t>(i)];
                const int32_t w = source == 1 ? e.anPenWidth : e.anPrtPenWidth;
                // The comparison is exact, so the load must round in the same way: for a factor of
                // 1.0 / 3.0, dividing the width by 3 instead of multiplying could differ in the
                // last bit.
                EXPECT_EQ(table->PenWidth(i), w * c.widthFactor) << "pen " << i;
            }
            // Samples both ends and the middle of the named colours. Their factor stays 0.01 in
            // every unit case, even where the numbered pens use 0.085.
            for (int32_t k : {1, 2, 128, 256}) {
                const TEntJwwColorExNo& e = d.EntColS[static_cast<size_t>(k)];
                const int32_t w = source == 1 ? e.anPenWidth : e.anPrtPenWidth;
                EXPECT_EQ(table->PenWidth(100 + k), w * 0.01) << "colour " << 100 + k;
            }
        }
    }
}

TEST_F(JwwPensTest, ScreenOrPrintSetGivesColoursWidthsAndRadiiOfEveryPenButNine) {
    // The screen flag has a meaning only when loads is true. Source 3 loads no pens here, although
    // it does take part in judging the background.
    struct Case {
        int32_t source;
        bool loads;
        bool screen;
    };
    for (const Case& c : {Case{1, true, true}, Case{2, true, false}, Case{0, false, false},
                          Case{3, false, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.source);
        TJwwData d;
        MakeDistinct(d);
        d.Enthd.nMaxDrawWid = -100;
        FillSentinels(*table);
        ColorSource = c.source;
        d.FileColorSet();

        // Reads the raw slot and requires all three fields to be untouched, so a partial write
        // fails too.
        const auto sentinel = [&](int32_t n) {
            const TGraAtt::TPenEntry& p = table->Pens[static_cast<size_t>(TGraAtt::PenSlot(n))];
            return p.Argb == 0x12345678 && p.Width == 9.5 && p.Radius == 7.25;
        };
        // EntCol has an entry 9 with distinct values, yet pen 9 must keep its sentinel for every
        // source.
        EXPECT_TRUE(sentinel(9));
        for (int32_t i = 1; i <= 8; ++i) {
            const TEntJwwColorNo& e = d.EntCol[static_cast<size_t>(i)];
            if (!c.loads) {
                EXPECT_TRUE(sentinel(i)) << "pen " << i;
                continue;
            }
            EXPECT_EQ(table->PenColor(i), ColorRefToArgb(c.screen ? e.aPenColor : e.aPrtPenColor));
            EXPECT_EQ(table->PenWidth(i), (c.screen ? e.anPenWidth : e.anPrtPenWidth) * 0.01);
            // The radius has a single field, so screen and print loads both take adPrtTenHankei.
            EXPECT_EQ(table->PointRadius(i), e.adPrtTenHankei);
        }
        for (int32_t k = 1; k <= 256; ++k) {
            const TEntJwwColorExNo& e = d.EntColS[static_cast<size_t>(k)];
            if (!c.loads) {
                EXPECT_TRUE(sentinel(100 + k)) << "colour " << 100 + k;
                continue;
            }
            EXPECT_EQ(table->PenColor(100 + k),
                      ColorRefToArgb(c.screen ? e.aPenColor : e.aPrtPenColor));
            EXPECT_EQ(table->PointRadius(100 + k), e.adPrtTenHankei);
        }
    }
    // Colour values become opaque ARGB with red in the low byte of the file's value.
    TJwwData d;
    MakeDistinct(d);
    // Low byte 0x40 is red, 0x80 green and 0xC0 blue; reversing them and adding full alpha gives
    // 0xFF4080C0.
    d.EntCol[3].aPenColor = 0x00C08040;
    ColorSource = 1;
    d.FileColorSet();
    EXPECT_EQ(table->PenColor(3), 0xFF4080C0u);
}

// Colour 0 selects scheme 1 when red, green and blue are each at most 20, and scheme 0 when each
// is at least 235. A single channel outside the limit, such as 21 or 234, leaves the current
// scheme as it was.
TEST_F(JwwPensTest, BackgroundSchemeAfterColourZero) {
    struct Case {
        int32_t source;
        int32_t screen; // colour 0, screen and print, as Windows colour values (0xBBGGRR)
        int32_t print;
        int32_t startScheme;
        int32_t scheme; // expected BackScheme and table scheme
    };
    // Where a switch is expected, the start scheme is the opposite one, so doing nothing fails. In
    // many rows the unused colour would lead to the other result, which exposes a read of the
    // wrong field.
    const Case cases[] = {
        {1, 0x141414, 0xFFFFFF, 0, 1}, // all 20: black background
        {1, 0x000000, 0x808080, 0, 1},
        {1, 0xEBEBEB, 0x000000, 1, 0}, // all 235: white background
        {1, 0xFFFFFF, 0x000000, 1, 0},
        {1, 0xFFFF15, 0x000000, 0, 0}, // red 21, green and blue 255: unchanged
        {1, 0xFFFF15, 0x000000, 1, 1},
        {1, 0x808080, 0x000000, 0, 0}, // all 128: unchanged
        {1, 0x808080, 0x000000, 1, 1},
        {1, 0x151414, 0xFFFFFF, 0, 0},                  // blue 21
        {1, 0xEAFFFF, 0x000000, 1, 1},                  // blue 234
        {1, 0x141415, 0xFFFFFF, 0, 0},                  // red 21
        {1, 0x141514, 0xFFFFFF, 0, 0},                  // green 21
        {1, 0xFFEAFF, 0x000000, 1, 1},                  // green 234
        {1, 0xFFFFEA, 0x000000, 1, 1},                  // red 234
        {1, static_cast<int32_t>(0xFF141414), 0, 0, 1}, // the top byte plays no part
        {2, 0x000000, 0xFFFFFF, 1, 0},                  // print set: the print colour
        {2, 0xFFFFFF, 0x000000, 0, 1},
        {3, 0xFFFFFF, 0x000000, 0, 1}, // any other positive source: the print colour
        {3, 0x000000, 0xFFFFFF, 1, 0},
        {0, 0x000000, 0x000000, 0, 0}, // zero or negative: no test
        {-2, 0xFFFFFF, 0xFFFFFF, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source " << c.source << " screen " << std::hex
                                          << c.screen << " print " << c.print);
        TJwwData d;
        MakeDistinct(d);
        d.EntCol[0].aPenColor = c.screen;
        d.EntCol[0].aPrtPenColor = c.print;
        // The scheme is held both in the global and in the table. Both start equal and both are
        // checked, since a load that updated one alone would leave them out of step.
        BackScheme = c.startScheme;
        table->SetBackScheme(c.startScheme);
        ColorSource = c.source;
        d.FileColorSet();
        EXPECT_EQ(BackScheme, c.scheme);
        EXPECT_EQ(table->Scheme, c.scheme);
        EXPECT_EQ(table->BackColor, c.scheme == 1 ? 0xFF000000u : 0xFFFFFFFFu);
    }
}

// One pattern bit is as long as the pitch times the unit. The sentinels are refilled for each
// source, so lengths from the screen pass cannot satisfy the print pass.
TEST_F(JwwPensTest, PatternLineTypesTakeTheSourcesPitchesTimesTheUnit) {
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(::testing::Message() << c.maxDrawWid << " v" << c.ver << " dpi " << c.prtDpi
                                          << " low " << c.lowDpi);
        TJwwData d;
        d.DataDefaultSet();
        d.Enthd.nMaxDrawWid = c.maxDrawWid;
        d.Enthd.jwVer = c.ver;
        d.Enthd.nPrtDpi = c.prtDpi;
        LowDpiUnits = c.lowDpi;
        for (int32_t source : {1, 2}) {
            SCOPED_TRACE(source);
            const bool screen = source == 1;
            LtypeSource = source;
            FillSentinels(*table);
            d.FileLtypeSet();
            const double u = c.pitchUnit;

            // Line type 1 has no entry in the drawing; the load resets it to no dashes, which here
            // means wiping the three sentinel lengths.
            EXPECT_EQ(table->DashCount(1), 0);
            EXPECT_EQ(table->DashAmplitude(1), 0.0);
            EXPECT_EQ(table->DashPeriod(1), 0.0);
            // The zero amplitude expected for the non-random types has to be written by the load,
            // because the sentinel left 3.5 there.
            const auto check = [&](int32_t t, int32_t pattern, int32_t pitch, double amplitude) {
                const std::vector<double> want = PatternDashes(pattern, pitch * u);
                EXPECT_EQ(DashesOf(*table, t), want) << "line type " << t;
                EXPECT_EQ(table->DashAmplitude(t), amplitude) << "line type " << t;
                // Gaps are stored as negative lengths, so the period is the sum of the absolute
                // values. It is added from the first segment on, as the exact comparison depends
                // on the order of rounding.
                double period = 0;
                for (double v : want)
                    period += v < 0 ? -v : v;
                EXPECT_EQ(table->DashPeriod(t), period) << "line type " << t;
            };
            // Entry 0 belongs to line type 2, as type 1 has no entry; EntLtp2 likewise starts at
            // type 11 and EntLtp3 at type 16.
            for (size_t i = 0; i < 8; ++i) {
                const TEntJwwLineTypeNo& e = d.EntLtp1[i];
                check(kDashTypes[i], e.alLType, screen ? e.anTokushuSenPich : e.anPrtTokushuSenPich,
                      0);
            }
            for (size_t i = 0; i < 5; ++i) {
                const TEntJwwRandomLineNo& e = d.EntLtp2[i];
                // Only these five types get an amplitude. It is scaled by the pitch unit, not by
                // the pen-width unit.
                check(kRandomTypes[i], e.alLType,
                      screen ? e.anTokushuSenPich : e.anPrtTokushuSenPich,
                      (screen ? e.anRandSenWide : e.anPrtRandSenWide) * u);
            }
            for (size_t i = 0; i < 4; ++i) {
                const TEntJwwLineTypeNo& e = d.EntLtp3[i];
                check(kWideTypes[i], e.alLType, screen ? e.anTokushuSenPich : e.anPrtTokushuSenPich,
                      0);
            }
        }
    }
}

TEST_F(JwwPensTest, PatternWithFewerSegmentsThanBeforeLeavesNoStaleSegment) {
    TJwwData d;
    d.DataDefaultSet();
    d.Enthd.nMaxDrawWid = -100; // unit DashUnit
    DashUnit = 0.5;
    // Four set and four clear bits repeat through the word. At pitch 2 and unit 0.5 a bit is 1.0
    // long, so one repeat, 4.0 and -4.0, is kept with period 8.0.
    d.EntLtp1[0].alLType = static_cast<int32_t>(0xF0F0F0F0u);
    d.EntLtp1[0].anPrtTokushuSenPich = 2;
    // With no clear bit there is a single run: 32 bits at 1 * 0.5 each give one dash of 16.0.
    d.EntLtp1[1].alLType = static_cast<int32_t>(0xFFFFFFFFu);
    d.EntLtp1[1].anPrtTokushuSenPich = 1;
    FillSentinels(*table);
    // LtypeSource is not set here, so the test relies on its start value selecting the print
    // pitches filled in above.
    d.FileLtypeSet();
    EXPECT_EQ(DashesOf(*table, 2), (std::vector<double>{4.0, -4.0}));
    EXPECT_EQ(table->DashPeriod(2), 8.0);
    EXPECT_EQ(DashesOf(*table, 3), (std::vector<double>{16.0}));
    EXPECT_EQ(table->DashPeriod(3), 16.0);
}

// Entry k gives line type 30 + k, so entry 0 is not used. Lengths are stored unsigned, and the
// sign comes from the position: even indexes are dashes, odd ones gaps.
TEST_F(JwwPensTest, NamedLineTypesTakeAtMostTenStoredLengthsDashAndGapInTurn) {
    struct Case {
        int32_t segments;
        std::vector<double> want;
    };
    // A count of 12 is cut to 10, giving a period of 31.75; an odd count ends on a dash, as 3 does
    // with period 8.75. Zero and negative counts give an empty list and period 0.
    const Case cases[] = {
        {2, {6.0, -0.5}},
        {3, {6.0, -0.5, 2.25}},
        {12, {6.0, -0.5, 2.25, -1.0, 1.0, -2.0, 3.0, -4.0, 5.0, -7.0}},
        {10, {6.0, -0.5, 2.25, -1.0, 1.0, -2.0, 3.0, -4.0, 5.0, -7.0}},
        {1, {6.0}},
        {0, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        for (int32_t source : {1, 2}) {
            TJwwData d;
            d.DataDefaultSet();
            // 0.085 mm per unit: the named lengths must not be scaled by it.
            d.Enthd.nMaxDrawWid = 5;
            d.Enthd.jwVer = 600;
            d.Enthd.nPrtDpi = 1;
            for (size_t k = 1; k <= 32; ++k) {
                d.EntLtpS[k].anUDLTypeSegment = c.segments;
                d.EntLtpS[k].aadUDLTypePitch = {6.0, 0.5, 2.25, 1.0, 1.0, 2.0, 3.0, 4.0, 5.0, 7.0};
            }
            LtypeSource = source;
            FillSentinels(*table);
            d.FileLtypeSet();
            double period = 0;
            for (double v : c.want)
                period += v < 0 ? -v : v;
            for (int32_t t = 31; t <= 62; ++t) {
                EXPECT_EQ(DashesOf(*table, t), c.want) << "line type " << t;
                EXPECT_EQ(table->DashCount(t), static_cast<int32_t>(c.want.size()));
                EXPECT_EQ(table->DashAmplitude(t), 0.0);
                EXPECT_EQ(table->DashPeriod(t), period);
            }
        }
    }
}

// A source of 3 is ignored altogether, and line type 1 is not cleared either, since the whole
// table must stay equal to its copy.
TEST_F(JwwPensTest, LineTypeSourceOtherThanScreenOrPrintLoadsNothing) {
    TJwwData d;
    d.DataDefaultSet();
    for (int32_t source : {0, 3, -1}) {
        SCOPED_TRACE(source);
        LtypeSource = source;
        FillSentinels(*table);
        const auto before = std::make_unique<TGraAtt>(*table);
        d.FileLtypeSet();
        EXPECT_TRUE(SameTables(*table, *before));
    }
}

// The repeat runs also swap the order of the two loads, so neither may depend on what the other,
// or an earlier run, left in the table.
TEST_F(JwwPensTest, LoadingTwiceGivesTheTableOfLoadingOnce) {
    TJwwData d;
    MakeDistinct(d);
    // For the screen source this makes the first load switch the scheme, so the repeats start from
    // a scheme that is already switched.
    d.EntCol[0].aPenColor = 0;
    for (int32_t source : {1, 2}) {
        SCOPED_TRACE(source);
        ColorSource = source;
        LtypeSource = source;
        FillSentinels(*table);
        d.FileColorSet();
        d.FileLtypeSet();
        const auto once = std::make_unique<TGraAtt>(*table);
        d.FileLtypeSet();
        d.FileColorSet();
        d.FileColorSet();
        d.FileLtypeSet();
        EXPECT_TRUE(SameTables(*table, *once));
    }
}

// A host may fill the public tables with fewer entries than a file holds: what is there is
// loaded, the slots without an entry keep what they had, and nothing is read beyond a table.
TEST_F(JwwPensTest, ShortTablesLoadWhatTheyHold) {
    // Entry 0 of EntCol, EntColS and EntLtpS belongs to no pen or line type, so these tables serve
    // one slot fewer than their size. EntLtp1 and EntLtp2 use entry 0, so their size is the number
    // of types they serve.
    TJwwData d;
    MakeDistinct(d);
    d.EntCol.resize(4);  // colour 0 and pens 1..3
    d.EntColS.resize(3); // colours 101, 102
    d.EntLtp1.resize(2); // line types 2, 3
    d.EntLtp2.resize(1); // line type 11
    d.EntLtp3.clear();   // none of 16..19
    d.EntLtpS.resize(2); // line type 31
    d.EntCol[0].aPenColor = 0;
    d.EntLtpS[1].anUDLTypeSegment = 2;
    d.EntLtpS[1].aadUDLTypePitch = {1.0, 2.0};
    d.Enthd.nMaxDrawWid = -100;
    ColorSource = 1;
    LtypeSource = 1;
    FillSentinels(*table);
    d.FileColorSet();
    d.FileLtypeSet();

    const auto sentinelPen = [&](int32_t n) {
        return table->PenWidth(n) == 9.5 && table->PointRadius(n) == 7.25;
    };
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(table->PenWidth(n), d.EntCol[static_cast<size_t>(n)].anPenWidth * 0.01);
    // Pens 4 and 103 are the first ones past the shortened tables, where reading one entry too far
    // would show first.
    for (int32_t n : {4, 8, 9, 103, 356})
        EXPECT_TRUE(sentinelPen(n)) << "pen " << n;
    EXPECT_EQ(table->PenWidth(102), d.EntColS[2].anPenWidth * 0.01);
    EXPECT_EQ(BackScheme, 1);

    const std::vector<double> sentinelDashes{1.5, 1.5, 1.5};
    EXPECT_EQ(table->DashCount(1), 0);
    EXPECT_NE(DashesOf(*table, 3), sentinelDashes);
    EXPECT_NE(DashesOf(*table, 11), sentinelDashes);
    EXPECT_EQ(DashesOf(*table, 31), (std::vector<double>{1.0, -2.0}));
    // Takes the first and last line type without an entry from each group, and checks the
    // amplitude too, since a load could clear it without touching the lengths.
    for (int32_t t : {4, 9, 12, 15, 16, 19, 32, 62}) {
        EXPECT_EQ(DashesOf(*table, t), sentinelDashes) << "line type " << t;
        EXPECT_EQ(table->DashAmplitude(t), 3.5) << "line type " << t;
    }

    // Colour 0 alone still judges the background; the line types need EntLtp1 only.
    d.EntCol.resize(1);
    d.EntCol[0].aPenColor = 0xFFFFFF;
    // One entry is enough to clear line type 1 and load type 2, while type 3 keeps its sentinel.
    d.EntLtp1.resize(1);
    d.EntLtp2.clear();
    d.EntLtpS.clear();
    // Needed again because the first load has overwritten pens and line types that must now be
    // seen to stay untouched.
    FillSentinels(*table);
    d.FileColorSet();
    d.FileLtypeSet();
    EXPECT_EQ(BackScheme, 0);
    EXPECT_TRUE(sentinelPen(1));
    EXPECT_EQ(table->DashCount(1), 0);
    EXPECT_NE(DashesOf(*table, 2), sentinelDashes);
    EXPECT_EQ(DashesOf(*table, 3), sentinelDashes);
}

} // namespace
} // namespace tarnuk
