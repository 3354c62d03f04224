#pragma once

// A document of every kind of record, built with the documents' own builders, at the sizes that
// matter to the drawing's shortcuts: shapes far larger than the view and shapes below a pixel,
// block instances nested three deep, turned, mirrored and shrunk to dust, arcs, texts, point
// markers, solids and solid arcs, and a picture. Drawn whole through GLDrawALL and GLDrawALL3 in
// a few views, for comparing the fast drawing with the plain one.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JwwData.h"
#include "platform/Text.h"
#include "render/ArchiveDrawing.h"

namespace tarnuk::testing {

inline const Text kGothic = u"ＭＳ ゴシック";

// Definition 0 holds a little of everything, 1 places it twice (turned, mirrored) beside an
// ellipse and a dimension, 2 places 1 four times at shrinking scales. The top level has a frame,
// dashed lines, arcs from 60 units down to a thousandth, every marker code, texts (turned, in
// vertical writing, with inline codes, tiny), solids, solid arcs, a dimension, the picture and a
// grid of instances of 2, some of them 5000 units off.
template <class Doc>
bool BuildMixedDocument(Doc& d, const Text& picture) {
    bool ok = d.AddEntPre();
    // 0: MARK.
    ok = ok && d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"MARK") &&
         d.AddBlkArc(0, 0, 0, 0, 2, 1, 0, 0x08, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0) &&
         d.AddBlkArc(0, 0, 0, 0, 3, 2, 0, 0, 0.5, 0.5, 0.8, 0.4, 30.0, 200.0, 15.0) &&
         d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, -1.5, 0.0, 1.5, 0.0) &&
         d.AddBlkLine(0, 0, 0, 0, 1, 3, 0, 0, 0.0, -1.5, 0.0, 1.5) &&
         d.AddBlkTen(0, 0, 0, 0, 4, 3, 0, 0, 1.0, 1.0, 30.0, 0.2) &&
         d.AddBlkTen(0, 0, 0, 0, 5, 8, 0, 0, -1.0, 1.0, 10.0, 0.3) &&
         d.AddBlkTen(0, 0, 0, 0, 6, 0, 0, 0, -1.0, -1.0, 0.0, 1.0) &&
         d.AddBlkMoji(0, 0, 0, 0, 1, 1, 0, 0, 0, -1.0, -2.0, 1.0, -2.0, 0.4, 0.5, 0.05, 0.0,
                      kGothic, u"A字") &&
         d.AddBlkSolid(0, 0, 0, 0, 5, 1, 0, 0, 0, 1.0, -1.0, 1.5, -1.0, 1.5, -0.5, 1.0, -0.5) &&
         d.AddBlkSolidC(0, 0, 0, 0, 7, 1, 0, 0, 0, -1.2, 0.0, 0.4, 0.7, 20.0, 10.0, 250.0) &&
         d.AddBlkSolidD(0, 0, 0, 0, 8, 2, 0, 0, 0, 1.2, 0.0, 0.5, 0.3, 0.8, 0.0, 0.0, 300.0);
    d.AddBlkDefPost(0);
    // 1: PAIR.
    ok = ok && d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"PAIR") &&
         d.AddBlkBlock(1, 0, 0, 0, 1, 1, 0, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0) &&
         d.AddBlkBlock(1, 0, 0, 0, 1, 1, 0, 0, 0, 4.0, 0.0, -1.0, 1.5, 33.0) &&
         d.AddBlkArc(1, 0, 0, 0, 2, 1, 0, 0x08, 2.0, 3.0, 2.5, 0.3, 0.0, 0.0, 70.0) &&
         d.AddBlkSunpo(1, 0, 0, 0, 1, 1, 0, 0, 0.0, -3.0, 4.0, -3.0, 1, 1, 0, 0, 0, 1.5, -2.8, 2.5,
                       -2.8, 0.5, 0.5, 0.0, 0.0, kGothic, u"4");
    d.AddBlkDefPost(1);
    // 2: ROW.
    ok = ok && d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"ROW");
    for (int k = 0; k < 4; ++k)
        ok = ok && d.AddBlkBlock(2, 0, 0, 0, 1, 1, 0, 0, 1, 8.0 * k, 0.0, std::pow(0.4, k),
                                 std::pow(0.4, k), 17.0 * k);
    d.AddBlkDefPost(2);

    const double frame[5][2] = {{0, 0}, {200, 0}, {200, 150}, {0, 150}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        ok = ok && d.AddEntLine(0, 0, 0, 1, 1, 0, 0, frame[i][0], frame[i][1], frame[i + 1][0],
                                frame[i + 1][1]);
    for (int type = 1; type <= 9; ++type)
        ok = ok && d.AddEntLine(0, 0, type % 4, 1 + type % 8, type, 0, 0, 5.0 * type, 5.0,
                                5.0 * type + 40, 140.0);
    // Arcs from 60 units down to a thousandth, whole and in part, flattened and turned.
    double r = 60;
    for (int i = 0; i < 16; ++i, r /= 2.1) {
        const double x = 100 + 5 * i, y = 75 - 3 * i;
        ok = ok && d.AddEntArc(0, 0, 0, 1 + i % 8, 1 + i % 3, 0, i % 2 == 0 ? 0x08 : 0, x, y, r,
                               i % 3 == 0 ? 1.0 : 0.45, 25.0 * i, 40.0 + 19 * i, 11.0 * i);
    }
    // Every marker code, turned and scaled, and temporary points.
    for (int code = -7; code <= 11; ++code) {
        const double x = 10 + 9 * (code + 7);
        ok = ok &&
             d.AddEntTen(0, 0, 1, 2 + (code + 7) % 7, code, 0, 0, x, 20.0, 13.0 * code,
                         code % 3 == 0 ? 0.05 : 1.0) &&
             d.AddEntTen(0, 0, 1, 3, code, 0, 0, x, 28.0, 0.0, 0.001);
    }
    ok = ok && d.AddEntTen(0, 0, 1, 4, 0, 0, 0x08, 60.0, 35.0, 0.0, 1.0) &&
         d.AddEntTen(0, 0, 1, 4, 0, 0, 0x08, 0.0, 0.0, 0.0, 1.0);
    // Texts.
    ok = ok &&
         d.AddEntMoji(0, 0, 2, 1, 1, 0, 0, 0, 10.0, 120.0, 80.0, 120.0, 4.0, 5.0, 0.5, 0.0, kGothic,
                      u"曲線属性の見本 ABC") &&
         d.AddEntMoji(0, 0, 2, 2, 1, 0, 0, 0, 20.0, 60.0, 60.0, 85.0, 3.0, 3.0, 0.2, 32.0, kGothic,
                      u"turned「見本」。") &&
         d.AddEntMoji(0, 0, 2, 3, 1, 0, 0, 0, 150.0, 140.0, 150.0, 100.0, 3.0, 3.0, 0.0, 270.0,
                      u"@" + kGothic, u"縦書き「，。」ー") &&
         d.AddEntMoji(0, 0, 2, 4, 1, 0, 0, 0, 100.0, 130.0, 150.0, 130.0, 3.0, 3.0, 0.3, 0.0,
                      kGothic, u"^$2色^%と^u上^d下^!太") &&
         d.AddEntMoji(0, 0, 2, 5, 1, 0, 0, 0, 100.0, 10.0, 100.2, 10.0, 0.01, 0.01, 0.0, 0.0,
                      kGothic, u"tiny");
    // Solids and solid arcs.
    ok = ok &&
         d.AddEntSolid(0, 0, 3, 10, 1, 0, 0, 0x00C000, 160.0, 40.0, 190.0, 40.0, 190.0, 55.0, 160.0,
                       55.0) &&
         d.AddEntSolid(0, 0, 3, 2, 1, 0, 0, 0, -1e6, 90.0, 1e6, 90.0, 1e6, 92.0, -1e6, 92.0) &&
         d.AddEntSolid(0, 0, 3, 3, 1, 0, 0, 0, 50.0, 50.0, 50.3, 50.0, 50.3, 50.3) &&
         d.AddEntSolidA(0, 0, 3, 4, 0, 0, 0, 170.0, 70.0, 8.0, 0.5, 20.0) &&
         d.AddEntSolidA(0, 0, 3, 5, 0, 0, 0, 185.0, 70.0, 6.0, 1.0, 0.0, 45.0, 200.0) &&
         d.AddEntSolidD(0, 0, 3, 6, 1, 0, 0, 0, 175.0, 110.0, 10.0, 6.0, 0.6, 10.0, 30.0, 280.0) &&
         d.AddEntSolidD(0, 0, 3, 7, 2, 0, 0, 0, 175.0, 90.0, 6.0, 3.0, 0.5, 0.0, 0.0, 360.0);
    for (int tp = 0; tp <= 3; ++tp)
        ok = ok &&
             d.AddEntSolidC(0, 0, 3, 2 + tp, tp, 0, 0, 0, 130.0 + 12 * tp, 110.0, 5.0, 0.7,
                            15.0 * tp, 20.0, 230.0) &&
             d.AddEntSolidC(0, 0, 3, 2 + tp, tp, 0, 0, 0, 130.0 + 12 * tp, 100.0, 0.004, 0.7, 0.0,
                            20.0, 230.0);
    ok = ok && d.AddEntSunpo(0, 0, 0, 1, 1, 0, 0, 0.0, -10.0, 100.0, -10.0, 1, 1, 0, 0, 0, 45.0,
                             -9.0, 55.0, -9.0, 2.5, 2.5, 0.0, 0.0, kGothic, u"100");
    ok = ok && d.AddEntMoji(0, 0, 4, 1, 1, 0, 0, 0, 120.0, 20.0, 150.0, 20.0, 1.0, 1.0, 0.0, 0.0,
                            kGothic, u"^@BM" + picture + u",30,15");
    // Instances: a grid at scales from 2 down to 0.002, turned, some mirrored, and a few far off.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            const double scale = 2 * std::pow(0.18, j) * (i % 2 == 0 ? 1 : -1);
            ok = ok && d.AddEntBlock(0, 0, 5, 1, 1, 0, i == 2 ? 0x10 : 0, 2, 10.0 + 40 * i,
                                     40.0 + 25 * j, scale, std::fabs(scale), 37.0 * (i + j));
        }
    for (int i = 0; i < 3; ++i)
        ok =
            ok && d.AddEntBlock(0, 0, 5, 1, 1, 0, 0, 2, 5000.0 + 3 * i, 5000.0, 1.0, 1.0, 90.0 * i);
    return ok && d.AddEntPost();
}

