#include "platform/CaseMap.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

struct CaseCase {
    Text in;
    Text upper;
    Text lower;
};

TEST(CaseMap, MapsUnitByUnitAndKeepsTheLength) {
    const CaseCase cases[] = {
        {u"", u"", u""},
        {u"abcXYZ09", u"ABCXYZ09", u"abcxyz09"},
        {u"ａｂＣ", u"ＡＢＣ", u"ａｂｃ"}, // full-width Latin is cased
        {u"αβΣ", u"ΑΒΣ", u"αβσ"},          // no final-sigma rule
        {u"かなカナ漢字○１ｱ", u"かなカナ漢字○１ｱ", u"かなカナ漢字○１ｱ"},
        {u"ß", u"ß", u"ß"},                            // simple mapping: no "SS"
        {u"\uFB01", u"\uFB01", u"\uFB01"},             // ligature fi stays one unit
        {u"\u0130", u"\u0130", u"i"},                  // İ lower-cases to plain i
        {u"\u01C5", u"\u01C4", u"\u01C6"},             // title-case digraph
        {u"\U00010428", u"\U00010428", u"\U00010428"}, // supplementary letters stay
        {Text(u"a\xD800") + u"b", Text(u"A\xD800") + u"B", Text(u"a\xD800") + u"b"},
    };
    for (const CaseCase& c : cases) {
        EXPECT_EQ(UpperCaseUnits(c.in), c.upper);
        EXPECT_EQ(LowerCaseUnits(c.in), c.lower);
        EXPECT_EQ(UpperCaseUnits(c.in).size(), c.in.size());
        EXPECT_EQ(LowerCaseUnits(c.in).size(), c.in.size());
    }
}

} // namespace
} // namespace tarnuk
