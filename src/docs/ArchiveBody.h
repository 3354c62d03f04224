#pragma once

// The body shared by the archive documents (.jws, .jww, .jcf): entity arrays with their counts, the
// creation-order list, block definitions, the block-insertion tree and the working fields. Each
// document adds its own header (`Enthd`) and tables.
//
// Arrays are std::vector: their length is the observable array length (which may exceed the count;
// entries past the count are spare, zero-filled) and their capacity grows geometrically.

#include <cstdint>
#include <vector>

#include "core/ByteIO.h"
#include "core/JwwTypes.h"
#include "platform/Text.h"

namespace tarnuk {

// The header fields that the shared operations read and set: the version that gates record
// layouts, the number of creation-order entries in use and the number of block definitions.
struct TArchiveCounts {
    int32_t& jwVer;
    int32_t& n1;
    int32_t& n2;
};

class TArchiveBody {
public:
    TArchiveBody() = default;
    TArchiveBody(const TArchiveBody&) = default;
    TArchiveBody& operator=(const TArchiveBody&) = default;
    virtual ~TArchiveBody() = default;

    std::vector<TEntJwwLayerGroup> EntLgrp;
    std::vector<TEntJwwMojiType> EntMoj;
    std::vector<TEntJwwNo> EntNo;
    std::vector<TEntJwwLine> EntLine;
    int32_t EntLineN = 0;
    std::vector<TEntJwwEnko> EntEnko;
    int32_t EntEnkoN = 0;
    std::vector<TEntJwwTen> EntTen;
    int32_t EntTenN = 0;
    std::vector<TEntJwwMoji> EntMoji;
    int32_t EntMojiN = 0;
    std::vector<TEntJwwSunpo> EntSunpo;
    int32_t EntSunpoN = 0;
    std::vector<TEntJwwSolid> EntSolid;
    int32_t EntSolidN = 0;
    std::vector<TEntJwwBlock> EntBlock;
    int32_t EntBlockN = 0;
    std::vector<TEntJwwBlockDef> EntBlockDef;
    int32_t EntBlockDefN = 0;
    std::vector<TEntJwwBlockTree> EntBlockTree;
    int32_t EntBlockTreeN = 0;
    int32_t EntBlockNum = 0; // definitions referenced by the tree; the writer's definition count
    Text BindImageFolder;
    std::vector<TBindImageType> BindImage;
    int32_t BindImageN = 0;
    bool BindImageExp = false;
    bool BindImageExr = false;
    int32_t FileOutOpt = 0;
    int32_t FontNameN = 0;
    std::vector<Text> FontNames;
    bool MojiEncode = false; // a string read from a file carried the UTF-16 marker
    double myMinWx = 0, myMinWy = 0, myMaxWx = 0, myMaxWy = 0;

    // Keeps 0..63; any other value gives 0.
    void SetFileOutOption(int32_t n);

    void BindImageInit();

    // Rebuilds the block-insertion tree, the referenced marks and output numbers of the
    // definitions, and EntBlockNum.
    void MakeBlockTree();
    // The output number of definition number n: the first definition carrying n gives its ref_no
    // when it is referenced and n itself when not; 0 when no definition carries n.
    uint32_t ChangeBlockNo(uint32_t n) const;

    // ---- building (entities, dimensions, block definitions)
    // (end of building)

    // ---- block explosion, moving, scaling, font names, counts, bound images
    // (end of explosion and lists)

protected:
    // Reads the entity list and the block-definition section of an archive stream. `ver` gates
    // the record layouts; `tagBudget` < 0 reads everything, otherwise at most that many tags of
    // the entity list and the member lists together. Raises EIoError for a failure that ends the
    // read; what was read stays.
    void ReadSections(ByteReader& r, TArchiveCounts hd, int64_t tagBudget);
    // Writes the entity list and the referenced block definitions as version `ver`, with the output
    // options. False when the document does not hold what its counts announce.
    bool WriteSections(ByteWriter& w, TArchiveCounts hd, int32_t ver);
    // Grows the library-wide extents by every top-level entity and every block instance of the
    // tree, widens a box that is a single point and copies it into myMinWx .. myMaxWy.
    void GrowExtents();

    // Empties everything but the header, the bound-image folder, the two image switches and the
    // computed extents.
    void InitBody();
    // Releases every definition's member arrays.
    void FreeBlockDefs();
    // The 16 default layer groups and the 10 default text types.
    void SetDefaultTables();
};

} // namespace tarnuk
