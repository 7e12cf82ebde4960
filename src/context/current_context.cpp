#include "context/current_context.h"

#include "context/thread_dispatch.h"
#include "dispatch/dispatch_variables.h"

namespace qor {
namespace {

/// The current context of a single-threaded program.
constinit std::atomic<GlxClientContext*> __glXcurrentContext = &dummyContext;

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
    if (isMultiThreaded()) {
        __glXThreadArray[callersHashSlot()] = &context;
        installDispatch(threadDispatchFor(context.route->renderContext));
    } else {
        __glXcurrentContext = &context;
        installDispatch(*context.route);
    }
}

}  // namespace qor
