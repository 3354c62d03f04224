#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "core/TextUtil.h"
#include "render/Graph1.h"
#include "render/RecordingCanvas.h"

namespace tarnuk {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int32_t EntryPen = 0x00102030;
constexpr int32_t Pen3 = 0x0000FF00; // ARGB 0xFF00FF00
constexpr int32_t Pen5 = 0x00FF0000; // ARGB 0xFF0000FF

std::string Utf8(const Text& t) {
    const Bytes b = TextToUtf8Bytes(t);
    return std::string(b.begin(), b.end());
}

// One glyph as drawn: its text output line, with the font and colour it was drawn in.
std::vector<std::string> Glyphs(const TRecordingCanvas& c) {
    std::vector<std::string> out;
    std::string font, color;
    for (const std::string& call : c.Calls()) {
        if (call.rfind("font ", 0) == 0) font = call;
        if (call.rfind("fontcolor ", 0) == 0) color = call;
        if (call.rfind("textout ", 0) == 0) out.push_back(call + " | " + font + " | " + color);
    }
    return out;
}

double FixedClock() {
    return 45298.375; // 2024-01-07 09:00
}

// A run the entity should hand to the text-run drawing, in the pen colour given.
struct TRun {
    int32_t style;
    Text font;
    double x, y, h, w, d;
    Text text;
    int32_t color = EntryPen;
};

// A view of 200 x 100 world units at one pixel per unit.
class TextEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        SavedList = TextVarList;
        SavedCount = TextVarCount;
        SavedFile = CurFileName;
        SavedScale = DrawScale;
        SavedFileDate = FileDateTime;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 200;
        ViewTop = 100;
        ViewZoom = 1;
        ViewBaseY = 100;
        Att.SetPen(3, 0xFF00FF00, 0.5, 3);
        Att.SetPen(5, 0xFF0000FF, 0.5, 3);
        GAtt = &Att;
        TextVarList.clear();
        TextVarCount = 0;
        CurFileName.clear();
        DrawScale = 1;
        G.TextClock = FixedClock;
        for (TGraph1* g : {&G, &Ref})
            g->Canvas->SetPenColor(EntryPen);
        Canvas.Clear();
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        TextVarList = SavedList;
        TextVarCount = SavedCount;
        CurFileName = SavedFile;
        DrawScale = SavedScale;
        FileDateTime = SavedFileDate;
    }

    // The glyphs of the runs drawn one by one at angle.
    std::vector<std::string> Expected(const std::vector<TRun>& runs, double angle = 0) {
        RefCanvas.Clear();
        for (const TRun& r : runs) {
            RefCanvas.SetPenColor(r.color);
            Ref.DrawTextRun(r.style, r.font, r.x, r.y, angle, r.h, r.w, r.d, r.text);
        }
        return Glyphs(RefCanvas);
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    std::vector<TStr2List> SavedList;
    int32_t SavedCount = 0;
    Text SavedFile;
    double SavedScale = 1;
    double SavedFileDate = 0;
    TGraAtt Att;
    TRecordingCanvas Canvas;
    TGraph1 G{&Canvas};
    TRecordingCanvas RefCanvas;
    TGraph1 Ref{&RefCanvas};
};

