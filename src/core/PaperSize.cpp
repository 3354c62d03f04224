/*
 * Turns a paper code into a width and height through a fixed table indexed by the code.
 */
#include "core/PaperSize.h"

#include <array>
#include <cstddef>

namespace tarnuk {

namespace {

struct PaperSize {
    double width;
    double height;
};

// By code 0..14; codes 5, 6 and 7 are unlisted and stand as A0.
constexpr std::array<PaperSize, 15> kPapers{{
    {1189, 841},
    {841, 594},
    {594, 420},
    {420, 297},
    {297, 210},
    {1189, 841},
    {1189, 841},
    {1189, 841},
    {1682, 1189},
    {2378, 1682},
    {3364, 2378},
    {4756, 3364},
    {10000, 7073},
    {50000, 35366},
    {100000, 70732},
}};

} // namespace

bool IsListedPaperCode(int32_t code) {
    return (code >= 0 && code <= 4) || (code >= 8 && code <= 14);
}

void GetPaperSize(int32_t code, double& px, double& py) {
    // The test comes before the indexing, so a negative code or one above 14 never reaches the
    // table as an index and takes entry 0.
    const PaperSize& p = IsListedPaperCode(code) ? kPapers[static_cast<size_t>(code)] : kPapers[0];
    px = p.width;
    py = p.height;
}

} // namespace tarnuk
