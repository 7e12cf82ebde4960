// The threads library as it is loaded by name, for handing to core modules.
#pragma once

#include <atomic>

#include "threads/thread.h"

namespace qor {

/// Without it no context starts worker threads.
extern std::atomic<bool> libthreadIsOpened;

// Null until libthreadIsOpened.
extern std::atomic<decltype(&mutex_init)> glx_mutex_init;
extern std::atomic<decltype(&mutex_lock)> glx_mutex_lock;
extern std::atomic<decltype(&mutex_unlock)> glx_mutex_unlock;
extern std::atomic<decltype(&thr_self)> glx_thr_self;

inline constexpr char kThreadLibraryName[] = "libthread.so";

/// Loads the library unless it is loaded. A failure is reported on standard error.
void __glXInitThreadLibrary();

}  // namespace qor
