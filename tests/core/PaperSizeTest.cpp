/*
 * Runs GetPaperSize and IsListedPaperCode over one table of codes, including gaps, negative codes
 * and the limits of int32_t. An unlisted code such as 5 still gets 1189 by 841, the same as code
 * 0, so the size alone does not show whether a code is listed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/PaperSize.h"

namespace tarnuk {
namespace {

TEST(PaperSize, EveryCodeAndTheA0Fallback) {
    struct Case {
        int32_t code;
        bool listed;
        double width, height;
    };
    const Case cases[] = {
        {0, true, 1189, 841},
        {1, true, 841, 594},
        {2, true, 594, 420},
        {3, true, 420, 297},
        {4, true, 297, 210},
        {5, false, 1189, 841},
        {6, false, 1189, 841},
        {7, false, 1189, 841},
        {8, true, 1682, 1189},
        {9, true, 2378, 1682},
        {10, true, 3364, 2378},
        {11, true, 4756, 3364},
        {12, true, 10000, 7073},
        {13, true, 50000, 35366},
        {14, true, 100000, 70732},
        {15, false, 1189, 841},
        {-1, false, 1189, 841},
        {std::numeric_limits<int32_t>::min(), false, 1189, 841},
        {std::numeric_limits<int32_t>::max(), false, 1189, 841},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // No row expects -1, so an output that was left unwritten fails the comparison.
        double w = -1, h = -1;
        GetPaperSize(c.code, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(IsListedPaperCode(c.code), c.listed);
    }
}

} // namespace
} // namespace tarnuk
