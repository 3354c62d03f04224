#pragma once

#include <functional>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

class TTakenNames;

// The name a batch gives the result of src before it looks for a free one: src's file name with
// the extension ".jws", in `folder` (a name on this system ending in "/"), or beside src when
// folder is empty. Empty for a src that names no file.
Text BatchOutputName(const Text& src, const Text& folder);

// Converts src into the file dst, putting it in place as `placement` says; true when dst (or the
// name the placement gave it) holds the result.
using TBatchRoad =
    std::function<bool(const Text& src, const Text& dst, const TPlacement& placement)>;

// What became of one file of a batch.
struct TBatchFileResult {
    Text named;  // the free name it was given; empty when none was free (nothing was written)
    Text placed; // the name its result went to (named, or the next free one when another
                 // program took named meanwhile); empty when nothing was written
    bool converted = false;
    // The temporary name that could not be removed after the result took its name by link: a
    // second name of the result. Empty when there is none.
    Text strayName;
};

// The batch's work for one file: its output name (BatchOutputName), the free name among the
// names `taken` (FreeFileName), `onNamed` called with that name before the road starts, and the
// road with a placement that never replaces anything: a name taken while the result is written
// is kept, and the result takes the next free name. The name it went to is added to `taken`.
// The result's bytes are on the disk when it has its name; its folder is the batch's to sync
// once its last result is placed (SyncFoldersOf).
TBatchFileResult ConvertBatchFile(const Text& src, const Text& folder, TTakenNames& taken,
                                  const TBatchRoad& road,
                                  const std::function<void(const Text& named)>& onNamed = {});

// How a batch's files are converted: one after another on the calling thread, or several at once
// on threads of their own, with the same names, results and reports.
enum class TBatchRun { Plain, Parallel };

// Makes the road of one converting thread: documents of its own, used by that thread alone.
// Called on the calling thread.
using TBatchRoadMaker = std::function<TBatchRoad()>;

// The road of symbol files as the window takes them (ConvertSymbolFile, a .jws streamed) on
// documents of its own, whose bound-image folder is `imageFolder`.
TBatchRoad SymbolFileRoad(const Text& imageFolder = Text());

struct TBatchReports {
    // Called on the calling thread as each file is done, in the order of the sources, with the
    // file's index among them.
    std::function<void(size_t index, const TBatchFileResult& result)> done;
    // Asked on the calling thread before a file starts and, while files are under way, every few
    // milliseconds. Once it says true no further file starts; the files under way are finished
    // and reported.
    std::function<bool()> stop;
    // Syncs a folder that holds results, at the batch's end: SyncFolder when empty (tests record
    // the folders here). True when the folder was synced.
    std::function<bool(const Text& folder)> syncFolder;
};

// What a batch did.
struct TBatchSummary {
    size_t done = 0;            // the files reported, from the first on
    bool stopped = false;       // stop said true before every file was done
    std::vector<Text> placed;   // the names the results went to
    std::vector<Text> unsynced; // the folders of those that could not be synced (SyncFoldersOf)
};

// Converts the sources one by one as ConvertBatchFile does, with one TTakenNames for the batch,
// into `folder` or beside each source (folder empty), then syncs the folders of the results
// placed (SyncFoldersOf), so that their names are on the disk when it returns. Parallel converts
// several at once: as many as the processors the program may run on, at most 8, and up to
// 64 MiB of sources (a larger file alone); with one processor, one after another as Plain does.
// Each thread has its own road. A file is given its name only once every file before it that
// could end at that name is done, and a file whose name another program takes meanwhile takes
// its next name only once every file before it that could end there is done, so the names,
// results and reports are those of the plain way. The calling thread gives the names and
// reports; the other threads run the roads. An exception from a road, a report or the stop poll
// starts no further file and is thrown here once every file under way has ended, every file done
// has been reported (the ones after a report that threw too) and the folders of the results
// placed have been synced.
TBatchSummary ConvertBatch(const std::vector<Text>& sources, const Text& folder,
                           const TBatchRoadMaker& roads, const TBatchReports& reports,
                           TBatchRun run);

// Syncs the folders of the names placed, each once, so that the names are on the disk: what a
// batch does at its end. The folders that could not be synced. `sync` syncs one (SyncFolder when
// empty).
std::vector<Text> SyncFoldersOf(const std::vector<Text>& placed,
                                const std::function<bool(const Text& folder)>& sync = {});

} // namespace tarnuk
