// Benchmarks of drawing: one long text through the renderer onto the QPainter canvas, and the
// example host's drawing of a generated file full of block instances beside reading that file.
// Every drawing's time is also given as a multiple of reading the same file, measured in the same
// iterations (counter x_read); at the end the 4 N / N ratio of the texts is printed. The run/
// benchmarks take whole program runs instead: tarnuk_draw (the example host) against
// tarnuk_road_run reading the file, one process each.
//
//   tarnuk_draw_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "DrawDocument.h"
#include "core/GraAtt.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"
#include "platform/RuntimeFolder.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The texts: N and 4 N half-width characters.
constexpr int64_t kTextSmall = 25'000;
constexpr int64_t kTextLarge = 100'000;
// The file full of blocks: 100,000 top-level entities, 12,500 of them insertions placing seven
// instances each.
constexpr int64_t kBlockEntities = 100'000;

// The picture of the host's default size, and the larger one the figures also give.
constexpr int32_t kWidth = 1200, kHeight = 900;
constexpr int32_t kLargeSide = 2000;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct TFile {
    Text name;
    std::filesystem::path path;
    uint64_t bytes = 0;
};

const TFile& BlockFile() {
    static TFile f;
    if (f.bytes == 0) {
        const std::string file = "blocks-" + std::to_string(kBlockEntities) + ".jws";
        f.name = ScratchName(file);
        f.path = Scratch() / file;
        f.bytes = WriteJwsFile(f.name, kBlockEntities, BlockHeavyDefs, true, 1, true);
    }
    return f;
}

const TFile& TextFile(int64_t characters) {
    static std::map<int64_t, TFile> files;
    TFile& f = files[characters];
    if (f.bytes == 0) {
        const std::string file = "text-" + std::to_string(characters) + ".jws";
        f.name = ScratchName(file);
        f.path = Scratch() / file;
        f.bytes = WriteLongTextFile(f.name, characters);
    }
    return f;
}

// ---- in process

// The text entity of LongTextEntity drawn by the renderer onto a fresh canvas of the host's
// default size, the view zoomed to 10 pixels per unit round the text's start: the first
// characters are drawn 30 pixels high, the rest lie beyond the view.
void TextBench(benchmark::State& state) {
    const int64_t n = state.range(0);
    const TEntJwwMoji e = LongTextEntity(n);
    TKeptView kept;
    TGraAtt att;
    TGraAtt* const keptAtt = GAtt;
    GAtt = &att;
    ViewZoom = 10;
    ViewLeft = -10;
    ViewRight = ViewLeft + kWidth / ViewZoom;
    ViewBottom = -45;
    ViewTop = ViewBottom + kHeight / ViewZoom;
    ViewBaseY = kHeight;
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = std::make_unique<TQtCanvas>(kWidth, kHeight);
        TGraph1 g(canvas.get());
        state.ResumeTiming();
        const int32_t r = g.DrawTextEntity(0, e.strFontName, e.start_x, e.start_y, e.end_x, e.end_y,
                                           e.dSizeY, e.dSizeX, e.dKankaku, e.str);
        if (r != 0) state.SkipWithError("the text was not drawn");
    }
    GAtt = keptAtt;
    state.counters["characters/s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// What the host does before it draws: check, read (block tree included) and measure.
bool ReadAsTheHost(const Text& name) {
    InitLibrary();
    auto doc = std::make_unique<TJwsData>();
    return doc->FileCheck(name) && doc->FileIn(name) && doc->GetMinMaxZahyo();
}

// Each iteration: the file read as the host reads it (timed apart), then the host's whole
// drawing of it (DrawDocumentFile: read, measure, lay out and draw; no PNG). Counters: the
// medians draw_ms and read_ms and their ratio x_read.
void HostDrawBench(benchmark::State& state) {
    const TFile& f = BlockFile();
    examples::TDrawOptions options;
    options.Width = options.Height = static_cast<int32_t>(state.range(0));
    if (state.range(0) == kWidth) options.Height = kHeight;
    std::vector<double> read, draw;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!ReadAsTheHost(f.name)) state.SkipWithError("the generated file does not read back");
        const auto t1 = Clock::now();
        QImage image;
        std::string message;
        if (!examples::DrawDocumentFile(f.name, options, image, message))
            state.SkipWithError(message.c_str());
        const auto t2 = Clock::now();
        read.push_back(Seconds(t0, t1));
        draw.push_back(Seconds(t1, t2));
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.SetBytesProcessed(static_cast<int64_t>(f.bytes) * state.iterations());
    state.counters["draw_ms"] = benchmark::Counter(Median(draw) * 1e3);
    state.counters["read_ms"] = benchmark::Counter(Median(read) * 1e3);
    state.counters["x_read"] = benchmark::Counter(MedianRatio(draw, read));
}

