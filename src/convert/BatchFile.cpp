#include "convert/BatchFile.h"

#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/Files.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/Processors.h"
#include "platform/StopRemoval.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace tarnuk {

Text BatchOutputName(const Text& src, const Text& folder) {
    const Text name = SystemFileNameOf(src);
    if (name.empty()) return Text();
    return SystemReplaceExt(folder.empty() ? src : folder + name, u".jws");
}

namespace {

// Runs the road for a file given the free name result.named, with a placement that never
// replaces anything: a name taken meanwhile goes to `next`, which gives the name to try instead.
void RunRoad(const TBatchRoad& road, const Text& src,
             const std::function<Text(const Text& taken)>& next, TBatchFileResult& result) {
    Text placed;
    TPlacement placement;
    placement.atTaken = AtTaken::Keep;
    // A name that another program took after the folder was read is found here.
    placement.next = next;
    placement.placed = &placed;
    placement.strayName = &result.strayName;
    placement.syncFolder = false;
    result.converted = road(src, result.named, placement);
    if (result.converted) result.placed = placed.empty() ? result.named : placed;
}

} // namespace

TBatchFileResult ConvertBatchFile(const Text& src, const Text& folder, TTakenNames& taken,
                                  const TBatchRoad& road,
                                  const std::function<void(const Text& named)>& onNamed) {
    TBatchFileResult result;
    const Text out = BatchOutputName(src, folder);
    result.named = out.empty() ? Text() : FreeFileName(out, taken);
    if (onNamed) onNamed(result.named);
    if (result.named.empty()) return result;
    RunRoad(
        road, src,
        [&](const Text& takenName) {
            taken.Add(takenName);
            return FreeFileName(out, taken);
        },
        result);
    if (result.converted) taken.Add(result.placed);
    return result;
}

TBatchRoad SymbolFileRoad(const Text& imageFolder) {
    struct TDocuments {
        TJwsData jws;
        TJwkData jwk;
        TJwTrans trans;
    };
    auto docs = std::make_shared<TDocuments>();
    docs->jws.BindImageFolder = imageFolder;
    return [docs](const Text& src, const Text& dst, const TPlacement& placement) {
        return ConvertSymbolFile(docs->jws, docs->jwk, docs->trans, src, dst, TRoadPath::Streamed,
                                 placement);
    };
}

namespace {

// Sources under way at once in a parallel batch, in bytes: far above a folder of symbol files,
// so that only files of many megabytes wait; one larger than this runs alone.
constexpr uint64_t kBatchBytesAtOnce = uint64_t{64} << 20;
// Converting threads at most, and files done but not yet reported (behind a slower one) per
// thread.
constexpr unsigned kBatchThreads = 8;
constexpr size_t kBatchStartedPerThread = 4;
// How often the stop is asked while files are under way.
constexpr std::chrono::milliseconds kStopPoll{10};

uint64_t SourceBytes(const Text& src) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(ToPath(src), ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

void RunPlain(const std::vector<Text>& sources, const Text& folder, const TBatchRoadMaker& roads,
              const TBatchReports& reports, TBatchSummary& summary) {
    const TBatchRoad road = roads();
    TTakenNames taken;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (reports.stop && reports.stop()) {
            summary.stopped = true;
            break;
        }
        const TBatchFileResult done = ConvertBatchFile(sources[i], folder, taken, road);
        if (done.converted) summary.placed.push_back(done.placed);
        ++summary.done;
        if (reports.done) reports.done(i, done);
    }
}

class TParallelBatch {
public:
    TParallelBatch(const std::vector<Text>& sources, const Text& folder,
                   const TBatchReports& reports)
        : sources_(sources), folder_(folder), reports_(reports) {}

