#include "context/thread_hash.h"

#include <cstdio>

#include "dispatch/noop_tables.h"

namespace qor {
namespace {

constinit mutex_t __glXThreadsLock{};

constinit OglContext dummyGlContext = {
    .primTable = &__glNoopPrimTable,
    .procTable = &__glNoopProcTable,
    .glxContext = &dummyContext,
};

constexpr GlxClientContext makeDummyContext() {
    GlxClientContext context{};
    context.procTable = &__glNoopProcTable;
    context.primTable = &__glNoopPrimTable;
    // Points at itself, so that following `route` from an empty slot needs no test and ends at the
    // no-op tables.
    context.route = &dummyContext;
    context.renderMode = GL_RENDER;
    context.masterContext = &dummyContext;
    context.primaryScreenContext = &dummyContext;
    return context;
}

}  // namespace

constinit GlxClientContext dummyContext = makeDummyContext();

constinit std::atomic<GlxClientContext*> __glXThreadArray[kThreadHashSize] = {};
constinit std::atomic<unsigned> __glXMaxThreadNum = 0;
constinit std::atomic<int> __glXThreadIdOffset = 0;

void buildThreadHash(thread_t owner, GlxClientContext& current) {
    if (isMultiThreaded()) return;
    dummyContext.renderContext = &dummyGlContext;
    // The slots are filled before the count is stored, because readers take no lock: whoever sees
    // a nonzero count finds a context in each slot, not null.
    for (auto& slot : __glXThreadArray) slot = &dummyContext;
    __glXThreadArray[hashSlotOf(owner)] = &current;
    __glXMaxThreadNum = kThreadHashSize;
}

void reportHashConflict(SourcePlace place) {
    std::fprintf(stderr, "%s tid: %u, Hid: %u, file: %s, line: %d\n",
                 "libGL: Thread hash table conflict!", thr_self(), callersHashSlot(), place.file,
                 place.line);
}

ThreadHashLock::ThreadHashLock() { mutex_lock(&__glXThreadsLock); }

ThreadHashLock::~ThreadHashLock() { mutex_unlock(&__glXThreadsLock); }

}  // namespace qor
