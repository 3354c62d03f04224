#include "core/TextMeasure.h"

#include "core/Numbers.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnuk {

namespace {

using Ext = long double;

constexpr Ext DegToRad = PiL / 180.0L;

constexpr bool IsControl(char16_t u) {
    return u < 0x20;
}

// Code units of the character at i: 2 for a surrogate pair, else 1.
size_t CharLength(const Text& text, size_t i) {
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// The offset of a box point from the start point along and across the text, by the column
// (code mod 3: 0, length / 2, length) and the row (code div 3: 0, height / 2, height) of its
// anchor code; (0, 0) for a code outside 0..8. `sign` -1 gives the way back to the start; the
// first column and row stay +0 either way.
void AnchorOffset(int32_t code, double length, double height, Ext sign, Ext& along, Ext& across) {
    along = 0;
    across = 0;
    if (code < 0 || code > 8) return;
    const auto part = [sign](int32_t step, double full) -> Ext {
        return step == 0 ? 0.0L : step == 1 ? sign * full / 2 : sign * full;
    };
    along = part(code % 3, length);
    across = part(code / 3, height);
}

} // namespace

bool IsHalfWidth(const Text& text) {
    return (text >= u" " && text <= u"~") || (text >= u"\uFF61" && text <= u"\uFF9F");
}

double TextRunWidth(const Text& text, double width, double spacing) {
    double sum = 0.0;
    bool previousHalf = false;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        const bool half = IsHalfWidth(text.substr(i, n));
        if (i > 0) sum = static_cast<double>(Ext(sum) + (previousHalf ? spacing / 2.0 : spacing));
        if (half)
            sum = static_cast<double>(Ext(sum) + width / 2.0);
        else if (n == 2 || !IsControl(text[i]))
            sum = static_cast<double>(Ext(sum) + width);
        previousHalf = half;
        i += n;
    }
    return sum;
}

double TextColumnWidth(const Text& text, double size, double spacing) {
    const Ext n = TextCharCount(text);
    return static_cast<double>(n * size + (n - 1) * spacing);
}

int32_t HalfWidthUnits(const Text& text) {
    int64_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        if (IsHalfWidth(text.substr(i, n)))
            units += 1;
        else if (n == 2 || !IsControl(text[i]))
            units += 2;
        i += n;
    }
    return static_cast<int32_t>(std::min<int64_t>(units, std::numeric_limits<int32_t>::max()));
}

int32_t HalfWidthGapUnits(const Text& text) {
    int64_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharLength(text, i);
        if (i + n >= text.size()) break; // the last character has no gap after it
        units += IsHalfWidth(text.substr(i, n)) ? 1 : 2;
        i += n;
    }
    return static_cast<int32_t>(std::min<int64_t>(units, std::numeric_limits<int32_t>::max()));
}

double SjisTextWidth(const Text& text, double width, double spacing) {
    const Bytes bytes = TextToAnsiBytes(text);
    double sum = 0.0;
    for (size_t k = 0; k < bytes.size();) {
        // A lead byte in the last position still counts as a whole double-byte character.
        const bool pair = IsAnsiLeadByte(bytes[k]);
        const size_t next = k + (pair ? 2 : 1);
        sum = static_cast<double>(Ext(sum) + (pair ? width : width / 2.0));
        if (next < bytes.size())
            sum = static_cast<double>(Ext(sum) + (pair ? spacing : spacing / 2.0));
        k = next;
    }
    return sum;
}

void AnchorToStart(int32_t code, double x, double y, double length, double height, double degrees,
                   double& startX, double& startY) {
    Ext dx, dy;
    AnchorOffset(code, length, height, -1, dx, dy);
    const Ext a = degrees * DegToRad;
    const Ext c = std::cos(a), s = std::sin(a);
    startX = static_cast<double>(x + dx * c - dy * s);
    startY = static_cast<double>(y + dx * s + dy * c);
}

void AnchorToAnchor(int32_t from, int32_t to, double x, double y, double length, double height,
                    double degrees, double& outX, double& outY) {
    if (from == to) {
        outX = x;
        outY = y;
        return;
    }
    double sx, sy;
    AnchorToStart(from, x, y, length, height, degrees, sx, sy);
    Ext ox, oy;
    AnchorOffset(to, length, height, 1, ox, oy);
    const Ext a = degrees * DegToRad;
    const Ext c = std::cos(a), s = std::sin(a);
    outX = static_cast<double>(sx + (ox * c - oy * s));
    outY = static_cast<double>(sy + (ox * s + oy * c));
}

} // namespace tarnuk