// ---- whole program runs

// Runs the program next to this one; its elapsed time, or a negative time when it could not be
// run or failed.
double RunNextTo(const std::string& program, const std::vector<std::string>& args) {
    const TProgramRun run = RunProgram((ProgramFolder() / program).string(), args);
    return run.ok ? run.seconds : -1;
}

// Each iteration: one program run reading the file as the host does (tarnuk_road_run measure:
// check, read, extents), one reading it alone (tarnuk_road_run read: check and read), then one
// run of the host drawing it into a PNG picture (tarnuk_draw). Counters: the medians draw_ms,
// read_ms and fileIn_ms, and their ratios x_read (drawing over the host's reading) and x_fileIn
// (over reading alone).
void WholeDrawBench(benchmark::State& state, const TFile& f, int32_t width, int32_t height) {
    const std::string png = (Scratch() / "run-draw.png").string();
    const std::string peak = (Scratch() / "run-peak.txt").string();
    std::vector<double> measure, read, draw;
    for (auto _ : state) {
        std::filesystem::remove(png);
        const double m = RunNextTo("tarnuk_road_run", {"measure", f.path.string(), "-", peak});
        const double r = RunNextTo("tarnuk_road_run", {"read", f.path.string(), "-", peak});
        const double d = RunNextTo(
            "tarnuk_draw", {f.path.string(), png, std::to_string(width), std::to_string(height)});
        if (m < 0 || r < 0 || d < 0) {
            state.SkipWithError("a program run failed");
            return;
        }
        measure.push_back(m);
        read.push_back(r);
        draw.push_back(d);
        state.SetIterationTime(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(f.bytes) * state.iterations());
    state.counters["draw_ms"] = benchmark::Counter(Median(draw) * 1e3);
    state.counters["read_ms"] = benchmark::Counter(Median(measure) * 1e3);
    state.counters["fileIn_ms"] = benchmark::Counter(Median(read) * 1e3);
    state.counters["x_read"] = benchmark::Counter(MedianRatio(draw, measure));
    state.counters["x_fileIn"] = benchmark::Counter(MedianRatio(draw, read));
}

void Register() {
    for (int64_t n : {kTextSmall, kTextLarge})
        benchmark::RegisterBenchmark("draw/text", TextBench)
            ->Arg(n)
            ->ArgName("characters")
            ->Iterations(n >= kTextLarge ? 5 : 11)
            ->Unit(benchmark::kMillisecond);
    for (int32_t side : {kWidth, kLargeSide})
        benchmark::RegisterBenchmark("draw/blocks", HostDrawBench)
            ->Arg(side)
            ->ArgName("width")
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int32_t side : {kWidth, kLargeSide})
        benchmark::RegisterBenchmark("run/draw/blocks",
                                     [side](benchmark::State& state) {
                                         WholeDrawBench(state, BlockFile(), side,
                                                        side == kWidth ? kHeight : side);
                                     })
            ->Arg(side)
            ->ArgName("width")
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int64_t n : {kTextSmall, kTextLarge})
        benchmark::RegisterBenchmark("run/draw/text",
                                     [](benchmark::State& state) {
                                         WholeDrawBench(state, TextFile(state.range(0)), kWidth,
                                                        kHeight);
                                     })
            ->Arg(n)
            ->ArgName("characters")
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace tarnuk::bench

int main(int argc, char** argv) {
    using namespace tarnuk;
    using namespace tarnuk::bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // No window is shown: Qt's offscreen platform serves the fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    SetUpRuntimeFolder();
    QGuiApplication app(argc, argv);
    InitLibrary();
    SetStartValues();
    Register();
    TScalingReporter reporter(4, "within the goal when <= 6", "characters");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    RemoveScratch();
    return 0;
}
