#pragma once

// The old symbol document: one .jwk file (the DOS-era symbol format) in memory.
//
// Stored coordinates and radii are world values times Enthd.scale. The counts, arrays, building,
// walks and counting are the old-format body's (docs/OldFormatBody.h).

#include <cstdint>
#include <vector>

#include "core/ByteIO.h"
#include "core/JwcTypes.h"
#include "core/StreamedFile.h"
#include "docs/OldFormatBody.h"
#include "docs/OldFormatEntities.h"
#include "platform/Text.h"

namespace tarnuk {

struct TEntJwkHeader {
    Text jwID;
    Text comment1, comment2;
    int32_t lineCount = 0, arcCount = 0, tenCount = 0, mojiCount = 0;
    float org_x = 0, org_y = 0; // carried with the file, used by nothing else
    float dispScale = 1.0f;     // 100 over the larger side of the extents after building
    int32_t strSpace = 0;       // size of the file's string pool in bytes
    float scale = 1.0f;         // stored value = world value * scale
    std::vector<Text> para;     // the header reader's work area, empty outside it

    bool operator==(const TEntJwkHeader&) const = default;
};

// The scale a .jwk document is read, measured and converted with: its own when that is a finite
// number above 1e-14, else 1.0. A zero, negative, infinite or unreadable scale would divide
// every coordinate into nothing, a mirror image or infinity.
float UsableJwkScale(float scale);

class TJwkData : public TOldFormatBody<TEntJwkHeader> {
public:
    // The record families' defaults (InitJwcDefaults) must be set first: the text types are
    // copied from them.
    TJwkData();
    ~TJwkData();

    TJwkData(const TJwkData&) = delete;
    TJwkData& operator=(const TJwkData&) = delete;

    // Empties the entities and gives the header its start values; rebuilds the text types from
    // the default table. The extents stay.
    void DataInit();
    // DataInit, then the text types emptied too.
    void DataFree();
    // The header and text types of a new document; entities and all counts stay.
    void DataDefaultSet();

    // --- The .jwk file

    // True when the file can be read and its first 20 bytes, up to a zero byte, are
    // "jw_cad(c)sym........". The document is not touched.
    bool FileCheck(const Text& fileName);
    // The reading operations take the file as `how` says (core/StreamedFile.h): by default in
    // pieces; a file cut short while it is read gives false.
    //
    // Empties the document and reads the two header blocks alone.
    bool FileHeaderIn(const Text& fileName, const TFileReading& how = {});
    // Empties the document and reads the whole file; true only when everything was read. Sets
    // the library-wide state of the file read last once the header is read. A failure keeps what
    // was read.
    bool FileIn(const Text& fileName, const TFileReading& how = {});
    // As FileIn for previews: reads at most zMaxN + 1 records of all kinds, the string pool only
    // when the file held no more, and cuts the arrays to what was read. The header counts keep
    // the file's values; no library-wide state is set.
    bool FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how = {});
    // Writes the document's records (lineN .. mojiN) as a .jwk file, replacing the file only once
    // the whole file is written. Stores the prepared texts, their pool offsets and the pool size
    // back into the document.
    bool FileOut(const Text& fileName);

    // --- Building: AddEntPre, any additions (the old-format body's), AddEntPost

    // Cuts the arrays to the record counts, copies them into the header counts and, when the
    // document holds entities, measures it and sets dispScale.
    bool AddEntPost();

    // --- Measuring, counting, changing everything (over the header counts)

    // The extents in world units (stored values over UsableJwkScale of Enthd.scale; myMinWx ..
    // myMaxWy too), into the library-wide ExtMinX .. ExtMaxY. The box always holds the origin; a
    // single point grows by 10 on every side. The counts by property are the old-format body's.
    void GetMinMaxZahyo();
    // Moves by (dx, dy) in world units.
    void MoveEntALL(double dx, double dy);
    // Scales by sc about (cx, cy) in stored units; radii too.
    void ScaleEntALL(double cx, double cy, double sc);

    // Loads the layer table of GAtt (reset first): all 256 layers mode 1 with the reciprocal of
    // Enthd.scale (1.0 where that is unusable). Nothing without GAtt.
    void SetGAttLayer() const;

private:
    // Reads the two header blocks into Enthd; false when the file ends before either. The fields
    // set before a failure stay.
    bool ReadHeader(ByteReader& r);
    void SplitParaText(const Text& text, int32_t count);
    bool ReadFile(const Text& fileName, bool preview, int32_t zMaxN, const TFileReading& how);
};

} // namespace tarnuk
