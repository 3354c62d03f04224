#pragma once

// The body shared by the archive documents (.jws, .jww, .jcf): entity arrays with their counts, the
// creation-order list, block definitions, the block-insertion tree and the working fields. Each
// document adds its own header (`Enthd`) and tables.
//
// Arrays are std::vector: their length is the observable array length (which may exceed the count;
// entries past the count are spare, zero-filled) and their capacity grows geometrically.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "core/ByteIO.h"
#include "core/DrawPath.h"
#include "core/IoError.h"
#include "core/JwwTypes.h"
#include "core/StreamedFile.h"
#include "docs/EntityLists.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

// The header fields that the shared operations read and set: the version that gates record
// layouts, the number of creation-order entries in use and the number of block definitions.
struct TArchiveCounts {
    int32_t& jwVer;
    int32_t& n1;
    int32_t& n2;
};

// What MakeBlockTree builds: the whole tree, or only the definitions' marks, output numbers and
// EntBlockNum (all a writer needs), for a reader that rewrites a document and reads nothing of its
// tree: a figure full of block instances holds about as many nodes as entities.
enum class TBlockTreeNodes { LayOut, MarksOnly };

// What the last MakeBlockTree (or MarkBlockTree) left of the block-insertion tree:
//   LaidOut    every node laid out (none when the figure inserts nothing);
//   MarksOnly  the figure has insertions, but no node was laid out (TBlockTreeNodes::MarksOnly,
//              or numbers given to MarkBlockTree);
//   TooLarge   no node: the nesting is past a limit (BlockTreeNodeLimit, BlockTreeEntityLimit),
//              or memory ran out while the tree was built.
// The definitions' marks, output numbers and EntBlockNum are those of the whole nesting in every
// state, except after memory ran out. Only a tree LaidOut is read by the extents, the counts and
// block explosion, which fail otherwise; the drawing draws nothing of a document MarksOnly, and the
// figure alone of one TooLarge (its tree is empty).
enum class TBlockTreeState : uint8_t { LaidOut, MarksOnly, TooLarge };

// How a measurement (GetMinMaxZahyo) computes its box, an argument of each measurement. By
// default it computes exactly only the samples and instance points that may be extremes, by
// estimates with a proven bound, and measures a document of more than `piece` entities in pieces
// of about that many on several threads. Plain() is the reference the estimates are tested
// against: every sample computed exactly, in one walk (the same box, bit for bit, far slower).
struct TExtentsWay {
    static constexpr size_t kPiece = 16384;
    bool pruned = true;
    size_t piece = kPiece;

    static TExtentsWay Plain() { return {false, SIZE_MAX}; }
};

// How block explosion maps the texts and dimension texts of its copies, an argument of each
// explosion. By default the sines and cosines of a text's two directions are kept between calls
// by the exact bits of their angles (a definition's texts turn alike in every instance of it);
// Plain() computes each anew: the reference the fast way is compared with (the same document,
// bit for bit).
struct TExplodeWay {
    TDrawPath texts = TDrawPath::Fast;

    static TExplodeWay Plain() { return {TDrawPath::Plain}; }
};

// A figure read in pieces, by a document that passes its figure on instead of holding it (the
// batch's rewrite of a symbol file, TJwsData::FileRewrite). After every kObjects objects taken,
// and after the last, the records read since the piece before stand in the top-level arrays and
// EntNo, as a whole read of just those objects would leave them, and go to `take`; then the
// arrays are emptied (their room kept). After the read the document holds no figure; `listEnd` is
// the stream's position after the entity list. `atListEnd`, when set, is called there, before
// anything after the list is read.
struct TFigurePieces {
    static constexpr int32_t kObjects = 1024;
    std::function<void(const TEntityLists&)> take;
    std::function<void()> atListEnd;
    size_t listEnd = 0;
};

// What a rewrite changes on the way from the file read to the file written: `definitions` is
// given the block definitions once they are all read, before anything is written; `figure` each
// piece of the figure's records in turn, in creation order, before it is written.
struct TRewriteEdit {
    std::function<void(std::span<TEntJwwBlockDef>)> definitions;
    std::function<void(const TEntityLists&)> figure;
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
    TBlockTreeState BlockTreeState = TBlockTreeState::LaidOut;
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

