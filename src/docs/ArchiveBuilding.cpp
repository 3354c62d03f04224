// Entity building on the archive documents: the building bracket, the append step with its
// growth rule, and the lines, arcs, points, texts, solids and block insertions.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/TextMeasure.h"
#include "docs/ArchiveBuild.h"
#include "docs/JwsData.h"

namespace tarnuk {

namespace building {

// Turns the arguments of each add operation into an archive record and stores it in the document,
// together with a creation-order entry that names its kind and index. An operation collects the
// target lists, lets a Make function correct the arguments and fill the record, and hands both to
// Append, which advances the counts last. Guarded turns an exception raised on the way into false.
// AddEntPre gives the arrays spare room before a run of additions; AddEntPost cuts them back to
// their counts and rebuilds the block tree, so between the two an array's length says nothing
// about how many records are valid.
TBuildLists TopBuildLists(TArchiveBody& d, int32_t& n1) {
    return TBuildLists{d.TopLevel(n1), kTopStep};
}

// With step 500, the first record of a kind brings its array to length 500, and the 501st brings
// it to 1000.
TBuildLists MemberBuildLists(TEntJwwBlockDef& d) {
    return TBuildLists{MemberLists(d), kMemberStep};
}

// The pointer goes straight into EntBlockDef, so it holds only until that vector is resized or
// reallocated.
TEntJwwBlockDef* DefinitionAt(TArchiveBody& doc, int32_t bdn) {
    if (bdn < 0 || bdn >= doc.EntBlockDefN) return nullptr;
    // The count and the array length are separate values and either may be the larger, so an index
    // has to pass both tests. The negative case is already gone, which makes the cast to size_t
    // harmless.
    if (static_cast<size_t>(bdn) >= doc.EntBlockDef.size()) return nullptr;
    return &doc.EntBlockDef[static_cast<size_t>(bdn)];
}

namespace {

// Gives the array room for `count` records: a new step starts at count mod step = 1.
template <class T>
void GrowFor(std::vector<T>& array, int64_t count, int32_t step) {
    // With step 1000, count 1 gives length 1000 and count 1001 gives 2000. The size test covers
    // arrays that did not grow in these steps: with 1500 records in an array of 1500, count 1501
    // is no step start, yet the array becomes 2500 long. At a step start the resize also shortens
    // an array longer than count + step - 1. The sum is formed in 64 bits because a count near the
    // int32_t limit would overflow.
    if (count % step == 1 || array.size() < static_cast<uint64_t>(count))
        array.resize(static_cast<size_t>(count + step - 1));
}

// The list object is const, but its members refer to the document's arrays and counters, so the
// writes below reach the document. The array, count and kind passed in must belong together, as
// the creation-order entry finds the record only through kind and index.
template <class T>
bool AppendTo(const TBuildLists& l, std::vector<T>& array, int32_t& count, int32_t kind,
              T&& record) {
    // A negative count (a host's slip) counts as none.
    const int64_t c = std::max<int32_t>(count, 0);
    const int64_t n = std::max<int32_t>(l.noN, 0);
    // Both counts are tested before anything changes, since either one plus 1 would no longer fit
    // in int32_t.
    if (c >= std::numeric_limits<int32_t>::max() || n >= std::numeric_limits<int32_t>::max())
        return false;
    // Both arrays grow before a record or count is written. If the second growth fails, the first
    // array may have a new length, but the counts still describe the same records.
    try {
        GrowFor(array, c + 1, l.step);
        GrowFor(l.no, n + 1, l.step);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // The old count is the index of the new record: with 7 lines present, the record goes to index
    // 7, the order entry stores 7, and the count becomes 8.
    array[static_cast<size_t>(c)] = std::move(record);
    l.no[static_cast<size_t>(n)] = TEntJwwNo{kind, static_cast<int32_t>(c)};
    count = static_cast<int32_t>(c + 1);
    l.noN = static_cast<int32_t>(n + 1);
    return true;
}

// One row of a kind's flag table: the building flag and the sFlg bits it adds.
struct TFlagBit {
    int32_t fl;
    uint16_t bits;
};

// Rows are combined with OR, so their order has no effect, and bits of fl without a row are
// ignored. For a line, fl 0x05 matches rows 0x01 and 0x04 and gives 0x0020 | 0x0800 = 0x0820.
template <size_t N>
uint16_t MapFlags(int32_t fl, const TFlagBit (&table)[N]) {
    uint16_t bits = 0;
    for (const TFlagBit& b : table)
        if (fl & b.fl) bits |= b.bits;
    return bits;
}

// The same building flag means different sFlg bits for different kinds: 0x02 gives 0x2000 on a
// line but 0x0040 on a point. The tables are therefore not interchangeable.
constexpr TFlagBit kLineFlags[] = {
    {0x01, 0x0020}, {0x02, 0x2000}, {0x04, 0x0800}, {0x08, 0x8000}, {0x10, 0x1000}};
// Arcs and points: 0x08 (full circle, temporary point) sets no sFlg bit.
constexpr TFlagBit kPointFlags[] = {{0x01, 0x0020}, {0x02, 0x0040}, {0x04, 0x0010}, {0x10, 0x0080}};
// 0x02 gives the two bits every dimension's value text carries; 0x04 is vertical writing.
constexpr TFlagBit kTextFlags[] = {{0x002, 0x4010}, {0x004, 0x0020}, {0x008, 0x0040},
                                   {0x010, 0x0080}, {0x020, 0x0100}, {0x040, 0x0200},
                                   {0x080, 0x0400}, {0x100, 0x1000}, {0x200, 0x8000},
                                   {0x400, 0x2000}, {0x800, 0x0800}};
// Solids and block insertions (0x10 of an insertion is a line-type bit, not an sFlg bit).
constexpr TFlagBit kSolidFlags[] = {{0x01, 0x0020}, {0x02, 0x2000}, {0x04, 0x0800}, {0x08, 0x1000}};

} // namespace

// Each overload ties a record type to its own array, count and kind code. The three must match, or
// the creation-order entry would point into the wrong array.
bool Append(const TBuildLists& l, TEntJwwLine&& e) {
    return AppendTo(l, l.line, l.lineN, EntTypeLine, std::move(e));
}
bool Append(const TBuildLists& l, TEntJwwEnko&& e) {
    return AppendTo(l, l.enko, l.enkoN, EntTypeEnko, std::move(e));
}
bool Append(const TBuildLists& l, TEntJwwTen&& e) {
    return AppendTo(l, l.ten, l.tenN, EntTypeTen, std::move(e));
}
bool Append(const TBuildLists& l, TEntJwwMoji&& e) {
    return AppendTo(l, l.moji, l.mojiN, EntTypeMoji, std::move(e));
}
bool Append(const TBuildLists& l, TEntJwwSunpo&& e) {
    return AppendTo(l, l.sunpo, l.sunpoN, EntTypeSunpo, std::move(e));
}
bool Append(const TBuildLists& l, TEntJwwSolid&& e) {
    return AppendTo(l, l.solid, l.solidN, EntTypeSolid, std::move(e));
}
bool Append(const TBuildLists& l, TEntJwwBlock&& e) {
    return AppendTo(l, l.block, l.blockN, EntTypeBlock, std::move(e));
}

// The order of the operations and the long double intermediate can affect the last bit of the
// stored angle, so changing either may change the values written to a document.
double Radians(double degrees) {
    return static_cast<double>(static_cast<long double>(degrees) / 180.0L * PiL);
}

// Out-of-range values are not moved to the nearest layer: 16 becomes 0, not 15.
uint16_t LayerValue(int32_t v) {
    return (v >= 0 && v <= 15) ? static_cast<uint16_t>(v) : 0;
}

// The casts keep only the low bits: a tp of 300 is stored as 44, and a co of 65536 as 0. The
// makers run the colour and line-type checks on these narrowed fields afterwards, and set sFlg
// last from their own flag table.
TEntJwwAttr MakeAttr(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd) {
    TEntJwwAttr a;
    a.lGroup = static_cast<uint32_t>(cn);
    a.nGLayer = LayerValue(lg);
    a.nLayer = LayerValue(ly);
    a.nPenColor = static_cast<uint16_t>(co);
    a.nPenStyle = static_cast<uint8_t>(tp);
    a.nPenWidth = static_cast<uint16_t>(wd);
    a.sFlg = 0;
    return a;
}

uint16_t LineFlags(int32_t fl) {
    return MapFlags(fl, kLineFlags);
}
uint16_t PointFlags(int32_t fl) {
    return MapFlags(fl, kPointFlags);
}
uint16_t TextFlags(int32_t fl) {
    return MapFlags(fl, kTextFlags);
}

// For ms 20003, k is 3, so the entry at index 2 supplies sizes and colour and ms stays 20003. For
// 20015, k is 15 and ms becomes 20000. For -3, k is -3, which names no type, and ms becomes 0.
// Applying the step again with the same table and the resulting ms changes nothing more.
void ApplyTextType(const std::vector<TEntJwwMojiType>& types, int32_t& ms, double& pw, double& ph,
                   double& pd, int32_t& co) {
    const int32_t k = ms % 10000; // the sign of ms, as the division truncates toward zero
    if (k >= 1 && k <= 10) {
        // A document read from a file, or never given its defaults, may lack the type: the
        // given sizes and colour stay then.
        if (static_cast<size_t>(k) <= types.size()) {
            const TEntJwwMojiType& t = types[static_cast<size_t>(k - 1)];
            pw = t.adMojiX;
            ph = t.adMojiY;
            pd = t.adMojiD;
            co = t.anMojiCol;
        }
        return;
    }
    ms = ms / 10000 * 10000;
}

// The corrected anchor, colour and sizes go back through the references so that the caller builds
// the record from the same values the box was measured with. ms is a copy, so its rounding here
// stays local and MakeMoji does it again for the record.
void PlaceText(const std::vector<TEntJwwMojiType>& types, int32_t& co, int32_t& tp, int32_t fl,
               int32_t ms, double px, double py, double& pw, double& ph, double& pd, double pa,
               const Text& ps, double& x1, double& y1, double& x2, double& y2) {
    if (tp < 1 || tp > 9) tp = 1;
    // This must come before the measuring, because a text type replaces the sizes that the box is
    // computed from.
    ApplyTextType(types, ms, pw, ph, pd, co);
    double length = 0;
    double height = 0;
    // In a column the characters advance by their height, so ph drives the length and the
    // character width pw becomes the extent across it.
    if (fl & 0x04) {
        length = TextColumnWidth(ps, ph, pd);
        height = pw;
    } else {
        length = TextRunWidth(ps, pw, pd);
        height = ph;
    }
    // Callers count anchors from 1 and the anchor functions from 0, hence tp - 1. The 2 in the
    // second call is the bottom-right corner, which is code 3 to callers.
    AnchorToStart(tp - 1, px, py, length, height, pa, x1, y1);
    AnchorToAnchor(tp - 1, 2, px, py, length, height, pa, x2, y2);
}

TEntJwwLine MakeLine(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                     int32_t fl, double px1, double py1, double px2, double py2) {
    TEntJwwLine e;
    e.att = MakeAttr(cn, lg, ly, co, tp, wd);
    // The check works on the narrowed fields in the record, not on the co and tp arguments.
    CheckJwwColorLtype(e.att.nPenColor, e.att.nPenStyle);
    e.start_x = px1;
    e.start_y = py1;
    e.end_x = px2;
    e.end_y = py2;
    e.att.sFlg = LineFlags(fl);
    return e;
}

// The angles arrive in degrees and are stored in radians. A full circle ignores the given start
// and sweep but keeps the tilt pka, which still matters when ph makes it an ellipse.
TEntJwwEnko MakeArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                    int32_t fl, double px, double py, double pr, double ph, double psa, double pda,
                    double pka) {
    const bool full = (fl & 0x08) != 0;
    if (full) {
        psa = 0;
        pda = 360;
    }
    TEntJwwEnko e;
    e.att = MakeAttr(cn, lg, ly, co, tp, wd);
    CheckJwwColorLtype(e.att.nPenColor, e.att.nPenStyle);
    e.start_x = px;
    e.start_y = py;
    e.dHankei = pr;
    e.radKaishiKaku = Radians(psa);
    e.radEnkoKaku = Radians(pda);
    e.radKatamukiKaku = Radians(pka);
    e.dHenpeiRitsu = ph;
    // Building flag 0x08 is recorded here, as the point table has no sFlg bit for it.
    e.bZenEnFlg = full ? 1 : 0;
    e.att.sFlg = PointFlags(fl);
    return e;
}

// A temporary point loses its code, and a code outside -7..11 becomes 0, so 12 is stored as a
// plain point. Negative codes are valid and are stored as their unsigned 32-bit pattern.
TEntJwwTen MakeTen(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                   int32_t fl, double px, double py, double pa, double pb) {
    const bool temporary = (fl & 0x08) != 0;
    if (temporary) tp = 0;
    if (tp < -7 || tp > 11) tp = 0;
    // Negative factors are replaced as well as zero, unlike the scales of a block insertion, where
    // a negative value is kept.
    if (pb < 1e-10) pb = 1.0;
    TEntJwwTen e;
    // The pen style follows from the corrected code, 100 for a coded point and 1 for a plain one,
    // so tp has to be settled before this line. Only the colour needs checking afterwards.
    e.att = MakeAttr(cn, lg, ly, co, tp != 0 ? 100 : 1, wd);
    CheckJwwColor(e.att.nPenColor);
    e.start_x = px;
    e.start_y = py;
    e.bKariten = temporary ? 1 : 0;
    e.nCode = static_cast<uint32_t>(tp);
    e.radKaitenKaku = Radians(pa);
    e.dBairitsu = pb;
    e.att.sFlg = PointFlags(fl);
    return e;
}

// The corners are stored as given. A text type may replace pw, ph and pd here, but the end point
// is not measured again, so the caller's corners have to suit the final sizes.
TEntJwwMoji MakeMoji(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg, int32_t ly,
                     int32_t co, int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px1,
                     double py1, double px2, double py2, double pw, double ph, double pd, double pa,
                     const Text& pf, const Text& ps) {
    if (tp < 1 || tp > 9) tp = 1;
    // This precedes MakeAttr because the text type may replace the colour as well as the sizes.
    ApplyTextType(types, ms, pw, ph, pd, co);
    TEntJwwMoji e;
    // For a text the pen style field carries the anchor code 1..9, so only the colour is checked
    // below, not the line type.
    e.att = MakeAttr(cn, lg, ly, co, tp, wd);
    CheckJwwColor(e.att.nPenColor);
    e.start_x = px1;
    e.start_y = py1;
    e.end_x = px2;
    e.end_y = py2;
    e.nMojiShu = static_cast<uint32_t>(ms);
    e.dSizeX = pw;
    e.dSizeY = ph;
    e.dKankaku = pd;
    // The angle of a text stays in degrees, while arcs, points and block insertions store radians.
    e.degKakudo = pa;
    e.strFontName = pf;
    e.str = ps;
    e.att.sFlg = TextFlags(fl);
    return e;
}

// Corners 1 to 4 go to start, end, DPoint2 and DPoint3 in that order. MakeSolidArc relies on this
// order to place its eight values.
TEntJwwSolid MakeSolid(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                       int32_t fl, int32_t fc, double px1, double py1, double px2, double py2,
                       double px3, double py3, double px4, double py4) {
    if (fc < 0 || fc > 0xFFFFFF) fc = 0;
    TEntJwwSolid e;
    e.att = MakeAttr(cn, lg, ly, co, tp, wd);
    // A style above 100 is a solid arc and is kept as it is.
    if (tp <= 100)
        CheckJwwColorLtype(e.att.nPenColor, e.att.nPenStyle);
    else
        CheckJwwColor(e.att.nPenColor);
    e.start_x = px1;
    e.start_y = py1;
    e.end_x = px2;
    e.end_y = py2;
    e.DPoint2_x = px3;
    e.DPoint2_y = py3;
    e.DPoint3_x = px4;
    e.DPoint3_y = py4;
    // Only colour number 10 carries its own colour value: co 10 with fc 0x00FF00 stores 0x00FF00,
    // while co 3 with the same fc stores 0. The test uses the argument, not the checked field.
    e.Color = co == 10 ? static_cast<uint32_t>(fc) : 0;
    e.att.sFlg = MapFlags(fl, kSolidFlags);
    return e;
}

// The eight values are centre x and y, radius, flattening, tilt, start angle, sweep and a last
// value whose meaning depends on the form. Here the sweep is 360 degrees and the last value is
// 100.
TSolidArc SolidArcFull(double px, double py, double pr, double ph, double pka) {
    return TSolidArc{111, {px, py, pr, ph, Radians(pka), 0, Radians(360), 100}};
}

// Shares style 111 with the whole ellipse; the last value, 0 instead of 100, tells the two apart
// even when the sweep is 360 degrees.
TSolidArc SolidArcSector(double px, double py, double pr, double ph, double pka, double psa,
                         double pda) {
    return TSolidArc{111, {px, py, pr, ph, Radians(pka), Radians(psa), Radians(pda), 0}};
}

// tp 1, 2 and 3 give the last value 0, 5 and -1 and keep the given angles. Any other tp, such as 0
// or 4, gives 100 and a whole ellipse, whatever psa and pda hold.
TSolidArc SolidArcC(int32_t tp, double px, double py, double pr, double ph, double pka, double psa,
                    double pda) {
    double variant = 100;
    switch (tp) {
    case 1:
        variant = 0;
        break;
    case 2:
        variant = 5;
        break;
    case 3:
        variant = -1;
        break;
    default:
        psa = 0;
        pda = 360;
        break;
    }
    return TSolidArc{101, {px, py, pr, ph, Radians(pka), Radians(psa), Radians(pda), variant}};
}

// The second radius pri takes the last place, where the other forms keep their variant. The angles
// are used as given, so a whole ring needs psa 0 and pda 360 from the caller.
TSolidArc SolidArcD(int32_t tp, double px, double py, double pr, double pri, double ph, double pka,
                    double psa, double pda) {
    return TSolidArc{tp == 2 ? 106 : 105,
                     {px, py, pr, ph, Radians(pka), Radians(psa), Radians(pda), pri}};
}

// The arc's style is passed as the line type. It is above 100, so MakeSolid leaves it alone, and
// the colour rules for solids apply unchanged.
TEntJwwSolid MakeSolidArc(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd, int32_t fl,
                          int32_t fc, const TSolidArc& a) {
    const double* v = a.v;
    return MakeSolid(cn, lg, ly, co, a.tp, wd, fl, fc, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                     v[7]);
}

TEntJwwBlock MakeBlock(int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
                       int32_t fl, int32_t bn, double px, double py, double pbx, double pby,
                       double pa) {
    // Only a scale close to zero is replaced; the absolute value lets a mirrored insertion
    // through, so -1 stays -1.
    if (std::fabs(pbx) < 1e-10) pbx = 1.0;
    if (std::fabs(pby) < 1e-10) pby = 1.0;
    TEntJwwBlock e;
    e.att = MakeAttr(cn, lg, ly, co, tp, wd);
    CheckJwwColorLtype(e.att.nPenColor, e.att.nPenStyle);
    // The bit is added after the check so that the check sees the bare line type. Style 2 becomes
    // 0x42.
    if (fl & 0x10) e.att.nPenStyle |= 0x40;
    e.DPKijunTen_x = px;
    e.DPKijunTen_y = py;
    e.dBairitsuX = pbx;
    e.dBairitsuY = pby;
    e.radKaitenKaku = Radians(pa);
    e.nNumber = static_cast<uint32_t>(bn);
    e.att.sFlg = MapFlags(fl, kSolidFlags);
    return e;
}

} // namespace building

using namespace building;

// ---- the building bracket

namespace {

// A negative count gives an empty array. A length above the present one appends default-made
// records, so this can allocate and throw even when it is called to cut.
template <class T>
void SizeTo(std::vector<T>& array, int64_t length) {
    array.resize(static_cast<size_t>(std::max<int64_t>(length, 0)));
}

// Cuts the array to `count` records and gives back its spare memory.
template <class T>
void CutTo(std::vector<T>& array, int32_t count) {
    SizeTo(array, count);
    // The library treats this as a request; the length is right even if the spare memory stays.
    array.shrink_to_fit();
}

// The bracket walks the first n2 definitions (the header's count).
size_t WalkedDefinitions(const TArchiveBody& doc, int32_t n2) {
    // The callers index EntBlockDef with every value below this result, so it must not exceed the
    // array's length even when the header's n2 does.
    return BoundedCount(doc.EntBlockDef, n2);
}

// The creation-order list is visited along with the record arrays, so sizing and trimming treat
// them alike. The arrays hold different types, so f has to accept any of them, as the generic
// lambdas do.
template <class F>
void ForEachList(const TEntityLists& l, F f) {
    f(l.no, l.noN);
    l.ForEachArray(f);
}

} // namespace

// Each array gets its count plus one step, so 1500 top-level lines give length 2500 and the
// appends up to the next step start need no resize. The counts do not change. On failure the
// arrays already sized keep their new length.
bool TArchiveBody::AddEntPre(TArchiveCounts hd) {
    try {
        auto room = [](auto& array, int32_t count, int32_t extra) {
            SizeTo(array, int64_t{std::max<int32_t>(count, 0)} + extra);
        };
        ForEachList(TopLevel(hd.n1),
                    [&](auto& array, int32_t count) { room(array, count, kTopStep); });
        for (size_t i = 0; i < WalkedDefinitions(*this, hd.n2); ++i)
            ForEachList(MemberLists(EntBlockDef[i]),
                        [&](auto& array, int32_t count) { room(array, count, kMemberStep); });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Each array has its own try block, so one failure does not keep the others from being trimmed;
// the result only reports that something failed.
bool TArchiveBody::TrimToCounts(TArchiveCounts hd) {
    bool ok = true;
    auto cut = [&](auto& array, int32_t count) {
        try {
            CutTo(array, count);
        } catch (const std::exception&) {
            ok = false;
        }
    };
    ForEachList(TopLevel(hd.n1), cut);
    for (size_t i = 0; i < WalkedDefinitions(*this, hd.n2); ++i)
        ForEachList(MemberLists(EntBlockDef[i]), cut);
    return ok;
}

bool TArchiveBody::AddEntPost(TArchiveCounts hd) {
    const bool trimmed = TrimToCounts(hd);
    // The tree is rebuilt first in this expression so that it happens even when trimming failed.
    // Swapping the operands would skip the rebuild in that case.
    return MakeBlockTree() && trimmed;
}

// The symbol document also stores the extents in its header, measured on the rebuilt tree so
// that the bracket's new block instances count.
bool TJwsData::AddEntPost() {
    const bool trimmed = TrimToCounts(Counts());
    // Without a rebuilt tree nothing is measured, and the extents in the header stay as they were.
    // A failed trim alone does not stop the measuring but still makes the result false.
    if (!MakeBlockTree()) return false;
    MeasureIntoHeader(*this);
    return trimmed;
}

// ---- the entities

bool TArchiveBody::AddEntLine(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                              double px2, double py2) {
    // The record is made inside the guarded step because building it may throw too; Append itself
    // catches only the failures of growing the arrays.
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeLine(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2));
    });
}

