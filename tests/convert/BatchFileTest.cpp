#include "convert/BatchFile.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Files.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

// A road that writes "mine" as the batch's writes do, with `meanwhile` run after the file is
// written and before it takes its name (another program taking the name).
TBatchRoad RoadWith(std::function<void(const Text& dst)> meanwhile) {
    return [meanwhile](const Text&, const Text& dst, const TPlacement& placement) {
        // The batch syncs its folders once, at its end, not at each result.
        EXPECT_FALSE(placement.syncFolder);
        TReplacingFile out;
        if (!out.Open(dst, AtLink::Replace, placement)) return false;
        if (!out.Write(reinterpret_cast<const uint8_t*>("mine"), 4)) return false;
        if (meanwhile) meanwhile(dst);
        return out.Commit();
    };
}

// Whatever takes the result's name while it is written (a file, a folder, a FIFO, a link) stays
// as it is, and the result takes the next free name; the batch then knows that name as taken.
TEST(BatchFile, ANameTakenMeanwhileByAnyEntryIsPassed) {
    const struct {
        const char* what;
        std::function<void(const testing::TTestFolder&, const std::string& name)> take;
    } cases[] = {
        {"a file", [](const testing::TTestFolder& d, const std::string& n) { d.Put(n, "theirs"); }},
        {"a folder", [](const testing::TTestFolder& d, const std::string& n) { d.Folder(n); }},
        {"a FIFO", [](const testing::TTestFolder& d, const std::string& n) { d.Fifo(n); }},
        {"a link to nothing",
         [](const testing::TTestFolder& d, const std::string& n) { d.Link(n, "nothing"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TTestFolder dir;
        dir.Folder("src");
        dir.Folder("out");
        const Text src = dir.Put("src/part.jws");
        const Text folder = dir.Name("out") + u"/";
        TTakenNames taken;
        const TBatchFileResult first = ConvertBatchFile(
            src, folder, taken, RoadWith([&](const Text&) { c.take(dir, "out/part.jws"); }));
        EXPECT_TRUE(first.converted);
        EXPECT_EQ(first.named, folder + u"part.jws");
        EXPECT_EQ(first.placed, folder + u"part~1.jws");
        EXPECT_EQ(dir.Content("out/part~1.jws"), "mine");
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.Path("out/part.jws"))));
        // The same source again: both names are taken now, in any case of their letters.
        const TBatchFileResult second = ConvertBatchFile(src, folder, taken, RoadWith({}));
        EXPECT_EQ(second.named, folder + u"part~2.jws");
        EXPECT_EQ(second.placed, second.named);
        EXPECT_TRUE(second.strayName.empty());
        // Nothing else stays in the folder (no temporary file).
        size_t entries = 0;
        for (const auto& e : fs::directory_iterator(dir.Path("out")))
            entries += e.path().filename().string().rfind(".tarnuk-", 0) != 0 ? 1 : 100;
        EXPECT_EQ(entries, 3u);
    }
}

// The batch's end syncs each folder that got a result once; one that cannot be synced (gone
// meanwhile) is named.
TEST(BatchFile, TheFoldersOfTheResultsAreSyncedAndOneThatCannotBeIsNamed) {
    testing::TTestFolder dir;
    dir.Folder("a");
    dir.Folder("b");
    const std::vector<Text> placed = {dir.Name("a/1.jws"), dir.Name("b/2.jws"), dir.Name("a/3.jws"),
                                      dir.Name("gone/4.jws")};
    EXPECT_EQ(SyncFoldersOf(placed), std::vector<Text>{dir.Name("gone") + u"/"});
    EXPECT_EQ(SyncFoldersOf({}), std::vector<Text>{});
}

} // namespace
} // namespace tarnuk
