#pragma once

#include "platform/Text.h"

#include <cstdint>

namespace tarnuk {

// How long a text is when drawn with a given character width and spacing, and where its box
// lies around a reference point. Widths, spacings and heights share one unit (millimetres for
// texts). A half-width character (U+0020..U+007E, U+FF61..U+FF9F) takes half the character width
// and, after it, half the spacing; a control character (below U+0020) takes no width; a
// surrogate pair is one character and never half-width. The lengths are computed in extended
// precision and stored as doubles step by step.

// True when the text, compared as a string by code units, lies between " " and "~" or between
// U+FF61 and U+FF9F, both ends included. Meant for a text of one character (or one surrogate
// pair); for a longer text the string comparison decides as it falls.
bool IsHalfWidth(const Text& text);

// The length of a horizontal run: every character adds `width` (half of it when half-width,
// nothing when a control character), and the spacing follows every character but the last
// (halved after a half-width character; a control character still gets it). 0 for an empty text.
double TextRunWidth(const Text& text, double width, double spacing);

// The length of a vertical column in which every character counts in full:
// n * size + (n - 1) * spacing for n = TextCharCount(text) characters; -spacing for an empty
// text.
double TextColumnWidth(const Text& text, double size, double spacing);

// The text's width in half-width units: 1 per half-width character, 2 per other character from
// U+0020 up (a surrogate pair is one), 0 per control character.
int32_t HalfWidthUnits(const Text& text);

// The gaps of a text in half-width units: over every character but the last, 1 for a
// half-width character and 2 for any other (a surrogate pair is one). 0 for a text of one
// character or none.
int32_t HalfWidthGapUnits(const Text& text);

// The length measured on the text's bytes in the system code page: a lead byte (0x80..0x9F,
// 0xE0..0xFD) and its trail byte add `width`, any other byte adds width / 2, and the spacing
// (halved after a single byte) follows every character that has a byte after it. A lead byte in
// the last position counts as a whole double-byte character. A character the code page cannot
// hold, a surrogate pair too, is one "?" byte. 0 for an empty text.
double SjisTextWidth(const Text& text, double width, double spacing);

// Anchor codes 0..8 name the point of a text's box that a reference point stands for, row by
// row from the bottom: 0 bottom-left, 1 bottom-centre, 2 bottom-right, 3..5 middle, 6..8 top.
// The box is `length` along the text's base line and `height` across it, turned by `degrees`
// about the reference point. A code outside 0..8 stands for the bottom-left corner.

// The start point (bottom-left corner) of the box whose point at `code` is (x, y).
void AnchorToStart(int32_t code, double x, double y, double length, double height, double degrees,
                   double& startX, double& startY);

// The point at code `to` of the box whose point at code `from` is (x, y); (x, y) itself when the
// codes are equal. To code 2 gives the end of the base line.
void AnchorToAnchor(int32_t from, int32_t to, double x, double y, double length, double height,
                    double degrees, double& outX, double& outY);

} // namespace tarnuk
