/*
 * Defines the shared variables and the functions that move or reset them. ReadFacts copies the
 * calling thread's set into a value, and UseReadFacts writes such a value over the set of
 * whichever thread calls it. SetStartValues resets a part of both the per-thread and the
 * process-wide variables.
 */
#include "core/SharedState.h"

#include <ctime>

namespace tarnuk {

Text AppFolder;
Text TempFolder;
Text DatFileName;

thread_local Text CurFileName;
thread_local Text MemoLine1;
thread_local Text MemoLine2;
thread_local Text MemoText;
thread_local Text DrawTimeText;
thread_local double DocPrintScale = 0;

thread_local double DrawScale = 0;
double FileDateTime = 0;

double ViewLeft = 0, ViewBottom = 0, ViewRight = 0, ViewTop = 0;
double ViewZoom = 0;
double ViewBaseY = 0;

thread_local double ExtMinX = 0, ExtMinY = 0, ExtMaxX = 0, ExtMaxY = 0;

int32_t ScreenPolyCount = 0;
std::vector<TSPoint> ScreenPoly;
int32_t WorldPolyCount = 0;
std::vector<TDPoint> WorldPoly;

int32_t BackScheme = 0;
int32_t ColorSource = 0;
int32_t LtypeSource = 0;
int32_t LowDpiUnits = 0;
double DashUnit = 0;

TGraAtt* GAtt = nullptr;

std::vector<TStr2List> TextVarList;
int32_t TextVarCount = 0;

// The fields here and in UseReadFacts must stay matched: a fact missing from either is not carried
// to the other thread.
TReadFacts ReadFacts() {
    return {.CurFileName = CurFileName,
            .MemoLine1 = MemoLine1,
            .MemoLine2 = MemoLine2,
            .MemoText = MemoText,
            .DrawTimeText = DrawTimeText,
            .DocPrintScale = DocPrintScale,
            .DrawScale = DrawScale,
            .ExtMinX = ExtMinX,
            .ExtMinY = ExtMinY,
            .ExtMaxX = ExtMaxX,
            .ExtMaxY = ExtMaxY};
}

void UseReadFacts(const TReadFacts& facts) {
    CurFileName = facts.CurFileName;
    MemoLine1 = facts.MemoLine1;
    MemoLine2 = facts.MemoLine2;
    MemoText = facts.MemoText;
    DrawTimeText = facts.DrawTimeText;
    DocPrintScale = facts.DocPrintScale;
    DrawScale = facts.DrawScale;
    ExtMinX = facts.ExtMinX;
    ExtMinY = facts.ExtMinY;
    ExtMaxX = facts.ExtMaxX;
    ExtMaxY = facts.ExtMaxY;
}

// The per-thread values change only for the calling thread; other threads keep theirs. Extents,
// view window, point lists and folders are left as they are.
void SetStartValues() {
    BackScheme = 0;
    ColorSource = 1;
    LtypeSource = 2;
    DashUnit = 0.035;
    LowDpiUnits = 0;
    CurFileName.clear();
    DrawTimeText.clear();
    MemoText.clear();
    MemoLine1.clear();
    MemoLine2.clear();
    DrawScale = 1.0;
    DocPrintScale = 1.0;
    FileDateTime = CurrentDateTime();
}

double CurrentDateTime() {
    return LocalDateTime(std::time(nullptr));
}

double LocalDateTime(std::time_t moment) {
    // Local wall-clock time, counted as if it were UTC, gives local days since the epoch.
    std::tm local{};
    // Fills the caller's own tm, so concurrent calls share no result buffer.
    localtime_r(&moment, &local);
    // timegm applies no time zone, so noon local time on 1970-01-01 counts as 43200 seconds and
    // gives 25569.5.
    const std::time_t localAsUtc = timegm(&local);
    // 25569 days lie between 1899-12-30 and 1970-01-01.
    return 25569.0 + static_cast<double>(localAsUtc) / 86400.0;
}

} // namespace tarnuk
