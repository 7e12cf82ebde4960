#include "glx/threads/threads.h"

#include <GL/glx.h>

#include <atomic>
#include <cstdlib>
#include <optional>

#include "context/current_context.h"
#include "context/thread_library.h"
#include "direct/interposer.h"
#include "glx/contexts/context_change.h"
#include "glx/contexts/indirect_context.h"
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

/// In single-threaded mode, the thread that has made the current context current or is making one
/// current, until nothing is current or it ends.
constinit std::atomic<thread_t> currentHolder = kNoThread;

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
    expected = thread;
    currentHolder.compare_exchange_strong(expected, kNoThread);

    // In single-threaded mode the current context is everybody's, and stays. The test comes before
    // the lock because worker threads, which own no context, are joined under it.
    if (!isMultiThreaded() || __glXGetCurrentMasterContext().ownerThread != thread) return;

    // Another thread may take this one for finished, and be closing the display.
    const ScopedLock keepOpen(displayCloseLock);
    Display* dpy = __glXGetCurrentMasterContext().currentDisplay;
    const ContextChange change(dpy);
    // A direct release sends nothing to the server.
    if (dpy && !__glXGetCurrentMasterContext().isDirect) {
        releaseForEndingThread(dpy);
    } else if (!releaseCurrentContext()) {
        abandonCurrentContext();
    }
}

/// The current context stays with the thread that made it current, or else goes to the caller.
void switchToMultiThreadedMode(bool dispatchNow) {
    __glXInitThreadLibrary();
    __glXExtractThreadIdOffset();
    const ThreadHashLock lock;
    if (isMultiThreaded()) return;
    GlxClientContext& current = __glXGetCurrentMasterContext();
    if (!isDummy(current) && latestOwner == kNoThread) current.ownerThread = thr_self();
    becomeMultiThreaded(current.ownerThread, dispatchNow);
    noteCurrentCore(0, nullptr);
    noteCurrentCore(hashSlotOf(current.ownerThread), current.screenRecord);
}

/// Whether the calling thread would work beside a thread that holds the current context. A caller
/// that is about to make `wanted` current holds it otherwise from now on, so that no other thread
/// can pass here at the same time as if nobody held it.
bool meetsHolder(const GlxClientContext* wanted, HolderClaim& claim) {
    const ThreadHashLock lock;
    if (isMultiThreaded()) return false;
    const thread_t self = thr_self();
    const thread_t holder = currentHolder;
    if (holder == kNoThread || holder == self) {
        if (wanted) {
            claim.heldBefore = holder == self;
            currentHolder = self;
            thr_on_exit(onThreadExit);
        }
        return false;
    }
    // Reaching for the holder's own context is refused as ever.
    return wanted != &__glXGetCurrentMasterContext();
}

}  // namespace

void obeyThreadSetting() {
    if (__glXIsMtEnv) return;
    if (!isMultiThreaded() && std::getenv("QOR_OGL_IS_MT")) glXInitThreadsQOR();
    __glXIsMtEnv = true;
}

HolderClaim keepThreadsApart(const GlxClientContext* wanted) {
    // Both threads would record into one stream, write into one render buffer or call one core
    // context at once, whichever of them the program's pointers led to. A current context per
    // thread is what GLX promises anyway, so the program gets the mode that it did not ask for.
    HolderClaim claim;
    if (!isMultiThreaded() && meetsHolder(wanted, claim)) switchToMultiThreadedMode(true);
    return claim;
}

bool isHeldElsewhere() {
    if (isMultiThreaded()) return false;
    const thread_t holder = currentHolder;
    return holder != kNoThread && holder != thr_self();
}

void giveBackHolder(HolderClaim claim) {
    const ThreadHashLock lock;
    // A switch stays, even one that the failed make-current brought about: from the switch on,
    // other threads may dispatch through the thread hash, and may have made contexts current.
    if (isMultiThreaded()) return;
    if (claim.heldBefore && !isDummy(__glXGetCurrentMasterContext())) return;
    thread_t self = thr_self();
    currentHolder.compare_exchange_strong(self, kNoThread);
}

void noteNothingCurrent() {
    if (!isMultiThreaded()) currentHolder = kNoThread;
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
    qor::switchToMultiThreadedMode(false);
    return True;
}
