/*
 * Keeps a mutex in one word that is free, held, or held with possible sleepers. mutex_lock tries
 * once, retries while Spin allows, then marks the word and sleeps on it; mutex_unlock frees the
 * word and wakes one sleeper if it was marked.
 */
#include <atomic>
#include <cerrno>

#include "threads/futex.h"
#include "threads/spin.h"
#include "threads/thread.h"

namespace qor {
namespace {

constexpr uint32_t kFree = 0;
constexpr uint32_t kHeld = 1;
constexpr uint32_t kHeldWithSleepers = 2;

bool tryLock(std::atomic_ref<uint32_t> state) {
    uint32_t expected = kFree;
    return state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire);
}

}  // namespace

int mutex_init(mutex_t* mutex, int type, void*) {
    if (type != 0) return EINVAL;
    *mutex = {};
    return 0;
}

int mutex_lock(mutex_t* mutex) {
    const std::atomic_ref state(mutex->state);
    if (tryLock(state)) return 0;

    for (Spin spin; spin.pause();) {
        if (state.load(std::memory_order_relaxed) == kFree && tryLock(state)) return 0;
    }
    // A thread that has slept cannot know that it was the only one, so it keeps the mark.
    while (state.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree) {
        futexWait(mutex, kHeldWithSleepers);
    }
    return 0;
}

int mutex_unlock(mutex_t* mutex) {
    const std::atomic_ref state(mutex->state);
    // The exchange already gives the mutex up, so its memory may be reused before futexWake runs,
    // which needs just the address.
    if (state.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) futexWake(mutex, 1);
    return 0;
}

}  // namespace qor
