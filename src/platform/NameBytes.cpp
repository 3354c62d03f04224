#include "platform/NameBytes.h"

#include <cstdint>
#include <span>

#include "platform/Cp932.h"

namespace tarnuk {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsEscape(char16_t u) {
    return u >= kFirstEscape && u <= kLastEscape;
}

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// The code point of the valid UTF-8 sequence at bytes[i] and its length; 0 when none starts
// there (a stray continuation byte, an overlong form, an encoded surrogate, a value past
// U+10FFFF, a sequence cut short).
size_t Utf8SequenceAt(std::string_view bytes, size_t i, char32_t& code) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(bytes[i + k]); };
    const uint8_t lead = b(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    char32_t least = 0;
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
    if (bytes.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if (!IsContinuation(b(k))) return 0;
        code = (code << 6) | (b(k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void AppendUtf16(char32_t code, Text& text) {
    if (code < 0x10000) {
        text.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

void AppendUtf8(char32_t code, std::string& bytes) {
    const auto put = [&](unsigned v) { bytes.push_back(static_cast<char>(v)); };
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

// The bytes of the text, escapes as their bytes; false for U+0000 or a surrogate that is neither
// half of a pair nor an escape. `escaped` tells whether any escape was met.
bool EncodeUnits(const Text& name, std::string& bytes, bool& escaped) {
    escaped = false;
    bytes.clear();
    bytes.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t u = name[i];
        if (u == 0) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            AppendUtf8(0x10000 + ((char32_t{u} - 0xD800) << 10) + (name[i + 1] - 0xDC00u), bytes);
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            if (!IsEscape(u)) return false;
            bytes.push_back(static_cast<char>(u - kEscapeBase));
            escaped = true;
        } else {
            AppendUtf8(u, bytes);
        }
    }
    return true;
}

// True when the text holds U+F8F0..U+F8F3, what code page 932 decodes the bytes 0xA0 and
// 0xFD..0xFF to: no characters of it, so no name made on Windows holds them.
bool HoldsStandIns(const Text& text) {
    for (const char16_t u : text)
        if (u >= 0xF8F0 && u <= 0xF8F3) return true;
    return false;
}

} // namespace

Text NameFromBytes(std::string_view bytes) {
    Text text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        const size_t n = Utf8SequenceAt(bytes, i, code);
        if (n == 0) {
            text.push_back(static_cast<char16_t>(kEscapeBase + static_cast<uint8_t>(bytes[i])));
            ++i;
        } else {
            AppendUtf16(code, text);
            i += n;
        }
    }
    return text;
}

bool NameToBytes(const Text& name, std::string& bytes) {
    bool escaped = false;
    // Escaped bytes that form valid UTF-8 together would name the file of another text: such a
    // text is no name.
    if (!EncodeUnits(name, bytes, escaped) || (escaped && NameFromBytes(bytes) != name)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool IsNameable(const Text& name) {
    std::string bytes;
    return NameToBytes(name, bytes);
}

bool IsUtf8Name(const Text& name) {
    for (const char16_t u : name)
        if (IsEscape(u)) return false;
    return IsNameable(name);
}

Text ShownName(const Text& name) {
    Text shown;
    shown.reserve(name.size());
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find(u'/', start);
        if (end == Text::npos) end = name.size();
        const Text part = name.substr(start, end - start);
        // The bytes of a code page 932 name make a UTF-8 sequence of two bytes now and then
        // (平面図 is 95 BD 96 CA 90 7D, and CA 90 is U+0290), one of three seldom, and hardly
        // ever more of those than bytes that are no UTF-8: a part that does is UTF-8 with a
        // stray byte or so.
        size_t escapes = 0, longSequences = 0;
        for (const char16_t u : part) {
            if (IsEscape(u))
                ++escapes;
            else if (u >= 0x800 && (u < 0xDC00 || u > 0xDFFF))
                ++longSequences; // three bytes, or the high half of a pair: four
        }
        std::string bytes;
        Text cp932;
        if (escapes == 0) {
            shown += part;
        } else if (longSequences <= escapes && NameToBytes(part, bytes) &&
                   Cp932ToTextExactly(
                       std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                       cp932) &&
                   !HoldsStandIns(cp932)) {
            shown += cp932;
        } else {
            for (const char16_t u : part)
                shown.push_back(IsEscape(u) ? u'\uFFFD' : u);
        }
        if (end == name.size()) break;
        shown.push_back(u'/');
        start = end + 1;
    }
    return shown;
}

} // namespace tarnuk
