/*
 * Draws text on the QPainter canvas and measures the ink it leaves, first through SetFont and
 * TextOut on a bare TQtCanvas, then through DrawTextRun of a TGraph1 on a view of one pixel per
 * unit. Expected edges are worked out from the character height, width, spacing and angle, with a
 * few pixels of slack because ink seldom fills its cell. Where exact positions don't matter, whole
 * images or counts of inked pixels are compared instead. The renderer reads the shared view
 * variables, so the fixture sets them before a run is drawn.
 */
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include <QFontInfo>

#include <gtest/gtest.h>

#include "PngOutput.h"

#include "../KeptView.h"

#include "core/SharedState.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::PixelBounds;
using testing::SavePicture;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000FF; // red in the low byte
constexpr int32_t Blue = 0xFF0000;
// DrawTextRun takes its angle in radians, so a quarter turn is 90 * Deg, whereas lfEscapement
// counts tenths of a degree and says 900 for the same turn.
constexpr double Deg = 3.14159265358979323846 / 180;

// The table mixes full-width, half-width and lower-case spellings, a leading "@" and names that
// only contain a known word. Proportional Gothic has a family of its own, but proportional Mincho
// shares IPAMincho, and a face with no match, such as Arial, ends at IPAGothic.
TEST(QtText, FacesMapToTheInstalledIpaFonts) {
    const std::pair<const char16_t*, const char*> faces[] = {{u"ＭＳ ゴシック", "IPAGothic"},
                                                             {u"MS Gothic", "IPAGothic"},
                                                             {u"@ＭＳ ゴシック", "IPAGothic"},
                                                             {u"IPAゴシック", "IPAGothic"},
                                                             {u"ＭＳ Ｐゴシック", "IPAPGothic"},
                                                             {u"MS PGothic", "IPAPGothic"},
                                                             {u"ms pgothic", "IPAPGothic"},
                                                             {u"MS UI Gothic", "IPAPGothic"},
                                                             {u"HGPゴシックE", "IPAPGothic"},
                                                             {u"IPAPGothic", "IPAPGothic"},
                                                             {u"ＭＳ 明朝", "IPAMincho"},
                                                             {u"ＭＳ Ｐ明朝", "IPAMincho"},
                                                             {u"MS Mincho", "IPAMincho"},
                                                             {u"@ＭＳ 明朝", "IPAMincho"},
                                                             {u"HG明朝B", "IPAMincho"},
                                                             {u"メイリオ", "IPAGothic"},
                                                             {u"Arial", "IPAGothic"},
                                                             {u"", "IPAGothic"}};
    for (const auto& [face, family] : faces)
        EXPECT_EQ(TQtCanvas::FamilyOf(face).toStdString(), family)
            << QString::fromUtf16(face).toStdString();
    // The families are there (scripts/setup installs them), not stood in for by others.
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho"})
        EXPECT_EQ(QFontInfo(QFont(family)).family().toStdString(), family);
}

// Images are compared whole, so equal means equal in every pixel. The unequal pair also keeps the
// test honest: if nothing were drawn, all the images would match and that check would fail.
TEST(QtText, MinchoFacesDrawInMincho) {
    auto draw = [](const char16_t* face) {
        TQtCanvas c(60, 60);
        TLogFont f;
        f.lfHeight = 48;
        f.lfFaceName = face;
        c.SetFont(f);
        c.TextOut(4, 4, u"永");
        return c.Image();
    };
    const QImage mincho = draw(u"ＭＳ 明朝");
    EXPECT_EQ(mincho, draw(u"IPAMincho"));
    EXPECT_NE(mincho, draw(u"ＭＳ ゴシック"));
    EXPECT_EQ(draw(u"ＭＳ ゴシック"), draw(u"Courier"));
}

// Height and width are in pixels and the escapement in tenths of a degree, counter-clockwise. The
// cell's right and bottom are the last pixels inside it, not one past them.
struct TCellCase {
    const char* name;
    int32_t height, width, escapement;
    const char16_t* text;
    std::array<int32_t, 4> cell; // left, top, right, bottom
};

