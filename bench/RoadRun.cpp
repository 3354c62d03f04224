// One file as a program run takes it, for the whole-run figures of tarnuk_bench: the process
// starts, does one thing and ends, so that its elapsed time and peak memory are what a user
// meets.
//
//   tarnuk_road_run road SOURCE OUTPUT PEAK   the batch's per-file road (read, curve attribute,
//                                             write; a .jwk also measured and converted), as
//                                             the window runs it (a .jws streamed)
//   tarnuk_road_run road-plain ...            the same road the plain way: the whole document
//                                             read, then written
//   tarnuk_road_run copy SOURCE OUTPUT PEAK   the yardstick: the same bytes read and written in
//                                             pieces of 1 MiB with plain system calls
//   tarnuk_road_run read SOURCE - PEAK        the yardstick of drawing: a .jws read as the
//                                             example host reads it before it draws (FileCheck
//                                             and FileIn, block tree included)
//   tarnuk_road_run measure SOURCE BOX PEAK   the same, then its extents (GetMinMaxZahyo), which
//                                             the host fits its view to; BOX (unless "-")
//                                             receives the extents' bits in hex and the
//                                             measurement's CPU seconds (all threads)
//   tarnuk_road_run measure-full ...          the same, every sample computed exactly
//   tarnuk_road_run batch LIST FOLDER PEAK    the window's batch (ConvertBatch, several files at
//                                             once, the folder synced at the end) of the
//                                             sources named in LIST (one a line) into FOLDER;
//                                             PEAK also receives the batch's own seconds, from
//                                             its first file to its last name on the disk (the
//                                             start-up left out)
//   tarnuk_road_run batch-plain ...           the same batch one file after another
//
// At the end the process writes its peak resident size in bytes (VmHWM) to the file PEAK. Not
// ru_maxrss: Linux carries the starting process's peak over into a child's across exec, so the
// child of a large process would report the parent's. The exit status is 0 when the file went
// through.

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "convert/BatchFile.h"
#include "core/Files.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CopyInPieces(const char* from, const char* to) {
    constexpr size_t kPiece = 1 << 20;
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::unique_ptr<uint8_t[]> piece(new uint8_t[kPiece]);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, piece.get(), kPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, piece.get(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ::close(out) == 0 && ok;
}

double ProcessCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `measure` false: only the read.
bool Measure(const char* source, const char* boxFile, bool measure, bool pruned) {
    using namespace tarnuk;
    bench::InitLibrary();
    auto doc = std::make_unique<TJwsData>();
    const Text name = FromPath(source);
    if (!doc->FileCheck(name) || !doc->FileIn(name)) return false;
    if (!measure) return true;
    const double before = ProcessCpuSeconds();
    doc->GetMinMaxZahyo({pruned, TExtentsWay::kPiece});
    const double cpu = ProcessCpuSeconds() - before;
    if (std::strcmp(boxFile, "-") == 0) return true;
    std::ofstream out(boxFile);
    for (const double v : {ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, doc->myMinWx, doc->myMinWy,
                           doc->myMaxWx, doc->myMaxWy, DrawScale})
        out << std::hex << std::bit_cast<uint64_t>(v) << ' ';
    out << std::dec << '\n' << cpu << '\n';
    return true;
}

// The window's batch over the sources of the list into the folder; `seconds` its own time.
bool Batch(const char* list, const char* folder, tarnuk::TBatchRun run, double& seconds) {
    using namespace tarnuk;
    std::vector<Text> sources;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) sources.push_back(FromPath(line));
    bench::InitLibrary();
    const Text dest = SystemWithTrailingDelim(FromPath(folder));
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    TBatchReports reports;
    reports.done = [&](size_t, const TBatchFileResult& done) { ok = ok && done.converted; };
    const TBatchSummary batch = ConvertBatch(
        sources, dest, [] { return SymbolFileRoad(); }, reports, run);
    ok = batch.unsynced.empty() && ok && batch.done == sources.size();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tarnuk;
    if (argc != 5) return 2;
    bool ok = false;
    double seconds = -1;
    if (std::strcmp(argv[1], "copy") == 0) {
        ok = CopyInPieces(argv[2], argv[3]);
    } else if (std::strcmp(argv[1], "road") == 0 || std::strcmp(argv[1], "road-plain") == 0) {
        // The road and the batch run as in the window's program, which keeps this room.
        KeepHeapRoom();
        bench::TRoad road;
        ok = bench::RunProc1(road, FromPath(argv[2]), FromPath(argv[3]),
                             std::strcmp(argv[1], "road") == 0 ? TRoadPath::Streamed
                                                               : TRoadPath::Plain);
    } else if (std::strcmp(argv[1], "read") == 0) {
        ok = Measure(argv[2], argv[3], false, true);
    } else if (std::strcmp(argv[1], "measure") == 0 || std::strcmp(argv[1], "measure-full") == 0) {
        ok = Measure(argv[2], argv[3], true, std::strcmp(argv[1], "measure") == 0);
    } else if (std::strcmp(argv[1], "batch") == 0 || std::strcmp(argv[1], "batch-plain") == 0) {
        KeepHeapRoom();
        ok = Batch(argv[2], argv[3],
                   std::strcmp(argv[1], "batch") == 0 ? TBatchRun::Parallel : TBatchRun::Plain,
                   seconds);
    } else {
        return 2;
    }
    std::ofstream out(argv[4]);
    out << bench::PeakRss() << '\n';
    if (seconds >= 0) out << seconds << '\n';
    return ok ? 0 : 1;
}
