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

// Sequences kept besides the whole turn: more than the arcs of the definitions that one drawing
// of blocks places again and again, few enough to stay small (a slot holds at most 73 pairs).
constexpr size_t Slots = 256;

struct TSlot {
    uint64_t Start = 0;
    uint64_t Step = 0;
    int32_t Count = -1; // -1: empty
    std::vector<TSinCos> Values;
};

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

size_t SlotOf(uint64_t start, uint64_t step, int32_t count) {
    uint64_t x = start ^ (step * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(count);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return static_cast<size_t>(x % Slots);
}

// Ellipses kept: more than the ellipses and arcs of the definitions one drawing places again
// and again, few enough to stay small (a slot holds at most 73 points).
constexpr size_t EllipseSlots = 256;

struct TEllipseSlot {
    std::array<uint64_t, 8> Key{};
    int32_t Count = -1; // -1: empty
    std::vector<TDPoint> Points;
};

size_t EllipseSlotOf(const std::array<uint64_t, 8>& key, int32_t count) {
    uint64_t x = static_cast<uint64_t>(count);
    for (const uint64_t k : key) {
        x = (x ^ k) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
    }
    return static_cast<size_t>(x % EllipseSlots);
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
    const uint64_t s = Bits(start), d = Bits(step);
    if (s == 0 && d == Bits(fullStep) && count == FullTurnSamples) return fullTurn;

    thread_local std::vector<TSlot> slots;
    if (slots.empty()) slots.resize(Slots);
    TSlot& slot = slots[SlotOf(s, d, count)];
    if (slot.Count != count || slot.Start != s || slot.Step != d) {
        slot.Count = -1; // stays empty if the fill cannot allocate
        Fill(slot.Values, start, step, count);
        slot.Start = s;
        slot.Step = d;
        slot.Count = count;
    }
    return slot.Values;
}

void EllipseSampler::Append(std::vector<TDPoint>& out, double start, double step,
                            int32_t count) const {
    if (count <= 0) return;
    const std::array<uint64_t, 8> key = {Bits(Cx), Bits(Cy),    Bits(R),    Bits(F),
                                         Bits(T),  Bits(start), Bits(step), 0};
    thread_local std::vector<TEllipseSlot> slots;
    if (slots.empty()) slots.resize(EllipseSlots);
    TEllipseSlot& slot = slots[EllipseSlotOf(key, count)];
    if (slot.Count != count || slot.Key != key) {
        slot.Count = -1; // stays empty if the points cannot be kept
        slot.Points.clear();
        const TRotation tilt(T);
        for (const TSinCos& a : AngleSeries(start, step, count)) {
            const double u = static_cast<double>(Ext(R) * a.Cos);
            const double v = static_cast<double>(Ext(R) * F * a.Sin);
            slot.Points.push_back({static_cast<double>(Ext(Cx) + RotatedX(u, v, 0, 0, tilt)),
                                   static_cast<double>(Ext(Cy) + RotatedY(u, v, 0, 0, tilt))});
        }
        slot.Key = key;
        slot.Count = count;
    }
    out.insert(out.end(), slot.Points.begin(), slot.Points.end());
}

} // namespace tarnuk