// For "full width", two characters of 2 x 10 pixels make 40, so x runs 100..139, and height 30
// gives y 100..129. Turned up, the 40 run upwards over y 60..99 and the height lies to the right,
// x 100..129; turned down, the height lies to the left, x 71..100.
TEST(QtText, CellIsTheHeightAndTwiceTheWidthPerFullWidthCharacter) {
    // The background shows the cell: ascent + descent high, the advance wide, turned about its
    // top-left corner (100, 100).
    const TCellCase cases[] = {
        {"full width", 30, 10, 0, u"ああ", {100, 100, 139, 129}},
        {"half width takes half", 30, 10, 0, u"AB", {100, 100, 119, 129}},
        {"mixed", 30, 10, 0, u"Aあ", {100, 100, 129, 129}},
        {"the face's own width", 30, 0, 0, u"あ", {100, 100, 127, 129}},
        {"narrow", 40, 4, 0, u"あい", {100, 100, 115, 139}},
        {"turned up", 30, 10, 900, u"ああ", {100, 60, 129, 99}},
        {"turned down", 30, 10, -900, u"ああ", {71, 100, 100, 139}},
        {"upside down", 30, 10, 1800, u"ああ", {61, 71, 100, 100}},
    };
    for (const TCellCase& c : cases) {
        TQtCanvas canvas(240, 240);
        TLogFont f;
        f.lfHeight = c.height;
        f.lfWidth = c.width;
        f.lfEscapement = c.escapement;
        f.lfFaceName = u"ＭＳ ゴシック";
        canvas.SetFont(f);
        // The solid brush paints the cell behind the characters. Bounds of everything not white
        // therefore give the cell, while bounds of pure red give the ink alone.
        canvas.SetBrush(Blue, TBrushStyle::Solid);
        canvas.SetFontColor(Red);
        canvas.TextOut(100, 100, c.text);
        std::string file = std::string("text-cell-") + c.name;
        // Case names become file names, so "the face's own width" is saved as
        // text-cell-the-face-s-own-width.
        for (char& ch : file)
            if (ch == ' ' || ch == '\'') ch = '-';
        SavePicture(canvas, file);
        const auto b = PixelBounds(canvas, -1);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(b[k], c.cell[k], 1) << c.name << " " << k;
        // The characters lie inside the cell.
        const auto r = PixelBounds(canvas, Red);
        EXPECT_GE(r[0], b[0]) << c.name;
        EXPECT_GE(r[1], b[1]) << c.name;
        EXPECT_LE(r[2], b[2]) << c.name;
        EXPECT_LE(r[3], b[3]) << c.name;
    }
}

TEST(QtText, StyleBits) {
    auto draw = [](uint8_t underline, int32_t weight, uint8_t italic) {
        TQtCanvas c(80, 60);
        TLogFont f;
        f.lfHeight = 40;
        f.lfWeight = weight;
        f.lfUnderline = underline;
        f.lfItalic = italic;
        c.SetFont(f);
        c.TextOut(10, 10, u"工");
        return c;
    };
    // The plain character is the yardstick: bold must ink more pixels, italic must give a
    // different image and underline must reach further down.
    const TQtCanvas plain = draw(0, 400, 0);
    int32_t plainInk = 0, boldInk = 0;
    const TQtCanvas bold = draw(0, 700, 0);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            plainInk += plain.PixelColor(x, y) != White;
            boldInk += bold.PixelColor(x, y) != White;
        }
    EXPECT_GT(boldInk, plainInk);
    EXPECT_NE(draw(0, 400, 1).Image(), plain.Image());
    // Underline: a line below the character's foot, within the cell.
    const auto u = PixelBounds(draw(1, 400, 0), 0);
    EXPECT_GT(u[3], PixelBounds(plain, 0)[3]);
    // The cell starts at y 10 and is 40 high, so its last row is 49; the limit leaves one pixel of
    // slack.
    EXPECT_LE(u[3], 50);
}

