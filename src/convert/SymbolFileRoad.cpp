#include "convert/SymbolFileRoad.h"

#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "core/Files.h"
#include "docs/ArchiveRecords.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"

namespace tarnuk {

bool ConvertSymbolFile(TJwsData& jws, TJwkData& jwk, TJwTrans& trans, const Text& src,
                       const Text& dst, TRoadPath path, const TPlacement& placement,
                       const TFileReading& how) {
    // The name the result went to: dst, or the one it took when dst was taken meanwhile.
    Text placed;
    TPlacement put = placement;
    put.placed = &placed;
    Text ext;
    try {
        ext = SystemLowerExtOf(src);
    } catch (const EFileError&) {
    }
    bool written = false;
    if (ext == u".jwk") {
        if (jwk.FileCheck(src)) {
            const bool read = jwk.FileIn(src, how);
            jwk.GetMinMaxZahyo();
            // A source that could not be read whole is not converted from what was read.
            if (read) {
                trans.SetKeta(6);
                trans.SetMarume(0);
                trans.SetLenZero(0);
                trans.SetSeido(6);
                trans.P_JWK = &jwk;
                trans.P_JWS = &jws;
                // Nothing after the conversion reads the old document: its records go back as
                // they are converted, so the two documents are never held whole at once.
                trans.JWKtoJWSobjAndFree();
                SetCurveAttribute(jws);
                jws.SetFileOutOption(0);
                written = jws.FileOut(dst, jws.Enthd.jwVer, put);
            }
        }
    } else if (ext == u".jws" && jws.FileCheck(src)) {
        // No measurement here: the header's extents are written back as they were read, and
        // nothing on this road reads the box. Nor the block tree: the writer needs only the
        // definitions' marks and numbers, so its nodes are not laid out. The document is
        // emptied below, so nothing sees it without its tree.
        if (path == TRoadPath::Streamed) {
            TRewriteEdit curve;
            curve.definitions = [](std::span<TEntJwwBlockDef> defs) { SetCurveAttribute(defs); };
            curve.figure = [](const TEntityLists& records) { SetCurveAttribute(records); };
            written = jws.FileRewrite(src, dst, curve, how, put);
        } else if (jws.FileIn(src, how, TBlockTreeNodes::MarksOnly)) {
            SetCurveAttribute(jws);
            jws.SetFileOutOption(jws.MojiEncode ? FileOutOptUnicode : 0);
            written = jws.FileOut(dst, jws.Enthd.jwVer, put);
        }
    }
    jwk.DataFree();
    jws.DataFree();
    if (!written || !FileThere(placed)) return false;
    if (placement.placed != nullptr) *placement.placed = placed;
    return true;
}

} // namespace tarnuk
