/*
 * Runs threads on top of pthreads, with a heap record for each one until it is joined. thr_create
 * reserves an id, starts runThread with the record as its argument and links the record. thr_join
 * unlinks it, waits for the thread, then frees record and id.
 */
#include "threads/thread.h"

#include <pthread.h>

#include <cerrno>
#include <cstdlib>

#include "threads/identity.h"
#include "threads/scoped_lock.h"

namespace qor {
namespace {

/// A thread from thr_create that nobody has joined yet.
struct Joinable {
    thread_t id;
    void* (*body)(void*);
    void* argument;
    pthread_t handle;
    Joinable* next;
};

constinit mutex_t joinablesLock{};
constinit Joinable* joinables = nullptr;

// thr_create holds joinablesLock until the record is linked and the caller's id is stored. Passing
// through that lock keeps the body from running earlier.
void* runThread(void* record) {
    const auto& thread = *static_cast<const Joinable*>(record);
    assumeThreadId(thread.id);
    { const ScopedLock untilPublished(joinablesLock); }
    return thread.body(thread.argument);
}

int setStack(pthread_attr_t& attributes, void* stack, size_t size) {
    if (stack) return pthread_attr_setstack(&attributes, stack, size);
    return size != 0 ? pthread_attr_setstacksize(&attributes, size) : 0;
}

int launch(Joinable& thread, void* stack, size_t stackSize) {
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0) return error;
    error = setStack(attributes, stack, stackSize);
    if (error == 0) error = pthread_create(&thread.handle, &attributes, runThread, &thread);
    pthread_attr_destroy(&attributes);
    return error;
}

// Unlinking under the lock gives the record to just one of several joiners; the others get null.
Joinable* takeJoinable(thread_t id) {
    const ScopedLock lock(joinablesLock);
    Joinable** link = &joinables;
    while (*link && (*link)->id != id) link = &(*link)->next;
    Joinable* const found = *link;
    if (found) *link = found->next;
    return found;
}

void discard(Joinable* thread) {
    releaseThreadId(thread->id);
    std::free(thread);
}

}  // namespace

int thr_create(void* stack, size_t stackSize, void* (*body)(void*), void* argument, long flags,
               thread_t* thread) {
    if ((flags & ~(THR_BOUND | THR_DAEMON)) != 0) return EINVAL;
    auto* const record = static_cast<Joinable*>(std::malloc(sizeof(Joinable)));
    if (!record) return ENOMEM;
    *record = {.id = reserveThreadId(), .body = body, .argument = argument};

    const ScopedLock lock(joinablesLock);
    if (const int error = launch(*record, stack, stackSize)) {
        discard(record);
        return error;
    }
    record->next = joinables;
    joinables = record;
    if (thread) *thread = record->id;
    return 0;
}

void thr_exit(void* result) { pthread_exit(result); }

int thr_join(thread_t thread, void** result) {
    // Must precede takeJoinable, which would unlink the caller's own record.
    if (thread == thr_self()) return EDEADLK;
    Joinable* const record = takeJoinable(thread);
    if (!record) return ESRCH;
    const int error = pthread_join(record->handle, result);
    // The id goes back after the join because the exit hook still runs under it.
    if (error == 0) discard(record);
    return error;
}

}  // namespace qor
