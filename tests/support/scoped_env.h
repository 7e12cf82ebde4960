/*
 * Saves a variable's old value on construction and puts it back on destruction.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace qor::test {

/// Sets an environment variable until the end of the scope; std::nullopt unsets it.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        // The value is copied before `assign` runs, as setenv may invalidate the pointer from
        // getenv. A variable that was unset leaves `previous_` empty and is unset again, while an
        // empty string is restored as one.
        if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
        assign(value);
    }
    ~ScopedEnv() { assign(previous_); }

    // A copy would restore the old value a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void assign(const std::optional<std::string>& value) const {
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace qor::test
