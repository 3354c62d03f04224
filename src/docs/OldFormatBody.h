#pragma once

// The body that the two old-format documents (.jwk, .jwc) share: the record counts, the four
// entity arrays and the text types, building, the header-count walks, the extents' points,
// counting by layer, colour and type, and visiting every record for moving and scaling. Each
// document adds its header (which carries the header counts lineCount .. mojiCount), its own
// tables, its file layout and its units.
//
// Two sets of counts exist: lineN .. mojiN count the records held (the writers and the adding
// operations use them), and the header's lineCount .. mojiCount count what the extents, the
// counts by property, moving, scaling and the conversions walk. Every walk is bounded by the
// smaller of its count and its array's length; a negative count counts as 0.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Geometry.h"
#include "core/JwcTypes.h"
#include "core/SharedState.h"
#include "core/TextUtil.h"
#include "docs/OldFormatEntities.h"
#include "platform/Text.h"

namespace tarnuk {

template <class Header>
class TOldFormatBody {
public:
    int32_t lineN = 0, arcN = 0, tenN = 0, mojiN = 0;
    Header Enthd;
    std::vector<TEntJwcMojiType> EntMjtp; // 12 rows: 1..10 the text types, 0 and 11 spare
    std::vector<TEntJwcLine> EntLine;
    std::vector<TEntJwcArc2> EntArc;
    std::vector<TEntJwcTen> EntTen;
    std::vector<TEntJwcMoji2> EntMoji;
    double myMinWx = 0, myMinWy = 0, myMaxWx = 0, myMaxWy = 0; // extents, set by GetMinMaxZahyo

    // --- Building: AddEntPre, any additions, AddEntPost

    // Makes room for 200 more records of each kind (lines, arcs, points, texts in this order).
    bool AddEntPre() {
        return SizeJwcArray(EntLine, lineN, kBuildRoom) && SizeJwcArray(EntArc, arcN, kBuildRoom) &&
               SizeJwcArray(EntTen, tenN, kBuildRoom) && SizeJwcArray(EntMoji, mojiN, kBuildRoom);
    }
    bool AddEntLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px1,
                    double py1, double px2, double py2) {
        return AddJwcEntity(EntLine, lineN, MakeJwcLine(lg, ly, co, tp, fl, px1, py1, px2, py2));
    }
    // Angles in degrees.
    bool AddEntArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px, double py,
                   double pr, double ph, double psa, double pea, double pka) {
        return AddJwcEntity(EntArc, arcN,
                            MakeJwcArc(lg, ly, co, tp, fl, px, py, pr, ph, psa, pea, pka));
    }
    bool AddEntMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1, double py1,
                    double px2, double py2, const Text& ps) {
        return AddJwcEntity(EntMoji, mojiN, MakeJwcMoji(lg, ly, mn, fl, px1, py1, px2, py2, ps));
    }
    bool AddEntTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px, double py) {
        return AddJwcEntity(EntTen, tenN, MakeJwcTen(lg, ly, co, fl, px, py));
    }

    // --- The header-count walks

    // How many records of each kind the header-count walks visit.
    int32_t WalkLineCount() const { return JwcWalkCount(Enthd.lineCount, EntLine.size()); }
    int32_t WalkArcCount() const { return JwcWalkCount(Enthd.arcCount, EntArc.size()); }
    int32_t WalkTenCount() const { return JwcWalkCount(Enthd.tenCount, EntTen.size()); }
    int32_t WalkMojiCount() const { return JwcWalkCount(Enthd.mojiCount, EntMoji.size()); }

    // The records that the header counts put in use.
    std::span<TEntJwcLine> Lines() { return Used(EntLine, WalkLineCount()); }
    std::span<const TEntJwcLine> Lines() const { return Used(EntLine, WalkLineCount()); }
    std::span<TEntJwcArc2> Arcs() { return Used(EntArc, WalkArcCount()); }
    std::span<const TEntJwcArc2> Arcs() const { return Used(EntArc, WalkArcCount()); }
    std::span<TEntJwcTen> Points() { return Used(EntTen, WalkTenCount()); }
    std::span<const TEntJwcTen> Points() const { return Used(EntTen, WalkTenCount()); }
    std::span<TEntJwcMoji2> Texts() { return Used(EntMoji, WalkMojiCount()); }
    std::span<const TEntJwcMoji2> Texts() const { return Used(EntMoji, WalkMojiCount()); }

    // --- Counting (over the header counts)

    // By layer group lay1 and layer lay2 (-1 any): lines, arcs, points, 0, texts.
    void GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                       int32_t& n4, int32_t& n5) {
        const auto on = [&](const auto& e) { return JwcOnLayer(e.lay, lay1, lay2); };
        n1 = CountJwc(EntLine, Enthd.lineCount, on);
        n2 = CountJwc(EntArc, Enthd.arcCount, on);
        n3 = CountJwc(EntTen, Enthd.tenCount, on);
        n4 = 0;
        n5 = CountJwc(EntMoji, Enthd.mojiCount, on);
    }
    // By colour: lines, arcs, points, 0, 0.
    void GetElementCNum(int32_t co1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                        int32_t& n5) {
        const auto colour = [&](const auto& e) { return e.col == co1; };
        n1 = CountJwc(EntLine, Enthd.lineCount, colour);
        n2 = CountJwc(EntArc, Enthd.arcCount, colour);
        n3 = CountJwc(EntTen, Enthd.tenCount, colour);
        n4 = 0;
        n5 = 0;
    }
    // By line type and text type: lines, arcs, 0, 0, texts.
    void GetElementTNum(int32_t ty1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                        int32_t& n5) {
        const auto type = [&](const auto& e) { return e.typ == ty1; };
        n1 = CountJwc(EntLine, Enthd.lineCount, type);
        n2 = CountJwc(EntArc, Enthd.arcCount, type);
        n3 = 0;
        n4 = 0;
        n5 = CountJwc(EntMoji, Enthd.mojiCount, [&](const TEntJwcMoji2& e) { return e.no == ty1; });
    }

