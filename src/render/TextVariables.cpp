#include "render/TextVariables.h"

#include <array>
#include <cmath>

#include "core/EraDate.h"
#include "core/Files.h"
#include "core/NumberText.h"
#include "core/TextMeasure.h"
#include "core/TextUtil.h"
#include "platform/NameBytes.h"

namespace tarnuk {

namespace {

// A path is split into at most this many parts for the "F1" .. "F9" variables.
constexpr int32_t MaxPathParts = 81;

struct TDateParts {
    int32_t Year = 0, Month = 0, Day = 0;
    int32_t Hour = 0, Minute = 0, Second = 0;
    int32_t Weekday = 0; // 0 Sunday .. 6 Saturday
    Text Era, EraYear;   // without the era that begins on 2019-05-01
    Text Era2, EraYear2; // with it
};

TDateParts SplitDate(double dt) {
    TDateParts p;
    if (!DecodeDate(dt, p.Year, p.Month, p.Day)) return p;
    const double whole = std::trunc(dt);
    // Milliseconds of the day, the fraction taken positive for days before 1899-12-30.
    int64_t ms = std::llround(std::fabs(dt - whole) * 86400000.0);
    if (ms >= 86400000) ms = 86400000 - 1;
    p.Hour = static_cast<int32_t>(ms / 3600000);
    p.Minute = static_cast<int32_t>(ms / 60000 % 60);
    p.Second = static_cast<int32_t>(ms / 1000 % 60);
    // 1899-12-30 was a Saturday.
    const int64_t day = static_cast<int64_t>(whole);
    p.Weekday = static_cast<int32_t>(((day % 7) + 7 + 6) % 7);
    Text year;
    JapaneseEra(dt, year, p.Era, p.EraYear, p.Era2, p.EraYear2);
    return p;
}

bool IsDatePrefix(char16_t c) {
    return c == u'$' || c == u'&' || c == u'%' || c == u'_' || c == u'=';
}

// A one-character number: as it is after "$", a leading blank after "&" and "_", a leading zero
// after "%" and "=".
Text Fill(const Text& t, char16_t prefix) {
    if (t.size() != 1) return t;
    if (prefix == u'&' || prefix == u'_') return u" " + t;
    if (prefix == u'%' || prefix == u'=') return u"0" + t;
    return t;
}

Text FillNum(int32_t v, char16_t prefix) {
    return Fill(IntToText(v), prefix);
}

Text Blank2(int32_t v) {
    return FillNum(v, u'&');
}

Text Zero2(int32_t v) {
    return FillNum(v, u'%');
}

Text Year4(int32_t y) {
    Text t = IntToText(y);
    while (t.size() < 4)
        t.insert(t.begin(), u'0');
    return t;
}

// An era year: after "$" a one-digit year is followed by a blank, otherwise filled as Fill.
Text FillEraYear(const Text& t, char16_t prefix) {
    if (prefix == u'$') return t.size() == 1 ? t + u" " : t;
    return Fill(t, prefix);
}

// The era year of the second reading, "元" for the first year.
Text EraYearE(const TDateParts& p, char16_t prefix) {
    if (p.EraYear2 == u"1") return u"元";
    return FillEraYear(p.EraYear2, prefix);
}

const std::array<const char16_t*, 12> MonthNames = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                                    u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
const std::array<const char16_t*, 7> WeekdayJa = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
const std::array<const char16_t*, 7> WeekdayEn = {u"SUN", u"MON", u"TUE", u"WED",
                                                  u"THU", u"FRI", u"SAT"};

// The value of a date, time or era variable: prefix and code; false when the code names none.
bool DateValue(char16_t prefix, const Text& code, const TTextVarSources& src, Text& out) {
    const bool file = prefix == u'_' || prefix == u'=';
    const TDateParts p = SplitDate(file ? src.FileDate : src.Now);
    if (code == u"j") {
        out = Year4(p.Year) + u"/" + Blank2(p.Month) + u"/" + Blank2(p.Day);
    } else if (code == u"J") {
        out = p.Era2 + (p.EraYear2 == u"1" ? Text(u"元") : p.EraYear2) + u"年" + Blank2(p.Month) +
              u"月" + Blank2(p.Day) + u"日";
    } else if (code == u"y") {
        out = FillNum(p.Year % 100, prefix);
    } else if (code == u"Y") {
        out = FillEraYear(p.EraYear, prefix);
    } else if (code == u"E" || code == u"G") {
        out = EraYearE(p, prefix);
    } else if (code == u"m") {
        out = FillNum(p.Month, prefix);
    } else if (code == u"d") {
        out = FillNum(p.Day, prefix);
    } else if (code == u"H") {
        out = FillNum(p.Hour, prefix);
    } else if (code == u"M") {
        out = FillNum(p.Minute, prefix);
    } else if (code == u"S") {
        out = FillNum(p.Second, prefix);
    } else if (code == u"h") {
        out = FillNum(p.Hour % 12, prefix); // 12 o'clock, noon or midnight, is 0
    } else if (code == u"w" || code == u"W") {
        out = WeekdayJa[p.Weekday];
    } else if (code == u"ma") {
        out = p.Month >= 1 ? MonthNames[p.Month - 1] : u"";
    } else if (code == u"wa") {
        out = WeekdayEn[p.Weekday];
    } else if (code == u"n") {
        out = p.Hour < 12 ? u"AM" : u"PM";
    } else if (code == u"N") {
        out = p.Hour < 12 ? u"前" : u"後";
    } else if (code == u"T") {
        out = src.DrawTime;
    } else if (code == u"GＧ") {
        out = p.Era2;
    } else if (code == u"GＧＥ") {
        out = p.Era2 + EraYearE(p, prefix);
    } else if (code == u"GＧＥＥ") {
        out = p.Era2 + EraYearE(p, prefix) + u"年";
    } else if (code == u"GＧE" || code == u"GGＥ" || code == u"GGE" || code == u"GＧＥE" ||
               code == u"GＧEＥ" || code == u"GＧEE" || code == u"GGＥＥ" || code == u"GGＥE" ||
               code == u"GGEＥ" || code == u"GGEE") {
        out = EraYearE(p, prefix);
    } else {
        return false;
    }
    return true;
}

Text NameWithoutExt(const Text& path) {
    return SystemReplaceExt(SystemFileNameOf(path), u"");
}

// The first k characters (a surrogate pair being one).
Text FirstChars(const Text& t, int32_t k) {
    size_t i = 0;
    for (int32_t n = 0; n < k && i < t.size(); ++n)
        i += SurrogatePartAt(t, static_cast<int32_t>(i)) == 1 ? 2 : 1;
    return t.substr(0, i);
}

int32_t HexDigit(char16_t c) {
    if (c >= u'1' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

// A file variable; `unchanged` is set for an "&fs" text whose number selects nothing.
bool FileValue(const Text& t, const TTextVarSources& src, Text& out, bool& unchanged) {
    // The document's name on this system, drawn as a user reads it (as the log shows names): a
    // name from Windows in Shift JIS draws what the same name in UTF-8 draws.
    const Text path = ShownName(src.FileName);
    if (t == u"$F" || t == u"&F" || t == u"%F") {
        out = path;
        return true;
    }
    if (t.size() == 3 && (t[0] == u'$' || t[0] == u'&' || t[0] == u'%') && t[1] == u'F' &&
        t[2] >= u'1' && t[2] <= u'9') {
        std::array<Text, MaxPathParts> parts;
        const int32_t last = SplitSystemPath(path, parts, MaxPathParts - 1);
        const int32_t k = t[2] - u'0';
        out = last < 0 ? Text() : parts[static_cast<size_t>(std::max(last - k, 0))];
        return true;
    }
    if (t == u"%f") {
        out = SystemFileNameOf(path);
        return true;
    }
    if (t == u"$f" || t == u"&f") {
        out = NameWithoutExt(path);
        return true;
    }
    if (t.starts_with(u"&fs")) {
        const int32_t n = TextToInt(t.substr(3));
        if (n >= 1 && n <= 9) {
            out = NthWord(NameWithoutExt(path), n);
        } else if (n >= 10 && n <= 99999) {
            out = NameWithoutExt(path);
        } else {
            unchanged = true;
        }
        return true;
    }
    if (t.size() == 3 && t[0] == u'%' && t[1] == u'f' && HexDigit(t[2]) > 0) {
        out = FirstChars(NameWithoutExt(path), HexDigit(t[2]));
        return true;
    }
    const TDateParts p = SplitDate(src.FileDate);
    const Text blankDate = Year4(p.Year) + u"/" + Blank2(p.Month) + u"/" + Blank2(p.Day);
    const Text zeroDate = Year4(p.Year) + u"/" + Zero2(p.Month) + u"/" + Zero2(p.Day);
    const Text time = Zero2(p.Hour) + u":" + Zero2(p.Minute) + u":" + Zero2(p.Second);
    if (t == u"_F") {
        out = blankDate + u" " + time;
    } else if (t == u"=F") {
        out = zeroDate + u" " + time;
    } else if (t == u"_f") {
        out = blankDate;
    } else if (t == u"=f") {
        out = zeroDate;
    } else {
        return false;
    }
    return true;
}

// x to one decimal.
double OneDecimal(double x) {
    return std::floor(x * 10 + 0.5) / 10;
}

// A scale variable; false when the text names none. `unchanged` is set when the value is not
// finite.
bool ScaleValue(const Text& t, const TTextVarSources& src, Text& out, bool& unchanged) {
    const bool big = t == u"%SS" || t == u"%SP";
    if (!big && t != u"%ss" && t != u"%sp") return false;
    const bool print = t == u"%SP" || t == u"%sp";
    const double s = src.DrawScale;
    const double q = print ? s / src.PrintScale : s;
    if (!std::isfinite(q)) {
        unchanged = true;
        return true;
    }
    if (q >= 1) {
        out = big ? u"1/" + RealToText(q) : RealToText(q);
        return true;
    }
    const double r = OneDecimal(print ? src.PrintScale * (1 / s) : 1 / s);
    if (!std::isfinite(r)) {
        unchanged = true;
        return true;
    }
    out = big ? RealToText(r) + u"/1" : RealToText(r);
    return true;
}

} // namespace

TTextVarSources TextVarSources(double now) {
    TTextVarSources s;
    s.Now = now;
    s.FileDate = FileDateTime;
    s.FileName = CurFileName;
    s.MemoText = MemoText;
    s.MemoLine1 = MemoLine1;
    s.MemoLine2 = MemoLine2;
    s.DrawTime = DrawTimeText;
    s.DrawScale = DrawScale;
    s.PrintScale = DocPrintScale;
    s.List = &TextVarList;
    s.ListCount = TextVarCount;
    return s;
}

TTextVarResult ExpandTextVariable(const Text& text, double width, double spacing,
                                  const TTextVarSources& src) {
    TTextVarResult r{text, false, spacing};
    Text t = text;

    // A "j" or "J" date followed by 1 to 6 characters: they are cut off, and a number 1..9
    // among them is the count of half-width cells the date is spread over.
    int32_t stretch = 0;
    if (t.size() >= 3 && t.size() <= 8 && IsDatePrefix(t[0]) && (t[1] == u'j' || t[1] == u'J')) {
        const int32_t n = TextToInt(t.substr(2));
        if (n >= 1 && n <= 9) stretch = n;
        t.resize(2);
    }

    Text value;
    bool unchanged = false;
    bool found = FileValue(t, src, value, unchanged) || ScaleValue(t, src, value, unchanged);
    if (!found) {
        if (t == u"%mm") {
            value = src.MemoText, found = true;
        } else if (t == u"%m1") {
            value = src.MemoLine1, found = true;
        } else if (t == u"%m2") {
            value = src.MemoLine2, found = true;
        }
    }
    if (!found && t.starts_with(u"%%")) {
        found = true;
        unchanged = true;
        if (src.List != nullptr) {
            const size_t n =
                std::min(src.List->size(), static_cast<size_t>(std::max(src.ListCount, 0)));
            for (size_t i = 0; i < n; ++i)
                if ((*src.List)[i].s1 == t) {
                    value = (*src.List)[i].s2;
                    unchanged = false;
                    break;
                }
        }
    }
    if (!found && t.size() >= 2 && IsDatePrefix(t[0]))
        found = DateValue(t[0], t.substr(1), src, value);
    if (!found) return r;

    r.Plain = true;
    if (unchanged) return r;
    r.Value = value;
    if (stretch > 0) {
        const int32_t gaps = HalfWidthGapUnits(value);
        if (gaps > 0)
            r.Spacing =
                2 * (TextRunWidth(value, 0, spacing) + stretch * (width + spacing) / 2) / gaps;
    }
    return r;
}

} // namespace tarnuk
