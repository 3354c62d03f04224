#pragma once

// Records of the archive family (.jws symbol files, .jww drawing files, .jcf files), the family's
// default colour and line type with their validators, and the text-variable lookup.
//
// In the files these records are packed (fields back to back, no gaps). Here they are plain
// structs: the record layer reads and writes them field by field, so the in-memory layout never
// matters. Value records copy deeply: strings and arrays are standard containers.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace tarnuk {

// The attribute block that heads every entity.
struct TEntJwwAttr {
    uint32_t lGroup = 0;   // group number; the curve attribute is lGroup = 1
    uint8_t nPenStyle = 0; // line type (points: 1 or 100 marker; texts 1..9; solids >100 solid arc)
    uint16_t nPenColor = 0;
    uint16_t nPenWidth = 0; // hundredths of a millimetre; 0 = the pen table's width
    uint16_t nLayer = 0;    // 0..15 within the layer group
    uint16_t nGLayer = 0;   // layer group 0..15
    uint16_t sFlg = 0;      // flag word, carried unchanged by readers and writers

    bool operator==(const TEntJwwAttr&) const = default;
};

struct TEntJwwLine {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0;
    double end_x = 0, end_y = 0;

    bool operator==(const TEntJwwLine&) const = default;
};

// Arc, circle, ellipse or elliptic arc; angles in radians.
struct TEntJwwEnko {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0; // centre
    double dHankei = 0;              // radius along the tilt direction
    double radKaishiKaku = 0;        // start angle
    double radEnkoKaku = 0;          // sweep
    double radKatamukiKaku = 0;      // tilt
    double dHenpeiRitsu = 0;         // flattening (1 for a circle)
    uint32_t bZenEnFlg = 0;          // 1 whole circle or ellipse

    bool operator==(const TEntJwwEnko&) const = default;
};

struct TEntJwwTen {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0;
    uint32_t bKariten = 0; // 1 temporary point
    uint32_t nCode = 0;    // marker code (att.nPenStyle == 100)
    double radKaitenKaku = 0;
    double dBairitsu = 0;

    bool operator==(const TEntJwwTen&) const = default;
};

struct TEntJwwMoji {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0; // bottom-left of the box
    double end_x = 0, end_y = 0;     // bottom-right
    uint32_t nMojiShu = 0;           // text type; modulo 10000, 1..10 names a document text type
    double dSizeX = 0, dSizeY = 0;
    double dKankaku = 0;
    double degKakudo = 0; // degrees
    Text strFontName;
    Text str;

    bool operator==(const TEntJwwMoji&) const = default;
};

struct TEntJwwSunpo {
    TEntJwwAttr att;
    TEntJwwLine Sen;
    TEntJwwMoji Moji;
    uint16_t bSxfMode = 0; // 0: no SXF parts
    TEntJwwLine Ho1, Ho2;
    TEntJwwTen Te1, Te2, Kt1, Kt2;

    bool operator==(const TEntJwwSunpo&) const = default;
};

// Four corners, or (att.nPenStyle > 100) a solid arc: centre, radius, flattening, tilt, start,
// sweep and a shape value or second radius.
struct TEntJwwSolid {
    TEntJwwAttr att;
    double start_x = 0, start_y = 0;
    double end_x = 0, end_y = 0;
    double DPoint2_x = 0, DPoint2_y = 0;
    double DPoint3_x = 0, DPoint3_y = 0;
    uint32_t Color = 0; // Windows colour value, used when att.nPenColor is 10

    bool operator==(const TEntJwwSolid&) const = default;
};

struct TEntJwwBlock {
    TEntJwwAttr att;
    double DPKijunTen_x = 0, DPKijunTen_y = 0;
    double dBairitsuX = 0, dBairitsuY = 0;
    double radKaitenKaku = 0;
    uint32_t nNumber = 0; // nNumber of the inserted definition

    bool operator==(const TEntJwwBlock&) const = default;
};

