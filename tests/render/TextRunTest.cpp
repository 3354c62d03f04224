#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeptView.h"

#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/TextUtil.h"
#include "render/Graph1.h"
#include "render/RecordingCanvas.h"

namespace tarnuk {
namespace {

constexpr double Deg = 3.14159265358979323846 / 180;

std::string Utf8(const Text& t) {
    const Bytes b = TextToUtf8Bytes(t);
    return std::string(b.begin(), b.end());
}

// A view of 100 x 100 world units at one pixel per unit: world (x, y) is screen (x, 100 - y).
class TextRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 100;
        ViewTop = 100;
        ViewZoom = 1;
        ViewBaseY = 100;
        G.SetPen(0x00102030, 0, 1);
        Canvas.SetFontName(u"Face");
        Canvas.Clear();
    }

    // The calls whose log word is one of "font", "textout", "moveto", "lineto".
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const std::string& c : Canvas.Calls())
            if (c.rfind("font ", 0) == 0 || c.rfind("textout ", 0) == 0 ||
                c.rfind("moveto ", 0) == 0 || c.rfind("lineto ", 0) == 0)
                out.push_back(c);
        return out;
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TRecordingCanvas Canvas;
    TGraph1 G{&Canvas};
};

using Lines = std::vector<std::string>;

TEST_F(TextRunTest, GlyphSetsTheFontAndWritesAtTheCellCorner) {
    G.Canvas->SetFontStyle(FontItalic | FontStrikeOut);
    Canvas.Clear();
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, 10, 8, 0), 0);
    EXPECT_EQ(Canvas.Log(), "font 10 4 0 0 400 1 0 1 1 Face\n"
                            "fontcolor 0x00102030\n"
                            "brushstyle 0\n"
                            "textout 50 40 あ\n");
}

struct TAnchorCase {
    int32_t anchor;
    const char16_t* text;
    double h;
    int32_t x, y; // screen position of the cell's top-left corner
};

TEST_F(TextRunTest, GlyphAnchors) {
    // Reference point (50, 50), height 10, full width 8 (a half-width character takes 4).
    const TAnchorCase cases[] = {
        {0, u"あ", 10, 50, 40},
        {1, u"あ", 10, 46, 40},
        {2, u"あ", 10, 42, 40},
        {3, u"あ", 10, 50, 45},
        {4, u"あ", 10, 46, 45},
        {5, u"あ", 10, 42, 45},
        {6, u"あ", 10, 50, 50},
        {7, u"あ", 10, 46, 50},
        {8, u"あ", 10, 42, 50},
        {9, u"あ", 10, 50, 40},
        {-1, u"あ", 10, 50, 40},
        {1, u"A", 10, 48, 40},
        {5, u"A", 10, 46, 45},
        {8, u"ｱ", 10, 46, 50},
        // A negative height exchanges the bottom and top rows, the middle row stays.
        {0, u"あ", -10, 50, 50},
        {2, u"あ", -10, 42, 50},
        {6, u"あ", -10, 50, 40},
        {8, u"あ", -10, 42, 40},
        {4, u"あ", -10, 46, 45},
        {6, u"あ", -3, 50, 47},
        // Codes outside 0..8 move by the same rule: -1 becomes 5, 9 becomes 3.
        {-1, u"あ", -10, 42, 45},
        {9, u"あ", -10, 50, 45}};
    for (const TAnchorCase& c : cases) {
        Canvas.Clear();
        EXPECT_EQ(G.DrawGlyph(c.anchor, c.text, 50, 50, c.h, 8, 0), 0) << c.anchor;
        ASSERT_EQ(Drawn().size(), 2u);
        EXPECT_EQ(Drawn()[1],
                  "textout " + std::to_string(c.x) + " " + std::to_string(c.y) + " " + Utf8(c.text))
            << c.anchor << " " << c.h;
    }
}

