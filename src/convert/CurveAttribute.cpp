#include "convert/CurveAttribute.h"

#include <algorithm>

#include "docs/JwsData.h"

namespace tarnuk {

namespace {

template <class T>
void SetCurve(std::vector<T>& array, int32_t count) {
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), array.size()) : 0;
    for (size_t i = 0; i < n; ++i)
        array[i].att.lGroup = 1;
}

void SetCurve(std::vector<TEntJwwSunpo>& array, int32_t count) {
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), array.size()) : 0;
    for (size_t i = 0; i < n; ++i) {
        TEntJwwSunpo& s = array[i];
        for (TEntJwwAttr* a : {&s.att, &s.Sen.att, &s.Moji.att, &s.Ho1.att, &s.Ho2.att, &s.Te1.att,
                               &s.Te2.att, &s.Kt1.att, &s.Kt2.att})
            a->lGroup = 1;
    }
}

} // namespace

void SetCurveAttribute(TJwsData& d) {
    SetCurve(d.EntMoji, d.EntMojiN);
    SetCurve(d.EntSolid, d.EntSolidN);
    SetCurve(d.EntLine, d.EntLineN);
    SetCurve(d.EntEnko, d.EntEnkoN);
    SetCurve(d.EntTen, d.EntTenN);
    SetCurve(d.EntBlock, d.EntBlockN);
    SetCurve(d.EntSunpo, d.EntSunpoN);
    const size_t defs = d.EntBlockDefN > 0
                            ? std::min(static_cast<size_t>(d.EntBlockDefN), d.EntBlockDef.size())
                            : 0;
    for (size_t i = 0; i < defs; ++i) {
        TEntJwwBlockDef& b = d.EntBlockDef[i];
        b.att.lGroup = 1;
        SetCurve(b.mMoji, b.mMojiN);
        SetCurve(b.mSolid, b.mSolidN);
        SetCurve(b.mLine, b.mLineN);
        SetCurve(b.mEnko, b.mEnkoN);
        SetCurve(b.mTen, b.mTenN);
        SetCurve(b.mSunpo, b.mSunpoN);
        SetCurve(b.mBlock, b.mBlockN);
    }
}

} // namespace tarnuk
