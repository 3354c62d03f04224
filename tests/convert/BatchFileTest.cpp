#include "convert/BatchFile.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/Files.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwsFixture.h"
#include "platform/FileSystem.h"
#include "platform/Processors.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

// The entries of a folder of results, none of which may be a write's temporary file.
size_t ResultsIn(const fs::path& folder) {
    size_t results = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".tarnuk-")) << e.path();
        ++results;
    }
    return results;
}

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
        EXPECT_EQ(ResultsIn(dir.Path("out")), 3u);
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

// ---- whole batches, one file after another and several at once

// A symbol file of lines around (x, y): each file's result, its header's extents too, is its own.
void WriteSymbol(const testing::TTestFolder& dir, const std::string& name, int x, int y) {
    if (name.ends_with(".jwk") || name.ends_with(".JWK")) {
        TJwkData doc;
        doc.DataDefaultSet();
        for (int i = 0; i < 6; ++i)
            AddLine(doc, static_cast<float>(x + i), static_cast<float>(y),
                    static_cast<float>(x + 2 * i), static_cast<float>(y + 3 + i));
        ASSERT_TRUE(doc.FileOut(dir.Name(name)));
        return;
    }
    TJwsData doc;
    doc.DataDefaultSet();
    for (int i = 0; i < 6; ++i) {
        doc.EntLine.push_back(testing::LineAt(x + i, y, x - i, y + 4 + i));
        doc.EntNo.push_back({EntTypeLine, doc.EntLineN++});
    }
    doc.Enthd.n1 = static_cast<int32_t>(doc.EntNo.size());
    doc.MakeBlockTree();
    doc.SetFileOutOption(32);
    ASSERT_TRUE(doc.FileOut(dir.Name(name), 600));
}

// The road of the window: documents of its own per converting thread, and a road is never
// entered while it is under way (the documents are that thread's alone).
TBatchRoadMaker SymbolRoads() {
    return []() -> TBatchRoad {
        auto busy = std::make_shared<std::atomic<bool>>(false);
        return [busy, road = SymbolFileRoad()](const Text& src, const Text& dst,
                                               const TPlacement& placement) {
            EXPECT_FALSE(busy->exchange(true));
            const bool done = road(src, dst, placement);
            *busy = false;
            return done;
        };
    };
}

// A report with the folder's path left out, and what a batch left there, file by file.
struct TBatchRecord {
    std::vector<std::string> reports;
    TBatchSummary summary;
    std::map<std::string, std::string> tree;
};

std::string Relative(const testing::TTestFolder& dir, const Text& name) {
    const std::string path = ToPath(name).string();
    const std::string root = dir.Path().string() + "/";
    return path.starts_with(root) ? path.substr(root.size()) : "!" + path;
}

std::map<std::string, std::string> TreeOf(const testing::TTestFolder& dir) {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
        if (e.is_regular_file())
            tree[fs::relative(e.path(), dir.Path()).string()] =
                dir.Content(fs::relative(e.path(), dir.Path()).string());
    return tree;
}

TBatchRecord RunBatch(const testing::TTestFolder& dir, const std::vector<std::string>& sources,
                      const std::string& folder, TBatchRun run, const TBatchReports& extra = {},
                      const TBatchRoadMaker& roads = SymbolRoads()) {
    std::vector<Text> names;
    for (const std::string& s : sources)
        names.push_back(dir.Name(s));
    TBatchRecord record;
    TBatchReports reports = extra;
    reports.done = [&](size_t index, const TBatchFileResult& r) {
        record.reports.push_back(std::to_string(index) + " " + Relative(dir, names[index]) +
                                 " named " + (r.named.empty() ? "-" : Relative(dir, r.named)) +
                                 " placed " + (r.placed.empty() ? "-" : Relative(dir, r.placed)) +
                                 (r.converted ? " converted" : " failed"));
        if (extra.done) extra.done(index, r);
    };
    record.summary =
        ConvertBatch(names, folder.empty() ? Text() : dir.Name(folder) + u"/", roads, reports, run);
    record.tree = TreeOf(dir);
    return record;
}

