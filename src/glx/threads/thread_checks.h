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

bool isCurrentAnywhere(const GlxClientContext& context);

}  // namespace qor
