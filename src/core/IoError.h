#pragma once

// The one exception type of the file operations. It carries a fixed text ("File I/O Error",
// "JWS-Header Error", ...) and never leaves the operation that raised it: every file operation
// catches it and reports false.

namespace tarnuk {

class EIoError {
public:
    explicit EIoError(const char* message) : message_(message) {}
    const char* Message() const { return message_; }

private:
    const char* message_;
};

inline constexpr const char* kFileIoError = "File I/O Error";

} // namespace tarnuk