    // The top level's entities, their creation order counted by `n1` (the header's).
    TEntityLists TopLevel(int32_t& n1) {
        return {EntNo,   n1,       EntLine,  EntLineN,  EntEnko,  EntEnkoN,  EntTen,   EntTenN,
                EntMoji, EntMojiN, EntSunpo, EntSunpoN, EntSolid, EntSolidN, EntBlock, EntBlockN};
    }
    TConstEntityLists TopLevel(const int32_t& n1) const {
        return {EntNo,   n1,       EntLine,  EntLineN,  EntEnko,  EntEnkoN,  EntTen,   EntTenN,
                EntMoji, EntMojiN, EntSunpo, EntSunpoN, EntSolid, EntSolidN, EntBlock, EntBlockN};
    }
    // The top level's kinds alone, for walks that need no creation order (the body holds no
    // header count): its Entries() are empty.
    TConstEntityLists FigureKinds() const {
        static const int32_t kNoOrder = 0;
        return TopLevel(kNoOrder);
    }
    // The block definitions in use: EntBlockDefN bounded by the array.
    std::span<TEntJwwBlockDef> BlockDefs() { return {EntBlockDef.data(), BlockDefCount()}; }
    std::span<const TEntJwwBlockDef> BlockDefs() const {
        return {EntBlockDef.data(), BlockDefCount()};
    }
    size_t BlockDefCount() const { return BoundedCount(EntBlockDef, EntBlockDefN); }
    // The definition a tree node inserts: null for none (-1) or a number past the definitions in
    // use.
    const TEntJwwBlockDef* DefinitionOf(const TEntJwwBlockTree& node) const {
        if (node.defno < 0 || static_cast<size_t>(node.defno) >= BlockDefCount()) return nullptr;
        return &EntBlockDef[static_cast<size_t>(node.defno)];
    }

    // Keeps 0..63; any other value gives 0.
    void SetFileOutOption(int32_t n);

    void BindImageInit();

    // Limits of the block-insertion tree, far above any real drawing (whose trees hold thousands
    // of instances): at most this many nodes, and at most this many entities in the explosion
    // (the members of every node's definition, summed over the nodes). Only crafted nesting, such
    // as forty definitions each inserting the next twice, goes past them.
    static constexpr int64_t BlockTreeNodeLimit = int64_t{1} << 23;
    static constexpr int64_t BlockTreeEntityLimit = int64_t{1} << 24;

    // Rebuilds the block-insertion tree, the referenced marks and output numbers of the
    // definitions, and EntBlockNum, and sets BlockTreeState. A node whose definition already
    // stands on its path to the root is not expanded (a definition that holds itself has no
    // finite tree). Past either limit the tree stays empty, the state is TooLarge and the result
    // is false; the marks, the output numbers and EntBlockNum are still those of the whole
    // nesting, so a writer writes every definition the figure reaches. With MarksOnly everything
    // is decided as with LayOut, the result included, but no node is laid out (the state is
    // MarksOnly when the figure has insertions).
    bool MakeBlockTree(TBlockTreeNodes nodes = TBlockTreeNodes::LayOut);
    // MakeBlockTree(MarksOnly) for a figure whose top-level insertions, in EntBlock order, carry
    // the numbers `top`, whatever EntBlock holds: the marks, the output numbers, EntBlockNum, the
    // state and the result are those that the figure gives. No node can be laid out from numbers
    // alone, so there is no choice of nodes.
    bool MarkBlockTree(std::span<const uint32_t> top);
    // Whether the tree stands whole for the operations that read it: the extents, the counts and
    // explosion refuse a tree in any other state.
    bool BlockTreeLaidOut() const { return BlockTreeState == TBlockTreeState::LaidOut; }
    // The output number of definition number n: the first definition carrying n gives its ref_no
    // when it is referenced and n itself when not; 0 when no definition carries n. The writers
    // write such a number as the count of definitions they write, which no written definition
    // carries, so that the insertion names nothing in the file either.
    uint32_t ChangeBlockNo(uint32_t n) const;