TEST_F(TextEntityTest, InlineCodesGiveTheseGlyphs) {
    // Start (10, 50) along x, height and width 10, spacing 2, style 0, font "F".
    const Text F = u"F";
    const struct {
        Text text;
        std::vector<TRun> runs;
    } cases[] = {
        // Style codes: each run keeps the style in force when it began; bits add up until "#".
        {u"あ^!い^/う^#え",
         {{0, F, 10, 50, 10, 10, 2, u"あ"},
          {1, F, 22, 50, 10, 10, 2, u"い"},
          {3, F, 34, 50, 10, 10, 2, u"う"},
          {0, F, 46, 50, 10, 10, 2, u"え"}}},
        {u"a^_b^-c^%d",
         {{0, F, 10, 50, 10, 10, 2, u"a"},
          {4, F, 16, 50, 10, 10, 2, u"b"},
          {12, F, 22, 50, 10, 10, 2, u"c"},
          {0, F, 28, 50, 10, 10, 2, u"d"}}},
        // Colour: pen 3 after the first flush, the entry colour again after "%".
        {u"^$3abc^%def",
         {{0, F, 10, 50, 10, 10, 2, u"abc", Pen3}, {0, F, 28, 50, 10, 10, 2, u"def"}}},
        {u"x^$5y", {{0, F, 10, 50, 10, 10, 2, u"x"}, {0, F, 16, 50, 10, 10, 2, u"y", Pen5}}},
        // Incomplete or unknown codes are literal; "^^" with codes on draws both carets.
        {u"^$0ab", {{0, F, 10, 50, 10, 10, 2, u"^$0ab"}}},
        {u"ab^", {{0, F, 10, 50, 10, 10, 2, u"ab^"}}},
        {u"ab^$", {{0, F, 10, 50, 10, 10, 2, u"ab^$"}}},
        {u"a^^b", {{0, F, 10, 50, 10, 10, 2, u"a^^b"}}},
        {u"a^zb", {{0, F, 10, 50, 10, 10, 2, u"a^zb"}}},
        {u"ab^u", {{0, F, 10, 50, 10, 10, 2, u"ab^u"}}},
        {u"a^u^!b", {{0, F, 10, 50, 10, 10, 2, u"a^u"}, {1, F, 28, 50, 10, 10, 2, u"b"}}},
        // Codes off until "^^", which is not drawn.
        {u"^*a^!b^^c^!d",
         {{0, F, 10, 50, 10, 10, 2, u""},
          {0, F, 10, 50, 10, 10, 2, u"a^!b"},
          {0, F, 34, 50, 10, 10, 2, u"c"},
          {1, F, 40, 50, 10, 10, 2, u"d"}}},
        // Fonts: backslash and a double quote switch to gothic, "&" back; any other character
        // after the backslash is swallowed.
        {u"a^\\\"b^&c",
         {{0, F, 10, 50, 10, 10, 2, u"a"},
          {0, u"ＭＳ ゴシック", 16, 50, 10, 10, 2, u"b"},
          {0, F, 22, 50, 10, 10, 2, u"c"}}},
        {u"a^\\xb", {{0, F, 10, 50, 10, 10, 2, u"a"}, {0, F, 16, 50, 10, 10, 2, u"b"}}},
        // Character modes, full-width: previous units 2 after "あ", so the back offset to its
        // middle is 2 * 2 / 2 + 2 * 10 / 4 = 7.
        {u"あ^uい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22, 55, 5, 5, 2, u"い"}}},
        {u"あ^dい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22, 50, 5, 5, 2, u"い"}}},
        {u"あ^cい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22, 52.5, 5, 5, 2, u"い"}}},
        {u"あ^oい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22 - 7 - 2.5, 52.5, 5, 5, 2, u"い"}}},
        {u"あ^nい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22 - 7 - 5, 50, 10, 10, 2, u"い"}}},
        {u"あ^bい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22 - 7 - 2.5, 50, 10, 10, 2, u"い"}}},
        {u"あ^Bい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22 - 7 - 3, 50, 10, 10, 2, u"い"}}},
        // "u" advances by half a cell; the next run starts there.
        {u"あ^uいう",
         {{0, F, 10, 50, 10, 10, 2, u"あ"},
          {0, F, 22, 55, 5, 5, 2, u"い"},
          {0, F, 28, 50, 10, 10, 2, u"う"}}},
        // Half-width characters: previous units 1 after "a", back offset 1 + 2.5 = 3.5.
        {u"a^ub", {{0, F, 10, 50, 10, 10, 2, u"a"}, {0, F, 16, 55, 5, 10, 2, u"b"}}},
        {u"a^ob", {{0, F, 10, 50, 10, 10, 2, u"a"}, {0, F, 16 - 3.5 - 1.25, 52.5, 5, 5, 2, u"b"}}},
        {u"a^nb", {{0, F, 10, 50, 10, 10, 2, u"a"}, {0, F, 16 - 3.5 - 2.5, 50, 10, 10, 2, u"b"}}},
        {u"a^bb", {{0, F, 10, 50, 10, 10, 2, u"a"}, {0, F, 16 - 3.5 - 1.25, 50, 10, 10, 2, u"b"}}},
        {u"a^Bb", {{0, F, 10, 50, 10, 10, 2, u"a"}, {0, F, 16 - 3.5 - 1.5, 50, 10, 10, 2, u"b"}}},
        // "w": two half-width characters at half size, no gap, over the previous one.
        {u"あ^w12", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22 - 7 - 2.5, 52.5, 5, 5, 0, u"12"}}},
        {u"あ^w1い",
         {{0, F, 10, 50, 10, 10, 2, u"あ"},
          {0, F, 22 - 7 - 1.25, 52.5, 5, 5, 0, u"1"},
          {0, F, 22, 50, 10, 10, 2, u"い"}}},
        // Before a full-width character "^w" stays as written.
        {u"あ^wい", {{0, F, 10, 50, 10, 10, 2, u"あ"}, {0, F, 22, 50, 10, 10, 2, u"^wい"}}},
        // Pieces advance by their bytes in code page 932: two for "あ", one for a half-width
        // kana, and one for a character the code page lacks (a surrogate pair becomes "?").
        {u"ｱｲ^!a", {{0, F, 10, 50, 10, 10, 2, u"ｱｲ"}, {1, F, 22, 50, 10, 10, 2, u"a"}}},
        {u"\U00020BB7^!a",
         {{0, F, 10, 50, 10, 10, 2, u"\U00020BB7"}, {1, F, 16, 50, 10, 10, 2, u"a"}}},
        // A lone high unit before a caret is a character of its own, which the code page
        // lacks (one byte); a pair after a caret is read whole as the code, and is no code.
        {Text(u"\xD800") + u"^!" + Text(u"\xDBFF\xDFFF"),
         {{0, F, 10, 50, 10, 10, 2, Text(u"\xD800")},
          {1, F, 16, 50, 10, 10, 2, Text(u"\xDBFF\xDFFF")}}},
        {u"a^\U0002000Bb", {{0, F, 10, 50, 10, 10, 2, u"a^\U0002000Bb"}}},
        // At the start the previous units are 0.
        {u"^oい", {{0, F, 10, 50, 10, 10, 2, u""}, {0, F, 10 - 2.5, 52.5, 5, 5, 2, u"い"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        Canvas.Clear();
        Canvas.SetPenColor(EntryPen);
        G.DrawTextEntity(0, F, 10, 50, 100, 50, 10, 10, 2, c.text);
        EXPECT_EQ(Glyphs(Canvas), Expected(c.runs));
    }
}

TEST_F(TextEntityTest, ColourCodesLeaveThePenAndBypassDimmedLayers) {
    Att.SetLayerModeScale(0, 2, 1);
    G.SelectLayerPen(0, 1, 1, 0);
    const int32_t dimmed = Canvas.PenColor();
    EXPECT_EQ(dimmed, 0x00808080);
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"a^$3b");
    const std::vector<std::string> g = Glyphs(Canvas);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NE(g[0].find("fontcolor 0x00808080"), std::string::npos);
    EXPECT_NE(g[1].find("fontcolor 0x0000FF00"), std::string::npos);
    EXPECT_EQ(Canvas.PenColor(), Pen3);
    // "%" puts the entry colour into the brush as well.
    Canvas.SetBrushColor(0x00ABCDEF);
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"^$5a^%b");
    EXPECT_EQ(Canvas.PenColor(), Pen3);
    EXPECT_EQ(Canvas.BrushColor(), Pen3);
}

TEST_F(TextEntityTest, SpacingMarks) {
    const Text F = u"F";
    const struct {
        Text text;
        double width, spacing;
        TRun run;
    } cases[] = {
        // Two "・" after three letters: the letters over the room of five, spacing w + 2 d.
        {u"あいう・・", 10, 2, {0, F, 10, 50, 10, 10, 14, u"あいう"}},
        // A last "･": dropped, its room (w / 2 + the gaps) spread over the gaps left.
        {u"あい･", 10, 2, {0, F, 10, 50, 10, 10, (5 + 4) / 2.0 * 2, u"あい"}},
        {u"ab･", 10, 2, {0, F, 10, 50, 10, 10, (5 + 2) / 1.0 * 2, u"ab"}},
        // "^2" after 8 bytes: width and spacing times 6 / 8.
        {u"あいうえ^2", 10, 2, {0, F, 10, 50, 10, 7.5, 1.5, u"あいうえ"}},
        // "^1" after two half-width characters: 2 - 1 is below 2, the code goes, sizes stay.
        {u"ab^1", 10, 2, {0, F, 10, 50, 10, 10, 2, u"ab"}},
        // A digit without a caret, "0", and a "･" not at the end mark nothing.
        {u"あい2", 10, 2, {0, F, 10, 50, 10, 10, 2, u"あい2"}},
        {u"あい^0", 10, 2, {0, F, 10, 50, 10, 10, 2, u"あい^0"}},
        {u"あ･い", 10, 2, {0, F, 10, 50, 10, 10, 2, u"あ･い"}},
        // "・・" before "^2": the dots drop the caret and digit, the digit then two dots.
        {u"あいう・・^2",
         10,
         2,
         {0, F, 10, 50, 10, 10 * 4 / 6.0, (20 + 11) / 8.0 * 2 * 4 / 6.0, u"あいう"}},
        // A single character keeps the spacing: no gaps to spread over.
        {u"あ・", 10, 2, {0, F, 10, 50, 10, 10, 2, u"あ"}},
        // A lone low unit and a pair are two full-width characters: the dot's room (10) and the
        // two gaps before it (4) over the 2 gap units left. The dot goes, the pair stays whole.
        {Text(u"\xDC00") + u"\U0002000B・",
         10,
         2,
         {0, F, 10, 50, 10, 10, (10 + 4) / 2.0 * 2, Text(u"\xDC00") + u"\U0002000B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        Canvas.Clear();
        Canvas.SetPenColor(EntryPen);
        G.DrawTextEntity(0, F, 10, 50, 100, 50, 10, c.width, c.spacing, c.text);
        EXPECT_EQ(Glyphs(Canvas), Expected({c.run}));
    }
}

TEST_F(TextEntityTest, SizeGatesAndResults) {
    // Blank: nothing. 2 pixels high or long: the line, 2. Over 3000 pixels: nothing, 1.
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u" \u3000\t"), 2);
    EXPECT_TRUE(Canvas.Calls().empty());
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 10, 50, 100, 60, 2, 10, 0, u"abc"), 2);
    EXPECT_EQ(Canvas.Log(), "moveto 10 50\nlineto 100 40\n");
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 10, 50, 100, 60, 10, 1, 0, u"ab"), 2); // 1 + 0.5 + 0.5 long
    EXPECT_EQ(Canvas.Log(), "moveto 10 50\nlineto 100 40\n");
    Canvas.Clear();
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 10, 50, 100, 60, 3001, 10, 0, u"ab"), 1);
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 10, 50, 100, 60, 10, -3001, 0, u"ab"), 1);
    EXPECT_TRUE(Canvas.Calls().empty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(G.DrawTextEntity(0, u"F", nan, 50, 100, 60, 10, 10, 0, u"ab"), 3);
    // The inline path gives 0 when a piece was drawn, 1 when none was.
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"a^!b"), 0);
    EXPECT_EQ(G.DrawTextEntity(0, u"F", 500, 500, 600, 500, 10, 10, 0, u"a^!b"), 1);
}

