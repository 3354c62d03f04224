#pragma once

// The drawing document: one .jww file in memory. The shared archive body behind a large header of
// drawing settings and the drawing's tables.

#include <array>
#include <cstdint>
#include <vector>

#include "docs/ArchiveDocument.h"
#include "platform/Text.h"

namespace tarnuk {

// The header record. The member initialisers are the values of an emptied document (DataInit);
// DataDefaultSet gives the defaults of a new drawing. Most fields are carried: read, kept and
// written back without being interpreted. The eight-entry zoom-jump arrays hold jumps 1..8 at
// indices 0..7.
struct TEntJwwHeader {
    Text jwID;         // "JwwData." once read or written
    int32_t jwVer = 0; // 220..700 as read; FileOut does not change it
    Text strMemo;      // kept exactly as read (line breaks are CR LF)
    int32_t nZumen = 0;
    int32_t nWriteGLay = 0;
    int32_t lnSunpou1 = 0, lnSunpou2 = 0, lnSunpou3 = 0, lnSunpou4 = 0, lnSunpou5 = 0;
    int32_t nMaxDrawWid = 0;
    bool bSenHaba100 = false;   // derived from nMaxDrawWid when read
    int32_t nMaxDrawWidBak = 0; // derived from nMaxDrawWid when read
    double DPPrtGenten_x = 0, DPPrtGenten_y = 0;
    double dPrtBairitsu = 1.0;
    int32_t nPrtSet = 0;
    int32_t nMemoriMode = 0;
    double dMemoriHyoujiMin = 1.0;
    double dMemoriX = 1.0, dMemoriY = 1.0;
    double DpMemoriKjTen_x = 0, DpMemoriKjTen_y = 0;
    double dKageLevel = 0, dKageIdo = 0;
    int32_t nKage9_15JiFlg = 0;
    double dKabeKageLevel = 0;
    double dTenkuuZuLevel = 0, dTenkuuZuEnkoR = 0; // from 300
    int32_t nMMTani3D = 0;
    double dBairitsu = 1.0;
    double DPGenten_x = 0, DPGenten_y = 0;
    double dHanniBairitsu = 1.0;
    double DPHanniGenten_x = 0, DPHanniGenten_y = 0;
    std::array<double, 8> dZoomJumpBairitsu{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    std::array<double, 8> DPZoomJumpGenten_x{};
    std::array<double, 8> DPZoomJumpGenten_y{};
    std::array<int32_t, 8> nZoomJumpGLay{-1, -1, -1, -1, -1, -1, -1, -1}; // -1: none
    double dDm11 = 0, dDm12 = 0, dDm13 = 0;
    int32_t lnDm1 = 0;
    double dDm21 = 0, dDm22 = 0;
    double dMojiBG = 0;
    int32_t nMojiBG = 0;
    std::array<double, 10> adFukusenSuuchi{};
    double dRyougawaFukusenTomeDe = 0;
    int32_t nDrawGamenTen = 0, nDrawPrtTen = 0, nBitMapFirstDraw = 0, nGyakuDraw = 0;
    int32_t nGyakuSearch = 0, nColorPrint = 0, nLayJunPrint = 0, nColJunPrint = 0;
    int32_t nPrtRenzoku = 0, nPrtKyoutsuuGray = 0;
    int32_t nPrtDispOnlyNonDraw = 0; // 0..9; packed with nPrtDpi in the file
    int32_t nPrtDpi = 0;             // from 600
    int32_t lnDrawTime = 0;          // seconds; from 223 like the eye settings
    int32_t nEyeInit = 0;
    int32_t dEye_H_Ichi_1 = 0, dEye_H_Ichi_2 = 0, dEye_H_Ichi_3 = 0; // integers despite the prefix
    double dEye_Z_Ichi_1 = 0, dEye_Y_Ichi_1 = 0, dEye_Z_Ichi_2 = 0, dEye_Y_Ichi_2 = 0;
    double dEye_V_Ichi_3 = 0;
    double dSenNagasaSnpou = 0, dBoxSunpouX = 0, dBoxSunpouY = 0, dEnHankeiSnpou = 0; // from 225
    int32_t nSolidNinniColor = 0, SolidColor = 0;                                     // from 230
    double dMojiSizeX = 0, dMojiSizeY = 0;
    double dMojiKankaku = 0;
    int32_t nMojiColor = 0;
    int32_t nMojiShu = 0;
    double dMojiSeiriGyouKan = 0, dMojiSeiriSuu = 0;
    int32_t nMojiKijunZureOn = 0;
    double adMojiKijunZureX0 = 0, adMojiKijunZureX1 = 0, adMojiKijunZureX2 = 0;
    double adMojiKijunZureY0 = 0, adMojiKijunZureY1 = 0, adMojiKijunZureY2 = 0;
    int32_t n1 = 0; // entries of EntNo in use (not in the file's header)
    int32_t n2 = 0; // block definitions (not in the file's header)

    bool operator==(const TEntJwwHeader&) const = default;
};

// Fixed table sizes of a drawing. The reader and DataDefaultSet give the tables these lengths;
// the writer needs at least these.
inline constexpr size_t kJwwLayerGroups = 16;
inline constexpr size_t kJwwLayers = 256;        // entry g * 16 + l: layer l of group g
inline constexpr size_t kJwwPens = 10;           // entry i: colour number i (0: background)
inline constexpr size_t kJwwDashTypes = 8;       // line types 2..9
inline constexpr size_t kJwwRandomLines = 5;     // line types 11..15
inline constexpr size_t kJwwWideDashTypes = 4;   // line types 16..19
inline constexpr size_t kJwwNamedColors = 257;   // entry k (1..256): colour number 100 + k
inline constexpr size_t kJwwNamedLineTypes = 33; // entry k (1..32): line type 30 + k
inline constexpr size_t kJwwTextTypes = 10;      // text types 1..10

class TJwwData : public TArchiveDocument<TEntJwwHeader> {
public:
    TJwwData();
    ~TJwwData() override;

