// A direct context on a multi-screen display is a chain of client records, one for each physical
// screen. The caller holds ThreadHashLock.
#pragma once

#include "context/client_context.h"
#include "context/display_record.h"

namespace qor {

/// For a new head, before it gets its rendering context.
void prepareSharing(GlxClientContext& head);

/// Puts a record for every further screen behind `head`, which has its rendering context. After a
/// failure the chain is incomplete, and good only for freeing.
[[nodiscard]] bool buildScreenChain(GlxDisplayPrivate& display, GlxClientContext& head);

}  // namespace qor
