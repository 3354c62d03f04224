#pragma once

// The .jcf document: the symbol document's body behind a bare head of base point and sixteen
// layer-group scales. The file has no identification text and no version field; its version is
// the schema number of its class records.

#include <cstdint>

#include "docs/ArchiveDocument.h"
#include "platform/Text.h"

namespace tarnuk {

struct TEntJcfHeader {
    int32_t jwVer = 0; // schema number of the first class record read; 600 by default
    double BasePoint_x = 0, BasePoint_y = 0;
    double Mx1 = 0, My1 = 0, Mx2 = 0, My2 = 0; // extents after a read or a building batch
    int32_t n1 = 0;                            // entries of EntNo in use
    int32_t n2 = 0;                            // block definitions

    bool operator==(const TEntJcfHeader&) const = default;
};

class TJcfData : public TArchiveDocument<TEntJcfHeader> {
public:
    TJcfData();
    ~TJcfData() override;

    TJcfData(const TJcfData&) = delete;
    TJcfData& operator=(const TJcfData&) = delete;

    void DataInit();
    void DataFree();
    // Version 600, base point (0, 0), 16 groups at scale 1.0 and the 10 text types; the entities,
    // counts and extents stay.
    void DataDefaultSet();

    // True when the file holds the 148-byte head, all 16 scales are greater than 0 and the first
    // class record carries a version of 220..700 (a file without any class record passes). The
    // document is not touched.
    bool FileCheck(const Text& fileName);
    // The reading operations take the file as `how` says (core/StreamedFile.h): by default in
    // pieces; a file cut short while it is read gives false.
    //
    // Empties the document and reads only the head.
    bool FileHeaderIn(const Text& fileName, const TFileReading& how = {});
    // Empties the document and reads the whole file; true when the whole stream was read. The
    // version read is used as it stands, also outside 220..700.
    bool FileIn(const Text& fileName, const TFileReading& how = {});
    // As FileIn, but reads at most zMaxN object tags and leaves the library-wide state alone.
    bool FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how = {});
    // Writes the document as version ver (230 at least; 300 goes out as 351). True when the whole
    // file was written; a failure leaves no file and keeps an earlier file of that name. False,
    // with nothing written, for a group table without 16 groups or with a scale of groups 0..15
    // that is not greater than 0 (the head read takes no entity after such a scale).
    bool FileOut(const Text& fileName, int32_t ver);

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
    // Reads the head from byte 0: base point, scales and, when every scale is greater than 0,
    // the entity count and the version. False when the head is cut short.
    bool ReadHeader(ByteReader& r);
    bool ReadFile(const Text& fileName, int64_t tagBudget, bool setState, const TFileReading& how);
};

} // namespace tarnuk