    // ---- building (entities, dimensions, block definitions)
    //
    // A host fills a document entity by entity: AddEntPre, any AddEnt, AddBlkDef and AddBlk
    // operations, then AddEntPost (a document just emptied may skip AddEntPre). Attributes come as
    // plain integers: the group number `cn` is stored as it is, a layer group `lg` or layer `ly`
    // outside 0..15 becomes 0, the colour `co`, line type `tp` and width `wd` are taken in their
    // low bits and colours and line types pass the family's validators; `fl` holds building flags
    // that each kind turns into its own `sFlg` bits. Angles come in degrees and are stored in
    // radians, except text angles, which stay in degrees. Every operation reports success, lets
    // no failure escape and leaves every count as it was when it fails.
    //
    // The AddEnt operations append to the document's own arrays and to EntNo (counted by `hd.n1`),
    // growing each by 1000 records; the AddBlk operations append to the members of definition
    // `bdn` (an index into EntBlockDef) and to its mNo, growing them by 500. An array that is
    // shorter than its count needs (after a read or a trim) is grown as needed. The documents
    // offer the AddEnt operations, AddEntPre, AddEntPost and AddBlkDef without `hd`.

    // Gives EntNo and each entity array room for 1000 further records, and each of the first
    // `hd.n2` definitions room for 500 per member array. False when memory runs out; what was
    // grown keeps its room.
    bool AddEntPre(TArchiveCounts hd);
    // Closes a building bracket as the drawing document does: trims every array to its count and
    // rebuilds the block-insertion tree. False when trimming failed (the tree is rebuilt anyway).
    bool AddEntPost(TArchiveCounts hd);

    bool AddEntLine(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                    int32_t wd, int32_t fl, double px1, double py1, double px2, double py2);
    // Centre, radius, flattening, start angle, sweep and tilt; fl 0x08 makes a full circle.
    bool AddEntArc(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px, double py, double pr, double ph, double psa,
                   double pda, double pka);
    // `tp` is the marker code (-7..11, else 0); fl 0x08 makes a temporary point.
    bool AddEntTen(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px, double py, double pa, double pb);
    // A text by its start and end points. `tp` is the anchor code 1..9 (else 1); `ms` names a
    // text type (ms mod 10000 in 1..10) whose sizes and colour replace pw, ph, pd and co.
    bool AddEntMoji(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                    int32_t wd, int32_t fl, int32_t ms, double px1, double py1, double px2,
                    double py2, double pw, double ph, double pd, double pa, const Text& pf,
                    const Text& ps);
    // A text whose box point at anchor `tp` (1 bottom left .. 9 top right) is (px, py).
    bool AddEntMoji(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                    int32_t wd, int32_t fl, int32_t ms, double px, double py, double pw, double ph,
                    double pd, double pa, const Text& pf, const Text& ps);