bool TArchiveBody::AddEntArc(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, double px, double py, double pr,
                             double ph, double psa, double pda, double pka) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeArc(cn, lg, ly, co, tp, wd, fl, px, py, pr, ph, psa, pda, pka));
    });
}

bool TArchiveBody::AddEntTen(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, double px, double py, double pa,
                             double pb) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeTen(cn, lg, ly, co, tp, wd, fl, px, py, pa, pb));
    });
}

bool TArchiveBody::AddEntMoji(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px1,
                              double py1, double px2, double py2, double pw, double ph, double pd,
                              double pa, const Text& pf, const Text& ps) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeMoji(EntMoj, cn, lg, ly, co, tp, wd, fl, ms, px1, py1, px2, py2, pw, ph,
                               pd, pa, pf, ps));
    });
}

// Works out the box from the reference point, then passes on to the overload with two corners. The
// text type is applied a second time there with the same ms, which yields the same sizes and
// colour, so the corners still fit the text.
bool TArchiveBody::AddEntMoji(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px, double py,
                              double pw, double ph, double pd, double pa, const Text& pf,
                              const Text& ps) {
    return Guarded([&] {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PlaceText(EntMoj, co, tp, fl, ms, px, py, pw, ph, pd, pa, ps, x1, y1, x2, y2);
        return AddEntMoji(hd, cn, lg, ly, co, tp, wd, fl, ms, x1, y1, x2, y2, pw, ph, pd, pa, pf,
                          ps);
    });
}

