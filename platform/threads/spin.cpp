#include "threads/spin.h"

#include <emmintrin.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

namespace qor {
namespace {

// Longer than a sleeper takes to wake. Otherwise, once one of a group of threads that wait for each
// other has slept, the rest would give up on it and sleep too, round after round.
constexpr int64_t kSpinNanoseconds = 100'000;
constexpr uint32_t kPausesPerYield = 64;

constinit std::atomic<int> runnableThreads = 0;
constinit std::atomic<int> processors = 0;

bool hasProcessorToSpare() {
    const int available = processors.load(std::memory_order_relaxed);
    return available > 1 && runnableThreads.load(std::memory_order_relaxed) <= available;
}

int64_t nanosecondsNow() {
    constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

void countRunnableThreads(int change) {
    runnableThreads.fetch_add(change, std::memory_order_relaxed);
}

void countProcessors() {
    cpu_set_t allowed;
    // This fails only on a machine with more processors than the set can name.
    const bool known = sched_getaffinity(getpid(), sizeof allowed, &allowed) == 0;
    processors.store(known ? CPU_COUNT(&allowed) : CPU_SETSIZE, std::memory_order_relaxed);
}

bool Spin::pause() {
    if (!hasProcessorToSpare()) return false;
    if (++pauses_ % kPausesPerYield == 0) {
        const int64_t now = nanosecondsNow();
        if (deadline_ == 0) deadline_ = now + kSpinNanoseconds;
        if (now >= deadline_) return false;
        // The kernel may have queued the very thread that we wait for behind this one.
        sched_yield();
    }
    _mm_pause();
    return true;
}

}  // namespace qor
