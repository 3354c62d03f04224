#pragma once

// The library-wide state, shared by the documents, the conversions, the renderer and the window.
// Whatever was set last is what the next user sees. The facts of the document read last, the
// extents computed last and the drawing scale are a set per thread, so that documents read and
// converted on several threads at once (a batch) each see their own; a thread starts with them
// empty and 0. A host that reads on one thread and draws on another hands them over as one value
// (TReadFacts). The rest is one set per process, set by the host before documents are read.

#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/Text.h"

namespace tarnuk {

struct TDPoint {
    double X = 0;
    double Y = 0;

    bool operator==(const TDPoint&) const = default;
};

// A pair of texts; in the text-variable list s1 is the variable ("%%...") and s2 its value.
struct TStr2List {
    Text s1;
    Text s2;

    bool operator==(const TStr2List&) const = default;
};

// A screen point of the polyline or polygon being drawn, in pixels.
struct TSPoint {
    float X = 0;
    float Y = 0;

    bool operator==(const TSPoint&) const = default;
};

class TGraAtt;

// Folders and the settings file, set by the window at creation.
extern Text AppFolder;   // ends in "/"
extern Text TempFolder;  // AppFolder + "TEMP/"
extern Text DatFileName; // the program's path with the extension ".dat"

// Facts of the document read last (on this thread).
extern thread_local Text CurFileName;
extern thread_local Text MemoLine1;
extern thread_local Text MemoLine2;
extern thread_local Text MemoText; // MemoLine1, or MemoLine1 + U+3000 + MemoLine2
extern thread_local Text DrawTimeText;
extern thread_local double DocPrintScale;

// Scale of the layer group of the text being measured or drawn.
extern thread_local double DrawScale;

// Days since 1899-12-30; the fraction is the time of day.
extern double FileDateTime;

// The renderer's visible window in document coordinates, pixels per unit and the screen y of the
// window's bottom edge (screen y = ViewBaseY - (y - ViewBottom) * ViewZoom).
extern double ViewLeft, ViewBottom, ViewRight, ViewTop;
extern double ViewZoom;
extern double ViewBaseY;

// Keeps the view window and zoom for its own life and puts them back, so that a host or a test
// may set them as it likes.
class TKeptView {
public:
    TKeptView()
        : left_(ViewLeft), bottom_(ViewBottom), right_(ViewRight), top_(ViewTop), zoom_(ViewZoom),
          baseY_(ViewBaseY) {}
    ~TKeptView() {
        ViewLeft = left_;
        ViewBottom = bottom_;
        ViewRight = right_;
        ViewTop = top_;
        ViewZoom = zoom_;
        ViewBaseY = baseY_;
    }
    TKeptView(const TKeptView&) = delete;
    TKeptView& operator=(const TKeptView&) = delete;

private:
    double left_, bottom_, right_, top_, zoom_, baseY_;
};

// The extents computed last (on this thread).
extern thread_local double ExtMinX, ExtMinY, ExtMaxX, ExtMaxY;

// This thread's facts of the document read last, its extents computed last and its drawing
// scale, as one value. A host that reads and measures a document on one thread and draws it on
// another takes them there (ReadFacts) and makes them the drawing thread's (UseReadFacts): else
// the drawing thread sees its own, and a thread that read nothing sees these start values.
struct TReadFacts {
    Text CurFileName;
    Text MemoLine1;
    Text MemoLine2;
    Text MemoText;
    Text DrawTimeText;
    double DocPrintScale = 0;
    double DrawScale = 0;
    double ExtMinX = 0, ExtMinY = 0, ExtMaxX = 0, ExtMaxY = 0;

    bool operator==(const TReadFacts&) const = default;
};

TReadFacts ReadFacts();
void UseReadFacts(const TReadFacts& facts);

// Work point lists of the renderer.
extern int32_t ScreenPolyCount;
extern std::vector<TSPoint> ScreenPoly;
extern int32_t WorldPolyCount;
extern std::vector<TDPoint> WorldPoly;

// How a drawing document's pens and line types are loaded into the graphic-attribute table.
extern int32_t BackScheme;  // 0 white background, 1 black
extern int32_t ColorSource; // 1 screen pens, 2 print pens, other: none
extern int32_t LtypeSource; // 1 screen pitches, 2 print pitches, other: none
extern int32_t LowDpiUnits;
extern double DashUnit; // millimetres per line-type pattern unit

// The graphic-attribute table, supplied by the host of the renderer; null until then.
extern TGraAtt* GAtt;

// Text variables, filled only by a host.
extern std::vector<TStr2List> TextVarList;
extern int32_t TextVarCount;

// The start values the window sets at its first showing, after the record families' defaults.
void SetStartValues();

// The current local date and time as days since 1899-12-30.
double CurrentDateTime();
// The local date and time of a moment (seconds since 1970-01-01 UTC) as days since 1899-12-30.
double LocalDateTime(std::time_t moment);

} // namespace tarnuk