TEST_F(TextRunTest, HalfWidthIsTheBlankToTildeAndTheHalfWidthKanaOnly) {
    // Anchor 2 puts the cell's right edge on the point: a half-width cell is 5 wide, another 10.
    const std::pair<char16_t, int32_t> cases[] = {{u'!', 45},      {u'~', 45},      {u'\u007F', 40},
                                                  {u'\u00A5', 40}, {u'\u00B4', 40}, {u'\uFF60', 40},
                                                  {u'\uFF61', 45}, {u'\uFF9F', 45}, {u'\uFFA0', 40},
                                                  {u'\uFF5E', 40}, {u'\u3042', 40}};
    for (const auto& [c, x] : cases) {
        Canvas.Clear();
        EXPECT_EQ(G.DrawGlyph(2, Text(1, c), 50, 50, 10, 10, 0), 0) << int(c);
        ASSERT_EQ(Drawn().size(), 2u);
        EXPECT_EQ(Drawn()[1].substr(0, 13), "textout " + std::to_string(x) + " 40") << int(c);
    }
    Canvas.Clear();
    EXPECT_EQ(G.DrawGlyph(2, u"\U0002000B", 50, 50, 10, 10, 0), 0);
    EXPECT_EQ(Drawn()[1].substr(0, 13), "textout 40 40");
}

struct TFontCase {
    const char* name;
    const char16_t* text;
    double h, w, angle;
    const char* font; // height width escapement ... charset face
};

TEST_F(TextRunTest, GlyphFont) {
    const TFontCase cases[] = {
        {"full width: Round(pw) div 2", u"あ", 10, 7, 0, "font 10 3 0 0 400 0 0 0 1 Face"},
        {"half width: Round(pw)", u"A", 10, 14, 0, "font 10 7 0 0 400 0 0 0 1 Face"},
        {"halves to even", u"あ", 12.5, 4.5, 0, "font 12 2 0 0 400 0 0 0 1 Face"},
        {"5.5 rounds to 6", u"あ", 13.5, 5.5, 0, "font 14 3 0 0 400 0 0 0 1 Face"},
        {"half-width kana", u"ｶ", 10, 9, 0, "font 10 4 0 0 400 0 0 0 1 Face"},
        {"escapement in tenths of a degree", u"あ", 10, 8, 30 * Deg,
         "font 10 4 300 0 400 0 0 0 1 Face"},
        {"clockwise", u"あ", 10, 8, -45 * Deg, "font 10 4 -450 0 400 0 0 0 1 Face"},
        {"a surrogate pair takes set 77", u"\U0002000B", 10, 8, 0,
         "font 10 4 0 0 400 0 0 0 77 Face"},
        {"two units that are no pair take 1", u"ab", 10, 8, 0, "font 10 4 0 0 400 0 0 0 1 Face"},
    };
    for (const TFontCase& c : cases) {
        Canvas.Clear();
        EXPECT_EQ(G.DrawGlyph(6, c.text, 50, 50, c.h, c.w, c.angle), 0) << c.name;
        ASSERT_FALSE(Drawn().empty()) << c.name;
        EXPECT_EQ(Drawn()[0], c.font) << c.name;
    }
}

TEST_F(TextRunTest, GlyphFaceNameAndStyleComeFromTheCanvasFont) {
    Canvas.SetFontName(u"0123456789012345678901234567890123456789"); // 40 units
    Canvas.SetFontStyle(FontBold | FontUnderline);
    Canvas.Clear();
    EXPECT_EQ(G.DrawGlyph(6, u"字", 50, 50, 10, 10, 0), 0);
    EXPECT_EQ(Drawn()[0], "font 10 5 0 0 700 0 1 0 1 0123456789012345678901234567890");
}

TEST_F(TextRunTest, GlyphTurnsAboutTheReferencePoint) {
    // A quarter turn: the top-left corner of anchor 0 lies h to the left of the point.
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, 10, 8, 90 * Deg), 0);
    EXPECT_EQ(Drawn(), (Lines{"font 10 4 900 0 400 0 0 0 1 Face", "textout 40 50 あ"}));
    Canvas.Clear();
    // Half a turn about the middle centre: the corner lies right of and below the point.
    EXPECT_EQ(G.DrawGlyph(4, u"あ", 50, 50, 10, 8, 180 * Deg), 0);
    EXPECT_EQ(Drawn(), (Lines{"font 10 4 1800 0 400 0 0 0 1 Face", "textout 54 55 あ"}));
}

