#include "core/Colors.h"

namespace tarnuk {

namespace {

// The low 32 bits of a sum, as a signed value.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

} // namespace

int32_t RgbToColorRef(int32_t red, int32_t green, int32_t blue) {
    return Wrap32(int64_t{red} + int64_t{green} * 256 + int64_t{blue} * 65536);
}

uint32_t RgbToArgb(int32_t red, int32_t green, int32_t blue) {
    return static_cast<uint32_t>(int64_t{0xFF000000} + int64_t{red} * 65536 + int64_t{green} * 256 +
                                 int64_t{blue});
}

void SplitArgb(uint32_t argb, int32_t& alpha, int32_t& red, int32_t& green, int32_t& blue) {
    alpha = static_cast<int32_t>(argb >> 24);
    red = static_cast<int32_t>((argb >> 16) & 0xFF);
    green = static_cast<int32_t>((argb >> 8) & 0xFF);
    blue = static_cast<int32_t>(argb & 0xFF);
}

uint32_t ColorRefToArgb(int32_t c) {
    // C++ division truncates toward zero and % takes the sign of the dividend, as the rule asks.
    const int64_t r = c % 256;
    const int64_t g = (c / 256) % 256;
    const int64_t b = (c / 65536) % 256;
    return static_cast<uint32_t>(int64_t{0xFF000000} + r * 65536 + g * 256 + b);
}

int32_t ArgbToColorRef(uint32_t argb) {
    int32_t a = 0, r = 0, g = 0, b = 0;
    SplitArgb(argb, a, r, g, b);
    return RgbToColorRef(r, g, b);
}

} // namespace tarnuk
