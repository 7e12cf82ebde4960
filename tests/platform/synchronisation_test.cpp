#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "support/thread_state.h"
#include "threads/scoped_lock.h"
#include "threads/thread.h"

namespace qor {
namespace {

using test::isAsleepOn;

void runThreads(int count, const std::function<void(int)>& body) {
    std::vector<std::jthread> threads(count);
    for (int index = 0; index < count; ++index) threads[index] = std::jthread(body, index);
}

/// The parameter is a number of threads: few enough to spin, or so many that they sleep.
class Contention : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Threads, Contention, testing::Values(2, 4, 40));

TEST_P(Contention, MutexAdmitsOneThreadAtATime) {
    constexpr int kTurns = 5000;
    mutex_t mutex{};
    int count = 0;
    runThreads(GetParam(), [&](int) {
        thr_self();
        for (int turn = 0; turn < kTurns; ++turn) {
            const ScopedLock lock(mutex);
            const int before = count;
            if (turn % 500 == 0) std::this_thread::yield();
            count = before + 1;
        }
    });
    EXPECT_EQ(count, GetParam() * kTurns);
}

// A lost wake-up leaves the threads waiting for ever.
TEST_P(Contention, NoWakeUpIsLost) {
    const int threads = GetParam();
    const int lapsEach = 4000 / threads;
    mutex_t mutex{};
    std::vector<cond_t> yourTurn(threads);
    int baton = 0;
    runThreads(threads, [&](int index) {
        for (int lap = 0; lap < lapsEach; ++lap) {
            {
                const ScopedLock lock(mutex);
                while (baton % threads != index) cond_wait(&yourTurn[index], &mutex);
                ++baton;
            }
            cond_signal(&yourTurn[(index + 1) % threads]);
        }
    });
    EXPECT_EQ(baton, threads * lapsEach);
}

struct Barrier {
    mutex_t mutex;
    cond_t allArrived;
    int arrived;
    int left;
};

/// The last thread to leave frees the barrier, so the sanitizers see any later access to it.
void passAndFree(Barrier* barrier, int threads) {
    mutex_lock(&barrier->mutex);
    if (++barrier->arrived == threads) cond_broadcast(&barrier->allArrived);
    while (barrier->arrived != threads) cond_wait(&barrier->allArrived, &barrier->mutex);
    const bool last = ++barrier->left == threads;
    mutex_unlock(&barrier->mutex);
    if (last) delete barrier;
}

TEST_P(Contention, BroadcastReleasesAllAndTheLastWaiterMayFreeTheObjects) {
    std::vector<Barrier*> barriers(300);
    for (Barrier*& barrier : barriers) barrier = new Barrier{};
    runThreads(GetParam(), [&](int) {
        for (Barrier* barrier : barriers) passAndFree(barrier, GetParam());
    });
}

// A waiter that spins for ever makes this test hang. Sleeping alone is not enough to end a wait:
// the waiter sleeps on the condition before the signal, and may still do so after it.
TEST(Waiting, EndsInSleepOnAConditionAndOnAMutex) {
    mutex_t mutex{};
    cond_t cond{};
    bool go = false;
    std::atomic<pid_t> waiter = 0;
    const auto awaitSleepOn = [&](const void* word) {
        while (waiter == 0 || !isAsleepOn(waiter, word)) std::this_thread::yield();
    };
    const std::jthread thread([&] {
        const ScopedLock lock(mutex);
        waiter = gettid();
        while (!go) cond_wait(&cond, &mutex);
    });
    awaitSleepOn(&cond);

    const ScopedLock lock(mutex);
    go = true;
    cond_signal(&cond);
    awaitSleepOn(&mutex);
}

}  // namespace
}  // namespace qor
