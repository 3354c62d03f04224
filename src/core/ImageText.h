#pragma once

#include "platform/Text.h"

#include <cstdint>

namespace tarnuk {

// Image references held in texts: "^@BM" + file + "," + width, optionally "," + height, then up
// to seven more comma-separated fields (reals r1, r2, r3, r4, integers i1, i2, i3). The image
// lies with the text's start point as its bottom-left corner, width by height in document
// units; when drawn, r4 is its rotation in degrees, r1..r3 select and scale the shown part of
// the picture, and the integers are carried along.

// Takes an image reference apart; it touches no file. The outputs start as file empty, width 0,
// height 0, r1 0, r2 0, r3 1, r4 0, i1 i2 i3 -1, and stay so for a text that does not begin with
// "^@BM" or holds no comma (result true). Otherwise file is what lies between "^@BM" and the
// first comma, and the fields after it are read in order (reals by TextToReal, integers by
// TextToInt, so an empty or invalid field gives 0); with one field the height is the width.
// The result is true for the plain form (at most width and height: the picture fitted into its
// box) and false for the extended form (more fields; fields after i3 are ignored). When i1 is
// no longer -1 at the end, an i2 or i3 that is still -1 becomes 0.
bool ParseImageText(const Text& text, Text& file, double& width, double& height, double& r1,
                    double& r2, double& r3, double& r4, int32_t& i1, int32_t& i2, int32_t& i3);

} // namespace tarnuk
