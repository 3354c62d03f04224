#include "core/TextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnuk {
namespace {

// Characters used throughout: half-width "a" and "ｱ" (U+FF71), full-width "あ", the surrogate
// pair U+20BB7 (one full-width character), a tab (a control character).
const Text Pair = u"\U00020BB7";

TEST(TextMeasureHalfWidth, TakesPrintableAsciiAndHalfWidthKanaWithTheirEnds) {
    const struct {
        Text text;
        bool half;
    } cases[] = {
        {u" ", true},       {u"~", true},
        {u"a", true},       {u"\u001F", false},
        {u"\u007F", false}, {u"\uFF61", true},
        {u"\uFF9F", true},  {u"\uFF71", true},
        {u"\uFF60", false}, {u"\uFFA0", false},
        {u"あ", false},     {u"\uFF21", false},
        {Pair, false},      {Text(1, char16_t(0xD842)), false},
        {u"", false},       {u"\t", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHalfWidth(c.text), c.half) << static_cast<int>(c.text.empty() ? 0 : c.text[0]);
}

struct MeasureCase {
    Text text;
    double run;    // TextRunWidth, width 3, spacing 1
    double column; // TextColumnWidth, size 3, spacing 1
    int32_t units; // HalfWidthUnits
    double sjis;   // SjisTextWidth, width 2, spacing 1
};

TEST(TextMeasureWidths, EveryMeasureOverHalfFullControlAndPairs) {
    const MeasureCase cases[] = {
        {u"", 0, -1, 0, 0},
        {u"あ", 3, 3, 2, 2},
        {u"a", 1.5, 3, 1, 1},
        {u"\uFF71", 1.5, 3, 1, 1},
        {u"あい", 7, 7, 4, 5},
        {u"ab", 3.5, 7, 2, 2.5},
        {u"\uFF71\uFF72", 3.5, 7, 2, 2.5},
        {u"あa", 5.5, 7, 3, 4},
        {u"aあ", 5, 7, 3, 3.5},
        {u"abc", 5.5, 11, 3, 4},
        {u"あいう", 11, 11, 6, 8},
        // A surrogate pair is one full-width character in the text measures; in the code page it
        // cannot be held and is one "?" byte.
        {Pair, 3, 3, 2, 1},
        {Pair + u"a", 5.5, 7, 3, 2.5},
        {u"a" + Pair, 5, 7, 3, 2.5},
        {Pair + Pair, 7, 7, 4, 2.5},
        // A lone surrogate is an ordinary full character.
        {Text(1, char16_t(0xD842)), 3, 3, 2, 1},
        // A control character takes no width but keeps the full spacing after it; in the code
        // page it is a single byte like any other.
        {u"\t", 0, 3, 0, 1},
        {u"a\tb", 4.5, 11, 2, 4},
        {u"\tあ", 4, 7, 2, 3.5},
        // Just outside the half-width ranges: full characters.
        {u"\u007F", 3, 3, 2, 1},
        {u"\uFF60", 3, 3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.text.size() << " first "
                                        << (c.text.empty() ? 0 : static_cast<int>(c.text[0])));
        EXPECT_DOUBLE_EQ(TextRunWidth(c.text, 3, 1), c.run);
        EXPECT_DOUBLE_EQ(TextColumnWidth(c.text, 3, 1), c.column);
        EXPECT_EQ(HalfWidthUnits(c.text), c.units);
        EXPECT_DOUBLE_EQ(SjisTextWidth(c.text, 2, 1), c.sjis);
    }
}

TEST(TextMeasureWidths, RunWithoutCharacterWidthIsTheTotalOfTheGaps) {
    EXPECT_DOUBLE_EQ(TextRunWidth(u"aあ" + Pair + u"b", 0, 2), 1 + 2 + 2);
    EXPECT_DOUBLE_EQ(TextRunWidth(u"a", 0, 2), 0);
}

TEST(TextMeasureSjis, LeadByteRuleIsTheLibrarysNotTheCodecs) {
    // U+0080 and U+F8F1 are the single bytes 0x80 and 0xFD, which the byte rule takes for lead
    // bytes: each swallows the next byte as its trail, and in the last position still counts
    // whole. "漾" is E0 40, the lowest lead byte of the upper range.
    const struct {
        Text text;
        double width;
    } cases[] = {
        {u"\u0080", 2},
        {u"\u0080A", 2},
        {u"\u0080AB", 2 + 1 + 1},
        {u"A\u0080", 1 + 0.5 + 2},
        {u"\uF8F1", 2},
        {u"\uF8F1A", 2},
        {u"漾", 2},
        {u"漾A", 2 + 1 + 1},
        {u"黒A", 2 + 1 + 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SjisTextWidth(c.text, 2, 1), c.width) << static_cast<int>(c.text[0]);
}

TEST(TextMeasureUnits, AControlCharacterCountsNothingWherever) {
    EXPECT_EQ(HalfWidthUnits(u"\r\n"), 0);
    EXPECT_EQ(HalfWidthUnits(Text{u'あ', u'\0', u'a'}), 3);
}

TEST(TextMeasureUnits, GapUnitsLeaveOutTheLastCharacter) {
    // Every character counts in HalfWidthUnits; the gap count stops before the last one, and a
    // surrogate pair is one character either way.
    const struct {
        Text text;
        int32_t units;
        int32_t gaps;
    } cases[] = {
        {u"", 0, 0},    {u"a", 1, 0},      {u"あ", 2, 0},       {u"ab", 2, 1},       {u"あa", 3, 2},
        {u"aあ", 3, 1}, {u"あいう", 6, 4}, {u"a" + Pair, 3, 1}, {Pair + u"a", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.text.size());
        EXPECT_EQ(HalfWidthUnits(c.text), c.units);
        EXPECT_EQ(HalfWidthGapUnits(c.text), c.gaps);
    }
}

// --- Anchors ---

constexpr double Near = 1e-12;

TEST(TextMeasureAnchor, StartOffsetsByColumnAndRow) {
    // Box 10 long and 2 high, reference point (100, 50), no angle: exact offsets.
    const struct {
        int32_t code;
        double x, y;
    } cases[] = {
        {0, 100, 50}, {1, 95, 50}, {2, 90, 50}, {3, 100, 49}, {4, 95, 49},   {5, 90, 49},
        {6, 100, 48}, {7, 95, 48}, {8, 90, 48}, {9, 100, 50}, {-1, 100, 50}, {-4, 100, 50},
    };
    for (const auto& c : cases) {
        double x = 0, y = 0;
        AnchorToStart(c.code, 100, 50, 10, 2, 0, x, y);
        EXPECT_EQ(x, c.x) << c.code;
        EXPECT_EQ(y, c.y) << c.code;
    }
}

TEST(TextMeasureAnchor, StartTurnsTheOffsetAboutTheReferencePoint) {
    const double c30 = std::sqrt(3.0) / 2;
    const struct {
        int32_t code;
        double refX, refY, degrees, x, y;
    } cases[] = {
        {4, 0, 0, 90, 1, -5},
        {4, 0, 0, -90, -1, 5},
        {8, 0, 0, 180, 10, 2},
        {2, 1, 2, 30, 1 - 10 * c30, 2 - 5},
        {6, 1, 2, 30, 1 + 1, 2 - 2 * c30},
        {4, 0, 0, 450, 1, -5},
        {0, 7, 8, 123, 7, 8},
    };
    for (const auto& c : cases) {
        double x = 0, y = 0;
        AnchorToStart(c.code, c.refX, c.refY, 10, 2, c.degrees, x, y);
        EXPECT_NEAR(x, c.x, Near) << c.code << " at " << c.degrees;
        EXPECT_NEAR(y, c.y, Near) << c.code << " at " << c.degrees;
    }
}

TEST(TextMeasureAnchor, AnchorToAnchorMovesWithinTheTurnedBox) {
    const struct {
        int32_t from, to;
        double degrees, x, y;
    } cases[] = {
        {0, 2, 90, 0, 10},  {0, 2, 0, 10, 0},  {4, 8, 0, 5, 1}, {4, 2, 0, 5, -1},
        {8, 0, 0, -10, -2}, {1, 7, 90, -2, 0}, {0, 9, 0, 0, 0}, {9, 4, 0, 5, 1},
        {2, 0, 180, 10, 0}, {5, 3, 0, -10, 0},
    };
    for (const auto& c : cases) {
        double x = 0, y = 0;
        AnchorToAnchor(c.from, c.to, 0, 0, 10, 2, c.degrees, x, y);
        EXPECT_NEAR(x, c.x, Near) << c.from << "->" << c.to << " at " << c.degrees;
        EXPECT_NEAR(y, c.y, Near) << c.from << "->" << c.to << " at " << c.degrees;
    }
}

TEST(TextMeasureAnchor, EqualCodesGiveThePointItselfExactly) {
    // Nothing is computed: not even a NaN size or angle reaches the result, and -0 stays.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const int32_t code : {0, 4, 8, 12}) {
        double x = 1, y = 1;
        AnchorToAnchor(code, code, 0.1, -0.0, nan, nan, nan, x, y);
        EXPECT_EQ(x, 0.1);
        EXPECT_EQ(y, 0.0);
        EXPECT_TRUE(std::signbit(y));
    }
}

TEST(TextMeasureAnchor, ToCodeZeroIsTheStartAndEveryMoveReturns) {
    for (int32_t from = 0; from <= 8; ++from) {
        double sx = 0, sy = 0, x = 0, y = 0;
        AnchorToStart(from, 3.5, -2.25, 12, 3, 37, sx, sy);
        if (from != 0) {
            AnchorToAnchor(from, 0, 3.5, -2.25, 12, 3, 37, x, y);
            EXPECT_EQ(x, sx) << from;
            EXPECT_EQ(y, sy) << from;
        }
        for (int32_t to = 0; to <= 8; ++to) {
            double bx = 0, by = 0;
            AnchorToAnchor(from, to, 3.5, -2.25, 12, 3, 37, x, y);
            AnchorToAnchor(to, from, x, y, 12, 3, 37, bx, by);
            EXPECT_NEAR(bx, 3.5, 1e-12) << from << "->" << to;
            EXPECT_NEAR(by, -2.25, 1e-12) << from << "->" << to;
        }
    }
}

} // namespace
} // namespace tarnuk
