/*
 * Resets an archive document's body and the library-wide state of the last file read. InitBody
 * leaves the layer-group and text-type tables empty, so SetDefaultTables must follow it for its
 * rows to survive. FreeBlockDefs visits only definitions still counted, so it finds none once
 * InitBody has run.
 */
#include "docs/ArchiveBody.h"

#include <algorithm>

#include "core/SharedState.h"

namespace tarnuk {

void TArchiveBody::SetFileOutOption(int32_t n) {
    FileOutOpt = (n >= 0 && n <= 63) ? n : 0;
}

void TArchiveBody::SetReadState(const Text& fileName) {
    CurFileName = fileName;
    DrawTimeText.clear();
    MemoLine1.clear();
    MemoLine2.clear();
    MemoText.clear();
    DocPrintScale = 1.0;
}

void TArchiveBody::BindImageInit() {
    BindImage.clear();
    BindImageN = 0;
}

namespace {

// Empties an array and gives its memory back: a document emptied between the files of a batch
// keeps nothing of the last large file.
template <class T>
void Release(std::vector<T>& array) {
    // clear() would keep the capacity; here the old buffer dies with the temporary it is swapped
    // into.
    std::vector<T>().swap(array);
}

} // namespace

void TArchiveBody::InitBody() {
    FileOutOpt = 0;
    Release(EntLgrp);
    Release(EntMoj);
    Release(EntNo);
    Release(EntLine);
    EntLineN = 0;
    Release(EntEnko);
    EntEnkoN = 0;
    Release(EntTen);
    EntTenN = 0;
    Release(EntMoji);
    EntMojiN = 0;
    Release(EntSunpo);
    EntSunpoN = 0;
    Release(EntSolid);
    EntSolidN = 0;
    Release(EntBlock);
    EntBlockN = 0;
    Release(EntBlockDef);
    EntBlockDefN = 0;
    Release(EntBlockTree);
    EntBlockTreeN = 0;
    // A tree without nodes counts as laid out, so BlockTreeLaidOut() holds for an emptied
    // document.
    BlockTreeState = TBlockTreeState::LaidOut;
    EntBlockNum = 0;
    BindImageInit();
    FontNameN = 0;
    Release(FontNames);
    MojiEncode = false;
}

void TArchiveBody::FreeBlockDefs() {
    for (TEntJwwBlockDef& d : BlockDefs()) {
        const TEntityLists members = MemberLists(d);
        // Refers to d's own arrays, so clearing through it empties the definition itself.
        members.no.clear();
        members.ForEachArray([](auto& array, int32_t) { array.clear(); });
    }
}

void TArchiveBody::SetDefaultTables() {
    // One entry for each layer group 0..15.
    EntLgrp.assign(16, TEntJwwLayerGroup{2, 0, 1.0, 0, Text()});
    EntMoj = {
        {2.0, 2.0, 0.0, 1}, {2.5, 2.5, 0.0, 1},   {3.0, 3.0, 0.5, 2}, {4.0, 4.0, 0.5, 2},
        {5.0, 5.0, 0.5, 3}, {6.0, 6.0, 1.0, 3},   {7.0, 7.0, 1.0, 4}, {8.0, 8.0, 1.0, 4},
        {9.0, 9.0, 1.0, 5}, {10.0, 10.0, 1.0, 5},
    };
}

} // namespace tarnuk
