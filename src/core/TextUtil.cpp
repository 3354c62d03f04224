/*
 * Searches, splits and cleans UTF-16 texts and converts them to and from code page 932, UTF-8,
 * UTF-16 bytes and hex digits. Positions and lengths count code units from 0, except where
 * surrogate pairs are taken together through PairAt. The 8-bit readers share UpToZero, so their
 * input ends at its first zero byte; the UTF-16 reader ends at a zero unit instead. The hex
 * functions for texts are chains of the byte functions, and HexToBytes closes its result with the
 * zero that the UTF-8 reader stops at.
 */
#include "core/TextUtil.h"

#include "platform/CaseMap.h"
#include "platform/Cp932.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace tarnuk {

namespace {

// U+007F and the controls above it do not count, so the cleaning functions below leave them in.
constexpr bool IsControl(char16_t u) {
    return u < 0x20;
}

// True when a surrogate pair starts at position i.
bool PairAt(const Text& text, size_t i) {
    return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// Fills the first `size` bytes of the field, cut to the field's length, and lays the text over
// them; bytes after that are untouched. A text that takes all of them leaves no closing zero. With
// size 4 and a text of one single-byte and two double-byte characters, the first three bytes are
// written, the second lead byte at index 3 has no room for its trail byte, and field[3] keeps the
// fill value.
void FillField(const Text& text, int32_t size, std::span<uint8_t> field, uint8_t fill) {
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(size, 0, field.size()));
    std::fill_n(field.begin(), n, fill);
    const Bytes bytes = TextToAnsiBytes(text);
    const size_t m = std::min(n, bytes.size());
    size_t k = 0;
    while (k < m) {
        if (IsAnsiLeadByte(bytes[k])) {
            if (k + 1 >= m) break; // the trail byte would not fit: leave the whole character out
            field[k] = bytes[k];
            field[k + 1] = bytes[k + 1];
            k += 2;
        } else {
            field[k] = bytes[k];
            k += 1;
        }
    }
}

std::span<const uint8_t> UpToZero(std::span<const uint8_t> bytes) {
    return bytes.first(static_cast<size_t>(ByteStringLength(bytes)));
}

// Voiced and semi-voiced half-width kana pairs and the full-width character of each.
struct VoicedPair {
    char16_t kana;
    char16_t mark;
    char16_t full;
};
constexpr std::array<VoicedPair, 26> kVoicedPairs{{
    {u'ｳ', u'ﾞ', u'ヴ'}, {u'ｶ', u'ﾞ', u'ガ'}, {u'ｷ', u'ﾞ', u'ギ'}, {u'ｸ', u'ﾞ', u'グ'},
    {u'ｹ', u'ﾞ', u'ゲ'}, {u'ｺ', u'ﾞ', u'ゴ'}, {u'ｻ', u'ﾞ', u'ザ'}, {u'ｼ', u'ﾞ', u'ジ'},
    {u'ｽ', u'ﾞ', u'ズ'}, {u'ｾ', u'ﾞ', u'ゼ'}, {u'ｿ', u'ﾞ', u'ゾ'}, {u'ﾀ', u'ﾞ', u'ダ'},
    {u'ﾁ', u'ﾞ', u'ヂ'}, {u'ﾂ', u'ﾞ', u'ヅ'}, {u'ﾃ', u'ﾞ', u'デ'}, {u'ﾄ', u'ﾞ', u'ド'},
    {u'ﾊ', u'ﾞ', u'バ'}, {u'ﾋ', u'ﾞ', u'ビ'}, {u'ﾌ', u'ﾞ', u'ブ'}, {u'ﾍ', u'ﾞ', u'ベ'},
    {u'ﾎ', u'ﾞ', u'ボ'}, {u'ﾊ', u'ﾟ', u'パ'}, {u'ﾋ', u'ﾟ', u'ピ'}, {u'ﾌ', u'ﾟ', u'プ'},
    {u'ﾍ', u'ﾟ', u'ペ'}, {u'ﾎ', u'ﾟ', u'ポ'},
}};

// Full-width forms of U+FF61..U+FF9F in order; the semi-voicing mark becomes the degree sign.
constexpr std::u16string_view kFullWidthKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    u"ハヒフヘホマミムメモヤユヨラリルレロワン゛°";
// ToFullWidth indexes this string with c - 0xFF61, so it must hold exactly one unit for each of
// the 63 codes.
static_assert(kFullWidthKana.size() == 0xFF9F - 0xFF61 + 1);

} // namespace