    TJwwData(const TJwwData&) = delete;
    TJwwData& operator=(const TJwwData&) = delete;

    // The layer groups (EntLgrp) and text types (EntMoj) are the body's.
    std::vector<TEntJwwLayer> EntLay;
    std::vector<TEntJwwColorNo> EntCol;
    std::vector<TEntJwwLineTypeNo> EntLtp1;
    std::vector<TEntJwwRandomLineNo> EntLtp2;
    std::vector<TEntJwwLineTypeNo> EntLtp3;
    std::vector<TEntJwwColorExNo> EntColS;
    std::vector<TEntJwwLineTypeExNo> EntLtpS;

    // Empties the document: no table entries, no entities, the header numbers 0 but the scales
    // 1.0 and the zoom-jump groups -1. Keeps BindImageFolder, the two image switches and the
    // computed extents.
    void DataInit();
    // Releases every block definition's member arrays, then DataInit.
    void DataFree();
    // The default header (but n1 and n2) and the nine tables at their fixed sizes with their
    // default entries; entities and definitions stay.
    void DataDefaultSet();

    // True when the file opens, begins with "JwwData." and holds a version of 220..700.
    bool FileCheck(const Text& fileName);
    // The reading operations take the file as `how` says (core/StreamedFile.h): by default in
    // pieces; a file cut short while it is read gives false.
    //
    // Empties the document and reads only the header and tables.
    bool FileHeaderIn(const Text& fileName, const TFileReading& how = {});
    // Empties the document and reads the whole file with its image tail, setting the library-wide
    // file name, memo, drawing time and print scale from the header.
    bool FileIn(const Text& fileName, const TFileReading& how = {});
    // As FileIn, but reads at most zMaxN object tags, no image tail, and leaves the library-wide
    // state alone.
    bool FilePrevIn(const Text& fileName, int32_t zMaxN, const TFileReading& how = {});
    // Writes the document as version ver, exactly as given, with the image tail from 700. True
    // when the whole file was written; a failure leaves no file and keeps an earlier file of that
    // name. Changes only jwID and the exf marks of the image list.
    bool FileOut(const Text& fileName, int32_t ver);

    // The bound-image files, as the symbol document has them (TArchiveBody), but for real:
    // FileIn writes the tail's images into BindImageFolder as they stand in the file;
    // BindImageExplode unpacks every packed entry's gzip file into its plain name beside it,
    // replacing a file there, each distinct name once per call. Damaged or non-gzip data, or
    // images larger than BindImageUnpackLimit in all, write nothing and keep an earlier plain
    // file. The entries keep their ".gz" names.
    void BindImageExplode() override;
    // Packs every plain entry's file into name + ".gz" (replacing a file there) and gives the
    // entry that name; the plain file stays. A failed packing writes nothing and keeps the name.
    void BindImagePack() override;
    // The most bytes that one BindImageExplode unpacks, all images together: a packed file that
    // would go past it is taken as damaged (a gzip bomb would otherwise fill memory and disk).
    // 1 GiB is far beyond the images a drawing carries (the image tail holds below 2 GiB per
    // file).
    int64_t BindImageUnpackLimit = int64_t{1} << 30;

    // The extents of the figure, into the library-wide ExtMinX .. ExtMaxY and myMinWx .. myMaxWy.
    // The box starts at the first entity of the first kind that has any (lines, arcs, points,
    // texts, dimensions, solids, insertions); without one it grows from the values it held.
    // False, with nothing changed, when the block tree is not laid out whole
    // (BlockTreeLaidOut): extents are never taken from part of the instances.
    bool GetMinMaxZahyo(const TExtentsWay& way = {});
    // Width and height in millimetres of the paper of Enthd.nZumen.
    void GetPaperSize(double& px, double& py) const;

    // Copies the drawing's pens into GAtt: ColorSource 1 the screen set, 2 the print set, any
    // other value none; for a positive ColorSource also sets BackScheme (and GAtt's scheme) to
    // black or white after colour 0 when that is clearly dark or light. Does nothing without pens
    // (EntCol empty) or without GAtt.
    void FileColorSet();
    // Copies the drawing's line types into GAtt's line-type slots with the screen (LtypeSource 1)
    // or print (2) pitches; any other LtypeSource, no line types (EntLtp1 empty) or no GAtt:
    // nothing.
    void FileLtypeSet();
    // Loads the layer table of GAtt (reset first): each layer's mode from its group's and its own
    // state (0 hidden, else 1 dimmed, else normal), its scale the reciprocal of the group's scale
    // (1.0 where that is unusable) and the group and layer names in the labels. Nothing without
    // GAtt.
    void SetGAttLayer() const;

private:
    void ClearTables();
    // Gives the tables their fixed sizes and reads the header; raises EIoError.
    void ReadHeader(ByteReader& r);
    // Writes the header for version ver; false when a table is below its fixed size.
    bool WriteHeader(ByteWriter& w, int32_t ver);
    bool ReadFile(const Text& fileName, int64_t tagBudget, bool setState, const TFileReading& how);
    // Reads the image tail into the bound-image list (and the bound-image folder); false when
    // the tail cannot be what it announces, or `source` was written while an image was read.
    bool ReadImageTail(ByteReader& r, const TFileBytes& source);
    // Marks the images that texts refer to and writes the tail; false when an image file cannot
    // be embedded whole.
    bool WriteImageTail(ByteWriter& w);
};

} // namespace tarnuk