TEST_F(TextRunTest, GlyphBlankSmallAndOutside) {
    for (const char16_t* blank : {u"", u" ", u"\u3000"})
        EXPECT_EQ(G.DrawGlyph(0, blank, 50, 50, 10, 10, 0), 2);
    EXPECT_TRUE(Canvas.Calls().empty());

    // At most 2 pixels either way: one pixel at the cell's corner.
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, 2, 10, 0), 2);
    EXPECT_EQ(G.DrawGlyph(0, u"A", 50, 50, 10, 4, 0), 2); // half of 4 is 2
    EXPECT_EQ(Drawn(), (Lines{"moveto 50 48", "lineto 51 48", "moveto 50 40", "lineto 51 40"}));
    Canvas.Clear();
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, 2.01, 2.01, 0), 0);
    EXPECT_EQ(Drawn()[0], "font 2 1 0 0 400 0 0 0 1 Face");

    Canvas.Clear();
    // One corner inside suffices.
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 95, 50, 10, 10, 0), 0);
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 5, 95, 10, 10, 45 * Deg), 0);
    Canvas.Clear();
    // Corners on the view's edge count as outside; a cell much larger than the view whose four
    // corners are outside it is dropped although it covers the view.
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 100, 50, 10, 10, 0), 1);
    EXPECT_EQ(G.DrawGlyph(4, u"あ", 50, 50, 1000, 1000, 0), 1);
    EXPECT_EQ(G.DrawGlyph(4, u"あ", 50, 50, 1000, 1000, 30 * Deg), 1);
    EXPECT_TRUE(Canvas.Calls().empty());
}

TEST_F(TextRunTest, GlyphUnusableInputAndCanvasFailure) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(G.DrawGlyph(0, u"あ", nan, 50, 10, 10, 0), 3);
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, -inf, 10, 0), 3);
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, 10, 10, nan), 3);
    EXPECT_TRUE(Canvas.Calls().empty());
    Canvas.FailOn("textout");
    EXPECT_EQ(G.DrawGlyph(0, u"あ", 50, 50, 10, 10, 0), 3);
    TGraph1 none;
    EXPECT_EQ(none.DrawGlyph(0, u"あ", 50, 50, 10, 10, 0), 3);
    EXPECT_EQ(none.DrawTextRun(0, u"Face", 50, 50, 0, 10, 10, 0, u"あ"), 3);
}

TEST_F(TextRunTest, HorizontalRunOfMixedWidths) {
    // Height 10, width 8, spacing 2: a half-width character advances 5, a full-width one 10.
    EXPECT_EQ(G.DrawTextRun(FontBold | FontUnderline, u"ＭＳ ゴシック", 10, 50, 0, 10, 8, 2,
                            u"AあB\U0002000B。"),
              0);
    const Lines calls(Canvas.Calls().begin(), Canvas.Calls().begin() + 2);
    EXPECT_EQ(calls, (Lines{"fontname ＭＳ ゴシック", "fontstyle 5"}));
    EXPECT_EQ(Drawn(),
              (Lines{"font 10 4 0 0 700 0 1 0 1 ＭＳ ゴシック", "textout 10 40 A",
                     "font 10 4 0 0 700 0 1 0 1 ＭＳ ゴシック", "textout 15 40 あ",
                     "font 10 4 0 0 700 0 1 0 1 ＭＳ ゴシック", "textout 25 40 B",
                     "font 10 4 0 0 700 0 1 0 77 ＭＳ ゴシック", "textout 30 40 \U0002000B",
                     "font 10 4 0 0 700 0 1 0 1 ＭＳ ゴシック", "textout 40 40 。"}));
}