// --- Case, search and parts ---

Text UpperText(const Text& text) {
    return UpperCaseUnits(text);
}

Text LowerText(const Text& text) {
    return LowerCaseUnits(text);
}

int32_t TextIndexOf(const Text& sub, const Text& text) {
    // find would report an empty text at position 0; here it counts as not found.
    if (sub.empty()) return -1;
    const size_t pos = text.find(sub);
    return pos == Text::npos || pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
}

Text TextFrom(const Text& text, int32_t index) {
    const size_t start = static_cast<size_t>(std::max(index, 0));
    return start >= text.size() ? Text() : text.substr(start);
}

Text TextPart(const Text& text, int32_t index, int32_t count) {
    // A negative index is raised to 0 without shortening the count: index -2 with count 3 gives
    // the first three units. substr cuts a count that runs past the end.
    const size_t start = static_cast<size_t>(std::max(index, 0));
    if (start >= text.size() || count < 1) return Text();
    return text.substr(start, static_cast<size_t>(count));
}

int32_t TextCharCount(const Text& text) {
    int32_t count = 0;
    for (size_t i = 0; i < text.size(); i += PairAt(text, i) ? 2 : 1)
        ++count;
    return count;
}

int32_t SurrogatePartAt(const Text& text, int32_t index) {
    // The result is -1 outside the text, 1 on the high unit of a pair, 2 on its low unit, and 0
    // for any other unit, a lone surrogate included.
    if (index < 0 || static_cast<size_t>(index) >= text.size()) return -1;
    const size_t i = static_cast<size_t>(index);
    // A scan from the start can never be inside a pair when it meets a high unit, as only a low
    // unit ends a pair; so the pairs it finds are exactly the high units followed by a low one,
    // and a unit's part is decided by its neighbours alone.
    if (PairAt(text, i)) return 1;
    if (i > 0 && PairAt(text, i - 1)) return 2;
    return 0;
}

Text NthWord(const Text& text, int32_t n) {
    const size_t blanks = static_cast<size_t>(std::count(text.begin(), text.end(), u' '));
    // With at least n blanks the n-th word has a blank after it, so none of the searches below can
    // fail. In "a b c", n = 2 starts at 2 and ends at the blank at 3, giving "b". For n = 3 there
    // are too few blanks and the last word "c" is the result, as it is for n below 1. Two blanks
    // in a row enclose an empty word.
    if (n >= 1 && blanks >= static_cast<size_t>(n)) {
        size_t start = 0;
        for (int32_t k = 1; k < n; ++k)
            start = text.find(u' ', start) + 1;
        return text.substr(start, text.find(u' ', start) - start);
    }
    const size_t last = text.rfind(u' ');
    return last == Text::npos ? text : text.substr(last + 1);
}

namespace {

// `h` is the highest index to fill, not a count, and is cut to the span; parts after it are
// untouched. The result is the index of the last part reached, or -1 when there is nowhere to
// write.
int32_t SplitAtDelimiters(const Text& path, std::span<Text> parts, int32_t h, bool backslash) {
    if (h < 0 || parts.empty()) return -1;
    const size_t high = std::min(static_cast<size_t>(h), parts.size() - 1);
    for (size_t k = 0; k <= high; ++k)
        parts[k].clear();
    size_t current = 0;
    size_t i = 0;
    while (i < path.size()) {
        const char16_t c = path[i];
        if (c == u'/' || (backslash && c == u'\\')) {
            // The same delimiter twice in a row counts as one, so a leading "//" leaves only
            // parts[0] empty; "/" followed by "\" counts as two.
            i += (i + 1 < path.size() && path[i + 1] == c) ? 2 : 1;
            // Once the last part is reached, each further delimiter empties it, so it ends up with
            // the path's final component: "a/b/c/d" with h = 1 gives "a" and "d".
            if (current < high)
                ++current;
            else
                parts[current].clear();
        } else {
            parts[current].push_back(c);
            ++i;
        }
    }
    return static_cast<int32_t>(current);
}

} // namespace

