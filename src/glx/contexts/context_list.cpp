/*
 * Keeps all contexts on one chain through their own `next` links, newest first, under a mutex of
 * its own.
 */
#include "glx/contexts/context_list.h"

namespace qor {
namespace {

constinit mutex_t listLock{};
constinit GlxClientContext* newestContext = nullptr;

}  // namespace

void addToContextList(GlxClientContext& context) {
    const ScopedLock lock(listLock);
    context.next = newestContext;
    newestContext = &context;
}

void removeFromContextList(const GlxClientContext& context) {
    const ScopedLock lock(listLock);
    removeFromList(newestContext, context);
}

// `lock_` is declared first, so the mutex is held before the head is read.
AllContexts::AllContexts() : lock_(listLock), contexts_(newestContext) {}

}  // namespace qor
