#pragma once

// The symbol document: one .jws file in memory.

#include <cstdint>

#include "docs/ArchiveDocument.h"
#include "platform/Text.h"

namespace tarnuk {

struct TEntJwsHeader {
    Text jwID;         // "JwsData" once read or defaulted
    int32_t jwVer = 0; // 230..700 as read; 600 by default
    double BasePoint_x = 0, BasePoint_y = 0;
    int32_t dmy01 = 0, dmy02 = 0, dmy03 = 0, dmy04 = 0, dmy05 = 0, dmy06 = 0; // carried unchanged
    double dmy11 = 0, dmy12 = 0, dmy13 = 0, dmy14 = 0, dmy15 = 0, dmy16 = 0;
    double Mx1 = 0, My1 = 0, Mx2 = 0, My2 = 0; // stored extents box
    int32_t n1 = 0;                            // entries of EntNo in use
    int32_t n2 = 0;                            // block definitions

    bool operator==(const TEntJwsHeader&) const = default;
};

class TJwsData : public TArchiveDocument<TEntJwsHeader> {
public:
    TJwsData();
    ~TJwsData() override;

    TJwsData(const TJwsData&) = delete;
    TJwsData& operator=(const TJwsData&) = delete;

    void DataInit();
    void DataFree();
    void DataDefaultSet();

    // True when the file opens, begins with "JwsData" and holds a version of 230..700.
    bool FileCheck(const Text& fileName);
    // The reading operations take the file as `how` says (core/StreamedFile.h): by default in
    // pieces; a file cut short while it is read gives false.
    //
    // Empties the document and reads only the header.
    bool FileHeaderIn(const Text& fileName, const TFileReading& how = {});
    // Empties the document and reads the whole file; true when the whole stream was read.
    // `nodes` is what the block-tree build after the read lays out (MakeBlockTree).
    bool FileIn(const Text& fileName, const TFileReading& how = {},
                TBlockTreeNodes nodes = TBlockTreeNodes::LayOut);
    // As FileIn, but reads at most zMaxN object tags and leaves the library-wide state alone.
    bool FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how = {});
    // Writes the document as version ver (230 at least; 300 goes out as 351). True when the whole
    // file was written; a failure leaves no file and keeps an earlier file of that name. The file
    // goes in place as `placement` says.
    bool FileOut(const Text& fileName, int32_t ver, const TPlacement& placement = {});

    // Reads the file src and writes it as dst, in the version it has, with its strings in UTF-16
    // when src held any and in the code page otherwise, passing its records through `edit` on the
    // way: what FileIn(src), the same edit of the whole document, SetFileOutOption and FileOut
    // (dst, Enthd.jwVer) give, bytes and library-wide state alike, without holding the figure.
    // The file is read twice, in pieces: first whole but for the figure's records, which are
    // taken a piece at a time and let go (only the numbers of the top-level insertions are kept,
    // for the definitions' marks and the tree's limits); then, once it is known to read whole,
    // its entity list again, each piece edited and written as it comes. True when src was read
    // whole both times and dst was written. Nothing is written for a file that does not read
    // whole, whose block tree is past the limits, or that changed while it was read (another
    // identity at the end of the second reading than at the open, a second reading that ends
    // elsewhere, or one whose digest of the entity list's bytes is not the first's); a failure
    // leaves no file. Afterwards the document holds the header and the block definitions
    // (edited), no figure and no tree (BlockTreeState MarksOnly when there are insertions). dst
    // goes in place as `placement` says.
    bool FileRewrite(const Text& src, const Text& dst, const TRewriteEdit& edit,
                     const TFileReading& how = {}, const TPlacement& placement = {});

    // The extents of the figure from its base point, into the library-wide ExtMinX .. ExtMaxY and
    // myMinWx .. myMaxWy.
    // False, with nothing changed, when the block tree is not laid out whole
    // (BlockTreeLaidOut): extents are never taken from part of the instances.
    bool GetMinMaxZahyo(const TExtentsWay& way = {});

    // Closes a building bracket: trims every array to its count, rebuilds the block-insertion
    // tree and then, when the document holds an entity or a definition, computes the extents
    // (with the new instances) and stores them in Mx1 .. My2. False when trimming failed or the
    // tree is too large (then Mx1 .. My2 stay as they were).
    bool AddEntPost();

    // Loads the layer table of GAtt (reset first): every layer mode 1, its scale the reciprocal
    // of its group's scale (1.0 where that is unusable). Nothing without GAtt.
    void SetGAttLayer() const;

private:
    // Reads and checks the 452-byte header; raises EIoError.
    void ReadHeader(ByteReader& r);
    // Writes the 452-byte header for version ver.
    void WriteHeader(ByteWriter& w, int32_t ver) const;
    bool ReadFile(const Text& fileName, int64_t tagBudget, bool setState, const TFileReading& how,
                  TBlockTreeNodes nodes);
};

} // namespace tarnuk
