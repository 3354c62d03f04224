#pragma once

// The renderer of CAD entities. The host creates it, binds it to a canvas, points Graph1 at it,
// supplies GAtt and sets the view globals (ViewLeft, ViewBottom, ViewRight, ViewTop, ViewZoom,
// ViewBaseY) before anything is drawn.
//
// World coordinates are doubles with y growing upwards, screen coordinates pixels with y growing
// downwards. The view window is the clipping rectangle of every drawing operation; a point on its
// edge counts as outside. Drawing operations give:
//   0 drawn;
//   1 nothing drawn, outside the view window;
//   2 drawn as one pixel (at most about two pixels on screen), or nothing because blank;
//   3 nothing drawn, the input unusable: a coordinate that is not finite (also after clipping or
//     on the screen), or the canvas failed while drawing.
//
// The canvas keeps its pen, brush, font and fill colour between operations: every entity drawing
// selects its pen first, and text and fills rely on that selection.
//
// The renderer draws the whole of its life either the fast way or the plain way (TDrawPath, given
// when it is made): the same calls and results either way. Tests and fuzz targets draw both and
// compare them.

#include <cstdint>
#include <vector>

#include "core/DrawPath.h"
#include "core/SharedState.h"
#include "render/Canvas.h"

namespace tarnuk {

// An entry of the work polygon list: the world points a, the point count an and the screen
// points pnts.
struct TWorkPolygonArea {
    int32_t an = 0;
    std::vector<TDPoint> a;
    std::vector<TGPPointF> pnts;
};

// Round: nearest integer, halves to even; Trunc: toward zero. Both clamp to the 32-bit range
// before converting; NaN gives 0.
int32_t RoundPixel(double v);
int32_t TruncPixel(double v);

class TGraph1 {
public:
    // More work polygons than this are refused as a failed resize; a fill uses one.
    static constexpr int32_t MaxWorkPolygons = 1 << 20;

    explicit TGraph1(TCanvas* canvas = nullptr, TDrawPath path = TDrawPath::Fast)
        : Canvas(canvas), Path(path) {}

    // The surface drawn on (not owned); pixels, lines and text go to its pixel side, polygon
    // fills and pictures to its float side, and its fill colour is the fill brush.
    TCanvas* Canvas = nullptr;
    // Fast: shapes proven inside the view and at most 2 pixels long are drawn as their pixel
    // without measuring every edge, edges inside the view are not clipped, values are kept
    // between calls, screen points rounded in float arithmetic and polylines handed to the canvas
    // whole. Plain: every sample made, every edge clipped and measured, nothing kept, every
    // polyline drawn line by line.
    const TDrawPath Path;
    std::vector<TWorkPolygonArea> WorkPolygons;
    int32_t WorkPolygonCount = 0;

    void ClearWorkPolygons();
    // Count := n, at least 1; the list is sized to it. When that fails (or n is above
    // MaxWorkPolygons) the list is emptied and the count set to 0.
    void SetWorkPolygonCount(int32_t n);

    // Style 0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot, 5 none, anything else solid.
    // The brush becomes clear and the fill colour follows the pen.
    void SetPen(int32_t color, int32_t style, int32_t width);
    // Style 0 clear, 1 solid, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward diagonal,
    // 6 cross, 7 diagonal cross hatch, anything else clear; the fill colour follows the brush.
    void SetBrush(int32_t color, int32_t style);

    // Screen primitives. They draw nothing for a value that is not finite; a canvas failure
    // passes to the caller (TCanvasError).
    void PutPixel(double sx, double sy);
    void ScreenLine(double sx1, double sy1, double sx2, double sy2);
    void ScreenPolyline();
    // Fills ScreenPoly (closing it beyond 0.01 pixel) in the alternate mode. False when it could
    // not: a point that is not finite, a failed work list or a canvas failure (swallowed).
    bool ScreenFillPolygon();

