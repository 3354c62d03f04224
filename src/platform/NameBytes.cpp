#include "platform/NameBytes.h"

#include <cstdint>
#include <span>

#include "platform/Cp932.h"
#include "platform/Utf8.h"

namespace tarnuk {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsEscape(char16_t u) {
    return u >= kFirstEscape && u <= kLastEscape;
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
        if (IsHighSurrogate(u)) {
            if (i + 1 >= name.size() || !IsLowSurrogate(name[i + 1])) return false;
            AppendUtf8(PairCode(u, name[i + 1]), bytes);
            ++i;
        } else if (IsLowSurrogate(u)) {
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

Text NameFromBytes(std::string_view chars) {
    const std::span bytes(reinterpret_cast<const uint8_t*>(chars.data()), chars.size());
    Text text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        const size_t n = Utf8SequenceAt(bytes.subspan(i), code);
        if (n == 0) {
            text.push_back(static_cast<char16_t>(kEscapeBase + bytes[i]));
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
            else if (u >= 0x800 && !IsLowSurrogate(u))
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
