// Benchmarks of the conversion road: the per-file steps of the batch on large generated .jws and
// .jwk files, a batch of small files (also into a folder full of other names), the
// block-insertion tree, and the peak memory of one conversion. Every step's time is also given as a
// multiple of copying the same bytes file to file, measured in the same iterations (counter
// x_copy); at the end the 10 N / N ratios of every step are printed. The run/ benchmarks take whole
// program runs instead (tarnuk_road_run, one process per file and per copy), with the road
// process's peak memory.
//
//   tarnuk_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "core/Files.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"

namespace tarnuk::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The sizes: N and 10 N.
constexpr int64_t kJwsSmall = 100'000;
constexpr int64_t kJwsLarge = 1'000'000;
constexpr int64_t kJwkSmall = 50'000;
constexpr int64_t kJwkLarge = 500'000;
constexpr int64_t kBatchSmall = 100;
constexpr int64_t kBatchLarge = 1000;
// The entries already in the destination folder of batch/taken.
constexpr int64_t kFolderEntries = 10'000;

// One block definition per 1000 entities: 1000 definitions in the large file.
int32_t DefsFor(int64_t entities) {
    return static_cast<int32_t>(std::max<int64_t>(entities / 1000, 4));
}

int64_t IterationsFor(int64_t n, int64_t large) {
    return n >= large ? 5 : 11;
}

struct TFile {
    Text name;
    std::filesystem::path path;
    uint64_t bytes = 0;
    int64_t entities = 0;
};

// `blocks`: full of block instances (one top-level entity in eight an insertion, UTF-16).
const TFile& JwsFile(int64_t entities, bool utf16, bool blocks = false) {
    static std::map<std::tuple<int64_t, bool, bool>, TFile> files;
    TFile& f = files[{entities, utf16, blocks}];
    if (f.bytes == 0) {
        const std::string file = "big-" + std::to_string(entities) +
                                 (blocks  ? "-blocks"
                                  : utf16 ? "-utf16"
                                          : "-cp932") +
                                 ".jws";
        f.name = ScratchName(file);
        f.path = Scratch() / file;
        f.bytes = blocks ? WriteJwsFile(f.name, entities, BlockHeavyDefs, true, 1, true)
                         : WriteJwsFile(f.name, entities, DefsFor(entities), utf16, 1);
        f.entities = entities;
    }
    return f;
}

const TFile& JwkFile(int64_t records) {
    static std::map<int64_t, TFile> files;
    TFile& f = files[records];
    if (f.bytes == 0) {
        const std::string file = "big-" + std::to_string(records) + ".jwk";
        f.name = ScratchName(file);
        f.path = Scratch() / file;
        f.bytes = WriteJwkFile(f.name, records, 2);
        f.entities = records;
    }
    return f;
}

// The batch: half .jws files of 40 entities and 2 definitions, half .jwk files of 40 records.
struct TBatch {
    std::vector<Text> sources;
    std::vector<std::filesystem::path> paths;
    uint64_t bytes = 0;
};

