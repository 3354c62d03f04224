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

// The name as a user reads it, part by part between delimiters ("/"). A part that is valid UTF-8
// as it stands, or holds more characters of three or four UTF-8 bytes than bytes that are not
// UTF-8, shows as UTF-8, each byte that is not UTF-8 as U+FFFD (日本語 and a stray byte show as
// 日本語\uFFFD). Any other shows as code page 932 when it is valid code page 932 as a whole and
// holds none of the bytes 0xA0, 0xFD..0xFF standing alone, which the code page has no character
// for (a name from Windows: テスト.jws, also 平面図.jws, whose bytes 95 BD 96 CA 90 7D hold the
// UTF-8 sequence CA 90); else with each byte that is not UTF-8 as U+FFFD. Only for showing: the
// name that is used stays the bytes.
Text ShownName(const Text& name);

} // namespace tarnuk