bool TArchiveBody::AddEntSolid(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                               double py1, double px2, double py2, double px3, double py3,
                               double px4, double py4) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1), MakeSolid(cn, lg, ly, co, tp, wd, fl, fc, px1,
                                                             py1, px2, py2, px3, py3, px4, py4));
    });
}

// With two points, the third and fourth corners repeat the second.
bool TArchiveBody::AddEntSolid(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                               double py1, double px2, double py2) {
    return AddEntSolid(hd, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px2, py2, px2, py2);
}

// With three points, the fourth corner repeats the first and closes the triangle.
bool TArchiveBody::AddEntSolid(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                               double py1, double px2, double py2, double px3, double py3) {
    return AddEntSolid(hd, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px1, py1);
}

// Without angles this makes the whole ellipse; the overload with psa and pda makes a sector.
bool TArchiveBody::AddEntSolidA(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                                double ph, double pka) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeSolidArc(cn, lg, ly, co, wd, fl, fc, SolidArcFull(px, py, pr, ph, pka)));
    });
}

bool TArchiveBody::AddEntSolidA(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                                double ph, double pka, double psa, double pda) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeSolidArc(cn, lg, ly, co, wd, fl, fc,
                                   SolidArcSector(px, py, pr, ph, pka, psa, pda)));
    });
}

