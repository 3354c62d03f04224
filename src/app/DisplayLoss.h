#pragma once

// On X11 (Qt's xcb platform), Qt ends the program with exit(1) once the connection to the display
// breaks (the display server ended, as xvfb-run's does on Ctrl+C), right after it warns "The X11
// connection broke". The warning goes through the message handler first, on the main thread, with
// every object still alive: there, once the connection is found broken, the callback runs, once.
// Nothing in it may need the display.

#include <functional>

namespace tarnuk {

class TDisplayLoss {
public:
    // One at a time in a process, made and ended on the window's thread, where the callback runs
    // (messages from other threads are only passed on). Installs a message handler that passes
    // every message on to the one there was. An exception out of the callback goes no further.
    explicit TDisplayLoss(std::function<void()> onLoss);
    // Puts the earlier message handler back.
    ~TDisplayLoss();
    TDisplayLoss(const TDisplayLoss&) = delete;
    TDisplayLoss& operator=(const TDisplayLoss&) = delete;
};

} // namespace tarnuk
