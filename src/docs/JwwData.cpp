/*
 * Gives a drawing document its emptied and its default state and measures its figure. Emptying
 * clears the tables and returns the header to its initialisers, while the default set fills the
 * header and tables from the constants here, leaving entities and definitions alone. Table
 * positions carry meaning, as an entry's index determines its colour number or line type.
 * Measuring picks one starting point from the entities and then grows the library-wide box over
 * the figure, which needs a block tree that is laid out whole.
 */
#include "docs/JwwData.h"

#include "core/Geometry.h"
#include "core/NumberText.h"
#include "core/PaperSize.h"
#include "core/SharedState.h"

namespace tarnuk {

TJwwData::TJwwData() {
    DataInit();
}

TJwwData::~TJwwData() {
    DataFree();
}

// Clears the seven tables a drawing adds; the layer groups and text types belong to the body.
void TJwwData::ClearTables() {
    EntLay.clear();
    EntCol.clear();
    EntLtp1.clear();
    EntLtp2.clear();
    EntLtp3.clear();
    EntColS.clear();
    EntLtpS.clear();
}

void TJwwData::DataInit() {
    InitBody();
    ClearTables();
    Enthd = TEntJwwHeader{};
}

void TJwwData::DataFree() {
    // The definitions' member arrays are released before DataInit empties the document.
    FreeBlockDefs();
    DataInit();
}

namespace {

void SetDefaultHeader(TEntJwwHeader& h) {
    // The two counts describe entities and definitions that stay, so they are carried across the
    // reset.
    const int32_t n1 = h.n1;
    const int32_t n2 = h.n2;
    // A full reset comes first, so a field not named below gets its initialiser and not a value of
    // the previous drawing.
    h = TEntJwwHeader{};
    h.n1 = n1;
    h.n2 = n2;
    h.jwID = u"JwwData.";
    h.jwVer = 600;
    h.lnSunpou1 = 2001112;
    h.lnSunpou2 = 5;
    h.lnSunpou3 = 50150030;
    h.lnSunpou4 = 10000000;
    h.lnSunpou5 = 4100;
    // The reader derives bSenHaba100 and nMaxDrawWidBak from this field, so the three defaults
    // belong together and should be changed together.
    h.nMaxDrawWid = -300;
    h.bSenHaba100 = true;
    h.nMaxDrawWidBak = 100;
    h.dMemoriHyoujiMin = 15.0;
    h.dMemoriX = 5.0;
    h.dMemoriY = 5.0;
    h.dKageLevel = 1.5;
    h.dKageIdo = 36.0;
    h.dTenkuuZuEnkoR = 100.0;
    h.nMojiBG = 1;
    // Gives 50, 100, 150 and so on up to 500 for the tenth entry.
    for (size_t i = 0; i < h.adFukusenSuuchi.size(); ++i)
        h.adFukusenSuuchi[i] = 50.0 * static_cast<double>(i + 1);
    h.nColorPrint = 1;
    h.nLayJunPrint = 1;
    h.nColJunPrint = 1;
    h.nPrtDpi = 1;
    h.dEye_H_Ichi_1 = -4500;
    h.dEye_H_Ichi_2 = -4500;
    h.dEye_H_Ichi_3 = -4500;
    h.dEye_Z_Ichi_1 = 2000.0;
    h.dEye_Y_Ichi_1 = 1000000.0;
    h.dEye_Z_Ichi_2 = 1000000.0;
    h.dEye_Y_Ichi_2 = 1000000.0;
    // arctan(1 / sqrt(2)) in degrees, the elevation of an isometric view.
    h.dEye_V_Ichi_3 = 35.2643896827547;
    h.nSolidNinniColor = 10;
    h.SolidColor = 0xC0C0C0;
    h.dMojiSizeX = 3.0;
    h.dMojiSizeY = 3.0;
    h.dMojiKankaku = 0.5;
    h.nMojiColor = 2;
    h.nMojiShu = 3;
    h.adMojiKijunZureX0 = -1.0;
    h.adMojiKijunZureY0 = -1.0;
    h.adMojiKijunZureY2 = 1.0;
}

// The pattern repeats every unitDot bits: 0xFE3FFE3F with 16 is FE3F twice. segments tells how
// many leading entries of pitches are in use, so "dashed" has 2 for {6, 1.5} and the other eight
// are 0; a continuous line has none.
struct TNamedLineType {
    const char16_t* name;
    uint32_t pattern;
    int32_t unitDot, pitch, prtPitch, segments;
    std::array<double, 10> pitches;
};

// The index is the entry k of EntLtpS, and entry k is line type 30 + k, so "dashed" at index 2 is
// line type 32. Inserting or reordering rows would renumber the types.
constexpr TNamedLineType kNamedLineTypes[17] = {
    {u"Ltype_0", 0xFFFFFFFF, 32, 1, 10, 0, {}},
    {u"continuous", 0xFFFFFFFF, 32, 1, 10, 0, {}},
    {u"dashed", 0xFE3FFE3F, 16, 1, 15, 2, {6, 1.5}},
    {u"dashed spaced", 0xF00FF00F, 16, 1, 24, 2, {6, 6}},
    {u"long dashed dotted", 0xFFFBBFFF, 32, 1, 15, 4, {12, 1.5, 0.25, 1.5}},
    {u"long dashed double-dotted", 0xFFEEEFFF, 32, 1, 17, 6, {12, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"long dashed triplicate-dotted",
     0xFFBBBBFF,
     32,
     1,
     19,
     8,
     {12, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"dotted", 0x10101010, 8, 1, 7, 2, {0.25, 1.5}},
    {u"chain", 0xFFFDBFFF, 32, 1, 19, 4, {12, 1.5, 3.5, 1.5}},
    {u"chain double dash", 0xFFF6DFFF, 32, 1, 24, 6, {12, 1.5, 3.5, 1.5, 3.5, 1.5}},
    {u"dashed dotted", 0xFFE083FF, 32, 1, 9, 4, {6, 1.5, 0.25, 1.5}},
    {u"double-dashed dotted", 0xFC7FF11F, 32, 1, 17, 6, {6, 1.5, 6, 1.5, 0.25, 1.5}},
    {u"dashed double-dotted", 0xFF8421FF, 32, 1, 11, 6, {6, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"double-dashed double-dotted",
     0xF8FF888F,
     32,
     1,
     19,
     8,
     {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"dashed triplicate-dotted",
     0xFE10843F,
     32,
     1,
     13,
     8,
     {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"double-dashed triplicate-dotted",
     0xF9FF249F,
     32,
     1,
     20,
     10,
     {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"undefined", 0xFFFFFFFF, 32, 1, 10, 0, {}},
};

struct TNamedColor {
    const char16_t* name;
    int32_t color;
};

// Entry k is colour number 100 + k, so "red" at index 2 is 102. Its value is 0x0000FF because red
// is in the low byte.
constexpr TNamedColor kNamedColors[17] = {
    {u"Color_0", 0x000000},    {u"black", 0x000000},     {u"red", 0x0000FF},
    {u"green", 0x00FF00},      {u"blue", 0xFF0000},      {u"yellow", 0x00FFFF},
    {u"magenta", 0xFF00FF},    {u"cyan", 0xFFFF00},      {u"white", 0xFFFFFF},
    {u"deeppink", 0x8000C0},   {u"brown", 0x4080C0},     {u"orange", 0x0080FF},
    {u"lightgreen", 0x80C080}, {u"lightblue", 0xFF8000}, {u"lavender", 0xFF4080},
    {u"lightgray", 0xC0C0C0},  {u"darkgray", 0x808080},
};

} // namespace

void TJwwData::DataDefaultSet() {
    SetDefaultHeader(Enthd);
    // The layer groups and text types as in a symbol document, but group 0 is the write group.
    SetDefaultTables();
    // Has to come after SetDefaultTables, which would otherwise overwrite the state of group 0.
    EntLgrp[0].anGLay = 3;

    EntLay.assign(kJwwLayers, TEntJwwLayer{2, 0, Text()});
    // Marks the first layer of each group, at indices 0, 16, 32 up to 240, as entry g * 16 + l is
    // layer l of group g. The others keep state 2.
    for (size_t i = 0; i < kJwwLayers; i += 16)
        EntLay[i].aanLay = 3;

    // Colours are Windows colour values: red in the low byte.
    EntCol = {
        {0xFFFFFF, 1, 0xFFFFFF, 1, 0.1},  {0xC0C000, 1, 0xFFFF00, 8, 0.2},
        {0x000000, 1, 0x000000, 17, 0.3}, {0x00C000, 1, 0x00FF00, 25, 0.4},
        {0x00C0C0, 1, 0x00FFFF, 34, 0.5}, {0xC000C0, 1, 0xFF00FF, 42, 0.5},
        {0xFF0000, 2, 0xFF0000, 51, 0.5}, {0x808000, 3, 0x808000, 59, 0.5},
        {0x8000FF, 5, 0x0000FF, 68, 0.5}, {0xC0C0C0, 1, 0x808080, 1, 0.1},
    };

    // Patterns with the top bit set do not fit an int32_t initialiser in braces. The cast keeps
    // the bits, so 0xFFFFFFFF is stored as -1.
    const auto pattern = [](uint32_t bits) { return static_cast<int32_t>(bits); };
    // Index i is line type i + 2, which makes these eight the types 2 to 9.
    EntLtp1 = {
        {pattern(0x99999999), 4, 1, 10},  {pattern(0xC3C3C3C3), 8, 1, 10},
        {pattern(0xE7E7E7E7), 8, 1, 10},  {pattern(0xF99FF99F), 16, 1, 10},
        {pattern(0xFFF99FFF), 32, 1, 10}, {pattern(0xF24FF24F), 16, 1, 10},
        {pattern(0xFFF24FFF), 32, 1, 10}, {pattern(0x22222222), 4, 1, 10},
    };
    // Index i is line type i + 16, for types 16 to 19.
    EntLtp3 = {
        {pattern(0xFFF99FFF), 32, 2, 20},
        {pattern(0xFFF24FFF), 32, 2, 20},
        {pattern(0xFFFE7FFF), 32, 2, 20},
        {pattern(0xFFFE7FFF), 32, 4, 40},
    };
    // One pattern serves all five random lines, types 11 to 15; they differ in the numbers after
    // it.
    const int32_t random = pattern(0xCCB2B32A);
    EntLtp2 = {
        {random, 1, 3, 1, 5},  {random, 1, 4, 1, 10}, {random, 2, 5, 2, 15},
        {random, 2, 6, 2, 20}, {random, 2, 7, 2, 25},
    };

    EntColS.assign(kJwwNamedColors, TEntJwwColorExNo{});
    for (size_t k = 0; k < kJwwNamedColors; ++k) {
        TEntJwwColorExNo& c = EntColS[k];
        // Entries 17 to 256 have no row in the table and get grey with a numbered name, "Color_17"
        // to "Color_256".
        if (k < 17) {
            c.astrUDColorName = kNamedColors[k].name;
            c.aPenColor = kNamedColors[k].color;
            // Entry 0 lies outside the colour numbers 101 to 356, and it alone has a print value
            // set apart from the table.
            c.aPrtPenColor = k == 0 ? 400 : kNamedColors[k].color;
        } else {
            c.astrUDColorName = u"Color_" + IntToText(static_cast<int32_t>(k));
            c.aPenColor = 0xC0C0C0;
            c.aPrtPenColor = 0xC0C0C0;
        }
        c.anPenWidth = 18;
        c.anPrtPenWidth = 18;
        c.adPrtTenHankei = 0.18;
    }

    EntLtpS.assign(kJwwNamedLineTypes, TEntJwwLineTypeExNo{});
    for (size_t k = 0; k < kJwwNamedLineTypes; ++k) {
        TEntJwwLineTypeExNo& t = EntLtpS[k];
        // Entries 17 to 32, line types 47 to 62, share one dashed default and differ only in name.
        if (k < 17) {
            const TNamedLineType& d = kNamedLineTypes[k];
            t.astrUDLTypeName = d.name;
            t.alLType = pattern(d.pattern);
            t.anTokushuSenUintDot = d.unitDot;
            t.anTokushuSenPich = d.pitch;
            t.anPrtTokushuSenPich = d.prtPitch;
            t.anUDLTypeSegment = d.segments;
            t.aadUDLTypePitch = d.pitches;
        } else {
            // Capital T here, unlike entry 0.
            t.astrUDLTypeName = u"LType_" + IntToText(static_cast<int32_t>(k));
            t.alLType = pattern(0xC3C3C3C3);
            t.anTokushuSenUintDot = 8;
            t.anTokushuSenPich = 1;
            t.anPrtTokushuSenPich = 48;
            t.anUDLTypeSegment = 2;
            // Assigns the whole array, so the eight entries after the two used segments become 0.
            t.aadUDLTypePitch = {6, 6};
        }
    }
}

// ---- extents

void TJwwData::GetPaperSize(double& px, double& py) const {
    // The namespace is needed: the bare name would find this member instead of the free function.
    tarnuk::GetPaperSize(Enthd.nZumen, px, py);
}

bool TJwwData::GetMinMaxZahyo(const TExtentsWay& way) {
    // Comes before any start or growth, so a refusal changes no extents.
    if (!BlockTreeLaidOut()) return false;
    // The box starts at the first entity (index 0 of its array) of the first kind that has any.
    // A kind with entities ends the choice, also when its first text starts nothing; then, and
    // without any entity, the box grows from whatever the library-wide extents held.
    const auto start = [](double x, double y) {
        ExtentsStart(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, x, y, 1.0);
    };
    // Both are tested because count and array length can differ while a document is being built: a
    // count of 0 with spare entries means no entity, and an empty array has no index 0 to read.
    const auto has = [](const auto& array, int32_t count) { return count > 0 && !array.empty(); };
    if (has(EntLine, EntLineN)) {
        start(EntLine[0].start_x, EntLine[0].start_y);
    } else if (has(EntEnko, EntEnkoN)) {
        start(EntEnko[0].start_x, EntEnko[0].start_y);
    } else if (has(EntTen, EntTenN)) {
        start(EntTen[0].start_x, EntTen[0].start_y);
    } else if (has(EntMoji, EntMojiN)) {
        const TEntJwwMoji& e = EntMoji[0];
        // A text whose two ends coincide, or one running from (0, 0) to (0.01, 0.01), gives no
        // usable position. With (5, 5) to (5, 5) as the first text, the box is not restarted.
        const bool skipped =
            SamePoint(e.start_x, e.start_y, e.end_x, e.end_y) ||
            (SamePoint(e.start_x, e.start_y, 0, 0) && SamePoint(e.end_x, e.end_y, 0.01, 0.01));
        if (!skipped) start(e.start_x, e.start_y);
    } else if (has(EntSunpo, EntSunpoN)) {
        // A dimension starts the box from its own line, Sen.
        start(EntSunpo[0].Sen.start_x, EntSunpo[0].Sen.start_y);
    } else if (has(EntSolid, EntSolidN)) {
        // For a solid arc too: there start_x, start_y is the centre.
        start(EntSolid[0].start_x, EntSolid[0].start_y);
    } else if (has(EntBlock, EntBlockN)) {
        // An insertion starts the box from its own reference point, not from a member of its
        // definition.
        start(EntBlock[0].DPKijunTen_x, EntBlock[0].DPKijunTen_y);
    }
    // Runs in every case, as the start supplies just one point and the figure's full range comes
    // from here.
    GrowExtents(way);
    return true;
}

} // namespace tarnuk
