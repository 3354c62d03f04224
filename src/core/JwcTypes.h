#pragma once

// Records of the old DOS-era formats (.jwk symbol files, .jwc drawing files), the family's default
// colour and line type, the ten default text types and the validators.
//
// Coordinates are single-precision floats in the file's units. The layer byte `lay` holds
// layer + 16 * layer group. In the files the line record is packed; here every record is a plain
// struct read and written field by field.

#include <array>
#include <cstdint>

#include "platform/Text.h"

namespace tarnuk {

struct TEntJwcLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t typ = 0; // line type, 1..9 or 11..18 valid
    uint8_t col = 0; // colour, 1..6 valid
    uint8_t lay = 0;
    uint8_t flg1 = 0, flg2 = 0, flg3 = 0;

    bool operator==(const TEntJwcLine&) const = default;
};

// Arc or ellipse, counter-clockwise from st to et (degrees); a difference of 0 or 360 is a whole
// circle. h is the flattening, tt the tilt.
struct TEntJwcArc2 {
    float x = 0, y = 0, r = 0, h = 0, st = 0, et = 0, tt = 0;
    uint8_t typ = 0;
    uint8_t col = 0;
    uint8_t lay = 0;
    uint8_t flg1 = 0, flg2 = 0, flg3 = 0;

    bool operator==(const TEntJwcArc2&) const = default;
};

struct TEntJwcTen {
    float x = 0, y = 0;
    uint8_t lay = 0;
    uint8_t col = 0;
    uint8_t flg1 = 0, flg2 = 0;

    bool operator==(const TEntJwcTen&) const = default;
};

struct TEntJwcMoji2 {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // base line
    int32_t p = 0;                        // position of the characters in the file's text area
    uint8_t no = 0;                       // text type
    uint8_t lay = 0;
    uint8_t flg1 = 0, flg2 = 0;
    Text s;

    bool operator==(const TEntJwcMoji2&) const = default;
};

struct TEntJwcVten {
    float x = 0, y = 0;
    uint8_t lay = 0;

    bool operator==(const TEntJwcVten&) const = default;
};

// Sizes in tenths of a millimetre.
struct TEntJwcMojiType {
    uint16_t penNo = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t dist = 0;

    bool operator==(const TEntJwcMojiType&) const = default;
};

struct TEntJwcLayerGroup {
    float scale = 0;
    uint8_t srchF = 0;
    uint8_t dispF = 0;
    uint8_t w_lay = 0;
    Text name;

    bool operator==(const TEntJwcLayerGroup&) const = default;
};

struct TEntJwcLayer {
    uint8_t srchF = 0;
    uint8_t dispF = 0;
    Text name;

    bool operator==(const TEntJwcLayer&) const = default;
};

// A default text type; sizes in millimetres.
struct TJwcTextType {
    int32_t pen = 0;
    double width = 0;
    double height = 0;
    double spacing = 0;

    bool operator==(const TJwcTextType&) const = default;
};

extern int32_t JwcDefColor;
extern int32_t JwcDefLtype;
// Element k is text type k + 1.
extern std::array<TJwcTextType, 10> JwcTextTypes;

void InitJwcDefaults();

// Keeps 1..6; anything else becomes the low byte of JwcDefColor.
void CheckJwcColor(uint8_t& color);
// Keeps 1..6; anything else becomes the low 16 bits of JwcDefColor.
void CheckJwcColorW(uint16_t& color);
// The colour as CheckJwcColor; the line type kept when 1..9 or 11..18, else the low byte of
// JwcDefLtype.
void CheckJwcColorLtype(uint8_t& color, uint8_t& ltype);

} // namespace tarnuk
