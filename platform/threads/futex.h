#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace qor {

/// Sleeps if the 32 bits at `word` equal `expected`. May return without cause.
inline void futexWait(const void* word, uint32_t expected) {
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, nullptr);
}

/// Wakes up to `count` sleepers. The address is only a key: its memory may be gone already.
inline void futexWake(const void* word, int count) {
    syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, count);
}

}  // namespace qor
