// The batch's road for one .jws source: check, read, curve attribute, write. Between reading and
// the curve attribute the document is measured twice, from the same leftover extents: the box
// computed from the samples that estimates leave must be bit for bit the box of every sample. The
// source is also read without laying out its block tree, the plain way (the whole file in memory
// first) and in small pieces, and must give the same result and write the same bytes. Then the
// batch's road itself, plain (the whole document) and streamed (the file read twice in pieces,
// written as it is read the second time), and the streamed rewrite read whole and in small
// pieces: the same result, and for a source read whole the same bytes; nothing is written for
// one that is not.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "FuzzRoad.h"
#include "FuzzSupport.h"
#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/SharedState.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"

using namespace tarnuk;

namespace {

std::array<uint64_t, 9> Measure(TJwsData& doc, const std::array<double, 4>& start, bool pruned) {
    ExtMinX = start[0];
    ExtMinY = start[1];
    ExtMaxX = start[2];
    ExtMaxY = start[3];
    DrawScale = 0;
    doc.GetMinMaxZahyo(pruned ? TExtentsWay{} : TExtentsWay::Plain());
    std::array<uint64_t, 9> bits{};
    const double v[9] = {ExtMinX,     ExtMinY,     ExtMaxX,     ExtMaxY,  doc.myMinWx,
                         doc.myMinWy, doc.myMaxWx, doc.myMaxWy, DrawScale};
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = std::bit_cast<uint64_t>(v[i]);
    return bits;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One of each for the whole run, as the window holds them.
    static TJwsData jws;
    static TJwkData jwk;
    const Text src = fuzz::WriteInput("source.jws", data, size);
    const Text dst = fuzz::FileName("result.jws");
    fuzz::RemoveFile("result.jws");
    if (jws.FileCheck(src)) {
        // The program goes on only with what was read whole. A partly read document is a sound
        // document all the same, which a library caller may write: it takes the same steps here.
        const bool read = jws.FileIn(src);
        const std::array<double, 4> start = {ExtMinX, ExtMinY, ExtMaxX, ExtMaxY};
        if (Measure(jws, start, true) != Measure(jws, start, false)) __builtin_trap();
        fuzz::CurveAndWrite(jws, jws.MojiEncode ? 32 : 0, dst, read);
        // Read without laying out the block tree's nodes, as the batch reads: the same result
        // and the same bytes written. The tree is then not laid out exactly where the whole
        // reading has nodes.
        static TJwsData bare;
        for (const TFileReading& how : {fuzz::WholeReading(), fuzz::SmallPieces(data, size)}) {
            fuzz::RemoveFile("bare.jws");
            if (bare.FileIn(src, how, TBlockTreeNodes::MarksOnly) != read ||
                bare.BlockTreeState !=
                    (jws.EntBlockTreeN > 0 ? TBlockTreeState::MarksOnly : jws.BlockTreeState))
                __builtin_trap();
            fuzz::CurveAndWrite(bare, bare.MojiEncode ? 32 : 0, fuzz::FileName("bare.jws"), false);
            if (fuzz::FileBytes(fuzz::PathOf("bare.jws")) !=
                fuzz::FileBytes(fuzz::PathOf("result.jws")))
                __builtin_trap();
            bare.DataFree();
        }

        static TJwTrans trans;
        const auto wroteAsRead = [&](const char* name, bool result) {
            const std::vector<uint8_t> bytes = fuzz::FileBytes(fuzz::PathOf(name));
            if (result != read) return false;
            return read ? bytes == fuzz::FileBytes(fuzz::PathOf("result.jws"))
                        : !std::filesystem::exists(fuzz::PathOf(name));
        };
        for (const TRoadPath path : {TRoadPath::Plain, TRoadPath::Streamed}) {
            fuzz::RemoveFile("road.jws");
            if (!wroteAsRead("road.jws", ConvertSymbolFile(bare, jwk, trans, src,
                                                           fuzz::FileName("road.jws"), path)))
                __builtin_trap();
        }
        TRewriteEdit curve;
        curve.definitions = [](std::span<TEntJwwBlockDef> defs) { SetCurveAttribute(defs); };
        curve.figure = [](const TEntityLists& records) { SetCurveAttribute(records); };
        for (const TFileReading& how : {fuzz::WholeReading(), fuzz::SmallPieces(data, size)}) {
            fuzz::RemoveFile("rewrite.jws");
            if (!wroteAsRead("rewrite.jws",
                             bare.FileRewrite(src, fuzz::FileName("rewrite.jws"), curve, how)))
                __builtin_trap();
            bare.DataFree();
        }
    }
    jwk.DataFree();
    jws.DataFree();
    return 0;
}
