#pragma once

// Where the QPainter canvas's tests leave their pictures, and measures taken on them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "render/qt/QtCanvas.h"

namespace tarnuk::testing {

// The build folder's picture folder, made when missing.
inline std::filesystem::path PngDir() {
    const std::filesystem::path dir = TARNUK_RENDER_PNG_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

// Every test leaves its picture there as name.png.
inline void SavePicture(const TQtCanvas& c, const std::string& name) {
    EXPECT_TRUE(c.SavePng((PngDir() / (name + ".png")).u16string()));
}

// Left, top, right, bottom of the pixels of exactly the colour (of every colour but white for
// -1); all -1 when there is none.
inline std::array<int32_t, 4> PixelBounds(const TQtCanvas& c, int32_t color) {
    constexpr int32_t White = 0xFFFFFF;
    std::array<int32_t, 4> b = {-1, -1, -1, -1};
    for (int32_t y = 0; y < c.Image().height(); ++y)
        for (int32_t x = 0; x < c.Image().width(); ++x) {
            const int32_t p = c.PixelColor(x, y);
            if (color < 0 ? p == White : p != color) continue;
            if (b[0] < 0 || x < b[0]) b[0] = x;
            if (b[1] < 0) b[1] = y;
            if (x > b[2]) b[2] = x;
            b[3] = y;
        }
    return b;
}

} // namespace tarnuk::testing
