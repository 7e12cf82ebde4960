// The current contexts of a multi-threaded program, indexed by thread id.
#pragma once

#include <atomic>

#include "base/visibility.h"
#include "context/client_context.h"
#include "context/server_wait.h"
#include "threads/thread.h"

namespace qor {

inline constexpr unsigned kThreadHashSize = kThreadSlotCount;

/// Stands in wherever no context is current, so that no caller tests for null. It has no display,
/// and its tables are the no-op tables.
extern GlxClientContext dummyContext;

inline bool isDummy(const GlxClientContext& context) { return &context == &dummyContext; }

/// The hash. Meaningful once isMultiThreaded(); an empty slot then holds `dummyContext`. A thread
/// reads its own slot without a lock, and everything else happens under ThreadHashLock.
QOR_LOCAL extern std::atomic<GlxClientContext*> __glXThreadArray[kThreadHashSize];

/// kThreadHashSize once the hash is built, and 0 before.
extern std::atomic<unsigned> __glXMaxThreadNum;

/// Where a thread's id lies from the thread register, or 0 when that is not known.
QOR_LOCAL extern std::atomic<int> __glXThreadIdOffset;

inline bool isMultiThreaded() { return __glXMaxThreadNum != 0; }

constexpr unsigned hashSlotOf(thread_t thread) { return thread % kThreadHashSize; }

/// 0 in a single-threaded program.
inline unsigned callersHashSlot() { return isMultiThreaded() ? hashSlotOf(thr_self()) : 0; }

/// Switches the program to multi-threaded mode, for good. Every slot starts empty, but for that of
/// `owner`, which keeps `current`. The caller holds ThreadHashLock.
void buildThreadHash(thread_t owner, GlxClientContext& current);

/// The place that a diagnostic names. These are fixed identifiers by which users' logs are read,
/// not positions in today's source files.
struct SourcePlace {
    const char* file;
    int line;
};

/// Says on standard error that the calling thread found a slot taken that it needs.
void reportHashConflict(SourcePlace place);

/// Holds `__glXThreadsLock`. It is not recursive. Its holder may use a display only if it had
/// locked that with XLockDisplay before.
///
/// A single-threaded program takes it too: a thread that meets another thread's current context
/// switches the program to multi-threaded mode under it, and must not do so while a thread is
/// halfway through a change that the other mode makes differently.
class ThreadHashLock {
public:
    ThreadHashLock();
    ~ThreadHashLock();
    ThreadHashLock(const ThreadHashLock&) = delete;
    ThreadHashLock& operator=(const ThreadHashLock&) = delete;

private:
    NoWaitingForTheServer noWaiting_;
};

}  // namespace qor
