// The group scales the conversions into .jcf give their target. The .jcf head read takes no entity
// after a scale that is not greater than 0, so such a source scale (and a non-finite one) becomes
// 1.0 in the .jcf, whose file then reads back with every entity; the other targets keep their
// source's scales.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/EntityLists.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The group whose scale each case sets; the figure lies on it.
constexpr uint8_t kGroup = 3;
// Another group with an ordinary scale of its own (the .jwk has one scale for all groups).
constexpr uint8_t kOtherGroup = 5;
constexpr double kOtherScale = 2.0;

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// A point, a solid, an insertion of a definition holding a line, and a line, all on kGroup.
template <class Doc>
void FillArchive(Doc& d, double scale) {
    d.DataInit();
    d.DataDefaultSet();
    d.EntLgrp[kOtherGroup].adScale = kOtherScale;
    d.EntLgrp[kGroup].adScale = scale;
    ASSERT_TRUE(d.AddBlkDef(0, kGroup, 1, 1, 1, 0, 0, 1, u"part"));
    ASSERT_TRUE(d.AddBlkLine(0, 0, kGroup, 1, 2, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    ASSERT_TRUE(d.AddEntTen(0, kGroup, 2, 3, 0, 0, 0, 1.0, 2.0, 0.0, 1.0));
    ASSERT_TRUE(
        d.AddEntSolid(0, kGroup, 0, 10, 1, 0, 0, 0x123456, 0.0, 0.0, 4.0, 0.0, 4.0, 3.0, 0.0, 3.0));
    ASSERT_TRUE(
        d.AddEntBlock(0, kGroup, 0, 1, 1, 0, 0, d.GetBlkNumber(0), 10.0, 20.0, 2.0, 2.0, 30.0));
    ASSERT_TRUE(d.AddEntLine(0, kGroup, 0, 1, 1, 0, 0, -1.0, -1.0, 5.0, 5.0));
    d.AddBlkDefPost(0);
    ASSERT_TRUE(d.AddEntPost());
}

// A line, an arc, a text and a point on kGroup (and, in a .jwc, a virtual point).
template <class Doc>
void FillOld(Doc& d) {
    const uint8_t lay = kGroup << 4 | 1;
    AddLine(d, 0, 0, 10, 5, 0, 2, lay);
    AddArc(d, 1, 2, 5, 30, 120, 1, 0, 3, lay);
    AddText(d, 0, 0, 10, 0, u"部品", 2, lay);
    AddPoint(d, 3, 4, 3, lay);
}

enum class From { Jwk, Jwc, Jws, Jww };

const char* Name(From f) {
    switch (f) {
    case From::Jwk:
        return "jwk";
    case From::Jwc:
        return "jwc";
    case From::Jws:
        return "jws";
    case From::Jww:
        return "jww";
    }
    return "";
}

// The converted documents' records and those read back, record by record; block numbers are
// those the writer gives.
void ExpectSameLists(const TJcfData& written, const TConstEntityLists& want,
                     const TConstEntityLists& got) {
    ExpectSameRecords(want.Entries(), got.Entries());
    ExpectSameRecords(want.Lines(), got.Lines());
    ExpectSameRecords(want.Arcs(), got.Arcs());
    ExpectSameRecords(want.Points(), got.Points());
    ExpectSameRecords(want.Texts(), got.Texts());
    ExpectSameRecords(want.Dimensions(), got.Dimensions());
    ExpectSameRecords(want.Solids(), got.Solids());
    ASSERT_EQ(want.Blocks().size(), got.Blocks().size());
    for (size_t i = 0; i < want.Blocks().size(); ++i) {
        TEntJwwBlock b = want.Blocks()[i];
        b.nNumber = written.ChangeBlockNo(b.nNumber);
        EXPECT_EQ(got.Blocks()[i], b) << i;
    }
}

class JcfScales : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        t.P_JWK = &jwk;
        t.P_JWC = &jwc;
        t.P_JWS = &jws;
        t.P_JWW = &jww;
        t.P_JCF = &jcf;
    }

    // Builds the source of `from` with `scale` on kGroup and converts it into jcf.
    void Convert(From from, double scale) {
        switch (from) {
        case From::Jwk:
            jwk.DataInit();
            jwk.Enthd.scale = static_cast<float>(scale);
            FillOld(jwk);
            t.JWKtoJCFobj();
            break;
        case From::Jwc:
            jwc.DataInit();
            jwc.DataDefaultSet();
            jwc.EntLgrp[kOtherGroup].scale = static_cast<float>(kOtherScale);
            jwc.EntLgrp[kGroup].scale = static_cast<float>(scale);
            FillOld(jwc);
            jwc.EntVten[1] = {7, 8, kGroup << 4};
            jwc.Enthd.vtenCount = 1;
            t.JWCtoJCFobj();
            break;
        case From::Jws:
            FillArchive(jws, scale);
            t.JWStoJCFobj();
            break;
        case From::Jww:
            FillArchive(jww, scale);
            t.JWWtoJCFobj();
            break;
        }
    }

    // The scale the source holds for kGroup, as the source's own type has it.
    double SourceScale(From from) const {
        switch (from) {
        case From::Jwk:
            return jwk.Enthd.scale;
        case From::Jwc:
            return jwc.EntLgrp[kGroup].scale;
        case From::Jws:
            return jws.EntLgrp[kGroup].adScale;
        case From::Jww:
            return jww.EntLgrp[kGroup].adScale;
        }
        return 0;
    }

    TJwTrans t;
    TJwkData jwk;
    TJwcData jwc;
    TJwsData jws;
    TJwwData jww;
    TJcfData jcf;
};

