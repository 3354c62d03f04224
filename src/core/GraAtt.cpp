/*
 * Holds the drawing attributes in fixed arrays and answers lookups by pen colour, line type or
 * layer index. Pen and line-type numbers have gaps, so PenSlot and LineTypeSlot first turn them
 * into dense array positions. The dash setters take such a slot, while the dash getters take the
 * line-type number. A line type is filled in order: count, segments, then UpdateDashPeriod. Colour
 * rules act when a colour is read, so the stored pens keep their own colours.
 */
#include "core/GraAtt.h"

#include <algorithm>
#include <cmath>

namespace tarnuk {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

char16_t HexDigit(int32_t v) {
    return u"0123456789ABCDEF"[v & 0xF];
}

// The two heads split the index into hex digits: index 43 is group 2, layer 11, which gives "[2] "
// here and "(B) " from LayerHead.
Text GroupHead(int32_t index) {
    return Text(u"[") + HexDigit(index / 16) + u"] ";
}

Text LayerHead(int32_t index) {
    return Text(u"(") + HexDigit(index % 16) + u") ";
}

int32_t CheckedMode(int32_t mode) {
    return mode >= 1 && mode <= 3 ? mode : 1;
}

// Not above 0, and not a number, give 1.0.
double CheckedScale(double scale) {
    return scale > 0 ? scale : 1.0;
}

// The segments that may be read: Count is a public field, so keep it inside the segment array
// whatever was stored there.
int32_t UsedSegments(const TGraAtt::TLineTypeEntry& e) {
    return std::clamp(e.Count, 0, TGraAtt::kDashSegments);
}

} // namespace

TGraAtt::TGraAtt() {
    ResetLayers();
}

int32_t TGraAtt::PenSlot(int32_t n) {
    if (n >= 1 && n <= 9) return n - 1;
    if (n >= 101 && n <= 356) return n - 92;
    return -1;
}

int32_t TGraAtt::LineTypeSlot(int32_t t) {
    if (t >= 1 && t <= 9) return t - 1;
    if (t >= 11 && t <= 19) return t - 2;
    if (t >= 31 && t <= 62) return t - 13;
    return -1;
}

void TGraAtt::SetBackScheme(int32_t scheme) {
    if (scheme == 0) {
        Scheme = 0;
        BackColor = kWhite;
        ForeColor = kBlack;
    } else if (scheme == 1) {
        Scheme = 1;
        BackColor = kBlack;
        ForeColor = kWhite;
    }
}

bool TGraAtt::ValidLayer(int32_t index) const {
    return index >= 0 && index < LayerCount && index < kLayerEntries;
}

// Covers the whole array whatever LayerCount says, so entries beyond a lowered count are reset
// too.
void TGraAtt::ResetLayers() {
    for (int32_t i = 0; i < kLayerEntries; ++i) {
        TLayerEntry& e = Layers[i];
        e.Mode = 1;
        e.Scale = 1.0;
        e.GroupLabel = GroupHead(i);
        e.LayerLabel = LayerHead(i);
    }
}

void TGraAtt::SetLayer(int32_t index, int32_t mode, double scale, const Text& groupName,
                       const Text& layerName) {
    if (!ValidLayer(index)) return;
    TLayerEntry& e = Layers[index];
    e.Mode = CheckedMode(mode);
    e.Scale = CheckedScale(scale);
    e.GroupLabel = GroupHead(index) + groupName;
    e.LayerLabel = LayerHead(index) + layerName;
}

void TGraAtt::SetLayerModeScale(int32_t index, int32_t mode, double scale) {
    if (!ValidLayer(index)) return;
    TLayerEntry& e = Layers[index];
    e.Mode = CheckedMode(mode);
    e.Scale = CheckedScale(scale);
}

int32_t TGraAtt::LayerMode(int32_t index) const {
    return ValidLayer(index) ? Layers[index].Mode : 1;
}

void TGraAtt::SetPen(int32_t n, uint32_t argb, double width, double radius) {
    const int32_t s = PenSlot(n);
    if (s < 0) return;
    Pens[s] = TPenEntry{argb, width, radius};
}

