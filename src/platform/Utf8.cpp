/*
 * Decodes one UTF-8 sequence at a time and writes code points as UTF-16; the decoder takes a
 * length and a least value from the lead byte and checks the finished value against them.
 */
#include "platform/Utf8.h"

namespace tarnuk {

size_t Utf8SequenceAt(std::span<const uint8_t> bytes, char32_t& code) {
    if (bytes.empty()) return 0;
    const uint8_t lead = bytes[0];
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could begin only overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((bytes[k] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (bytes[k] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void AppendUtf16(char32_t code, Text& text) {
    if (code < 0x10000) {
        text.push_back(static_cast<char16_t>(code));
    } else {
        // U+1F600 leaves 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200 give
        // 0xDE00.
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

} // namespace tarnuk
