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

// Syncs the folders of the names placed, each once, so that the names are on the disk: what a
// batch does before it reports its end. The folders that could not be synced.
std::vector<Text> SyncFoldersOf(const std::vector<Text>& placed);

} // namespace tarnuk
