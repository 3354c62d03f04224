// The exact bytes that each conversion's target writes, for a source that takes every path of
// the entity mapping, under two sets of rounding settings.

#include <gtest/gtest.h>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

struct TSettings {
    int32_t keta, marume, lzero, seido;
    const char* suffix;
};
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
        TJwTrans t;
        Configure(t, s);
        t.P_JWK = &jwk;
        t.P_JWS = &jws;
        t.JWKtoJWSobj();
        ExpectGolden(WrittenBytes(jws, jws.Enthd.jwVer),
                     (std::string("jwk-to-jws-") + s.suffix + ".jws").c_str());
    }
}

} // namespace
} // namespace tarnuk
