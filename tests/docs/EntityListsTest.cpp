/*
 * Checks how TConstEntityLists walks a creation list and the seven arrays of records when their
 * counts do not match what is stored. TOwner holds the arrays and counts, a test bends some of
 * them, and View() hands them over. Walk turns the visits into a short string, so the order and
 * the skipped entries show in one comparison. Further tests cover the spans by kind and a visitor
 * that ends the walk early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docs/EntityLists.h"

namespace tarnuk {
namespace {

// What a walk in creation order visits, as kind letters with the record's x: "L1 A2 ...".
std::string Walk(const TConstEntityLists& l) {
    std::string out;
    // The cast to int keeps the text short: "1" and not "1.000000".
    const auto put = [&](char kind, double x) {
        if (!out.empty()) out += ' ';
        out += kind + std::to_string(static_cast<int>(x));
    };
    // One overload for each of the seven kinds. They return nothing, so this walk runs to the end
    // of the list.
    l.ForEach(TOverload{[&](const TEntJwwLine& e) { put('L', e.start_x); },
                        [&](const TEntJwwEnko& e) { put('A', e.start_x); },
                        [&](const TEntJwwTen& e) { put('P', e.start_x); },
                        [&](const TEntJwwMoji& e) { put('T', e.start_x); },
                        [&](const TEntJwwSunpo& e) { put('D', e.Sen.start_x); },
                        [&](const TEntJwwSolid& e) { put('S', e.start_x); },
                        [&](const TEntJwwBlock& e) { put('B', e.DPKijunTen_x); }});
    return out;
}

// Two lines (x 1, 2), one arc (x 3) and one insertion (x 4); counts and entries as each case sets.
struct TOwner {
    std::vector<TEntJwwNo> no;
    int32_t noN = 0;
    // The braces give a size here: two default records, filled in by the constructor.
    std::vector<TEntJwwLine> line{2};
    int32_t lineN = 2;
    std::vector<TEntJwwEnko> enko{1};
    int32_t enkoN = 1;
    std::vector<TEntJwwTen> ten;
    int32_t tenN = 0;
    std::vector<TEntJwwMoji> moji;
    int32_t mojiN = 0;
    std::vector<TEntJwwSunpo> sunpo;
    int32_t sunpoN = 0;
    std::vector<TEntJwwSolid> solid;
    int32_t solidN = 0;
    std::vector<TEntJwwBlock> block{1};
    int32_t blockN = 1;

    TOwner() {
        line[0].start_x = 1;
        line[1].start_x = 2;
        enko[0].start_x = 3;
        block[0].DPKijunTen_x = 4;
    }
    // Each array is followed by its own count, in the order the view expects. Set the counts
    // before calling this, as the tests do.
    TConstEntityLists View() const {
        return {no,   noN,   line,  lineN,  enko,  enkoN,  ten,   tenN,
                moji, mojiN, sunpo, sunpoN, solid, solidN, block, blockN};
    }
};

TEST(EntityLists, WalksOnlyEntriesThatNameRecordsInUse) {
    const std::vector<TEntJwwNo> all = {
        {EntTypeLine, 0}, {EntTypeEnko, 0}, {EntTypeLine, 1}, {EntTypeBlock, 0}};
    struct Case {
        const char* what;
        std::vector<TEntJwwNo> no;
        int32_t noN, lineN, enkoN;
        std::string walk;
        bool backed;
    };
    const std::vector<Case> cases = {
        {"all in use", all, 4, 2, 1, "L1 A3 L2 B4", true},
        {"creation count below the list", all, 2, 2, 1, "L1 A3", true},
        {"creation count above the list", all, 9, 2, 1, "L1 A3 L2 B4", false},
        {"negative creation count", all, -3, 2, 1, "", false},
        {"kind count above its array", all, 4, 5, 1, "L1 A3 L2 B4", false},
        {"negative kind count", all, 4, -1, 1, "A3 B4", true},
        {"index past the count", all, 4, 1, 1, "L1 A3 B4", true},
        {"kind 0 and unknown kinds",
         {{0, 0}, {EntTypeLine, 0}, {9, 0}, {EntTypeBlockDef, 0}, {-1, 0}},
         5,
         2,
         1,
         "L1",
         true},
        {"negative index", {{EntTypeLine, -1}, {EntTypeEnko, 0}}, 2, 2, 1, "A3", true},
        {"kind with no records", {{EntTypeMoji, 0}, {EntTypeLine, 1}}, 2, 2, 0, "L2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwner o;
        o.no = c.no;
        o.noN = c.noN;
        o.lineN = c.lineN;
        o.enkoN = c.enkoN;
        EXPECT_EQ(Walk(o.View()), c.walk);
        EXPECT_EQ(o.View().Backed(), c.backed);
        // Must hold even where lineN is 5 and the array has two records.
        EXPECT_LE(o.View().Lines().size(), o.line.size());
    }
}

TEST(EntityLists, KindSpansAreBoundedByCountAndArray) {
    TOwner o;
    // Both counts disagree with the arrays: 7 is cut to the two lines stored, -2 is taken as none.
    o.lineN = 7;
    o.enkoN = -2;
    const TConstEntityLists l = o.View();
    EXPECT_EQ(l.Lines().size(), 2u);
    EXPECT_EQ(l.Arcs().size(), 0u);
    EXPECT_EQ(l.Blocks().size(), 1u);
    EXPECT_EQ(l.UsedOf(EntTypeLine), 2u);
    EXPECT_EQ(l.UsedOf(0), 0u);
    size_t kinds = 0, records = 0;
    l.ForEachKind([&](auto span) {
        ++kinds;
        records += span.size();
    });
    // Kinds without records are visited too, with an empty span. The records add up to 2 lines + 0
    // arcs + 1 insertion = 3.
    EXPECT_EQ(kinds, 7u);
    EXPECT_EQ(records, 3u);
}

TEST(EntityLists, VisitorReturningFalseEndsTheWalk) {
    TOwner o;
    o.no = {{EntTypeLine, 0}, {EntTypeEnko, 0}, {EntTypeLine, 1}};
    o.noN = 3;
    int visits = 0;
    // The visitor returns true at the first entry and false at the second, so the third is not
    // reached and ForEach reports an incomplete walk.
    const bool whole = o.View().ForEach([&](const auto&) { return ++visits < 2; });
    EXPECT_FALSE(whole);
    EXPECT_EQ(visits, 2);
}

} // namespace
} // namespace tarnuk
