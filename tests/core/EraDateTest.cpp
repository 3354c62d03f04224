/*
 * Checks the conversion of day-number date-times into Japanese era texts and into Gregorian year,
 * month and day. Each test walks a table or list of day numbers, calls the routine once per value
 * and compares the outputs, with the day number printed on failure. Outputs are filled with junk
 * before the calls that must blank or zero them, so one left unwritten shows up.
 */
#include "core/EraDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnuk {
namespace {

// Date-time values are days since 1899-12-30; the day numbers below are counted independently.
TEST(JapaneseEra, EachEraBeginsOnItsFirstDay) {
    // The day is the whole part cut towards zero and the fraction is the time of day, also below
    // zero: -11390.75 is day -11390 at 18:00. Rounding down would give -11391, the day before the
    // first era. Era years count from 1, so 2024 is 2024 - 2019 + 1 = 6.
    const struct {
        double dateTime; // the day, with a time of day where it matters
        const char16_t *year, *era, *eraYear, *era2, *eraYear2;
    } cases[] = {
        {-11391.25, u"1868", u"", u"", u"", u""},           // 1868-10-22 06:00
        {-11390.75, u"1868", u"明治", u"1", u"明治", u"1"}, // 1868-10-23 18:00
        {-11686.0, u"1868", u"", u"", u"", u""},            // 1868-01-01
        {4594.99, u"1912", u"明治", u"45", u"明治", u"45"}, // 1912-07-29 late
        {4595.0, u"1912", u"大正", u"1", u"大正", u"1"},
        {9855.5, u"1926", u"大正", u"15", u"大正", u"15"},
        {9856.0, u"1926", u"昭和", u"1", u"昭和", u"1"},
        {32515.999, u"1989", u"昭和", u"64", u"昭和", u"64"}, // 1989-01-07
        {32516.0, u"1989", u"平成", u"1", u"平成", u"1"},
        {43585.75, u"2019", u"平成", u"31", u"平成", u"31"}, // 2019-04-30
        {43586.0, u"2019", u"平成", u"31", u"令和", u"1"},   // 2019-05-01
        {45657.0, u"2024", u"平成", u"36", u"令和", u"6"},   // 2024-12-31
        {-1.25, u"1899", u"明治", u"32", u"明治", u"32"},    // 1899-12-29 06:00
        {-0.5, u"1899", u"明治", u"32", u"明治", u"32"},     // 1899-12-30 12:00
    };
    for (const auto& c : cases) {
        Text year, era, eraYear, era2, eraYear2;
        JapaneseEra(c.dateTime, year, era, eraYear, era2, eraYear2);
        EXPECT_EQ(year, c.year) << c.dateTime;
        EXPECT_EQ(era, c.era) << c.dateTime;
        EXPECT_EQ(eraYear, c.eraYear) << c.dateTime;
        EXPECT_EQ(era2, c.era2) << c.dateTime;
        EXPECT_EQ(eraYear2, c.eraYear2) << c.dateTime;
    }
}

TEST(JapaneseEra, ValuesOutsideTheCalendarGiveEmptyTexts) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // -693594 and 2958466 are the days just outside 0001-01-01 and 9999-12-31.
    for (const double v : {std::nan(""), kInf, -kInf, -693594.0, 2958466.0, 1e300, -1e300}) {
        Text year = u"x", era = u"x", eraYear = u"x", era2 = u"x", eraYear2 = u"x";
        JapaneseEra(v, year, era, eraYear, era2, eraYear2);
        // The joined text is empty only if all five outputs are.
        EXPECT_EQ(year + era + eraYear + era2 + eraYear2, u"") << v;
    }
}

TEST(DecodeDate, FollowsTheGregorianCalendarOverTheWholeRange) {
    // -693593.5 still cuts to the first day, while -693594.0 is refused.
    const struct {
        double dateTime;
        int32_t y, m, d;
        bool ok;
    } cases[] = {
        {0.0, 1899, 12, 30, true},      {-0.0, 1899, 12, 30, true},
        {-0.999, 1899, 12, 30, true},   {-1.0, 1899, 12, 29, true},
        {60.0, 1900, 2, 28, true},      {61.0, 1900, 3, 1, true}, // 1900 has no 29 February
        {36585.0, 2000, 2, 29, true},   {-693593.0, 1, 1, 1, true},
        {-693593.5, 1, 1, 1, true},     {2958465.99, 9999, 12, 31, true},
        {-693594.0, 0, 0, 0, false},    {2958466.0, 0, 0, 0, false},
        {std::nan(""), 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // A refused value must overwrite these with 0.
        int32_t y = -1, m = -1, d = -1;
        EXPECT_EQ(DecodeDate(c.dateTime, y, m, d), c.ok) << c.dateTime;
        EXPECT_EQ(y, c.y) << c.dateTime;
        EXPECT_EQ(m, c.m) << c.dateTime;
        EXPECT_EQ(d, c.d) << c.dateTime;
    }
}

} // namespace
} // namespace tarnuk
