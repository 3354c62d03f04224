#pragma once

#include "platform/Text.h"

#include <cstdint>
#include <span>

namespace tarnuk {

// The system code page 932 (Shift-JIS with the Microsoft extensions), decoded and encoded as
// Windows does. Conversion goes one sequence at a time, so it never fails:
// - decoding: a lead byte 0x81..0x9F or 0xE0..0xFC followed by a trail byte 0x40..0x7E or
//   0x80..0xFC is one double-byte sequence; every other byte stands alone. A sequence that the
//   code page does not hold (also a lead byte without a trail byte) gives Cp932Replacement.
// - encoding: a character the code page cannot hold, a surrogate pair and a lone surrogate each
//   give one "?".
// The byte ranges here are the codec's; the library's own byte-level rules (lead bytes
// 0x80..0x9F and 0xE0..0xFD) are separate and live with the routines that apply them.

// Windows' default character for code page 932 when decoding.
inline constexpr char16_t Cp932Replacement = u'\u30FB';

Text Cp932ToText(std::span<const uint8_t> bytes);
// Cp932ToText into out, which is emptied first (its capacity is kept).
void Cp932ToText(std::span<const uint8_t> bytes, Text& out);
// Decodes bytes that are code page 932 as a whole: false (out emptied) when any sequence is one the
// code page does not hold (a lead byte without its trail byte included).
bool Cp932ToTextExactly(std::span<const uint8_t> bytes, Text& out);
// True for a byte that begins a two-byte character of the code page (the byte after it belongs to
// that character, whatever it is).
constexpr bool IsCp932LeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// True when the code page holds the character (U+0000..U+FFFF, no surrogate): it encodes to
// bytes of its own, not to "?".
bool Cp932Holds(char16_t unit);
Bytes TextToCp932(const Text& text);
// TextToCp932 into out, which is emptied first (its capacity is kept).
void TextToCp932(const Text& text, Bytes& out);

} // namespace tarnuk
