#include "convert/BatchFile.h"

#include "core/Files.h"

#include <algorithm>

namespace tarnuk {

Text BatchOutputName(const Text& src, const Text& folder) {
    const Text name = SystemFileNameOf(src);
    if (name.empty()) return Text();
    return SystemReplaceExt(folder.empty() ? src : folder + name, u".jws");
}

TBatchFileResult ConvertBatchFile(const Text& src, const Text& folder, TTakenNames& taken,
                                  const TBatchRoad& road,
                                  const std::function<void(const Text& named)>& onNamed) {
    TBatchFileResult result;
    const Text out = BatchOutputName(src, folder);
    result.named = out.empty() ? Text() : FreeFileName(out, taken);
    if (onNamed) onNamed(result.named);
    if (result.named.empty()) return result;
    Text placed;
    TPlacement placement;
    placement.atTaken = AtTaken::Keep;
    // A name that another program took after the folder was read is found here.
    placement.next = [&](const Text& takenName) {
        taken.Add(takenName);
        return FreeFileName(out, taken);
    };
    placement.placed = &placed;
    placement.strayName = &result.strayName;
    placement.syncFolder = false;
    result.converted = road(src, result.named, placement);
    if (result.converted) {
        result.placed = placed.empty() ? result.named : placed;
        taken.Add(result.placed);
    }
    return result;
}

std::vector<Text> SyncFoldersOf(const std::vector<Text>& placed) {
    std::vector<Text> folders, failed;
    for (const Text& name : placed) {
        const Text folder = SystemFolderOf(name);
        if (folder.empty() || std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(folder);
        if (!SyncFolder(folder)) failed.push_back(folder);
    }
    return failed;
}

} // namespace tarnuk