    void WorldToScreen(double& sx, double& sy, double x, double y) const;

    // The pen of a layer index (group * 16 + layer) and a pen colour number: the dimmed colour
    // for mode 2, the background for mode 3, else the pen's colour; the fixed colour over all of
    // them when set; width * ViewZoom within 1..400 pixels in display mode, else 1 pixel. The
    // line type is accepted and not used. Nothing happens without GAtt.
    void SelectLayerPen(int32_t layer, int32_t penColor, int32_t lineType, double width);
    // As SelectLayerPen; a dcol (ARGB) other than 0 then replaces the pen, brush and fill colour.
    void SelectEntityPen(int32_t layer, int32_t penColor, int32_t lineType, double width,
                         uint32_t dcol);

    int32_t DrawPoint(double x, double y);
    int32_t DrawLine(double x1, double y1, double x2, double y2);

    // Shapes and point markers (Shapes.cpp, PointMarkers.cpp). Every double argument must be
    // finite, else the result is 3 and nothing is drawn. Ellipses are centre, radius r,
    // flattening f (second semi-axis over r) and tilt t; arcs add start s and sweep w; angles in
    // radians. The shapes sample 73 points into WorldPoly, draw them and empty it. The mapped
    // forms map every sample by the block transform ((b1 x + b2 y + bx) / sc,
    // (b3 x + b4 y + by) / sc).

    // Draws WorldPoly clipped to the view, segment by segment: 3 for fewer than 2 points, 1 when
    // all lie beyond one side or every segment is rejected, 2 (one pixel at the last point when
    // it is inside) when the clipped pieces total at most 2 pixels, else 0.
    int32_t DrawWorldPolyline();
    // Fills WorldPoly unclipped in the alternate mode, without outline. Appends the first point
    // to WorldPoly (and its count) when the last differs. 3 for fewer than 3 points or a failed
    // fill, 1 when all points lie beyond one side, 2 (the pixel rule of the polyline) when the
    // clipped edges total at most 2 pixels, so a polygon round the whole view is not filled.
    int32_t FillWorldPolygon();
    // The rectangle with corners (x1, y1) and (x2, y2) turned by angle about (x1, y1).
    int32_t DrawRect(double x1, double y1, double x2, double y2, double angle);
    int32_t DrawEllipse(double cx, double cy, double r, double f, double t);
    int32_t DrawEllipseArc(double cx, double cy, double r, double f, double t, double s, double w);
    int32_t DrawEllipseMapped(double cx, double cy, double r, double f, double t, double bx,
                              double by, double b1, double b2, double b3, double b4, double sc);
    int32_t DrawEllipseArcMapped(double cx, double cy, double r, double f, double t, double s,
                                 double w, double bx, double by, double b1, double b2, double b3,
                                 double b4, double sc);
    // A filled circle when r * ViewZoom > 2, else 2 with one pixel at the centre when inside.
    int32_t FillDisk(double cx, double cy, double r);
    // A solid arc: code (the solid's line type) 101 filled ellipse, sector, segment or
    // tangent-corner shape by v; 111 its outline; 105 and 106 a ring band of inner radius v
    // (106 keeping the band equally wide along both axes). Any other code gives 3.
    int32_t DrawSolidArc(int32_t code, double cx, double cy, double r, double f, double t, double s,
                         double w, double v);
    int32_t DrawSolidArcMapped(int32_t code, double cx, double cy, double r, double f, double t,
                               double s, double w, double v, double bx, double by, double b1,
                               double b2, double b3, double b4, double sc);

    // A point entity: temporary 1 is a 3-pixel circle; otherwise the marker code scaled by
    // scale (1 when at most 1e-8) and turned by rotation about (x, y), in the entity's pen
    // (penWidth in hundredths of a world unit, 0 the pen table's). 3 without GAtt.
    int32_t DrawPointMarker(int32_t temporary, int32_t code, double x, double y, double rotation,
                            double scale, int32_t layer, int32_t penColor, int32_t penWidth,
                            uint32_t dcol);

