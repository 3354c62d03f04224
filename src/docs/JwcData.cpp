/*
 * Sets up, empties and fills with defaults the in-memory old drawing document, and derives its
 * millimetres per file unit. Construction and DataFree both go through DataInit, which leaves
 * every table without entries and the header at its member initialisers. DataDefaultSet then gives
 * the tables the lengths that indexed access relies on, and leaves the entity arrays and their
 * counts alone. Its header values are a second set, not those of DataInit: the paper code is 0
 * instead of 3, for example.
 */
#include "docs/JwcData.h"

#include <algorithm>
#include <cfloat>

#include "core/PaperSize.h"
#include "docs/OldFormatRecords.h"

namespace tarnuk {

// The unit's quotient is formed in long double and then stored in single; a narrower type could
// change its last bit.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

namespace {

constexpr int32_t kDefaultDrawWidth = 518;

// Empties an array and gives its memory back.
template <class T>
void Release(std::vector<T>& array) {
    // clear() would keep the capacity; swapping with a temporary hands the old storage to it, to
    // be freed at the end of the statement.
    std::vector<T>().swap(array);
}

} // namespace

float JwcDataUnit(int32_t psize, int32_t drawWidth) {
    // Must come before GetPaperSize, which gives A0 for an unlisted code instead of failing.
    if (!IsListedPaperCode(psize)) return 1.0f;
    double width = 0, height = 0;
    GetPaperSize(psize, width, height);
    if (drawWidth == 0) drawWidth = kDefaultDrawWidth;
    // A width of 1189 over 518 units, for example, gives about 2.2954.
    return ToSingle(static_cast<long double>(width) / drawWidth);
}

TJwcData::TJwcData() {
    DataInit();
}

TJwcData::~TJwcData() {
    DataFree();
}

void TJwcData::DataInit() {
    Release(EntVten);
    Release(EntMjtp);
    Release(EntLgrp);
    Release(EntLay);
    ReleaseEntities();
    // Resets the counts together with the arrays they describe.
    Enthd = TEntJwcHeader{};
}

void TJwcData::DataFree() {
    DataInit();
}

void TJwcData::DataDefaultSet() {
    TEntJwcHeader& h = Enthd;
    // Index 22 holds the "f" that marks single group scales, in agreement with scaleF below.
    h.jwID = u"jw_cad(c)data.......a.f.m...............";
    h.comment1.clear();
    h.comment2.clear();
    h.scaleF = true;
    h.curFno = 3;
    h.curMfno = 2;
    h.curMlcol = 2;
    h.curMpcol = 1;
    h.wLayScale = 1.0f;
    h.wLayNo = 0;
    h.psize = 0;
    h.lcol = 2;
    h.ltyp = 1;
    h.plotOrgX = 0;
    h.plotOrgY = 0;
    h.lpitch1 = 5.0f;
    h.lpitch2 = 10.0f;
    h.drawtime = 0;
    for (int32_t i = 1; i <= 6; ++i)
        h.penWidth[static_cast<size_t>(i)] = i;
    h.gridX = 5.0f;
    h.gridY = 5.0f;
    h.gridOrgX = 0;
    h.gridOrgY = 0;
    h.gridScale = 0;
    h.drawWidth = kDefaultDrawWidth;
    h.flgPthin = 0;
    h.mvDist = 0.5f;
    h.mtDist = 0;
    h.arLen = 3.0f;
    h.arAng = 15.0f;
    h.locMR = 0;
    h.flgMconma = 1;
    h.flgMzeros = 0;
    h.typLside = 0;
    h.mvUnit = 0;
    h.mvKeta = 1;
    h.sOfsetXL = h.sOfsetXM = h.sOfsetXR = 0;
    h.sOfsetYD = h.sOfsetYM = h.sOfsetYT = 0;
    h.s1len = h.sOrgXm = h.sOrgYm = 0;
    h.dlinDistB = 1000.0f;
    for (int32_t i = 1; i <= 5; ++i)
        h.dlinDist[static_cast<size_t>(i)] = static_cast<float>(i * 100);
    h.svScrnOX = 0;
    h.svScrnOY = 0;
    h.svScrnScl = 1.0f;
    h.sBufAdr1 = 0x40000;
    h.sBufAdr2 = 0x40000;
    for (float* xy : {&h.subZm0X, &h.subZm0Y, &h.subZm1X, &h.subZm1Y, &h.subZm2X, &h.subZm2Y,
                      &h.subZm3X, &h.subZm3Y, &h.subZm4X, &h.subZm4Y})
        *xy = 0;
    for (float* s : {&h.subZm0S, &h.subZm1S, &h.subZm2S, &h.subZm3S, &h.subZm4S})
        *s = 1.0f;
    h.hiIdo = 36.0f;
    h.hiHi = -23.45f;
    h.hiTaka = 1.5f;
    h.flgHok = 0;
    h.flg25Dm = -1;
    // Needs psize and drawWidth, so it follows both assignments.
    h.dataUnit = JwcDataUnit(h.psize, h.drawWidth);

    // resize keeps entries that already exist, so the loops below overwrite old values too.
    EntVten.resize(kJwcVtenEntries);
    EntMjtp.resize(kJwcMojiTypeEntries);
    EntLgrp.resize(kJwcGroupCount);
    EntLay.resize(kJwcLayerCount);

    for (TEntJwcVten& v : EntVten)
        v = TEntJwcVten{};
    // The document's own table: types 2 and 5 differ from the family's default text types.
    // Entry 11 is left as it is.
    static constexpr std::array<TEntJwcMojiType, 11> kTypes{{
        {0, 0, 0, 0},
        {1, 20, 20, 0},
        {1, 25, 25, 0},
        {2, 30, 30, 5},
        {2, 40, 40, 5},
        {3, 50, 50, 5},
        {3, 60, 60, 10},
        {4, 70, 70, 10},
        {4, 80, 80, 10},
        {5, 90, 90, 10},
        {5, 100, 100, 10},
    }};
    std::copy(kTypes.begin(), kTypes.end(), EntMjtp.begin());
    for (size_t g = 0; g < kJwcGroupCount; ++g) {
        TEntJwcLayerGroup& e = EntLgrp[g];
        e.scale = 1.0f;
        e.srchF = 1;
        e.dispF = 1;
        // Equals the EntLay index of the group's layer 0: group 3 gives 48, and group 15 gives
        // 240, which still fits a byte.
        e.w_lay = static_cast<uint8_t>(g * 16);
        e.name.clear();
    }
    for (TEntJwcLayer& e : EntLay) {
        e.srchF = 1;
        e.dispF = 1;
        e.name.clear();
    }
}

} // namespace tarnuk
