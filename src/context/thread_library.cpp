/*
 * Resolves four functions of the threads library by name into process-wide atomics, and raises a
 * flag once they are stored.
 */
#include "context/thread_library.h"

#include <dlfcn.h>

#include <cstdio>

#include "base/symbol.h"

namespace qor {

constinit std::atomic<bool> libthreadIsOpened = false;
constinit std::atomic<decltype(&mutex_init)> glx_mutex_init = nullptr;
constinit std::atomic<decltype(&mutex_lock)> glx_mutex_lock = nullptr;
constinit std::atomic<decltype(&mutex_unlock)> glx_mutex_unlock = nullptr;
constinit std::atomic<decltype(&thr_self)> glx_thr_self = nullptr;

void __glXInitThreadLibrary() {
    if (libthreadIsOpened) return;
    // The handle is neither kept nor closed, so the library stays loaded for as long as the
    // pointers may be called.
    void* library = dlopen(kThreadLibraryName, RTLD_LAZY);
    if (!library) {
        std::fputs("dlopen libthread.so failed!\n", stderr);
        return;
    }
    glx_mutex_init = findFunction<decltype(&mutex_init)>(library, "mutex_init");
    glx_mutex_lock = findFunction<decltype(&mutex_lock)>(library, "mutex_lock");
    glx_mutex_unlock = findFunction<decltype(&mutex_unlock)>(library, "mutex_unlock");
    glx_thr_self = findFunction<decltype(&thr_self)>(library, "thr_self");
    // Stored after the pointers, so a thread that sees true sees them too. After a failed dlopen
    // it stays false, and the next call tries again.
    libthreadIsOpened = true;
}

}  // namespace qor