    // --- Glyphs and text runs (Glyphs.cpp, TextRuns.cpp) ---

    // Runs whose height or width is more than this many pixels on screen are not drawn.
    static constexpr double MaxTextRunPixels = 3000;

    // One character cell of height h and full width w (half of w for a half-width character),
    // turned by angle (radians, counter-clockwise), its point at the anchor code (0..8, row by row
    // from the bottom; any other code bottom-left) at (x, y). A negative h counts as |h|, the
    // bottom and top rows exchanging: a code up to 2 gains 6, one from 6 loses 6 (also codes
    // outside 0..8). The canvas font's name and style are used; the text takes the pen's colour on
    // a clear background. Gives 2 for an empty or blank text and for a cell of at most 2 pixels
    // either way (one pixel drawn), 1 when no corner of the cell lies inside the view, 3 for a
    // value that is not finite or a canvas failure, else 0.
    int32_t DrawGlyph(int32_t anchor, const Text& text, double x, double y, double h, double w,
                      double angle);

    // The text character by character from the bottom-left corner (x, y) along angle (radians):
    // each character takes width (half of it when half-width) plus spacing (halved likewise). Style
    // bits 1 bold, 2 italic, 4 underline, 8 strike-out. Up to four leading "@" of the font name
    // turn full-width characters by 90 degrees each (vertical writing), except brackets, bars,
    // dashes and a few marks, which keep the run's angle; small marks such as the full-width comma
    // are raised off the base line. Gives 2 for a blank text or a run of at most 2 pixels (one
    // pixel at its start), 1 for a run of more than MaxTextRunPixels or when no character was
    // drawn, 3 for a value that is not finite or no canvas, else 0.
    int32_t DrawTextRun(int32_t style, const Text& fontName, double x, double y, double angle,
                        double height, double width, double spacing, const Text& text);
    // --- end of glyphs and text runs ---

    // --- Text entities (TextEntities.cpp, TextVariables.cpp) ---

    // The current local date and time that text variables read (days since 1899-12-30); a host
    // or a test may replace it.
    double (*TextClock)() = CurrentDateTime;

    // One text entity: the text along the direction from (x1, y1) to (x2, y2), characters of
    // height and width (half-width ones half as wide) and spacing after each (halved likewise).
    // A text of at most 2 pixels high or long is drawn as the line (x1, y1)-(x2, y2), result 2;
    // a character of more than MaxTextRunPixels gives 1. A negative width runs the text from
    // (x2, y2), turned by 180 degrees. Trailing "・", a last "･" and a last "^" and digit
    // stretch or squeeze the spacing; a text naming a text variable is drawn as its value, in
    // one run; otherwise "^" codes switch style ("!" "/" "_" "-", "#" and "%" restore), pen
    // colour ("$1".."$9", "%" restores), font (backslash and a double quote gothic, "&" the
    // entity's) and draw small, raised or overlaid characters ("u" "d" "c" "o" "n" "b" "B"
    // "w"); "*" turns codes off until "^^". Gives 0 when something was drawn, 2 for a blank
    // text, 3 for a value that is not finite or no canvas, else 1 (or what DrawTextRun gives
    // for a text drawn in one run). Colour codes leave the canvas pen at the last colour.
    int32_t DrawTextEntity(int32_t style, const Text& fontName, double x1, double y1, double x2,
                           double y2, double height, double width, double spacing,
                           const Text& text);
    // --- end of text entities ---

    // Pictures (Images.cpp). The file must have a picture extension (.bmp .wmf .emf .ico .png
    // .tif .tiff .jpg .jpe .jpeg .gif, any case) and be found as given or, failing that, in the
    // folder of CurFileName; else 3. Then 2 when the rectangle is below 2 or above 1,000,000
    // pixels on screen in x or y, 1 when it lies outside the view, and only then is the picture
    // opened: when opening fails, from a copy TempFolder + "~~" + its name, deleted afterwards.
    // 3 when it cannot be opened, has no pixels or the canvas fails (also for a format the
    // canvas cannot read). A picture of at most 4 pixels on screen in x or y is drawn as a
    // 1-pixel black frame. Every double argument must be finite, else 3.

