#include "docs/OldFormatRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnuk {
namespace {

// The record loop of the old formats over lines: the room made for the count, records that
// arrive whole, cut short or not at all, and the budget. A cut record is not kept: its entry in
// the room made stays a zero record.
TEST(OldFormatRecords, RecordLoopKeepsWholeRecordsAndMakesNoEntryForACutOrMissingOne) {
    struct Case {
        std::string name;
        size_t bytes;    // of three line records written one after the other
        size_t room;     // entries made before the loop
        int32_t count;   // the header's count
        int32_t allowed; // records the budget lets through
        bool fails;
        int32_t read;
        size_t entries;
    };
    const size_t rec = kJwcLineRecordSize;
    const std::vector<Case> cases = {
        {"whole records in the room made", 2 * rec, 2, 2, 9, false, 2, 2},
        {"whole records beyond the room", 2 * rec, 0, 2, 9, false, 2, 2},
        {"a record cut short fails and gets no entry", rec + 5, 0, 2, 9, true, 1, 1},
        {"a record cut short in the room made fails", rec + 5, 2, 2, 9, true, 1, 2},
        {"a record cut one byte short fails", 2 * rec - 1, 2, 2, 9, true, 1, 2},
        {"a missing record fails and gets no entry", 2 * rec, 0, 3, 9, true, 2, 2},
        {"a missing record in the room made fails", 0, 1, 1, 9, true, 0, 1},
        {"nothing at all", 0, 0, 1, 9, true, 0, 0},
        {"the budget ends first", 3 * rec, 0, 3, 1, false, 1, 1},
        {"a negative count reads nothing", 3 * rec, 0, -1, 9, false, 0, 0},
    };
    ByteWriter w;
    for (int i = 0; i < 3; ++i)
        WriteJwcLineRecord(w, TEntJwcLine{float(i + 1), 0, 0, 0, 1, 1, 0, 0, 0, 0});
    const Bytes all = w.Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.bytes));
        ByteReader r(bytes);
        std::vector<TEntJwcLine> lines(c.room);
        int32_t read = 0;
        int32_t left = c.allowed;
        const auto run = [&] {
            ReadJwcRecords(r, lines, c.count, read, ReadJwcLineRecord, [&] { return left-- > 0; });
        };
        if (c.fails) {
            EXPECT_THROW(run(), EIoError);
        } else {
            EXPECT_NO_THROW(run());
        }
        EXPECT_EQ(read, c.read);
        ASSERT_EQ(lines.size(), c.entries);
        for (size_t i = 0; i < lines.size(); ++i) {
            const TEntJwcLine& e = lines[i];
            if (i < static_cast<size_t>(read)) {
                EXPECT_EQ(e.x1, float(i + 1));
            } else {
                EXPECT_EQ(e.x1, 0.0f);
                EXPECT_EQ(e.typ, 0);
            }
        }
    }
}

} // namespace
} // namespace tarnuk
