#pragma once

// Entity operations that the two old-format documents (.jwk, .jwc) share: the bounds of every
// walk over their arrays, building records from the adding operations' arguments, the arrays'
// growth while building, the characteristic points of an arc for the extents, the default
// text-type table, counting, and visiting every position of a record for moving and scaling.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/JwcTypes.h"
#include "platform/Text.h"

namespace tarnuk {

// How many entries a walk over an array may visit: the count, 0 when negative, and never more
// than the array holds. A document's header counts and record counts differ after a preview
// read or a failed allocation, and a caller may set either; nothing reads past an array.
inline int32_t JwcWalkCount(int32_t count, size_t arraySize) {
    if (count <= 0) return 0;
    return static_cast<size_t>(count) < arraySize ? count : static_cast<int32_t>(arraySize);
}

// The layer byte: layer + 16 x layer group, each outside 0..15 taken as 0.
uint8_t JwcLayerByte(int32_t lg, int32_t ly);

// New records as the adding operations fill them: coordinates and other reals in single
// precision, colour and line type the low bytes of co and tp validated (invalid ones become the
// family's defaults), the flag bytes 0 and then set from the bits of fl.
TEntJwcLine MakeJwcLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px1,
                        double py1, double px2, double py2);
// Angles in degrees, stored as given.
TEntJwcArc2 MakeJwcArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px,
                       double py, double pr, double ph, double psa, double pea, double pka);
// The text type mn when 1..10, else 10; p 0; the text unchanged.
TEntJwcMoji2 MakeJwcMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1, double py1,
                         double px2, double py2, const Text& ps);
TEntJwcTen MakeJwcTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px, double py);

// Adds a record under the old formats' growth rule: the count grows by one, and when the new
// count leaves 1 over 200 (1, 201, 401, ...) the array is set to the count + 199 entries. An
// array that has no room for the new record anyway (additions after a read or after the arrays
// were cut, without making room first) is set to the count + 199 entries too. A negative count
// is taken as 0. False, with count and array contents as they were, when memory runs out or the
// count cannot grow.
template <class T>
bool AddJwcEntity(std::vector<T>& array, int32_t& count, T&& record) {
    const int64_t before = count < 0 ? 0 : count;
    if (before >= std::numeric_limits<int32_t>::max()) return false;
    const int64_t after = before + 1;
    try {
        if (after % 200 == 1 || array.size() < static_cast<size_t>(after))
            array.resize(static_cast<size_t>(after + 199));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    array[static_cast<size_t>(after - 1)] = std::move(record);
    count = static_cast<int32_t>(after);
    return true;
}

// Sets an array to `count` + extra entries (a negative count taken as 0); false when memory
// runs out.
template <class T>
bool SizeJwcArray(std::vector<T>& array, int32_t count, int32_t extra) {
    try {
        array.resize(static_cast<size_t>(count < 0 ? 0 : count) + static_cast<size_t>(extra));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Cuts an array to `count` entries (never lengthens it) and frees the spare room; false when
// memory runs out.
template <class T>
bool CutJwcArray(std::vector<T>& array, int32_t count) {
    try {
        const size_t n = static_cast<size_t>(count < 0 ? 0 : count);
        if (n < array.size()) array.resize(n);
        array.shrink_to_fit();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// An angle in degrees brought into 0 <= a < 360 by adding or subtracting 360, computed in one
// step: the result is exactly what the repeated additions give wherever they end (each of them
// is exact but the last, which rounds as a + 360 does). NaN stays NaN; an infinity, which the
// additions would never bring into range, gives NaN, so it takes part in no comparison.
double WrapDegrees(double a);

// The points of an arc that count for the extents, in stored units. With s the start angle
// wrapped into 0..360 and c = et - s wrapped likewise, the arc is a full circle when |c| or
// |c - 360| is below 1e-14: then its points at 0, 90, 180 and 270 degrees; otherwise its points
// at st and at et (as stored) and at each of 0, 90, 180, 270 degrees that the sweep reaches
// (q - s, plus 360 when negative, 360 - s for 0 degrees, at most c). The point at angle t is the
// centre plus (r cos t, r h sin t) turned by the tilt tt about the origin.
struct TJwcArcPoints {
    std::array<double, 6> x{};
    std::array<double, 6> y{};
    int32_t n = 0;
};
TJwcArcPoints JwcArcExtentPoints(const TEntJwcArc2& a);

// The text types built from the default table: 12 rows, row 0 and row 11 zero, row n (1..10)
// from text type n: the pen's low 16 bits, the width, height and spacing in millimetres times 10
// rounded half to even, in tenths of a millimetre (clamped to 0..65535, NaN as 0).
std::vector<TEntJwcMojiType> JwcDefaultTextTypeRows();

// True when the layer byte is in layer group lay1 and layer lay2, -1 meaning any.
inline bool JwcOnLayer(uint8_t lay, int32_t lay1, int32_t lay2) {
    return (lay1 == -1 || lay1 == (lay >> 4)) && (lay2 == -1 || lay2 == (lay & 15));
}

// The number of the first n records (bounded by the array) for which pred holds.
template <class T, class Pred>
int32_t CountJwc(const std::vector<T>& array, int32_t n, Pred pred) {
    int32_t k = 0;
    const int32_t walk = JwcWalkCount(n, array.size());
    for (int32_t i = 0; i < walk; ++i)
        if (pred(array[static_cast<size_t>(i)])) ++k;
    return k;
}

// Calls f(x, y) on every position a record holds (line ends, arc centre, text base-line ends,
// the point), so that moving and scaling are written once per kind.
template <class F>
void ForEachJwcPosition(TEntJwcLine& e, F&& f) {
    f(e.x1, e.y1);
    f(e.x2, e.y2);
}
template <class F>
void ForEachJwcPosition(TEntJwcArc2& e, F&& f) {
    f(e.x, e.y);
}
template <class F>
void ForEachJwcPosition(TEntJwcMoji2& e, F&& f) {
    f(e.x1, e.y1);
    f(e.x2, e.y2);
}
template <class F>
void ForEachJwcPosition(TEntJwcTen& e, F&& f) {
    f(e.x, e.y);
}

} // namespace tarnuk
