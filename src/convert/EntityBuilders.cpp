/*
 * Brings entity values into the widths and units of the target's fields: attributes are cut by
 * casts, whole numbers rounded with a range check, angles turned into radians.
 */
#include "convert/EntityBuilders.h"

#include <cmath>

#include "core/Numbers.h"

namespace tarnuk {

void SetAttrFromPara(TEntJwwAttr& att, const TEntityParams& par) {
    att.lGroup = static_cast<uint32_t>(par.attr[1]);
    att.nPenStyle = static_cast<uint8_t>(par.attr[2]);
    att.nPenColor = static_cast<uint16_t>(par.attr[3]);
    att.nPenWidth = static_cast<uint16_t>(par.attr[4]);
    att.nLayer = static_cast<uint16_t>(par.attr[5]);
    att.nGLayer = static_cast<uint16_t>(par.attr[6]);
    att.sFlg = static_cast<uint16_t>(par.attr[7]);
}

void CopyEntAttr(TEntJwwAttr& target, const TEntJwwAttr& source) {
    target = source;
}

uint32_t NearestU32(double v) {
    const double r = std::nearbyint(v);
    // Negated so that a NaN, which fails both comparisons, gives 0 here and does not reach the
    // cast.
    if (!(r >= 0 && r <= 4294967295.0)) return 0;
    return static_cast<uint32_t>(r);
}

double DegToRad(double deg) {
    return static_cast<double>(static_cast<long double>(deg) / 180.0L * PiL);
}

} // namespace tarnuk
