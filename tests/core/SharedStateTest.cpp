/*
 * Checks the start values of the shared variables, the handing over of read facts between threads,
 * and the clock value. UseReadFacts spreads one record over separate variables and ReadFacts
 * gathers them again, both for the calling thread. Tests here change those variables without a
 * fixture, so a test that needs the earlier values back must restore them itself.
 */
#include "core/SharedState.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"

namespace tarnuk {
namespace {

TEST(SharedState, StartValues) {
    CurFileName = u"/a/b.jww";
    MemoLine1 = u"one";
    MemoLine2 = u"two";
    MemoText = u"one\u3000two";
    DrawTimeText = u"3 : 05";
    DrawScale = 50;
    DocPrintScale = 100;
    ColorSource = 7;
    TextVarList = {{u"%%a", u"b"}};
    TextVarCount = 1;

    // All three calls are needed for the checks below; the text variables, for one, are cleared by
    // InitJwwDefaults.
    InitJwcDefaults();
    InitJwwDefaults();
    SetStartValues();

    EXPECT_EQ(BackScheme, 0);
    EXPECT_EQ(ColorSource, 1);
    EXPECT_EQ(LtypeSource, 2);
    EXPECT_EQ(DashUnit, 0.035);
    EXPECT_EQ(LowDpiUnits, 0);
    EXPECT_EQ(DrawScale, 1.0);
    EXPECT_EQ(DocPrintScale, 1.0);
    EXPECT_TRUE(CurFileName.empty());
    EXPECT_TRUE(MemoLine1.empty());
    EXPECT_TRUE(MemoLine2.empty());
    EXPECT_TRUE(MemoText.empty());
    EXPECT_TRUE(DrawTimeText.empty());
    EXPECT_TRUE(TextVarList.empty());
    EXPECT_EQ(TextVarCount, 0);
}

// Every fact goes into its own variable and comes back from it; another thread keeps its own, and
// a thread that read nothing has the start values.
TEST(SharedState, ReadFactsAreThisThreadsAndHandedOverWhole) {
    // Kept so that the last line of the test can give this thread its earlier values back.
    const TReadFacts kept = ReadFacts();
    // The values all differ, so two fields swapped on the way in or out would show, for example
    // ExtMinX and ExtMinY with -4 and -5.
    const TReadFacts facts{.CurFileName = u"/jobs/a.jww",
                           .MemoLine1 = u"one",
                           .MemoLine2 = u"two",
                           .MemoText = u"one\u3000two",
                           .DrawTimeText = u"3 : 05",
                           .DocPrintScale = 2,
                           .DrawScale = 3,
                           .ExtMinX = -4,
                           .ExtMinY = -5,
                           .ExtMaxX = 6,
                           .ExtMaxY = 7};
    UseReadFacts(facts);
    EXPECT_EQ(CurFileName, u"/jobs/a.jww");
    EXPECT_EQ(MemoLine1, u"one");
    EXPECT_EQ(MemoLine2, u"two");
    EXPECT_EQ(MemoText, u"one\u3000two");
    EXPECT_EQ(DrawTimeText, u"3 : 05");
    EXPECT_EQ(DocPrintScale, 2);
    EXPECT_EQ(DrawScale, 3);
    EXPECT_EQ(ExtMinX, -4);
    EXPECT_EQ(ExtMinY, -5);
    EXPECT_EQ(ExtMaxX, 6);
    EXPECT_EQ(ExtMaxY, 7);
    EXPECT_EQ(ReadFacts(), facts);

    TReadFacts fresh, handed;
    // Moved off its start value, so the later comparison with an empty record proves that the
    // thread really assigned it.
    fresh.CurFileName = u"unset";
    std::thread([&] {
        fresh = ReadFacts();
        UseReadFacts(facts);
        handed = ReadFacts();
        // Clearing the other thread's facts must not reach this one, which is checked after the
        // join. The join also has to come before fresh and handed are read, since the thread
        // writes them by reference.
        UseReadFacts({});
    }).join();
    EXPECT_EQ(fresh, TReadFacts{});
    EXPECT_EQ(handed, facts);
    EXPECT_EQ(ReadFacts(), facts);
    UseReadFacts(kept);
}

TEST(SharedState, CurrentDateTimeIsLocalDaysSince1899) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double dt = CurrentDateTime();
    // Whole days from 1899-12-30 to the local date, by the civil calendar.
    auto daysFromCivil = [](int y, unsigned m, unsigned d) {
        // Years are counted from March, so January and February belong to the year before and a
        // leap day falls at the end.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        // Day of that shifted year: 1 March gives 0 and 1 January gives 306.
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // A 400-year cycle has 146097 days. The origin of the count does not matter, because two
        // results are subtracted.
        return era * 146097 + static_cast<int>(doe);
    };
    const int expectedDay = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) -
                            daysFromCivil(1899, 12, 30);
    // What remains is the time of day as a part of one day, so 06:00 is 0.25.
    const double fraction = dt - static_cast<double>(expectedDay);
    // Allow for the day turning over between the two clock reads.
    EXPECT_GE(fraction, -1.0 / 86400);
    EXPECT_LT(fraction, 1.0 + 1.0 / 86400);
    const double seconds = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    // The five seconds cover the time that passes between the two clock reads and the whole
    // seconds of the first.
    EXPECT_NEAR(fraction, seconds, 5.0 / 86400);
}

} // namespace
} // namespace tarnuk
