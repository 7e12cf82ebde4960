// A condition variable is one word, so that a single atomic step both releases the waiters and
// tells whether any of them sleep. After that step the waker never touches the word again.

#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>

#include "threads/futex.h"
#include "threads/spin.h"
#include "threads/thread.h"

namespace qor {
namespace {

struct State {
    uint32_t round;     ///< Advanced by each wake-up. It comes first because it is the futex.
    uint32_t sleepers;  ///< The waiters of this round that have stopped spinning.
};

State load(cond_t& cond) {
    return std::bit_cast<State>(std::atomic_ref(cond.state).load(std::memory_order_acquire));
}

bool replace(cond_t& cond, State from, State to) {
    auto expected = std::bit_cast<uint64_t>(from);
    return std::atomic_ref(cond.state)
        .compare_exchange_weak(expected, std::bit_cast<uint64_t>(to), std::memory_order_acq_rel);
}

void sleepThroughRound(cond_t& cond, uint32_t round) {
    State state{};
    do {
        state = load(cond);
        if (state.round != round) return;
    } while (!replace(cond, state, {round, state.sleepers + 1}));

    // The waker counts this thread in again, so that spinners make way before it gets to run.
    countRunnableThreads(-1);
    while (load(cond).round == round) futexWait(&cond, round);
}

}  // namespace

int cond_init(cond_t* cond, int type, void*) {
    if (type != 0) return EINVAL;
    *cond = {};
    return 0;
}

uint32_t cond_round(cond_t* cond) { return load(*cond).round; }

void cond_await(cond_t* cond, uint32_t round) {
    thr_self();  // Only a thread with an id is counted as runnable, and so can be counted out.
    for (Spin spin; cond_round(cond) == round;) {
        if (!spin.pause()) return sleepThroughRound(*cond, round);
    }
}

int cond_wait(cond_t* cond, mutex_t* mutex) {
    const uint32_t round = cond_round(cond);
    mutex_unlock(mutex);
    cond_await(cond, round);
    return mutex_lock(mutex);
}

// Spinning waiters all see the round end, so there is no waking just one.
int cond_signal(cond_t* cond) { return cond_broadcast(cond); }

int cond_broadcast(cond_t* cond) {
    State state{};
    do {
        state = load(*cond);
    } while (!replace(*cond, state, {state.round + 1, 0}));

    if (state.sleepers != 0) {
        countRunnableThreads(static_cast<int>(state.sleepers));
        futexWake(cond, INT_MAX);
    }
    return 0;
}

}  // namespace qor
