#pragma once

// The old drawing document: one .jwc file (the DOS-era drawing format) in memory.
//
// Coordinates are single-precision millimetres of the drawing: the file's units times
// Enthd.dataUnit. The counts, arrays, building, walks and counting are the old-format body's
// (docs/OldFormatBody.h); this document adds the virtual points (counted by Enthd.vtenCount),
// the layers and layer groups.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ByteIO.h"
#include "core/JwcTypes.h"
#include "core/StreamedFile.h"
#include "docs/OldFormatBody.h"
#include "docs/OldFormatEntities.h"
#include "platform/Text.h"

namespace tarnuk {

// The header record. The member initialisers are the values of an empty document (DataInit).
// Fields without a stated meaning are carried between the file and the document unchanged.
struct TEntJwcHeader {
    Text jwID;               // identification; "f" at index 22 means single group scales
    Text comment1, comment2; // the two memo lines
    bool scaleF = true;      // group scales stored as singles (else 16-bit whole numbers)
    int32_t lineCount = 0, arcCount = 0, mojiCount = 0, tenCount = 0;
    int32_t vtenCount = 0; // virtual points in use, entries 1..vtenCount of EntVten
    int32_t curFno = 1;
    int32_t curMfno = 1;
    int32_t curMlcol = 1;
    int32_t curMpcol = 1;
    float wLayScale = 1.0f;
    int32_t wLayNo = 0;
    int32_t psize = 3; // paper code
    int32_t lcol = 2;
    int32_t ltyp = 1;
    float plotOrgX = 0, plotOrgY = 0;
    float lpitch1 = 5.0f;
    float lpitch2 = 10.0f;
    int32_t drawtime = 0;
    std::array<int32_t, 7> penWidth{}; // indexed 1..6; entry 0 is unused
    float gridX = 5.0f, gridY = 5.0f;
    float gridOrgX = 0, gridOrgY = 0, gridScale = 0;
    int32_t drawWidth = 518; // width of the drawing in file units
    int32_t flgPthin = 0;
    float mvDist = 0;
    float mtDist = 0;
    float arLen = 3.0f;
    float arAng = 15.0f;
    int32_t locMR = 0;
    int32_t flgMconma = 0;
    int32_t flgMzeros = 0, typLside = 0, mvUnit = 0;
    int32_t mvKeta = 1;
    float sOfsetXL = 0, sOfsetXM = 0, sOfsetXR = 0, sOfsetYD = 0, sOfsetYM = 0, sOfsetYT = 0;
    int32_t s1len = 0, sOrgXm = 0, sOrgYm = 0;
    float dlinDistB = 100.0f;
    std::array<float, 6> dlinDist{0, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f}; // indexed 1..5
    float svScrnOX = 0, svScrnOY = 0;
    float svScrnScl = 1.0f;
    int32_t sBufAdr1 = 0x60000, sBufAdr2 = 0x60000; // start and end address of the text pool
    float subZm0X = 0, subZm0Y = 0, subZm0S = 0;
    float subZm1X = 0, subZm1Y = 0, subZm1S = 0;
    float subZm2X = 0, subZm2Y = 0, subZm2S = 0;
    float subZm3X = 0, subZm3Y = 0, subZm3S = 0;
    float subZm4X = 0, subZm4Y = 0, subZm4S = 0;
    float hiIdo = 0;
    float hiHi = 0;
    float hiTaka = 0;
    int32_t flgHok = 0;
    int32_t flg25Dm = 0;
    std::vector<Text> para; // the header reader's work list, empty outside it
    float dataUnit = 1.0f;  // millimetres per file unit

    bool operator==(const TEntJwcHeader&) const = default;
};

// The lengths of the document's tables.
inline constexpr size_t kJwcVtenEntries = 101;    // virtual points 0..100
inline constexpr size_t kJwcMojiTypeEntries = 12; // text types 0..11 (the file holds 0..10)
inline constexpr size_t kJwcGroupCount = 16;
inline constexpr size_t kJwcLayerCount = 256;

// Millimetres per file unit: the paper width of the code over the drawing's width in file units
// (a width of 0 taken as 518), in single precision; 1.0 for a paper code without a size of its
// own (5, 6, 7, negative, above 14).
float JwcDataUnit(int32_t psize, int32_t drawWidth);

class TJwcData : public TOldFormatBody<TEntJwcHeader> {
public:
    std::vector<TEntJwcVten> EntVten;       // 101 entries: 1..vtenCount in use, 0 only carried
    std::vector<TEntJwcLayerGroup> EntLgrp; // 16 layer groups
    std::vector<TEntJwcLayer> EntLay;       // 256 layers: layer l of group g is g * 16 + l