TEST_F(TextEntityTest, NegativeWidthRunsFromTheEndPointTurned) {
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, -10, -2, u"あい");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 100, 50, 10, 10, 2, u"あい"}}, Pi));
    // With the inline pass the pieces advance towards the start point.
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, -10, -2, u"あ^!い");
    EXPECT_EQ(
        Glyphs(Canvas),
        Expected({{0, u"F", 100, 50, 10, 10, 2, u"あ"}, {1, u"F", 88, 50, 10, 10, 2, u"い"}}, Pi));
}

TEST_F(TextEntityTest, VariablesAreDrawnPlain) {
    TextVarList = {{u"%%x", u"^$3a^!b"}};
    TextVarCount = 1;
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%%x");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"^$3a^!b"}}));
    // The spacing marks come first: the dots go, then the rest names the variable, whose value
    // is drawn with the stretched spacing.
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%%x・・");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 20, u"^$3a^!b"}}));
    // A "%%" text without an entry: as written, no inline codes.
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%%^!y");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"%%^!y"}}));
    // The injected clock: 2024-01-07.
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%m/%d");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"%m/%d"}}));
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%d");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"07"}}));
    // The file date: 2023-03-15.
    FileDateTime = 45000;
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"=d");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"15"}}));
    // The scale of the text's layer group; a scale of 0 draws the name.
    DrawScale = 50;
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%SS");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"1/50"}}));
    DrawScale = 0;
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"%SS");
    EXPECT_EQ(Glyphs(Canvas), Expected({{0, u"F", 10, 50, 10, 10, 0, u"%SS"}}));
    // Marks apply before the variable: "$J" with a count spreads the date.
    Canvas.Clear();
    G.DrawTextEntity(0, u"F", 10, 50, 100, 50, 10, 10, 0, u"$j2");
    EXPECT_EQ(Glyphs(Canvas),
              Expected({{0, u"F", 10, 50, 10, 10, 2 * (0 + 2 * 10 / 2.0) / 9, u"2024/ 1/ 7"}}));
}

} // namespace
} // namespace tarnuk
