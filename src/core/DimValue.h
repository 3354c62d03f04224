#pragma once

#include "core/BlockMapping.h"
#include "platform/Text.h"

#include <cstdint>

namespace tarnuk {

// Settings bits of a dimension's value text (the flags word).
inline constexpr int32_t DimFullWidth = 0x08;    // number and mark in full-width characters
inline constexpr int32_t DimMetres = 0x10;       // value in metres; the unit is then "ｍ"
inline constexpr int32_t DimUnit = 0x20;         // append the unit ("ｍ" or "mm")
inline constexpr int32_t DimGrouped = 0x40;      // thousands separators, trailing zeros cut
inline constexpr int32_t DimFixed = 0x80;        // fixed decimals (with DimGrouped: zeros kept)
inline constexpr int32_t DimTruncate = 0x100;    // alone: truncate
inline constexpr int32_t DimRoundUp = 0x200;     // alone: round up; both or neither: half up
inline constexpr int32_t DimMarkBefore = 0x400;  // the mark before the number
inline constexpr int32_t DimMarkAfter = 0x800;   // the mark after it (when DimMarkBefore is clear)
inline constexpr int32_t DimDecimalsUnit = 4096; // (flags div 4096) mod 10 = number of decimals

// Bits of the marks word.
inline constexpr int32_t DimMarkRadius = 0x100;   // "R"
inline constexpr int32_t DimMarkDiameter = 0x200; // "φ" (when DimMarkRadius is clear)

// The value text of a dimension whose line (x1, y1)-(x2, y2) is mapped by the transform (with
// its divisor): the mapped length times the factor (a factor not above 0 counts as 1), in
// metres with DimMetres, rounded to the flags' decimals and mode and written as the flags say,
// with the locale's separators. With DimGrouped the trailing zeros are cut only after the
// locale's decimal separator, so a "." that groups thousands is never taken for one.
Text FormatDimValue(int32_t flags, int32_t marks, double x1, double y1, double x2, double y2,
                    double factor, const BlockTransform& m);

} // namespace tarnuk
