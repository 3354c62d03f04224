/*
 * Reads, checks and writes a symbol document, whose 452-byte header is handled here and whose
 * sections are left to the archive body. Reading empties the document first, then takes the
 * header, then the sections; the full and the preview reading share ReadFile and differ in tag
 * budget and library-wide state. Header errors are thrown, so ReadHeader runs inside a guarded
 * file operation whose result becomes the method's. FileRewrite joins both directions: one pass
 * over the source gathers counts, definitions and a digest, and a second edits and writes the
 * figure piece by piece.
 */
#include "docs/JwsData.h"

#include <optional>

#include "core/Geometry.h"
#include "core/IoError.h"
#include "core/SharedState.h"
#include "core/StreamedFile.h"
#include "core/TextUtil.h"
#include "docs/ArchiveRecords.h"
#include "platform/FileSystem.h"

namespace tarnuk {

TJwsData::TJwsData() {
    DataInit();
}

TJwsData::~TJwsData() {
    DataFree();
}

// The header goes back together with the body because its n1 and n2 count the body's entries and
// definitions and must not outlive them.
void TJwsData::DataInit() {
    InitBody();
    Enthd = TEntJwsHeader{};
}

void TJwsData::DataFree() {
    // The definitions are released before DataInit empties the rest of the document.
    FreeBlockDefs();
    DataInit();
}

// Leaves n1, n2 and the stored box Mx1 .. My2 alone, since the entities and definitions they
// describe stay too.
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
// 7 signature + 193 filler + 4 version + 16 base point + 128 group scales + 24 integers + 48
// doubles + 32 box = 452. FileRewrite skips this many bytes to reach the entity list again, so it
// must change together with ReadHeader and WriteHeader.
constexpr size_t kHeaderSize = 452;
constexpr int32_t kMinVersion = 230;
constexpr int32_t kMaxVersion = 700;

Text ReadSignature(ByteReader& r) {
    // Zeroed so that a file shorter than seven bytes is not compared through leftover memory.
    uint8_t sig[kSignatureSize] = {};
    r.GetBytes(sig, kSignatureSize);
    return AnsiBytesToText(std::span<const uint8_t>(sig, kSignatureSize));
}

} // namespace

bool TJwsData::FileCheck(const Text& fileName) {
    // Only the signature and the version are looked at.
    Bytes bytes;
    // 7 + 193 + 4 = 204 bytes are enough to judge a file.
    if (!ReadFileHead(fileName, kSignatureSize + kFillerSize + 4, bytes)) return false;
    ByteReader r(bytes);
    if (ReadSignature(r) != u"JwsData") return false;
    r.Skip(kFillerSize);
    int32_t ver = 0;
    r.Get(ver);
    if (r.RanShort()) return false;
    return ver >= kMinVersion && ver <= kMaxVersion;
}

// The fields are taken in exactly the order WriteHeader puts them; a field moved in one has to
// move in the other. Fields set before a throw stay set.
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
        // A group has only its scale in the file, so its remaining settings get fixed values here.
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
    // Comes before the open, so a file that cannot be opened also leaves an empty document.
    DataInit();
    TFileBytes file;
    if (!file.Open(fileName, how)) return false;
    return RunFileOperation([&] {
               ReadHeader(file.Reader());
               return true;
           }) &&
           file.Intact();
}

// A tagBudget of -1 means no limit. The state is set between header and sections, so a file
// failing later in its sections has already set it.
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
            if (setState) SetReadState(fileName);
        },
        [&](ByteReader& r, const TFileBytes&) {
            ReadSections(r, Counts(), tagBudget);
            return true;
        },
        [] { return true; }, nodes);
}

bool TJwsData::FileIn(const Text& fileName, const TFileReading& how, TBlockTreeNodes nodes) {
    return ReadFile(fileName, -1, true, how, nodes);
}

bool TJwsData::FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how) {
    // A negative limit has to become 0, because -1 would lift the limit: zMaxN = -1 reads no
    // object tags instead of the whole file.
    return ReadFile(fileName, zMaxN < 0 ? 0 : zMaxN, false, how, TBlockTreeNodes::LayOut);
}

// ---- writing

namespace {

// 300 was never a file version of its own: it goes out as 351.
int32_t OutputVersion(int32_t ver) {
    // 100 and 230 both give 230, and 300 gives 351; other values above 230 pass unchanged.
    if (ver <= kMinVersion) return kMinVersion;
    return ver == 300 ? 351 : ver;
}

} // namespace

void TJwsData::WriteHeader(ByteWriter& w, int32_t ver) const {
    w.PutBytes("JwsData", kSignatureSize);
    w.PutFill('.', kFillerSize);
    w.Put(ver);
    w.Put(Enthd.BasePoint_x);
    w.Put(Enthd.BasePoint_y);
    // Indexes 16 groups without a check: FileOut tests the size beforehand, and FileRewrite has
    // them from ReadHeader.
    for (size_t g = 0; g < 16; ++g)
        w.Put(EntLgrp[g].adScale);
    for (int32_t v : {Enthd.dmy01, Enthd.dmy02, Enthd.dmy03, Enthd.dmy04, Enthd.dmy05, Enthd.dmy06})
        w.Put(v);
    for (double v : {Enthd.dmy11, Enthd.dmy12, Enthd.dmy13, Enthd.dmy14, Enthd.dmy15, Enthd.dmy16})
        w.Put(v);
    for (double v : {Enthd.Mx1, Enthd.My1, Enthd.Mx2, Enthd.My2})
        w.Put(v);
}