// The size limit applies to height and width separately, and it is TextOut that throws, since
// SetFont stands outside the checks. The height goes back to 20 before the width is tried, so that
// only the width is over the limit.
TEST(QtText, TooLargeFailsAndFarAwayDrawsNothing) {
    TQtCanvas c(40, 40);
    TLogFont f;
    f.lfHeight = TQtCanvas::MaxFontPixels + 1;
    c.SetFont(f);
    EXPECT_THROW(c.TextOut(0, 0, u"あ"), TCanvasError);
    f.lfHeight = 20;
    f.lfWidth = TQtCanvas::MaxFontPixels + 1;
    c.SetFont(f);
    EXPECT_THROW(c.TextOut(0, 0, u"あ"), TCanvasError);
    f.lfWidth = 10;
    f.lfEscapement = 450;
    c.SetFont(f);
    // The extreme positions would overflow 32-bit sums of position and extent. The nearer ones
    // miss by geometry: four characters make 80 pixels, about 57 along each axis at 45 degrees, so
    // a text from (-100, -100) ends well short of the image.
    for (const int32_t x : {-2147483647 - 1, 2147483647, -100, 200})
        c.TextOut(x, x, u"ああああ");
    EXPECT_EQ(PixelBounds(c, -1)[0], -1);
    // This text starts left of the image but climbs into it, which shows that drawing still works
    // after the ones that left nothing.
    c.TextOut(-5, 30, u"ああ");
    EXPECT_GE(PixelBounds(c, -1)[0], 0);
}

// Runs drawn by the renderer on a view of 400 x 300 world units at one pixel per unit.
class QtTextRun : public ::testing::Test {
protected:
    // World y points up and screen y down, so world y 200 falls on screen row 300 - 200 = 100.
    void SetUp() override {
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 400;
        ViewTop = 300;
        ViewZoom = 1;
        ViewBaseY = 300;
        // The runs take their colour from this pen, and the tests look for exactly this red.
        G.SetPen(Red, 0, 1);
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TQtCanvas Canvas{400, 300};
    // G keeps a pointer to Canvas, so Canvas must be declared first: it is then built before G and
    // destroyed after it.
    TGraph1 G{&Canvas};
};

TEST_F(QtTextRun, Horizontal) {
    // 9 full-width characters of 24 and 4 half-width ones of 12, spacing 2 (1 after half).
    EXPECT_EQ(G.DrawTextRun(0, u"ＭＳ ゴシック", 10, 200, 0, 24, 24, 2, u"文字列ABCDの描画テスト"),
              0);
    SavePicture(Canvas, "run-horizontal");
    const auto b = PixelBounds(Canvas, Red);
    EXPECT_GE(b[0], 10);
    EXPECT_LT(b[0], 14);
    EXPECT_GE(b[1], 76);  // top of the cells at screen y 300 - 224
    EXPECT_LE(b[3], 100); // base line at 100
    EXPECT_GT(b[3], 90);
    // The advances add up to 9 * 26 + 4 * 13 = 286, so the run ends at x 296, and its last ink
    // must lie within 10 pixels before that.
    EXPECT_LE(b[2], 10 + 9 * 26 + 4 * 13);
    EXPECT_GT(b[2], 10 + 9 * 26 + 4 * 13 - 10);
}

TEST_F(QtTextRun, Rotated) {
    // Upwards from (200, 20): the characters stand left of the base line, turned.
    EXPECT_EQ(G.DrawTextRun(0, u"ＭＳ 明朝", 200, 20, 90 * Deg, 24, 24, 0, u"回転する文字"), 0);
    // Thirty degrees from (20, 20).
    EXPECT_EQ(G.DrawTextRun(FontBold, u"ＭＳ ゴシック", 20, 20, 30 * Deg, 20, 20, 0, u"斜めtext"),
              0);
    SavePicture(Canvas, "run-rotated");
    // The upward run: x 176..200, screen y 280 up to 280 - 144.
    int32_t top = 300, left = 400, right = -1;
    // Only x 150..259 is scanned, which leaves out the slanted run: its 2 * 20 + 4 * 10 = 80
    // pixels from x 20 end before x 100.
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 150; x < 260; ++x)
            if (Canvas.PixelColor(x, y) == Red) {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(left, 176);
    EXPECT_LE(right, 200);
    EXPECT_GE(top, 280 - 144);
    // Six characters of 24 reach 144 up from row 280, to row 136. With no ink at all top would
    // stay 300, so this check also catches an empty run.
    EXPECT_LT(top, 280 - 144 + 8);
    // The slanted run climbs: its ink right of x 70 lies higher than its ink left of x 40.
    int32_t leftRow = -1, rightRow = 300;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 150; ++x)
            if (Canvas.PixelColor(x, y) == Red) {
                if (x < 40) leftRow = std::max(leftRow, y);
                if (x > 70) rightRow = std::min(rightRow, y);
            }
    // Rows count downwards, so higher means smaller. The lowest ink on the left is set against the
    // highest on the right, and the starting values make the check fail if either side is empty.
    EXPECT_LT(rightRow, leftRow - 20);
}

