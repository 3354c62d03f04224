#include "core/DimValue.h"

#include "core/Geometry.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/TextUtil.h"
#include "platform/LocaleFormat.h"

#include <algorithm>

namespace tarnuk {

namespace {

using Ext = long double;

// The RoundDigits mode of the rounding bits.
int32_t RoundingMode(int32_t flags) {
    const bool truncate = (flags & DimTruncate) != 0;
    const bool up = (flags & DimRoundUp) != 0;
    if (truncate && !up) return 0;
    if (up && !truncate) return 1;
    return 2; // half up
}

} // namespace

Text FormatDimValue(int32_t flags, int32_t marks, double x1, double y1, double x2, double y2,
                    double factor, const BlockTransform& m) {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    MapLine(x1, y1, x2, y2, m, X1, Y1, X2, Y2);
    if (!(factor > 0)) factor = 1;
    Ext length = Ext(PointDistance(X1, Y1, X2, Y2)) * factor;
    if (flags & DimMetres) length /= 1000;

    // Truncating division and remainder: a negative word gives negative decimals, which both
    // the rounding and the number texts take as none.
    const int32_t decimals = flags / DimDecimalsUnit % 10;
    const double value = RoundDigits(decimals, RoundingMode(flags), static_cast<double>(length));

    const LocaleNumberFormat format = GetLocaleNumberFormat();
    Text text;
    if (flags & DimGrouped) {
        text = FormatNumber(decimals, value);
        // The decimal separator itself stays ("12." for 12 with three decimals).
        if (!(flags & DimFixed) && text.find(format.DecimalSeparator) != Text::npos) {
            while (!text.empty() && text.back() == u'0')
                text.pop_back();
        }
    } else if (flags & DimFixed) {
        text = FormatFixed(decimals, value);
    } else {
        text = RealToText(value);
        std::replace(text.begin(), text.end(), u'.', format.DecimalSeparator);
    }

    const Text mark = (marks & DimMarkRadius)     ? Text(u"R")
                      : (marks & DimMarkDiameter) ? Text(u"\u03C6")
                                                  : Text();
    if (flags & DimMarkBefore)
        text = mark + text;
    else if (flags & DimMarkAfter)
        text += mark;

    if (flags & DimFullWidth) text = ToFullWidth(text);
    if (flags & DimUnit) text += (flags & DimMetres) ? u"\uFF4D" : u"mm";
    return text;
}

} // namespace tarnuk
