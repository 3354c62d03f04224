#include "app/CloseSignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tarnuk {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// The wake-up pipe lives as long as the process: a handler running on another thread while the
// signals are released may still write to it, and must never reach a closed or reused descriptor.
int wakePipe[2] = {-1, -1};

// The signals this object caught, one bit each (bit i for kSignals[i]); the handler gives only
// these their default action back, so a signal ignored at start (nohup) stays ignored.
volatile sig_atomic_t caughtMask = 0;

void OnCloseSignal(int signal) {
    const int savedErrno = errno;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    const sig_atomic_t caught = caughtMask;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (caught & (1 << i)) sigaction(kSignals[i], &fallback, nullptr);
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up.
    const ssize_t written = write(wakePipe[1], &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

// Opens the process's wake-up pipe once; false when it cannot be made.
bool OpenWakePipe() {
    if (wakePipe[0] >= 0) return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wakePipe[0] = fds[0];
    wakePipe[1] = fds[1];
    return true;
}

void DrainWakePipe() {
    unsigned char buffer[16];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace

TCloseSignals::TCloseSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (!OpenWakePipe()) return;
    // A wake-up left by an earlier object's signals is not this object's.
    DrainWakePipe();
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Received(); });

    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    sig_atomic_t mask = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current = {};
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        // The mask is set before the handler can run for this signal.
        caughtMask = mask | (1 << i);
        caught_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
        if (caught_[i]) mask |= 1 << i;
        caughtMask = mask;
    }
}

TCloseSignals::~TCloseSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (caught_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    caughtMask = 0;
    delete notifier_;
    notifier_ = nullptr;
}

void TCloseSignals::Received() {
    DrainWakePipe();
    // The handler has given the caught signals their default action back: nothing more comes.
    notifier_->setEnabled(false);
    if (onSignal_) onSignal_();
}

} // namespace tarnuk