// The pens and line types of a new drawing, line-type patterns and auxiliaries on, in att (which
// becomes GAtt).
inline void LoadNewDrawingPens(TGraAtt& att) {
    GAtt = &att;
    auto pens = std::make_unique<TJwwData>();
    pens->DataDefaultSet();
    pens->FileColorSet();
    pens->FileLtypeSet();
    att.DispMode = 1;
    att.ShowAuxiliary = 1;
    att.ShowBasePoint = 1;
}

// A view by its lower left corner and zoom, on a picture of the given size.
struct TMixedView {
    const char* name;
    double left, bottom, zoom;
};

inline const std::vector<TMixedView>& MixedViews() {
    static const std::vector<TMixedView> views = {
        {"whole", -5, -15, 1.4},
        {"zoomed into the middle", 40, 30, 9},
        {"far away", -500, -400, 0.05},
        {"the corner", 150, 100, 3},
        {"the far instances", 4990, 4985, 4},
    };
    return views;
}

inline void SetMixedView(const TMixedView& v, int32_t width, int32_t height) {
    ViewLeft = v.left;
    ViewBottom = v.bottom;
    ViewZoom = v.zoom;
    ViewRight = v.left + width / v.zoom;
    ViewTop = v.bottom + height / v.zoom;
    ViewBaseY = height;
}

} // namespace tarnuk::testing
