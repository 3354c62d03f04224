#include "render/EllipsePoints.h"

#include <array>
#include <bit>
#include <vector>

#include "core/Numbers.h"
#include "core/SineCosine.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr int32_t FullTurnSamples = 73;

uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(v);
}

void Fill(std::vector<TSinCos>& out, double start, double step, int32_t count) {
    out.resize(static_cast<size_t>(count));
    double a = start;
    for (TSinCos& v : out) {
        ExtSinCos(a, v.Sin, v.Cos);
        a = static_cast<double>(Ext(a) + step);
    }
}

// Turned vectors kept: many more than the radii of points and the arcs of the definitions that
// one drawing places again and again, so that the arcs seen once seldom push those out; at most
// 1.2 MB (a slot holds at most 73 vectors).
constexpr size_t VectorSlots = 1024;

struct TVectorSlot {
    std::array<uint64_t, 5> Key{}; // radius, flattening, tilt, start, step
    int32_t Count = -1;            // -1: empty
    std::vector<TDPoint> Vectors;
};

size_t VectorSlotOf(const std::array<uint64_t, 5>& key, int32_t count) {
    uint64_t x = static_cast<uint64_t>(count);
    for (const uint64_t k : key) {
        x = (x ^ k) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
    }
    return static_cast<size_t>(x % VectorSlots);
}

// R(t) (r cos a, r f sin a) about the origin.
TDPoint TurnedVector(double r, double f, const TRotation& tilt, const TSinCos& a) {
    const double u = static_cast<double>(Ext(r) * a.Cos);
    const double v = static_cast<double>(Ext(r) * f * a.Sin);
    return {RotatedX(u, v, 0, 0, tilt), RotatedY(u, v, 0, 0, tilt)};
}

} // namespace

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
    // The last few series asked for are kept by the exact bits of their arguments: a point marker's
    // quarter arcs, turned by the point's rotation, ask for the same series at every point.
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

void EllipseSampler::Append(std::vector<TDPoint>& out, double start, double step,
                            int32_t count) const {
    if (count <= 0) return;
    const std::array<uint64_t, 5> key = {Bits(R), Bits(F), Bits(T), Bits(start), Bits(step)};
    thread_local std::vector<TVectorSlot> slots;
    if (slots.empty()) slots.resize(VectorSlots);
    TVectorSlot& slot = slots[VectorSlotOf(key, count)];
    if (slot.Count != count || slot.Key != key) {
        slot.Count = -1; // stays empty if the vectors cannot be kept
        slot.Vectors.clear();
        const TRotation tilt(T);
        for (const TSinCos& a : AngleSeries(start, step, count))
            slot.Vectors.push_back(TurnedVector(R, F, tilt, a));
        slot.Key = key;
        slot.Count = count;
    }
    for (const TDPoint& d : slot.Vectors)
        out.push_back({static_cast<double>(Ext(Cx) + d.X), static_cast<double>(Ext(Cy) + d.Y)});
}

TDPoint EllipseSampler::PointAt(double start, double step, int32_t k) const {
    // The turned vectors asked for alone are kept as Append keeps its own: every instance of a
    // definition asks for the same one.
    struct TPointSlot {
        std::array<uint64_t, 5> Key{};
        int32_t K = -1; // -1: empty
        TDPoint Vector;
    };
    const std::array<uint64_t, 5> key = {Bits(R), Bits(F), Bits(T), Bits(start), Bits(step)};
    thread_local std::vector<TPointSlot> slots;
    if (slots.empty()) slots.resize(VectorSlots);
    TPointSlot& slot = slots[VectorSlotOf(key, k)];
    if (slot.K != k || slot.Key != key) {
        // The angle as Fill accumulates it.
        double a = start;
        for (int32_t i = 0; i < k; ++i)
            a = static_cast<double>(Ext(a) + step);
        TSinCos sc;
        ExtSinCos(a, sc.Sin, sc.Cos);
        slot.Vector = TurnedVector(R, F, TRotation(T), sc);
        slot.Key = key;
        slot.K = k;
    }
    const TDPoint& d = slot.Vector;
    return {static_cast<double>(Ext(Cx) + d.X), static_cast<double>(Ext(Cy) + d.Y)};
}

} // namespace tarnuk
