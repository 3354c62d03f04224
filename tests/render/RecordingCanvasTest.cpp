/*
 * Drives the recording canvas directly and compares its text log, its readable state and its
 * thrown errors with fixed expectations. A drawing or state call appends one line to the log, so
 * an exact comparison pins the order of calls as well as their number format. Images come from a
 * table filled beforehand with AddImage, and the returned handle writes its own release line when
 * it is destroyed. Calls named through FailOn throw TCanvasError but still leave their line in the
 * log.
 */
#include "render/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

TEST(RecordingCanvas, LogsEveryCallWithItsArguments) {
    TRecordingCanvas c;
    c.SetPen(0x00123456, TPenStyle::DashDot, 7);
    c.SetPenColor(0xFF);
    c.SetPenStyle(TPenStyle::Clear);
    c.SetPenWidth(400);
    c.SetBrush(0x00ABCDEF, TBrushStyle::DiagCross);
    c.SetBrushColor(0);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.SetFillColor(0x80FF0000);
    c.SetFontName(u"ＩＰＡ Gothic");
    c.SetFontStyle(FontBold | FontStrikeOut);
    TLogFont f;
    // Fields not set here show up as the zeros in the font line: orientation after -900, italic
    // after 700, strikeout after the underline's 1.
    f.lfHeight = 20;
    f.lfWidth = 5;
    f.lfEscapement = -900;
    f.lfWeight = 700;
    f.lfUnderline = 1;
    f.lfCharSet = 77;
    f.lfFaceName = u"Face";
    c.SetFont(f);
    c.SetFontColor(0x000080);
    c.MoveTo(-3, 4);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    c.LineTo(2147483647, -2147483647 - 1);
    c.TextOut(5, 6, u"文字 A");
    // 16777217 is 2^24 + 1, which a float cannot hold, so it is logged as 16777216.
    const TGPPointF pts[] = {{0.1f, -2.5f}, {1e-7f, 3}, {16777217.0, 0}};
    c.FillPolygon(pts);
    c.SetWorldTransform(TMatrix{0, -1, 1, 0, 10.5f, -3});
    c.ResetWorldTransform();
    EXPECT_EQ(c.Log(), "setpen 0x00123456 3 7\n"
                       "pencolor 0x000000FF\n"
                       "penstyle 5\n"
                       "penwidth 400\n"
                       "setbrush 0x00ABCDEF 7\n"
                       "brushcolor 0x00000000\n"
                       "brushstyle 0\n"
                       "fillcolor 0x80FF0000\n"
                       "fontname ＩＰＡ Gothic\n"
                       "fontstyle 9\n"
                       "font 20 5 -900 0 700 0 1 0 77 Face\n"
                       "fontcolor 0x00000080\n"
                       "moveto -3 4\n"
                       "lineto 2147483647 -2147483648\n"
                       "textout 5 6 文字 A\n"
                       "fillpolygon 0.1,-2.5 1e-07,3 16777216,0\n"
                       "worldtransform 0 -1 1 0 10.5 -3\n"
                       "resetworldtransform\n");
}

TEST(RecordingCanvas, KeepsItsState) {
    TRecordingCanvas c;
    c.SetFontName(u"Mincho");
    c.SetFontStyle(FontItalic | FontUnderline);
    EXPECT_EQ(c.FontName(), u"Mincho");
    EXPECT_EQ(c.FontStyle(), FontItalic | FontUnderline);
    // SetFont replaces both name and style: weight 700 reads back as bold, and the earlier italic
    // and underline are gone.
    TLogFont f;
    f.lfWeight = 700;
    f.lfStrikeOut = 1;
    f.lfFaceName = u"Gothic";
    c.SetFont(f);
    EXPECT_EQ(c.FontName(), u"Gothic");
    EXPECT_EQ(c.FontStyle(), FontBold | FontStrikeOut);
    c.MoveTo(1, 2);
    c.LineTo(3, 4);
    EXPECT_EQ(c.State().PenX, 3);
    EXPECT_EQ(c.State().PenY, 4);
    c.SetWorldTransform(TMatrix{2, 0, 0, 2, 1, 1});
    EXPECT_FALSE(c.State().Transform.IsIdentity());
    c.ResetWorldTransform();
    EXPECT_TRUE(c.State().Transform.IsIdentity());
}

TEST(RecordingCanvas, ImageTable) {
    TRecordingCanvas c;
    c.AddImage(u"/p/a.png", 200, 100);
    c.AddImage(u"/p/bad.jpg", 10, 10, TRecordingCanvas::TImageFailure::Always);
    c.AddImage(u"/p/once.bmp", 3, 4, TRecordingCanvas::TImageFailure::FirstTry);
    c.AddImage(u"/p/empty.gif", 0, 0);
    {
        // The handle lives only in this block, so its release is logged before the loads that
        // follow.
        auto a = c.LoadImage(u"/p/a.png");
        EXPECT_EQ(a->Width(), 200);
        EXPECT_EQ(a->Height(), 100);
        c.DrawImage(*a, 1.5f, 2, 30, 40);
        c.DrawImagePart(*a, 0, 0, 10, 5, 20, 0, 100.5f, 50);
    }
    // Failed loads use up no number, which is why the next image to succeed is #2.
    EXPECT_THROW(c.LoadImage(u"/p/missing.png"), TCanvasError);
    EXPECT_THROW(c.LoadImage(u"/p/bad.jpg"), TCanvasError);
    EXPECT_THROW(c.LoadImage(u"/p/bad.jpg"), TCanvasError);
    EXPECT_THROW(c.LoadImage(u"/p/once.bmp"), TCanvasError);
    // The temporary handle dies at the end of the statement, so the release line follows at once.
    EXPECT_EQ(c.LoadImage(u"/p/once.bmp")->Width(), 3);
    EXPECT_EQ(c.LoadImage(u"/p/empty.gif")->Height(), 0);
    EXPECT_EQ(c.Log(), "loadimage /p/a.png #1 200x100\n"
                       "drawimage #1 1.5,2 30,40\n"
                       "drawimagepart #1 0,0 10,5 20,0 100.5,50\n"
                       "releaseimage #1\n"
                       "loadimage /p/missing.png failed\n"
                       "loadimage /p/bad.jpg failed\n"
                       "loadimage /p/bad.jpg failed\n"
                       "loadimage /p/once.bmp failed\n"
                       "loadimage /p/once.bmp #2 3x4\n"
                       "releaseimage #2\n"
                       "loadimage /p/empty.gif #3 0x0\n"
                       "releaseimage #3\n");
}

TEST(RecordingCanvas, FailsTheNamedDrawingCalls) {
    TRecordingCanvas c;
    c.FailOn("textout");
    c.FailOn("drawimage");
    c.AddImage(u"i.png", 1, 1);
    c.LineTo(1, 1);
    EXPECT_THROW(c.TextOut(0, 0, u"x"), TCanvasError);
    auto i = c.LoadImage(u"i.png");
    EXPECT_THROW(c.DrawImage(*i, 0, 0, 1, 1), TCanvasError);
    // Failing "drawimage" must not catch this call, although its name starts with the same word.
    c.DrawImagePart(*i, 0, 0, 1, 1, 0, 0, 1, 1);
    // Five lines: lineto, textout, loadimage, drawimage and drawimagepart; the image is still
    // held, so no release yet.
    EXPECT_EQ(c.Calls().size(), 5u);
}

} // namespace
} // namespace tarnuk