// One entry of a creation-order list: entity kind and index in that kind's array.
struct TEntJwwNo {
    int32_t EntType = 0;
    int32_t EntNo = 0;

    bool operator==(const TEntJwwNo&) const = default;
};

struct TEntJwwBlockDef {
    TEntJwwAttr att;
    uint32_t nNumber = 0;
    uint32_t bRefferd = 0;
    uint32_t dtime = 0;
    Text strName;
    int32_t N = 0;
    std::vector<TEntJwwNo> mNo;
    int32_t mLineN = 0, mEnkoN = 0, mTenN = 0, mMojiN = 0, mSunpoN = 0, mSolidN = 0, mBlockN = 0;
    std::vector<TEntJwwLine> mLine;
    std::vector<TEntJwwEnko> mEnko;
    std::vector<TEntJwwTen> mTen;
    std::vector<TEntJwwMoji> mMoji;
    std::vector<TEntJwwSunpo> mSunpo;
    std::vector<TEntJwwSolid> mSolid;
    std::vector<TEntJwwBlock> mBlock;
    bool ref_flag = false; // reached from the figure by the last block-tree build
    int32_t ref_no = -1;   // output number among the referenced definitions

    bool operator==(const TEntJwwBlockDef&) const = default;
};

// A text that many records show and none changes: copies share one instance, so a block tree of
// millions of instances holds each definition's name once. Reads as the text it holds. One
// pointer wide (the count of its holders lives beside the text), which keeps a tree node small.
class TSharedText {
public:
    TSharedText() = default;
    TSharedText(Text text) : shared_(text.empty() ? nullptr : new TShared{std::move(text)}) {}
    TSharedText(const char16_t* text) : TSharedText(Text(text)) {}
    TSharedText(const TSharedText& other) noexcept : shared_(other.shared_) {
        if (shared_) shared_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    TSharedText(TSharedText&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    TSharedText& operator=(TSharedText other) noexcept {
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~TSharedText() {
        if (shared_ && shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete shared_;
    }

    const Text& str() const { return shared_ ? shared_->text : Empty(); }
    operator const Text&() const { return str(); }
    bool empty() const { return !shared_; }
    size_t size() const { return str().size(); }

    friend bool operator==(const TSharedText& a, const TSharedText& b) {
        return a.shared_ == b.shared_ || a.str() == b.str();
    }
    friend bool operator==(const TSharedText& a, const Text& b) { return a.str() == b; }
    friend bool operator==(const TSharedText& a, const char16_t* b) { return a.str() == b; }

private:
    struct TShared {
        const Text text;
        std::atomic<size_t> holders{1};
    };
    static const Text& Empty() {
        static const Text empty;
        return empty;
    }
    TShared* shared_ = nullptr;
};

// One node of a document's block-insertion tree. A block-heavy figure has about as many nodes as
// entities, so the node is kept small.
struct TEntJwwBlockTree {
    TEntJwwAttr att;
    int32_t level = 0;
    int32_t parent = -1;
    uint32_t no = 0;
    int32_t defno = -1;
    TSharedText name; // the definition's strName
    double x = 0, y = 0;
    // Definition (u, v) to document: X = x + r1*u + r2*v, Y = y + r3*u + r4*v.
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0;

    bool operator==(const TEntJwwBlockTree&) const = default;
};
static_assert(sizeof(TEntJwwBlockTree) == 88);

struct TBindImageType {
    Text Fname; // ends in ".gz" while packed
    int32_t Fsize = 0;
    bool exf = false;

    bool operator==(const TBindImageType&) const = default;
};

// Tables of the drawing document.

struct TEntJwwLayerGroup {
    int32_t anGLay = 0;
    int32_t anWriteLay = 0;
    double adScale = 0;
    int32_t anGLayProtect = 0;
    Text aStrGLayName;

    bool operator==(const TEntJwwLayerGroup&) const = default;
};

struct TEntJwwLayer {
    int32_t aanLay = 0;
    int32_t aanLayProtect = 0;
    Text aStrLayName;

    bool operator==(const TEntJwwLayer&) const = default;
};

struct TEntJwwColorNo {
    int32_t aPenColor = 0;
    int32_t anPenWidth = 0;
    int32_t aPrtPenColor = 0;
    int32_t anPrtPenWidth = 0;
    double adPrtTenHankei = 0;

    bool operator==(const TEntJwwColorNo&) const = default;
};

struct TEntJwwLineTypeNo {
    int32_t alLType = 0;
    int32_t anTokushuSenUintDot = 0;
    int32_t anTokushuSenPich = 0;
    int32_t anPrtTokushuSenPich = 0;

    bool operator==(const TEntJwwLineTypeNo&) const = default;
};

struct TEntJwwRandomLineNo {
    int32_t alLType = 0;
    int32_t anRandSenWide = 0;
    int32_t anTokushuSenPich = 0;
    int32_t anPrtRandSenWide = 0;
    int32_t anPrtTokushuSenPich = 0;

    bool operator==(const TEntJwwRandomLineNo&) const = default;
};

struct TEntJwwColorExNo {
    int32_t aPenColor = 0;
    int32_t anPenWidth = 0;
    Text astrUDColorName;
    int32_t aPrtPenColor = 0;
    int32_t anPrtPenWidth = 0;
    double adPrtTenHankei = 0;

    bool operator==(const TEntJwwColorExNo&) const = default;
};

struct TEntJwwLineTypeExNo {
    int32_t alLType = 0;
    int32_t anTokushuSenUintDot = 0;
    int32_t anTokushuSenPich = 0;
    int32_t anPrtTokushuSenPich = 0;
    Text astrUDLTypeName;
    int32_t anUDLTypeSegment = 0; // at most 10 are used
    // Segment lengths; odd-numbered segments (from 1) are dashes, even-numbered gaps.
    std::array<double, 10> aadUDLTypePitch{};

    bool operator==(const TEntJwwLineTypeExNo&) const = default;
};

struct TEntJwwMojiType {
    double adMojiX = 0;
    double adMojiY = 0;
    double adMojiD = 0;
    int32_t anMojiCol = 0;

    bool operator==(const TEntJwwMojiType&) const = default;
};

// Entity kinds: the values of TEntJwwNo::EntType. 0 is an empty creation-order entry.
inline constexpr int32_t EntTypeNone = 0;
inline constexpr int32_t EntTypeLine = 1;
inline constexpr int32_t EntTypeEnko = 2;
inline constexpr int32_t EntTypeTen = 3;
inline constexpr int32_t EntTypeMoji = 4;
inline constexpr int32_t EntTypeSunpo = 5;
inline constexpr int32_t EntTypeSolid = 6;
inline constexpr int32_t EntTypeBlock = 7;
inline constexpr int32_t EntTypeBlockDef = 8; // a definition's own attribute, only when written

// The archive class name of an entity kind 1..8; empty for any other kind.
const char16_t* JwwClassName(int32_t entType);

// The family's replacements for invalid values; 1 each after InitJwwDefaults.
extern int32_t JwwDefColor;
extern int32_t JwwDefLtype;
// 1 switches text-variable replacement on; 0 after InitJwwDefaults.
extern int32_t TextVarEnabled;

void InitJwwDefaults();

// Keeps 1..10 and 101..356; anything else becomes the low 16 bits of JwwDefColor.
void CheckJwwColor(uint16_t& color);
// The colour as CheckJwwColor; the line type kept when 1..9, 11..19 or 31..62, else the low
// 8 bits of JwwDefLtype.
void CheckJwwColorLtype(uint16_t& color, uint8_t& ltype);

// Replaces a text that begins with "%%" by the value of the first text variable whose name is the
// whole text, while text variables are switched on.
void ExpandTextVar(Text& text);

} // namespace tarnuk
