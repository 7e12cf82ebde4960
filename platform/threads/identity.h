#pragma once

#include "threads/thread.h"

namespace qor {

/// An id for a thread that is about to start. It stays taken until releaseThreadId.
thread_t reserveThreadId();
void releaseThreadId(thread_t id);

/// Makes a reserved id the calling thread's own until that thread ends.
void assumeThreadId(thread_t id);

}  // namespace qor
