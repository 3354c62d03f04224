#include "platform/NameBytes.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>

#include <cstdint>
#include <span>

#include "platform/Cp932.h"
#include "platform/Utf8.h"

namespace tarnuk {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

std::span<const uint8_t> ByteSpan(std::string_view bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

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
    const std::span<const uint8_t> bytes = ByteSpan(chars);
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

namespace {

// The code page 932 reading of the bytes when it is exact and holds no stand-in for a byte the
// code page has no character for.
bool Cp932Reading(std::string_view bytes, Text& text) {
    return Cp932ToTextExactly(ByteSpan(bytes), text) && !HoldsStandIns(text);
}

// Whether a character is one that names written by Japanese and European users hold, given the
// letter before it (`base`, 0 for none), which a combining mark is composed with: a name from a
// Mac holds its accented letters and voiced kana decomposed (e and U+0301, ト and U+3099).
bool Ordinary(char32_t c, char32_t& base) {
    if (c < 0x80) {
        base = c;
        return true;
    }
    const char32_t before = base;
    base = 0;
    if (c > 0xFFFF) return false;
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
        return false;
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK: {
        if (before == 0) return false;
        UErrorCode error = U_ZERO_ERROR;
        const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
        if (U_FAILURE(error)) return false;
        const UChar32 composed =
            unorm2_composePair(nfc, static_cast<UChar32>(before), static_cast<UChar32>(c));
        if (composed < 0) return false;
        base = static_cast<char32_t>(composed);
        return true;
    }
    default:
        break;
    }
    UErrorCode error = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(c), &error)) {
    case USCRIPT_COMMON:
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
        break;
    case USCRIPT_HAN:
        if (!Cp932Holds(static_cast<char16_t>(c))) return false;
        break;
    default:
        return false;
    }
    base = c;
    return true;
}

// True when the UTF-8 reading of the bytes (the bytes that are not UTF-8 left aside, each ending
// the letter a mark could be composed with) holds a character that is not Ordinary.
bool HoldsUnwrittenCharacter(std::string_view chars) {
    const std::span<const uint8_t> bytes = ByteSpan(chars);
    char32_t base = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        const size_t n = Utf8SequenceAt(bytes.subspan(i), code);
        if (n == 0) {
            base = 0;
            ++i;
            continue;
        }
        if (!Ordinary(code, base)) return true;
        i += n;
    }
    return false;
}

// The code page 932 reading of bytes that were meant so though they read as UTF-8 in part or as
// a whole: their UTF-8 reading holds a character no user's name holds, and code page 932 reads
// them exactly.
bool MeantAsCp932(std::string_view bytes, Text& text) {
    return HoldsUnwrittenCharacter(bytes) && Cp932Reading(bytes, text);
}

bool IsUtf8AsAWhole(std::string_view chars) {
    const std::span<const uint8_t> bytes = ByteSpan(chars);
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        const size_t n = Utf8SequenceAt(bytes.subspan(i), code);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// One part of a name (no "/") as ShownName shows it.
void AppendShownPart(const Text& part, Text& shown) {
    // The bytes of a code page 932 name make a UTF-8 sequence of two bytes now and then
    // (平面図 is 95 BD 96 CA 90 7D, and CA 90 is U+0290), one of three seldom, and hardly
    // ever more of those than bytes that are no UTF-8: a part that does is UTF-8 with a stray
    // byte or so.
    size_t escapes = 0, longSequences = 0;
    for (const char16_t u : part) {
        if (IsEscape(u))
            ++escapes;
        else if (u >= 0x800 && !IsLowSurrogate(u))
            ++longSequences; // three bytes, or the high half of a pair: four
    }
    std::string bytes;
    Text cp932;
    const bool nameable = NameToBytes(part, bytes);
    if (nameable && MeantAsCp932(bytes, cp932)) {
        shown += cp932;
    } else if (escapes == 0) {
        shown += part;
    } else if (nameable && longSequences <= escapes && Cp932Reading(bytes, cp932)) {
        shown += cp932;
    } else {
        for (const char16_t u : part)
            shown.push_back(IsEscape(u) ? u'\uFFFD' : u);
    }
}

} // namespace

Text ShownName(const Text& name) {
    Text shown;
    shown.reserve(name.size());
    size_t start = 0;
    for (;;) {
        size_t end = name.find(u'/', start);
        if (end == Text::npos) end = name.size();
        AppendShownPart(name.substr(start, end - start), shown);
        if (end == name.size()) break;
        shown.push_back(u'/');
        start = end + 1;
    }
    return shown;
}

std::string FoldedNameBytes(std::string_view bytes) {
    std::string folded(bytes);
    const auto fold = [](char& c) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    };
    Text cp932;
    if (IsUtf8AsAWhole(bytes) && !MeantAsCp932(bytes, cp932)) {
        for (char& c : folded)
            fold(c);
        return folded;
    }
    for (size_t i = 0; i < folded.size(); ++i) {
        if (IsCp932LeadByte(static_cast<uint8_t>(folded[i])))
            ++i; // the second byte of the character, whatever it is
        else
            fold(folded[i]);
    }
    return folded;
}

std::string FoldedNameBytes(const Text& name) {
    std::string bytes;
    return NameToBytes(name, bytes) ? FoldedNameBytes(std::string_view(bytes)) : std::string();
}

} // namespace tarnuk
