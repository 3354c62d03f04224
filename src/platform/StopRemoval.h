#pragma once

// What a program that ends at once on a stop signal (SIGINT, SIGTERM, SIGHUP) removes first: the
// temporary files of the writes under way and the program's work folder. Each is listed, by its
// path, in fixed storage while it exists; RemoveListedOnStop, called from a signal handler, takes
// every entry and removes it with async-signal-safe calls only (unlink, rmdir).
//
// A change that makes or removes a listed file (its creation, the rename over the target, its
// deletion) runs between Begin and End, with the stop signals blocked in the changing thread and
// its entry marked busy: a handler on another thread waits for the change to end, so it never
// misses a file just made and never removes a name after the file was renamed over its target or
// deleted (when another file may have taken the name).

#include <signal.h>

#include <cstddef>

namespace tarnuk {

class TStopListing {
public:
    // A listing of a regular file, or of a folder (removed only when empty, after the files).
    explicit TStopListing(bool folder = false) : folder_(folder) {}
    // Drops the entry; nothing is removed.
    ~TStopListing();
    TStopListing(const TStopListing&) = delete;
    TStopListing& operator=(const TStopListing&) = delete;

    // Begins a change: blocks the stop signals in this thread and holds the entry busy. False
    // when a stop has begun removing (the entry is then the stop's: change nothing); the signals
    // are then unblocked again. When every entry is taken the change goes on unlisted.
    bool Begin();
    // Ends a change begun with Begin: `path` is what is there now and is to be removed at a stop,
    // or nullptr for nothing. Give an absolute path: a stop removes it whatever folder is current
    // then. A path longer than the storage holds (4,095 bytes, as the system's own limit) is not
    // listed.
    void End(const char* path);
    // True while the listing holds an entry (or a stop took it); false for a change that went on
    // unlisted, whose file a stop does not remove: its owner removes it.
    bool Listed() const { return slot_ >= 0; }

private:
    bool folder_;
    int slot_ = -1;
    bool changing_ = false;
    sigset_t savedMask_{};
};

// Blocks the stop signals in this thread for its life, and gives the mask back at its end; threads
// started meanwhile keep them blocked, so that the signals reach the threads that take them.
class TStopSignalsHeld {
public:
    TStopSignalsHeld();
    ~TStopSignalsHeld();
    TStopSignalsHeld(const TStopSignalsHeld&) = delete;
    TStopSignalsHeld& operator=(const TStopSignalsHeld&) = delete;

private:
    sigset_t savedMask_{};
};

// Takes every listed entry and removes it: the files, then the folders that are empty. From then
// on no listing begins a change. Async-signal-safe; waits while a change on another thread ends,
// and a second call (from another thread) waits for the first to end. Call it with the stop
// signals blocked in the calling thread (as a handler of them, which blocks them, does).
void RemoveListedOnStop();

// True once a stop has begun removing.
bool StopHasBegun();

// The number of entries that can be listed at once.
inline constexpr size_t kStopListingSlots = 32;

} // namespace tarnuk