// The same batches one file after another and several at once: the same names, results, reports
// in the same order, and the same files left, byte for byte. The names are checked too, so that
// the two ways cannot agree on a wrong one.
TEST(Batch, SeveralAtOnceGiveWhatOneAfterAnotherGives) {
    InitJwcDefaults();
    InitJwwDefaults();
    struct TSource {
        std::string name;
        int x, y;
    };
    const struct {
        const char* what;
        std::vector<TSource> files;           // made in the folder "in"; "!" + name: damaged
        std::vector<std::string> sources;     // in the batch's order
        std::string folder;                   // "" beside the sources
        std::vector<std::string> taken;       // already in the destination
        std::vector<std::string> expectNamed; // spot checks: index " " named
        std::vector<std::string> links;       // "link", a link to "in", when it holds "link"
    } cases[] = {
        {"forty files of both kinds",
         [] {
             std::vector<TSource> f;
             for (int i = 0; i < 40; ++i)
                 f.push_back(
                     {"s" + std::to_string(i) + (i % 3 == 0 ? ".jwk" : ".jws"), i * 7, -i * 3});
             return f;
         }(),
         [] {
             std::vector<std::string> s;
             for (int i = 0; i < 40; ++i)
                 s.push_back("in/s" + std::to_string(i) + (i % 3 == 0 ? ".jwk" : ".jws"));
             return s;
         }(),
         "out",
         {},
         {"0 out/s0.jws", "39 out/s39.jws"},
         {}},
        {"names that meet in any case, a failure leaving its name to the next",
         {{"a.jws", 1, 1},
          {"a.jwk", 2, 2},
          {"A.JWS", 3, 3},
          {"a~1.jws", 4, 4},
          {"!b.jws", 0, 0},
          {"B.jwk", 5, 5},
          {"pre.jws", 6, 6},
          {"c.jwk", 7, 7},
          {"c.jws", 8, 8}},
         {"in/a.jws", "in/a.jwk", "in/A.JWS", "in/a~1.jws", "in/b.jws", "in/B.jwk", "in/pre.jws",
          "in/missing.jws", "in/c.jwk", "in/c.jws", "in/a.jws"},
         "out",
         {"PRE.JWS", "c~1.JWS"},
         {"0 out/a.jws", "1 out/a~1.jws", "2 out/A~2.jws", "3 out/a~1~1.jws", "4 out/b.jws",
          "5 out/B.jws", "6 out/pre~1.jws", "7 out/missing.jws", "8 out/c.jws", "9 out/c~2.jws",
          "10 out/a~3.jws"},
         {}},
        {"beside their sources",
         {{"x.jws", 1, 2}, {"x.jwk", 3, 4}, {"y.jwk", 5, 6}, {"x~1.jws", 7, 8}},
         {"in/x.jws", "in/x.jwk", "in/y.jwk", "in/x~1.jws", "in/x.jws"},
         "",
         {},
         {"0 in/x~2.jws", "1 in/x~3.jws", "2 in/y.jws", "3 in/x~1~1.jws", "4 in/x~4.jws"},
         {}},
        {"one folder spelled three ways: through a link, through ./ and through ../",
         {{"a.jws", 1, 1}, {"A.jws", 2, 2}, {"p.jws", 3, 3}, {"q.jws", 4, 4}, {"Q.jws", 5, 5}},
         {"in/a.jws", "link/A.jws", "in/./p.jws", "in/q.jws", "in/./Q.jws", "out/../in/p.jws"},
         "",
         {},
         {"0 in/a~1.jws", "1 link/A~2.jws", "2 in/./p~1.jws", "3 in/q~1.jws", "4 in/./Q~2.jws",
          "5 out/../in/p~2.jws"},
         {"link"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TBatchRecord> records;
        for (const TBatchRun run : {TBatchRun::Plain, TBatchRun::Parallel}) {
            SCOPED_TRACE(run == TBatchRun::Plain ? "one after another" : "several at once");
            testing::TTestFolder dir;
            dir.Folder("in");
            dir.Folder("out");
            for (const TSource& f : c.files) {
                if (f.name[0] == '!')
                    dir.Put("in/" + f.name.substr(1), "JwwData.not a symbol file");
                else
                    WriteSymbol(dir, "in/" + f.name, f.x, f.y);
            }
            for (const std::string& t : c.taken)
                dir.Put("out/" + t, "theirs");
            for (const std::string& l : c.links)
                dir.Link(l, "in");
            records.push_back(RunBatch(dir, c.sources, c.folder, run));
            const TBatchRecord& r = records.back();
            ASSERT_EQ(r.reports.size(), c.sources.size());
            EXPECT_FALSE(r.summary.stopped);
            EXPECT_EQ(r.summary.done, c.sources.size());
            for (const std::string& named : c.expectNamed) {
                const size_t index = std::stoul(named);
                EXPECT_NE(
                    r.reports[index].find(" named " + named.substr(named.find(' ') + 1) + " "),
                    std::string::npos)
                    << r.reports[index];
            }
            for (const auto& [name, content] : r.tree)
                EXPECT_EQ(name.find(".tarnuk-"), std::string::npos) << name;
        }
        EXPECT_EQ(records[0].reports, records[1].reports);
        EXPECT_EQ(records[0].summary.placed.size(), records[1].summary.placed.size());
        EXPECT_TRUE(records[0].tree == records[1].tree);
    }
}

// Another program takes a result's name while it is written: the result takes the next free
// name, and the files after it get the names they get one after another, whichever of them is
// under way at the time (a slow file is given its name before a quick one, or after it).
TEST(Batch, ANameTakenMeanwhileGivesTheNamesOfOneAfterAnother) {
    const struct {
        const char* what;
        std::vector<std::string> sources;
        std::string slow; // the source whose road takes its time
        std::vector<std::string> expect;
    } cases[] = {
        {"the file whose name is taken first",
         {"in/x.jws", "in/x~1.jws"},
         "in/x.jws",
         {"0 in/x.jws named out/x.jws placed out/x~1.jws converted",
          "1 in/x~1.jws named out/x~1~1.jws placed out/x~1~1.jws converted"}},
        {"the file whose name is taken after one that its next name is",
         {"in/x~1.jws", "in/x.jws"},
         "in/x~1.jws",
         {"0 in/x~1.jws named out/x~1.jws placed out/x~1.jws converted",
          "1 in/x.jws named out/x.jws placed out/x~2.jws converted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const TBatchRun run : {TBatchRun::Plain, TBatchRun::Parallel}) {
            SCOPED_TRACE(run == TBatchRun::Plain ? "one after another" : "several at once");
            testing::TTestFolder dir;
            dir.Folder("in");
            dir.Folder("out");
            for (const std::string& source : c.sources)
                dir.Put(source);
            const Text slow = dir.Name(c.slow);
            const Text takenName = dir.Name("out/x.jws");
            const TBatchRoadMaker roads = [&]() -> TBatchRoad {
                return [&](const Text& src, const Text& dst, const TPlacement& placement) {
                    if (src == slow) std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    return RoadWith([&](const Text& written) {
                        if (written == takenName) dir.Put("out/x.jws", "theirs");
                    })(src, dst, placement);
                };
            };
            const TBatchRecord r = RunBatch(dir, c.sources, "out", run, {}, roads);
            EXPECT_EQ(r.reports, c.expect);
            EXPECT_EQ(dir.Content("out/x.jws"), "theirs");
        }
    }
}

// The folders "in" and "out", and `count` symbol files s0.jws ... in "in": the batch's sources.
std::vector<std::string> SymbolSources(const testing::TTestFolder& dir, int count) {
    dir.Folder("in");
    dir.Folder("out");
    std::vector<std::string> sources;
    for (int i = 0; i < count; ++i) {
        sources.push_back("in/s" + std::to_string(i) + ".jws");
        WriteSymbol(dir, sources.back(), i, i);
    }
    return sources;
}

// A stop ends the batch between files: the files under way are finished and reported, in order,
// and every result in the folder is one that was reported.
TEST(Batch, AStopFinishesAndReportsTheFilesUnderWay) {
    InitJwcDefaults();
    InitJwwDefaults();
    for (const TBatchRun run : {TBatchRun::Plain, TBatchRun::Parallel}) {
        SCOPED_TRACE(run == TBatchRun::Plain ? "one after another" : "several at once");
        testing::TTestFolder dir;
        const std::vector<std::string> sources = SymbolSources(dir, 100);
        size_t reported = 0;
        TBatchReports reports;
        reports.done = [&](size_t index, const TBatchFileResult&) { EXPECT_EQ(index, reported++); };
        reports.stop = [&] { return reported >= 3; };
        const TBatchRecord r = RunBatch(dir, sources, "out", run, reports);
        EXPECT_TRUE(r.summary.stopped);
        EXPECT_GE(r.summary.done, 3u);
        EXPECT_LT(r.summary.done, sources.size());
        if (run == TBatchRun::Plain) {
            EXPECT_EQ(r.summary.done, 3u);
        }
        EXPECT_EQ(r.summary.done, r.reports.size());
        size_t results = 0;
        for (const auto& [name, content] : r.tree)
            results += name.starts_with("out/") ? 1 : 0;
        EXPECT_EQ(results, r.summary.done);
    }
}

// An exception from a road reaches the caller once every file under way has ended; the files
// before it are reported, the file itself never, and nothing is left half done.
TEST(Batch, AnExceptionFromARoadIsPassedOnOnceTheOthersHaveEnded) {
    InitJwcDefaults();
    InitJwwDefaults();
    for (const TBatchRun run : {TBatchRun::Plain, TBatchRun::Parallel}) {
        SCOPED_TRACE(run == TBatchRun::Plain ? "one after another" : "several at once");
        testing::TTestFolder dir;
        const std::vector<std::string> sources = SymbolSources(dir, 12);
        const TBatchRoadMaker symbols = SymbolRoads();
        const TBatchRoadMaker roads = [&]() -> TBatchRoad {
            TBatchRoad road = symbols();
            return [road](const Text& src, const Text& dst, const TPlacement& placement) {
                if (src.ends_with(u"/s4.jws")) throw std::runtime_error("out of room");
                return road(src, dst, placement);
            };
        };
        std::vector<size_t> indexes;
        TBatchReports reports;
        reports.done = [&](size_t index, const TBatchFileResult&) { indexes.push_back(index); };
        EXPECT_THROW(RunBatch(dir, sources, "out", run, reports, roads), std::runtime_error);
        ASSERT_GE(indexes.size(), 4u);
        for (size_t i = 0; i < indexes.size(); ++i)
            EXPECT_EQ(indexes[i], i < 4 ? i : i + 1);
        if (run == TBatchRun::Plain) {
            EXPECT_EQ(indexes.size(), 4u);
        }
        // Every result in the folder was reported, and no temporary file is left.
        EXPECT_EQ(ResultsIn(dir.Path("out")), indexes.size());
    }
}

// A report or the stop poll that throws ends the batch as a road's exception does: no further
// file starts, every file done is reported (also after the report that threw), the folder of the
// results is synced, and then the exception is passed on.
TEST(Batch, AReportThatThrowsIsPassedOnOnceEveryPlacedFileIsReportedAndSynced) {
    InitJwcDefaults();
    InitJwwDefaults();
    for (const bool fromStop : {false, true}) {
        SCOPED_TRACE(fromStop ? "the stop poll throws" : "a report throws");
        for (const TBatchRun run : {TBatchRun::Plain, TBatchRun::Parallel}) {
            SCOPED_TRACE(run == TBatchRun::Plain ? "one after another" : "several at once");
            testing::TTestFolder dir;
            const std::vector<std::string> sources = SymbolSources(dir, 24);
            std::vector<size_t> reported;
            std::vector<Text> synced;
            TBatchReports reports;
            reports.done = [&](size_t index, const TBatchFileResult&) {
                reported.push_back(index);
                if (!fromStop && index == 2) throw std::runtime_error("the log is full");
            };
            reports.stop = [&] {
                if (fromStop && reported.size() >= 3) throw std::runtime_error("no key state");
                return false;
            };
            reports.syncFolder = [&](const Text& folder) {
                synced.push_back(folder);
                return true;
            };
            EXPECT_THROW(RunBatch(dir, sources, "out", run, reports), std::runtime_error);
            ASSERT_GE(reported.size(), 3u);
            EXPECT_LT(reported.size(), sources.size());
            for (size_t i = 0; i < reported.size(); ++i)
                EXPECT_EQ(reported[i], i);
            if (run == TBatchRun::Plain) {
                EXPECT_EQ(reported.size(), 3u);
            }
            EXPECT_EQ(ResultsIn(dir.Path("out")), reported.size());
            EXPECT_EQ(synced, std::vector<Text>{dir.Name("out") + u"/"});
        }
    }
}

// The converting threads are as many as the processors the batch may run on: with one, the files
// are converted one after another on the calling thread.
TEST(Batch, SeveralAtOnceUseTheProcessorsTheProgramMayRunOn) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cpus.push_back(c);
    for (const size_t allowed : {size_t{1}, size_t{2}}) {
        SCOPED_TRACE(std::to_string(allowed) + " processors");
        if (cpus.size() < allowed) continue;
        testing::TTestFolder dir;
        dir.Folder("in");
        dir.Folder("out");
        std::vector<std::string> sources;
        for (int i = 0; i < 16; ++i)
            sources.push_back(Relative(dir, dir.Put("in/s" + std::to_string(i) + ".jws")));
        std::atomic<int> roadsMade{0};
        std::mutex lock;
        std::set<std::thread::id> threads;
        const TBatchRoadMaker roads = [&]() -> TBatchRoad {
            ++roadsMade;
            return [&](const Text&, const Text& dst, const TPlacement& placement) {
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    threads.insert(std::this_thread::get_id());
                }
                return RoadWith({})(Text(), dst, placement);
            };
        };
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < allowed; ++i)
            CPU_SET(cpus[i], &some);
        ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
        const unsigned usable = UsableProcessors();
        const TBatchRecord r = RunBatch(dir, sources, "out", TBatchRun::Parallel, {}, roads);
        ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
        EXPECT_EQ(usable, allowed);
        EXPECT_EQ(r.summary.done, sources.size());
        EXPECT_EQ(static_cast<size_t>(roadsMade.load()), allowed);
        if (allowed == 1) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
        } else {
            EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
        }
    }
}

