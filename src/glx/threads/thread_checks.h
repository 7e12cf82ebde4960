// Keeping threads from each other's contexts. The caller holds ThreadHashLock.
#pragma once

#include "context/client_context.h"
#include "context/thread_hash.h"

namespace qor {

/// False if another thread's context fills the calling thread's hash slot.
bool isOwnHashSlot();

/// The same, with a diagnostic.
[[nodiscard]] bool checkOwnHashSlot(SourcePlace place);

/// Whether `context` stands in a hash slot other than `slot` and that of its own worker thread.
bool cglxMTGcIsCurrent(const GlxClientContext& context, unsigned slot);

/// False, with a diagnostic, if another thread has `context` current.
[[nodiscard]] bool checkNotCurrentElsewhere(const GlxClientContext& context, SourcePlace place);

/// Whether `context` is current in any thread, or claimed by a change that is underway.
bool isCurrentAnywhere(const GlxClientContext& context);

/// Keeps `context` from being freed while it lives, and when `binding`, from being made current by
/// any other thread. It is made and ends under ThreadHashLock; in between, the change that holds it
/// makes its round trips without the lock. A destroyed context that is current nowhere once the
/// last claim ends is freed then.
class [[nodiscard]] ContextClaim {
public:
    enum Kind { Binding, Leaning };
    ContextClaim(GlxClientContext& context, Kind kind);
    ~ContextClaim();
    ContextClaim(const ContextClaim&) = delete;
    ContextClaim& operator=(const ContextClaim&) = delete;

private:
    GlxClientContext& context_;
    Kind kind_;
};

}  // namespace qor
