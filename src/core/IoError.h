#pragma once

// The one exception type of the file operations. It carries a fixed text ("File I/O Error",
// "JWS-Header Error", ...) and never leaves the operation that raised it: every file operation
// catches it and reports false.

#include <new>
#include <stdexcept>

namespace tarnuk {

class EIoError {
public:
    explicit EIoError(const char* message) : message_(message) {}
    const char* Message() const { return message_; }

private:
    const char* message_;
};

inline constexpr const char* kFileIoError = "File I/O Error";

// Runs one step of a file operation and reports false for every failure a file operation
// swallows: its own EIoError, and memory or lengths running out. `step` gives the step's bool.
template <class F>
bool RunFileOperation(F&& step) noexcept {
    try {
        return step();
    } catch (const EIoError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

} // namespace tarnuk
