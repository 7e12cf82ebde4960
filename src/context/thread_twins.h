// The thread-dispatch entries: the twins of the exported gl functions that a multi-threaded program
// passes through. Each ignores the handle that it is given and calls the same slot of the calling
// thread's own context.
//
// thread_dispatch.cpp builds most of them, and the tables. The twins of the per-vertex functions
// are built in vertex_thread_dispatch.cpp, as a part of the per-vertex region: vertex_twins.def
// declares them in the one file and defines them in the other. Every twin is hot, which puts it
// beside the hot code of the other files, where the per-vertex ones come first (see
// CMakeLists.txt).
#pragma once

#include "context/thread_hash.h"

namespace qor {

[[gnu::always_inline]] inline const GlxContextHeader& routeOf(thread_t thread) {
    return *__glXThreadArray[hashSlotOf(thread)].load(std::memory_order_relaxed)->route;
}

/// Asks the threads library for the thread's id.
template <auto Slot, typename Result, typename... Args>
QOR_LOCAL [[gnu::hot]] Result cglxMT(OglContext*, Args... args) {
    return callSlot<Slot>(routeOf(thr_self()), args...);
}

/// Reads the thread's id at `__glXThreadIdOffset` from the thread register.
template <auto Slot, typename Result, typename... Args>
QOR_LOCAL [[gnu::hot]] Result cglxMTIL(OglContext*, Args... args) {
    const thread_t thread = thr_id_at(__glXThreadIdOffset.load(std::memory_order_relaxed));
    return callSlot<Slot>(routeOf(thread), args...);
}

}  // namespace qor
