/*
 * Turns a day number counted from 1899-12-30 into a calendar date and into Japanese era texts.
 * DecodeDate drops the time of day and checks the range before CivilFromDays splits the date, and
 * JapaneseEra compares that date, packed into one number, with the first days of the eras.
 */
#include "core/EraDate.h"

#include "core/NumberText.h"

#include <cmath>

namespace tarnuk {

namespace {

// Day numbers of 0001-01-01 and 9999-12-31 counted from 1899-12-30.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

// The proleptic Gregorian date of a day counted from 1970-01-01 (H. Hinnant's civil_from_days).
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
    // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the year that began in March, so they take the next year's
    // number.
    y = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

} // namespace

bool DecodeDate(double dateTime, int32_t& year, int32_t& month, int32_t& day) {
    year = month = day = 0;
    // Checked before the conversion: NaN fails both comparisons.
    const double whole = std::trunc(dateTime);
    if (!(whole >= kFirstDay && whole <= kLastDay)) return false;
    // 25569 days lie between 1899-12-30 and 1970-01-01.
    CivilFromDays(static_cast<int64_t>(whole) - 25569, year, month, day);
    return true;
}

void JapaneseEra(double dateTime, Text& year, Text& era, Text& eraYear, Text& era2,
                 Text& eraYear2) {
    year.clear();
    era.clear();
    eraYear.clear();
    era2.clear();
    eraYear2.clear();
    int32_t y = 0, m = 0, dd = 0;
    if (!DecodeDate(dateTime, y, m, dd)) return;
    const int32_t d = y * 10000 + m * 100 + dd;
    year = IntToText(y);
    if (d >= 19890108) {
        era = u"平成";
        eraYear = IntToText(y - 1988);
    } else if (d >= 19261225) {
        era = u"昭和";
        eraYear = IntToText(y - 1925);
    } else if (d >= 19120730) {
        era = u"大正";
        eraYear = IntToText(y - 1911);
    } else if (d >= 18681023) {
        era = u"明治";
        eraYear = IntToText(y - 1867);
    }
    // From this day on the two pairs differ: 2019-05-01 gives 平成 31 in the first and 令和 1 in the
    // second.
    if (d >= 20190501) {
        era2 = u"令和";
        eraYear2 = IntToText(y - 2018);
    } else {
        era2 = era;
        eraYear2 = eraYear;
    }
}

} // namespace tarnuk
