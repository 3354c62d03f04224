#include "render/qt/QtCanvas.h"

#include "platform/FileSystem.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "PngOutput.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/Graph1.h"

namespace tarnuk {
namespace {

using testing::PixelBounds;
using testing::SavePicture;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000FF; // red in the low byte
constexpr int32_t Blue = 0xFF0000;

// Every test leaves its picture in the build folder.
// The pixels of row y from x0 to x1 that are not white, as a text of '#' and '.'.
std::string Row(const TQtCanvas& c, int32_t y, int32_t x0, int32_t x1) {
    std::string s;
    for (int32_t x = x0; x <= x1; ++x)
        s += c.PixelColor(x, y) == White ? '.' : '#';
    return s;
}

std::string Column(const TQtCanvas& c, int32_t x, int32_t y0, int32_t y1) {
    std::string s;
    for (int32_t y = y0; y <= y1; ++y)
        s += c.PixelColor(x, y) == White ? '.' : '#';
    return s;
}

TEST(QtCanvas, ThinLinesLeaveOutTheirLastPixel) {
    TQtCanvas c(40, 40);
    c.SetPen(Red, TPenStyle::Solid, 1);
    c.MoveTo(5, 5);
    c.LineTo(10, 5); // 5..9
    c.MoveTo(20, 5);
    c.LineTo(15, 5); // 20..16
    c.MoveTo(30, 2);
    c.LineTo(30, 6); // 2..5
    c.MoveTo(5, 10);
    c.LineTo(9, 14); // (5, 10) .. (8, 13)
    c.MoveTo(25, 25);
    c.LineTo(25, 25); // nothing
    SavePicture(c, "thin-lines");
    EXPECT_EQ(Row(c, 5, 4, 21), ".#####......#####.");
    EXPECT_EQ(Column(c, 30, 1, 7), ".####..");
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(c.PixelColor(5 + k, 10 + k), Red) << k;
    EXPECT_EQ(c.PixelColor(9, 14), White);
    EXPECT_EQ(c.PixelColor(25, 25), White);
}

TEST(QtCanvas, ThinLineStyles) {
    TQtCanvas c(30, 10);
    c.SetPen(Red, TPenStyle::Dot, 1);
    c.MoveTo(0, 2);
    c.LineTo(20, 2);
    c.SetPenStyle(TPenStyle::DashDot);
    c.MoveTo(0, 6);
    c.LineTo(29, 6);
    SavePicture(c, "thin-styles");
    EXPECT_EQ(Row(c, 2, 0, 21), "###...###...###...##..");
    EXPECT_EQ(Row(c, 6, 0, 29), "#########......###......#####.");
}

TEST(QtCanvas, PixelOfTheRenderer) {
    TQtCanvas c(10, 10);
    TGraph1 g(&c);
    g.SetPen(Blue, 0, 1);
    g.PutPixel(3.4, 4.6);
    SavePicture(c, "pixel");
    EXPECT_EQ(Row(c, 5, 0, 9), "...#......");
    EXPECT_EQ(c.PixelColor(3, 5), Blue);
    EXPECT_EQ(Row(c, 4, 0, 9), "..........");
    EXPECT_EQ(Row(c, 6, 0, 9), "..........");
}

TEST(QtCanvas, LinesFarOutsideTheImage) {
    TQtCanvas c(20, 20);
    c.SetPen(Red, TPenStyle::Solid, 1);
    c.MoveTo(-2147483647 - 1, 10);
    c.LineTo(2147483647, 10);
    c.SetPenWidth(9);
    c.MoveTo(10, -2000000000);
    c.LineTo(10, 2000000000);
    SavePicture(c, "far-lines");
    EXPECT_EQ(Row(c, 10, 0, 19), "####################");
    EXPECT_EQ(Row(c, 0, 0, 19), "......#########.....");
}

TEST(QtCanvas, ThinLinesEnteringAndLeavingTheImageKeepTheirSteps) {
    // Lines that begin or end outside a 10 x 10 image: the pixels inside are those of the whole
    // line, one per step along the longer axis, the nearest across it (halves away from the
    // start), and a pattern counts from the line's own start.
    struct TCase {
        const char* name;
        TPenStyle style;
        int32_t x0, y0, x1, y1;
        std::array<const char*, 10> rows;
    };
    const TCase cases[] = {
        // 20 along, 10 across: pixel k at (-7 + k, 1 + (k + 1) div 2).
        {"entering from the left",
         TPenStyle::Solid,
         -7,
         1,
         13,
         11,
         {"..........", "..........", "..........", "..........", "..........", "##........",
          "..##......", "....##....", "......##..", "........##"}},
        // The same line the other way round: its halves now fall towards (13, 11).
        {"leaving to the left",
         TPenStyle::Solid,
         13,
         11,
         -7,
         1,
         {"..........", "..........", "..........", "..........", "#.........", ".##.......",
          "...##.....", ".....##...", ".......##.", ".........#"}},
        // Steep, through the top and the bottom edge: pixel k at (2 + (k + 2) div 4, -5 + k).
        {"through the top and bottom",
         TPenStyle::Solid,
         2,
         -5,
         7,
         15,
         {"...#......", "....#.....", "....#.....", "....#.....", "....#.....", ".....#....",
          ".....#....", ".....#....", ".....#....", "......#..."}},
        // Dots of 3 on and 3 off from x = -4: on at -4..-2, 2..4 and 8..10.
        {"a pattern from outside",
         TPenStyle::Dot,
         -4,
         3,
         14,
         3,
         {"..........", "..........", "..........", "..###...##", "..........", "..........",
          "..........", "..........", "..........", ".........."}},
        // From the most negative positions: 2 k a passes 64 bits where the line meets the image;
        // its pixels there are (x, x div 2).
        {"from the end of the positions",
         TPenStyle::Solid,
         -2147483647 - 1,
         -1073741824,
         2147483647,
         1073741823,
         {"##........", "..##......", "....##....", "......##..", "........##", "..........",
          "..........", "..........", "..........", ".........."}},
    };
    for (const TCase& c : cases) {
        TQtCanvas canvas(10, 10);
        canvas.SetPen(Red, c.style, 1);
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        for (int32_t y = 0; y < 10; ++y)
            EXPECT_EQ(Row(canvas, y, 0, 9), c.rows[static_cast<size_t>(y)]) << c.name << " " << y;
    }
}

TEST(QtCanvas, PolylineDrawsAsItsMoveToAndLineTo) {
    // A run that repeats a point, leaves the image and comes back, drawn at once and call by
    // call, then continued by one LineTo from where it ended.
    const std::array<TCanvasPoint, 7> run = {
        {{3, 3}, {27, 3}, {27, 3}, {27, 16}, {-9, 25}, {12, 8}, {4, 17}}};
    struct TPen {
        TPenStyle style;
        int32_t width;
    };
    const TPen pens[] = {{TPenStyle::Solid, 1},      {TPenStyle::Dot, 1},   {TPenStyle::DashDot, 1},
                         {TPenStyle::DashDotDot, 0}, {TPenStyle::Clear, 1}, {TPenStyle::Solid, 3}};
    for (const TPen& p : pens) {
        TQtCanvas once(30, 20), calls(30, 20);
        for (TQtCanvas* c : {&once, &calls}) {
            c->SetPen(Red, TPenStyle::Dash, 1);
            c->MoveTo(0, 19);
            c->LineTo(29, 19); // a pattern already under way
            c->SetPen(Red, p.style, p.width);
        }
        once.Polyline(run);
        calls.MoveTo(run[0].X, run[0].Y);
        for (size_t i = 1; i < run.size(); ++i)
            calls.LineTo(run[i].X, run[i].Y);
        EXPECT_EQ(once.State().PenX, 4);
        EXPECT_EQ(once.State().PenY, 17);
        for (TQtCanvas* c : {&once, &calls})
            c->LineTo(25, 12);
        EXPECT_TRUE(once.Image() == calls.Image())
            << static_cast<int>(p.style) << " width " << p.width;
    }
}

TEST(QtCanvas, OnePixelLinesDrawAsLongerLines) {
    // One-pixel steps to the right, each its own LineTo, against the same steps as one polyline:
    // the pixels, the pattern's progress through them and the images' edges alike.
    const TPenStyle styles[] = {TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot,
                                TPenStyle::DashDot, TPenStyle::DashDotDot};
    const TCanvasPoint starts[] = {{-3, 4}, {5, 0}, {15, 9}, {18, 5}, {-1, -1}, {7, 10}, {3, -2}};
    for (const TPenStyle style : styles) {
        TQtCanvas steps(20, 10), run(20, 10);
        for (TQtCanvas* c : {&steps, &run})
            c->SetPen(Red, style, 1);
        for (const TCanvasPoint& p : starts) {
            std::vector<TCanvasPoint> points;
            for (int32_t k = 0; k <= 30; ++k)
                points.push_back({p.X + k, p.Y});
            steps.MoveTo(p.X, p.Y);
            for (size_t k = 1; k < points.size(); ++k)
                steps.LineTo(points[k].X, points[k].Y);
            run.Polyline(points);
            // A lone pixel after a pattern under way, as a shape too small to draw leaves it.
            for (TQtCanvas* c : {&steps, &run}) {
                c->MoveTo(p.X + 2, p.Y + 1);
                c->LineTo(p.X + 9, p.Y + 1);
                c->LineTo(p.X + 10, p.Y + 1);
            }
        }
        EXPECT_TRUE(steps.Image() == run.Image()) << static_cast<int>(style);
    }
}

TEST(QtCanvas, WidePensAreRoundAndCentred) {
    TQtCanvas c(40, 40);
    c.SetPen(Red, TPenStyle::Dash, 5); // wider pens draw solid
    c.MoveTo(10, 20);
    c.LineTo(30, 20);
    SavePicture(c, "wide-pen");
    // Five rows centred on y = 20, along the whole line.
    EXPECT_EQ(Column(c, 20, 16, 24), "..#####..");
    // Round caps reach 2 pixels beyond the ends on the axis, less off it.
    EXPECT_EQ(Row(c, 20, 6, 34), "..#########################..");
    EXPECT_EQ(c.PixelColor(8, 18), White);
    EXPECT_EQ(c.PixelColor(32, 22), White);
}

TEST(QtCanvas, PenStyleNoneDrawsNothing) {
    TQtCanvas c(20, 20);
    c.SetPen(Red, TPenStyle::Clear, 1);
    c.MoveTo(0, 5);
    c.LineTo(19, 5);
    c.SetPenWidth(4);
    c.LineTo(19, 15);
    for (int32_t y = 0; y < 20; ++y)
        EXPECT_EQ(Row(c, y, 0, 19), "....................") << y;
}

TEST(QtCanvas, FillsInTheAlternateMode) {
    TQtCanvas c(40, 40);
    c.SetFillColor(0xFF0000FF); // ARGB blue
    // Two squares in the same sense: the inner one is a hole.
    const TGPPointF pts[] = {{5, 5},   {35, 5},  {35, 35}, {5, 35},  {5, 5},
                             {15, 15}, {25, 15}, {25, 25}, {15, 25}, {15, 15}};
    c.FillPolygon(pts);
    SavePicture(c, "fill-even-odd");
    EXPECT_EQ(c.PixelColor(10, 10), Blue);
    EXPECT_EQ(c.PixelColor(20, 20), White);
    EXPECT_EQ(c.PixelColor(2, 2), White);
    // No outline: the edges at x = 5 and 35 cover pixels 5..34.
    EXPECT_EQ(Row(c, 10, 3, 36), "..##############################..");
}

TEST(QtCanvas, FillsBetweenOtherDrawingKeepTheirOrder) {
    // Fills share one painter between them; lines, wide lines, texts and a copy of the image
    // taken between fills still see and keep the order of drawing.
    TQtCanvas c(40, 40);
    const auto square = [&](float x0, float y0, float x1, float y1, uint32_t argb) {
        c.SetFillColor(argb);
        const TGPPointF pts[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        c.FillPolygon(pts);
    };
    square(2, 2, 20, 20, 0xFF0000FF); // blue
    c.SetPen(Red, TPenStyle::Solid, 1);
    c.MoveTo(0, 10);
    c.LineTo(30, 10);                 // across the blue square
    square(8, 8, 12, 12, 0xFF00FF00); // green, over the line
    const QImage before = c.Image();
    square(14, 14, 16, 16, 0xFF00FF00); // right after the copy
    // A copy of the canvas between fills goes on with fills of its own.
    TQtCanvas twin = c;
    twin.SetFillColor(0xFFFF0000);
    const TGPPointF corner[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    twin.FillPolygon(corner);
    c.SetPen(Red, TPenStyle::Solid, 3);
    c.MoveTo(30, 2);
    c.LineTo(30, 20);                 // a wide line between fills
    square(29, 5, 35, 7, 0xFF0000FF); // blue over the wide line
    SavePicture(c, "fills-between");
    EXPECT_EQ(c.PixelColor(1, 10), Red);
    EXPECT_EQ(c.PixelColor(5, 10), Red);       // the line over the first fill
    EXPECT_EQ(c.PixelColor(10, 10), 0x00FF00); // the second fill over the line
    EXPECT_EQ(c.PixelColor(5, 5), Blue);
    EXPECT_EQ(c.PixelColor(30, 6), Blue);
    EXPECT_EQ(c.PixelColor(30, 15), Red);
    // The copy holds the picture as it was when taken.
    EXPECT_EQ(before.pixel(30, 6) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(before.pixel(10, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(before.pixel(15, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(c.PixelColor(15, 15), 0x00FF00);
    EXPECT_EQ(c.PixelColor(1, 1), White);
    EXPECT_EQ(twin.PixelColor(1, 1), Red);
    EXPECT_EQ(twin.PixelColor(15, 15), 0x00FF00);
    EXPECT_EQ(twin.PixelColor(30, 6), White);
}

TEST(QtCanvas, HugePolygonPointsAreClippedFirst) {
    TQtCanvas c(30, 30);
    c.SetFillColor(0xFFFF0000); // red
    // A triangle far larger than the image whose edge crosses it at y = 15.
    const TGPPointF pts[] = {{-1e9f, 15}, {1e9f, 15}, {0, -1e9f}};
    c.FillPolygon(pts);
    SavePicture(c, "fill-huge");
    EXPECT_EQ(Column(c, 2, 0, 29), "###############...............");
    EXPECT_EQ(Row(c, 0, 0, 29), "##############################");
    const TGPPointF nan[] = {{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}, {5, 5}};
    EXPECT_THROW(c.FillPolygon(nan), TCanvasError);
}

TEST(QtCanvas, RendererLineAndFillThroughTheCanvas) {
    const TKeptView keptView;
    TGraAtt* savedAtt = GAtt;
    TGraAtt att;
    att.SetPen(1, 0xFF00FF00, 0.3, 0); // green, 0.3 units
    att.DispMode = 1;
    GAtt = &att;
    ViewLeft = 0;
    ViewBottom = 0;
    ViewRight = 60;
    ViewTop = 60;
    ViewZoom = 10; // 0.3 units are 3 pixels
    ViewBaseY = 60;
    {
        TQtCanvas c(60, 60);
        TGraph1 g(&c);
        g.SelectEntityPen(0, 1, 1, 0.3, 0);
        EXPECT_EQ(g.DrawLine(1, 1, 5, 1), 0);
        ScreenPoly = {{40, 40}, {50, 40}, {50, 50}};
        ScreenPolyCount = 3;
        EXPECT_TRUE(g.ScreenFillPolygon());
        SavePicture(c, "renderer");
        EXPECT_EQ(Column(c, 30, 47, 53), "..###..");
        EXPECT_EQ(Column(c, 20, 47, 53), "..###..");
        EXPECT_EQ(c.PixelColor(20, 50), 0x00FF00);
        EXPECT_EQ(c.PixelColor(48, 43), 0x00FF00); // inside the triangle, fill colour of the pen
        EXPECT_EQ(c.PixelColor(42, 48), White);
    }
    ScreenPoly.clear();
    ScreenPolyCount = 0;
    GAtt = savedAtt;
}

TEST(QtCanvas, TextInTheFontColourFromTheCellCorner) {
    TQtCanvas c(80, 80);
    TLogFont f;
    f.lfHeight = 20;
    f.lfFaceName = u"IPAGothic";
    c.SetFont(f);
    c.SetFontColor(Red);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.TextOut(10, 10, u"\u25A0"); // a black square fills most of its cell
    f.lfEscapement = 900;         // turned a quarter counter-clockwise: the text runs upwards
    c.SetFont(f);
    c.SetFontColor(Blue);
    c.TextOut(50, 70, u"\u25A0");
    SavePicture(c, "text");
    const auto red = PixelBounds(c, Red);
    EXPECT_GE(red[0], 10);
    EXPECT_GE(red[1], 10);
    EXPECT_LE(red[2], 30);
    EXPECT_LE(red[3], 30);
    EXPECT_GT(red[2] - red[0], 8);
    const auto blue = PixelBounds(c, Blue);
    EXPECT_GE(blue[0], 50);
    EXPECT_GE(blue[1], 50);
    EXPECT_LE(blue[2], 70);
    EXPECT_LE(blue[3], 70);
    EXPECT_GT(blue[3] - blue[1], 8);
}

TEST(QtCanvas, Pictures) {
    const std::filesystem::path dir = TARNUK_RENDER_PNG_DIR;
    std::filesystem::create_directories(dir);
    QImage four(2, 2, QImage::Format_RGB32);
    four.setPixel(0, 0, qRgb(255, 0, 0));
    four.setPixel(1, 0, qRgb(0, 255, 0));
    four.setPixel(0, 1, qRgb(0, 0, 255));
    four.setPixel(1, 1, qRgb(0, 0, 0));
    const std::filesystem::path file = dir / "four.png";
    ASSERT_TRUE(four.save(QString::fromStdString(file.string()), "PNG"));

    TQtCanvas c(60, 40);
    auto picture = c.LoadImage(file.u16string());
    ASSERT_EQ(picture->Width(), 2);
    ASSERT_EQ(picture->Height(), 2);
    c.DrawImage(*picture, 10, 10, 20, 20);
    // The right half of the picture into 10 x 20 pixels at (40, 10).
    c.DrawImagePart(*picture, 40, 10, 10, 20, 1, 0, 1, 2);
    SavePicture(c, "pictures");
    EXPECT_EQ(c.PixelColor(12, 12), Red);
    EXPECT_EQ(c.PixelColor(27, 12), 0x00FF00);
    EXPECT_EQ(c.PixelColor(12, 27), Blue);
    EXPECT_EQ(c.PixelColor(27, 27), 0);
    EXPECT_EQ(c.PixelColor(9, 9), White);
    EXPECT_EQ(c.PixelColor(45, 12), 0x00FF00);
    EXPECT_EQ(c.PixelColor(45, 27), 0);
    EXPECT_THROW(c.LoadImage((dir / "missing.png").u16string()), TCanvasError);

    // A picture whose name is not UTF-8 (Shift JIS, as unpacked from a Windows archive) is opened
    // and saved by its bytes.
    const std::filesystem::path sjis = dir / "\x90\x7D\x8C\x60.png"; // 図形.png
    std::filesystem::copy_file(file, sjis, std::filesystem::copy_options::overwrite_existing);
    auto again = c.LoadImage(FromPath(sjis));
    EXPECT_EQ(again->Width(), 2);
    const std::filesystem::path saved = dir / "pictures-\x83\x65.png";
    std::filesystem::remove(saved);
    EXPECT_TRUE(c.SavePng(FromPath(saved)));
    EXPECT_EQ(TQtCanvas(1, 1).LoadImage(FromPath(saved))->Width(), 60);
    std::filesystem::remove(sjis);
    std::filesystem::remove(saved);
}

TEST(QtCanvas, NoImageMeansTheDeviceFails) {
    TQtCanvas c(40000, 10);
    EXPECT_TRUE(c.Image().isNull());
    c.SetPen(Red, TPenStyle::Solid, 1);
    c.MoveTo(0, 0);
    EXPECT_THROW(c.LineTo(5, 5), TCanvasError);
    TGraph1 g(&c);
    const TKeptView keptView;
    ViewLeft = 0;
    ViewBottom = 0;
    ViewRight = 10;
    ViewTop = 10;
    ViewZoom = 1;
    ViewBaseY = 10;
    EXPECT_EQ(g.DrawLine(1, 1, 8, 8), 3);
    EXPECT_EQ(g.DrawPoint(5, 5), 3);
}

} // namespace
} // namespace tarnuk
