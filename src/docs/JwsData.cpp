#include "docs/JwsData.h"

#include "core/Geometry.h"
#include "core/IoError.h"
#include "core/SharedState.h"
#include "core/StreamedFile.h"
#include "core/TextUtil.h"
#include "platform/FileSystem.h"

namespace tarnuk {

TJwsData::TJwsData() {
    DataInit();
}

TJwsData::~TJwsData() {
    DataFree();
}

void TJwsData::DataInit() {
    InitBody();
    Enthd = TEntJwsHeader{};
}

void TJwsData::DataFree() {
    FreeBlockDefs();
    DataInit();
}

void TJwsData::DataDefaultSet() {
    Enthd.jwID = u"JwsData";
    Enthd.jwVer = 600;
    Enthd.BasePoint_x = 0;
    Enthd.BasePoint_y = 0;
    Enthd.dmy01 = 1;
    Enthd.dmy02 = 2;
    Enthd.dmy03 = 3;
    Enthd.dmy04 = 4;
    Enthd.dmy05 = 5;
    Enthd.dmy06 = 6;
    Enthd.dmy11 = 1.0;
    Enthd.dmy12 = 2.0;
    Enthd.dmy13 = 3.0;
    Enthd.dmy14 = 4.0;
    Enthd.dmy15 = 5.0;
    Enthd.dmy16 = 6.0;
    SetDefaultTables();
}

// ---- reading

namespace {

constexpr size_t kSignatureSize = 7;
constexpr size_t kFillerSize = 193;
constexpr int32_t kMinVersion = 230;
constexpr int32_t kMaxVersion = 700;

Text ReadSignature(ByteReader& r) {
    uint8_t sig[kSignatureSize] = {};
    r.GetBytes(sig, kSignatureSize);
    return AnsiBytesToText(std::span<const uint8_t>(sig, kSignatureSize));
}

} // namespace

bool TJwsData::FileCheck(const Text& fileName) {
    // Only the signature and the version are looked at.
    Bytes bytes;
    if (!ReadFileHead(fileName, kSignatureSize + kFillerSize + 4, bytes)) return false;
    ByteReader r(bytes);
    if (ReadSignature(r) != u"JwsData") return false;
    r.Skip(kFillerSize);
    int32_t ver = 0;
    r.Get(ver);
    if (r.RanShort()) return false;
    return ver >= kMinVersion && ver <= kMaxVersion;
}

void TJwsData::ReadHeader(ByteReader& r) {
    EntLgrp.assign(16, TEntJwwLayerGroup{});
    Enthd.jwID = ReadSignature(r);
    if (Enthd.jwID != u"JwsData") throw EIoError("JWS-Header Error");
    r.Skip(kFillerSize);
    r.Get(Enthd.jwVer);
    if (Enthd.jwVer < kMinVersion || Enthd.jwVer > kMaxVersion) throw EIoError("JWS-Version Error");
    r.Get(Enthd.BasePoint_x);
    r.Get(Enthd.BasePoint_y);
    for (TEntJwwLayerGroup& g : EntLgrp) {
        r.Get(g.adScale);
        g.anGLay = 2;
        g.anWriteLay = 0;
        g.anGLayProtect = 0;
        g.aStrGLayName.clear();
    }
    for (int32_t* v :
         {&Enthd.dmy01, &Enthd.dmy02, &Enthd.dmy03, &Enthd.dmy04, &Enthd.dmy05, &Enthd.dmy06})
        r.Get(*v);
    for (double* v :
         {&Enthd.dmy11, &Enthd.dmy12, &Enthd.dmy13, &Enthd.dmy14, &Enthd.dmy15, &Enthd.dmy16})
        r.Get(*v);
    r.Get(Enthd.Mx1);
    r.Get(Enthd.My1);
    r.Get(Enthd.Mx2);
    r.Get(Enthd.My2);
    // Checked once, after the last field: a file that ends anywhere before its end fails.
    if (r.RanShort()) throw EIoError(kFileIoError);
}

bool TJwsData::FileHeaderIn(const Text& fileName, const TFileReading& how) {
    DataInit();
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    return RunFileOperation([&] {
               ReadHeader(file.Reader());
               return true;
           }) &&
           file.Intact();
}

bool TJwsData::ReadFile(const Text& fileName, int64_t tagBudget, bool setState,
                        const TFileReading& how, TBlockTreeNodes nodes) {
    DataInit();
    return ReadArchiveFile(
        fileName, how,
        [&](ByteReader& r) {
            ReadHeader(r);
            return true;
        },
        [&] {
            if (!setState) return;
            CurFileName = fileName;
            DrawTimeText.clear();
            MemoLine1.clear();
            MemoLine2.clear();
            MemoText.clear();
            DocPrintScale = 1.0;
        },
        [&](ByteReader& r) {
            ReadSections(r, Counts(), tagBudget);
            return true;
        },
        [] { return true; }, nodes);
}

bool TJwsData::FileIn(const Text& fileName, const TFileReading& how, TBlockTreeNodes nodes) {
    return ReadFile(fileName, -1, true, how, nodes);
}

bool TJwsData::FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how) {
    return ReadFile(fileName, zMaxN < 0 ? 0 : zMaxN, false, how, TBlockTreeNodes::LayOut);
}

// ---- writing

bool TJwsData::FileOut(const Text& fileName, int32_t ver) {
    // 300 was never a file version of its own: it goes out as 351.
    if (ver <= kMinVersion) ver = kMinVersion;
    if (ver == 300) ver = 351;
    if (EntLgrp.size() < 16) return false;
    const bool written = RunFileOperation([&] {
        return WriteFileStreamed(fileName, [&](ByteWriter& w) {
            w.PutBytes("JwsData", kSignatureSize);
            w.PutFill('.', kFillerSize);
            w.Put(ver);
            w.Put(Enthd.BasePoint_x);
            w.Put(Enthd.BasePoint_y);
            for (size_t g = 0; g < 16; ++g)
                w.Put(EntLgrp[g].adScale);
            for (int32_t v :
                 {Enthd.dmy01, Enthd.dmy02, Enthd.dmy03, Enthd.dmy04, Enthd.dmy05, Enthd.dmy06})
                w.Put(v);
            for (double v :
                 {Enthd.dmy11, Enthd.dmy12, Enthd.dmy13, Enthd.dmy14, Enthd.dmy15, Enthd.dmy16})
                w.Put(v);
            for (double v : {Enthd.Mx1, Enthd.My1, Enthd.Mx2, Enthd.My2})
                w.Put(v);
            return WriteSections(w, Counts(), ver);
        });
    });
    if (!written) return false;
    Enthd.jwID = u"JwsData";
    return true;
}

bool TJwsData::GetMinMaxZahyo() {
    if (!BlockTreeLaidOut()) return false;
    ExtentsStart(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, Enthd.BasePoint_x, Enthd.BasePoint_y, 1.0);
    GrowExtents();
    return true;
}

} // namespace tarnuk