const TBatch& Batch(int64_t files) {
    static std::map<int64_t, TBatch> batches;
    TBatch& b = batches[files];
    if (b.sources.empty()) {
        const std::filesystem::path folder = Scratch() / ("batch-" + std::to_string(files));
        std::filesystem::create_directories(folder);
        for (int64_t i = 0; i < files; ++i) {
            const bool jwk = i % 2 == 1;
            std::string file = jwk ? "k" : "s";
            file += std::to_string(i);
            file += jwk ? ".jwk" : ".jws";
            const std::filesystem::path p = folder / file;
            const Text name = FromPath(p);
            b.bytes += jwk ? WriteJwkFile(name, 40, static_cast<uint32_t>(i + 10))
                           : WriteJwsFile(name, 40, 2, i % 4 == 0, static_cast<uint32_t>(i + 10));
            b.sources.push_back(name);
            b.paths.push_back(p);
        }
    }
    return b;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// CPU time of this thread (user and system), which the other processes of a loaded machine do
// not inflate the way they inflate the elapsed time.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The times of one benchmark's iterations, for the copy and for the step measured. The ratios
// are taken between medians: on a loaded machine single iterations stray far, and only upwards.
struct TTotals {
    std::vector<double> copyWall, copyCpu, stepWall, stepCpu;

    void Add(double cw, double cc, double sw, double sc) {
        copyWall.push_back(cw);
        copyCpu.push_back(cc);
        stepWall.push_back(sw);
        stepCpu.push_back(sc);
    }

    void Report(benchmark::State& state, bool stepIsCopy) const {
        state.counters["copy_ms"] = benchmark::Counter(Median(copyWall) * 1e3);
        state.counters["x_copy"] =
            benchmark::Counter(stepIsCopy ? 1.0 : MedianRatio(stepWall, copyWall));
        state.counters["x_copy_cpu"] =
            benchmark::Counter(stepIsCopy ? 1.0 : MedianRatio(stepCpu, copyCpu));
    }
};

// Runs the iterations: in each, first the copy of the file (timed apart), then the step, whose
// elapsed time is the iteration's. `prepare`, untimed, runs before the copy.
void Measure(benchmark::State& state, const std::function<void()>& copy,
             const std::function<void()>& step, const std::function<void()>& prepare,
             uint64_t bytes, int64_t entities, bool stepIsCopy) {
    TTotals totals;
    for (auto _ : state) {
        if (prepare) prepare();
        const double c0 = ThreadCpu();
        const auto t0 = Clock::now();
        copy();
        const auto t1 = Clock::now();
        const double c1 = ThreadCpu();
        step();
        const auto t2 = Clock::now();
        const double c2 = ThreadCpu();
        totals.Add(Seconds(t0, t1), c1 - c0, Seconds(t1, t2), c2 - c1);
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["entities/s"] = benchmark::Counter(
        static_cast<double>(entities), benchmark::Counter::kIsIterationInvariantRate);
    totals.Report(state, stepIsCopy);
}

const std::filesystem::path& CopyTarget() {
    static const std::filesystem::path to = Scratch() / "copy.out";
    return to;
}

std::function<void()> CopyOf(const std::filesystem::path& from) {
    return [from] { CopyFileBytes(from, CopyTarget()); };
}

// Every output, the copy's too, goes to a name that is free, as in a batch: what was written
// in the iteration before is deleted beforehand, untimed.
std::function<void()> Clean(const Text& output) {
    return [output] {
        std::error_code ec;
        std::filesystem::remove(CopyTarget(), ec);
        RemoveRegularFile(output);
    };
}

// ---- .jws

enum class Step { Copy, Check, Read, Extents, Curve, Write, Convert, Road };

void JwsBench(benchmark::State& state, Step step, bool utf16) {
    const TFile& f = JwsFile(state.range(0), utf16);
    const Text out = ScratchName("out.jws");
    static TRoad road;
    TJwsData& d = *road.JWS;
    const auto load = [&] {
        if (!d.FileIn(f.name)) state.SkipWithError("the generated file does not read back");
    };
    std::function<void()> run;
    switch (step) {
    case Step::Copy:
        run = [] {};
        break;
    case Step::Check:
        run = [&] { benchmark::DoNotOptimize(d.FileCheck(f.name)); };
        break;
    case Step::Read:
        run = load;
        break;
    case Step::Extents:
        load();
        run = [&] { d.GetMinMaxZahyo(); };
        break;
    case Step::Curve:
        load();
        run = [&] { SetCurveAttribute(d); };
        break;
    case Step::Write:
        load();
        d.SetFileOutOption(d.MojiEncode ? 32 : 0);
        run = [&] {
            if (!d.FileOut(out, d.Enthd.jwVer)) state.SkipWithError("FileOut failed");
        };
        break;
    case Step::Convert:
        // What the conversion itself costs: read, curve attribute, write.
        run = [&] {
            load();
            SetCurveAttribute(d);
            d.SetFileOutOption(d.MojiEncode ? 32 : 0);
            if (!d.FileOut(out, d.Enthd.jwVer)) state.SkipWithError("FileOut failed");
        };
        break;
    case Step::Road:
        run = [&] {
            if (!RunProc1(road, f.name, out)) state.SkipWithError("the road failed");
        };
        break;
    }
    const std::function<void()> none = [] {};
    if (step == Step::Copy)
        Measure(state, none, CopyOf(f.path), Clean(out), f.bytes, f.entities, true);
    else
        Measure(state, CopyOf(f.path), run, Clean(out), f.bytes, f.entities, false);
    d.DataFree();
}

// ---- .jwk

void JwkBench(benchmark::State& state, Step step) {
    const TFile& f = JwkFile(state.range(0));
    const Text out = ScratchName("out-jwk.jws");
    static TRoad road;
    TJwkData& k = *road.JWK;
    TJwsData& s = *road.JWS;
    TJwTrans& t = *road.JWT;
    const auto load = [&] {
        if (!k.FileIn(f.name)) state.SkipWithError("the generated file does not read back");
        k.GetMinMaxZahyo();
    };
    const auto convert = [&] {
        t.SetKeta(6);
        t.SetMarume(0);
        t.SetLenZero(0);
        t.SetSeido(6);
        t.P_JWK = &k;
        t.P_JWS = &s;
        t.JWKtoJWSobj();
        SetCurveAttribute(s);
    };
    std::function<void()> run;
    switch (step) {
    case Step::Check:
        run = [&] { benchmark::DoNotOptimize(k.FileCheck(f.name)); };
        break;
    case Step::Read:
        run = [&] {
            if (!k.FileIn(f.name)) state.SkipWithError("FileIn failed");
        };
        break;
    case Step::Extents:
        load();
        run = [&] { k.GetMinMaxZahyo(); };
        break;
    case Step::Convert:
        load();
        run = convert;
        break;
    case Step::Write:
        load();
        convert();
        s.SetFileOutOption(0);
        run = [&] {
            if (!s.FileOut(out, s.Enthd.jwVer)) state.SkipWithError("FileOut failed");
        };
        break;
    case Step::Road:
        run = [&] {
            if (!RunProc1(road, f.name, out)) state.SkipWithError("the road failed");
        };
        break;
    default:
        break;
    }
    const std::function<void()> none = [] {};
    if (step == Step::Copy)
        Measure(state, none, CopyOf(f.path), Clean(out), f.bytes, f.entities, true);
    else
        Measure(state, CopyOf(f.path), run, Clean(out), f.bytes, f.entities, false);
    k.DataFree();
    s.DataFree();
}

// ---- the batch

void BatchBench(benchmark::State& state, bool copyOnly) {
    const TBatch& b = Batch(state.range(0));
    const std::filesystem::path dest = Scratch() / "batch-out";
    const Text destFolder = FromPath(dest) + u"/";
    static TRoad road;
    const auto clear = [&] {
        std::error_code ec;
        std::filesystem::remove_all(dest, ec);
        std::filesystem::create_directories(dest);
    };
    const auto copyAll = [&] {
        for (const std::filesystem::path& p : b.paths)
            CopyFileBytes(p, dest / p.filename());
    };
    const auto convertAll = [&] {
        TTakenNames taken;
        for (const Text& src : b.sources)
            if (!BatchOneFile(road, src, destFolder, taken)) state.SkipWithError("a file failed");
        // As the window's batch ends: the results' names on the disk.
        if (!SyncFolder(destFolder)) state.SkipWithError("the folder could not be synced");
    };
    // The copies go into the destination too; the road's outputs (.jws names) must find it
    // without them, so the folder is emptied between the two.
    TTotals totals;
    for (auto _ : state) {
        clear();
        const double c0 = ThreadCpu();
        const auto t0 = Clock::now();
        copyAll();
        const auto t1 = Clock::now();
        const double c1 = ThreadCpu();
        clear();
        const double c2 = ThreadCpu();
        const auto t2 = Clock::now();
        if (!copyOnly) convertAll();
        const auto t3 = Clock::now();
        const double c3 = ThreadCpu();
        totals.Add(Seconds(t0, t1), c1 - c0, Seconds(t2, t3), c3 - c2);
        state.SetIterationTime(copyOnly ? Seconds(t0, t1) : Seconds(t2, t3));
    }
    state.SetBytesProcessed(static_cast<int64_t>(b.bytes) * state.iterations());
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(b.sources.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    totals.Report(state, copyOnly);
    clear();
}

// A folder of `entries` empty files whose names no result of a batch takes in any case of its
// ASCII letters (the results are s<i>.jws and k<i>.jws): mixed-case .jws names, a fifth of them
// Japanese. Made once per run.
std::filesystem::path FolderOfNames(int64_t entries) {
    const std::filesystem::path folder = Scratch() / ("batch-names-" + std::to_string(entries));
    static std::map<int64_t, bool> made;
    if (!made[entries]) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder);
        static const char* const kStems[] = {"Plan-", "DETAIL_", "Teil", "sym", "部品"};
        static const char* const kExts[] = {".JWS", ".Jws", ".jWs", ".jws"};
        char number[24];
        for (int64_t i = 0; i < entries; ++i) {
            std::snprintf(number, sizeof number, "%05lld", static_cast<long long>(i));
            const std::string name = std::string(kStems[i % 5]) + number + kExts[(i / 5) % 4];
            std::ofstream(folder / name, std::ios::binary);
        }
        made[entries] = true;
    }
    return folder;
}

size_t EntriesIn(const std::filesystem::path& folder) {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// The batch (BatchOneFile, one TTakenNames per batch) into a folder that holds `entries` other
// names, and in the same iterations into an empty folder, in turn first and second. The
// iteration's time is that of the folder of `entries`; x_empty is the ratio of the medians of
// the elapsed times, x_empty_cpu that of the thread CPU times. With entries 0 both folders are
// empty, and x_empty shows the noise. Beside it, in the same iterations: the copy of the batch's
// files into either folder (plain system calls, no name looked at), whose ratio x_empty_copy is
// what the larger folder costs the file system alone; and read_ms, what a fresh TTakenNames takes
// to answer its first question about the folder (reading it and folding its names' letters).
void BatchTakenBench(benchmark::State& state) {
    const TBatch& b = Batch(state.range(0));
    const int64_t entries = state.range(1);
    const std::filesystem::path empty = Scratch() / "batch-empty";
    const std::filesystem::path named =
        entries > 0 ? FolderOfNames(entries) : Scratch() / "batch-empty-too";
    static TRoad road;
    std::vector<std::filesystem::path> results;
    for (const std::filesystem::path& p : b.paths)
        results.push_back(std::filesystem::path(p.filename()).replace_extension(".jws"));
    // Both folders are made once and emptied alike, untimed: the copies or the results taken out
    // by their names, so that neither folder is fresher than the other.
    std::error_code ec;
    std::filesystem::remove_all(empty, ec);
    std::filesystem::create_directories(empty);
    if (entries == 0) {
        std::filesystem::remove_all(named, ec);
        std::filesystem::create_directories(named);
    }
    const auto clear = [&](bool copies) {
        for (const std::filesystem::path& folder : {empty, named})
            for (size_t i = 0; i < results.size(); ++i)
                std::filesystem::remove(folder / (copies ? b.paths[i].filename() : results[i]), ec);
    };
    clear(false);
    if (EntriesIn(named) != static_cast<size_t>(entries)) {
        state.SkipWithError("the folder of names is not as made");
        return;
    }
    const auto copyAll = [&](const std::filesystem::path& dest) {
        for (const std::filesystem::path& p : b.paths)
            CopyFileBytes(p, dest / p.filename());
    };
    const auto convertAll = [&](const std::filesystem::path& dest) {
        const Text folder = FromPath(dest) + u"/";
        TTakenNames taken;
        for (const Text& src : b.sources)
            if (!BatchOneFile(road, src, folder, taken)) state.SkipWithError("a file failed");
        if (!SyncFolder(folder)) state.SkipWithError("the folder could not be synced");
    };
    // Every result at its own name (none taken, so none with "~1"), beside the entries.
    const auto checked = [&](const std::filesystem::path& dest, int64_t others) {
        for (const std::filesystem::path& r : results)
            if (!std::filesystem::is_regular_file(dest / r)) return false;
        return EntriesIn(dest) == results.size() + static_cast<size_t>(others);
    };
    struct TTimes {
        std::vector<double> wall, cpu, copy;
    } intoNamed, intoEmpty;
    std::vector<double> reading;
    for (auto _ : state) {
        const bool namedFirst = intoNamed.wall.size() % 2 == 1;
        clear(false);
        for (int k = 0; k < 2; ++k) {
            const bool toNamed = (k == 0) == namedFirst;
            const auto t0 = Clock::now();
            copyAll(toNamed ? named : empty);
            (toNamed ? intoNamed : intoEmpty).copy.push_back(Seconds(t0, Clock::now()));
        }
        clear(true);
        {
            TTakenNames taken;
            const Text probe = FromPath(named / "probe.jws");
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(taken.Taken(probe));
            reading.push_back(Seconds(t0, Clock::now()));
        }
        for (int k = 0; k < 2; ++k) {
            const bool toNamed = (k == 0) == namedFirst;
            const double c0 = ThreadCpu();
            const auto t0 = Clock::now();
            convertAll(toNamed ? named : empty);
            const auto t1 = Clock::now();
            const double c1 = ThreadCpu();
            (toNamed ? intoNamed : intoEmpty).wall.push_back(Seconds(t0, t1));
            (toNamed ? intoNamed : intoEmpty).cpu.push_back(c1 - c0);
        }
        state.SetIterationTime(intoNamed.wall.back());
        if (intoNamed.wall.size() == 1 && !(checked(named, entries) && checked(empty, 0)))
            state.SkipWithError("a result did not get its own name");
    }
    state.SetBytesProcessed(static_cast<int64_t>(b.bytes) * state.iterations());
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(b.sources.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["empty_ms"] = benchmark::Counter(Median(intoEmpty.wall) * 1e3);
    state.counters["x_empty"] = benchmark::Counter(MedianRatio(intoNamed.wall, intoEmpty.wall));
    state.counters["x_empty_cpu"] = benchmark::Counter(MedianRatio(intoNamed.cpu, intoEmpty.cpu));
    state.counters["x_empty_copy"] =
        benchmark::Counter(MedianRatio(intoNamed.copy, intoEmpty.copy));
    state.counters["read_ms"] = benchmark::Counter(Median(reading) * 1e3);
    clear(false);
    std::filesystem::remove_all(empty, ec);
    if (entries == 0) std::filesystem::remove_all(named, ec);
}

// ---- the block-insertion tree

// `defs` definitions and `insertions` insertions: a tenth of them nested, ten in each of the
// first definitions, inserting definitions of the second half, of which the first fifth insert
// one more; the rest at top level, spread over all definitions. The tree has about twice as many
// nodes as there are insertions.
void FillBlockDocument(TJwsData& d, int32_t defs, int32_t insertions) {
    InitLibrary();
    d.DataFree();
    d.DataDefaultSet();
    const int32_t nested = insertions / 10;
    const int32_t outer = std::max(1, nested / 10);
    const int32_t half = defs / 2;
    d.EntBlockDef.resize(static_cast<size_t>(defs));
    for (int32_t k = 0; k < defs; ++k) {
        TEntJwwBlockDef& b = d.EntBlockDef[static_cast<size_t>(k)];
        b.nNumber = static_cast<uint32_t>(k) + 1;
        b.strName = u"部品";
        b.mLine.push_back(TEntJwwLine{});
        b.mNo.push_back({EntTypeLine, b.mLineN++});
    }
    for (int32_t i = 0; i < nested; ++i) {
        TEntJwwBlockDef& b = d.EntBlockDef[static_cast<size_t>(i % outer)];
        TEntJwwBlock e;
        e.dBairitsuX = e.dBairitsuY = 1;
        e.radKaitenKaku = 0.5;
        e.DPKijunTen_x = i;
        // A definition of the second half; those of its first fifth insert one of the last.
        e.nNumber = static_cast<uint32_t>(half + (i % half) + 1);
        b.mBlock.push_back(e);
        b.mNo.push_back({EntTypeBlock, b.mBlockN++});
    }
    for (int32_t k = half; k < half + half / 5; ++k) {
        TEntJwwBlockDef& b = d.EntBlockDef[static_cast<size_t>(k)];
        TEntJwwBlock e;
        e.dBairitsuX = e.dBairitsuY = 2;
        e.nNumber = static_cast<uint32_t>(defs - (k % (half / 5 + 1)));
        b.mBlock.push_back(e);
        b.mNo.push_back({EntTypeBlock, b.mBlockN++});
    }
    for (TEntJwwBlockDef& b : d.EntBlockDef)
        b.N = static_cast<int32_t>(b.mNo.size());
    d.EntBlockDefN = d.Enthd.n2 = defs;
    for (int32_t i = 0; i < insertions - nested; ++i) {
        TEntJwwBlock e;
        e.dBairitsuX = e.dBairitsuY = 1;
        e.DPKijunTen_y = i;
        e.nNumber = static_cast<uint32_t>(i % defs) + 1;
        d.EntBlock.push_back(e);
        d.EntNo.push_back({EntTypeBlock, d.EntBlockN++});
    }
    d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());
}

void BlockTreeBench(benchmark::State& state) {
    const int32_t defs = static_cast<int32_t>(state.range(0));
    const int32_t insertions = static_cast<int32_t>(state.range(1));
    auto d = std::make_unique<TJwsData>();
    FillBlockDocument(*d, defs, insertions);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d->MakeBlockTree();
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
    state.counters["nodes"] = benchmark::Counter(d->EntBlockTreeN);
    state.counters["insertions/s"] = benchmark::Counter(
        static_cast<double>(insertions), benchmark::Counter::kIsIterationInvariantRate);
}

// ---- peak memory, in a process of its own

// The child: one road of the file, then VmHWM above the resident size before it.
int PeakChild(const char* src, const char* dst, const char* result) {
    InitLibrary();
    TRoad road;
    const uint64_t before = CurrentRss();
    ResetPeakRss();
    const bool ok = RunProc1(road, FromPath(src), FromPath(dst));
    const uint64_t peak = PeakRss();
    std::ofstream out(result);
    out << (ok ? 1 : 0) << ' ' << before << ' ' << peak << '\n';
    return ok ? 0 : 1;
}

void PeakBench(benchmark::State& state, const TFile& f, const std::string& outName) {
    const std::string exe = (ProgramFolder() / "tarnuk_bench").string();
    const std::string dst = (Scratch() / outName).string();
    const std::string result = (Scratch() / "peak.txt").string();
    uint64_t before = 0, peak = 0;
    int ok = 0;
    for (auto _ : state) {
        std::filesystem::remove(dst);
        std::filesystem::remove(result);
        RunProgram(exe, {"--tarnuk-peak", f.path.string(), dst, result});
        std::ifstream in(result);
        ok = 0;
        in >> ok >> before >> peak;
    }
    if (!ok) state.SkipWithError("the road failed in the measuring process");
    const double grown = static_cast<double>(peak > before ? peak - before : 0);
    state.counters["file_MB"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6);
    state.counters["peak_MB"] = benchmark::Counter(grown / 1e6);
    state.counters["rss_MB"] = benchmark::Counter(static_cast<double>(peak) / 1e6);
    state.counters["x_file"] = benchmark::Counter(grown / static_cast<double>(f.bytes));
}

// ---- whole program runs: the road as a process per file, beside a copy in the same run

struct TChildRun : TProgramRun {
    uint64_t maxRss = 0; // bytes
};

// Starts tarnuk_road_run (next to this program) with `mode`, `from` and `to`, and waits for it:
// the program run, and the peak resident size it reports.
TChildRun RunChild(const std::string& mode, const std::string& from, const std::string& to) {
    static const std::string exe = (ProgramFolder() / "tarnuk_road_run").string();
    const std::string peakFile = (Scratch() / "run-peak.txt").string();
    TChildRun run;
    static_cast<TProgramRun&>(run) = RunProgram(exe, {mode, from, to, peakFile});
    std::ifstream(peakFile) >> run.maxRss;
    return run;
}

// Each iteration: one copy program run of the file's bytes (for a .jwk: of the road's output,
// which its goal compares with), then one road of the file as a program run. Before each, untimed,
// the outputs are removed and the written data flushed (sync), so that neither run pays for the
// write-back of the other's output. Counters: the medians' ratio x_copy, the road's peak
// resident size and that over the file's size.
void WholeRunBench(benchmark::State& state, const TFile& f, bool copyOutput,
                   const char* mode = "road") {
    const std::string out = (Scratch() / "run-out.jws").string();
    const std::string copy = (Scratch() / "run-copy.out").string();
    std::string copySource = f.path.string();
    if (copyOutput) {
        copySource = (Scratch() / "run-road-output.jws").string();
        std::filesystem::remove(copySource);
        if (!RunChild("road", f.path.string(), copySource).ok) {
            state.SkipWithError("a program run failed");
            return;
        }
    }
    const auto clean = [&] {
        std::filesystem::remove(out);
        std::filesystem::remove(copy);
        ::sync();
    };
    TTotals totals;
    std::vector<double> faults, copyFaults;
    uint64_t peak = 0, copyPeak = 0;
    for (auto _ : state) {
        clean();
        const TChildRun plain = RunChild("copy", copySource, copy);
        clean();
        const TChildRun road = RunChild(mode, f.path.string(), out);
        if (!road.ok || !plain.ok) {
            state.SkipWithError("a program run failed");
            return;
        }
        totals.Add(plain.seconds, plain.cpuSeconds, road.seconds, road.cpuSeconds);
        faults.push_back(static_cast<double>(road.faults));
        copyFaults.push_back(static_cast<double>(plain.faults));
        peak = std::max(peak, road.maxRss);
        copyPeak = std::max(copyPeak, plain.maxRss);
        state.SetIterationTime(road.seconds);
    }
    const uint64_t copied = std::filesystem::file_size(copySource);
    state.SetBytesProcessed(static_cast<int64_t>(f.bytes) * state.iterations());
    state.counters["copy_ms"] = benchmark::Counter(Median(totals.copyWall) * 1e3);
    state.counters["x_copy"] = benchmark::Counter(MedianRatio(totals.stepWall, totals.copyWall));
    state.counters["copied_MB"] = benchmark::Counter(static_cast<double>(copied) / 1e6);
    state.counters["file_MB"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6);
    state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak) / 1e6);
    state.counters["x_file"] =
        benchmark::Counter(static_cast<double>(peak) / static_cast<double>(f.bytes));
    state.counters["copy_peak_MB"] = benchmark::Counter(static_cast<double>(copyPeak) / 1e6);
    // The road's CPU time (every thread) over the copy's elapsed time.
    state.counters["cpu_ms"] = benchmark::Counter(Median(totals.stepCpu) * 1e3);
    state.counters["cpu_x_copy"] = benchmark::Counter(MedianRatio(totals.stepCpu, totals.copyWall));
    state.counters["faults"] = benchmark::Counter(Median(faults));
    state.counters["copy_faults"] = benchmark::Counter(Median(copyFaults));
}

