// The memory of a context's client record.
#pragma once

#include <memory>

#include "context/client_context.h"
#include "context/display_record.h"

namespace qor {

/// Frees a record and the rest of its chain, with their rendering contexts and all that they own.
/// The record may be as incomplete as cglxAllocateContext() left it.
void __glXFreeContext(GlxClientContext* head);

struct ContextDeleter {
    void operator()(GlxClientContext* context) const { __glXFreeContext(context); }
};

using ContextPtr = std::unique_ptr<GlxClientContext, ContextDeleter>;

/// A chain of one with a fresh XID, a render buffer and the initial client state, but no
/// configuration and no rendering context. Null when memory runs out.
ContextPtr cglxAllocateContext(const GlxDisplayPrivate& display, bool direct);

/// The application has destroyed it, and it lives on only because it is current.
inline bool isDestroyed(const GlxClientContext& context) { return context.contextXid == None; }

/// Neither it nor the display that it was created on is gone.
inline bool isUsable(const GlxClientContext& context) {
    return !isDestroyed(context) && context.createDisplay;
}

/// Frees the whole of a destroyed context that is current nowhere, which ends its handle. The
/// caller holds ThreadHashLock.
void freeDestroyedContext(GlxClientContext& head);

}  // namespace qor
