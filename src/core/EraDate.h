#pragma once

// The year of a date in the Japanese calendar eras.

#include <cstdint>

#include "platform/Text.h"

namespace tarnuk {

// The calendar date of a date-time value (days since 1899-12-30, the fraction being the time of
// day; for a negative value the integer part is the day and the fraction, taken positive, the
// time). False, with all three 0, for NaN, an infinity, or a date outside 0001-01-01 ..
// 9999-12-31.
bool DecodeDate(double dateTime, int32_t& year, int32_t& month, int32_t& day);

// year: the year in decimal. era and eraYear: the era of the date and its year in that era
// (the first year is "1"), empty before 1868-10-23. era2 and eraYear2: the same, except that from
// 2019-05-01 on they give 令和 while era stays at 平成. All five are empty for a value that
// DecodeDate does not take.
void JapaneseEra(double dateTime, Text& year, Text& era, Text& eraYear, Text& era2, Text& eraYear2);

} // namespace tarnuk
