#pragma once

// File names as the system holds them: bytes, mostly UTF-8 but not always (a zip archive made on
// Japanese Windows unpacks to Shift JIS names). A name's bytes ride in the library's text
// losslessly: valid UTF-8 decodes as usual, and every byte that is not part of a valid UTF-8
// sequence becomes the lone surrogate U+DC80 + byte (U+DC80..U+DCFF, the "surrogateescape"
// form), which the way back turns into that byte again. This is the one mapping between names
// and bytes; every conversion of a name goes through it.

#include <string>
#include <string_view>

#include "platform/Text.h"

namespace tarnuk {

// The name of the bytes `bytes`. Never fails; a zero byte becomes U+0000 (which no name holds).
Text NameFromBytes(std::string_view bytes);

// The bytes of the name, into `bytes`. False (bytes emptied) for a text that names no bytes
// exactly: one holding U+0000, a surrogate that is neither half of a pair nor in
// U+DC80..U+DCFF, or escaped bytes that would read back as another text (U+DCC3 U+DCA9 are the
// bytes of "é"): the text of a name is the one NameFromBytes gives for its bytes.
bool NameToBytes(const Text& name, std::string& bytes);

// True when NameToBytes takes the name: the one test of whether a text can name a file exactly.
// The file-system routines (platform/FileSystem.h) and the path routines (core/Files.h) refuse a
// name that fails it.
bool IsNameable(const Text& name);

// True when the name is nameable and its bytes are valid UTF-8 (it holds no escaped byte): then
// the UTF-8 form of its text, as another library makes it, names the same file.
bool IsUtf8Name(const Text& name);

// The name as a user reads it, part by part between delimiters ("/"), each part read the way its
// bytes were meant:
// - A part whose UTF-8 reading (its bytes that are not UTF-8 left aside) holds a character that
//   no name a Japanese or European user writes holds, and that code page 932 reads exactly, is
//   code page 932 whose byte pairs read as UTF-8 by chance: ﾌｪﾝｽ (CC AA DD BD, valid UTF-8 with
//   a combining mark and an Arabic letter), 閾値 (E8 87 92 6C: 臒, which code page 932 cannot
//   write, then "l"). Such characters: a combining mark that makes no letter with the one before
//   it (a name from a Mac holds é as "e" and U+0301), a letter of a script other than Latin,
//   Greek, Cyrillic, kana and the ideographs, an ideograph that code page 932 cannot write, a
//   control, format, private-use or unassigned character, and any beyond U+FFFF.
// - Otherwise a part that is valid UTF-8 shows as UTF-8 (テスト, café, and ñ for C3 B1, which
//   also reads as ﾃｱ: where both readings are ordinary, UTF-8 is taken), and so does one that
//   holds more characters of three or four UTF-8 bytes than bytes that are not UTF-8, each of
//   those as U+FFFD (日本語 and a stray byte show as 日本語\uFFFD).
// - Any other shows as code page 932 when that reads it exactly, none of the bytes 0xA0,
//   0xFD..0xFF standing alone, which the code page has no character for (平面図, whose bytes
//   95 BD 96 CA 90 7D hold the UTF-8 sequence CA 90); else with each byte that is not UTF-8 as
//   U+FFFD.
// Only for showing: the name that is used stays the bytes.
Text ShownName(const Text& name);

// The bytes of a file name with its letters folded as Windows compares names in code page 932 (a
// FAT stick, a Windows share, Jw_cad under Wine): two names with the same folded bytes are one.
// A name read as UTF-8 (its bytes are valid UTF-8 as a whole, and ShownName shows it so) folds
// its ASCII letters: no UTF-8 sequence holds an ASCII byte. Any other is read as code page 932
// byte by byte: a lead byte (0x81..0x9F, 0xE0..0xFC) takes the byte after it along unfolded (ア
// is 83 41, ヂ 83 61), any other byte stands alone, and an ASCII letter folds. Letters beyond
// ASCII (Ａ, Ä, Greek, Cyrillic) are not folded. The name's delimiters are not looked at.
std::string FoldedNameBytes(std::string_view bytes);
// The same for a name's text; empty for a text that names no bytes (IsNameable).
std::string FoldedNameBytes(const Text& name);

} // namespace tarnuk
