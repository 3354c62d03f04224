#pragma once

// Colours between the Windows colour value of the document files (0x00BBGGRR: red in the low
// byte) and the ARGB value of the drawing surface (0xAARRGGBB). Sums that leave the 32-bit range
// wrap around, as the 32-bit arithmetic of the files' home platform did.

#include <cstdint>

namespace tarnuk {

// red + green * 256 + blue * 65536, no masking.
int32_t RgbToColorRef(int32_t red, int32_t green, int32_t blue);

// 0xFF000000 + red * 65536 + green * 256 + blue, modulo 2^32.
uint32_t RgbToArgb(int32_t red, int32_t green, int32_t blue);

// The four bytes of an ARGB value, alpha from the top.
void SplitArgb(uint32_t argb, int32_t& alpha, int32_t& red, int32_t& green, int32_t& blue);

// Alpha 255 with red, green and blue from the low, second and third bytes of c (the top byte is
// ignored) for c >= 0. For a negative c the byte terms keep the sign of c (remainders truncate
// toward zero) and the sum wraps modulo 2^32.
uint32_t ColorRefToArgb(int32_t c);

// RgbToColorRef of the red, green and blue of an ARGB value; alpha is dropped.
int32_t ArgbToColorRef(uint32_t argb);

} // namespace tarnuk
