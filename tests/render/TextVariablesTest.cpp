/*
 * Checks how a text that names a variable, such as "$m" or "%f", is turned into its value by
 * ExpandTextVariable. A test fills a TTextVarSources with a clock, a file date, a document name,
 * memo lines, scales or a host list, expands short codes against it and compares the result with a
 * table. Beside the value, the tests watch two more results: Plain, which tells recognised texts
 * from those left alone, and Spacing, which a stretch count on a date changes. Dates go in as day
 * serials built from calendar fields, and values are compared as UTF-8.
 */
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextUtil.h"
#include "platform/NameBytes.h"
#include "render/TextVariables.h"

namespace tarnuk {
namespace {

// Both sides of a comparison go through this, so a failed check prints readable text instead of
// UTF-16 units.
std::string Utf8(const Text& t) {
    const Bytes b = TextToUtf8Bytes(t);
    return std::string(b.begin(), b.end());
}

// Days since 1899-12-30 of a local date and time.
double Serial(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t n = 0, int32_t s = 0) {
    // The year is taken to start in March, so that a leap day is its last day and the month
    // lengths follow one formula. January and February therefore belong to the year before:
    // 2024-01-07 counts as year 2023, month index 10.
    y -= m <= 2 ? 1 : 0;
    // Eras are blocks of 400 years, 146097 days each. Division truncates toward zero, so a
    // negative year is shifted by 399 first to round down, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The days before the month plus the day, counted from 0 on 1 March. For 7 January: (153 * 10
    // + 2) / 5 = 306, plus 6, gives 312.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468; // since 1970-01-01
    // 1970-01-01 is day 25569 when counted from 1899-12-30. For 2024-01-07 days is 19729, so the
    // serial is 45298; 09:05:03 adds 32703 / 86400 of a day.
    return static_cast<double>(days + 25569) + (h * 3600 + n * 60 + s) / 86400.0;
}

// A file date left out is serial 0, which is midnight on 1899-12-30 and a real date to the codes,
// not a missing one.
TTextVarSources Sources(double now, double file = 0) {
    TTextVarSources s;
    s.Now = now;
    s.FileDate = file;
    return s;
}

// Gives only the value, for tests that don't look at Plain or Spacing. The 2 and 1 are the
// character width and spacing, which matter only to the stretch count of a date.
Text Expand(const Text& t, const TTextVarSources& s) {
    return ExpandTextVariable(t, 2, 1, s).Value;
}

// In the date and time codes "$", "&" and "%" read Now, while "_" and "=" read FileDate. The two
// dates differ in each field tested, so a value taken from the wrong source shows up.
TEST(TextVariables, DateAndTimeCodesWithEveryPrefix) {
    // Now: Sunday 2024-01-07, 09:05:03 in the morning. File date: Friday
    // 2021-11-26 23:45:59 (Reiwa 3).
    const TTextVarSources src =
        Sources(Serial(2024, 1, 7, 9, 5, 3), Serial(2021, 11, 26, 23, 45, 59));
    // "$" writes a number without filling, "&" and "_" fill with a space, "%" and "=" with a zero.
    // The era year under "$" is the exception: it gets its space behind the digit, "6 ". Y is the
    // year less 1988, so 2024 gives 36 and 2021 gives 33.
    const struct {
        Text text;
        Text value;
    } cases[] = {
        {u"$m", u"1"},
        {u"&m", u" 1"},
        {u"%m", u"01"},
        {u"_m", u"11"},
        {u"=m", u"11"},
        {u"$d", u"7"},
        {u"&d", u" 7"},
        {u"%d", u"07"},
        {u"_d", u"26"},
        {u"=d", u"26"},
        {u"$H", u"9"},
        {u"&H", u" 9"},
        {u"%H", u"09"},
        {u"_H", u"23"},
        {u"=H", u"23"},
        {u"$M", u"5"},
        {u"&M", u" 5"},
        {u"%M", u"05"},
        {u"_M", u"45"},
        {u"=M", u"45"},
        {u"$S", u"3"},
        {u"&S", u" 3"},
        {u"%S", u"03"},
        {u"_S", u"59"},
        {u"=S", u"59"},
        {u"$h", u"9"},
        {u"&h", u" 9"},
        {u"%h", u"09"},
        {u"_h", u"11"},
        {u"=h", u"11"},
        {u"$y", u"24"},
        {u"&y", u"24"},
        {u"%y", u"24"},
        {u"_y", u"21"},
        {u"=y", u"21"},
        // Reiwa 6 / Reiwa 3; Y counts on in Heisei: 36 and 33.
        {u"$E", u"6 "},
        {u"&E", u" 6"},
        {u"%E", u"06"},
        {u"_E", u" 3"},
        {u"=E", u"03"},
        {u"$G", u"6 "},
        {u"%G", u"06"},
        {u"$Y", u"36"},
        {u"&Y", u"36"},
        {u"=Y", u"33"},
        {u"$w", u"日"},
        {u"&W", u"日"},
        {u"_w", u"金"},
        {u"$wa", u"SUN"},
        {u"=wa", u"FRI"},
        {u"$ma", u"JAN"},
        {u"_ma", u"NOV"},
        {u"$n", u"AM"},
        {u"_n", u"PM"},
        {u"%N", u"前"},
        {u"=N", u"後"},
        {u"$j", u"2024/ 1/ 7"},
        {u"%j", u"2024/ 1/ 7"},
        {u"=j", u"2021/11/26"},
        {u"$J", u"令和6年 1月 7日"},
        {u"_J", u"令和3年11月26日"},
        {u"$GＧ", u"令和"},
        {u"%GＧＥ", u"令和06"},
        {u"$GＧＥＥ", u"令和6 年"},
        {u"&GGE", u" 6"},
        {u"=GＧEＥ", u"03"},
        {u"$GGＥＥ", u"6 "},
        {u"_F", u"2021/11/26 23:45:59"},
        {u"=F", u"2021/11/26 23:45:59"},
        {u"_f", u"2021/11/26"},
        {u"=f", u"2021/11/26"},
    };
    // The code is printed with each failure, since all rows share these two checks.
    for (const auto& c : cases) {
        const TTextVarResult r = ExpandTextVariable(c.text, 2, 1, src);
        EXPECT_EQ(Utf8(r.Value), Utf8(c.value)) << Utf8(c.text);
        EXPECT_TRUE(r.Plain) << Utf8(c.text);
    }
}

TEST(TextVariables, EveryCodeWithEveryPrefix) {
    // Tuesday 2024-01-02 03:04:05 as both the clock and the file date, so that only the filling
    // differs by prefix: "$", "&", "%", "_", "=".
    const double when = Serial(2024, 1, 2, 3, 4, 5);
    // With one moment in both fields, the choice of source can't affect a value; the test before
    // this one covers that choice.
    TTextVarSources src = Sources(when, when);
    src.DrawTime = u"12:34";
    // The order is tied to the table below: values[k] is what prefixes[k] must give.
    const std::array<char16_t, 5> prefixes = {u'$', u'&', u'%', u'_', u'='};
    const struct {
        Text code;
        std::array<Text, 5> values;
    } cases[] = {
        {u"j", {u"2024/ 1/ 2", u"2024/ 1/ 2", u"2024/ 1/ 2", u"2024/ 1/ 2", u"2024/ 1/ 2"}},
        {u"J",
         {u"令和6年 1月 2日", u"令和6年 1月 2日", u"令和6年 1月 2日", u"令和6年 1月 2日",
          u"令和6年 1月 2日"}},
        {u"y", {u"24", u"24", u"24", u"24", u"24"}},
        {u"Y", {u"36", u"36", u"36", u"36", u"36"}},
        {u"E", {u"6 ", u" 6", u"06", u" 6", u"06"}},
        {u"G", {u"6 ", u" 6", u"06", u" 6", u"06"}},
        {u"m", {u"1", u" 1", u"01", u" 1", u"01"}},
        {u"d", {u"2", u" 2", u"02", u" 2", u"02"}},
        {u"H", {u"3", u" 3", u"03", u" 3", u"03"}},
        {u"M", {u"4", u" 4", u"04", u" 4", u"04"}},
        {u"S", {u"5", u" 5", u"05", u" 5", u"05"}},
        {u"h", {u"3", u" 3", u"03", u" 3", u"03"}},
        {u"w", {u"火", u"火", u"火", u"火", u"火"}},
        {u"W", {u"火", u"火", u"火", u"火", u"火"}},
        {u"ma", {u"JAN", u"JAN", u"JAN", u"JAN", u"JAN"}},
        {u"wa", {u"TUE", u"TUE", u"TUE", u"TUE", u"TUE"}},
        {u"n", {u"AM", u"AM", u"AM", u"AM", u"AM"}},
        {u"N", {u"前", u"前", u"前", u"前", u"前"}},
        {u"T", {u"12:34", u"12:34", u"12:34", u"12:34", u"12:34"}},
        {u"GＧ", {u"令和", u"令和", u"令和", u"令和", u"令和"}},
        {u"GＧＥ", {u"令和6 ", u"令和 6", u"令和06", u"令和 6", u"令和06"}},
        {u"GＧＥＥ", {u"令和6 年", u"令和 6年", u"令和06年", u"令和 6年", u"令和06年"}},
    };
    for (const auto& c : cases)
        for (size_t k = 0; k < prefixes.size(); ++k) {
            const Text name = Text(1, prefixes[k]) + c.code;
            const TTextVarResult r = ExpandTextVariable(name, 2, 1, src);
            EXPECT_EQ(Utf8(r.Value), Utf8(c.values[k])) << Utf8(name);
            EXPECT_TRUE(r.Plain) << Utf8(name);
        }
    // The ten spellings of the bare era year, half- and full-width letters mixed.
    for (const Text code : {u"GＧE", u"GGＥ", u"GGE", u"GＧＥE", u"GＧEＥ", u"GＧEE", u"GGＥＥ",
                            u"GGＥE", u"GGEＥ", u"GGEE"})
        for (size_t k = 0; k < prefixes.size(); ++k) {
            const Text name = Text(1, prefixes[k]) + code;
            // Row 4 of the table is "E", the bare era year. A row inserted before it would make
            // this compare with the wrong values.
            EXPECT_EQ(Utf8(Expand(name, src)), Utf8(cases[4].values[k])) << Utf8(name);
        }
    // Other spellings are no variables.
    for (const Text name : {u"$GG", u"$ＧＧ", u"$GＧＥＥＥ", u"$Ma"}) {
        // "GＧ" names the era only with its two letters of different width, so "$GG" and "$ＧＧ"
        // fail. Three era-year letters or a capital M before "a" fail as well, and the text comes
        // back as it was.
        const TTextVarResult r = ExpandTextVariable(name, 2, 1, src);
        EXPECT_EQ(Utf8(r.Value), Utf8(name));
        EXPECT_FALSE(r.Plain) << Utf8(name);
    }
}

TEST(TextVariables, FilledFileDatesAndTheTwelveHourClock) {
    // Month, day and hour of the file date have one digit, so the filling is visible. "_" and "="
    // differ only in the date part; the time has zeros under both.
    const TTextVarSources src = Sources(Serial(2024, 3, 4, 12, 0, 0), Serial(2020, 2, 3, 4, 5, 6));
    EXPECT_EQ(Utf8(Expand(u"_F", src)), "2020/ 2/ 3 04:05:06");
    EXPECT_EQ(Utf8(Expand(u"=F", src)), "2020/02/03 04:05:06");
    EXPECT_EQ(Utf8(Expand(u"_f", src)), "2020/ 2/ 3");
    EXPECT_EQ(Utf8(Expand(u"=f", src)), "2020/02/03");
    // Noon and midnight are 0, eleven in the evening 11.
    EXPECT_EQ(Utf8(Expand(u"$h", src)), "0");
    // Noon is hour 0 of the second half of the day, so only "$n" tells it from midnight.
    EXPECT_EQ(Utf8(Expand(u"$n", src)), "PM");
    EXPECT_EQ(Utf8(Expand(u"$h", Sources(Serial(2024, 3, 4)))), "0");
    EXPECT_EQ(Utf8(Expand(u"$h", Sources(Serial(2024, 3, 4, 23)))), "11");
    // A year ending in 05 is needed to see the filling of "y": the two-digit 24 and 21 used above
    // look alike under all prefixes.
    EXPECT_EQ(Utf8(Expand(u"$y", Sources(Serial(2005, 3, 4)))), "5");
    EXPECT_EQ(Utf8(Expand(u"&y", Sources(Serial(2005, 3, 4)))), " 5");
    EXPECT_EQ(Utf8(Expand(u"%y", Sources(Serial(2005, 3, 4)))), "05");
}

TEST(TextVariables, EraBoundaries) {
    // The first year of an era is written 元 by E and J, without filling even under "%". Y stays a
    // number: 2019 - 1988 = 31 on both sides of the change to Reiwa, and 1 for 1989.
    const struct {
        double date;
        Text code;
        Text value;
    } cases[] = {
        // The last day of Heisei and the first of Reiwa: Y keeps counting Heisei years.
        {Serial(2019, 4, 30), u"$J", u"平成31年 4月30日"},
        {Serial(2019, 4, 30), u"$Y", u"31"},
        {Serial(2019, 5, 1), u"$J", u"令和元年 5月 1日"},
        {Serial(2019, 5, 1), u"$E", u"元"},
        {Serial(2019, 5, 1), u"%E", u"元"},
        {Serial(2019, 5, 1), u"$GＧ", u"令和"},
        {Serial(2019, 5, 1), u"$Y", u"31"},
        {Serial(2020, 1, 1), u"$Y", u"32"},
        {Serial(2020, 1, 1), u"$E", u"2 "},
        {Serial(2020, 1, 1), u"%E", u"02"},
        // Heisei 1 begins on 1989-01-08; Showa 64 is the day before. Y writes a first year "1".
        {Serial(1989, 1, 7), u"$J", u"昭和64年 1月 7日"},
        {Serial(1989, 1, 8), u"$J", u"平成元年 1月 8日"},
        {Serial(1989, 1, 8), u"$Y", u"1 "},
        {Serial(1989, 1, 8), u"%Y", u"01"},
        {Serial(1989, 1, 8), u"$GＧＥＥ", u"平成元年"},
        {Serial(1926, 12, 25), u"$GＧ", u"昭和"},
        {Serial(1926, 12, 24), u"$GＧ", u"大正"},
    };
    // Only Now is set, which is enough because the codes in the table all begin with "$" or "%".
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(Expand(c.code, Sources(c.date))), Utf8(c.value)) << Utf8(c.code);
}

TEST(TextVariables, StretchCountSpreadsTheDate) {
    const TTextVarSources src = Sources(Serial(2019, 5, 1));
    // "令和元年 5月 1日": the gaps follow five full-width and four half-width characters:
    // 14 half units, their total 5 + 4 / 2 spacings.
    const double width = 2, spacing = 1;
    // The count 3 adds three half-width advances, 3 * (2 + 1) / 2 = 4.5, to the 7 the gaps hold
    // already. The 11.5 is shared over 14 half units, and twice that share is the new spacing: 23
    // / 14, about 1.643.
    const TTextVarResult r = ExpandTextVariable(u"$J3", width, spacing, src);
    EXPECT_EQ(Utf8(r.Value), "令和元年 5月 1日");
    EXPECT_TRUE(r.Plain);
    EXPECT_DOUBLE_EQ(r.Spacing, 2 * (7 * spacing + 3 * (width + spacing) / 2) / 14);
    // Three letters read as no number: the date with its spacing.
    const TTextVarResult letters = ExpandTextVariable(u"$Jabc", width, spacing, src);
    EXPECT_EQ(Utf8(letters.Value), "令和元年 5月 1日");
    EXPECT_DOUBLE_EQ(letters.Spacing, spacing);
    // "0" and "10" are no count either; six characters are cut, seven make no variable.
    EXPECT_DOUBLE_EQ(ExpandTextVariable(u"%j0", width, spacing, src).Spacing, spacing);
    EXPECT_DOUBLE_EQ(ExpandTextVariable(u"%j10", width, spacing, src).Spacing, spacing);
    // "_" reads the file date, which is 0 here, hence the first day of the serial count.
    EXPECT_EQ(Utf8(Expand(u"_j123456", src)), "1899/12/30");
    const TTextVarResult seven = ExpandTextVariable(u"$J1234567", width, spacing, src);
    EXPECT_EQ(Utf8(seven.Value), "$J1234567");
    EXPECT_FALSE(seven.Plain);
    // "j" with a count: "2019/ 5/ 1" is ten half-width characters, 9 gaps.
    EXPECT_DOUBLE_EQ(ExpandTextVariable(u"&j2", width, spacing, src).Spacing,
                     2 * (9 * spacing / 2 + 2 * (width + spacing) / 2) / 9);
}

TEST(TextVariables, FileVariables) {
    TTextVarSources src = Sources(0);
    // "F" with a number climbs from the document's own folder: 1 is "site plan", 2 is "jobs".
    // "&fs" with a number picks a word of the name without its extension, and a number past the
    // last word gives that whole name. "%fa" drops the final " a", which "%fc" and "%ff" keep.
    src.FileName = u"/jobs/site plan/north wing a.jww";
    const struct {
        Text code;
        Text value;
    } cases[] = {
        {u"$F", u"/jobs/site plan/north wing a.jww"},
        {u"%F", u"/jobs/site plan/north wing a.jww"},
        {u"$F1", u"site plan"},
        {u"&F2", u"jobs"},
        {u"%F3", u""}, // the part before the leading "/"
        {u"$F9", u""},
        {u"%f", u"north wing a.jww"},
        {u"$f", u"north wing a"},
        {u"&f", u"north wing a"},
        {u"&fs1", u"north"},
        {u"&fs2", u"wing"},
        {u"&fs3", u"a"},
        {u"&fs10", u"north wing a"},
        {u"&fs99999", u"north wing a"},
        {u"&fs0", u"&fs0"},
        {u"&fs100000", u"&fs100000"},
        {u"&fs", u"&fs"},
        {u"%f3", u"nor"},
        {u"%fc", u"north wing a"},
        {u"%ff", u"north wing a"},
        {u"%fa", u"north wing"},
    };
    // Plain holds for the whole table, even for "&fs0", "&fs100000" and "&fs", which come back
    // unchanged. "%f0" and "%F0" in the last test also come back unchanged, but aren't plain.
    for (const auto& c : cases) {
        const TTextVarResult r = ExpandTextVariable(c.code, 2, 1, src);
        EXPECT_EQ(Utf8(r.Value), Utf8(c.value)) << Utf8(c.code);
        EXPECT_TRUE(r.Plain) << Utf8(c.code);
    }
    // Without a document every file variable is empty.
    src.FileName.clear();
    for (const Text t : {u"$F", u"$F1", u"%f", u"$f", u"&fs2", u"%f3"})
        EXPECT_EQ(Utf8(Expand(t, src)), "") << Utf8(t);
}

// The file variables draw the document's name as a user reads it: a name from Windows in Shift
// JIS draws what the same name in UTF-8 draws, also with ソ, 表 and 構 (whose second byte is that
// of "\"). Names split at "/" only: a "\" of a name is one of its characters. A byte that is
// neither UTF-8 nor Shift JIS draws as U+FFFD, never as the unit that carries it.
TEST(TextVariables, FileVariablesDrawTheNameAsAUserReadsIt) {
    const struct {
        // A hex escape takes in all hex digits that follow it, so a letter from a to f right
        // behind one would become part of the byte. The names here have another character or a new
        // escape there.
        std::string bytes; // the document's name as the system holds it
        Text utf8;         // the same name in UTF-8; empty when there is none
        std::vector<std::pair<Text, Text>> values;
    } cases[] = {
        {"/jobs/\x95\x5C/\x83\x5C\x83\x74\x83\x40 \x8D\x5C\x91\xA2.jws", // 表, ソファ 構造
         u"/jobs/表/ソファ 構造.jws",
         {{u"$F", u"/jobs/表/ソファ 構造.jws"},
          {u"&F", u"/jobs/表/ソファ 構造.jws"},
          {u"$F1", u"表"},
          {u"%F2", u"jobs"},
          {u"&F3", u""},
          {u"%f", u"ソファ 構造.jws"},
          {u"$f", u"ソファ 構造"},
          {u"&f", u"ソファ 構造"},
          {u"&fs1", u"ソファ"},
          {u"&fs2", u"構造"},
          {u"&fs10", u"ソファ 構造"},
          {u"%f2", u"ソフ"},
          {u"%fa", u"ソファ 構造"}}},
        {"/jobs/a\\b/c\\d e.jws",
         u"/jobs/a\\b/c\\d e.jws",
         {{u"$F", u"/jobs/a\\b/c\\d e.jws"},
          {u"$F1", u"a\\b"},
          {u"$F2", u"jobs"},
          {u"%f", u"c\\d e.jws"},
          {u"$f", u"c\\d e"},
          {u"&fs1", u"c\\d"},
          {u"&fs2", u"e"},
          {u"%f3", u"c\\d"}}},
        {"/\x95\x5C\\x/\x83\x5C.jws", // 表\x, ソ
         u"/表\\x/ソ.jws",
         {{u"$F1", u"表\\x"}, {u"%f", u"ソ.jws"}, {u"$f", u"ソ"}}},
        {"/jobs/caf\xE9.jws",
         u"",
         {{u"$F", u"/jobs/caf\uFFFD.jws"},
          {u"$F1", u"jobs"},
          {u"%f", u"caf\uFFFD.jws"},
          {u"$f", u"caf\uFFFD"},
          {u"%f4", u"caf\uFFFD"}}},
    };
    for (const auto& c : cases) {
        // The values must hold for the name converted from its bytes and again for the same name
        // given as UTF-8 text. The name with the stray byte 0xE9 has no second form and is drawn
        // once.
        std::vector<Text> names = {NameFromBytes(c.bytes)};
        if (!c.utf8.empty()) names.push_back(c.utf8);
        for (const Text& name : names) {
            TTextVarSources src = Sources(0);
            src.FileName = name;
            for (const auto& [code, value] : c.values) {
                const TTextVarResult r = ExpandTextVariable(code, 2, 1, src);
                EXPECT_EQ(Utf8(r.Value), Utf8(value)) << Utf8(code) << " of " << Utf8(c.utf8);
                EXPECT_TRUE(r.Plain) << Utf8(code);
            }
        }
    }
}

TEST(TextVariables, MemoTimeAndScale) {
    TTextVarSources src = Sources(0);
    src.MemoText = u"一　二";
    src.MemoLine1 = u"一";
    src.MemoLine2 = u"二";
    src.DrawTime = u"3:25";
    EXPECT_EQ(Utf8(Expand(u"%mm", src)), "一　二");
    EXPECT_EQ(Utf8(Expand(u"%m1", src)), "一");
    EXPECT_EQ(Utf8(Expand(u"%m2", src)), "二");
    EXPECT_EQ(Utf8(Expand(u"$T", src)), "3:25");
    EXPECT_EQ(Utf8(Expand(u"=T", src)), "3:25");

    const double inf = std::numeric_limits<double>::infinity();
    // "%SS" and "%ss" use the drawing scale, "%SP" and "%sp" that scale divided by the print
    // scale: 100 / 2 gives "1/50". A result below 1 is turned over, so 0.5 becomes "2/1" and 1 / 4
    // becomes "4/1". The number is rounded, as 1 / 0.3 shows with "3.3". 1e-310 is above zero, but
    // its reciprocal exceeds the largest double.
    const struct {
        double scale, print;
        Text code;
        Text value;
    } cases[] = {
        {50, 1, u"%SS", u"1/50"},
        {0.5, 1, u"%SS", u"2/1"},
        {50, 1, u"%ss", u"50"},
        {0.5, 1, u"%ss", u"2"},
        {0.3, 1, u"%ss", u"3.3"},
        {100, 2, u"%SP", u"1/50"},
        {100, 2, u"%sp", u"50"},
        {1, 4, u"%SP", u"4/1"},
        {1, 4, u"%sp", u"4"},
        {1.5, 1, u"%SS", u"1/1.5"},
        // A scale of 0, or so small that the reciprocal is infinite: the text as it stands.
        {0, 1, u"%SS", u"%SS"},
        {0, 1, u"%ss", u"%ss"},
        {1e-310, 1, u"%SS", u"%SS"},
        {0, 1, u"%SP", u"%SP"},
        {1, 0, u"%SP", u"%SP"},
        {inf, 1, u"%ss", u"%ss"},
        {std::nan(""), 1, u"%ss", u"%ss"},
    };
    for (const auto& c : cases) {
        // Both scales are set for each row because src is kept from one row to the next.
        src.DrawScale = c.scale;
        src.PrintScale = c.print;
        EXPECT_EQ(Utf8(Expand(c.code, src)), Utf8(c.value)) << Utf8(c.code) << " " << c.scale;
    }
}

TEST(TextVariables, HostListAndUnknownTexts) {
    // The two "%%a" entries show that the first match wins. The fourth entry lies outside the
    // ListCount of 3 set below, so "%%c" must not be found although the vector holds it.
    const std::vector<TStr2List> list = {
        {u"%%a", u"first"}, {u"%%b", u"^$3x"}, {u"%%a", u"2"}, {u"%%c", u"beyond the count"}};
    TTextVarSources src = Sources(0);
    // src keeps a pointer to the vector, which therefore has to outlive the calls that use src.
    src.List = &list;
    src.ListCount = 3;
    EXPECT_EQ(Utf8(Expand(u"%%a", src)), "first");
    const TTextVarResult codes = ExpandTextVariable(u"%%b", 2, 1, src);
    // The host's value is handed on as it stands: its "^$3" is not expanded or removed.
    EXPECT_EQ(Utf8(codes.Value), "^$3x");
    EXPECT_TRUE(codes.Plain);
    // Past the count, or with no equal entry: unchanged, still plain.
    for (const Text t : {u"%%c", u"%%zz", u"%%"}) {
        const TTextVarResult r = ExpandTextVariable(t, 2, 1, src);
        EXPECT_EQ(Utf8(r.Value), Utf8(t));
        EXPECT_TRUE(r.Plain);
    }
    // No variable: unchanged and not plain.
    for (const Text t : {u"$", u"$x", u"$m ", u" $m", u"%F0", u"%fg", u"%f0", u"^$3abc", u"$mm"}) {
        // A variable must be the whole text, so a space before or after "$m" is enough to spoil
        // it. The spacing passed in, 1, has to come back unchanged.
        const TTextVarResult r = ExpandTextVariable(t, 2, 1, src);
        EXPECT_EQ(Utf8(r.Value), Utf8(t));
        EXPECT_FALSE(r.Plain) << Utf8(t);
        EXPECT_DOUBLE_EQ(r.Spacing, 1);
    }
}

} // namespace
} // namespace tarnuk
