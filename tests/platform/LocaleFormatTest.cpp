/*
 * Reads the shared number format, swaps its two separators and puts the first pair back, checking
 * each step through the getter.
 */
#include "platform/LocaleFormat.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

TEST(LocaleFormat, DefaultsToPointAndCommaAndCanBeSet) {
    const LocaleNumberFormat saved = GetLocaleNumberFormat();
    EXPECT_EQ(saved.DecimalSeparator, u'.');
    EXPECT_EQ(saved.ThousandSeparator, u',');

    SetLocaleNumberFormat({u',', u'.'});
    EXPECT_EQ(GetLocaleNumberFormat().DecimalSeparator, u',');
    EXPECT_EQ(GetLocaleNumberFormat().ThousandSeparator, u'.');

    // The format outlasts this test, so without this step later tests in the process would start
    // with a decimal comma.
    SetLocaleNumberFormat(saved);
    EXPECT_EQ(GetLocaleNumberFormat().DecimalSeparator, u'.');
    EXPECT_EQ(GetLocaleNumberFormat().ThousandSeparator, u',');
}

} // namespace
} // namespace tarnuk
