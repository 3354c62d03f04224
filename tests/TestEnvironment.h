#pragma once

// An environment variable set (or removed, for nullopt) for the life of the object, and read.

#include <cstdlib>
#include <optional>
#include <string>

namespace tarnuk::testing {

class TEnvironment {
public:
    TEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        old_ = Variable(name);
        Set(value);
    }
    ~TEnvironment() { Set(old_); }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

    static std::optional<std::string> Variable(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace tarnuk::testing
