#pragma once

// Where the window keeps its settings file and its work folder: beside the program, as long as
// the user may write there (every install for the user alone is so). A program installed where
// the user may not write (a prefix of another user's or of root's) keeps the user's settings in
// the user's own configuration folder and its work folder in the user's runtime (or cache)
// folder instead, so that no setting chosen is lost at the close.

#include "platform/Text.h"

namespace tarnuk {

struct TSettingsPlaces {
    Text read;       // the settings file read at the start
    Text save;       // the settings file saved at the close
    Text workFolder; // ends in "/"
};

// The places for the program at `programFile`, from what may be written now and the user's
// folders in the environment: XDG_CONFIG_HOME (default ~/.config) for the settings,
// "tarnuk/tarnuk.dat" in it; XDG_RUNTIME_DIR, else XDG_CACHE_HOME (default ~/.cache), for the
// work folder, "tarnuk/" in it.
// - Beside the program (its name with ".dat", and "TEMP/" in its folder) when the program's
//   folder may be written: the settings are saved there and read from there, or from the user's
//   file while there is none beside the program yet.
// - Otherwise the settings are saved into the user's file and read from it once it is there,
//   before that from beside the program; the work folder is the user's.
// Where the environment names no folder of the user's (no HOME), everything stays beside the
// program.
TSettingsPlaces SettingsPlacesFor(const Text& programFile);

} // namespace tarnuk
