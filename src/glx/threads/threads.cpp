#include "glx/threads/threads.h"

#include <GL/glx.h>

#include <atomic>
#include <cstdlib>
#include <optional>

#include "context/current_context.h"
#include "context/thread_library.h"
#include "direct/error_trap.h"
#include "direct/interposer.h"
#include "glx/contexts/context_change.h"
#include "glx/contexts/make_current.h"
#include "glx/display/display_close.h"
#include "glx/display/display_setup.h"
#include "glx/threads/thread_id_scan.h"
#include "threads/scoped_lock.h"

namespace qor {
namespace {

#ifdef __sparc__
constexpr bool kOnSparc = true;
#else
constexpr bool kOnSparc = false;
#endif

constexpr thread_t kNoThread = 0;

/// QOR_OGL_IS_MT has had its say.
constinit std::atomic<bool> __glXIsMtEnv = false;

/// The thread that last made a context current, unless it has ended.
constinit std::atomic<thread_t> latestOwner = kNoThread;

std::optional<int> findThreadIdOffset() {
    if constexpr (!kOnSparc) return thr_id_offset();
    const auto* code = reinterpret_cast<const uint32_t*>(glx_thr_self.load());
    if (!code) return std::nullopt;
    return scanForThreadIdOffset(
        std::span<const uint32_t, kScannedInstructions>(code, kScannedInstructions));
}

void onThreadExit(thread_t thread) {
    thread_t expected = thread;
    latestOwner.compare_exchange_strong(expected, kNoThread);

    // In single-threaded mode the current context is everybody's, and stays. The test comes before
    // the lock because worker threads, which own no context, are joined under it.
    if (!isMultiThreaded() || __glXGetCurrentMasterContext().ownerThread != thread) return;

    // Another thread may take this one for finished, and be closing the display.
    const ScopedLock keepOpen(displayCloseLock);
    Display* dpy = __glXGetCurrentMasterContext().currentDisplay;
    const ContextChange change(dpy);

    // The thread may have destroyed its window first, and the server then objects to the release.
    // The program has made no call that would deserve an X error.
    std::optional<XErrorTrap> trap;
    if (const GlxDisplayPrivate* display = __glXCommonInit(dpy)) trap.emplace(*display);
    if (!releaseCurrentContext()) abandonCurrentContext();
}

/// The current context stays with the thread that made it current, or else goes to the caller.
void switchToMultiThreadedMode() {
    GlxClientContext& current = __glXGetCurrentMasterContext();
    if (!isDummy(current) && latestOwner == kNoThread) current.ownerThread = thr_self();
    buildThreadHash(current.ownerThread, current);
    noteCurrentCore(0, nullptr);
    noteCurrentCore(hashSlotOf(current.ownerThread), current.screenRecord);
}

}  // namespace

void obeyThreadSetting() {
    if (__glXIsMtEnv) return;
    if (!isMultiThreaded() && std::getenv("QOR_OGL_IS_MT")) glXInitThreadsQOR();
    __glXIsMtEnv = true;
}

void watchCallingThread() {
    latestOwner = thr_self();
    thr_on_exit(onThreadExit);
}

void __glXExtractThreadIdOffset() {
    if (std::getenv("QOR_OGL_NO_MT_INLINE")) return;
    if (const std::optional<int> offset = findThreadIdOffset()) __glXThreadIdOffset = *offset;
}

}  // namespace qor

Bool glXInitThreadsQOR() {
    qor::__glXInitThreadLibrary();
    qor::__glXExtractThreadIdOffset();
    if (!qor::isMultiThreaded()) qor::switchToMultiThreadedMode();
    return True;
}