// A batch of symbol files of ordinary sizes, as a user's folder of them: 214 files of 200 to
// 2,300 entities, about 20 MB in all, made once.
struct TSymbolFolder {
    std::vector<std::filesystem::path> paths;
    uint64_t bytes = 0;
};

const TSymbolFolder& SymbolFolder() {
    static TSymbolFolder folder;
    if (folder.paths.empty()) {
        const std::filesystem::path dir = Scratch() / "symbols";
        std::filesystem::create_directories(dir);
        for (int i = 0; i < 214; ++i) {
            const int64_t entities = 200 + (i * 977) % 2100;
            const std::filesystem::path p = dir / ("sym" + std::to_string(i) + ".jws");
            folder.bytes += WriteJwsFile(FromPath(p), entities, DefsFor(entities), i % 4 == 0,
                                         static_cast<uint32_t>(i));
            folder.paths.push_back(p);
        }
    }
    return folder;
}

// Each iteration, side by side: a plain copy of the folder's files with cp followed by
// `sync -d` of the copies (a program run of the shell), then the window's batch of the same
// files into another folder (tarnuk_road_run batch, or batch-plain: each result synced before its
// name, the folder at the end), timed from its first file to its last name on the disk, without its
// start-up. Before each, untimed, the outputs are removed and everything written is flushed.
// Counters: cp_sync_ms, batch_ms (the batch's own time) and x_cp_sync, their medians' ratio;
// run_ms the batch's whole program run, peak_MB its peak resident size.
void BatchSyncBench(benchmark::State& state, const char* mode) {
    const TSymbolFolder& f = SymbolFolder();
    const std::filesystem::path copies = Scratch() / "batch-copies";
    const std::filesystem::path results = Scratch() / "batch-results";
    const std::string list = (Scratch() / "batch-list.txt").string();
    {
        std::ofstream out(list);
        for (const std::filesystem::path& p : f.paths)
            out << p.string() << '\n';
    }
    std::vector<std::string> cpArgs = {
        "-c", "d=$1; shift; cp -- \"$@\" \"$d\"/ && cd \"$d\" && sync -d -- *", "sh",
        copies.string()};
    for (const std::filesystem::path& p : f.paths)
        cpArgs.push_back(p.string());
    const auto clean = [&] {
        std::error_code ec;
        for (const std::filesystem::path& d : {copies, results}) {
            std::filesystem::remove_all(d, ec);
            std::filesystem::create_directories(d);
        }
        ::sync();
    };
    std::vector<double> cp, batch, run, peaks;
    for (auto _ : state) {
        clean();
        const TProgramRun plain = RunProgram("/bin/sh", cpArgs);
        clean();
        const TChildRun road = RunChild(mode, list, results.string());
        double seconds = -1;
        uint64_t peak = 0;
        {
            std::ifstream in((Scratch() / "run-peak.txt").string());
            in >> peak >> seconds;
        }
        if (!plain.ok || !road.ok || seconds < 0) {
            state.SkipWithError("a program run failed");
            return;
        }
        cp.push_back(plain.seconds);
        batch.push_back(seconds);
        run.push_back(road.seconds);
        peaks.push_back(static_cast<double>(peak));
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(f.bytes) * state.iterations());
    state.counters["files"] = benchmark::Counter(static_cast<double>(f.paths.size()));
    state.counters["MB"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6);
    state.counters["cp_sync_ms"] = benchmark::Counter(Median(cp) * 1e3);
    state.counters["batch_ms"] = benchmark::Counter(Median(batch) * 1e3);
    state.counters["run_ms"] = benchmark::Counter(Median(run) * 1e3);
    state.counters["x_cp_sync"] = benchmark::Counter(MedianRatio(batch, cp));
    state.counters["peak_MB"] = benchmark::Counter(Median(peaks) / 1e6);
}

