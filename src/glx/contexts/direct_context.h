// Contexts that a core module renders for. The caller holds ThreadHashLock.
#pragma once

#include "context/client_context.h"
#include "context/display_record.h"
#include "direct/core_context.h"

namespace qor {

/// Makes a new record a direct context: gives it its rendering context and the direct make-current,
/// and on a multi-screen display the rest of its chain.
DirectCreation initDirectContext(GlxDisplayPrivate& display, GlxClientContext& context);

/// Gives up everything that a direct context has in the core module, which cannot outlast the
/// display. What is left of the context ignores commands, and can only be released and destroyed.
void shutDownDirectContext(GlxClientContext& head);

}  // namespace qor
