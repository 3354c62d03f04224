#pragma once

#include "platform/Text.h"

#include <cstdint>
#include <string_view>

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

// The mark that begins an image reference, and the one of an image in the document's
// bound-image folder ("^@BM%temp%" + file + ...).
inline constexpr std::u16string_view kImageMark = u"^@BM";
inline constexpr std::u16string_view kTempImageMark = u"^@BM%temp%";

// Whether the text begins with "^@BM" (case matters), so that it refers to a picture.
bool IsImageText(const Text& text);
// Whether the text begins with "^@BM%temp%" (case matters).
bool IsTempImageText(const Text& text);

// The file name of an image in the bound-image folder: the name between "^@BM%temp%" and the
// first comma (or the end); empty for any other text.
Text TempImageName(const Text& text);

// "^@BM%temp%" + rest as "^@BM" + rest; any other text unchanged (as the writers' option and the
// old-format writers store such texts).
Text CutTempMark(const Text& text);

// As CutTempMark, and the name keeps only its file-name part (FileNameOf), so that a name such as
// "..\x.jpg" or "C:x.jpg" no longer reaches out of the folder it was meant for; the fields after
// the name are kept. Any other text unchanged. Used by the conversions, which take the image out
// of the bound-image folder.
Text CutTempMarkToFileName(const Text& text);

// An image reference "^@BM" + name + "," ... with the name cut to its file-name part; a text
// that does not begin with "^@BM" or holds no comma after it unchanged.
Text ImageTextWithFileName(const Text& text);

// An image reference "^@BM" file "," width ["," height ["," further fields]] with its width and
// height multiplied by a (written anew by RealToText; a size that is not a number gives 0); the
// further fields unchanged. Any other text unchanged.
Text ScaleImageSizes(const Text& s, double a);

} // namespace tarnuk