TEST_F(TextRunTest, LoneSurrogatesAreFullWidthCharactersOfTheirOwn) {
    // A lone low unit at the start, a high unit before a pair (so not one), a pair, a lone high
    // unit at the end. Height 10, width 8, spacing 2: full-width cells advance 10, half 5.
    const Text text = Text(u"\xDC00") + u"A" + Text(u"\xD800\xD801\xDC00") + u"B" + Text(u"\xDBFF");
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 8, 2, text), 0);
    const auto out = [](int32_t x, const Text& c) {
        return "textout " + std::to_string(x) + " 40 " + Utf8(c);
    };
    const std::string font = "font 10 4 0 0 400 0 0 0 1 Face";
    EXPECT_EQ(Drawn(), (Lines{font, out(10, Text(u"\xDC00")), font, out(20, u"A"), font,
                              out(25, Text(u"\xD800")), "font 10 4 0 0 400 0 0 0 77 Face",
                              out(35, Text(u"\xD801\xDC00")), font, out(45, u"B"), font,
                              out(50, Text(u"\xDBFF"))}));
}

TEST_F(TextRunTest, RotatedRunAdvancesAlongItsAngle) {
    // Upwards: the start is the bottom-left corner, so the first cell's top-left corner lies
    // 10 to the left of it; each full-width character moves 12 up.
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 50, 20, 90 * Deg, 10, 10, 2, u"あい"), 0);
    EXPECT_EQ(Drawn(), (Lines{"font 10 5 900 0 400 0 0 0 1 Face", "textout 40 80 あ",
                              "font 10 5 900 0 400 0 0 0 1 Face", "textout 40 68 い"}));
}

struct TVerticalCase {
    char16_t c;
    int32_t escapement;
    int32_t y; // screen y of the cell's top-left corner
};

TEST_F(TextRunTest, VerticalWritingTurnsFullWidthCharactersExceptTheUprightOnes) {
    // Run at angle 0 from (10, 50), height and width 10. A turned character's corner lies at
    // screen (10, 50); one at the run's angle at (10, 40); a raised one 4 pixels higher.
    std::vector<TVerticalCase> cases;
    for (const char16_t c : u"【＜≪〈《（｛〔［「『｜―－‐＝＿￣』」］〕｝）》〉≫＞】")
        if (c != 0) cases.push_back({c, 0, 40});
    for (const char16_t c : u"。、ー～≠≒")
        if (c != 0) cases.push_back({c, 0, 40});
    for (const char16_t c : u"．，°′″’”´゛゜")
        if (c != 0) cases.push_back({c, 900, 46});
    ASSERT_EQ(cases.size(), 45u);
    // The sets hold exactly these code points: their look-alikes are turned.
    const TVerticalCase others[] = {
        {u'\uFF5E', 0, 40},   // fullwidth tilde, in B
        {u'\u301C', 900, 50}, // wave dash
        {u'\u2015', 0, 40},   // horizontal bar, in A
        {u'\u2014', 900, 50}, // em dash
        {u'\u2212', 900, 50}, // minus sign
        {u'\u00B4', 900, 46}, // acute accent, in C
        {u'\uFF40', 900, 50}, // fullwidth grave accent
        {u'\u3042', 900, 50}, // hiragana a
        {u'\u6F22', 900, 50}, // a kanji
        {u'\u3000', 0, 0},    // a full-width blank is not drawn
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    for (const TVerticalCase& c : cases) {
        Canvas.Clear();
        const Text text(1, c.c);
        const Text run = text + u"字"; // the blank alone would not be a run
        EXPECT_EQ(G.DrawTextRun(0, u"@Face", 10, 50, 0, 10, 10, 0, run), 0);
        const Lines d = Drawn();
        if (c.c == u'\u3000') {
            EXPECT_EQ(d.size(), 2u);
            continue;
        }
        ASSERT_EQ(d.size(), 4u) << Utf8(text);
        EXPECT_EQ(d[0], "font 10 5 " + std::to_string(c.escapement) + " 0 400 0 0 0 1 Face")
            << Utf8(text);
        EXPECT_EQ(d[1], "textout 10 " + std::to_string(c.y) + " " + Utf8(text)) << Utf8(text);
    }
    // Half-width characters keep the run's angle and half the advance.
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextRun(0, u"@Face", 10, 50, 0, 10, 10, 0, u"Aあ"), 0);
    EXPECT_EQ(Drawn(), (Lines{"font 10 5 0 0 400 0 0 0 1 Face", "textout 10 40 A",
                              "font 10 5 900 0 400 0 0 0 1 Face", "textout 15 50 あ"}));
}

