#pragma once

// Qt's standard paths (and so every Qt program at start-up) want XDG_RUNTIME_DIR: an absolute
// path to a folder of the user's own that nobody else may enter (mode 0700). A session without
// a desktop login often has none, and Qt then prints a warning on every run.

#include <string>

namespace tarnuk {

// Keeps XDG_RUNTIME_DIR when it names such a folder (one that is missing but can be made is made,
// as Qt would). Otherwise points it at a private folder under the system's temporary folder,
// named for the user's id, made with mode 0700 (one of ours left with another mode gets 0700
// again). A folder of that name that is a link or not the user's own is never taken: then the
// variable is left as it was, and Qt's own warning tells what is wrong. True when
// XDG_RUNTIME_DIR names a usable folder afterwards. Call it before Qt's application object is
// made.
bool SetUpRuntimeFolder();

// The private folder SetUpRuntimeFolder falls back on.
std::string PrivateRuntimeFolder();

} // namespace tarnuk