// Every conversion into .jcf with a source scale of 0, -0, -1, NaN and +inf on the figure's group:
// the .jcf takes 1.0 there and keeps the other groups' scales; its file passes the check and reads
// back with every entity and definition the conversion gave it. An ordinary scale goes through.
//
// The .jwk's one scale is also the divisor of its coordinates: one its reader would not keep
// divides as 1.0, so the conversion keeps every entity, as at scale 1.
TEST_F(JcfScales, UnusableSourceScalesBecomeOneAndTheFileReadsBackWhole) {
    const double scales[] = {0, -0.0, -1, kNaN, kInf, 2.5};
    const double jcfScales[] = {1, 1, 1, 1, 1, 2.5};
    struct Source {
        From from;
        std::array<int32_t, 6> entities; // top-level entities of the converted document, by scale
    };
    const Source sources[] = {
        {From::Jwk, {4, 4, 4, 4, 4, 4}},
        {From::Jwc, {5, 5, 5, 5, 5, 5}},
        {From::Jws, {4, 4, 4, 4, 4, 4}},
        {From::Jww, {4, 4, 4, 4, 4, 4}},
    };
    struct Case {
        From from;
        double scale, jcfScale;
        int32_t entities;
    };
    std::vector<Case> cases;
    for (const Source& src : sources)
        for (size_t i = 0; i < std::size(scales); ++i)
            cases.push_back({src.from, scales[i], jcfScales[i], src.entities[i]});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.from)) + " scale " + std::to_string(c.scale));
        Convert(c.from, c.scale);
        EXPECT_TRUE(SameBits(SourceScale(c.from), c.from == From::Jwk || c.from == From::Jwc
                                                      ? static_cast<float>(c.scale)
                                                      : c.scale))
            << "the source keeps its scale";
        ASSERT_EQ(jcf.EntLgrp.size(), 16u);
        for (size_t g = 0; g < 16; ++g) {
            const double want = g == kGroup || c.from == From::Jwk ? c.jcfScale
                                : g == kOtherGroup                 ? kOtherScale
                                                                   : 1.0;
            EXPECT_EQ(jcf.EntLgrp[g].adScale, want) << g;
        }
        ASSERT_EQ(jcf.Enthd.n1, c.entities);

        TTempFolder dir;
        const Text name = dir.File("out.jcf");
        ASSERT_TRUE(jcf.FileOut(name, 420));
        TJcfData back;
        EXPECT_TRUE(back.FileCheck(name));
        ASSERT_TRUE(back.FileIn(name));
        EXPECT_EQ(back.Enthd.n1, c.entities);
        for (size_t g = 0; g < 16; ++g)
            EXPECT_EQ(back.EntLgrp[g].adScale, jcf.EntLgrp[g].adScale) << g;
        ExpectSameLists(jcf, std::as_const(jcf).Entities(), std::as_const(back).Entities());
        const size_t defs = c.from == From::Jws || c.from == From::Jww ? 1 : 0;
        ASSERT_EQ(jcf.BlockDefs().size(), defs);
        ASSERT_EQ(back.BlockDefs().size(), defs);
        for (size_t i = 0; i < jcf.BlockDefs().size(); ++i) {
            EXPECT_EQ(back.EntBlockDef[i].strName, jcf.EntBlockDef[i].strName);
            ExpectSameLists(jcf, MemberLists(std::as_const(jcf).EntBlockDef[i]),
                            MemberLists(std::as_const(back).EntBlockDef[i]));
        }
    }
}

// The conversions of the drawing formats into symbol and drawing documents keep a group scale of
// 0 or below as it stands; a .jwk scale its reader would not keep converts as 1.0.
TEST_F(JcfScales, OtherTargetsKeepTheSourceScale) {
    jwk.DataInit();
    jwk.Enthd.scale = 0;
    t.JWKtoJWSobj();
    EXPECT_EQ(jws.EntLgrp[kGroup].adScale, 1.0);

    jwc.DataInit();
    jwc.DataDefaultSet();
    jwc.EntLgrp[kGroup].scale = -1;
    t.JWCtoJWSobj();
    EXPECT_EQ(jws.EntLgrp[kGroup].adScale, -1.0);
    t.JWCtoJWWobj();
    EXPECT_EQ(jww.EntLgrp[kGroup].adScale, -1.0);

    FillArchive(jww, 0);
    t.JWWtoJWSobj();
    EXPECT_EQ(jws.EntLgrp[kGroup].adScale, 0.0);
}

} // namespace
} // namespace tarnuk
