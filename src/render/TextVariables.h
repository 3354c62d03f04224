#pragma once

// Text variables: a text whose whole text names a variable is drawn as its value, worked out at
// the moment of drawing. The stored text never changes.

#include <cstdint>
#include <vector>

#include "core/SharedState.h"
#include "platform/Text.h"

namespace tarnuk {

// Everything a variable can read. TextVarSources fills it from the shared state and the given
// clock; tests fill it with fixed values.
struct TTextVarSources {
    double Now = 0;      // the current local date and time, days since 1899-12-30
    double FileDate = 0; // the date and time of the document file
    Text FileName;       // full path of the document read last
    Text MemoText;
    Text MemoLine1;
    Text MemoLine2;
    Text DrawTime;
    double DrawScale = 1;  // scale of the layer group of the text being drawn
    double PrintScale = 1; // the document's print scale
    const std::vector<TStr2List>* List = nullptr; // the host's list; entries 0 .. ListCount - 1
    int32_t ListCount = 0;
};

// The sources of the shared state (CurFileName, the memo lines, DrawTimeText, DrawScale,
// DocPrintScale, FileDateTime, TextVarList and TextVarCount) with `now` as the current time.
TTextVarSources TextVarSources(double now);

struct TTextVarResult {
    Text Value;         // the text to draw
    bool Plain = false; // draw in one run, without inline codes
    double Spacing = 0; // the spacing, changed only by the stretch count of the "j" and "J" dates
};

// The value of a text that names a variable ("$m", "%F1", "&fs2", "%SS", a "%%" list entry...).
// A text that names none is returned unchanged and not plain, except that a text beginning with
// "%%" or "&fs" is always plain. A scale variable whose value is not finite (a scale of 0, or
// one so small that its reciprocal overflows) gives the text unchanged. Dates follow a
// Japanese locale: "/" and ":" separators, weekdays "日" .. "土".
TTextVarResult ExpandTextVariable(const Text& text, double width, double spacing,
                                  const TTextVarSources& src);

} // namespace tarnuk