    TJwcData();
    ~TJwcData();

    TJwcData(const TJwcData&) = delete;
    TJwcData& operator=(const TJwcData&) = delete;

    // Empties every table and entity array, sets the counts to 0 and gives the header its start
    // values. The extents stay.
    void DataInit();
    // The same as DataInit.
    void DataFree();
    // The header and the tables of a new drawing: the header fields their defaults (the five
    // counts and para stay), dataUnit from the paper code, the tables at full length (101
    // virtual points, 12 text types, 16 groups, 256 layers) with their defaults. Entities and
    // their counts stay.
    void DataDefaultSet();

    // --- The .jwc file

    // True when the file can be read and its first 20 bytes, up to a zero byte, are
    // "jw_cad(c)data.......". The document is not touched.
    bool FileCheck(const Text& fileName);
    // The reading operations take the file as `how` says (core/StreamedFile.h): by default in
    // pieces; a file cut short while it is read gives false.
    //
    // Empties the document and reads the four header blocks alone.
    bool FileHeaderIn(const Text& fileName, const TFileReading& how = {});
    // Empties the document and reads the whole file; true only when everything was read. Sets
    // the library-wide state of the file read last once the header is read. A failure keeps what
    // was read: the arrays have the header's lengths, lineN .. tenN tell how many were read.
    bool FileIn(const Text& fileName, const TFileReading& how = {});
    // As FileIn for previews: at most zMaxN + 1 entities of all kinds, the text pool only when
    // the budget still allows after the texts, the names only when it still allows after the
    // points; the arrays are cut to what was read. No library-wide state is set.
    bool FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how = {});
    // Writes the document's records (lineN .. tenN) as a .jwc file, replacing the file only once
    // the whole file is written. Sets Enthd.sBufAdr2 to the end of the text pool and stores the
    // cleaned texts and layer and group names back into the document. False, writing nothing,
    // when a pool address cannot be written in the file's four-digit segment:offset form.
    bool FileOut(const Text& fileName);

    // --- Building: AddEntPre, any additions (the old-format body's), AddEntPost (a document
    // just given its defaults may start without AddEntPre)

    // Stores the next virtual point (entry vtenCount + 1); false when 100 are in use or the table
    // has no such entry.
    bool AddEntVten(int32_t lg, int32_t ly, double px, double py);
    // Cuts the entity arrays to the record counts and copies the counts into the header; the
    // virtual-point count and the extents stay.
    bool AddEntPost();

    // --- Measuring, counting, changing everything (over the header counts)

    // The extents of the values as stored, into the library-wide ExtMinX .. ExtMaxY and myMinWx
    // .. myMaxWy. The box starts at the first line's start, else the first arc's centre, else
    // the first text's start (unless that text is a single point), else the first point, else
    // the first virtual point; when none of these starts it, it grows from the library-wide
    // values as they were. A box that is a single point grows by 10 on every side.
    void GetMinMaxZahyo();
    // Width and height of the paper of Enthd.psize (A0 for an unlisted code).
    void GetPaperSize(double& px, double& py) const;
    // By layer group lay1 and layer lay2 (-1 any): lines, arcs, points, virtual points, texts.
    // The counts by colour and type are the old-format body's.
    void GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                       int32_t& n4, int32_t& n5);
    // Moves every position (virtual points 1..vtenCount included) by (dx, dy).
    void MoveEntALL(double dx, double dy);
    // Scales every position by sc about (cx, cy), and arc radii by sc (a negative sc leaves
    // negative radii).
    void ScaleEntALL(double cx, double cy, double sc);

    // Loads the layer table of GAtt (reset first): a layer whose group or itself is not displayed
    // (bit 0 of dispF) is hidden, else one not searchable (bit 0 of srchF) is dimmed; its scale
    // is the reciprocal of its group's scale (1.0 where that is unusable), its labels carry the
    // group and layer names. Nothing without GAtt.
    void SetGAttLayer() const;

    // Virtual points are entries 1..this of EntVten (entry 0 is none).
    int32_t WalkVtenCount() const {
        return JwcWalkCount(Enthd.vtenCount, EntVten.empty() ? 0 : EntVten.size() - 1);
    }

private:
    template <class F>
    void ForEachPosition(F&& f);
    // Reads the four header blocks into Enthd and computes dataUnit; false when a block read
    // delivers no byte, the fields set before it kept.
    bool ReadHeader(ByteReader& r);
    // Splits a value block's text into count entries of Enthd.para, "0" where values are missing.
    void SplitParaText(const Text& text, int32_t count);
    bool ReadFile(const Text& fileName, bool preview, int32_t zMaxN, const TFileReading& how);
};

} // namespace tarnuk