// The measurement as a program run: read the file, then GetMinMaxZahyo. Counters: the
// measurement's own CPU time (every thread; the program reports it) and the whole run's.
void MeasureRunBench(benchmark::State& state, const TFile& f) {
    const std::string box = (Scratch() / "run-box.txt").string();
    std::vector<double> measure, whole;
    for (auto _ : state) {
        const TChildRun run = RunChild("measure", f.path.string(), box);
        std::ifstream in(box);
        std::string bits;
        double cpu = -1;
        std::getline(in, bits);
        in >> cpu;
        if (!run.ok || cpu < 0) {
            state.SkipWithError("a program run failed");
            return;
        }
        measure.push_back(cpu);
        whole.push_back(run.cpuSeconds);
        state.SetIterationTime(run.seconds);
    }
    state.counters["measure_cpu_ms"] = benchmark::Counter(Median(measure) * 1e3);
    state.counters["run_cpu_ms"] = benchmark::Counter(Median(whole) * 1e3);
    state.counters["file_MB"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6);
}

// Registers one benchmark at `small` and `large` of the named argument, with manual time and
// the iterations IterationsFor gives.
template <class F>
void RegisterAtTwoSizes(const std::string& name, const char* argName, int64_t small, int64_t large,
                        F run) {
    for (int64_t n : {small, large})
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Arg(n)
            ->ArgName(argName)
            ->Iterations(IterationsFor(n, large))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

void Register() {
    struct TStepName {
        Step step;
        const char* name;
    };
    const TStepName jwsSteps[] = {
        {Step::Copy, "copy"},       {Step::Check, "check"}, {Step::Read, "read"},
        {Step::Extents, "extents"}, {Step::Curve, "curve"}, {Step::Write, "write"},
        {Step::Convert, "convert"}, {Step::Road, "road"},
    };
    for (bool utf16 : {false, true}) {
        for (const TStepName& s : jwsSteps)
            RegisterAtTwoSizes(
                std::string("jws/") + s.name + (utf16 ? "/utf16" : "/cp932"), "entities", kJwsSmall,
                kJwsLarge,
                [step = s.step, utf16](benchmark::State& state) { JwsBench(state, step, utf16); });
    }
    const TStepName jwkSteps[] = {
        {Step::Copy, "copy"},       {Step::Check, "check"},     {Step::Read, "read"},
        {Step::Extents, "extents"}, {Step::Convert, "convert"}, {Step::Write, "write"},
        {Step::Road, "road"},
    };
    for (const TStepName& s : jwkSteps)
        RegisterAtTwoSizes(std::string("jwk/") + s.name, "records", kJwkSmall, kJwkLarge,
                           [step = s.step](benchmark::State& state) { JwkBench(state, step); });
    for (bool copyOnly : {true, false})
        RegisterAtTwoSizes(copyOnly ? "batch/copy" : "batch/road", "files", kBatchSmall,
                           kBatchLarge,
                           [copyOnly](benchmark::State& state) { BatchBench(state, copyOnly); });
    // The batch into a folder of 10,000 other names beside an empty folder, and the same with
    // both empty (the noise). Two arguments, so that the 10 N / N report leaves these rows out.
    benchmark::RegisterBenchmark("batch/taken", BatchTakenBench)
        ->Args({kBatchLarge, 0})
        ->Args({kBatchLarge, kFolderEntries})
        ->ArgNames({"files", "entries"})
        ->Iterations(41)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // The window's batch of a folder of ordinary symbol files, synced, beside cp and sync -d:
    // several files at once as the window runs it, and one file after another.
    for (const char* mode : {"batch", "batch-plain"})
        benchmark::RegisterBenchmark(
            (std::string("run/batch/sync") + (std::strcmp(mode, "batch") == 0 ? "" : "/plain"))
                .c_str(),
            [mode](benchmark::State& state) { BatchSyncBench(state, mode); })
            ->Iterations(9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("blocktree/make", BlockTreeBench)
        ->Args({1000, 10'000})
        ->Args({10'000, 100'000})
        ->ArgNames({"defs", "insertions"})
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // The .jws road as the window runs it (streamed), and the plain way beside it ("-plain").
    for (const char* mode : {"road", "road-plain"}) {
        const std::string tail = std::strcmp(mode, "road") == 0 ? "" : "-plain";
        for (bool utf16 : {false, true})
            RegisterAtTwoSizes((utf16 ? "run/jws/utf16" : "run/jws/cp932") + tail, "entities",
                               kJwsSmall, kJwsLarge, [utf16, mode](benchmark::State& state) {
                                   WholeRunBench(state, JwsFile(state.range(0), utf16), false,
                                                 mode);
                               });
        RegisterAtTwoSizes("run/jws/blocks" + tail, "entities", kJwsSmall, kJwsLarge,
                           [mode](benchmark::State& state) {
                               WholeRunBench(state, JwsFile(state.range(0), true, true), false,
                                             mode);
                           });
    }
    RegisterAtTwoSizes("run/measure/blocks", "entities", kJwsSmall, kJwsLarge,
                       [](benchmark::State& state) {
                           MeasureRunBench(state, JwsFile(state.range(0), true, true));
                       });
    RegisterAtTwoSizes("run/jwk", "records", kJwkSmall, kJwkLarge, [](benchmark::State& state) {
        WholeRunBench(state, JwkFile(state.range(0)), true);
    });
    for (bool utf16 : {false, true})
        benchmark::RegisterBenchmark(utf16 ? "memory/jws/utf16" : "memory/jws/cp932",
                                     [utf16](benchmark::State& state) {
                                         PeakBench(state, JwsFile(kJwsLarge, utf16), "peak.jws");
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "memory/jwk",
        [](benchmark::State& state) { PeakBench(state, JwkFile(kJwkLarge), "peak-jwk.jws"); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace tarnuk::bench

int main(int argc, char** argv) {
    using namespace tarnuk::bench;
    // For profiling one road (valgrind --tool=callgrind --toggle-collect='*RunProc1*'):
    //   tarnuk_bench --tarnuk-generate jws|jws-utf16|jws-blocks|jws-text|jwk COUNT FILE
    //     (jws-text: a symbol file of one text of COUNT characters)
    //   tarnuk_bench --tarnuk-peak SOURCE OUTPUT RESULT
    if (argc == 5 && std::strcmp(argv[1], "--tarnuk-peak") == 0)
        return PeakChild(argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "--tarnuk-generate") == 0) {
        const std::string kind = argv[2];
        const int64_t n = std::stoll(argv[3]);
        const tarnuk::Text file = tarnuk::FromPath(argv[4]);
        const bool blocks = kind == "jws-blocks";
        const uint64_t bytes = kind == "jwk" ? WriteJwkFile(file, n, 2)
                               : kind == "jws-text"
                                   ? WriteLongTextFile(file, n)
                                   : WriteJwsFile(file, n, blocks ? BlockHeavyDefs : DefsFor(n),
                                                  kind != "jws", 1, blocks);
        std::cout << bytes << " bytes\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register();
    TScalingReporter reporter(10, "linear within the goal when <= 11");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    RemoveScratch();
    return 0;
}