TEST_F(QtTextRun, Vertical) {
    // Downwards from the top (run angle 270 degrees): "@" turns the characters upright, the
    // brackets and the full stop keep the run's turn.
    EXPECT_EQ(G.DrawTextRun(0, u"@ＭＳ 明朝", 100, 290, 270 * Deg, 24, 24, 2, u"縦書き「文字」。"),
              0);
    EXPECT_EQ(G.DrawTextRun(0, u"ＭＳ 明朝", 200, 290, 270 * Deg, 24, 24, 2, u"縦書き「文字」。"),
              0);
    SavePicture(Canvas, "run-vertical");
    // The column lies right of the base line x 100 .. 124, from screen y 10 down 8 x 26.
    const auto column = [this](int32_t x0, int32_t x1) {
        std::array<int32_t, 4> b = {400, 300, -1, -1};
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (Canvas.PixelColor(x, y) == Red) {
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x),
                         std::max(b[3], y)};
                }
        return b;
    };
    // The scan is wider than the expected 100..124, so ink straying to either side is caught, yet
    // it stops short of the second run at x 200.
    const auto v = column(50, 150);
    EXPECT_GE(v[0], 100);
    EXPECT_LE(v[2], 124);
    EXPECT_GE(v[1], 10);
    EXPECT_LE(v[3], 10 + 8 * 26);
    // Upright and turned characters differ: the same run without "@" is another picture.
    QImage a = Canvas.Image().copy(100, 0, 25, 300);
    QImage b = Canvas.Image().copy(200, 0, 25, 300);
    // Both strips start at their own run's base line, so the different positions cannot account
    // for a difference between them.
    EXPECT_NE(a, b);
}

TEST_F(QtTextRun, MixedWidths) {
    // Half-width kana take half the advance of full-width ones.
    EXPECT_EQ(G.DrawTextRun(0, u"ＭＳ ゴシック", 10, 200, 0, 24, 24, 0, u"アイウエオカキク"), 0);
    EXPECT_EQ(G.DrawTextRun(0, u"ＭＳ ゴシック", 10, 100, 0, 24, 24, 0, u"ｱｲｳｴｵｶｷｸ"), 0);
    EXPECT_EQ(G.DrawTextRun(0, u"ＭＳ ゴシック", 10, 20, 0, 24, 24, 0, u"AあBいCう12"), 0);
    SavePicture(Canvas, "run-mixed");
    const auto row = [this](int32_t y0, int32_t y1) {
        int32_t l = 400, r = -1;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < 400; ++x)
                if (Canvas.PixelColor(x, y) == Red) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        return std::array<int32_t, 2>{l, r};
    };
    // Each band surrounds one run: base lines at world y 200, 100 and 20 fall on rows 100, 200 and
    // 280, with cells 24 high above them.
    const auto full = row(70, 104);
    const auto half = row(170, 204);
    const auto mixed = row(250, 284);
    EXPECT_LE(full[1], 10 + 8 * 24);
    EXPECT_GT(full[1], 10 + 8 * 24 - 10);
    EXPECT_LE(half[1], 10 + 8 * 12);
    EXPECT_GT(half[1], 10 + 8 * 12 - 10);
    // Three full-width characters and five half-width ones take 72 + 60 = 132 pixels, so the run
    // ends at x 142.
    EXPECT_LE(mixed[1], 10 + 3 * 24 + 5 * 12);
    EXPECT_GT(mixed[1], 10 + 3 * 24 + 5 * 12 - 10);
}

} // namespace
} // namespace tarnuk