    // Dimensions. Form 1: the value text by its corners, no auxiliary parts.
    bool AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3,
                     double py3, double px4, double py4, double pw, double ph, double pd, double pa,
                     const Text& pf, const Text& ps);
    // Form 2: the value text by a reference point.
    bool AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                     double py, double pw, double ph, double pd, double pa, const Text& pf,
                     const Text& ps);
    // Form 3: text by corners, with the auxiliary lines Ho1, Ho2 (present when ex3, ex4 are not
    // 0), the end points Te1, Te2 (ex5, ex6: 0 absent, 1 turned away from the other end, else
    // towards it) and the start points Kt1, Kt2 (present when ex7, ex8 are not 0).
    bool AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3,
                     double py3, double px4, double py4, double pw, double ph, double pd, double pa,
                     const Text& pf, const Text& ps, int32_t ex3, int32_t co3, int32_t tp3,
                     int32_t wd3, int32_t fl3, double px5, double py5, double px6, double py6,
                     int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7,
                     double py7, double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5,
                     int32_t wd5, int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6,
                     int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7,
                     int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,
                     int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10,
                     double pb8);
    // Form 4: form 3 with the value text by a reference point.
    bool AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                     double py, double pw, double ph, double pd, double pa, const Text& pf,
                     const Text& ps, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3,
                     int32_t fl3, double px5, double py5, double px6, double py6, int32_t ex4,
                     int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7, double py7,
                     double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5,
                     int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6,
                     int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7,
                     int32_t fl7, double px9, double py9, double pb7, int32_t ex8, int32_t co8,
                     int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8);
    // Form 5: form 4 with the auxiliary lines on the rays from Kt1 (px9, py9) through the first
    // end and from Kt2 (px10, py10) through the second, starting d1 from the start point and
    // running d2 past the dimension line.
    bool AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                     double py, double pw, double ph, double pd, double pa, const Text& pf,
                     const Text& ps, double d1, double d2, int32_t ex3, int32_t co3, int32_t tp3,
                     int32_t wd3, int32_t fl3, int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4,
                     int32_t fl4, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5,
                     double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6,
                     double pb6, int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7, int32_t fl7,
                     double px9, double py9, double pb7, int32_t ex8, int32_t co8, int32_t tp8,
                     int32_t wd8, int32_t fl8, double px10, double py10, double pb8);

    // Solids: four corners; `fc` is the fill colour (0..0xFFFFFF, else 0) kept when co is 10.
    bool AddEntSolid(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                     double py2, double px3, double py3, double px4, double py4);
    // The second point stands for the last three corners.
    bool AddEntSolid(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                     double py2);
    // The fourth corner is the first.
    bool AddEntSolid(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                     double py2, double px3, double py3);
    // Solid arcs (style 111): the whole ellipse, or a sector from psa over pda.
    bool AddEntSolidA(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                      int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                      double pka);
    bool AddEntSolidA(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                      int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                      double pka, double psa, double pda);
    // Style 101, variant by `tp`: 1 gives 0, 2 gives 5, 3 gives -1, anything else the whole
    // ellipse (100).
    bool AddEntSolidC(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                      int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                      double ph, double pka, double psa, double pda);
    // Style 106 when tp is 2, else 105, with the second radius `pri`.
    bool AddEntSolidD(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                      int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                      double pri, double ph, double pka, double psa, double pda);
    // An insertion of the definition numbered `bn` (0 .. EntBlockDefN - 1) at (px, py) with the
    // scales pbx, pby and rotation pa.
    bool AddEntBlock(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t bn, double px, double py, double pbx,
                     double pby, double pa);

    // Block definitions. A name's figure-kind tail starts at the first "@@SFIG" in any letter
    // case; names are compared on their base names (without the tail), case-sensitively.

    // The index of the first definition whose base name is that of `ps`; -1 when none.
    int32_t GetBlkNo(const Text& ps) const;
    // The number of definition `bdn`; -1 when `bdn` is not an index.
    int32_t GetBlkNumber(int32_t bdn) const;
    // `ps` when its base name is free, else base + "~" + n + tail with the least n that is free.
    Text GetBlkName(const Text& ps) const;
    // Appends a definition under a free variant of `ps` (given the tail "@@SfigorgFlag@@" and the
    // figure kind `bf` 1..4, else 4, when it has none), numbered one above the largest number.
    bool AddBlkDef(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, int32_t bf, const Text& ps);
    // Trims the arrays of definition `bdn` to their counts.
    void AddBlkDefPost(int32_t bdn);

    // The AddEnt operations' twins inside definition `bdn`; false with nothing changed when `bdn`
    // is not an index. AddBlkBlock also refuses an insertion that would make a definition hold
    // itself, directly or through other definitions.
    bool AddBlkLine(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                    int32_t wd, int32_t fl, double px1, double py1, double px2, double py2);
    bool AddBlkArc(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px, double py, double pr, double ph, double psa,
                   double pda, double pka);
    bool AddBlkTen(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                   int32_t wd, int32_t fl, double px, double py, double pa, double pb);
    bool AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                    int32_t wd, int32_t fl, int32_t ms, double px1, double py1, double px2,
                    double py2, double pw, double ph, double pd, double pa, const Text& pf,
                    const Text& ps);
    bool AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                    int32_t wd, int32_t fl, int32_t ms, double px, double py, double pw, double ph,
                    double pd, double pa, const Text& pf, const Text& ps);
    bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3,
                     double py3, double px4, double py4, double pw, double ph, double pd, double pa,
                     const Text& pf, const Text& ps);
    bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                     double py, double pw, double ph, double pd, double pa, const Text& pf,
                     const Text& ps);
    bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px3,
                     double py3, double px4, double py4, double pw, double ph, double pd, double pa,
                     const Text& pf, const Text& ps, int32_t ex3, int32_t co3, int32_t tp3,
                     int32_t wd3, int32_t fl3, double px5, double py5, double px6, double py6,
                     int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7,
                     double py7, double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5,
                     int32_t wd5, int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6,
                     int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7,
                     int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,
                     int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10,
                     double pb8);
    bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                     double py, double pw, double ph, double pd, double pa, const Text& pf,
                     const Text& ps, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3,
                     int32_t fl3, double px5, double py5, double px6, double py6, int32_t ex4,
                     int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7, double py7,
                     double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5,
                     int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6,
                     int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7,
                     int32_t fl7, double px9, double py9, double pb7, int32_t ex8, int32_t co8,
                     int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8);
    bool AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, double px1, double py1, double px2, double py2,
                     int32_t co2, int32_t tp2, int32_t wd2, int32_t fl2, int32_t ms, double px,
                     double py, double pw, double ph, double pd, double pa, const Text& pf,
                     const Text& ps, double d1, double d2, int32_t ex3, int32_t co3, int32_t tp3,
                     int32_t wd3, int32_t fl3, int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4,
                     int32_t fl4, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5,
                     double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6,
                     double pb6, int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7, int32_t fl7,
                     double px9, double py9, double pb7, int32_t ex8, int32_t co8, int32_t tp8,
                     int32_t wd8, int32_t fl8, double px10, double py10, double pb8);
    bool AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                     double py2, double px3, double py3, double px4, double py4);
    bool AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                     double py2);
    bool AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t fc, double px1, double py1, double px2,
                     double py2, double px3, double py3);
    bool AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                      int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                      double pka);
    bool AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t wd,
                      int32_t fl, int32_t fc, double px, double py, double pr, double ph,
                      double pka, double psa, double pda);
    bool AddBlkSolidC(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                      int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                      double ph, double pka, double psa, double pda);
    bool AddBlkSolidD(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                      int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                      double pri, double ph, double pka, double psa, double pda);
    bool AddBlkBlock(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp,
                     int32_t wd, int32_t fl, int32_t bn, double px, double py, double pbx,
                     double pby, double pa);

