// The record copies between the archive documents (.jws, .jww into .jcf; .jww into .jws): one
// deep copy of the shared body, with a header set-up per pair.

#include <array>
#include <span>
#include <vector>

#include "convert/JwTrans.h"
#include "convert/OldToArchive.h"
#include "core/BoundedCount.h"
#include "core/ImageText.h"
#include "docs/EntityLists.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {

namespace {

// The records in use of one array into another of exactly that length, and its count.
template <class T>
void CopyUsed(std::vector<T>& to, int32_t& count, std::span<const T> from) {
    to.assign(from.begin(), from.end());
    count = static_cast<int32_t>(from.size());
}

// The creation-order list and the seven kinds, each cut to the records in use. Texts that name
// an image in the bound-image folder lose that mark; dimension texts are copied as they stand.
void CopyLists(const TConstEntityLists& from, const TEntityLists& to) {
    CopyUsed(to.no, to.noN, from.Entries());
    CopyUsed(to.line, to.lineN, from.Lines());
    CopyUsed(to.enko, to.enkoN, from.Arcs());
    CopyUsed(to.ten, to.tenN, from.Points());
    CopyUsed(to.moji, to.mojiN, from.Texts());
    CopyUsed(to.sunpo, to.sunpoN, from.Dimensions());
    CopyUsed(to.solid, to.solidN, from.Solids());
    CopyUsed(to.block, to.blockN, from.Blocks());
    for (TEntJwwMoji& m : to.Texts())
        m.str = CutTempMarkToFileName(m.str);
}

// The scales of the source's 16 groups; a group the table lacks gives 1.0.
std::array<double, 16> GroupScales(const TArchiveBody& source) {
    std::array<double, 16> s;
    for (size_t g = 0; g < s.size(); ++g)
        s[g] = g < source.EntLgrp.size() ? source.EntLgrp[g].adScale : 1.0;
    return s;
}

// Empties the target, gives it the group scales `scales` and copies the source's body into it:
// the top level, every definition in use with its members, the block-insertion tree with the
// marks and output numbers it left, and the block counter. The tree is copied, not rebuilt.
template <class Source, class Target>
void CopyArchiveRecords(const Source& source, Target& target,
                        const std::array<double, 16>& scales) {
    StartArchiveTarget(target, scales);
    CopyLists(source.Entities(), target.Entities());

    const std::span<const TEntJwwBlockDef> defs = source.BlockDefs();
    target.EntBlockDef.assign(defs.size(), TEntJwwBlockDef{});
    for (size_t i = 0; i < defs.size(); ++i) {
        const TEntJwwBlockDef& d = defs[i];
        TEntJwwBlockDef& e = target.EntBlockDef[i];
        e.att = d.att;
        e.nNumber = d.nNumber;
        e.bRefferd = d.bRefferd;
        e.dtime = d.dtime;
        e.strName = d.strName;
        e.ref_flag = d.ref_flag;
        e.ref_no = d.ref_no;
        CopyLists(MemberLists(d), MemberLists(e));
    }
    target.EntBlockDefN = target.Enthd.n2 = static_cast<int32_t>(defs.size());

    const size_t nodes = BoundedCount(source.EntBlockTree, source.EntBlockTreeN);
    target.EntBlockTree.assign(source.EntBlockTree.begin(),
                               source.EntBlockTree.begin() + static_cast<std::ptrdiff_t>(nodes));
    target.EntBlockTreeN = static_cast<int32_t>(nodes);
    // A tree the source could not lay out, or did not, stays one that is not laid out.
    target.BlockTreeState = source.BlockTreeState;
    target.EntBlockNum = source.EntBlockNum;
}

} // namespace

void TJwTrans::JWStoJCFobj() {
    const TJwsData& s = *P_JWS;
    TJcfData& j = *P_JCF;
    CopyArchiveRecords(s, j, JcfGroupScales(GroupScales(s)));
    j.Enthd.BasePoint_x = s.Enthd.BasePoint_x;
    j.Enthd.BasePoint_y = s.Enthd.BasePoint_y;
}

void TJwTrans::JWWtoJCFobj() {
    TJcfData& j = *P_JCF;
    CopyArchiveRecords(*P_JWW, j, JcfGroupScales(GroupScales(*P_JWW)));
    j.Enthd.BasePoint_x = j.Enthd.BasePoint_y = 0;
}

void TJwTrans::JWWtoJWSobj() {
    const TJwwData& w = *P_JWW;
    TJwsData& s = *P_JWS;
    CopyArchiveRecords(w, s, GroupScales(w));
    s.Enthd.jwID = u"JwsData";
    s.Enthd.BasePoint_x = s.Enthd.BasePoint_y = 0;
    // The extents the drawing last stored, as they stand.
    s.Enthd.Mx1 = w.myMinWx;
    s.Enthd.My1 = w.myMinWy;
    s.Enthd.Mx2 = w.myMaxWx;
    s.Enthd.My2 = w.myMaxWy;
}

} // namespace tarnuk