// Several at once means several roads at once: each converting thread makes its own, and a slow
// file does not hold the others back.
TEST(Batch, SeveralAtOnceRunOnRoadsOfTheirOwn) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "one processor";
    testing::TTestFolder dir;
    dir.Folder("in");
    dir.Folder("out");
    std::vector<std::string> sources;
    for (int i = 0; i < 16; ++i) {
        sources.push_back("in/s" + std::to_string(i) + ".jws");
        dir.Put(sources.back());
    }
    std::atomic<int> roadsMade{0}, underWay{0}, most{0};
    const TBatchRoadMaker roads = [&]() -> TBatchRoad {
        ++roadsMade;
        return [&](const Text&, const Text& dst, const TPlacement& placement) {
            const int now = ++underWay;
            for (int m = most; now > m && !most.compare_exchange_weak(m, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --underWay;
            return RoadWith({})(Text(), dst, placement);
        };
    };
    const TBatchRecord r = RunBatch(dir, sources, "out", TBatchRun::Parallel, {}, roads);
    EXPECT_EQ(r.summary.done, sources.size());
    EXPECT_GT(roadsMade.load(), 1);
    EXPECT_LE(roadsMade.load(), 8);
    EXPECT_GT(most.load(), 1);
    EXPECT_LE(most.load(), roadsMade.load());
}

} // namespace
} // namespace tarnuk