int32_t SplitPath(const Text& path, std::span<Text> parts, int32_t h) {
    return SplitAtDelimiters(path, parts, h, true);
}

int32_t SplitSystemPath(const Text& path, std::span<Text> parts, int32_t h) {
    // A backslash is an ordinary character here and stays in the part.
    return SplitAtDelimiters(path, parts, h, false);
}

// --- Byte arrays and encodings ---

Bytes TextToAnsiBytes(const Text& text) {
    return TextToCp932(text);
}

void TextToAnsiBytes(const Text& text, Bytes& out) {
    TextToCp932(text, out);
}

Text AnsiBytesToText(std::span<const uint8_t> bytes) {
    return Cp932ToText(UpToZero(bytes));
}

void AnsiBytesToText(std::span<const uint8_t> bytes, Text& out) {
    Cp932ToText(UpToZero(bytes), out);
}

int32_t AnsiByteLength(const Text& text) {
    // Only the text before its first U+0000 is measured, in line with the byte readers, which stop
    // at a zero.
    const size_t nul = text.find(u'\0');
    const Bytes bytes = TextToCp932(nul == Text::npos ? text : text.substr(0, nul));
    return static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX));
}

int32_t ByteStringLength(std::span<const uint8_t> bytes) {
    // An empty span may have a null data pointer, which memchr must not be given.
    const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    const size_t n =
        zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes.data()) : bytes.size();
    return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
}

void TextToAnsiField(const Text& text, int32_t size, std::span<uint8_t> field) {
    FillField(text, size, field, 0x00);
}

void TextToAnsiFieldBlank(const Text& text, int32_t size, std::span<uint8_t> field) {
    FillField(text, size, field, 0x20);
}

void FillBytes(uint8_t value, int32_t count, std::span<uint8_t> bytes) {
    // A negative count fills nothing, and one beyond the span fills all of it.
    std::fill_n(bytes.begin(), std::clamp<int64_t>(count, 0, bytes.size()), value);
}

void TextToWideArray(std::span<char16_t> units, int32_t h, const Text& text) {
    if (h < 0 || units.empty()) return;
    // `h` is the highest usable index, and one place is kept for the closing zero: "abcdef" with h
    // = 3 gives "abc" and a zero in units[3]. Units after the zero keep their old values.
    const size_t high = std::min(static_cast<size_t>(h), units.size() - 1);
    const size_t n = std::min(high, text.size());
    std::copy_n(text.begin(), n, units.begin());
    units[n] = u'\0';
}

Bytes TextToUtf16Bytes(const Text& text) {
    Bytes bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t u : text) {
        // The low byte goes first; neither a byte order mark nor a closing zero is added.
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

Text Utf16BytesToText(std::span<const uint8_t> bytes) {
    Text text;
    Utf16BytesToText(bytes, text);
    return text;
}

void Utf16BytesToText(std::span<const uint8_t> bytes, Text& text) {
    text.clear();
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (u == u'\0') break;
        text.push_back(u);
    }
}

Bytes TextToUtf8Bytes(const Text& text) {
    Bytes bytes;
    bytes.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char16_t u = text[i];
        if (PairAt(text, i)) {
            AppendUtf8(PairCode(u, text[i + 1]), bytes);
            i += 2;
        } else {
            // A surrogate without its partner has no UTF-8 form and becomes U+FFFD.
            AppendUtf8(IsHighSurrogate(u) || IsLowSurrogate(u) ? char32_t{0xFFFD} : u, bytes);
            i += 1;
        }
    }
    return bytes;
}

