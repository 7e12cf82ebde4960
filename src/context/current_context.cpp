#include "context/current_context.h"

#include "context/thread_dispatch.h"
#include "dispatch/dispatch_variables.h"
#include "threads/scoped_lock.h"

namespace qor {
namespace {

/// The current context of a single-threaded program.
constinit std::atomic<GlxClientContext*> __glXcurrentContext = &dummyContext;

/// Keeps the tables of a single-threaded program from being installed after the switch to
/// multi-threaded mode, which another thread may make while this one follows its window. Nothing
/// else is locked while it is held.
constinit mutex_t modeLock{};

GlxContextHeader threadDispatchFor(OglContext* handle) {
    if (__glXThreadIdOffset != 0) return {handle, &__glApiMTILProcTable, &__glApiMTILPrimTable};
    return {handle, &__glApiMTProcTable, &__glApiMTPrimTable};
}

}  // namespace

GlxClientContext& __glXGetCurrentMasterContext() {
    const GlxClientContext* context =
        isMultiThreaded() ? __glXThreadArray[callersHashSlot()] : __glXcurrentContext;
    return *context->masterContext;
}

void setCurrentContext(GlxClientContext& context) {
    if (!isMultiThreaded()) {
        const ScopedLock lock(modeLock);
        if (!isMultiThreaded()) {
            __glXcurrentContext = &context;
            installDispatch(*context.route);
            return;
        }
    }
    __glXThreadArray[callersHashSlot()] = &context;
    installDispatch(threadDispatchFor(context.route->renderContext));
}

GlxClientContext& becomeMultiThreaded(thread_t keeper, bool dispatchNow) {
    const ScopedLock lock(modeLock);
    GlxClientContext& current = *__glXcurrentContext;
    buildThreadHash(keeper, current);
    // The handle stays, so a call that read the old table before this still finds its own context.
    if (dispatchNow) installDispatch(threadDispatchFor(qorOglCurrentContext));
    return current;
}

}  // namespace qor
