#pragma once

#include <cstddef>
#include <cstdint>

/// The threads library, libthread.so. Unless noted, a function returns 0 or an errno value.
///
/// The names live in our namespace, so a program with a `mutex_lock` of its own cannot capture
/// these calls. The four that are looked up with dlsym also have plain names: see c_names.cpp.
#pragma GCC visibility push(default)
namespace qor {

/// Ids are made for a hash of kThreadSlotCount slots, indexed by the id's low bits: no id falls
/// in slot 0, and a thread is given a slot of its own as long as one is free. The id of a thread
/// that has ended is given out again.
using thread_t = uint32_t;
inline constexpr thread_t kThreadSlotCount = 512;

/// Flags of thr_create. They ask for what every Linux thread has anyway: the kernel schedules it,
/// and it doesn't hold up exit().
inline constexpr long THR_BOUND = 0x001;
inline constexpr long THR_DAEMON = 0x100;

/// The id of the calling thread, whoever started it. A thread gets its id when it first needs one.
thread_t thr_self();

/// Runs `body(argument)` on a new thread. A null `stack` is allocated, and a `stackSize` of 0 means
/// the default. `*thread` is set before the thread runs, and left alone on failure. The id stays
/// taken until thr_join.
int thr_create(void* stack, size_t stackSize, void* (*body)(void*), void* argument, long flags,
               thread_t* thread);

/// Ends the calling thread, as returning `result` from its body does.
[[noreturn]] void thr_exit(void* result);

/// Returns once a thread from thr_create has ended altogether, its exit hook included.
/// ESRCH for any other id, and for one that was joined before.
int thr_join(thread_t thread, void** result = nullptr);

/// Sets the one process-wide hook that each thread with an id runs as it ends, while the id is
/// still its own. Null removes it. A thread that joins must hold no lock that the hook takes.
void thr_on_exit(void (*hook)(thread_t));

/// Where every thread keeps its id, in bytes from the thread register. Never 0.
int thr_id_offset();

/// The calling thread's id, given thr_id_offset(), or 0 while it has none.
inline thread_t thr_id_at(int offset) {
    thread_t id;
    asm volatile("movl %%fs:(%1), %0" : "=r"(id) : "r"(static_cast<intptr_t>(offset)));
    return id;
}

/// A non-recursive mutex and a condition variable. Zeroed memory is a ready one. Neither needs
/// destroying: its memory may be reused as soon as no thread holds it or waits for it, even if the
/// call that woke the last waiter has yet to return.
///
/// A waiter spins briefly before it sleeps, provided that there are processors to spare, and waking
/// makes a system call only for a sleeper.
struct mutex_t {
    uint32_t state;
};
struct cond_t {
    uint64_t state;
};

/// Only `type` 0, private to the process, exists. The last argument is unused.
int mutex_init(mutex_t* mutex, int type = 0, void* = nullptr);
int mutex_lock(mutex_t* mutex);
int mutex_unlock(mutex_t* mutex);

/// Only `type` 0, private to the process, exists. The last argument is unused.
int cond_init(cond_t* cond, int type = 0, void* = nullptr);
/// May return without cause, so call it in a loop over the condition.
int cond_wait(cond_t* cond, mutex_t* mutex);
/// Wakes at least one waiter.
int cond_signal(cond_t* cond);
int cond_broadcast(cond_t* cond);

/// Waiting without a mutex, which a crowd of waiters would have to take one by one. Each signal or
/// broadcast ends a round, and whoever sees a round ended sees all that the waker did before.
/// cond_await returns when `round`, taken from cond_round, has ended, and never without cause.
uint32_t cond_round(cond_t* cond);
void cond_await(cond_t* cond, uint32_t round);

}  // namespace qor
#pragma GCC visibility pop
