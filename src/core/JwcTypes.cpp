/*
 * Supplies the fallback colour, line type and text types, and replaces invalid values with them.
 * Call InitJwcDefaults first: until then both fallbacks are 0, which the checks themselves reject.
 */
#include "core/JwcTypes.h"

namespace tarnuk {

int32_t JwcDefColor = 0;
int32_t JwcDefLtype = 0;
std::array<TJwcTextType, 10> JwcTextTypes{};

void InitJwcDefaults() {
    JwcDefColor = 1;
    JwcDefLtype = 1;
    JwcTextTypes = {{
        {1, 2, 2, 0},
        {1, 2.5, 2.5, 0.5},
        {2, 3, 3, 0.5},
        {2, 4, 4, 0.5},
        {3, 5, 5, 1},
        {3, 6, 6, 1},
        {4, 7, 7, 1},
        {4, 8, 8, 1},
        {5, 9, 9, 1},
        {5, 10, 10, 1},
    }};
}

// The wide parameter lets 16-bit colours arrive whole: 257 is rejected, where its low byte alone
// would pass as 1.
static bool ValidJwcColor(unsigned color) {
    return color >= 1 && color <= 6;
}

void CheckJwcColor(uint8_t& color) {
    if (!ValidJwcColor(color)) color = static_cast<uint8_t>(JwcDefColor);
}

void CheckJwcColorW(uint16_t& color) {
    if (!ValidJwcColor(color)) color = static_cast<uint16_t>(JwcDefColor);
}

void CheckJwcColorLtype(uint8_t& color, uint8_t& ltype) {
    CheckJwcColor(color);
    if (!((ltype >= 1 && ltype <= 9) || (ltype >= 11 && ltype <= 18)))
        ltype = static_cast<uint8_t>(JwcDefLtype);
}

} // namespace tarnuk