    // Starts the converting threads, each with its own road, one per processor the program may
    // use; false when fewer than two are for the batch (one processor, one source) or none could
    // be started.
    bool Start(const TBatchRoadMaker& roads) {
        const size_t threads =
            std::min<size_t>(std::min(UsableProcessors(), kBatchThreads), sources_.size());
        if (threads < 2) return false;
        // The stop signals reach the calling thread only: the converting threads start with them
        // blocked.
        const TStopSignalsHeld held;
        for (size_t t = 0; t < threads; ++t) {
            TBatchRoad road = roads();
            try {
                threads_.emplace_back([this, road = std::move(road)] { Work(road); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return !threads_.empty();
    }

    ~TParallelBatch() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
            queue_.clear();
        }
        work_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    // Runs the batch into `summary`. An exception from a road, a report or the stop poll starts
    // no further file; it is thrown once the files under way have ended and every file done has
    // been reported (a report that throws does not keep the later ones from theirs).
    void Run(TBatchSummary& summary) {
        const size_t most = threads_.size() * kBatchStartedPerThread;
        size_t next = 0;
        bool starting = true;
        std::exception_ptr failure;
        std::unique_lock<std::mutex> hold(lock_);
        // A report or the stop poll, called without the lock.
        const auto call = [&](const auto& report) {
            hold.unlock();
            try {
                report();
            } catch (...) {
                if (!failure) failure = std::current_exception();
                starting = false;
            }
            hold.lock();
        };
        const auto askStop = [&] {
            bool stop = false;
            if (reports_.stop) call([&] { stop = reports_.stop(); });
            if (stop) {
                summary.stopped = true;
                starting = false;
            }
            return stop;
        };
        for (;;) {
            // What is done is reported in the order of the sources.
            while (!jobs_.empty() && jobs_.front().finished) {
                TJob job = std::move(jobs_.front());
                jobs_.pop_front();
                if (job.failure) {
                    if (!failure) failure = job.failure;
                    starting = false;
                    continue;
                }
                if (job.result.converted) summary.placed.push_back(job.result.placed);
                ++summary.done;
                if (reports_.done) call([&] { reports_.done(job.index, job.result); });
            }
            if (next == sources_.size()) starting = false;
            if (!starting && jobs_.empty()) break;
            // A file starts when a thread is free for it, so that a stop waits for no more
            // files than there are threads.
            if (starting && jobs_.size() < most && queue_.size() + running_ < threads_.size()) {
                const Text& src = sources_[next];
                const uint64_t bytes = SourceBytes(src);
                if (bytesUnderWay_ == 0 || bytesUnderWay_ + bytes <= kBatchBytesAtOnce) {
                    if (askStop() || !starting) continue;
                    if (StartNext(next, bytes)) {
                        ++next;
                        continue;
                    }
                }
            }
            finished_.wait_for(hold, kStopPoll);
            if (starting) askStop();
        }
        hold.unlock();
        if (failure) std::rethrow_exception(failure);
    }

private:
    struct TJob {
        size_t index = 0;
        Text src;
        Text out;
        uint64_t bytes = 0;
        TBatchFileResult result;
        std::exception_ptr failure;
        bool finished = false;
    };

    // Gives the file its name and hands it to the threads, or finds that a file before it that
    // is under way could take that name: then false, and it waits for that one to be done. A file
    // under way can end at its own name or, where another program takes names meanwhile, at any
    // of the names FreeFileName gives its output name; the names the files done have taken are
    // in taken_. So the name among the names taken so far is the name the plain way gives unless
    // a file under way could take it, and the names before it in FreeFileName's order are all
    // taken already. Called with lock_ held.
    bool StartNext(size_t index, uint64_t bytes) {
        const Text& src = sources_[index];
        const Text out = BatchOutputName(src, folder_);
        const Text named = out.empty() ? Text() : FreeFileName(out, taken_);
        if (!named.empty() && EarlierMayTake(jobs_.size(), named)) return false;
        TJob& job = jobs_.emplace_back();
        job.index = index;
        job.src = src;
        job.out = out;
        job.result.named = named;
        if (named.empty()) {
            // No free name: nothing is written.
            job.finished = true;
            return true;
        }
        job.bytes = bytes;
        bytesUnderWay_ += bytes;
        queue_.push_back(&job);
        work_.notify_one();
        return true;
    }

    // True when a file under way among the first `count` of jobs_ could end at `name`. Called
    // with lock_ held.
    bool EarlierMayTake(size_t count, const Text& name) {
        for (size_t i = 0; i < count; ++i)
            if (!jobs_[i].finished && taken_.AmongFreeNames(jobs_[i].out, name)) return true;
        return false;
    }

    // The name a file under way tries when another program took `takenName`: the next free one,
    // once no file before it that is under way could end there (it waits for those to be done),
    // so that it is the name the plain way gives. Files after it cannot end among its names: they
    // wait for it in turn. Called on the file's thread without lock_.
    Text NextName(const TJob& job, const Text& takenName) {
        std::unique_lock<std::mutex> hold(lock_);
        taken_.Add(takenName);
        for (;;) {
            const Text next = FreeFileName(job.out, taken_);
            size_t position = 0;
            while (&jobs_[position] != &job)
                ++position;
            if (next.empty() || !EarlierMayTake(position, next)) return next;
            finished_.wait(hold);
        }
    }

    void Work(const TBatchRoad& road) {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            work_.wait(hold, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;
            TJob& job = *queue_.front();
            queue_.pop_front();
            ++running_;
            hold.unlock();
            try {
                RunRoad(
                    road, job.src,
                    [this, &job](const Text& takenName) { return NextName(job, takenName); },
                    job.result);
            } catch (...) {
                job.failure = std::current_exception();
            }
            hold.lock();
            job.finished = true;
            // The name is taken from now on, for the files named after it and for the names
            // tried by files under way.
            if (!job.failure && job.result.converted) taken_.Add(job.result.placed);
            --running_;
            bytesUnderWay_ -= job.bytes;
            finished_.notify_all();
        }
    }

    const std::vector<Text>& sources_;
    const Text& folder_;
    const TBatchReports& reports_;
    // Guards everything below but the threads; a job's result is its thread's until finished.
    std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable finished_;
    TTakenNames taken_;
    // The files started and not yet reported, in the order of the sources.
    std::deque<TJob> jobs_;
    // The files waiting for a thread.
    std::deque<TJob*> queue_;
    // The files the threads are converting.
    size_t running_ = 0;
    uint64_t bytesUnderWay_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

TBatchSummary ConvertBatch(const std::vector<Text>& sources, const Text& folder,
                           const TBatchRoadMaker& roads, const TBatchReports& reports,
                           TBatchRun run) {
    TBatchSummary summary;
    std::exception_ptr failure;
    try {
        bool ran = false;
        if (run == TBatchRun::Parallel && sources.size() > 1) {
            TParallelBatch batch(sources, folder, reports);
            if (batch.Start(roads)) {
                ran = true;
                batch.Run(summary);
            }
        }
        if (!ran) RunPlain(sources, folder, roads, reports, summary);
    } catch (...) {
        failure = std::current_exception();
    }
    // The names placed are on the disk once their folders are synced, also those of a batch that
    // ends in an exception.
    summary.unsynced = SyncFoldersOf(summary.placed, reports.syncFolder);
    if (failure) std::rethrow_exception(failure);
    return summary;
}

std::vector<Text> SyncFoldersOf(const std::vector<Text>& placed,
                                const std::function<bool(const Text& folder)>& sync) {
    std::vector<Text> folders, failed;
    for (const Text& name : placed) {
        const Text folder = SystemFolderOf(name);
        if (folder.empty() || std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(folder);
        if (!(sync ? sync(folder) : SyncFolder(folder))) failed.push_back(folder);
    }
    return failed;
}

} // namespace tarnuk
