#pragma once

// The one UTF-8 codec, strict as Unicode defines UTF-8: no overlong forms, no encoded surrogates,
// nothing above U+10FFFF. What a caller does with what is not UTF-8 (replace it, refuse it,
// escape it) is the caller's rule.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Text.h"

namespace tarnuk {

constexpr bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The code point of the surrogate pair high, low.
constexpr char32_t PairCode(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

// The code point of the well-formed UTF-8 sequence at the start of `bytes`, and its length; 0
// (code unspecified) when none starts there: an empty span, a stray continuation byte, a lead
// byte that begins no sequence, an overlong form, an encoded surrogate, a value past U+10FFFF, a
// sequence cut short.
size_t Utf8SequenceAt(std::span<const uint8_t> bytes, char32_t& code);

// The code point (at most U+10FFFF) as one UTF-16 unit or a surrogate pair, appended to the text.
void AppendUtf16(char32_t code, Text& text);

// The code point (at most U+10FFFF) as one to four UTF-8 bytes, appended to `bytes` (a
// std::string or Bytes).
template <class ByteString>
void AppendUtf8(char32_t code, ByteString& bytes) {
    const auto put = [&](char32_t v) {
        bytes.push_back(static_cast<typename ByteString::value_type>(v));
    };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

} // namespace tarnuk
