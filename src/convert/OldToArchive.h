#pragma once

// The mapping of the old formats' entities (.jwk, .jwc) onto an archive document (.jws, .jcf,
// .jww): one driver for every such conversion, with the settings in which they differ. The
// conversions of TJwTrans set up their target's header and run the driver.
//
// The driver converts lines, arcs, texts, points and then (from a .jwc source) virtual points,
// each kind in source order over the records that both the header count and the array hold.
// Per coordinate: the stored value times the factor, reduced to single precision, goes onto the
// engine's grid (RoundKeta); the origin is moved when the setting says so; last, when the setting
// says so, the value goes to a multiple of 1e-12. Lines and text base lines are snapped to
// vertical or horizontal within the engine's tolerance; lines, texts and arcs that collapse on
// the grid are dropped unless their unrounded size reaches half a grid step or the engine keeps
// zero lengths (then they keep their unrounded values). Any entity with a value that is not
// finite is dropped. The target's arrays are sized once, from the source's counts, so dropped
// entities leave spare records behind the counts.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"

namespace tarnuk {

class TJwTrans;

struct TOldConversion {
    // Stored value x factor = the value converted: 1 / scale for .jwk, 1 for .jwc.
    double factor = 1.0;
    // The text types, indexed by a text's type number (sizes in tenths of a millimetre). A number
    // past the table takes an empty type: sizes 0 and pen 0 (colour 1); the text keeps its number.
    std::span<const TEntJwcMojiType> textTypes;
    // Image references get their width and height multiplied by the factor (written anew even
    // when the factor is 1, so only where the factor is the source's scale).
    bool scaleImageSizes = false;
    // The virtual points of a .jwc source follow the points as temporary points.
    bool virtualPoints = false;
    // Added to every coordinate, not to radii, right after rounding.
    bool moveOrigin = false;
    double moveX = 0, moveY = 0;
    // Every coordinate, not radii, at last to a multiple of 1e-12 (RoundE12).
    bool roundE12 = false;
    // Called with EntTypeLine, EntTypeEnko, EntTypeMoji and EntTypeTen once every record of that
    // kind has been converted: a caller that needs the source no more may free those records
    // then. Nothing of that kind is read afterwards (virtual points count as points).
    std::function<void(int32_t kind)> kindDone;
};

// Empties the target with its DataInit and gives it version 420 and 16 layer groups with the
// given scales (every other group field 0 or empty).
template <class Target>
void StartArchiveTarget(Target& target, const std::array<double, 16>& groupScales) {
    target.DataInit();
    target.Enthd.jwVer = 420;
    target.EntLgrp.assign(groupScales.size(), TEntJwwLayerGroup{});
    for (size_t g = 0; g < groupScales.size(); ++g)
        target.EntLgrp[g].adScale = groupScales[g];
}

// The group scales a .jcf target takes: a scale that is not greater than 0, or not finite, becomes
// 1.0, the value the drawing takes in its place. The .jcf head read takes no entity after a scale
// that is not greater than 0, so such a scale kept as it stands would make the target's file read
// back empty. The symbol and drawing targets keep their source's scales.
inline std::array<double, 16> JcfGroupScales(std::array<double, 16> scales) {
    for (double& s : scales)
        if (!(std::isfinite(s) && s > 0)) s = 1.0;
    return scales;
}

// The entities of source into target, just emptied by its conversion: the creation-order list
// is sized from the source's counts, then each kind's array from its count just before that kind
// is converted (so the target's memory is taken as it is filled). Instantiated for the sources
// TJwkData and TJwcData and the targets TJwsData, TJcfData and TJwwData (virtual points only from
// TJwcData).
template <class Source, class Target>
void ConvertOldEntities(TJwTrans& engine, const Source& source, Target& target,
                        const TOldConversion& settings);

} // namespace tarnuk
