#pragma once

// The entity builders of the conversions: each appends one line, arc, point or text to an archive
// document (.jws, .jcf or .jww) from the parameter area of one entity and records it in the
// document's creation-order list. The builders are the same for every target; the target is the
// template argument.
//
// The caller sizes the target's arrays and its creation-order list beforehand (the conversions
// size them from the source's counts): a builder writes at the kind's count and at the header's
// n1, raises both, and grows nothing, so entities left out by a conversion leave spare records
// behind the counts. Only a builder called without room does nothing and answers false.

#include <array>
#include <cstdint>

#include "core/JwwTypes.h"
#include "docs/EntityLists.h"
#include "platform/Text.h"

namespace tarnuk {

// One entity on its way to a builder: the attribute values (entries 1..7: lGroup, nPenStyle,
// nPenColor, nPenWidth, nLayer, nGLayer, sFlg; entry 0 unused), the font name and the text of a
// text, and the numbers by kind:
//   line:  0..3 start x, y, end x, y
//   arc:   0, 1 centre; 2 radius; 3 start, 4 sweep, 5 tilt (degrees); 6 flattening; 7 full circle
//   point: 0, 1 position; 2 temporary point; 3 marker code; 4 rotation (stored as given); 5 scale
//   text:  0..3 corners; 4 text type; 5, 6 character width and height; 7 spacing; 8 angle (degrees)
struct TEntityParams {
    std::array<int32_t, 8> attr{};
    Text font;
    Text text;
    std::array<double, 20> num{};
};

// The attribute block from attr[1..7], each value cut to the width of its field.
void SetAttrFromPara(TEntJwwAttr& att, const TEntityParams& par);
// Copies the seven attribute fields unchanged.
void CopyEntAttr(TEntJwwAttr& target, const TEntJwwAttr& source);
// A value for a 32-bit whole-number field: the nearest integer, halves to even; a value that is
// not finite or does not fit gives 0.
uint32_t NearestU32(double v);
// Degrees to radians as (v / 180) x pi in extended precision.
double DegToRad(double deg);

template <class Target>
class TEntityBuilder {
public:
    explicit TEntityBuilder(Target& doc) : doc_(doc) {}

    // The creation-order entry (kind, index) at n1; n1 + 1.
    bool AddEntNo(int32_t kind, int32_t index) {
        TEntityLists v = doc_.Entities();
        if (!Room(v.no, v.noN)) return false;
        v.no[static_cast<size_t>(v.noN++)] = TEntJwwNo{kind, index};
        return true;
    }

    bool AddLine(const TEntityParams& p) {
        TEntityLists v = doc_.Entities();
        if (!Room(v.line, v.lineN) || !Room(v.no, v.noN)) return false;
        TEntJwwLine& e = v.line[static_cast<size_t>(v.lineN++)];
        SetAttrFromPara(e.att, p);
        e.start_x = p.num[0];
        e.start_y = p.num[1];
        e.end_x = p.num[2];
        e.end_y = p.num[3];
        return AddEntNo(EntTypeLine, v.lineN - 1);
    }

    bool AddEnko(const TEntityParams& p) {
        TEntityLists v = doc_.Entities();
        if (!Room(v.enko, v.enkoN) || !Room(v.no, v.noN)) return false;
        TEntJwwEnko& e = v.enko[static_cast<size_t>(v.enkoN++)];
        SetAttrFromPara(e.att, p);
        e.start_x = p.num[0];
        e.start_y = p.num[1];
        e.dHankei = p.num[2];
        e.radKaishiKaku = DegToRad(p.num[3]);
        e.radEnkoKaku = DegToRad(p.num[4]);
        e.radKatamukiKaku = DegToRad(p.num[5]);
        e.dHenpeiRitsu = p.num[6];
        e.bZenEnFlg = NearestU32(p.num[7]);
        return AddEntNo(EntTypeEnko, v.enkoN - 1);
    }

    bool AddTen(const TEntityParams& p) {
        TEntityLists v = doc_.Entities();
        if (!Room(v.ten, v.tenN) || !Room(v.no, v.noN)) return false;
        TEntJwwTen& e = v.ten[static_cast<size_t>(v.tenN++)];
        SetAttrFromPara(e.att, p);
        e.start_x = p.num[0];
        e.start_y = p.num[1];
        e.bKariten = NearestU32(p.num[2]);
        e.nCode = NearestU32(p.num[3]);
        e.radKaitenKaku = p.num[4];
        e.dBairitsu = p.num[5];
        return AddEntNo(EntTypeTen, v.tenN - 1);
    }

    bool AddMoji(const TEntityParams& p) {
        TEntityLists v = doc_.Entities();
        if (!Room(v.moji, v.mojiN) || !Room(v.no, v.noN)) return false;
        TEntJwwMoji& e = v.moji[static_cast<size_t>(v.mojiN++)];
        SetAttrFromPara(e.att, p);
        e.start_x = p.num[0];
        e.start_y = p.num[1];
        e.end_x = p.num[2];
        e.end_y = p.num[3];
        e.nMojiShu = NearestU32(p.num[4]);
        e.dSizeX = p.num[5];
        e.dSizeY = p.num[6];
        e.dKankaku = p.num[7];
        e.degKakudo = p.num[8];
        e.strFontName = p.font;
        e.str = p.text;
        return AddEntNo(EntTypeMoji, v.mojiN - 1);
    }

private:
    // Whether the record at the count exists.
    template <class T>
    static bool Room(const std::vector<T>& array, int32_t count) {
        return count >= 0 && static_cast<size_t>(count) < array.size();
    }

    Target& doc_;
};

} // namespace tarnuk
