/*
 * One process-wide number format, replaced whole by the setter.
 */
#include "platform/LocaleFormat.h"

namespace tarnuk {

namespace {
LocaleNumberFormat currentFormat;
} // namespace

// Returned by value: a later set leaves copies already taken unchanged.
LocaleNumberFormat GetLocaleNumberFormat() {
    return currentFormat;
}

void SetLocaleNumberFormat(const LocaleNumberFormat& format) {
    currentFormat = format;
}

} // namespace tarnuk
