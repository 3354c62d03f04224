#pragma once

// The graphic-attribute table: everything that decides how entities look when drawn. The host of
// the renderer creates the one instance, owns it and points GAtt at it; the documents' layer
// loading fills the layer table, a drawing document's pen and line-type loading fills the pens,
// the line types and the background scheme, and the renderer reads it all.
//
// The display switches, the colour rules, DimColor and FixedColor are public fields that the host
// sets and the renderer reads as they stand (ShowAuxiliary and ShowBasePoint count as set when
// not 0). Every setter ignores an index, slot or number outside its table and every getter gives
// a fixed default for one; nothing is reported.

#include <array>
#include <cstdint>
#include <span>

#include "platform/Text.h"

namespace tarnuk {

class TGraAtt {
public:
    static constexpr int32_t kLayerEntries = 256; // 16 layer groups of 16 layers
    static constexpr int32_t kPenSlots = 265;     // pens 1..9, then colours 101..356
    static constexpr int32_t kLineTypeSlots = 50; // line types 1..9, 11..19, 31..62
    static constexpr int32_t kDashSegments = 32;  // segments a line type can hold

    struct TLayerEntry {
        int32_t Mode = 1;   // 1 normal, 2 drawn in DimColor, 3 hidden
        double Scale = 1.0; // greater than 0
        Text GroupLabel;    // "[G] " + group name
        Text LayerLabel;    // "(L) " + layer name
    };

    struct TPenEntry {
        uint32_t Argb = 0;
        double Width = 0;  // millimetres
        double Radius = 0; // radius of a drawn point
    };

    struct TLineTypeEntry {
        int32_t Count = 0;                            // used segments; 0 is a solid line
        double Amplitude = 0;                         // amplitude of a random line
        std::array<double, kDashSegments> Segments{}; // dashes positive, gaps negative
        double Period = 0; // sum of the absolute lengths of the used segments
    };

    uint8_t DispMode = 0; // not 0: line-type patterns, real pen widths, pictures
    uint8_t ColorRules = 0;
    int32_t MonoThreshold = -1;       // negative: off
    int32_t PenLightThreshold = -1;   // pens 1..9; negative: off
    int32_t ColorLightThreshold = -1; // colours 101..356; negative: off
    int32_t Scheme = 0;               // 0 white background, 1 black
    uint32_t BackColor = 0xFFFFFFFF;
    uint32_t ForeColor = 0xFF000000;
    uint32_t DimColor = 0xFF808080;
    uint8_t ShowAuxiliary = 0; // entities of line type 9 or pen colour 9
    uint8_t ShowBasePoint = 0;
    uint8_t UseFixedColor = 0;
    uint32_t FixedColor = 0xFF000000;
    std::array<TLayerEntry, kLayerEntries> Layers; // index = group * 16 + layer
    int32_t LayerCount = kLayerEntries;
    std::array<TPenEntry, kPenSlots> Pens{};
    std::array<TLineTypeEntry, kLineTypeSlots> LineTypes{};
    int32_t LineTypeCount = kLineTypeSlots;

    // Layers reset, white scheme, colour rules off, pens and line types zero.
    TGraAtt();

    // Pen colours 1..9 -> 0..8, 101..356 -> 9..264; -1 for any other number.
    static int32_t PenSlot(int32_t n);
    // Line types 1..9 -> 0..8, 11..19 -> 9..17, 31..62 -> 18..49; -1 for any other number.
    static int32_t LineTypeSlot(int32_t t);

    // 0: white background with black foreground; 1: the reverse; any other value: no change.
    void SetBackScheme(int32_t scheme);

    // Every layer entry: mode 1, scale 1.0, labels "[G] " and "(L) " (upper-case hex digits).
    void ResetLayers();
    // A mode outside 1..3 is stored as 1, a scale not above 0 as 1.0; the labels get the group
    // and layer names after their "[G] " and "(L) " heads.
    void SetLayer(int32_t index, int32_t mode, double scale, const Text& groupName,
                  const Text& layerName);
    void SetLayerModeScale(int32_t index, int32_t mode, double scale);
    // 1 for an index outside the table.
    int32_t LayerMode(int32_t index) const;

    void SetPen(int32_t n, uint32_t argb, double width, double radius);
    // The pen's colour after the colour rules; BackColor for a number without a slot.
    uint32_t PenColor(int32_t n) const;
    double PenWidth(int32_t n) const;    // 0 without a slot
    double PointRadius(int32_t n) const; // 0.1 without a slot

    // The setters take a slot 0..49.
    // A count is kept within 0..32, the segments a line type holds.
    void SetDashCount(int32_t slot, int32_t count);
    void SetDashAmplitude(int32_t slot, double amplitude);
    // Only segments 0 .. Count - 1 can be set.
    void SetDash(int32_t slot, int32_t i, double length);
    void UpdateDashPeriod(int32_t slot);

    // The getters take a line-type number; 0 for one without a slot.
    int32_t DashCount(int32_t t) const;
    double DashAmplitude(int32_t t) const;
    double DashPeriod(int32_t t) const;
    // Copies the used segments into lengths and returns how many were copied: Count, or fewer
    // when lengths is shorter (a 32-place buffer always takes them all).
    int32_t Dashes(int32_t t, std::span<double> lengths) const;

private:
    bool ValidLayer(int32_t index) const;
    bool ValidLineTypeSlot(int32_t slot) const;
};

} // namespace tarnuk
