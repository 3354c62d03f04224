#pragma once

// The conversion engine: converts the content of one document into a document of another format,
// with the rounding settings of the conversion.

#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace tarnuk {

class TJwcData;
class TJwkData;
class TJwwData;
class TJwsData;
class TJcfData;

class TJwTrans {
public:
    TJwTrans();
    virtual ~TJwTrans();

    TJwTrans(const TJwTrans&) = delete;
    TJwTrans& operator=(const TJwTrans&) = delete;

    // Background setting of the conversion into drawing documents.
    int32_t bkColor = 0;
    // The documents converted between; set by the caller, never owned.
    TJwcData* P_JWC = nullptr;
    TJwkData* P_JWK = nullptr;
    TJwwData* P_JWW = nullptr;
    TJwsData* P_JWS = nullptr;
    TJcfData* P_JCF = nullptr;

    // Coordinates on a grid of 10^-k (k clamped to 0..6).
    void SetKeta(int32_t k);
    // Not 0: truncate toward zero instead of rounding half away from zero.
    void SetMarume(int32_t m);
    // Not 0: keep entities that collapse on rounding.
    void SetLenZero(int32_t l);
    // Snapping tolerance 10^-d + 1e-12 (d clamped to 0..6).
    void SetSeido(int32_t d);
    int32_t GetKeta() const;
    int32_t GetMarume() const;
    int32_t GetLenZero() const;
    int32_t GetSeido() const;

    // ---- the conversions of the old formats; each empties its target with the target's
    // DataInit and rebuilds it. The curve number runs on from one conversion to the next. A .jcf
    // target gets 1.0 for a group scale that is not greater than 0 or not finite (its file could
    // not be read back with such a scale); the other targets take the scales as they stand.

    // The old symbol document P_JWK into the symbol document P_JWS: coordinates divided by the
    // source's scale (UsableJwkScale: 1.0 for one its reader would not have kept), on the grid;
    // extents copied from the source (GetMinMaxZahyo beforehand).
    void JWKtoJWSobj();
    // JWKtoJWSobj for a caller that needs P_JWK no more: each kind of its records is freed as
    // soon as it has been converted, so that the two documents are never held whole at once, and
    // P_JWK is emptied with its DataFree at the end. P_JWS is the same as JWKtoJWSobj gives.
    void JWKtoJWSobjAndFree();
    // P_JWK into the .jcf document P_JCF, as JWKtoJWSobj with base point (0, 0) and no extents.
    void JWKtoJCFobj();
    // The old drawing P_JWC into P_JCF: coordinates as held, on the grid; base point at the
    // centre of the paper.
    void JWCtoJCFobj();
    // P_JWC into P_JWS: as JWCtoJCFobj, with every coordinate but radii on multiples of 1e-12
    // and the base point at the centre of the source's extents (GetMinMaxZahyo beforehand).
    void JWCtoJWSobj();
    // P_JWC into the drawing document P_JWW: the drawing header and its tables from the old
    // header, its layer groups and layers and fixed tables (screen colours by bkColor); the
    // entities as JWCtoJWSobj gives them, moved so that the centre of the paper is the origin.
    void JWCtoJWWobj();

    // ---- record copies between the archive documents: every entity, block definition with its
    // members, the block-insertion tree and its marks, unchanged but for texts naming an image
    // in the bound-image folder ("^@BM%temp%"), which lose that mark. The target is emptied by its
    // DataInit and gets version 420, the source's group scales and a header of its own; a .jcf
    // target gets 1.0 for a scale that is not greater than 0 or not finite.

    // P_JWS into P_JCF, with the source's base point; extents 0.
    void JWStoJCFobj();
    // P_JWW into P_JCF, base point (0, 0); extents 0.
    void JWWtoJCFobj();
    // P_JWW into P_JWS, base point (0, 0); the extents the drawing last stored (myMinWx ..).
    void JWWtoJWSobj();

    // ---- value operations of the conversions

    // x to a multiple of 1/keta: half away from zero, or toward zero with marume. Zero gives -0.
    double RoundKeta(float x) const;
    // The same with factor f and halves always away from zero.
    static double RoundByFactor(float x, double f);
    // An old colour number as a pen colour: 1..6 kept, 7 gives 9, anything else 1.
    static int32_t JwcPenColor(int32_t color);
    // The curve number of an old line from its second flag byte; runs on across conversions.
    int32_t CurveNoFromFlag(uint8_t flag);
    static uint16_t LineSFlg(uint8_t flg1, uint8_t flg2, uint8_t flg3);
    static uint16_t ArcSFlg(uint8_t flg1, uint8_t flg2, uint8_t flg3);
    static uint16_t TenSFlg(uint8_t flg1, uint8_t flg2);
    static uint16_t MojiSFlg(uint8_t flg1, uint8_t flg2);

    double Keta() const { return keta; }
    double Seido() const { return seido; }
    int32_t CurveNo() const { return curveNo; }
    const Text& MojiFont() const { return mojiFont; }

private:
    double keta = 1000.0;
    bool marume = false;
    bool lzero = false;
    double seido = 0.0;
    int32_t curveNo = 0;
    Text mojiFont;
};

} // namespace tarnuk