TEST_F(TextRunTest, VerticalTurnsTakeUpToFourAtSigns) {
    struct TCase {
        const char16_t* name;
        double angle;
        const char* font;
    };
    const TCase cases[] = {
        {u"@@X", 270 * Deg, "font 10 5 900 0 400 0 0 0 1 X"},
        {u"@X", 0, "font 10 5 900 0 400 0 0 0 1 X"},
        {u"@@@X", 0, "font 10 5 2700 0 400 0 0 0 1 X"},
        {u"@@@@X", 0, "font 10 5 0 0 400 0 0 0 1 X"},
        {u"@@@@@X", 0, "font 10 5 0 0 400 0 0 0 1 @X"},
        {u"X@", 0, "font 10 5 0 0 400 0 0 0 1 X@"},
    };
    for (const TCase& c : cases) {
        Canvas.Clear();
        ViewLeft = -1000; // the turned cells lie anywhere around the start
        ViewBottom = -1000;
        ViewRight = 1000;
        ViewTop = 1000;
        EXPECT_EQ(G.DrawTextRun(0, c.name, 10, 50, c.angle, 10, 10, 0, u"あ"), 0) << Utf8(c.name);
        ASSERT_FALSE(Drawn().empty());
        EXPECT_EQ(Drawn()[0], c.font) << Utf8(c.name);
    }
}

TEST_F(TextRunTest, RunGates) {
    // Blanks only: nothing at all.
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 10, 0, u" \u3000 \t"), 2);
    EXPECT_TRUE(Canvas.Calls().empty());

    // 2 pixels high, or 2 pixels long in code-page bytes: one pixel at the start.
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 2, 10, 0, u"あ"), 2);
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 20, 50, 0, 10, 2, 0, u"AB"), 2);
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 30, 50, 0, 10, -4, 0, u"A"), 2);
    // Outside the view the point is not drawn either.
    EXPECT_EQ(G.DrawTextRun(0, u"Face", -10, 50, 0, 2, 10, 0, u"あ"), 2);
    EXPECT_EQ(Drawn(), (Lines{"moveto 10 50", "lineto 11 50", "moveto 20 50", "lineto 21 50",
                              "moveto 30 50", "lineto 31 50"}));

    // The full-width tilde and minus are two bytes in code page 932 (a plain Shift_JIS table
    // has neither): 3 pixels long, drawn.
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 3, 0, u"\uFF5E"), 0);
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 3, 0, u"\uFF0D"), 0);
    // A character the code page lacks is one byte: 1.5 pixels, a point.
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 3, 0, u"\U0002000B"), 2);

    // More than 3000 pixels high or wide: nothing. 3000 is drawn when a corner is in view.
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 50, -2950.5, 0, 3000.5, 10, 0, u"あ"), 1);
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 50, 50, 0, 10, 3000.5, 0, u"あ"), 1);
    EXPECT_TRUE(Canvas.Calls().empty());
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 50, -2950, 0, 3000, 10, 0, u"あ"), 0);
    EXPECT_EQ(Drawn(), (Lines{"font 3000 5 0 0 400 0 0 0 1 Face", "textout 50 50 あ"}));
}

TEST_F(TextRunTest, RunResults) {
    // Nothing drawn: every cell outside the view, or every character a blank or too small.
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 200, 50, 0, 10, 10, 0, u"あい"), 1);
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 50, 50, 0, 10, 10, 0, u"  A"), 0);
    // A blank between characters still moves on.
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 10, 0, u"あ\u3000い"), 0);
    EXPECT_EQ(Drawn()[3], "textout 30 40 い");
    // Negative height: the cells flip about their middle row and stay where they were.
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, -10, 10, 0, u"あ"), 0);
    EXPECT_EQ(Drawn(), (Lines{"font 10 5 0 0 400 0 0 0 1 Face", "textout 10 40 あ"}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, 0, 10, 10, nan, u"あ"), 3);
    EXPECT_EQ(G.DrawTextRun(0, u"Face", 10, 50, nan, 10, 10, 0, u"あ"), 3);
    EXPECT_TRUE(Canvas.Calls().empty());
}

} // namespace
} // namespace tarnuk
