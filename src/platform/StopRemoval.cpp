/*
 * Keeps a fixed table of paths whose entries change hands by atomic exchange, so a signal handler
 * can take and delete them without a lock or an allocation. Begin claims an entry as busy and End
 * publishes its path or frees it. Both must run in the same thread, because End gives back the
 * signal mask that Begin saved there. RemoveListedOnStop takes the entries for good, which is why
 * later changes fail in Begin.
 */
#include "platform/StopRemoval.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tarnuk {

namespace {

// No transition leaves kTaken, and a busy entry is changed only by the listing that holds it.
enum : int { kFree, kBusy, kListed, kTaken };

struct TSlot {
    std::atomic<int> state{kFree};
    bool folder = false;
    char path[4096] = {};
};

// A lock hidden in the atomic could hang a handler that interrupted its holder.
static_assert(std::atomic<int>::is_always_lock_free);

TSlot slots[kStopListingSlots];
// 0: no stop yet; 1: a stop is removing; 2: the stop has removed everything.
std::atomic<int> stopPhase{0};

void BlockStopSignals(sigset_t& saved) {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &saved);
}

void Pause() {
    const timespec wait = {0, 100'000};
    nanosleep(&wait, nullptr);
}

} // namespace

TStopListing::~TStopListing() {
    if (slot_ < 0) return;
    BlockStopSignals(savedMask_);
    int expected = kListed;
    // A taken entry is the stop's.
    slots[slot_].state.compare_exchange_strong(expected, kFree);
    slot_ = -1;
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

bool TStopListing::Begin() {
    BlockStopSignals(savedMask_);
    // A failed exchange here means that the stop took the entry.
    if (slot_ >= 0) {
        int expected = kListed;
        if (!slots[slot_].state.compare_exchange_strong(expected, kBusy)) {
            pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
            return false;
        }
    } else {
        for (size_t i = 0; i < kStopListingSlots && slot_ < 0; ++i) {
            int expected = kFree;
            if (slots[i].state.compare_exchange_strong(expected, kBusy))
                slot_ = static_cast<int>(i);
        }
        // No entry free: taken by a stop, or all in use (the change then goes on unlisted).
        if (slot_ < 0 && stopPhase.load() != 0) {
            pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
            return false;
        }
    }
    changing_ = true;
    return true;
}

void TStopListing::End(const char* path) {
    // Without a successful Begin there is no saved mask to give back.
    if (!changing_) return;
    changing_ = false;
    if (slot_ >= 0) {
        TSlot& slot = slots[slot_];
        const size_t length = path != nullptr ? std::strlen(path) : 0;
        if (length > 0 && length < sizeof slot.path) {
            std::memcpy(slot.path, path, length + 1);
            slot.folder = folder_;
            // Stored after the path and the folder flag, so a handler that sees kListed reads both
            // complete.
            slot.state.store(kListed);
        } else {
            slot.state.store(kFree);
            slot_ = -1;
        }
    }
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

TStopSignalsHeld::TStopSignalsHeld() {
    BlockStopSignals(savedMask_);
}

TStopSignalsHeld::~TStopSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

bool StopHasBegun() {
    return stopPhase.load() != 0;
}

void RemoveListedOnStop() {
    int phase = 0;
    // Later callers wait for phase 2, so none of them returns while files are still being removed.
    if (!stopPhase.compare_exchange_strong(phase, 1)) {
        while (stopPhase.load() != 2)
            Pause();
        return;
    }
    size_t folders[kStopListingSlots];
    size_t folderCount = 0;
    for (size_t i = 0; i < kStopListingSlots; ++i) {
        TSlot& slot = slots[i];
        for (;;) {
            int state = slot.state.load();
            if (state == kBusy) {
                Pause();
                continue;
            }
            if (state == kTaken) break;
            // On success `state` keeps the old value, which tells a listed entry from a free one;
            // on failure the entry has changed and is looked at again.
            if (!slot.state.compare_exchange_strong(state, kTaken)) continue;
            if (state == kListed) {
                // Folders wait until every file is gone, since rmdir fails on a folder that is not
                // empty.
                if (slot.folder)
                    folders[folderCount++] = i;
                else
                    unlink(slot.path);
            }
            break;
        }
    }
    for (size_t k = 0; k < folderCount; ++k)
        rmdir(slots[folders[k]].path);
    stopPhase.store(2);
}

} // namespace tarnuk