    // The whole picture into the rectangle with corners (x1, y1) and (x2, y2). Fit mode 1 keeps
    // the width and takes the height from the picture's aspect, 2 keeps the height, both
    // growing from (x1, y1); 3 fits the picture centred inside; any other stretches it.
    int32_t DrawImage(int32_t fitMode, const Text& file, double x1, double y1, double x2,
                      double y2);
    // A part of the picture into the rectangle, turned by angle degrees counter-clockwise about
    // its lower left corner. r1 is the part's left edge and r3 (1 when at most 1e-14) its width
    // as fractions of the picture's width, r2 its bottom edge above the picture's bottom as a
    // fraction of the height; the part's height follows the rectangle's proportions.
    int32_t DrawImageRotated(const Text& file, double x1, double y1, double x2, double y2,
                             double r1, double r2, double r3, double angle);

    // Line types (LineTypes.cpp): lines and arcs drawn with the patterns of GAtt's line types,
    // dashed or random (zig-zag), in the pen already selected. The pattern runs on from one call
    // to the next while the layer index and line type stay and a line starts where the last one
    // ended (within 1e-14); ResetDashPhase restarts it. A call that draws no pattern (solid,
    // outside, one pixel, unusable) leaves the dash state as it was. Every double argument must
    // be finite, and so must the pattern, else the result is 3; so is a dash walk of more than
    // MaxDashPieces pieces, which only a view of billions of pixels could ask for. 3 without
    // GAtt.
    static constexpr int64_t MaxDashPieces = int64_t{1} << 24;

    int32_t DashLastLayer = -1;
    int32_t DashLastType = -1;
    double DashLastX = 0;
    double DashLastY = 0;
    int32_t DashSegment = 0; // the pattern segment the last line ended in
    double DashPhase = 0;    // the length of that segment already used

    void ResetDashPhase();
    // Solid (DrawLine) when the type has no segments, its period is at most 2 pixels, or its
    // zig-zag height (random) or longest gap (dashed) is under 2 pixels. Else the line is
    // clipped to the view (1 when rejected), drawn as one pixel at its start when its ends are
    // at most 2 pixels apart (|dx| + |dy|; result 2), or walked along the pattern: dashes
    // drawn, gaps left out, a dash of no length a pixel; a random line joins points moved by
    // the amplitude to the left at the ends of dashes and to the right at the ends of gaps.
    int32_t DrawStyledLine(int32_t layer, int32_t lineType, double x1, double y1, double x2,
                           double y2);
    // The arc as chords drawn by DrawStyledLine, so the pattern runs on along the arc: 72
    // chords, fewer (Round(px / 2), at least 2) when the estimate |r w| max(f, 1) is under 144
    // pixels; 2 and a pixel at the centre when inside for an estimate of at most 2 pixels; solid
    // (DrawEllipseArc) as DrawStyledLine's first two rules; 1 when every chord is outside.
    int32_t DrawStyledArc(int32_t layer, int32_t lineType, double cx, double cy, double r, double f,
                          double t, double s, double w);
    // As DrawStyledArc with every point mapped by the block transform; the estimate is the
    // mapped distance from the centre to (cx + r f, cy + r f) and the pixel case applies up to
    // 1 pixel.
    int32_t DrawStyledArcMapped(int32_t layer, int32_t lineType, double cx, double cy, double r,
                                double f, double t, double s, double w, double bx, double by,
                                double b1, double b2, double b3, double b4, double sc);
};

// The one renderer of the document drawings; set by the host.
extern TGraph1* Graph1;

} // namespace tarnuk
