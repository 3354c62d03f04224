#include "docs/JcfData.h"

#include "core/Geometry.h"
#include "core/IoError.h"
#include "core/SharedState.h"
#include "core/StreamedFile.h"
#include "docs/ArchiveRecords.h"
#include "platform/FileSystem.h"

namespace tarnuk {

TJcfData::TJcfData() {
    DataInit();
}

TJcfData::~TJcfData() {
    DataFree();
}

void TJcfData::DataInit() {
    InitBody();
    Enthd = TEntJcfHeader{};
}

void TJcfData::DataFree() {
    FreeBlockDefs();
    DataInit();
}

void TJcfData::DataDefaultSet() {
    Enthd.jwVer = 600;
    Enthd.BasePoint_x = 0;
    Enthd.BasePoint_y = 0;
    SetDefaultTables();
}

// ---- reading

namespace {

// Base point (two doubles) and the sixteen scales, then the entity count at byte 144.
constexpr size_t kHeadSize = 144;
// The head and the shortest entity count: what a file must hold at least.
constexpr size_t kMinFileSize = 148;
// Enough for the head, a long entity count, a class tag and a schema word.
constexpr size_t kCheckSize = 160;
constexpr int32_t kMinVersion = 220;
constexpr int32_t kMaxVersion = 700;

// Reads, at byte 144, the entity count and the schema word of the first class record. A file
// without top-level entities has its first class record in the definition section, behind the
// definition count; a file with neither entities nor definitions has none, and `hasRecord` is
// false. False when the file ends before what it announces.
bool ReadCountAndVersion(ByteReader& r, uint32_t& n1, bool& hasRecord, uint16_t& ver) {
    hasRecord = false;
    if (!ReadMfcCount(r, n1)) return false;
    if (n1 == 0) {
        uint32_t defs = 0;
        if (!ReadMfcCount(r, defs)) return false;
        if (defs == 0) return true;
    }
    uint16_t tag = 0;
    r.Get(tag);
    r.Get(ver);
    if (r.RanShort()) return false;
    hasRecord = true;
    return true;
}

// Whether the head's entity count follows these scales: only when all 16 are greater than 0 (a
// NaN is not). A file with any other scale reads back without a single entity, so the writer
// does not write one.
bool HeadScalesReadBack(const std::vector<TEntJwwLayerGroup>& groups) {
    for (size_t g = 0; g < 16; ++g)
        if (!(groups[g].adScale > 0)) return false;
    return true;
}

} // namespace

bool TJcfData::FileCheck(const Text& fileName) {
    Bytes bytes;
    if (!ReadFileHead(fileName, kCheckSize, bytes)) return false;
    if (bytes.size() < kMinFileSize) return false;
    ByteReader r(bytes);
    double base = 0;
    r.Get(base);
    r.Get(base);
    int scales = 0;
    for (int g = 0; g < 16; ++g) {
        double s = 0;
        r.Get(s);
        if (s > 0) ++scales; // a NaN is not greater than 0
    }
    if (scales < 16) return false;
    uint32_t n1 = 0;
    bool hasRecord = false;
    uint16_t ver = 0;
    if (!ReadCountAndVersion(r, n1, hasRecord, ver)) return false;
    return !hasRecord || (ver >= kMinVersion && ver <= kMaxVersion);
}

bool TJcfData::ReadHeader(ByteReader& r) {
    if (r.Remaining() < kMinFileSize) return false;
    EntLgrp.assign(16, TEntJwwLayerGroup{});
    r.Get(Enthd.BasePoint_x);
    r.Get(Enthd.BasePoint_y);
    for (TEntJwwLayerGroup& g : EntLgrp) {
        r.Get(g.adScale);
        g.anGLay = 2;
        g.anWriteLay = 0;
        g.anGLayProtect = 0;
        g.aStrGLayName.clear();
    }
    Enthd.n1 = 0;
    if (!HeadScalesReadBack(EntLgrp)) return true;
    // The entity count and the first schema word are looked at ahead, from byte 144 on, where
    // the reader stays: the section reader takes the count again.
    const size_t held = r.Look(kCheckSize - kHeadSize);
    ByteReader ahead(r.Here(), held);
    uint32_t n1 = 0;
    bool hasRecord = false;
    uint16_t ver = 0;
    if (!ReadCountAndVersion(ahead, n1, hasRecord, ver)) return false;
    // Only taken here: the section reader checks it against what the file holds.
    Enthd.n1 = static_cast<int32_t>(n1 > 0x7FFFFFFFu ? 0x7FFFFFFFu : n1);
    Enthd.jwVer = hasRecord ? ver : 0;
    return true;
}

bool TJcfData::FileHeaderIn(const Text& fileName, const TFileReading& how) {
    DataInit();
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    return ReadHeader(file.Reader()) && file.Intact();
}

bool TJcfData::ReadFile(const Text& fileName, int64_t tagBudget, bool setState,
                        const TFileReading& how) {
    DataInit();
    return ReadArchiveFile(
        fileName, how, [&](ByteReader& r) { return ReadHeader(r); },
        [&] {
            if (setState) SetReadState(fileName);
        },
        [&](ByteReader& r, const TFileBytes&) {
            // A head whose scales are not all greater than 0 gives no entity count; nothing
            // after it is read (the bytes at 144 are the entity count, not a definition
            // section). What follows is not read, so the read is not whole.
            if (!HeadScalesReadBack(EntLgrp)) return false;
            // The head leaves the reader at byte 144, the entity count.
            ReadSections(r, Counts(), tagBudget);
            return true;
        },
        [&] {
            MeasureIntoHeader(*this);
            return true;
        });
}

bool TJcfData::FileIn(const Text& fileName, const TFileReading& how) {
    return ReadFile(fileName, -1, true, how);
}

bool TJcfData::FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how) {
    return ReadFile(fileName, zMaxN < 0 ? 0 : zMaxN, false, how);
}

// ---- writing

bool TJcfData::FileOut(const Text& fileName, int32_t ver) {
    // 300 was never a file version of its own: it goes out as 351.
    if (ver <= 230) ver = 230;
    if (ver == 300) ver = 351;
    // The head holds the scales of all 16 groups; a table without them has none to write. Both
    // refusals come before the file is opened, so an earlier file of that name stays as it was.
    if (EntLgrp.size() < 16 || !HeadScalesReadBack(EntLgrp)) return false;
    return RunFileOperation([&] {
        return WriteFileStreamed(fileName, [&](ByteWriter& w) {
            w.Put(Enthd.BasePoint_x);
            w.Put(Enthd.BasePoint_y);
            for (size_t g = 0; g < 16; ++g)
                w.Put(EntLgrp[g].adScale);
            return WriteSections(w, Counts(), ver);
        });
    });
}

// ---- extents and the building bracket

bool TJcfData::GetMinMaxZahyo(const TExtentsWay& way) {
    if (!BlockTreeLaidOut()) return false;
    ExtentsStart(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, Enthd.BasePoint_x, Enthd.BasePoint_y, 1.0);
    GrowExtents(way);
    return true;
}

bool TJcfData::AddEntPost() {
    const bool trimmed = TrimToCounts(Counts());
    if (!MakeBlockTree()) return false;
    MeasureIntoHeader(*this);
    return trimmed;
}

} // namespace tarnuk
