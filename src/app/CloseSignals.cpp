#include "app/CloseSignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tarnuk {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// The pipe's write end, for the signal handler.
volatile sig_atomic_t wakeFd = -1;

void OnCloseSignal(int signal) {
    const int savedErrno = errno;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int s : kSignals)
        sigaction(s, &fallback, nullptr);
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up.
    const ssize_t written = write(wakeFd, &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

} // namespace

TCloseSignals::TCloseSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readFd_ = fds[0];
    wakeFd = fds[1];
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Received(); });

    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current = {};
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        caught_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
    }
}

TCloseSignals::~TCloseSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (caught_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    if (readFd_ < 0) return;
    delete notifier_;
    notifier_ = nullptr;
    const int writeFd = wakeFd;
    wakeFd = -1;
    close(writeFd);
    close(readFd_);
}

void TCloseSignals::Received() {
    unsigned char buffer[16];
    while (read(readFd_, buffer, sizeof buffer) > 0) {
    }
    // The handler has given the signals their default action back: nothing more comes.
    notifier_->setEnabled(false);
    if (onSignal_) onSignal_();
}

} // namespace tarnuk
