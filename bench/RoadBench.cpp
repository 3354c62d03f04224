// Benchmarks of the conversion road: the per-file steps of the batch on large generated .jws and
// .jwk files, a batch of small files, the block-insertion tree, and the peak memory of one
// conversion. Every step's time is also given as a multiple of copying the same bytes file to
// file, measured in the same iterations (counter x_copy); at the end the 10 N / N ratios of every
// step are printed. The run/ benchmarks take whole program runs instead (tarnuk_road_run, one
// process per file and per copy), with the road process's peak memory.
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
