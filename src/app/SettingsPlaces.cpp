#include "app/SettingsPlaces.h"

#include <cstdlib>

#include "core/Files.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

namespace tarnuk {

namespace {

// The folder an environment variable names when it is an absolute path; else empty.
Text AbsoluteFolderIn(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? NameFromBytes(value) : Text();
}

// The folder an XDG variable names when it is an absolute path, else `fallback` under HOME; empty
// when neither is there. Without a trailing "/".
Text UserFolder(const char* variable, const char16_t* fallback) {
    const Text given = AbsoluteFolderIn(variable);
    if (!given.empty()) return given;
    const Text home = AbsoluteFolderIn("HOME");
    return home.empty() ? Text() : home + u"/" + fallback;
}

} // namespace

TSettingsPlaces SettingsPlacesFor(const Text& programFile) {
    TSettingsPlaces places;
    const Text programFolder = SystemFolderOf(programFile);
    const Text besideProgram = SystemReplaceExt(programFile, u".dat");
    places.read = places.save = besideProgram;
    places.workFolder = programFolder + u"TEMP/";

    const Text config = UserFolder("XDG_CONFIG_HOME", u".config");
    if (config.empty()) return places;
    const Text userFile = config + u"/tarnuk/tarnuk.dat";
    // A settings file made read-only beside a folder that may be written stays the settings: it
    // is read, and left as it is at the close.
    if (MayWrite(programFolder)) {
        if (!FileThere(besideProgram) && FileThere(userFile)) places.read = userFile;
        return places;
    }
    places.save = userFile;
    if (FileThere(userFile)) places.read = userFile;
    Text work = AbsoluteFolderIn("XDG_RUNTIME_DIR");
    if (work.empty() || !IsFolder(work)) work = UserFolder("XDG_CACHE_HOME", u".cache");
    if (!work.empty()) places.workFolder = work + u"/tarnuk/";
    return places;
}

} // namespace tarnuk
