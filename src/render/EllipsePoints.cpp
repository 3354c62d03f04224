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
    thread_local std::vector<TSinCos> values;
    Fill(values, start, step, count);
    return values;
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
        for (const TSinCos& a : AngleSeries(start, step, count)) {
            const double u = static_cast<double>(Ext(R) * a.Cos);
            const double v = static_cast<double>(Ext(R) * F * a.Sin);
            slot.Vectors.push_back({RotatedX(u, v, 0, 0, tilt), RotatedY(u, v, 0, 0, tilt)});
        }
        slot.Key = key;
        slot.Count = count;
    }
    for (const TDPoint& d : slot.Vectors)
        out.push_back({static_cast<double>(Ext(Cx) + d.X), static_cast<double>(Ext(Cy) + d.Y)});
}

} // namespace tarnuk