uint32_t TGraAtt::PenColor(int32_t n) const {
    const int32_t s = PenSlot(n);
    if (s < 0) return BackColor;
    uint32_t c = Pens[s].Argb;
    if (ColorRules == 0) return c;
    const int32_t light = s <= 8 ? PenLightThreshold : ColorLightThreshold;
    if (MonoThreshold < 0 && light < 0) return c;

    // Sums with a threshold are taken in 64 bits: a threshold near the top of the 32-bit range
    // must still count as "far above 255", not wrap.
    int64_t k1 = c & 0xFF, k2 = (c >> 8) & 0xFF, k3 = (c >> 16) & 0xFF;
    if (MonoThreshold >= 0) {
        const int64_t m = MonoThreshold;
        // A channel is pale when adding the threshold takes it past 255: with threshold 100, 160
        // is pale (260) and 155 is not (255). The separate test for 255 matters at threshold 0,
        // where the sum alone would miss it.
        const auto pale = [m](int64_t k) { return k == 255 || k + m > 255; };
        if (pale(k1) && pale(k2) && pale(k3)) {
            c = kWhite;
            // The channels must follow the new colour because the light test below reads them and
            // not c. With a light threshold on as well, a white made here therefore ends up black.
            k1 = k2 = k3 = 255;
        } else {
            c = kBlack;
            k1 = k2 = k3 = 0;
        }
    }
    if (light >= 0) {
        const int64_t l = light;
        // Threshold 0 replaces only full white; 55 replaces colours whose three channels are all
        // 200 or more.
        if (k1 + l >= 255 && k2 + l >= 255 && k3 + l >= 255) c = kBlack;
    }
    return c;
}

double TGraAtt::PenWidth(int32_t n) const {
    const int32_t s = PenSlot(n);
    return s < 0 ? 0.0 : Pens[s].Width;
}

double TGraAtt::PointRadius(int32_t n) const {
    const int32_t s = PenSlot(n);
    return s < 0 ? 0.1 : Pens[s].Radius;
}

bool TGraAtt::ValidLineTypeSlot(int32_t slot) const {
    return slot >= 0 && slot < LineTypeCount && slot < kLineTypeSlots;
}

void TGraAtt::SetDashCount(int32_t slot, int32_t count) {
    if (!ValidLineTypeSlot(slot)) return;
    // Segments beyond a smaller count are not cleared, so raising the count again brings their old
    // lengths back.
    LineTypes[slot].Count = std::clamp(count, 0, kDashSegments);
}

void TGraAtt::SetDashAmplitude(int32_t slot, double amplitude) {
    if (!ValidLineTypeSlot(slot)) return;
    LineTypes[slot].Amplitude = amplitude;
}

void TGraAtt::SetDash(int32_t slot, int32_t i, double length) {
    if (!ValidLineTypeSlot(slot)) return;
    TLineTypeEntry& e = LineTypes[slot];
    // A new entry has Count 0, so every length is ignored until SetDashCount has been called.
    if (i < 0 || i >= UsedSegments(e)) return;
    e.Segments[i] = length;
}

// The other setters leave Period alone, so call this after the last change to the count or the
// segments. Gaps are stored negative, hence the absolute values: 3, -1, 0.5, -1 gives 5.5.
void TGraAtt::UpdateDashPeriod(int32_t slot) {
    if (!ValidLineTypeSlot(slot)) return;
    TLineTypeEntry& e = LineTypes[slot];
    double sum = 0;
    for (int32_t i = 0; i < UsedSegments(e); ++i)
        sum += std::fabs(e.Segments[i]);
    e.Period = sum;
}

int32_t TGraAtt::DashCount(int32_t t) const {
    const int32_t s = LineTypeSlot(t);
    return s < 0 ? 0 : UsedSegments(LineTypes[s]);
}

double TGraAtt::DashAmplitude(int32_t t) const {
    const int32_t s = LineTypeSlot(t);
    return s < 0 ? 0.0 : LineTypes[s].Amplitude;
}

double TGraAtt::DashPeriod(int32_t t) const {
    const int32_t s = LineTypeSlot(t);
    return s < 0 ? 0.0 : LineTypes[s].Period;
}

int32_t TGraAtt::Dashes(int32_t t, std::span<double> lengths) const {
    const int32_t s = LineTypeSlot(t);
    if (s < 0) return 0;
    const TLineTypeEntry& e = LineTypes[s];
    const int32_t n = static_cast<int32_t>(
        std::min<size_t>(static_cast<size_t>(UsedSegments(e)), lengths.size()));
    std::copy_n(e.Segments.begin(), n, lengths.begin());
    return n;
}

} // namespace tarnuk