protected:
    // Cuts EntNo, every entity array and those of the first `hd.n2` definitions to their counts;
    // false when memory ran out.
    bool TrimToCounts(TArchiveCounts hd);

public:
    // (end of building)

    // ---- block explosion, moving, scaling, font names, counts, bound images

    // Replaces every block instance of the tree, as the last MakeBlockTree left it, by copies of
    // its definition's entities in world coordinates, appended in tree order; then removes the
    // tree, every definition and every insertion (their creation-order entries become (0, 0);
    // hd.n1 keeps its value, hd.n2 becomes 0). An empty tree changes nothing. False when memory
    // ran out part way: the copies so far stay, the blocks and the tree remain. False with
    // nothing changed when the tree is not laid out whole (BlockTreeLaidOut). `way` says how
    // texts and dimension texts are mapped.
    bool BlockExplode(TArchiveCounts hd, const TExplodeWay& way = {});
    // Appends one copy of e placed by the block transform (bx, by, b1 .. b4): a definition point
    // (u, v) goes to (b1 u + b2 v + bx, b3 u + b4 v + by). With lf false the copy takes layer
    // group l1 and layer l2, otherwise it keeps its own. False, with every count as it was, when
    // the kind's array or the creation-order list cannot grow. A text or dimension text is mapped
    // as `way` says.
    bool BlockExplodeLine(TArchiveCounts hd, double bx, double by, double b1, double b2, double b3,
                          double b4, const TEntJwwLine& e, bool lf, int32_t l1, int32_t l2);
    bool BlockExplodeEnko(TArchiveCounts hd, double bx, double by, double b1, double b2, double b3,
                          double b4, const TEntJwwEnko& e, bool lf, int32_t l1, int32_t l2);
    bool BlockExplodeTen(TArchiveCounts hd, double bx, double by, double b1, double b2, double b3,
                         double b4, const TEntJwwTen& e, bool lf, int32_t l1, int32_t l2);
    bool BlockExplodeMoji(TArchiveCounts hd, double bx, double by, double b1, double b2, double b3,
                          double b4, const TEntJwwMoji& e, bool lf, int32_t l1, int32_t l2,
                          const TExplodeWay& way = {});
    bool BlockExplodeSunpo(TArchiveCounts hd, double bx, double by, double b1, double b2, double b3,
                           double b4, const TEntJwwSunpo& e, bool lf, int32_t l1, int32_t l2,
                           const TExplodeWay& way = {});
    bool BlockExplodeSolid(TArchiveCounts hd, double bx, double by, double b1, double b2, double b3,
                           double b4, const TEntJwwSolid& e, bool lf, int32_t l1, int32_t l2);
    // Shift or scale (about (cx, cy)) every top-level entity; block definitions, the tree, the
    // header and the computed extents stay as they are.
    void MoveEntALL(double dx, double dy);
    void ScaleEntALL(double cx, double cy, double sc);

    // Position of a font name in FontNames (up to three leading "@" of s dropped), -1 when absent.
    int32_t GetFontNamesIndex(const Text& s) const;
    // Collects the distinct font names of the texts and dimensions of the figure and of every
    // definition into FontNames / FontNameN. A vertical-writing name (leading "@", up to three)
    // is stored without its "@", so "@X" and "X" are one font.
    void GetFontNames();
    // Element counts of the figure (n1 .. n8, ns1 .. ns8) and of the block instances of the tree
    // (the counters ending in a): by layer group lay1 and layer lay2 (-1: any), by pen colour
    // co1, by line type, point code or text type ty1. A count beyond the 32-bit range stays at
    // its largest value. False, with every count 0, when the block tree is not laid out whole
    // (BlockTreeLaidOut).
    bool GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                       int32_t& n4, int32_t& n5, int32_t& n6, int32_t& n7, int32_t& n8,
                       int32_t& n1a, int32_t& n2a, int32_t& n3a, int32_t& n4a, int32_t& n5a,
                       int32_t& n6a, int32_t& n7a) const;
    bool GetElementCNum(int32_t co1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                        int32_t& n5, int32_t& n6, int32_t& n7, int32_t& n8, int32_t& n1a,
                        int32_t& n2a, int32_t& n3a, int32_t& n4a, int32_t& n5a, int32_t& n6a,
                        int32_t& n7a, int32_t& ns1, int32_t& ns2, int32_t& ns3, int32_t& ns4,
                        int32_t& ns5, int32_t& ns6, int32_t& ns7, int32_t& ns8, int32_t& ns1a,
                        int32_t& ns2a, int32_t& ns3a, int32_t& ns4a, int32_t& ns5a, int32_t& ns6a,
                        int32_t& ns7a, int32_t& ns8a) const;
    bool GetElementTNum(int32_t ty1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                        int32_t& n5, int32_t& n6, int32_t& n7, int32_t& n8, int32_t& n1a,
                        int32_t& n2a, int32_t& n3a, int32_t& n4a, int32_t& n5a, int32_t& n6a,
                        int32_t& n7a, int32_t& ns1, int32_t& ns2, int32_t& ns3, int32_t& ns4,
                        int32_t& ns5, int32_t& ns6, int32_t& ns7, int32_t& ns8, int32_t& ns1a,
                        int32_t& ns2a, int32_t& ns3a, int32_t& ns4a, int32_t& ns5a, int32_t& ns6a,
                        int32_t& ns7a, int32_t& ns8a) const;

    // The bound-image list. An entry names a file in BindImageFolder, joined by plain
    // concatenation; it is packed when its name ends in ".gz" (any case), and its plain name is
    // the name without that extension. The list comes from files, so an entry whose name or
    // plain name is not a bare file name (IsBareFileName) is skipped: nothing is read, written or
    // deleted outside the folder by way of a name. A missing file is skipped; copy and delete
    // errors are ignored. The packed test of a name holding characters invalid in paths throws
    // EFileError (core/Files.h) out of Explode, Pack, Copy, DeleteGzFile and DeleteNonGzFile,
    // the entries before it handled. Only BindImagePack changes the list.
    //
    // The symbol document's images are never packed into its file: Explode only looks at the
    // names, and Pack names an unpacked entry name + ".gz" when both its file and that ".gz"
    // file exist. The drawing document unpacks and packs for real.
    virtual void BindImageExplode();
    virtual void BindImagePack();
    // Copies each entry's plain file into the folder dst, a name on this system (a "/" is
    // appended unless dst ends in one), replacing a file there. An empty dst names no folder:
    // nothing is copied.
    void BindImageCopy(const Text& dst);
    // Deletes each entry's file; only the packed ones; the plain files.
    void BindImageDeleteFile();
    void BindImageDeleteGzFile();
    void BindImageDeleteNonGzFile();
    // (end of explosion and lists)

