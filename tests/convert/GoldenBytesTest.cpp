// The exact bytes that each conversion's target writes, for a source that takes every path of
// the entity mapping, under two sets of rounding settings.

#include <gtest/gtest.h>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

// One row feeds Configure, and its suffix goes into the golden file's name, so each row is
// compared with a file of its own.
struct TSettings {
    int32_t keta, marume, lzero, seido;
    const char* suffix;
};
// The first row rounds to six decimals and drops lines that collapse to a point; the second cuts
// off after three decimals and keeps them.
constexpr TSettings kSettings[] = {{6, 0, 0, 6, "6"}, {3, 1, 1, 3, "3"}};

void Configure(TJwTrans& t, const TSettings& s) {
    t.SetKeta(s.keta);
    t.SetMarume(s.marume);
    t.SetLenZero(s.lzero);
    t.SetSeido(s.seido);
}

class GoldenBytes : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
    }
};

TEST_F(GoldenBytes, JwkToJws) {
    for (const TSettings& s : kSettings) {
        TJwkData jwk;
        jwk.Enthd.scale = 2.5f;
        AddEveryPath(jwk);
        jwk.GetMinMaxZahyo();
        TJwsData jws;
        // A new converter for each row starts the curve numbers again at 0. A reused one would
        // count on from the first row and so change the group numbers in the second file.
        TJwTrans t;
        Configure(t, s);
        t.P_JWK = &jwk;
        t.P_JWS = &jws;
        t.JWKtoJWSobj();
        ExpectGolden(WrittenBytes(jws, jws.Enthd.jwVer),
                     (std::string("jwk-to-jws-") + s.suffix + ".jws").c_str());
    }
}

TEST_F(GoldenBytes, JwkToJcf) {
    for (const TSettings& s : kSettings) {
        TJwkData jwk;
        jwk.Enthd.scale = 2.5f;
        AddEveryPath(jwk);
        TJcfData jcf;
        TJwTrans t;
        Configure(t, s);
        t.P_JWK = &jwk;
        t.P_JCF = &jcf;
        t.JWKtoJCFobj();
        ExpectGolden(WrittenBytes(jcf, jcf.Enthd.jwVer),
                     (std::string("jwk-to-jcf-") + s.suffix + ".jcf").c_str());
    }
}

// An old drawing with every path, its own text types and group scales, and virtual points.
void MakeDrawing(TJwcData& jwc) {
    // Comes first because the lines below index into the text type and group tables, which an
    // emptied document does not have.
    jwc.DataDefaultSet();
    jwc.Enthd.psize = 2;
    AddEveryPath(jwc);
    // Sizes and spacing are in tenths: 33, 44 and 5 convert to 3.3, 4.4 and 0.5, and pen colour 7
    // converts to 9.
    jwc.EntMjtp[4] = {7, 33, 44, 5};
    jwc.EntLgrp[1].scale = 50;
    jwc.EntLgrp[9].scale = 0.25f;
    // Virtual points are counted from index 1, so a count of 2 covers entries 1 and 2. The layer
    // byte 0x31 means group 3, layer 1.
    jwc.EntVten[1] = {-0.0000004f, 12.3456789f, 0x31};
    jwc.EntVten[2] = {100, 200, 0};
    jwc.Enthd.vtenCount = 2;
    jwc.GetMinMaxZahyo();
}

TEST_F(GoldenBytes, JwcToJcfAndJws) {
    for (const TSettings& s : kSettings) {
        TJwcData jwc;
        MakeDrawing(jwc);
        TJcfData jcf;
        TJwsData jws;
        TJwTrans t;
        Configure(t, s);
        t.P_JWC = &jwc;
        t.P_JCF = &jcf;
        t.P_JWS = &jws;
        // Both conversions share one converter, so curve numbers run on from the .jcf into the
        // .jws. Swapping the two calls would change the expected bytes.
        t.JWCtoJCFobj();
        t.JWCtoJWSobj();
        ExpectGolden(WrittenBytes(jcf, jcf.Enthd.jwVer),
                     (std::string("jwc-to-jcf-") + s.suffix + ".jcf").c_str());
        ExpectGolden(WrittenBytes(jws, jws.Enthd.jwVer),
                     (std::string("jwc-to-jws-") + s.suffix + ".jws").c_str());
    }
}

// The drawing header with its packings, every table and the moved entities, as the .jww writer
// puts them.
TEST_F(GoldenBytes, JwcToJww) {
    TJwcData jwc;
    MakeDrawing(jwc);
    TEntJwcHeader& h = jwc.Enthd;
    h.comment1 = u"memo";
    h.comment2 = u" second";
    h.wLayNo = 0x35;
    h.curMlcol = 3;
    h.curMpcol = 4;
    h.mvKeta = 2;
    h.curMfno = 5000; // wraps
    h.mvDist = 0.25f;
    h.mtDist = -1.5f;
    h.arLen = -3;
    h.arAng = 90;
    h.flgMzeros = 1;
    h.gridScale = 1;
    h.gridOrgX = 10;
    h.curFno = 4;
    h.drawtime = 3600;
    for (size_t g = 0; g < 16; ++g) {
        jwc.EntLgrp[g].srchF = static_cast<uint8_t>(g % 8);
        jwc.EntLgrp[g].dispF = static_cast<uint8_t>(g % 3);
        jwc.EntLgrp[g].w_lay = static_cast<uint8_t>(g * 5);
        // Index g * 17 is g * 16 + g, that is layer g of group g, so one layer in each group
        // differs from the defaults.
        jwc.EntLay[g * 17].srchF = 0;
        jwc.EntLay[g * 17].name = u"layer";
    }
    TJwwData jww;
    TJwTrans t;
    Configure(t, kSettings[0]);
    t.bkColor = 1;
    t.P_JWC = &jwc;
    t.P_JWW = &jww;
    t.JWCtoJWWobj();
    ExpectGolden(WrittenBytes(jww, jww.Enthd.jwVer), "jwc-to-jww.jww");
}

} // namespace
} // namespace tarnuk
