#pragma once

#include <csignal>

namespace qor::launcher {

/// Runs a program as a child that stands in for this process: it gets our standard streams and the
/// signals that are sent to us. Construct it before any thread, for it blocks those signals.
class SupervisedProgram {
public:
    /// `arguments` ends with a null pointer.
    explicit SupervisedProgram(char** arguments);

    /// Returns the exit status as a shell reports it.
    int run() const;

private:
    char** arguments_;
    sigset_t awaited_{};
    sigset_t originalMask_{};
};

/// Replaces this process with the program, or ends it with the status that a shell would give.
[[noreturn]] void becomeProgram(char** arguments);

}  // namespace qor::launcher
