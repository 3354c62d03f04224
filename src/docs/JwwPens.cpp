// Loading a drawing's pens and line types into the graphic-attribute table GAtt, converting the
// file's width and pitch units into millimetres.

#include <array>
#include <cstddef>

#include "core/Colors.h"
#include "core/DashPattern.h"
#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JwwData.h"

namespace tarnuk {

namespace {

// Millimetres per width or pattern unit of a drawing with a print resolution: roughly the dot
// pitch of a 300 dpi (nPrtDpi 1) and a 600 dpi printer, 85/1000 and 42/1000.
constexpr double kCoarseUnit = 85.0 / 1000.0;
constexpr double kFineUnit = 42.0 / 1000.0;
// The named colours' widths are always in hundredths of a millimetre.
constexpr double kNamedColorWidthUnit = 0.01;

// The drawing states its print resolution only from version 421 and with nPrtDpi above 0.
bool HasPrintDpi(const TEntJwwHeader& h) {
    return h.jwVer > 420 && h.nPrtDpi > 0;
}

// Millimetres per unit of the pens' widths. A negative nMaxDrawWid gives the width unit directly
// as 1/-nMaxDrawWid mm, down to 1/100 mm.
double PenWidthFactor(const TEntJwwHeader& h) {
    if (h.nMaxDrawWid < 0) {
        if (h.nMaxDrawWid < -100) return 0.01;
        return -1.0 / static_cast<double>(h.nMaxDrawWid);
    }
    if (HasPrintDpi(h)) return h.nPrtDpi == 1 ? kCoarseUnit : kFineUnit;
    return LowDpiUnits != 0 ? kCoarseUnit : kFineUnit;
}

// Millimetres per pattern bit and per unit of pitch and random-line width.
double PitchUnit(const TEntJwwHeader& h) {
    if (h.nMaxDrawWid < 0) return DashUnit;
    if (HasPrintDpi(h)) return h.nPrtDpi == 1 ? kCoarseUnit : kFineUnit;
    return LowDpiUnits != 0 ? kCoarseUnit : DashUnit;
}

// Red, green and blue each in the low, second and third byte of a Windows colour value.
bool AllBytesAtMost(int32_t c, uint32_t limit) {
    const auto u = static_cast<uint32_t>(c);
    return (u & 0xFF) <= limit && ((u >> 8) & 0xFF) <= limit && ((u >> 16) & 0xFF) <= limit;
}

bool AllBytesAtLeast(int32_t c, uint32_t limit) {
    const auto u = static_cast<uint32_t>(c);
    return (u & 0xFF) >= limit && ((u >> 8) & 0xFF) >= limit && ((u >> 16) & 0xFF) >= limit;
}

// One pattern line type into a slot: its amplitude, its pattern with `bit` millimetres per bit.
// The count goes first: SetDash ignores a segment beyond the slot's current count.
void LoadPattern(TGraAtt& g, int32_t slot, double amplitude, int32_t pattern, double bit) {
    std::array<double, TGraAtt::kDashSegments> lengths{};
    const int32_t n = BitPatternToDashes(static_cast<uint32_t>(pattern), lengths, bit);
    g.SetDashAmplitude(slot, amplitude);
    g.SetDashCount(slot, n);
    for (int32_t i = 0; i < n; ++i)
        g.SetDash(slot, i, lengths[static_cast<size_t>(i)]);
    g.UpdateDashPeriod(slot);
}

// Line-type slots of the tables: slot 0 is line type 1 (solid), then 2..9, 11..15, 16..19 and
// the named line types 31..62.
constexpr int32_t kFirstDashSlot = 1;
constexpr int32_t kFirstRandomSlot = 9;
constexpr int32_t kFirstWideDashSlot = 14;
constexpr int32_t kFirstNamedSlot = 18; // entry k (1..32) goes to slot 17 + k
constexpr int32_t kMaxNamedSegments = 10;

} // namespace

void TJwwData::FileColorSet() {
    // Without a table there is nothing to load into; without pens nothing to load.
    if (GAtt == nullptr || EntCol.empty()) return;
    TGraAtt& g = *GAtt;
    const double f = PenWidthFactor(Enthd);

    if (ColorSource == 1 || ColorSource == 2) {
        const bool screen = ColorSource == 1;
        // Pens 1..8; pen 9 (auxiliary) keeps what it had. A table shorter than its fixed size
        // (filled by a host) loads what it holds.
        for (size_t i = 1; i <= 8 && i < EntCol.size(); ++i) {
            const TEntJwwColorNo& c = EntCol[i];
            const int32_t color = screen ? c.aPenColor : c.aPrtPenColor;
            const int32_t width = screen ? c.anPenWidth : c.anPrtPenWidth;
            g.SetPen(static_cast<int32_t>(i), ColorRefToArgb(color), width * f, c.adPrtTenHankei);
        }
        for (size_t k = 1; k <= 256 && k < EntColS.size(); ++k) {
            const TEntJwwColorExNo& c = EntColS[k];
            const int32_t color = screen ? c.aPenColor : c.aPrtPenColor;
            const int32_t width = screen ? c.anPenWidth : c.anPrtPenWidth;
            g.SetPen(100 + static_cast<int32_t>(k), ColorRefToArgb(color),
                     width * kNamedColorWidthUnit, c.adPrtTenHankei);
        }
    }

    // The background is judged from colour 0: the screen colour for the screen set, the print
    // colour for any other positive source.
    if (ColorSource > 0) {
        const int32_t back = ColorSource == 1 ? EntCol[0].aPenColor : EntCol[0].aPrtPenColor;
        if (AllBytesAtMost(back, 20)) {
            BackScheme = 1;
            g.SetBackScheme(1);
        } else if (AllBytesAtLeast(back, 235)) {
            BackScheme = 0;
            g.SetBackScheme(0);
        }
    }
}

void TJwwData::FileLtypeSet() {
    if (GAtt == nullptr || EntLtp1.empty()) return;
    if (LtypeSource != 1 && LtypeSource != 2) return;
    TGraAtt& g = *GAtt;
    const bool screen = LtypeSource == 1;
    const double u = PitchUnit(Enthd);

    // Line type 1 is solid.
    g.SetDashAmplitude(0, 0);
    g.SetDashCount(0, 0);
    g.UpdateDashPeriod(0);

    // Tables shorter than their fixed sizes (filled by a host) load what they hold.
    for (size_t i = 0; i < kJwwDashTypes && i < EntLtp1.size(); ++i) {
        const TEntJwwLineTypeNo& t = EntLtp1[i];
        const int32_t pitch = screen ? t.anTokushuSenPich : t.anPrtTokushuSenPich;
        LoadPattern(g, kFirstDashSlot + static_cast<int32_t>(i), 0, t.alLType, pitch * u);
    }
    for (size_t i = 0; i < kJwwRandomLines && i < EntLtp2.size(); ++i) {
        const TEntJwwRandomLineNo& t = EntLtp2[i];
        const int32_t pitch = screen ? t.anTokushuSenPich : t.anPrtTokushuSenPich;
        const int32_t wide = screen ? t.anRandSenWide : t.anPrtRandSenWide;
        LoadPattern(g, kFirstRandomSlot + static_cast<int32_t>(i), wide * u, t.alLType, pitch * u);
    }
    for (size_t i = 0; i < kJwwWideDashTypes && i < EntLtp3.size(); ++i) {
        const TEntJwwLineTypeNo& t = EntLtp3[i];
        const int32_t pitch = screen ? t.anTokushuSenPich : t.anPrtTokushuSenPich;
        LoadPattern(g, kFirstWideDashSlot + static_cast<int32_t>(i), 0, t.alLType, pitch * u);
    }

    // Named line types: up to ten stored lengths in millimetres, dash and gap in turn; the same
    // for both sources.
    for (size_t k = 1; k < kJwwNamedLineTypes && k < EntLtpS.size(); ++k) {
        const TEntJwwLineTypeExNo& t = EntLtpS[k];
        const int32_t slot = kFirstNamedSlot - 1 + static_cast<int32_t>(k);
        int32_t n = t.anUDLTypeSegment;
        if (n < 0) n = 0;
        if (n > kMaxNamedSegments) n = kMaxNamedSegments;
        g.SetDashAmplitude(slot, 0);
        g.SetDashCount(slot, n);
        for (int32_t j = 0; j < n; ++j) {
            const double len = t.aadUDLTypePitch[static_cast<size_t>(j)];
            g.SetDash(slot, j, j % 2 == 0 ? len : -len);
        }
        g.UpdateDashPeriod(slot);
    }
}

} // namespace tarnuk
