#include "convert/CurveAttribute.h"

#include <type_traits>

#include "docs/JwsData.h"

namespace tarnuk {

namespace {

void SetCurve(TEntJwwAttr& a) {
    a.lGroup = 1;
}

void SetCurve(TEntJwwSunpo& s) {
    for (TEntJwwAttr* a : {&s.att, &s.Sen.att, &s.Moji.att, &s.Ho1.att, &s.Ho2.att, &s.Te1.att,
                           &s.Te2.att, &s.Kt1.att, &s.Kt2.att})
        SetCurve(*a);
}

} // namespace

// Every record in use of every kind: the curve attribute is a kind-by-kind pass, not a walk in
// creation order, so records that no entry names get it too.
void SetCurveAttribute(const TEntityLists& l) {
    l.ForEachKind([](auto records) {
        for (auto& e : records) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(e)>, TEntJwwSunpo>)
                SetCurve(e);
            else
                SetCurve(e.att);
        }
    });
}

void SetCurveAttribute(std::span<TEntJwwBlockDef> defs) {
    for (TEntJwwBlockDef& b : defs) {
        SetCurve(b.att);
        SetCurveAttribute(MemberLists(b));
    }
}

void SetCurveAttribute(TJwsData& d) {
    SetCurveAttribute(d.Entities());
    SetCurveAttribute(d.BlockDefs());
}

} // namespace tarnuk
