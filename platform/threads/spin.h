#pragma once

#include <cstdint>

namespace qor {

/// Keeps the number of threads that want a processor. It takes in every thread that has an id,
/// except while it sleeps on a condition variable. One that is blocked elsewhere still counts,
/// which errs on the side of not spinning.
void countRunnableThreads(int change);

/// Looks up how many processors the process may run on. Until the first call nobody spins.
void countProcessors();

/// The busy start of one wait, which saves a sleep and a wake-up when the wait is short.
class Spin {
public:
    /// Idles for a moment. False when the caller should sleep instead: it has spun long enough, or
    /// another thread needs the processor.
    bool pause();

private:
    uint32_t pauses_ = 0;
    int64_t deadline_ = 0;
};

}  // namespace qor
