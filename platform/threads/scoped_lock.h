#pragma once

#include "threads/thread.h"

namespace qor {

/// Holds a mutex until the end of the scope.
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(mutex_t& mutex) : mutex_(mutex) { mutex_lock(&mutex_); }
    ~ScopedLock() { mutex_unlock(&mutex_); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    mutex_t& mutex_;
};

}  // namespace qor