protected:
    static constexpr int32_t kBuildRoom = 200;

    // One budget of records for all kinds in a preview: at most zMaxN + 1 are read. A full read
    // has no budget.
    class TRecordBudget {
    public:
        TRecordBudget(bool preview, int32_t zMaxN) : preview_(preview), most_(zMaxN) {}
        // Whether the budget still allows a record (texts' pool and tables are read then too).
        bool Left() const { return !preview_ || taken_ <= most_; }
        // Takes one record from the budget; false when none is left.
        bool Take() {
            if (!Left()) return false;
            ++taken_;
            return true;
        }

    private:
        bool preview_;
        int64_t most_;
        int64_t taken_ = 0;
    };

    // The library-wide state of the file read last, set once its header is read: its name and
    // its two comment lines as the memo.
    void SetFileState(const Text& fileName) const {
        CurFileName = fileName;
        DrawTimeText.clear();
        MemoLine1 = StripControls(Enthd.comment1);
        MemoLine2 = StripControls(Enthd.comment2);
        MemoText = MemoLine2.empty() ? MemoLine1 : MemoLine1 + u"\u3000" + MemoLine2;
        DocPrintScale = 1.0;
    }

    // The end of a building bracket: cuts the arrays to the record counts and copies those into
    // the header counts. False when memory ran out while cutting.
    bool SettleCounts() {
        const bool ok = CutJwcArray(EntLine, lineN) && CutJwcArray(EntArc, arcN) &&
                        CutJwcArray(EntTen, tenN) && CutJwcArray(EntMoji, mojiN);
        Enthd.lineCount = lineN;
        Enthd.arcCount = arcN;
        Enthd.tenCount = tenN;
        Enthd.mojiCount = mojiN;
        return ok;
    }

    // Empties the entity arrays and the record counts, giving their memory back.
    void ReleaseEntities() {
        std::vector<TEntJwcLine>().swap(EntLine);
        std::vector<TEntJwcArc2>().swap(EntArc);
        std::vector<TEntJwcTen>().swap(EntTen);
        std::vector<TEntJwcMoji2>().swap(EntMoji);
        lineN = arcN = tenN = mojiN = 0;
    }

    // A preview keeps only what it read: the arrays cut to the record counts.
    void CutToRecords() {
        CutJwcArray(EntLine, lineN);
        CutJwcArray(EntArc, arcN);
        CutJwcArray(EntTen, tenN);
        CutJwcArray(EntMoji, mojiN);
    }

    // Calls grow(x, y) with every point that counts for the extents: line ends, an arc's
    // characteristic points, the ends of a text that is not a single point, and points.
    template <class Grow>
    void ForEachExtentPoint(Grow&& grow) const {
        for (const TEntJwcLine& e : Lines()) {
            grow(e.x1, e.y1);
            grow(e.x2, e.y2);
        }
        for (const TEntJwcArc2& a : Arcs()) {
            const TJwcArcPoints pts = JwcArcExtentPoints(a);
            for (int32_t k = 0; k < pts.n; ++k)
                grow(pts.x[static_cast<size_t>(k)], pts.y[static_cast<size_t>(k)]);
        }
        for (const TEntJwcMoji2& e : Texts()) {
            if (SamePoint(e.x1, e.y1, e.x2, e.y2)) continue;
            grow(e.x1, e.y1);
            grow(e.x2, e.y2);
        }
        for (const TEntJwcTen& e : Points())
            grow(e.x, e.y);
    }

    // The end of a measurement: a box that is a single point grows by 10 on every side, and the
    // box is kept in myMinWx .. myMaxWy.
    void FinishExtents() {
        ExtentsFinish(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY);
        myMinWx = ExtMinX;
        myMinWy = ExtMinY;
        myMaxWx = ExtMaxX;
        myMaxWy = ExtMaxY;
    }

    // Calls f(record) for every record of the header-count walks: lines, arcs, texts, points.
    template <class F>
    void ForEachRecord(F&& f) {
        for (TEntJwcLine& e : Lines())
            f(e);
        for (TEntJwcArc2& e : Arcs())
            f(e);
        for (TEntJwcMoji2& e : Texts())
            f(e);
        for (TEntJwcTen& e : Points())
            f(e);
    }

private:
    template <class A>
    static auto Used(A& array, int32_t n) {
        return std::span(array.data(), static_cast<size_t>(n));
    }
};

} // namespace tarnuk