bool TArchiveBody::AddEntSolidC(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px,
                                double py, double pr, double ph, double pka, double psa,
                                double pda) {
    return Guarded([&] {
        return Append(
            TopBuildLists(*this, hd.n1),
            MakeSolidArc(cn, lg, ly, co, wd, fl, fc, SolidArcC(tp, px, py, pr, ph, pka, psa, pda)));
    });
}

bool TArchiveBody::AddEntSolidD(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px,
                                double py, double pr, double pri, double ph, double pka, double psa,
                                double pda) {
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeSolidArc(cn, lg, ly, co, wd, fl, fc,
                                   SolidArcD(tp, px, py, pr, pri, ph, pka, psa, pda)));
    });
}

bool TArchiveBody::AddEntBlock(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t bn, double px, double py,
                               double pbx, double pby, double pa) {
    // MakeBlock stores bn unchecked, so an insertion of a definition beyond the count has to be
    // refused here. The new insertion enters the block tree only when AddEntPost rebuilds it.
    if (bn < 0 || bn >= EntBlockDefN) return false;
    return Guarded([&] {
        return Append(TopBuildLists(*this, hd.n1),
                      MakeBlock(cn, lg, ly, co, tp, wd, fl, bn, px, py, pbx, pby, pa));
    });
}

} // namespace tarnuk
