#include "threads/identity.h"

#include <pthread.h>

#include <atomic>

#include "threads/id_pool.h"
#include "threads/scoped_lock.h"
#include "threads/spin.h"

namespace qor {
namespace {

struct Identity {
    thread_t id;
    bool releasesId;  ///< False where thr_join does it.
    bool exitPostponed;
};

// This model puts the record at one offset from the thread register in every thread.
[[gnu::tls_model("initial-exec")]] constinit thread_local Identity self{};

constinit mutex_t poolLock{};
constinit ThreadIdPool pool;

constinit std::atomic<void (*)(thread_t)> exitHook = nullptr;
constinit pthread_once_t exitKeyOnce = PTHREAD_ONCE_INIT;
constinit pthread_key_t exitKey = 0;
constinit bool haveExitKey = false;

void onThreadExit(void*);

/// If the process has run out of keys, the thread's end goes unnoticed and its id stays taken.
bool watchForExit() {
    pthread_once(&exitKeyOnce,
                 [] { haveExitKey = pthread_key_create(&exitKey, onThreadExit) == 0; });
    return haveExitKey && pthread_setspecific(exitKey, &self) == 0;
}

void onThreadExit(void*) {
    // The program's own key destructors may still use the thread's context. Setting the key again
    // brings us back here after they have all had their turn.
    if (!self.exitPostponed) {
        self.exitPostponed = true;
        if (watchForExit()) return;
    }
    if (const auto hook = exitHook.load()) hook(self.id);
    if (self.releasesId) releaseThreadId(self.id);
    self.id = 0;
    countRunnableThreads(-1);
}

[[gnu::cold, gnu::noinline]] thread_t adoptCallingThread() {
    assumeThreadId(reserveThreadId());
    self.releasesId = true;
    return self.id;
}

}  // namespace

thread_t reserveThreadId() {
    const ScopedLock lock(poolLock);
    return pool.take();
}

void releaseThreadId(thread_t id) {
    const ScopedLock lock(poolLock);
    pool.giveBack(id);
}

void assumeThreadId(thread_t id) {
    self.id = id;
    watchForExit();
    countProcessors();
    countRunnableThreads(+1);
}

thread_t thr_self() { return self.id != 0 ? self.id : adoptCallingThread(); }

void thr_on_exit(void (*hook)(thread_t)) { exitHook.store(hook); }

int thr_id_offset() {
    return static_cast<int>(reinterpret_cast<intptr_t>(&self.id) -
                            reinterpret_cast<intptr_t>(__builtin_thread_pointer()));
}

}  // namespace qor