Text Utf8BytesToText(std::span<const uint8_t> bytes) {
    const std::span<const uint8_t> utf8 = UpToZero(bytes);
    Text text;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t code = 0;
        const size_t n = Utf8SequenceAt(utf8.subspan(i), code);
        // One unreadable sequence makes the whole result "?", and the part already decoded is
        // dropped. Going on would also loop forever, as n is 0.
        if (n == 0) return u"?";
        AppendUtf16(code, text);
        i += n;
    }
    return text;
}

Text BytesToHex(std::span<const uint8_t> bytes) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    Text hex;
    for (const uint8_t b : UpToZero(bytes)) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

Bytes HexToBytes(const Text& text) {
    Bytes bytes;
    // The 2 extra bytes are for an odd last digit and the closing zero.
    bytes.reserve(text.size() / 2 + 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        // A pair that is no hex byte, or a digit left alone at the end, becomes a zero byte, so
        // the positions of later bytes hold: "414" gives 0x41, 0 and the closing 0.
        const int value = i + 1 < text.size() ? HexByteValue(text[i], text[i + 1]) : -1;
        bytes.push_back(value < 0 ? 0 : static_cast<uint8_t>(value));
    }
    bytes.push_back(0);
    return bytes;
}

Text TextToUtf8Hex(const Text& text) {
    return BytesToHex(TextToUtf8Bytes(text));
}

Text Utf8HexToText(const Text& text) {
    // As reading stops at the first zero byte, a pair that HexToBytes could not read ends the text
    // there.
    return Utf8BytesToText(HexToBytes(text));
}

// --- Cleaning and conversion ---

Text StripControls(const Text& text) {
    Text result(text.size(), u'\0');
    const auto end = std::copy_if(text.begin(), text.end(), result.begin(),
                                  [](char16_t u) { return !IsControl(u); });
    result.resize(static_cast<size_t>(end - result.begin()));
    return result;
}

Text StripBlanks(const Text& text) {
    Text result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char16_t u) { return !IsControl(u) && u != u' ' && u != u'\u3000'; });
    return result;
}

Text StripLineCodes(const Text& text) {
    if (text.empty()) return Text();
    // A code that the removals bring together ("^^mm", "^" control "m") goes too: the result
    // holds none, so that cleaning it again changes nothing.
    Text result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (IsControl(c)) continue;
        if (!result.empty() &&
            ((result.back() == u'^' && c == u'm') || (result.back() == u'\\' && c == u'n'))) {
            // The code's first character is already in the result and is taken back, which lets
            // its new last character meet the next one: in "^^mm" the first "m" removes the second
            // "^", and the second "m" the first.
            result.pop_back();
            continue;
        }
        result.push_back(c);
    }
    // A text that the cleaning empties becomes one blank, while an input that was empty stays
    // empty.
    return result.empty() ? Text(u" ") : result;
}

Text ToFullWidth(const Text& text) {
    Text result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (i + 1 < text.size()) {
            const char16_t next = text[i + 1];
            // Pairs are tried before single characters; otherwise the kana and its mark would each
            // be converted alone and give two characters instead of the one voiced form.
            const auto pair =
                std::find_if(kVoicedPairs.begin(), kVoicedPairs.end(),
                             [&](const VoicedPair& p) { return p.kana == c && p.mark == next; });
            if (pair != kVoicedPairs.end()) {
                result.push_back(pair->full);
                i += 2;
                continue;
            }
        }
        // Both quotes and the backslash lie within 0x21..0x7E, so they must be tested before that
        // range, which shifts by a fixed distance: "A" (0x41) becomes U+FF21. The blank lies
        // outside it and has its own form.
        if (c == u'"')
            result.push_back(u'\u201D');
        else if (c == u'\'')
            result.push_back(u'\u2019');
        else if (c == u'\\')
            result.push_back(u'\uFFE5');
        else if (c == u' ')
            result.push_back(u'\u3000');
        else if (c >= 0x21 && c <= 0x7E)
            result.push_back(static_cast<char16_t>(c - 0x21 + 0xFF01));
        else if (c >= 0xFF61 && c <= 0xFF9F)
            result.push_back(kFullWidthKana[c - 0xFF61]);
        else
            result.push_back(c);
        ++i;
    }
    return result;
}

} // namespace tarnuk
