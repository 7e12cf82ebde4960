/*
 * Finds out whether a context is in use by another thread, or by any at all. The answers draw on
 * the thread hash array, on the context's owner and binding threads, and on its count of claims. A
 * ContextClaim raises that count for as long as it lives, which delays the freeing of a context
 * that is destroyed meanwhile.
 */
#include "glx/threads/thread_checks.h"

#include <cstdio>

#include "context/current_context.h"
#include "glx/contexts/context_record.h"

namespace qor {
namespace {

bool isCurrentElsewhere(const GlxClientContext& context) {
    const thread_t binder = context.bindingThread;
    // A thread that has claimed the context for binding counts already, before the context shows
    // up as current.
    if (binder != 0 && binder != thr_self()) return true;
    if (isMultiThreaded()) return cglxMTGcIsCurrent(context, callersHashSlot());
    return &context == &__glXGetCurrentMasterContext() && context.ownerThread != thr_self();
}

}  // namespace

bool isOwnHashSlot() {
    const GlxClientContext& occupant = __glXGetCurrentMasterContext();
    // Threads whose IDs hash alike share a slot, so the occupant may belong to another thread.
    return !isMultiThreaded() || isDummy(occupant) || occupant.ownerThread == thr_self();
}

bool checkOwnHashSlot(SourcePlace place) {
    if (isOwnHashSlot()) return true;
    reportHashConflict(place);
    return false;
}

bool cglxMTGcIsCurrent(const GlxClientContext& context, unsigned slot) {
    const unsigned workerSlot = hashSlotOf(context.workerThreadId);
    for (unsigned other = 0; other < __glXMaxThreadNum; ++other) {
        if (other != slot && other != workerSlot && __glXThreadArray[other] == &context) {
            return true;
        }
    }
    return false;
}

bool checkNotCurrentElsewhere(const GlxClientContext& context, SourcePlace place) {
    if (!isCurrentElsewhere(context)) return true;
    std::fprintf(stderr,
                 "App Error: thread T@%u tries to access GL context current to another thread, "
                 "file: %s, line: %d\n",
                 thr_self(), place.file, place.line);
    return false;
}

bool isCurrentAnywhere(const GlxClientContext& context) {
    return context.claims > 0 || &context == &__glXGetCurrentMasterContext() ||
           cglxMTGcIsCurrent(context, callersHashSlot());
}

ContextClaim::ContextClaim(GlxClientContext& context, Kind kind) : context_(context), kind_(kind) {
    ++context_.claims;
    if (kind_ == Binding) context_.bindingThread = thr_self();
}

ContextClaim::~ContextClaim() {
    if (kind_ == Binding) context_.bindingThread = 0;
    --context_.claims;
    // Works only after the count has been lowered, or this claim itself would make the context
    // look current.
    if (isDestroyed(context_) && !isCurrentAnywhere(context_)) freeDestroyedContext(context_);
}

}  // namespace qor
