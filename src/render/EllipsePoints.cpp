#include "render/EllipsePoints.h"

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "core/Numbers.h"
#include "core/SineCosine.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr int32_t FullTurnSamples = 73;

struct TSinCos {
    Ext Sin = 0;
    Ext Cos = 1;
};

uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(v);
}

// The angle after `start`, accumulated as the series accumulates it.
double NextAngle(double a, double step) {
    return static_cast<double>(Ext(a) + step);
}

TSinCos SinCosOf(double a) {
    TSinCos v;
    ExtSinCos(a, v.Sin, v.Cos);
    return v;
}

void Fill(std::vector<TSinCos>& out, double start, double step, int32_t count) {
    out.resize(static_cast<size_t>(count));
    double a = start;
    for (TSinCos& v : out) {
        v = SinCosOf(a);
        a = NextAngle(a, step);
    }
}

// R(t) (r cos a, r f sin a) about the origin.
TDPoint TurnedVector(double r, double f, const TRotation& tilt, const TSinCos& a) {
    const double u = static_cast<double>(Ext(r) * a.Cos);
    const double v = static_cast<double>(Ext(r) * f * a.Sin);
    return {RotatedX(u, v, 0, 0, tilt), RotatedY(u, v, 0, 0, tilt)};
}

TDPoint AtCentre(double cx, double cy, const TDPoint& d) {
    return {static_cast<double>(Ext(cx) + d.X), static_cast<double>(Ext(cy) + d.Y)};
}

// The turned vector at position k of the series from `start` by `step`.
TDPoint VectorAt(double r, double f, double t, double start, double step, int32_t k) {
    double a = start;
    for (int32_t i = 0; i < k; ++i)
        a = NextAngle(a, step);
    return TurnedVector(r, f, TRotation(t), SinCosOf(a));
}

// --- The fast path's kept values ---

// The extended sines and cosines of `count` angles from `start` by `step`. Those of the whole
// ellipse (73 angles in 5-degree steps from +0) are made once; the last few other series are kept
// by the exact bits of their arguments (a point marker's quarter arcs, turned by the point's
// rotation, ask for the same series at every point). The span stays valid until the next call on
// the same thread.
std::span<const TSinCos> AngleSeries(double start, double step, int32_t count) {
    if (count <= 0) return {};
    // The whole ellipse: 5 degrees in radians from +0, shared by all threads once made.
    static const double fullStep = Narrow(5.0L * PiL / 180.0L);
    static const std::vector<TSinCos> fullTurn = [] {
        std::vector<TSinCos> v;
        Fill(v, 0.0, fullStep, FullTurnSamples);
        return v;
    }();
    if (Bits(start) == 0 && Bits(step) == Bits(fullStep) && count == FullTurnSamples)
        return fullTurn;
    struct TSeriesSlot {
        uint64_t Start = 0, Step = 0;
        int32_t Count = -1; // -1: empty
        std::vector<TSinCos> Values;
    };
    constexpr size_t SeriesSlots = 16;
    thread_local std::array<TSeriesSlot, SeriesSlots> slots;
    uint64_t h = (Bits(start) * 0x9E3779B97F4A7C15ull) ^ Bits(step) ^ static_cast<uint64_t>(count);
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    TSeriesSlot& slot = slots[(h >> 32) % SeriesSlots];
    if (slot.Count != count || slot.Start != Bits(start) || slot.Step != Bits(step)) {
        slot.Count = -1; // stays empty if the values cannot be kept
        Fill(slot.Values, start, step, count);
        slot.Start = Bits(start);
        slot.Step = Bits(step);
        slot.Count = count;
    }
    return slot.Values;
}

// Turned vectors kept: many more than the radii of points and the arcs of the definitions that
// one drawing places again and again, so that the arcs seen once seldom push those out; at most
// 1.2 MB (a slot holds at most 73 vectors).
constexpr size_t VectorSlots = 1024;

using TVectorKey = std::array<uint64_t, 5>; // radius, flattening, tilt, start, step

size_t VectorSlotOf(const TVectorKey& key, int32_t count) {
    uint64_t x = static_cast<uint64_t>(count);
    for (const uint64_t k : key) {
        x = (x ^ k) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
    }
    return static_cast<size_t>(x % VectorSlots);
}

// The turned vectors of `count` angles, kept by the exact bits of what they are made of.
const std::vector<TDPoint>& KeptVectors(double r, double f, double t, double start, double step,
                                        int32_t count) {
    struct TVectorSlot {
        TVectorKey Key{};
        int32_t Count = -1; // -1: empty
        std::vector<TDPoint> Vectors;
    };
    const TVectorKey key = {Bits(r), Bits(f), Bits(t), Bits(start), Bits(step)};
    thread_local std::vector<TVectorSlot> slots;
    if (slots.empty()) slots.resize(VectorSlots);
    TVectorSlot& slot = slots[VectorSlotOf(key, count)];
    if (slot.Count != count || slot.Key != key) {
        slot.Count = -1; // stays empty if the vectors cannot be kept
        slot.Vectors.clear();
        const TRotation tilt(t);
        for (const TSinCos& a : AngleSeries(start, step, count))
            slot.Vectors.push_back(TurnedVector(r, f, tilt, a));
        slot.Key = key;
        slot.Count = count;
    }
    return slot.Vectors;
}

// The turned vector at position k alone, kept likewise: every instance of a definition asks for
// the same one.
TDPoint KeptVectorAt(double r, double f, double t, double start, double step, int32_t k) {
    struct TPointSlot {
        TVectorKey Key{};
        int32_t K = -1; // -1: empty
        TDPoint Vector;
    };
    const TVectorKey key = {Bits(r), Bits(f), Bits(t), Bits(start), Bits(step)};
    thread_local std::vector<TPointSlot> slots;
    if (slots.empty()) slots.resize(VectorSlots);
    TPointSlot& slot = slots[VectorSlotOf(key, k)];
    if (slot.K != k || slot.Key != key) {
        slot.Vector = VectorAt(r, f, t, start, step, k);
        slot.Key = key;
        slot.K = k;
    }
    return slot.Vector;
}

// --- end of the fast path's kept values ---

} // namespace

void EllipseSampler::Append(std::vector<TDPoint>& out, double start, double step,
                            int32_t count) const {
    if (count <= 0) return;
    if (Path == TDrawPath::Fast) {
        for (const TDPoint& d : KeptVectors(R, F, T, start, step, count))
            out.push_back(AtCentre(Cx, Cy, d));
        return;
    }
    const TRotation tilt(T);
    double a = start;
    for (int32_t i = 0; i < count; ++i) {
        out.push_back(AtCentre(Cx, Cy, TurnedVector(R, F, tilt, SinCosOf(a))));
        a = NextAngle(a, step);
    }
}

TDPoint EllipseSampler::PointAt(double start, double step, int32_t k) const {
    const TDPoint d = Path == TDrawPath::Fast ? KeptVectorAt(R, F, T, start, step, k)
                                              : VectorAt(R, F, T, start, step, k);
    return AtCentre(Cx, Cy, d);
}

} // namespace tarnuk
