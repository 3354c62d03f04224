#pragma once

// Internal to the building operations of the archive documents (ArchiveBuilding.cpp,
// ArchiveDimensions.cpp, ArchiveBlockDefs.cpp): the lists one operation appends to, the append
// step with its growth rule, and the makers of the records.

#include <cstdint>
#include <exception>
#include <vector>

#include "core/JwwTypes.h"
#include "docs/ArchiveBody.h"
#include "docs/EntityLists.h"
#include "platform/Text.h"

namespace tarnuk::building {

// The lists one operation appends to: the document's own (creation order counted by the header's
// n1, growth step 1000) or those of one block definition (counted by its N, step 500).
struct TBuildLists : TEntityLists {
    int32_t step;
};

inline constexpr int32_t kTopStep = 1000;
inline constexpr int32_t kMemberStep = 500;

TBuildLists TopBuildLists(TArchiveBody& doc, int32_t& n1);
TBuildLists MemberBuildLists(TEntJwwBlockDef& def);

// Definition `bdn` of the document; null when `bdn` is not an index of a definition it holds.
TEntJwwBlockDef* DefinitionAt(TArchiveBody& doc, int32_t bdn);

// Appends the record to its kind's array and its creation-order entry (kind, index) to the
// list: when a count becomes one more than a multiple of the step, its array's length becomes
// count + step - 1; an array shorter than its new count is given that length too. False, with
// every count as it was, when a count is at its largest or memory runs out; an array that grew
// keeps its new length.
bool Append(const TBuildLists& l, TEntJwwLine&& e);
bool Append(const TBuildLists& l, TEntJwwEnko&& e);
bool Append(const TBuildLists& l, TEntJwwTen&& e);
bool Append(const TBuildLists& l, TEntJwwMoji&& e);
bool Append(const TBuildLists& l, TEntJwwSunpo&& e);
bool Append(const TBuildLists& l, TEntJwwSolid&& e);
bool Append(const TBuildLists& l, TEntJwwBlock&& e);

// Runs one building step; a failure (memory running out while a record is made) gives false.
template <class F>
bool Guarded(F&& step) noexcept {
    try {
        return step();
    } catch (const std::exception&) {
        return false;
    }
}

// Degrees to radians: divided by 180, then multiplied by pi, in extended precision.
double Radians(double degrees);

// A layer or layer group outside 0..15 becomes 0.
uint16_t LayerValue(int32_t v);

// The attribute block: group, clamped layers, the low bits of colour, line type and width;
// nothing validated, sFlg 0.
TEntJwwAttr MakeAttr(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd);

// The sFlg bits that the building flags `fl` give a line, a point (the auxiliary points of a
// dimension too) and a text.
uint16_t LineFlags(int32_t fl);
uint16_t PointFlags(int32_t fl);
uint16_t TextFlags(int32_t fl);

// The text-type step of the text operations: when ms mod 10000 (sign of ms) names a type 1..10,
// that type's sizes and colour replace pw, ph, pd and co (a type missing from the table replaces
// nothing) and ms is kept; otherwise ms keeps only its ten-thousands part.
void ApplyTextType(const std::vector<TEntJwwMojiType>& types, int32_t& ms, double& pw, double& ph,
                   double& pd, int32_t& co);

// The placement of a text given by a reference point: fixes the anchor code `tp` (1..9, else 1),
// takes the text type's sizes and colour, measures the text (as a column when fl has 0x04) and
// gives the start (bottom-left) and end (bottom-right) of its box. `ms` is left as given.
void PlaceText(const std::vector<TEntJwwMojiType>& types, int32_t& co, int32_t& tp, int32_t fl,
               int32_t ms, double px, double py, double& pw, double& ph, double& pd, double pa,
               const Text& ps, double& x1, double& y1, double& x2, double& y2);

TEntJwwLine MakeLine(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                     int32_t fl, double px1, double py1, double px2, double py2);
TEntJwwEnko MakeArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                    int32_t fl, double px, double py, double pr, double ph, double psa, double pda,
                    double pka);
TEntJwwTen MakeTen(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px, double py, double pa, double pb);
TEntJwwMoji MakeMoji(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg, int32_t ly,
                     int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px1,
                     double py1, double px2, double py2, double pw, double ph, double pd, double pa,
                     const Text& pf, const Text& ps);
TEntJwwSolid MakeSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                       int32_t fl, int32_t fc, double px1, double py1, double px2, double py2,
                       double px3, double py3, double px4, double py4);
// The eight corner fields and style of the solid arcs: a whole ellipse (style 111), a sector
// (111), a variant by `tp` (101) and one with a second radius (105, or 106 when tp is 2).
struct TSolidArc {
    int32_t tp;
    double v[8];
};
TSolidArc SolidArcFull(double px, double py, double pr, double ph, double pka);
TSolidArc SolidArcSector(double px, double py, double pr, double ph, double pka, double psa,
                         double pda);
TSolidArc SolidArcC(int32_t tp, double px, double py, double pr, double ph, double pka, double psa,
                    double pda);
TSolidArc SolidArcD(int32_t tp, double px, double py, double pr, double pri, double ph, double pka,
                    double psa, double pda);
TEntJwwSolid MakeSolidArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                          int32_t fc, const TSolidArc& arc);
// The range check of `bn` is the caller's.
TEntJwwBlock MakeBlock(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                       int32_t fl, int32_t bn, double px, double py, double pbx, double pby,
                       double pa);

// ---- dimensions

// The dimension line with the dimension's own attribute.
struct TDimLineArgs {
    int32_t co, tp, wd, fl;
    double x1, y1, x2, y2;
};
// The value text by its corners (x1, y1 start, x2, y2 end).
struct TDimTextArgs {
    int32_t co, tp, wd, fl, ms;
    double x1, y1, x2, y2;
    double pw, ph, pd, pa;
    const Text& pf;
    const Text& ps;
};
// An auxiliary line (present when ex is not 0).
struct TDimAuxArgs {
    int32_t ex, co, tp, wd, fl;
    double x1, y1, x2, y2;
};
// An end point of the dimension line (ex 0 absent, 1 turned away from the other end, else
// towards it).
struct TDimEndArgs {
    int32_t ex, co, tp, wd, fl;
    double pb;
};
// A start point (present when ex is not 0).
struct TDimStartArgs {
    int32_t ex, co, tp, wd, fl;
    double x, y, pb;
};
struct TDimParts {
    TDimAuxArgs ho1, ho2;
    TDimEndArgs te1, te2;
    TDimStartArgs kt1, kt2;
};

// The dimension record; without `parts` that of the forms without auxiliary parts.
TEntJwwSunpo MakeSunpo(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg,
                       int32_t ly, const TDimLineArgs& line, TDimTextArgs text,
                       const TDimParts* parts);
// The value text placed by the reference point (px, py), as a text operation places it.
TDimTextArgs PlaceDimText(const std::vector<TEntJwwMojiType>& types, int32_t co2, int32_t tp2,
                          int32_t wd2, int32_t fl2, int32_t ms, double px, double py, double pw,
                          double ph, double pd, double pa, const Text& pf, const Text& ps);
// Form 5's auxiliary line on the ray from the start point (kx, ky) through the end (ex, ey) of
// the dimension line: from d1 after the start point to d2 beyond the end.
void AuxLineFromStart(double kx, double ky, double ex, double ey, double d1, double d2, double& x1,
                      double& y1, double& x2, double& y2);

} // namespace tarnuk::building
