// An insertion whose number no definition carries draws nothing. Every writer of an archive
// document, and every road and record copy into one, must write it so that it still names no
// definition: the written file reads back with the same block tree as its source, node for node.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwsFixture.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::LineAt;
using testing::StreamBuilder;
using testing::TempDir;

struct TDef {
    uint32_t number;
    Text name;
    std::vector<uint32_t> inserts;
};

// A nesting: the definitions with the numbers they insert, and the numbers inserted at the top
// level (between lines).
struct TNestingCase {
    const char* what;
    std::vector<TDef> defs;
    std::vector<uint32_t> top;
};

void PrintTo(const TNestingCase& c, std::ostream* os) {
    *os << c.what;
}

const std::vector<TNestingCase>& Cases() {
    static const std::vector<TNestingCase> cases = {
        // 0 is what a dangling number once became: the first definition written. 2 is the number
        // of definitions written here, the number a dangling insertion is written with.
        {"dangling at the top level and inside definitions",
         {{10, u"葉", {77}}, {20, u"枝", {10, 99, 10}}, {30, u"使われない", {10}}},
         {20, 99, 0, 10, 2, 20}},
        {"only dangling insertions, no definition reached",
         {{10, u"葉", {}}, {20, u"枝", {10, 5}}},
         {5, 0, 1}},
        {"a definition numbered as the count written, inserted through a dangling one",
         {{2, u"二", {40}}, {0, u"零", {2, 0}}},
         {0, 41, 2}},
    };
    return cases;
}

// Fills any archive document's body with the nesting, each definition holding a line and its
// insertions, and lays out its tree.
template <class Doc>
void Fill(Doc& doc, const TNestingCase& c) {
    int k = 0;
    for (const uint32_t n : c.top) {
        doc.EntLine.push_back(LineAt(k, 0, k, 1));
        doc.EntNo.push_back({EntTypeLine, doc.EntLineN++});
        doc.EntBlock.push_back(InsertAt(n, k, 2 * k, 1 + 0.5 * k, 2, 0.25 * k));
        doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
        ++k;
    }
    for (const TDef& def : c.defs) {
        TEntJwwBlockDef d;
        d.nNumber = def.number;
        d.strName = def.name;
        d.mLine = {LineAt(0, 0, 1, def.number)};
        d.mLineN = 1;
        d.mNo = {{EntTypeLine, 0}};
        for (const uint32_t n : def.inserts) {
            d.mNo.push_back({EntTypeBlock, d.mBlockN++});
            d.mBlock.push_back(InsertAt(n, 3, d.mBlockN, 0.5, 0.5, 0.1 * d.mBlockN));
        }
        d.N = static_cast<int32_t>(d.mNo.size());
        doc.EntBlockDef.push_back(std::move(d));
    }
    doc.EntBlockDefN = doc.Enthd.n2 = static_cast<int32_t>(doc.EntBlockDef.size());
    doc.Enthd.n1 = static_cast<int32_t>(doc.EntNo.size());
    doc.MakeBlockTree();
}

// The nesting as a .jws file with the definitions' own numbers, as another program may write
// it: the library's writer renumbers what it writes.
Bytes RawFile(const TNestingCase& c) {
    StreamBuilder s(600);
    s.Count(static_cast<int32_t>(2 * c.top.size()));
    int k = 0;
    for (const uint32_t n : c.top) {
        s.Line(LineAt(k, 0, k, 1));
        s.Block(InsertAt(n, k, 2 * k, 1 + 0.5 * k, 2, 0.25 * k));
        ++k;
    }
    s.Count(static_cast<int32_t>(c.defs.size()));
    for (const TDef& def : c.defs) {
        s.BlockDef(def.number, def.name, static_cast<int32_t>(1 + def.inserts.size()));
        s.Line(LineAt(0, 0, 1, def.number));
        int32_t m = 0;
        for (const uint32_t n : def.inserts) {
            ++m;
            s.Block(InsertAt(n, 3, m, 0.5, 0.5, 0.1 * m));
        }
    }
    return s.File();
}

bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The same tree: node for node the same level, parent, transform, and bound to a definition of
// the same name or to none.
void ExpectSameTree(const TArchiveBody& want, const TArchiveBody& got) {
    ASSERT_EQ(got.EntBlockTreeN, want.EntBlockTreeN);
    EXPECT_EQ(got.EntBlockNum, want.EntBlockNum);
    int32_t bound = 0;
    for (size_t i = 0; i < static_cast<size_t>(want.EntBlockTreeN); ++i) {
        const TEntJwwBlockTree& a = want.EntBlockTree[i];
        const TEntJwwBlockTree& b = got.EntBlockTree[i];
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(b.level, a.level);
        EXPECT_EQ(b.parent, a.parent);
        ASSERT_EQ(b.defno >= 0, a.defno >= 0);
        for (const auto& [x, y] : {std::pair{a.x, b.x},
                                   {a.y, b.y},
                                   {a.r1, b.r1},
                                   {a.r2, b.r2},
                                   {a.r3, b.r3},
                                   {a.r4, b.r4}})
            EXPECT_TRUE(SameDouble(x, y));
        if (a.defno < 0) continue;
        ++bound;
        EXPECT_EQ(got.EntBlockDef[static_cast<size_t>(b.defno)].strName,
                  want.EntBlockDef[static_cast<size_t>(a.defno)].strName);
    }
    // Each case has nodes that name nothing, so a binding of them shows.
    EXPECT_LT(bound, want.EntBlockTreeN);
}

class DanglingInsertion : public ::testing::TestWithParam<TNestingCase> {
protected:
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;
};

TEST_P(DanglingInsertion, EveryWriterKeepsItNamingNothing) {
    const TNestingCase& c = GetParam();
    TJwsData jws, jwsBack;
    TJwwData jww, jwwBack;
    TJcfData jcf, jcfBack;
    TJwTrans trans;
    trans.P_JWS = &jws;
    trans.P_JWW = &jww;
    trans.P_JCF = &jcf;

    // Each row fills its source, writes it, and reads the file back into the document given.
    struct TRow {
        const char* writer;
        std::function<bool()> write;
        const TArchiveBody& source;
        const TArchiveBody& back;
    };
    const Text jwsName = dir.Name("out.jws"), jwwName = dir.Name("out.jww"),
               jcfName = dir.Name("out.jcf");
    const std::vector<TRow> rows = {
        {"jws FileOut 600", [&] { return jws.FileOut(jwsName, 600) && jwsBack.FileIn(jwsName); },
         jws, jwsBack},
        {"jws FileOut 230", [&] { return jws.FileOut(jwsName, 230) && jwsBack.FileIn(jwsName); },
         jws, jwsBack},
        {"jww FileOut", [&] { return jww.FileOut(jwwName, 600) && jwwBack.FileIn(jwwName); }, jww,
         jwwBack},
        {"jcf FileOut", [&] { return jcf.FileOut(jcfName, 600) && jcfBack.FileIn(jcfName); }, jcf,
         jcfBack},
        {"jws copied into jcf",
         [&] {
             trans.JWStoJCFobj();
             return jcf.FileOut(jcfName, 600) && jcfBack.FileIn(jcfName);
         },
         jws, jcfBack},
        {"jww copied into jcf",
         [&] {
             trans.JWWtoJCFobj();
             return jcf.FileOut(jcfName, 600) && jcfBack.FileIn(jcfName);
         },
         jww, jcfBack},
        {"jww copied into jws",
         [&] {
             trans.JWWtoJWSobj();
             return jws.FileOut(jwsName, 600) && jwsBack.FileIn(jwsName);
         },
         jww, jwsBack},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.writer);
        jws.DataFree();
        jww.DataFree();
        jcf.DataFree();
        jws.DataDefaultSet();
        jww.DataDefaultSet();
        jcf.DataDefaultSet();
        Fill(jws, c);
        Fill(jww, c);
        Fill(jcf, c);
        ASSERT_TRUE(row.write());
        ExpectSameTree(row.source, row.back);
    }
}

// The batch's road, both ways, from a file that carries the definitions' own numbers.
TEST_P(DanglingInsertion, TheRoadKeepsItNamingNothing) {
    const TNestingCase& c = GetParam();
    const Text src = dir.Write("raw.jws", RawFile(c));
    TJwsData source;
    ASSERT_TRUE(source.FileIn(src));
    for (const TRoadPath path : {TRoadPath::Streamed, TRoadPath::Plain}) {
        SCOPED_TRACE(path == TRoadPath::Streamed ? "streamed" : "plain");
        TJwsData jws, back;
        TJwkData jwk;
        TJwTrans trans;
        const Text dst = dir.Name(path == TRoadPath::Streamed ? "streamed.jws" : "plain.jws");
        ASSERT_TRUE(ConvertSymbolFile(jws, jwk, trans, src, dst, path));
        ASSERT_TRUE(back.FileIn(dst));
        ExpectSameTree(source, back);
    }
}

INSTANTIATE_TEST_SUITE_P(Nestings, DanglingInsertion, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TNestingCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

} // namespace
} // namespace tarnuk