bool TJwsData::FileOut(const Text& fileName, int32_t ver, const TPlacement& placement) {
    // Settled once, so that the header and the sections are written for the same version.
    ver = OutputVersion(ver);
    if (EntLgrp.size() < 16) return false;
    const bool written = RunFileOperation([&] {
        return WriteFileStreamed(
            fileName,
            [&](ByteWriter& w) {
                WriteHeader(w, ver);
                return WriteSections(w, Counts(), ver);
            },
            placement);
    });
    if (!written) return false;
    // Enthd.jwVer keeps its value: a document of version 300 still says 300 after its file went
    // out as 351.
    Enthd.jwID = u"JwsData";
    return true;
}

bool TJwsData::FileRewrite(const Text& src, const Text& dst, const TRewriteEdit& edit,
                           const TFileReading& how, const TPlacement& placement) {
    DataInit();
    TFileBytes file;
    if (!file.Open(src, how)) return false;
    ByteReader& r = file.Reader();
    // The second pass reads the bytes again: a whole file's are kept until then.
    r.OnRelease({});
    if (!RunFileOperation([&] {
            ReadHeader(r);
            return true;
        }))
        return false;
    SetReadState(src);

    // First pass: everything but the figure's records, of which the writer needs only their
    // number and the tree only the insertions' definition numbers. Both passes take a digest of
    // the entity list's bytes, which the second reads again.
    std::vector<uint32_t> insertions;
    int64_t objects = 0;
    std::optional<uint64_t> firstDigest;
    TFigurePieces first;
    // The total has to be known before the second pass, because the section writer is given it
    // ahead of the first piece. It is counted for the output version, not just taken from the
    // source.
    first.take = [&](const TEntityLists& piece) {
        for (const TEntJwwBlock& b : piece.Blocks())
            insertions.push_back(b.nNumber);
        objects += ObjectsWritten(piece.ReadOnly(), OutputVersion(Enthd.jwVer), Enthd.jwVer);
    };
    // Stays empty when the end of the list is not reached, which the test below takes as a
    // failure.
    first.atListEnd = [&] { firstDigest = file.EndDigest(first.listEnd); };
    file.StartDigest(kHeaderSize);
    const bool read = RunFileOperation([&] {
        ReadSections(r, Counts(), -1, &first);
        return true;
    });
    if (!read || !firstDigest || !file.Intact() || !MarkBlockTree(insertions)) return false;
    // Swapping with an empty vector gives the memory back before the second pass; clear() would
    // keep the capacity.
    std::vector<uint32_t>().swap(insertions);

    // The definitions are edited before any writing begins, since they are complete after the
    // first pass and are not read again.
    if (edit.definitions) edit.definitions(BlockDefs());
    SetFileOutOption(MojiEncode ? FileOutOptUnicode : 0);
    const int32_t ver = OutputVersion(Enthd.jwVer);

    // Second pass: the entity list again, each piece edited and written as it comes. A file
    // whose list ends elsewhere or reads other bytes now, or that was written since it was
    // opened, has changed since the first pass: nothing of it is written.
    ByteReader again = file.Again();
    again.Skip(kHeaderSize);
    file.StartDigest(kHeaderSize);
    const bool written = RunFileOperation([&] {
        return WriteFileStreamed(
            dst,
            [&](ByteWriter& w) {
                WriteHeader(w, ver);
                return WriteSectionsInPieces(w, Counts(), ver, objects, [&](const auto& write) {
                    TFigurePieces second;
                    second.take = [&](const TEntityLists& piece) {
                        if (edit.figure) edit.figure(piece);
                        write(piece.ReadOnly());
                    };
                    // Decodes with the source's version, not ver: a 300 file is read as 300 while
                    // being written as 351.
                    ReadFigureAgain(again, Enthd.jwVer, second);
                    // Can only be judged after all pieces went through the writer; returning false
                    // then makes the whole writing fail.
                    return second.listEnd == first.listEnd &&
                           file.EndDigest(second.listEnd) == firstDigest && file.Intact();
                });
            },
            placement);
    });
    if (!written) return false;
    Enthd.jwID = u"JwsData";
    return true;
}

bool TJwsData::GetMinMaxZahyo(const TExtentsWay& way) {
    // Tested first, so a refusal leaves the previous extents in place.
    if (!BlockTreeLaidOut()) return false;
    ExtentsStart(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, Enthd.BasePoint_x, Enthd.BasePoint_y, 1.0);
    GrowExtents(way);
    return true;
}

} // namespace tarnuk
