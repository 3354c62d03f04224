#pragma once

// The old symbol document: one .jwk file (the DOS-era symbol format) in memory.
//
// Stored coordinates and radii are world values times Enthd.scale. Two sets of counts exist:
// lineN .. mojiN count the records held (the writer and the adding operations use them), and
// Enthd.lineCount .. mojiCount are the header's counts (the extents, the counts by property,
// moving, scaling and the conversion walk them). Every walk is bounded by the smaller of its
// count and its array's length (the Walk... helpers); a negative count counts as 0.

#include <cstdint>
#include <vector>

#include "core/ByteIO.h"
#include "core/JwcTypes.h"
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

class TJwkData {
public:
    int32_t lineN = 0, arcN = 0, tenN = 0, mojiN = 0;
    TEntJwkHeader Enthd;
    std::vector<TEntJwcMojiType> EntMjtp; // 12 rows: 1..10 the text types, 0 and 11 zero
    std::vector<TEntJwcLine> EntLine;
    std::vector<TEntJwcArc2> EntArc;
    std::vector<TEntJwcTen> EntTen;
    std::vector<TEntJwcMoji2> EntMoji;
    double myMinWx = 0, myMinWy = 0, myMaxWx = 0, myMaxWy = 0; // extents in world units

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
    // Empties the document and reads the two header blocks alone.
    bool FileHeaderIn(const Text& fileName);
    // Empties the document and reads the whole file; true only when everything was read. Sets
    // the library-wide state of the file read last once the header is read. A failure keeps what
    // was read.
    bool FileIn(const Text& fileName);
    // As FileIn for previews: reads at most zMaxN + 1 records of all kinds, the string pool only
    // when the file held no more, and cuts the arrays to what was read. The header counts keep
    // the file's values; no library-wide state is set.
    bool FilePrevIn(const Text& fileName, int32_t zMaxN);
    // Writes the document's records (lineN .. mojiN) as a .jwk file, replacing the file only once
    // the whole file is written. Stores the prepared texts, their pool offsets and the pool size
    // back into the document.
    bool FileOut(const Text& fileName);

    // --- Building: AddEntPre, any additions, AddEntPost

    // Makes room for 200 more records of each kind.
    bool AddEntPre();
    bool AddEntLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px1,
                    double py1, double px2, double py2);
    // Angles in degrees.
    bool AddEntArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px, double py,
                   double pr, double ph, double psa, double pea, double pka);
    bool AddEntMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1, double py1,
                    double px2, double py2, const Text& ps);
    bool AddEntTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px, double py);
    // Cuts the arrays to the record counts, copies them into the header counts and, when the
    // document holds entities, measures it and sets dispScale.
    bool AddEntPost();

    // --- Measuring, counting, changing everything (over the header counts)

    // The extents in world units, into the library-wide ExtMinX .. ExtMaxY and myMinWx ..
    // myMaxWy. The box always holds the origin; a single point grows by 10 on every side.
    void GetMinMaxZahyo();
    // By layer group lay1 and layer lay2 (-1 any): lines, arcs, points, 0, texts.
    void GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                       int32_t& n4, int32_t& n5);
    // By colour: lines, arcs, points, 0, 0.
    void GetElementCNum(int32_t co1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                        int32_t& n5);
    // By line type and text type: lines, arcs, 0, 0, texts.
    void GetElementTNum(int32_t ty1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                        int32_t& n5);
    // Moves by (dx, dy) in world units.
    void MoveEntALL(double dx, double dy);
    // Scales by sc about (cx, cy) in stored units; radii too.
    void ScaleEntALL(double cx, double cy, double sc);

    // How many records of each kind the header-count walks visit.
    int32_t WalkLineCount() const { return JwcWalkCount(Enthd.lineCount, EntLine.size()); }
    int32_t WalkArcCount() const { return JwcWalkCount(Enthd.arcCount, EntArc.size()); }
    int32_t WalkTenCount() const { return JwcWalkCount(Enthd.tenCount, EntTen.size()); }
    int32_t WalkMojiCount() const { return JwcWalkCount(Enthd.mojiCount, EntMoji.size()); }

private:
    // Reads the two header blocks into Enthd; false when the file ends before either. The fields
    // set before a failure stay.
    bool ReadHeader(ByteReader& r);
    void SplitParaText(const Text& text, int32_t count);
    bool ReadFile(const Text& fileName, bool preview, int32_t zMaxN);
    template <class F> void ForEachRecord(F&& f);
};

} // namespace tarnuk