protected:
    // The reading shell of the archive documents, on a document just emptied: opens the file as
    // `how` says, reads the header (`head(r)`), sets the library-wide state of the file read last
    // (`state()`), reads the rest (`body(r)`), frees the bytes, builds the block-insertion tree
    // and runs `after()`. A file that cannot be opened or a header that fails ends the read there
    // with false. A body that fails keeps what it read and gives false; so does a file cut short
    // or written while it was read, and a tree too large to lay out. `body(r, file)` may ask
    // file.Intact() itself, before it passes on what it read. `nodes` is passed to MakeBlockTree.
    // Every step runs under RunFileOperation.
    template <class Head, class State, class Body, class After>
    bool ReadArchiveFile(const Text& fileName, const TFileReading& how, Head&& head, State&& state,
                         Body&& body, After&& after,
                         TBlockTreeNodes nodes = TBlockTreeNodes::LayOut) {
        TFileBytes file;
        if (!file.Open(fileName, how)) return false;
        ByteReader& r = file.Reader();
        if (!RunFileOperation([&] { return head(r); })) return false;
        state();
        bool result = RunFileOperation([&] { return body(r, std::as_const(file)); });
        if (!file.Intact()) result = false;
        // The file's bytes are not needed for the tree: they go first.
        file.Free();
        // A tree too large to lay out fails the read: nothing may then measure or explode part
        // of it.
        if (!MakeBlockTree(nodes)) return false;
        if (!RunFileOperation([&] { return after(); })) result = false;
        return result;
    }

    // What BuildBlockTree works from: EntBlock's top-level insertions, whose nodes it lays out
    // or not as the TBlockTreeNodes says, or the numbers that the figure's top-level insertions
    // carry, in EntBlock order, from which it makes the marks only (there is no insertion to lay
    // a node out from).
    using TBlockTreeSource = std::variant<TBlockTreeNodes, std::span<const uint32_t>>;
    bool BuildBlockTree(TBlockTreeSource source);

    // The library-wide state of a symbol or .jcf file read last: its name, and no memo texts,
    // edit time or print scale of its own (those files hold none).
    static void SetReadState(const Text& fileName);

    // Whether an image-list name is packed (ends in ".gz", any case), and its plain name (without
    // that extension). Both throw EFileError for a name holding characters invalid in paths.
    static bool IsPackedImageName(const Text& name);
    static Text PlainImageName(const Text& name);

    // Reads the entity list and the block-definition section of an archive stream. `ver` gates
    // the record layouts; `tagBudget` < 0 reads everything, otherwise at most that many tags of
    // the entity list and the member lists together. Raises EIoError for a failure that ends the
    // read; what was read stays.
    // With `pieces` the figure is passed on in pieces (TFigurePieces) and `hd.n1` is left 0.
    void ReadSections(ByteReader& r, TArchiveCounts hd, int64_t tagBudget,
                      TFigurePieces* pieces = nullptr);
    // Reads the entity list of a stream again, from its count on, in pieces, as ReadSections with
    // `pieces` read it; nothing of the document but the top-level arrays and EntNo changes (they
    // hold each piece in turn and are empty after it), and nothing after the list is read.
    // Raises EIoError as ReadSections does.
    void ReadFigureAgain(ByteReader& r, int32_t ver, TFigurePieces& pieces);
    // Writes the entity list and the referenced block definitions as version `ver`, with the output
    // options. False when the document does not hold what its counts announce.
    bool WriteSections(ByteWriter& w, TArchiveCounts hd, int32_t ver);
    // The objects that WriteSections writes for the records of `l` (a dimension split below
    // version 420 counts as seven).
    static int64_t ObjectsWritten(const TConstEntityLists& l, int32_t ver, int32_t docVer);
    // WriteSections for a figure that comes in pieces rather than from the document: writes the
    // object count `objects`, then calls figure(write), which gives each piece of the figure to
    // write(piece) in creation order and returns false when it cannot give them all; then the
    // referenced definitions. False when figure gives false, when the pieces' objects are not
    // `objects`, or when the definitions do not hold what their counts announce.
    bool WriteSectionsInPieces(
        ByteWriter& w, TArchiveCounts hd, int32_t ver, int64_t objects,
        const std::function<bool(const std::function<void(const TConstEntityLists&)>&)>& figure);
    // Grows the library-wide extents by every top-level entity and every block instance of the
    // tree, widens a box that is a single point and copies it into myMinWx .. myMaxWy.
    // A large document is measured in pieces of about way.piece entities on several threads,
    // whose boxes are then taken in in order: the same box as one walk gives.
    void GrowExtents(const TExtentsWay& way = {});

    // Empties everything but the header, the bound-image folder, the two image switches and the
    // computed extents.
    void InitBody();
    // Releases every definition's member arrays.
    void FreeBlockDefs();
    // The 16 default layer groups and the 10 default text types.
    void SetDefaultTables();
};

} // namespace tarnuk
