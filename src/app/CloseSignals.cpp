#include "app/CloseSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/StopRemoval.h"

namespace tarnuk {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// The wake-up pipe lives as long as the process: a handler running on another thread while the
// signals are given back may still write to it, and must never reach a closed or reused
// descriptor. The handler reads only the writing end, which is set once before any handler is
// installed.
int wakeRead = -1;
std::atomic<int> wakeWrite{-1};

// What the handler reads, in one word so that it reads it at once: bits 0 to 2 are the signals
// the object caught (bit i for kSignals[i]), the bits above count the stop signals received.
constexpr unsigned kOneStop = 1u << std::size(kSignals);
std::atomic<unsigned> handling{0};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void OnCloseSignal(int signal) {
    const int savedErrno = errno;
    unsigned bit = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal) bit = 1u << i;
    unsigned state = handling.load();
    do {
        if ((state & bit) == 0) {
            // The object is giving its actions back: the signal is raised again for the action
            // given back, which takes it once this handler returns (it is blocked until then).
            raise(signal);
            errno = savedErrno;
            return;
        }
    } while (!handling.compare_exchange_weak(state, state + kOneStop));
    if (state < kOneStop) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a wake-up.
        const ssize_t written = write(wakeWrite.load(), &byte, 1);
        static_cast<void>(written);
    } else {
        // A second stop signal ends the program at once, by the signal's default action, once
        // the temporary files of the writes under way and the work folder are gone.
        RemoveListedOnStop();
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
    }
    errno = savedErrno;
}

// Opens the process's wake-up pipe once; false when it cannot be made.
bool OpenWakePipe() {
    if (wakeRead >= 0) return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wakeRead = fds[0];
    wakeWrite.store(fds[1]);
    return true;
}

void DrainWakePipe() {
    unsigned char buffer[16];
    while (read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kSignals)
        sigaddset(&set, s);
    return set;
}

} // namespace

TCloseSignals::TCloseSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (!OpenWakePipe()) return;
    // A wake-up left by an earlier object's signals is not this object's.
    DrainWakePipe();
    handling.store(0);
    notifier_ = new QSocketNotifier(wakeRead, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Received(); });

    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    action.sa_flags = SA_RESTART;
    action.sa_mask = StopSignals();
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current = {};
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        // The bit is set before the handler can run for this signal.
        handling.fetch_or(1u << i);
        caught_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
        if (!caught_[i]) handling.fetch_and(~(1u << i));
    }
}

TCloseSignals::~TCloseSignals() {
    // The handler stops taking the signals before their actions are given back; one that comes
    // in between is passed on to the action given back. Blocked meanwhile in this thread, they
    // reach it only once the actions are back.
    const sigset_t stop = StopSignals();
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &stop, &saved);
    handling.store(0);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (caught_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    delete notifier_;
    notifier_ = nullptr;
}

bool TCloseSignals::Stopped() const {
    return handling.load() >= kOneStop;
}

void TCloseSignals::Received() {
    DrainWakePipe();
    // One wake-up is all: a second signal ends the program in the handler.
    notifier_->setEnabled(false);
    if (onSignal_) onSignal_();
}

} // namespace tarnuk
