#pragma once

#include "platform/Text.h"

#include <cstdint>
#include <span>

namespace tarnuk {

// Text routines: case, search and parts by 0-based positions in UTF-16 code units, surrogate
// pairs, conversions between texts and bytes (system code page 932, UTF-8, UTF-16LE,
// hexadecimal), fixed-size byte fields, cleaning, full-width conversion and splitting.
// Apart from the case mapping none of them fails on any input.

// --- Case, search and parts ---

// Upper- and lower-case, unit by unit, so that the length never changes.
Text UpperText(const Text& text);
Text LowerText(const Text& text);

// Position of the first occurrence of sub in text (case-sensitive); -1 when it does not occur
// or sub is empty.
int32_t TextIndexOf(const Text& sub, const Text& text);

// The text from index to its end; empty at or past the end. A negative index counts as 0.
Text TextFrom(const Text& text, int32_t index);

// At most count units from index; empty at or past the end or for a count below 1. A negative
// index counts as 0.
Text TextPart(const Text& text, int32_t index, int32_t count);

// Number of characters, a surrogate pair counting once.
int32_t TextCharCount(const Text& text);

// -1 outside the text; 1 for the first and 2 for the second unit of a surrogate pair, 0 for any
// other unit. Pairs are those a scan from the start finds, which the unit and its two neighbours
// decide (constant time); a lone surrogate is an ordinary unit.
int32_t SurrogatePartAt(const Text& text, int32_t index);

// The n-th (1-based) of the words separated by single blanks (U+0020), possibly empty; when the
// text has fewer than n blanks, or n < 1, the text after its last blank.
Text NthWord(const Text& text, int32_t n);

// Splits a path at "\" and "/" (a doubled "\\" or "//" is one break) into parts[0..h], clearing
// them first; when a break would pass part h, part h is cleared and reused, so that it ends up
// with the last part. Returns the index of the last part (the number of breaks, at most h).
// Nothing is written beyond part h nor beyond the span; with no part at all the result is -1.
int32_t SplitPath(const Text& path, std::span<Text> parts, int32_t h);

// SplitPath for a name on this system, where "/" is the only delimiter ("\" is a character of a
// name there, and "//" one break).
int32_t SplitSystemPath(const Text& path, std::span<Text> parts, int32_t h);

// --- Byte arrays and encodings ---

// True for a lead byte of a double-byte character in the library's own byte rules on
// system-code-page text (fixed fields, byte measures): 0x80..0x9F and 0xE0..0xFD. This is wider
// than the codec's lead range (0x80 and 0xFD count here), and these rules stay as they are.
constexpr bool IsAnsiLeadByte(uint8_t b) {
    return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
}

// The text in the system code page (932), without a terminating zero; characters the code
// page cannot hold become "?".
Bytes TextToAnsiBytes(const Text& text);
// TextToAnsiBytes into out, which is emptied first (its capacity is kept).
void TextToAnsiBytes(const Text& text, Bytes& out);

// The text of system-code-page bytes, up to the first zero byte.
Text AnsiBytesToText(std::span<const uint8_t> bytes);
// AnsiBytesToText into out, which is emptied first (its capacity is kept).
void AnsiBytesToText(std::span<const uint8_t> bytes, Text& out);

// Byte count of the text in the system code page, up to its first NUL character.
int32_t AnsiByteLength(const Text& text);

// Number of bytes before the first zero byte; the whole length when there is none.
int32_t ByteStringLength(std::span<const uint8_t> bytes);

// Writes the text into a fixed field of size bytes: zero-filled first (blank-filled for
// TextToAnsiFieldBlank), then the code-page bytes up to size, leaving out a double-byte
// character that would not fit whole. A text that fits exactly has no terminator. Nothing is
// written beyond size bytes nor beyond the span.
void TextToAnsiField(const Text& text, int32_t size, std::span<uint8_t> field);
void TextToAnsiFieldBlank(const Text& text, int32_t size, std::span<uint8_t> field);

// Sets the first count bytes (at most the span's length) to value.
void FillBytes(uint8_t value, int32_t count, std::span<uint8_t> bytes);

// Copies at most h units of the text into units[0..h-1] and a NUL unit after them, so that an
// array of h + 1 units always ends in a NUL. h is limited to the span; nothing is written for
// h < 0.
void TextToWideArray(std::span<char16_t> units, int32_t h, const Text& text);

// UTF-16 little-endian, two bytes per unit, no terminator.
Bytes TextToUtf16Bytes(const Text& text);

// Little-endian unit pairs (an odd last byte is ignored), up to the first NUL unit.
Text Utf16BytesToText(std::span<const uint8_t> bytes);
// Utf16BytesToText into out, which is emptied first (its capacity is kept).
void Utf16BytesToText(std::span<const uint8_t> bytes, Text& out);

// UTF-8 without byte-order mark or terminator; a lone surrogate becomes U+FFFD.
Bytes TextToUtf8Bytes(const Text& text);

// UTF-8 up to the first zero byte; "?" when those bytes are not well-formed UTF-8.
Text Utf8BytesToText(std::span<const uint8_t> bytes);

// Each byte before the first zero byte as two upper-case hexadecimal digits.
Text BytesToHex(std::span<const uint8_t> bytes);

// The value of a hexadecimal digit (0-9, A-F, a-f); -1 for any other character.
constexpr int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    return -1;
}

// The byte that the two hexadecimal digits spell, high first; -1 when either is no digit.
constexpr int HexByteValue(char32_t high, char32_t low) {
    const int h = HexDigitValue(high), l = HexDigitValue(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// The text read two characters at a time as hexadecimal bytes (an invalid pair, and a final
// single character, give 0), followed by one zero byte.
Bytes HexToBytes(const Text& text);

Text TextToUtf8Hex(const Text& text);
Text Utf8HexToText(const Text& text);

// --- Cleaning and conversion ---

// Without the control characters (units below U+0020).
Text StripControls(const Text& text);

// Without blanks (U+0020), full-width blanks (U+3000) and control characters.
Text StripBlanks(const Text& text);

// Without the two-character codes "^m" and backslash-n and without control characters, also
// where removing some brings others together ("^^mm"); a non-empty text of which nothing is left
// becomes " ".
Text StripLineCodes(const Text& text);

// Half-width to full-width as dimension values show it: voiced half-width kana pairs become one
// character, printable ASCII its full-width form (the double quote, apostrophe and backslash
// become U+201D, U+2019 and U+FFE5, the blank U+3000), half-width kana and marks full-width.
Text ToFullWidth(const Text& text);

} // namespace tarnuk
